/*
 * Answers per-app questions from the installed table, looking up the row and the channel anew on
 * each call. Text queries go through PerChannel and flags through Flag, while the page queries
 * first ask IsOrloGames which brand applies.
 */
#include "sdk/root/MyGameConfig.h"

#include "sdk/root/BuildConfig.h"
#include "sdk/root/Orlo.h"

namespace OrloSDK {

namespace {

const AppRow* Row() {
    const BuildConfig& config = BuildConfig::Current();
    return config.FindApp(config.appId);
}

std::string PerChannel(const std::array<std::string, kChannelsWithValues>& column) {
    const int channel = CurrentChannelIndex();
    if (channel < 0 || channel >= kChannelsWithValues) return {};
    return column[static_cast<size_t>(channel)];
}

bool Flag(const ChannelFlag& flag, bool beyond) {
    // Must be tested before the channel, because it also covers channels 3 and above: showRank
    // given as true holds on TapTap (5), but given as [true, true, true] it reads false there.
    if (flag.all) return *flag.all;
    const int channel = CurrentChannelIndex();
    if (channel < 0 || channel >= kChannelsWithValues) return beyond;
    return flag.values[static_cast<size_t>(channel)];
}

}  // namespace

int CurrentChannelIndex() {
    const Orlo* root = Orlo::Instance();
    // MyAdIds uses this index too, so ad ids and store pages follow the same channel. The value
    // can be 3 or more, so callers check the range before indexing.
    return static_cast<int>(root ? root->curChannel : BuildConfig::Current().channel);
}

bool MyGameConfig::ShowRank() {
    const AppRow* row = Row();
    return row ? Flag(row->showRank, false) : false;
}

std::string MyGameConfig::StoreURL() {
    const AppRow* row = Row();
    return row ? PerChannel(row->storeURL) : std::string();
}

bool MyGameConfig::IsOrloGames() {
    const AppRow* row = Row();
    return row ? Flag(row->isOrloGames, true) : true;
}

std::string MyGameConfig::PrivacyURL() {
    const BuildConfig& config = BuildConfig::Current();
    return IsOrloGames() ? config.orloPrivacyURL : config.otherPrivacyURL;
}

std::string MyGameConfig::TermsURL() {
    const BuildConfig& config = BuildConfig::Current();
    return IsOrloGames() ? config.orloTermsURL : config.otherTermsURL;
}

std::string MyGameConfig::ShareText() {
    const AppRow* row = Row();
    return row ? PerChannel(row->shareText) : std::string();
}

bool MyGameConfig::IsHorizontalScreen() {
    const AppRow* row = Row();
    return row ? row->isHorizontalScreen : true;
}

}  // namespace OrloSDK

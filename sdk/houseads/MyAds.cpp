/*
 * Carries house ads from a remote configuration to the next icon or video to show. A configuration
 * request waits for consent, its text becomes records and id lists, and a download chain then
 * fetches the media one at a time, highest priority first, into the cache folder. The choosing
 * methods pick among cached ids and copy the choice into the cur... fields, which callers read
 * afterwards. Icons and videos share this code through a Kind that refers to the lists of each. An
 * id is a record's line index and 0 means none, so ids hold only until the next configuration is
 * read.
 */
#include "sdk/houseads/MyAds.h"

#include "sdk/houseads/HouseAdConfig.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Stores.h"
#include "engine/platform/WebAddress.h"
#include "engine/platform/WebRequest.h"
#include "engine/video/VideoDecoder.h"
#include "sdk/privacy/MyPrivacy.h"
#include "sdk/root/BuildConfig.h"

#include <algorithm>

namespace OrloSDK {

ORLO_DEFINE_COMPONENT(MyAds)

namespace {

// Random tries before ChooseId falls back to the first cached id; the bound keeps a list with few
// cached entries from holding up the caller.
constexpr int kRandomPicks = 19;

bool Has(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }
void AddOnce(std::vector<int>& list, int id) {
    if (!Has(list, id)) list.push_back(id);
}
void Remove(std::vector<int>& list, int id) { list.erase(std::remove(list.begin(), list.end(), id), list.end()); }

// Where a downloaded video waits until a picture of it decodes: a temporary name of its cache
// file, so that what a cut-off run leaves there is swept like any other.
std::filesystem::path Staged(const std::filesystem::path& file) {
    // 123.mp4 waits as .123.mp4.tmp-check in the same folder, so the final rename never has to
    // cross into another one.
    return file.parent_path() / ("." + file.filename().string() + ".tmp-check");
}

// Any id or field out of range reads as an empty string, so the accessors below need no checks of
// their own. The reference points into the records and goes stale when a new configuration
// replaces them.
const std::string& Field(const std::vector<std::vector<std::string>>& records, int id, size_t field) {
    static const std::string kNone;
    if (id <= 0 || static_cast<size_t>(id) >= records.size() || field >= records[static_cast<size_t>(id)].size()) return kNone;
    return records[static_cast<size_t>(id)][field];
}

}  // namespace

// The lists and records of one kind, so icons and videos share one reader and one chain.
struct MyAds::Kind {
    const char* name;
    size_t fields;
    // References to the component's own members: a Kind is passed by value, yet a change made
    // through it changes the component.
    std::string& text;
    std::vector<std::string>& lines;
    std::vector<std::vector<std::string>>& records;
    std::vector<int>& ids;
    std::vector<int>& downloaded;
    std::vector<int>& firstShow;
    std::vector<int>* needShow;  // videos only
    bool icon;
};

MyAds::Kind MyAds::IconKind() {
    return {"icon", 7, _iconAdTxtData, _iconAds, _iconAdss, IconAdIdsList, HasDownloadedIconAdIdsList,
            NeedFirstShowIconAdIdsList, nullptr, true};
}

MyAds::Kind MyAds::VideoKind() {
    return {"video", 9, _videoAdTxtData, _videoAds, _videoADss, VideoAdIdsList, HasDownloadedVideoAdIdsList,
            NeedFirstShowVideoAdIdsList, &NeedShowVideoAdIdsList, false};
}

void MyAds::DownloadIconAdConfigTxt() {
    if (iconAdConfigURL.empty()) return;
    StartSequence("IconAdConfig", DownloadConfig(true, iconAdConfigURL));
}

void MyAds::DownloadVideoAdConfigTxt() {
    if (videoAdConfigURL.empty()) return;
    StartSequence("VideoAdConfig", DownloadConfig(false, videoAdConfigURL));
}

// The address is taken by value because the sequence goes on after its caller has returned.
// Nothing is requested before consent is given; a failed download leaves the present lists as they
// were.
engine::Sequence MyAds::DownloadConfig(bool icon, std::string url) {
    if (!MyPrivacy::HasConsent()) co_await engine::WaitUntil([] { return MyPrivacy::HasConsent(); });
    engine::WebRequestSettings settings;
    settings.maxBodyBytes = kMaxConfigBytes;
    settings.totalTimeout = std::chrono::milliseconds(static_cast<int64_t>(configDownloadSeconds * 1000.0f));
    // Connecting gets ten seconds at most, and less when the whole download has less: 20 s in
    // total gives 10 s to connect, 5 s in total gives 5 s.
    settings.connectTimeout = std::min(settings.totalTimeout, std::chrono::milliseconds(10'000));
    auto request = engine::WebRequest::Get(std::move(url), settings);
    co_await request->Send();
    if (request->result() != engine::WebResult::Success) {
        engine::log::Info("house {} configuration not downloaded: {}", icon ? "icon" : "video", request->error());
        co_return;
    }
    if (icon) {
        ReadIconConfig(request->text());
    } else {
        ReadVideoConfig(request->text());
    }
}

void MyAds::ReadIconConfig(std::string_view text) { ReadConfig(IconKind(), text); }
void MyAds::ReadVideoConfig(std::string_view text) { ReadConfig(VideoKind(), text); }

void MyAds::ReadConfig(Kind k, std::string_view text) {
    // Everything is rebuilt from the new text, since old ids may now stand for other records. This
    // also makes videos already shown wait to be shown again.
    k.ids.clear();
    k.downloaded.clear();
    k.firstShow.clear();
    if (k.needShow) k.needShow->clear();
    k.text = std::string(text);
    HouseAdConfig config = HouseAdConfig::Read(text, k.name, k.fields, kMaxRecords);
    k.lines = std::move(config.lines);
    k.records = std::move(config.records);
    const std::string& self = BuildConfig::Current().appId;
    for (size_t i = 1; i < k.records.size(); ++i) {
        const int id = static_cast<int>(i);
        const int priority = HouseAdConfig::ReadPriority(Field(k.records, id, 3)).value_or(0);
        // An ad for the running app itself enters none of the lists, so it is neither downloaded
        // nor shown.
        if (Field(k.records, id, 2) == self) continue;
        if (priority > 0) {
            AddOnce(k.ids, id);
            if (k.needShow) AddOnce(*k.needShow, id);
        }
        // Priority 150 puts an ad in the general list and in the show-first list, 50 in the
        // general list alone, and 0 or less in neither, without even a look for its cached file.
        if (priority > 100) AddOnce(k.firstShow, id);
        if (priority <= 0) continue;
        const std::filesystem::path local = k.icon ? IconAdLocalURL(id) : VideoAdLocalURL(id);
        // A download that the end of a run cut off left its temporary files; none is written now.
        engine::platform::AtomicFile::RemoveStaleTemporaries(local);
        engine::platform::AtomicFile::RemoveStaleTemporaries(Staged(local));
        std::error_code ec;
        // A file kept from an earlier run counts at once, so the chain does not fetch it again.
        if (std::filesystem::is_regular_file(local, ec)) AddOnce(k.downloaded, id);
    }
    // A bad line ends the file: what came before stays, and nothing is downloaded.
    if (!config.complete) return;
    StartSequence(k.icon ? "IconAdDownloadChain" : "VideoAdDownloadChain", DownloadChain(k.icon));
}

engine::Sequence MyAds::DownloadChain(bool icon) {
    // The lists are this component's: they outlive every wait of the chain, which dies with it.
    const Kind k = icon ? IconKind() : VideoKind();
    // Each turn scans the whole list for the best id not cached yet, fetches it and adds it to the
    // downloaded list, which is what moves the next turn on to another id.
    for (;;) {
        int best = 0, bestPriority = 0;
        for (int id : k.ids) {
            const int p = icon ? IconAdPriority(id) : VideoAdPriority(id);
            if (Has(k.downloaded, id) || (icon ? IconAdIsSelf(id) : VideoAdIsSelf(id))) continue;
            // Strictly greater, so the earlier record wins a tie: priorities 50, 120, 120 are
            // fetched as records 2, 3, 1.
            if (p > bestPriority) {
                best = id;
                bestPriority = p;
            }
        }
        if (best == 0) co_return;
        const std::string url = icon ? IconAdDownloadURL(best) : VideoAdDownloadURL(best);
        const std::filesystem::path file = icon ? IconAdLocalURL(best) : VideoAdLocalURL(best);
        std::error_code ec;
        std::filesystem::create_directories(AdCachePath(), ec);
        engine::WebRequestSettings settings;
        settings.maxBodyBytes = icon ? kMaxIconBytes : kMaxVideoBytes;
        settings.totalTimeout = std::chrono::milliseconds(static_cast<int64_t>((icon ? iconDownloadSeconds : videoDownloadSeconds) * 1000.0f));
        settings.connectTimeout = std::min(settings.totalTimeout, std::chrono::milliseconds(10'000));
        auto request = engine::WebRequest::Get(url, settings);
        co_await request->Send();
        if (request->result() != engine::WebResult::Success || request->text().empty()) {
            engine::log::Info("house {} ad {} not downloaded ({}); no more this run", k.name, best,
                              request->error().empty() ? "empty" : request->error());
            // One failed download ends the chain, so ads of lower priority are not tried either.
            co_return;
        }
        bool written = false;
        if (icon) {
            // Stored as PNG whatever it came as; what does not decode is not stored.
            if (const auto image = engine::render::DecodeImage(request->text(), url, kMaxIconSide)) {
                written = CreateFile(file, engine::render::EncodePng(*image));
            }
        } else {
            written = CreateVideoFile(file, request->text(), url);
        }
        // The id is still missing from the downloaded list here, so another turn would pick and
        // fetch the same ad again.
        if (!written) co_return;
        if (std::filesystem::is_regular_file(file, ec)) AddOnce(k.downloaded, best);
    }
}

// While the show-first list has entries, only they count: the cached one with the highest priority
// wins, and if none of them is cached the answer is 0. Once that list is empty, the pick is random
// among the cached ids.
int MyAds::ChooseId(const std::vector<int>& firstShow, const std::vector<int>& ids, const std::vector<int>& downloaded,
                    bool icon) const {
    if (!firstShow.empty()) {
        int best = 0, bestPriority = 0;
        for (int id : firstShow) {
            const int p = icon ? IconAdPriority(id) : VideoAdPriority(id);
            if (Has(downloaded, id) && p > bestPriority) {
                best = id;
                bestPriority = p;
            }
        }
        return best;
    }
    if (ids.empty()) return 0;
    // A pick may land on an id that is not cached, hence the repeats. With one of four ids cached
    // and even picks, all 19 miss about 0.4 percent of the time; the first downloaded id then
    // serves.
    for (int i = 0; i < kRandomPicks; ++i) {
        const int id = ids[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ids.size())))];
        if (Has(downloaded, id)) return id;
    }
    return downloaded.empty() ? 0 : downloaded.front();
}

std::optional<engine::render::PixelImage> MyAds::GetCurIconSprite() {
    const int id = ChooseId(NeedFirstShowIconAdIdsList, IconAdIdsList, HasDownloadedIconAdIdsList, true);
    if (id == 0) return std::nullopt;
    // Set before the picture is read, so the name and store address belong to the chosen icon even
    // when its file does not decode. With no choice, the earlier values stay.
    curIconAdStoreURL = IconAdStoreURL(id);
    curIconAdName = IconADName(id);
    // Only the show-first mark is used up; the icon stays in the general list and can come round
    // again.
    Remove(NeedFirstShowIconAdIdsList, id);
    return LoadTextureByIO(IconAdLocalURL(id));
}

// More than a question: each true result uses up one video, so call it once per showing and then
// read the cur... fields. A false result leaves those fields alone.
bool MyAds::HasVideoAd() {
    if (VideoAdIdsList.empty() || HasDownloadedVideoAdIdsList.empty() || NeedShowVideoAdIdsList.empty()) return false;
    // Random picks come from the videos not shown yet: a pick of one already shown would end
    // the choice with nothing while another video still waits.
    std::vector<int> waiting;
    // With videos 2 and 3 cached and 2 already shown, waiting holds just 3, and so the fallback of
    // ChooseId cannot return 2 either.
    for (int id : HasDownloadedVideoAdIdsList) {
        if (Has(NeedShowVideoAdIdsList, id)) waiting.push_back(id);
    }
    const int id = ChooseId(NeedFirstShowVideoAdIdsList, NeedShowVideoAdIdsList, waiting, false);
    if (id == 0 || !Has(NeedShowVideoAdIdsList, id) || !Has(HasDownloadedVideoAdIdsList, id)) return false;
    curVideoPlayerURL = VideoAdLocalURL(id).string();
    curVideoAdName = VideoAdName(id);
    curVideoAdStoreURL = VideoAdStoreURL(id);
    curVideoAdTitle = VideoAdTitle(id);
    isHPAd = VideoAdIsHPAd(id);
    // Taken off both lists, so the video is not chosen again until a configuration is read anew.
    Remove(NeedFirstShowVideoAdIdsList, id);
    Remove(NeedShowVideoAdIdsList, id);
    return true;
}

// An id without a record gets priority 0, which the chain and the show-first choice both pass
// over.
int MyAds::IconAdPriority(int id) const { return HouseAdConfig::ReadPriority(Field(_iconAdss, id, 3)).value_or(0); }
std::string MyAds::IconADName(int id) const { return Field(_iconAdss, id, 1); }
std::string MyAds::IconAdStoreURL(int id) const { return Field(_iconAdss, id, 5); }
std::string MyAds::IconAdDownloadURL(int id) const { return Field(_iconAdss, id, 4); }
// The name depends on the download address alone: a new address in the record means a new file and
// a new download, while records with the same address share one file.
std::filesystem::path MyAds::IconAdLocalURL(int id) const {
    return AdCachePath() / std::to_string(AddressHash(IconAdDownloadURL(id)));
}
bool MyAds::IconAdIsSelf(int id) const { return Field(_iconAdss, id, 2) == BuildConfig::Current().appId; }
bool MyAds::HasDownloadIconAd(int id) const { return Has(HasDownloadedIconAdIdsList, id); }
int MyAds::VideoAdPriority(int id) const { return HouseAdConfig::ReadPriority(Field(_videoADss, id, 3)).value_or(0); }
std::string MyAds::VideoAdName(int id) const { return Field(_videoADss, id, 1); }
std::string MyAds::VideoAdStoreURL(int id) const { return Field(_videoADss, id, 5); }
std::string MyAds::VideoAdTitle(int id) const { return Field(_videoADss, id, 7); }
bool MyAds::VideoAdIsHPAd(int id) const { return Field(_videoADss, id, 6) == "1"; }
std::string MyAds::VideoAdDownloadURL(int id) const { return Field(_videoADss, id, 4); }
std::filesystem::path MyAds::VideoAdLocalURL(int id) const {
    return AdCachePath() / (std::to_string(AddressHash(VideoAdDownloadURL(id))) + ".mp4");
}
bool MyAds::VideoAdIsSelf(int id) const { return Field(_videoADss, id, 2) == BuildConfig::Current().appId; }
bool MyAds::HasDownloadVideoAd(int id) const { return Has(HasDownloadedVideoAdIdsList, id); }

std::filesystem::path MyAds::AdCachePath() { return engine::platform::Stores::Folder() / "ADCache"; }

uint32_t MyAds::AddressHash(std::string_view address) {
    uint32_t h = 2166136261u;
    // The unsigned type matters: a signed char would spread its sign over the upper bits and
    // change the name for bytes above 127. The product wraps modulo 2^32; "a" gives 3826002220.
    // Any change to this loop makes files already cached impossible to find by name.
    for (unsigned char c : address) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::optional<engine::render::PixelImage> MyAds::LoadTextureByIO(const std::filesystem::path& path) {
    return engine::render::ReadImage(path);
}

bool MyAds::CreateVideoFile(const std::filesystem::path& file, std::string_view bytes, std::string_view source) {
    // The decoder opens a path, so the bytes must be on disk before they can be checked. Under the
    // staged name they are not yet taken for a cached video.
    const std::filesystem::path staged = Staged(file);
    if (!CreateFile(staged, bytes)) return false;
    std::string why;
    bool plays = false;
    // The decoder lives only inside this if, so it is gone before the rename; some systems refuse
    // to rename a file that is still open.
    if (const auto decoder = engine::video::VideoDecoder::Open(staged, &why)) {
        engine::render::PixelImage frame;
        double seconds = 0.0;
        plays = decoder->NextFrame(frame, 16, 16, seconds);
        if (!plays) why = "no picture decodes";
    }
    std::error_code ec;
    if (plays) std::filesystem::rename(staged, file, ec);
    if (!plays || ec) {
        // Logged before the removal below, which reuses ec and would overwrite the reason the
        // rename failed.
        engine::log::Warn("house video ad from {} not kept: {}", engine::WebAddress::ForLog(source),
                          plays ? ec.message() : why);
        std::filesystem::remove(staged, ec);
        return false;
    }
    engine::platform::AtomicFile::SyncFolder(file.parent_path());
    return true;
}

bool MyAds::CreateFile(const std::filesystem::path& file, std::string_view bytes) {
    if (!engine::platform::AtomicFile::Write(file, bytes)) {
        engine::log::Warn("house ads: cannot write {}", file.string());
        return false;
    }
    return true;
}

}  // namespace OrloSDK

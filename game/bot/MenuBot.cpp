#include "game/bot/MenuBot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frontend/HomeUI.h"
#include "game/frontend/MyDailyRewards.h"
#include "sdk/houseads/MyVideoAD.h"
#include "game/state/GameData.h"
#include "game/state/WeaponCatalogue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <thread>
#include <utility>

namespace game::bot {

namespace {

// Clips the bot keeps of every weapon it owns.
constexpr int kClipsWanted = 2;

bool Shown(const engine::Ref<engine::GameObject>& o) { return o.Get() && o.Get()->activeInHierarchy(); }

engine::GameObject* ObjectOf(const engine::Ref<engine::ui::Button>& b) { return b.Get() ? &b.Get()->gameObject() : nullptr; }

std::string TextOf(const engine::Ref<engine::ui::Text>& t) { return t.Get() ? t.Get()->text() : std::string(); }

// The first whole number in a label ("+ 30" gives 30, "2/3" gives 2); 0 when there is none.
int NumberIn(std::string_view s) {
    const auto first = s.find_first_of("0123456789");
    if (first == std::string_view::npos) return 0;
    int v = 0;
    std::from_chars(s.data() + first, s.data() + s.size(), v);
    return v;
}

// The ammunition label: "30+15" (a loaded clip and the spare bullets) or "7+0"; "999" on trial.
int AmmoIn(std::string_view s) {
    const auto plus = s.find('+');
    if (plus == std::string_view::npos) return NumberIn(s);
    return NumberIn(s.substr(0, plus)) + NumberIn(s.substr(plus + 1));
}

// "W01Beretta92Fs" for the weapon the shop calls "Beretta92FS".
std::string WeaponId(std::string_view shopName) {
    for (const WeaponInfo& info : kWeaponCatalogue) {
        if (info.shopName == shopName) return "W0" + std::string(info.battleName);
    }
    return std::string(shopName);
}

int IndexOf(std::string_view shopName) {
    for (const WeaponInfo& info : kWeaponCatalogue) {
        if (info.shopName == shopName) return static_cast<int>(info.weapon);
    }
    return -1;
}

}  // namespace

MenuBot::MenuBot(MenuPlan plan, TapFn tap, LineFn output)
    : plan_(std::move(plan)), tap_(std::move(tap)), output_(std::move(output)) {}

const char* MenuBot::StateName() const {
    switch (state_) {
        case State::Daily: return "looking at the daily reward";
        case State::Main: return "main screen";
        case State::Settings: return "setting the sound";
        case State::CloseSettings: return "closing the settings";
        case State::OpenShop: return "opening the shop";
        case State::Survey: return "looking through the shop";
        case State::Buy: return "buying";
        case State::OpenMap: return "opening the map screen";
        case State::PickMap: return "picking the map";
        case State::PickMode: return "picking the mode";
        case State::PickPage: return "turning the level pages";
        case State::PickLevel: return "picking the level";
        case State::Play: return "pressing play";
        case State::Done: return "done";
    }
    return "?";
}

bool MenuBot::AmmoRunsLow() {
    for (const WeaponInfo& info : kWeaponCatalogue) {
        const bool owned = info.weapon == Weapon::W01Beretta92Fs || GameData::Ownership(info.weapon) > 0;
        if (owned && GameData::Bullets(info.weapon) < kClipsWanted * info.clipBullets) return true;
    }
    return false;
}

std::string MenuBot::ShopLine(const std::string& weapon, const char* action, int coins, int balance) {
    nlohmann::ordered_json j;
    j["event"] = "shop";
    j["weapon"] = weapon;
    j["action"] = action;
    j["coins"] = coins;
    j["balance"] = balance;
    return j.dump();
}

bool MenuBot::TapObject(engine::GameObject* object, float along) { return object && tap_(*object, along); }

int MenuBot::Balance(const HomeUI& ui) const { return NumberIn(TextOf(ui.hasCoinCount)); }

bool MenuBot::CloseHouseVideoAd() {
    // A person closes the house video ad that pops up over the menu.
    OrloSDK::MyVideoAD* video = engine::FindObjectOfType<OrloSDK::MyVideoAD>();
    if (!video) return false;
    for (auto* close : {video->CloseHPAdBtn.Get(), video->CloseSPAdBtn.Get()}) {
        if (close && close->gameObject().activeInHierarchy()) {
            TapObject(&close->gameObject());
            return true;
        }
    }
    return false;
}

bool MenuBot::DismissTips(HomeUI& ui) {
    if (!Shown(ui.tipsUi)) return false;
    TapObject(ObjectOf(ui.tipsUiOkBtn));
    return true;
}

MenuBot::Seen MenuBot::ReadShownWeapon(const HomeUI& ui) const {
    Seen s;
    s.name = TextOf(ui.weaponName);
    s.owned = Shown(ui.shopHasWeapon);
    const std::string ammo = TextOf(ui.packBulletCount);
    s.trial = !s.owned && ammo == "999";
    s.ammo = s.trial ? 0 : AmmoIn(ammo);
    s.price = NumberIn(TextOf(ui.currentWeaponPrice));
    s.clipPrice = NumberIn(TextOf(ui.currentWeaponClipPrice));
    s.clipBullets = NumberIn(TextOf(ui.currentWeaponClipBullet));
    return s;
}

void MenuBot::KeepToWallClock() {
    using Clock = std::chrono::steady_clock;
    constexpr auto kFrame = std::chrono::microseconds(16667);
    const Clock::time_point now = Clock::now();
    // A paced window has spent its frame already; only a run ahead of the wall clock waits.
    if (lastPacedStep_ && now < *lastPacedStep_ + kFrame) std::this_thread::sleep_until(*lastPacedStep_ + kFrame);
    lastPacedStep_ = Clock::now();
}

bool MenuBot::Step() {
    HomeUI* ui = HomeUI::Instance();
    if (!ui || state_ == State::Done) return state_ == State::Done;
    // The start-up loading screen or the battle's loading panel: nothing to tap yet.
    if (Shown(ui->loadingObj) || Shown(ui->loadingUi)) return false;
    if (state_ != State::Buy && DismissTips(*ui)) return false;
    if (CloseHouseVideoAd()) return false;
    switch (state_) {
        case State::Daily: {
            // The calendar opens once its time request answered; a run without network time
            // gives up after a few seconds and goes on to play.
            MyDailyRewards* daily = dailyLooked_ ? nullptr : engine::FindObjectOfType<MyDailyRewards>();
            if (!daily) {
                state_ = State::Main;
                break;
            }
            if (!daily->dailyUI || !daily->dailyUI->activeSelf()) {
                // The calendar waits five seconds of game time for the server, and the bot asks
                // again a few times. The answer comes in wall-clock time, which an unpaced
                // headless run would outrun by thousands of frames: while a request is out to a
                // network that answered so far, the bot keeps the game clock from running ahead
                // of the wall clock, as a player's screen does, and taps nothing. Once the
                // network failed a request, the bot waits for it no more.
                const bool out = daily->timeRequestOut() && engine::WebRequest::InternetReachable();
                if (out) KeepToWallClock();
                const bool asking = out || daily->IsSequenceRunning("TryShowDailyUI");
                if (!asking && dailyTaps_ < 5 && TapObject(ObjectOf(ui->dailyRewardedBtn))) ++dailyTaps_;
                if (++dailyWaitFrames_ > 60 * 60 || (!asking && dailyTaps_ >= 5)) {
                    dailyLooked_ = true;
                    state_ = State::Main;
                }
                break;
            }
            const int before = GameData::GetMoneyCount();
            const int day = daily->availableRewardDay;
            if (!daily->claimDailyRewardBtn || !TapObject(&daily->claimDailyRewardBtn->gameObject())) break;
            dailyLooked_ = true;
            nlohmann::ordered_json j;
            j["event"] = "daily_reward";
            j["day"] = day;
            j["coins"] = GameData::GetMoneyCount() - before;
            j["balance"] = GameData::GetMoneyCount();
            output_(j.dump());
            state_ = State::Main;
            break;
        }
        case State::Main:
            if (plan_.settings && !Shown(ui->menuUi)) {
                if (TapObject(ObjectOf(ui->homeSettingBtn))) state_ = State::Settings;
            } else if (Shown(ui->menuUi)) {
                state_ = plan_.shop ? State::OpenShop : State::PickMap;
            } else if (TapObject(ObjectOf(ui->homePlayBtn))) {
                state_ = plan_.shop ? State::OpenShop : State::PickMap;
            }
            break;
        case State::Settings:
            if (Shown(ui->settingUi) && ui->soundSlider && TapObject(&ui->soundSlider->gameObject(), 0.8f))
                state_ = State::CloseSettings;
            break;
        case State::CloseSettings:
            if (TapObject(ObjectOf(ui->closeSettingBtn))) {
                plan_.settings = false;
                state_ = State::Main;
            }
            break;
        case State::OpenShop:
            if (Shown(ui->shopUi)) {
                state_ = State::Survey;
                seen_.clear();
                spins_ = 0;
            } else if (TapObject(ObjectOf(ui->shopBtn))) {
                state_ = State::Survey;
                seen_.clear();
                spins_ = 0;
            }
            break;
        case State::Survey: Survey(*ui); break;
        case State::Buy: Buy(*ui); break;
        case State::OpenMap:
            if (TapObject(ObjectOf(ui->mapBtn))) state_ = State::PickMap;
            break;
        case State::PickMap: {
            if (!Shown(ui->mapUi)) break;
            const engine::Ref<engine::ui::Button>& b = plan_.map == "IceWorld" ? ui->iceworldBtn
                                                      : plan_.map == "Awp"      ? ui->awpBtn
                                                                                : ui->dust2Btn;
            if (TapObject(ObjectOf(b))) state_ = State::PickMode;
            break;
        }
        case State::PickMode: {
            const auto& b = plan_.mode == "ZombieMode" ? ui->zombieModeBtn : ui->levelModeBtn;
            if (TapObject(ObjectOf(b))) {
                state_ = plan_.level > 0 ? State::PickPage : State::PickLevel;
                spins_ = 0;
            }
            break;
        }
        case State::PickPage: {
            const int shownFirst = ui->levelNums.empty() ? 1 : NumberIn(TextOf(ui->levelNums[0]));
            const int page = (shownFirst - 1) / HomeUI::kLevelsPerPage + 1;
            const int wanted = (plan_.level - 1) / HomeUI::kLevelsPerPage + 1;
            if (page == wanted) {
                state_ = State::PickLevel;
            } else if (spins_ > 2 * (wanted + page)) {
                // The page cannot be reached: the highest unlocked level instead.
                plan_.level = 0;
                state_ = State::PickMode;
            } else if (TapObject(ObjectOf(wanted > page ? ui->nextLevelPageBtn : ui->preLevelPageBtn))) {
                ++spins_;
            }
            break;
        }
        case State::PickLevel: PickLevel(*ui); break;
        case State::Play:
            if (TapObject(ObjectOf(ui->menuPlayBtn))) state_ = State::Done;
            break;
        case State::Done: break;
    }
    return state_ == State::Done;
}

void MenuBot::Survey(HomeUI& ui) {
    const Seen shown = ReadShownWeapon(ui);
    const bool known = std::any_of(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.name == shown.name; });
    if (!known && !shown.name.empty()) seen_.push_back(shown);
    if (seen_.size() >= kWeaponCatalogue.size() || spins_ > 2 * static_cast<int>(kWeaponCatalogue.size())) {
        PlanPurchases();
        state_ = State::Buy;
        return;
    }
    if (TapObject(ObjectOf(ui.nextWeaponBtn))) ++spins_;
}

void MenuBot::PlanPurchases() {
    purchases_.clear();
    nextPurchase_ = 0;
    balanceBefore_ = -1;
    int budget = seen_.empty() ? 0 : Balance(*HomeUI::Instance());
    // The cheapest weapon within reach first: a new weapon comes with a clip of its own.
    const Seen* cheapest = nullptr;
    for (const Seen& s : seen_) {
        if (!s.owned && !s.trial && s.price > 0 && s.price <= budget && (!cheapest || s.price < cheapest->price))
            cheapest = &s;
    }
    std::vector<Seen> owned;
    for (const Seen& s : seen_) {
        if (s.owned) owned.push_back(s);
    }
    if (cheapest) {
        purchases_.push_back({cheapest->name, "buy"});
        budget -= cheapest->price;
        // Its clip price shows only once it is owned; it starts with one clip.
        Seen bought = *cheapest;
        bought.owned = true;
        bought.ammo = bought.clipBullets;
        owned.push_back(bought);
    }
    std::string seen;
    for (const Seen& s : seen_)
        seen += " " + s.name + (s.owned ? " owned" : s.trial ? " on trial" : " at " + std::to_string(s.price)) + " with " +
                std::to_string(s.ammo);
    engine::log::Info("autoplay: the shop shows{}; {} coins", seen, Balance(*HomeUI::Instance()));
    // Then clips for what runs low, the strongest weapon first.
    std::sort(owned.begin(), owned.end(), [](const Seen& a, const Seen& b) { return IndexOf(a.name) > IndexOf(b.name); });
    for (Seen& s : owned) {
        if (s.clipBullets <= 0 || s.clipPrice <= 0) continue;
        while (s.ammo < kClipsWanted * s.clipBullets && s.clipPrice <= budget) {
            purchases_.push_back({s.name, "ammo"});
            budget -= s.clipPrice;
            s.ammo += s.clipBullets;
        }
    }
}

void MenuBot::Buy(HomeUI& ui) {
    if (balanceBefore_ >= 0) {
        // The tap of the last purchase: what it did shows in the balance (or in a refusal).
        const int balance = Balance(ui);
        const Purchase& p = purchases_[nextPurchase_];
        if (balance != balanceBefore_) {
            output_(ShopLine(WeaponId(p.name), p.action, balance - balanceBefore_, balance));
        } else {
            engine::log::Info("autoplay: the shop refused {} for {}", p.action, p.name);
        }
        balanceBefore_ = -1;
        ++nextPurchase_;
        spins_ = 0;
        return;
    }
    if (DismissTips(ui)) return;
    if (nextPurchase_ >= purchases_.size()) {
        state_ = State::OpenMap;
        return;
    }
    const Purchase& p = purchases_[nextPurchase_];
    const Seen shown = ReadShownWeapon(ui);
    if (shown.name != p.name) {
        if (spins_ > 2 * static_cast<int>(kWeaponCatalogue.size())) {
            ++nextPurchase_;  // the weapon never came round: skip it
            spins_ = 0;
            return;
        }
        if (TapObject(ObjectOf(ui.nextWeaponBtn))) ++spins_;
        return;
    }
    const int before = Balance(ui);
    const bool weapon = std::string_view(p.action) == "buy";
    if (TapObject(ObjectOf(weapon ? ui.buyWeaponBtn : ui.buyBulletBtn))) balanceBefore_ = before;
}

void MenuBot::PickLevel(HomeUI& ui) {
    const int slots = static_cast<int>(std::min(ui.levelButtons.size(), ui.levelLocks.size()));
    int slot = 0;
    if (plan_.level > 0) {
        slot = (plan_.level - 1) % HomeUI::kLevelsPerPage + 1;
        if (slot > slots || Shown(ui.levelLocks[static_cast<size_t>(slot - 1)])) {
            plan_.level = 0;  // not unlocked: the highest unlocked level instead
            state_ = State::PickMode;
            return;
        }
    } else {
        for (int k = slots; k >= 1; --k) {
            if (!Shown(ui.levelLocks[static_cast<size_t>(k - 1)])) {
                slot = k;
                break;
            }
        }
    }
    if (slot == 0) {
        state_ = State::Play;  // nothing to pick on this page: play the selection as it stands
        return;
    }
    if (TapObject(ObjectOf(ui.levelButtons[static_cast<size_t>(slot - 1)]))) state_ = State::Play;
}

}  // namespace game::bot

/*
 * Runs two sequences side by side from Start: LoadScene starts the asynchronous load and keeps it
 * in async, while MyLoadScene polls that operation each frame and moves the bar and its text. When
 * the last step finds the load complete, canShoot_b opens the way for OnTriggerEnter, which
 * schedules Play.
 */
#include "game/frontend/Loading.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frontend/SoundManager.h"
#include "game/state/QX_Data.h"

#include <charconv>
#include <cmath>

namespace game {

ORLO_DEFINE_COMPONENT(Loading)

namespace {
constexpr const char* kSoundManagerTag = "QX_SoundManager";
constexpr const char* kHomeScene = "Home";
}  // namespace

std::string Loading::SceneOf(int map) {
    // The battle scenes by the names they have in the game (the home menu loads the same ones).
    switch (static_cast<MyMap>(map)) {
        case MyMap::Dust: return "Dust2";
        case MyMap::Ice: return "IceWorld";
        case MyMap::Awp: return "Awp";
        // Empty tells LoadScene that there is nothing to load.
        default: return {};
    }
}

float Loading::Truncate2(float x) {
    const float whole = std::trunc(x);
    // Only the fraction is scaled by 100; the whole part is added back untouched.
    return whole + std::trunc((x - whole) * 100.0f) / 100.0f;
}

std::string Loading::Percent(float barValue) {
    // Step 57 of 110 is 0.518, cut to 0.51 and shown as "51%".
    const float shown = Truncate2(barValue) * 100.0f;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, shown).ptr;  // shortest form: "51", "7.0000005"
    return std::string(text, end) + "%";
}

void Loading::Awake() {
    if (engine::GameObject* tagged = engine::GameObject::FindWithTag(kSoundManagerTag))
        myQX_SoundManager = tagged->GetComponent<SoundManager>();
}

void Loading::Start() {
    loadName = SceneOf(QX_Data::CurrentSelectedMap);
    if (engine::ui::Slider* bar = LoadingBar.Get()) bar->SetValue(0.0f);
    StartSequence("LoadScene", LoadScene());
    StartSequence("MyLoadScene", MyLoadScene());
}

engine::Sequence Loading::LoadScene() {
    if (loadName.empty()) {
        engine::log::Warn("the loading screen has no scene for map {}", QX_Data::CurrentSelectedMap);
        co_return;
    }
    async = engine::World::Current().scenes().LoadSceneAsync(loadName);
    if (!async) co_return;
    async->allowSceneActivation = true;
    co_await *async;
}

engine::Sequence Loading::MyLoadScene() {
    for (int i = 1; i <= kSteps; ++i) {
        co_await engine::EndOfFrame();
        // Without an operation progress stays 0, so the bar never moves and the target stays
        // locked.
        const float loaded = async ? async->progress() : 0.0f;
        // Progress from 0.9 up counts as fully loaded.
        EndProgress = loaded >= 0.9f ? 100.0f : std::trunc(loaded * 100.0f);
        engine::ui::Slider* bar = LoadingBar.Get();
        // The factor 1.1 maps 100 percent onto the 110 steps: half loaded gives 50 * 1.1 = 55, so
        // steps up to 55 may move the bar. Steps beyond the limit pass without moving it, and 111
        // to 115 lie above even a finished load's 110.
        if (bar && EndProgress * 1.1f >= float(i)) bar->SetValue(float(i) / float(kFullStep));
        if (EndProgress == 100.0f && i == kSteps) canShoot_b = true;
        if (engine::ui::Text* text = loadingValueText.Get()) text->SetText(Percent(bar ? bar->value() : 0.0f));
    }
}

void Loading::OnTriggerEnter(engine::Collider&) {
    // Hits before the bar sequence has unlocked the target are ignored.
    if (!canShoot_b) return;
    if (SoundManager* player = myQX_SoundManager.Get()) player->Play2DSound(ShootSound, SoundManager::soundVolume, 0.0f);
    if (engine::Animator* animator = EnemyAni.Get()) animator->SetBool("StandDie", true);
    Invoke("Play", [this] { Play(); }, kPlayDelay);
}

void Loading::Play() {
    if (async) async->allowSceneActivation = true;
}

void Loading::Update() {
    if (engine::Input::BackPressed()) engine::World::Current().scenes().LoadScene(kHomeScene);
}

}  // namespace game

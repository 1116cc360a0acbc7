// The key bindings: every control keeps a key of its own through binds and stored tables,
// bad or doubled.

#include "engine/platform/PrefsStore.h"
#include "framework/player/KeyBindings.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using engine::KeyCode;
using framework::InputKey;
using framework::KeyBindings;

// Every control has a key and no key serves two.
void ExpectOneKeyEach(const KeyBindings& keys) {
    std::set<KeyCode> seen;
    for (int i = 0; i < static_cast<int>(InputKey::Count); ++i) {
        const KeyCode k = keys.Get(static_cast<InputKey>(i));
        EXPECT_NE(k, KeyCode::None) << KeyBindings::ControlName(static_cast<InputKey>(i));
        // insert().second is false when the set already holds the key, which is how a key shared
        // by two controls shows up.
        EXPECT_TRUE(seen.insert(k).second) << "key used twice: " << engine::Input::KeyName(k);
    }
}

TEST(KeyBindings, BindingSwapsWithTheHolderAndRefusesNoKey) {
    // Bind returns the control that held the key before, or InputKey::Count when there was none.
    // Binding W to J therefore returns Space, and the Space control receives W's former key in
    // exchange.
    KeyBindings keys;
    EXPECT_EQ(keys.Bind(InputKey::Space, KeyCode::J), InputKey::Count) << "J was free";
    EXPECT_EQ(keys.Get(InputKey::Space), KeyCode::J);
    EXPECT_EQ(keys.ControlOf(KeyCode::Space), InputKey::Count);
    EXPECT_EQ(keys.Bind(InputKey::W, KeyCode::J), InputKey::Space);
    EXPECT_EQ(keys.Get(InputKey::Space), KeyCode::W);
    // A refused bind also returns Count and changes nothing, so W still has J afterwards.
    EXPECT_EQ(keys.Bind(InputKey::W, KeyCode::None), InputKey::Count);
    EXPECT_EQ(keys.Bind(InputKey::Count, KeyCode::K), InputKey::Count);
    EXPECT_EQ(keys.Get(InputKey::W), KeyCode::J);
    ExpectOneKeyEach(keys);
    keys.ResetToDefaults();
    EXPECT_EQ(keys.Get(InputKey::W), KeyCode::W);
}

TEST(KeyBindings, AStoredTableComesBackAndBadEntriesKeepTheirDefaults) {
    auto prefs = engine::platform::PrefsStore::InMemory();
    KeyBindings saved;
    saved.Bind(InputKey::W, KeyCode::UpArrow);
    saved.Bind(InputKey::Escape, KeyCode::P);
    saved.Save(*prefs);
    KeyBindings loaded;
    loaded.Load(*prefs);
    EXPECT_EQ(loaded.Get(InputKey::W), KeyCode::UpArrow);
    EXPECT_EQ(loaded.Get(InputKey::Escape), KeyCode::P);
    EXPECT_EQ(loaded.Get(InputKey::R), KeyCode::R);

    struct Case { const char* prefKey; const char* stored; };
    // Key W is free here because the stored table has moved its control to UpArrow. Reload takes W
    // first; Run then claims it and hands over its own LeftShift, so R ends on LeftShift. The
    // unknown name and "none" leave Space and C as they were.
    const Case bad[] = {{"Key.Jump", "not a key"}, {"Key.Reload", "w"}, {"Key.Run", "w"}, {"Key.Crouch", "none"}};
    for (const Case& c : bad) prefs->SetString(c.prefKey, c.stored);
    loaded.Load(*prefs);
    EXPECT_EQ(loaded.Get(InputKey::Space), KeyCode::Space) << "a name that is no key";
    EXPECT_EQ(loaded.Get(InputKey::C), KeyCode::C);
    EXPECT_EQ(loaded.Get(InputKey::LeftShift), KeyCode::W) << "the last of a doubled key has it";
    EXPECT_EQ(loaded.Get(InputKey::R), KeyCode::LeftShift) << "and the first takes its key";
    ExpectOneKeyEach(loaded);
}

}  // namespace

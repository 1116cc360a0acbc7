// Toggles flip on click; in a group at most one is on, and without switch-off the one that is
// on stays on.

#include "UiFixture.h"

#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <string>
#include <vector>

namespace uitest {
namespace {

// Builds toggles from a box image, a checkmark child and the Toggle itself, then presses them by
// path or by pointer. Subscribers append the toggle's name with "+" or "-" to one shared log, so
// the tests can check the order of events across a whole group as well as the final states.
class ToggleClicks : public UiTest {
protected:
    Toggle& MakeToggle(Component& parent, const char* name, Vec2 pos, bool on) {
        RectTransform& rt = MakeRect(parent, name, Vec2(0.5f), pos, {60, 60});
        rt.gameObject().AddComponent<Image>();
        RectTransform& mark = MakeRect(rt, "Checkmark", Vec2(0.5f), {0, 0}, {40, 40});
        Image& check = mark.gameObject().AddComponent<Image>();
        // The mark lies over the middle of the box, so it is left out of hit testing and the press
        // goes to the toggle's own image.
        check.raycastTarget = false;
        Toggle& t = rt.gameObject().AddComponent<Toggle>();
        t.graphic = &check;
        // Set silently and before the subscription, so the log starts empty whatever the initial
        // state.
        t.SetIsOnWithoutNotify(on);
        // Only the pointer to the name is captured, so the string must outlive the toggle; the
        // tests pass literals.
        t.onValueChanged.Subscribe([this, name](bool v) { log.push_back(std::string(name) + (v ? "+" : "-")); });
        return t;
    }

    std::vector<std::string> log;
};

TEST_F(ToggleClicks, AClickFlipsAToggleAndItsCheckmark) {
    Canvas& canvas = MakeCanvas("Canvas");
    Toggle& shake = MakeToggle(canvas, "Shake", {0, 0}, true);
    EXPECT_EQ(Press("Canvas/Shake"), PressResult::Pressed);
    EXPECT_FALSE(shake.isOn());
    EXPECT_FALSE(shake.graphic->enabled());
    Tap(CentreOf(shake));
    EXPECT_TRUE(shake.isOn());
    EXPECT_TRUE(shake.graphic->enabled());
    EXPECT_EQ(log, (std::vector<std::string>{"Shake-", "Shake+"}));
}

TEST_F(ToggleClicks, AGroupKeepsOneOnUnlessSwitchOffIsAllowed) {
    Canvas& canvas = MakeCanvas("Canvas");
    ToggleGroup& group = canvas.gameObject().AddComponent<ToggleGroup>();
    Toggle& english = MakeToggle(canvas, "English", {-100, 0}, true);
    Toggle& german = MakeToggle(canvas, "German", {0, 0}, false);
    Toggle& uzbek = MakeToggle(canvas, "Uzbek", {100, 0}, false);
    // English is already on when it joins and the others are off, so joining changes no state and
    // logs nothing.
    for (Toggle* t : {&english, &german, &uzbek}) t->SetGroup(&group);
    EXPECT_EQ(group.memberCount(), 3u);

    // The toggle that was on reports going off before the pressed one reports going on, which
    // gives "English-" ahead of "German+". Listeners therefore never hear of two being on.
    Press("Canvas/German");
    Press("Canvas/Uzbek");
    EXPECT_EQ(group.ActiveToggle(), &uzbek);
    EXPECT_FALSE(english.isOn());
    EXPECT_FALSE(german.isOn());
    EXPECT_EQ(log, (std::vector<std::string>{"English-", "German+", "German-", "Uzbek+"}));

    log.clear();
    Press("Canvas/Uzbek");  // pressing the one that is on changes nothing
    EXPECT_TRUE(uzbek.isOn());
    EXPECT_TRUE(log.empty());

    // The same press that was ignored a moment ago now turns the toggle off and leaves the group
    // with none on.
    group.allowSwitchOff = true;
    Press("Canvas/Uzbek");
    EXPECT_FALSE(group.AnyTogglesOn());
    EXPECT_EQ(log, (std::vector<std::string>{"Uzbek-"}));
}

}  // namespace
}  // namespace uitest

// Sliders set by dragging: jump to the finger off the handle, keep the grip on it, clamp at
// the ends, and raise onValueChanged once per change.

#include "UiFixture.h"

#include "engine/ui/Slider.h"

#include <vector>

namespace uitest {
namespace {

class SliderDrag : public UiTest {
protected:
    // A 200 x 20 slider centred on the 960 x 640 screen (x 380..580, y 310..330) with a fill
    // and a 20-unit handle, range 0..10, value 0.
    void SetUp() override {
        UiTest::SetUp();
        Canvas& canvas = MakeCanvas("Canvas");
        RectTransform& rt = MakeRect(canvas, "LookSlider", Vec2(0.5f), {0, 0}, {200, 20});
        rt.gameObject().AddComponent<Image>();
        RectTransform& fillArea = RectTransform::CreateObject("Fill Area", &rt.transform(), {0, 0}, {1, 1},
                                                              Vec2(0.5f), {0, 0}, {0, 0});
        RectTransform& fill = RectTransform::CreateObject("Fill", &fillArea.transform(), {0, 0}, {0, 1},
                                                          Vec2(0.5f), {0, 0}, {0, 0});
        fill.gameObject().AddComponent<Image>().raycastTarget = false;
        RectTransform& area = RectTransform::CreateObject("Handle Slide Area", &rt.transform(), {0, 0}, {1, 1},
                                                          Vec2(0.5f), {0, 0}, {0, 0});
        handle = &RectTransform::CreateObject("Handle", &area.transform(), {0, 0}, {0, 1}, Vec2(0.5f),
                                              {0, 0}, {20, 0});
        handle->gameObject().AddComponent<Image>();
        slider = &rt.gameObject().AddComponent<Slider>();
        slider->fillRect = &fill;
        slider->handleRect = handle;
        slider->SetMaxValue(10.0f);
        slider->onValueChanged.Subscribe([this](float v) { values.push_back(v); });
    }

    static Vec2 At(float x) { return {x, 320.0f}; }

    Slider* slider = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> values;
};

TEST_F(SliderDrag, APressOffTheHandleJumpsThereAndTheDragFollowsWithinTheRange) {
    EXPECT_TRUE(PointerDown(1, At(480)));
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    PointerMove(1, At(530));
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax().x, 0.75f);
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.75f);
    EXPECT_NEAR(handle->canvasRect().center().x, 380.0f + 150.0f, 1e-3f);
    PointerMove(1, At(900));  // the drag keeps steering off the widget
    PointerMove(1, At(950));
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    PointerMove(1, At(100));
    PointerUp(1, At(100));
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(values, (std::vector<float>{5.0f, 7.5f, 10.0f, 0.0f}));
    PointerMove(1, At(480));  // released: no longer steers
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(SliderDrag, APressOnTheHandleKeepsTheGrip) {
    slider->SetValueWithoutNotify(5.0f);
    PointerDown(2, At(485));  // on the handle, 5 units right of its centre
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    PointerMove(2, At(505));
    EXPECT_NEAR(slider->value(), 6.0f, 1e-4f);
    PointerUp(2, At(505));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0], 6.0f, 1e-4f);
}

TEST_F(SliderDrag, WholeNumbersReversedDirectionAndScriptedChanges) {
    slider->SetWholeNumbers(true);
    PointerDown(1, At(531));
    PointerUp(1, At(531));
    EXPECT_FLOAT_EQ(slider->value(), 8.0f);  // 7.55 rounded

    slider->SetWholeNumbers(false);
    slider->SetDirection(SliderDirection::RightToLeft);
    PointerDown(1, At(530));  // three quarters from the left is a quarter of the range
    PointerUp(1, At(530));
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMin().x, 0.75f);

    values.clear();
    slider->SetValue(2.5f);             // unchanged: no event
    slider->SetValueWithoutNotify(2);   // silent
    slider->SetValue(42.0f);            // clamped to the top
    slider->SetMinValue(0.5f);          // value stays inside
    slider->SetMaxValue(3.0f);          // pulls the value down
    EXPECT_EQ(values, (std::vector<float>{10.0f, 3.0f}));
}

TEST_F(SliderDrag, ANonInteractableSliderIsNotMovedByTheFinger) {
    slider->interactable = false;
    EXPECT_TRUE(PointerDown(1, At(480)));  // it still covers what is under it
    PointerMove(1, At(560));
    PointerUp(1, At(560));
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_TRUE(values.empty());
}

}  // namespace
}  // namespace uitest

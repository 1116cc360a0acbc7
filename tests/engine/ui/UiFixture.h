#pragma once
// A world with a fresh UI, and one-line builders for canvases and widgets.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string_view>

namespace uitest {

using namespace engine;
using namespace engine::ui;

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { ui::Reset(); }
    void TearDown() override { ui::Reset(); }

    /// A root screen-space canvas (960 x 640 design, match height).
    Canvas& MakeCanvas(std::string_view name, int sortingOrder = 0) {
        RectTransform& rt = RectTransform::CreateObject(name);
        Canvas& c = rt.gameObject().AddComponent<Canvas>();
        c.SetSortingOrder(sortingOrder);
        return c;
    }

    /// A rectangle with point anchors at `anchor`, centred on its pivot.
    static RectTransform& MakeRect(Component& parent, std::string_view name, Vec2 anchor, Vec2 pos,
                                   Vec2 size) {
        return RectTransform::CreateObject(name, &parent.transform(), anchor, anchor, Vec2(0.5f), pos, size);
    }

    /// An image (hit target) with a button, counting its clicks into `clicks`.
    static Button& MakeButton(Component& parent, std::string_view name, Vec2 pos, Vec2 size, int* clicks) {
        RectTransform& rt = MakeRect(parent, name, Vec2(0.5f), pos, size);
        rt.gameObject().AddComponent<Image>();
        Button& b = rt.gameObject().AddComponent<Button>();
        if (clicks) b.onClick.Subscribe([clicks] { ++*clicks; });
        return b;
    }

    /// A full tap (down and up) at a screen point.
    static void Tap(Vec2 p, int pointer = 1) {
        PointerDown(pointer, p);
        PointerUp(pointer, p);
    }

    /// Screen centre of a widget's object (asserts it is laid out on an overlay canvas).
    static Vec2 CentreOf(const Component& c) {
        const std::optional<Vec2> p = ScreenCenter(c.gameObject());
        EXPECT_TRUE(p.has_value()) << c.gameObject().name() << " is not on screen";
        return p.value_or(Vec2(-1.0f));
    }

    engine::World world;
};

}  // namespace uitest

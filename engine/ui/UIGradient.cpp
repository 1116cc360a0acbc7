#include "engine/ui/UIGradient.h"

#include "engine/core/ComponentType.h"
#include "engine/ui/Rect.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

ORLO_DEFINE_COMPONENT(UIGradient)

Color UIGradient::ColorAt(const Rect& rect, Vec2 point) const {
    const float a = rotation * kDeg2Rad;
    const Vec2 dir(std::cos(a), std::sin(a));
    const Vec2 half = rect.size() * 0.5f;
    // The extent of the rectangle along the direction, so that its corners reach 0 and 1.
    const float reach = std::abs(dir.x) * half.x + std::abs(dir.y) * half.y;
    const float along = reach > 0.0f ? glm::dot(point - rect.center(), dir) / reach : 0.0f;
    const float t = std::clamp(0.5f + 0.5f * along, 0.0f, 1.0f);
    return color1 + (color2 - color1) * t;
}

}  // namespace engine::ui

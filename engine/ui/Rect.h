#pragma once
// An axis-aligned rectangle of the UI: lower-left corner and size, y up.

#include "engine/core/Math.h"

#include <algorithm>

namespace engine::ui {

struct Rect {
    float x = 0.0f;       ///< Left edge.
    float y = 0.0f;       ///< Bottom edge.
    float width = 0.0f;   ///< Size along x. [Limit: >= 0 for a laid-out rect]
    float height = 0.0f;  ///< Size along y. [Limit: >= 0 for a laid-out rect]

    /// The rectangle between two corners (in any order).
    static Rect MinMax(Vec2 a, Vec2 b) {
        const Vec2 lo = glm::min(a, b);
        const Vec2 hi = glm::max(a, b);
        return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    /// True when the point lies inside or on the edge.
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine::ui

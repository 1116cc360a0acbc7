/*
 * Computes a grid's column and row counts, then writes anchors, size and position into each child
 * that takes a cell. The setters, OnEnable and OnDisable mark the layout dirty rather than
 * arranging at once; the layout pass calls Arrange with the grid's own rectangle before it visits
 * the children, so they are placed from the values written here. Arrange counts the children
 * first, because the block's size and alignment depend on the total, then walks them again to
 * place them.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine::ui {

ORLO_DEFINE_COMPONENT(GridLayoutGroup)

namespace {
RectTransform* LaidOutChild(const Transform& child) {
    const GameObject& go = child.gameObject();
    return go.activeSelf() ? go.GetComponent<RectTransform>() : nullptr;
}

// Rounds up: 7 children at 3 to a row give (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
}  // namespace

void GridLayoutGroup::SetPadding(const Padding& p) {
    padding_ = p;
    LayoutPass::MarkDirty();
}

void GridLayoutGroup::SetCellSize(Vec2 size) {
    cellSize_ = size;
    LayoutPass::MarkDirty();
}

void GridLayoutGroup::SetSpacing(Vec2 spacing) {
    spacing_ = spacing;
    LayoutPass::MarkDirty();
}

void GridLayoutGroup::SetStartCorner(GridCorner c) {
    startCorner_ = c;
    LayoutPass::MarkDirty();
}

void GridLayoutGroup::SetStartAxis(GridAxis a) {
    startAxis_ = a;
    LayoutPass::MarkDirty();
}

void GridLayoutGroup::SetChildAlignment(TextAnchor a) {
    childAlignment_ = a;
    LayoutPass::MarkDirty();
}

void GridLayoutGroup::SetConstraint(GridConstraint c, int count) {
    constraint_ = c;
    constraintCount_ = std::clamp(count, 1, 1000);
    LayoutPass::MarkDirty();
}

void GridLayoutGroup::OnEnable() { LayoutPass::MarkDirty(); }

void GridLayoutGroup::OnDisable() { LayoutPass::MarkDirty(); }

void GridLayoutGroup::Arrange(const Rect& rect) {
    const auto& children = transform().children();
    int n = 0;
    for (const Transform* c : children) n += LaidOutChild(*c) ? 1 : 0;
    // Leaving here also keeps the clamps below valid, since their upper bounds need n to be at
    // least 1.
    if (n == 0) {
        columns_ = rows_ = 0;
        return;
    }

    const float padH = padding_.left + padding_.right;
    const float padV = padding_.top + padding_.bottom;
    auto fit = [](float space, float cell, float gap) {
        if (cell + gap <= 0.0f) return INT_MAX;
        // A row of cells has one gap fewer than cells, so one gap is added to the space: 320 wide
        // with cells of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps a rounding error
        // from losing a cell that just fits.
        return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
    };
    int cellsX = 1;
    int cellsY = 1;
    switch (constraint_) {
        case GridConstraint::FixedColumnCount:
            cellsX = constraintCount_;
            cellsY = CeilDiv(n, cellsX);
            break;
        case GridConstraint::FixedRowCount:
            cellsY = constraintCount_;
            cellsX = CeilDiv(n, cellsY);
            break;
        case GridConstraint::Flexible:
            cellsX = fit(rect.width - padH, cellSize_.x, spacing_.x);
            cellsY = fit(rect.height - padV, cellSize_.y, spacing_.y);
            break;
    }

    const bool horizontal = startAxis_ == GridAxis::Horizontal;
    const int perMainAxis = std::max(1, horizontal ? cellsX : cellsY);
    // Limits the block to what the children can fill: 2 children in a row with room for 5 make it
    // 2 cells wide, so centring works on those 2.
    const int usedX = horizontal ? std::clamp(cellsX, 1, n) : std::clamp(cellsX, 1, CeilDiv(n, perMainAxis));
    const int usedY = horizontal ? std::clamp(cellsY, 1, CeilDiv(n, perMainAxis)) : std::clamp(cellsY, 1, n);
    columns_ = horizontal ? std::min(perMainAxis, n) : CeilDiv(n, perMainAxis);
    rows_ = horizontal ? CeilDiv(n, perMainAxis) : std::min(perMainAxis, n);

    // Offsets are measured from the rectangle's upper-left corner, y growing downwards.
    const Vec2 required(usedX * cellSize_.x + (usedX - 1) * spacing_.x,
                        usedY * cellSize_.y + (usedY - 1) * spacing_.y);
    const float alignX = AnchorX(childAlignment_);
    const float alignY = 1.0f - AnchorY(childAlignment_);
    // The alignment fraction is applied to the spare space: 400 wide, no padding and a block of
    // 320 at 0.5 starts at 40. A block larger than the space makes the spare negative, and the
    // start moves outwards.
    const Vec2 start(padding_.left + (rect.width - required.x - padH) * alignX,
                     padding_.top + (rect.height - required.y - padV) * alignY);
    const bool fromRight = startCorner_ == GridCorner::UpperRight || startCorner_ == GridCorner::LowerRight;
    const bool fromBottom = startCorner_ == GridCorner::LowerLeft || startCorner_ == GridCorner::LowerRight;

    int i = 0;
    for (const Transform* c : children) {
        RectTransform* child = LaidOutChild(*c);
        if (!child) continue;
        int x = horizontal ? i % perMainAxis : i / perMainAxis;
        int y = horizontal ? i / perMainAxis : i % perMainAxis;
        // Mirrors the index within the block: with 3 columns, 0 becomes 2.
        if (fromRight) x = usedX - 1 - x;
        if (fromBottom) y = usedY - 1 - y;
        const float left = start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x);
        const float top = start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y);
        const Vec2 pivot = child->pivot();
        // Anchored at the grid's upper-left corner: x from the left edge, y down from the top.
        child->SetAnchors(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f));
        child->SetSizeDelta(cellSize_);
        // The position is that of the child's pivot: left 110, cell width 100 and pivot 0.5 give x
        // 160; top 0 with height 100 gives y -50.
        child->SetAnchoredPosition(Vec2(left + cellSize_.x * pivot.x, -(top + cellSize_.y * (1.0f - pivot.y))));
        ++i;
    }
}

}  // namespace engine::ui

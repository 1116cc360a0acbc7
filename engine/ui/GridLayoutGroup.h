#pragma once
// Lays the active children of its object out in a grid of equal cells: fills rows (or
// columns) from a start corner, wraps by the rectangle's width or a fixed count, and places
// the block of cells in the rectangle by `childAlignment`. Each laid-out child gets both
// anchors at the grid's upper-left corner, the cell size as its size, and the position that
// puts it in its cell (its own pivot is kept). Children without a RectTransform and inactive
// children take no cell.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace engine::ui {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

/// Space kept free inside the edges of the grid's rectangle, in canvas units. [Limit: >= 0]
struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    static constexpr auto Fields = FieldList{
        Field{"left", &Padding::left, Min{0.0f}},
        Field{"right", &Padding::right, Min{0.0f}},
        Field{"top", &Padding::top, Min{0.0f}},
        Field{"bottom", &Padding::bottom, Min{0.0f}},
    };
};

}  // namespace engine::ui

namespace engine {
template <>
struct EnumNames<ui::GridCorner> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {
        {"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}};
};
template <>
struct EnumNames<ui::GridAxis> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"Horizontal", 0}, {"Vertical", 1}};
};
template <>
struct EnumNames<ui::GridConstraint> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {
        {"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}};
};
}  // namespace engine

namespace engine::ui {

class RectTransform;

class GridLayoutGroup final : public Component {
    ORLO_COMPONENT(GridLayoutGroup)
public:
    /// Free space inside the edges.
    const Padding& padding() const { return padding_; }
    void SetPadding(const Padding& p);
    /// Size of every cell in canvas units. [Limit: >= 0 per axis]
    Vec2 cellSize() const { return cellSize_; }
    void SetCellSize(Vec2 size);
    /// Gap between cells in canvas units. [Limit: >= 0 per axis, usually]
    Vec2 spacing() const { return spacing_; }
    void SetSpacing(Vec2 spacing);
    /// Corner of the first cell.
    GridCorner startCorner() const { return startCorner_; }
    void SetStartCorner(GridCorner c);
    /// Horizontal fills a row before the next; Vertical a column.
    GridAxis startAxis() const { return startAxis_; }
    void SetStartAxis(GridAxis a);
    /// Where the block of cells sits when it is smaller than the rectangle.
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a);
    /// How the number of columns or rows is chosen.
    GridConstraint constraint() const { return constraint_; }
    /// Number of columns (FixedColumnCount) or rows (FixedRowCount). [Limit: 1..1000]
    int constraintCount() const { return constraintCount_; }
    void SetConstraint(GridConstraint c, int count = 1);

    /// Columns and rows of the last layout.
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class LayoutPass;
    /// Layout pass: gives each active child with a rectangle its cell in `rect` (the
    /// grid object's own rectangle, local space).
    void Arrange(const Rect& rect);

    Padding padding_;
    Vec2 cellSize_{100.0f, 100.0f};
    Vec2 spacing_{0.0f, 0.0f};
    GridCorner startCorner_ = GridCorner::UpperLeft;
    GridAxis startAxis_ = GridAxis::Horizontal;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    GridConstraint constraint_ = GridConstraint::Flexible;
    int constraintCount_ = 2;

    int columns_ = 0;
    int rows_ = 0;

public:
    static constexpr auto Fields = FieldList{
        Field{"padding", &GridLayoutGroup::padding_},
        Field{"cellSize", &GridLayoutGroup::cellSize_},
        Field{"spacing", &GridLayoutGroup::spacing_},
        Field{"startCorner", &GridLayoutGroup::startCorner_},
        Field{"startAxis", &GridLayoutGroup::startAxis_},
        Field{"childAlignment", &GridLayoutGroup::childAlignment_},
        Field{"constraint", &GridLayoutGroup::constraint_},
        Field{"constraintCount", &GridLayoutGroup::constraintCount_, Min{1}, Max{1000}},
    };
};

}  // namespace engine::ui

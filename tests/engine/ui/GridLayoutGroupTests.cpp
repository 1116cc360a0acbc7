// Grid cells: columns from the width or a fixed count, start corner and axis, alignment of the
// block, inactive children skipped.

#include "UiFixture.h"

#include "engine/ui/GridLayoutGroup.h"

#include <string>
#include <vector>

namespace uitest {
namespace {

// Builds a grid of known size and turns the canvas rectangles of its cells into offsets from the
// grid's upper-left corner, so expected values can be worked out from cell size, spacing and
// padding alone. Slot names count from 1 and the vector from 0, so the inactive third slot is
// cells[2].
class GridLayout : public UiTest {
protected:
    // A 400 x 300 grid centred on the 960 x 640 canvas (x 280..680, top edge at y 470) with
    // six 100 x 50 cells' worth of children, the third one inactive.
    void SetUp() override {
        UiTest::SetUp();
        Canvas& canvas = MakeCanvas("Canvas");
        RectTransform& rt = MakeRect(canvas, "LevelPage", Vec2(0.5f), {0, 0}, {400, 300});
        grid = &rt.gameObject().AddComponent<GridLayoutGroup>();
        grid->SetCellSize({100, 50});
        grid->SetSpacing({10, 10});
        // The padding takes 5 units at the left and at the top, which leaves 395 x 295 for cells
        // and puts the first one at (5, 5).
        grid->SetPadding(Padding{5, 0, 5, 0});
        for (int i = 0; i < 6; ++i) {
            RectTransform& c = RectTransform::CreateObject("Slot" + std::to_string(i + 1), &rt.transform());
            c.SetPivot(i == 0 ? Vec2(0, 0) : Vec2(0.5f, 0.5f));  // the pivot does not move the cell
            cells.push_back(&c);
        }
        cells[2]->gameObject().SetActive(false);
    }

    // Upper-left corner of each active cell, from the grid's upper-left corner, y down.
    std::vector<Vec2> Offsets() {
        std::vector<Vec2> out;
        for (RectTransform* c : cells) {
            if (!c->gameObject().activeSelf()) continue;
            // No frame is stepped between changing a grid setting and this read, so the rectangle
            // must already follow the new settings.
            const Rect r = c->canvasRect();
            EXPECT_NEAR(r.width, 100.0f, 1e-3f);
            EXPECT_NEAR(r.height, 50.0f, 1e-3f);
            // Canvas y grows upwards, so the cell's top edge is r.y + r.height. A cell whose
            // bottom is at 415 has its top at 465 and lies 5 below the grid's top of 470.
            out.emplace_back(r.x - 280.0f, 470.0f - (r.y + r.height));
        }
        return out;
    }

    GridLayoutGroup* grid = nullptr;
    std::vector<RectTransform*> cells;
};

TEST_F(GridLayout, PlacesActiveChildrenCellByCell) {
    struct Case {
        const char* what;
        GridConstraint constraint;
        int count;
        GridCorner corner;
        GridAxis axis;
        TextAnchor align;
        std::vector<Vec2> offsets;
        int columns, rows;
    };
    // Three columns need 3 * 100 + 2 * 10 = 320 of the 395 available and four would need 430, so
    // the flexible case gets three. The centred block is 210 x 170, which gives 5 + (395 - 210) /
    // 2 = 97.5 across and 5 + (295 - 170) / 2 = 67.5 down. Starting from the bottom changes the
    // filling order only: the block stays at the top, with the first cell in its lower row.
    const Case cases[] = {
        {"width decides: three columns", GridConstraint::Flexible, 1, GridCorner::UpperLeft, GridAxis::Horizontal,
         TextAnchor::UpperLeft, {{5, 5}, {115, 5}, {225, 5}, {5, 65}, {115, 65}}, 3, 2},
        {"two columns", GridConstraint::FixedColumnCount, 2, GridCorner::UpperLeft, GridAxis::Horizontal,
         TextAnchor::UpperLeft, {{5, 5}, {115, 5}, {5, 65}, {115, 65}, {5, 125}}, 2, 3},
        {"two columns from the right", GridConstraint::FixedColumnCount, 2, GridCorner::UpperRight,
         GridAxis::Horizontal, TextAnchor::UpperLeft, {{115, 5}, {5, 5}, {115, 65}, {5, 65}, {115, 125}}, 2, 3},
        {"two rows, columns first", GridConstraint::FixedRowCount, 2, GridCorner::UpperLeft, GridAxis::Vertical,
         TextAnchor::UpperLeft, {{5, 5}, {5, 65}, {115, 5}, {115, 65}, {225, 5}}, 3, 2},
        {"block centred", GridConstraint::FixedColumnCount, 2, GridCorner::UpperLeft, GridAxis::Horizontal,
         TextAnchor::MiddleCenter, {{97.5f, 67.5f}, {207.5f, 67.5f}, {97.5f, 127.5f}, {207.5f, 127.5f}, {97.5f, 187.5f}},
         2, 3},
        {"from the bottom", GridConstraint::FixedColumnCount, 3, GridCorner::LowerLeft, GridAxis::Horizontal,
         TextAnchor::UpperLeft, {{5, 65}, {115, 65}, {225, 65}, {5, 5}, {115, 5}}, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one grid, so each sets all four properties and nothing carries over from
        // the case before.
        grid->SetConstraint(c.constraint, c.count);
        grid->SetStartCorner(c.corner);
        grid->SetStartAxis(c.axis);
        grid->SetChildAlignment(c.align);
        const std::vector<Vec2> got = Offsets();
        // The loop indexes both vectors with one counter, so a difference in size has to end the
        // test here.
        ASSERT_EQ(got.size(), c.offsets.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.offsets[i].x, 1e-3f) << "cell " << i;
            EXPECT_NEAR(got[i].y, c.offsets[i].y, 1e-3f) << "cell " << i;
        }
        EXPECT_EQ(grid->columns(), c.columns);
        EXPECT_EQ(grid->rows(), c.rows);
    }
}

TEST_F(GridLayout, AChildThatTurnsActiveTakesItsPlaceInTheOrder) {
    // Index 2 counts active children only: this is the fourth slot, standing in the third cell
    // while the third slot is off. Once that is switched on it takes the cell back, and the fourth
    // slot moves to the next row at (5, 65).
    EXPECT_EQ(Offsets()[2], Vec2(225, 5));
    cells[2]->gameObject().SetActive(true);
    const std::vector<Vec2> got = Offsets();
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[2], Vec2(225, 5));
    EXPECT_EQ(got[3], Vec2(5, 65));
    EXPECT_EQ(got[5], Vec2(225, 65));
}

}  // namespace
}  // namespace uitest

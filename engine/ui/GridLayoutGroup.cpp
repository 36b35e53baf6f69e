/*
 * Lays children out in equal cells. CalculateLayoutInput turns the child count into columns and
 * rows and records the group's own totals, while SetLayout derives its counts afresh from the
 * rectangle and places each child by its index. Both use the same helpers, so a block's measured
 * extent matches the space its cells take.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RectTransform.h"

namespace engine {
namespace {

// Rounds up so that a part-filled line counts as a whole one: 7 children over 3 columns give (7 +
// 2) / 3 = 3 rows.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

// Cells of `size` with `spacing` between them fitting in `space`; at least one.
int Fitting(float space, float size, float spacing) {
    // The last cell has no spacing after it, so one spacing is added to the space: 320 wide with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3.
    const float step = size + spacing;
    // Negative spacing can cancel the cell size, and the division below needs a positive step.
    if (step <= 0) return 1;
    // The small allowance keeps an exact fit from losing a cell to rounding.
    return std::max(1, static_cast<int>(std::floor((space + spacing + 0.001f) / step)));
}

float Extent(int cells, float size, float spacing) {
    // Zero cells must give 0, not minus one spacing.
    return cells <= 0 ? 0.0f : cells * size + (cells - 1) * spacing;
}

}  // namespace

void GridLayoutGroup::CalculateLayoutInput() {
    const int n = static_cast<int>(LayoutChildren().size());
    int minColumns = 1, preferredColumns = 1;
    switch (constraint_) {
        case Constraint::FixedColumnCount: minColumns = preferredColumns = constraintCount_; break;
        case Constraint::FixedRowCount: minColumns = preferredColumns = CeilDiv(n, constraintCount_); break;
        case Constraint::Flexible:
            minColumns = 1;
            // Prefers a roughly square grid: 7 children have a root of about 2.65, so 3 columns.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
            break;
    }
    const RectOffset& pad = padding();
    SetTotals(0, pad.horizontal() + Extent(minColumns, cellSize_.x, spacing_.x),
              pad.horizontal() + Extent(preferredColumns, cellSize_.x, spacing_.x), 0);

    int rows = 1;
    switch (constraint_) {
        case Constraint::FixedColumnCount: rows = CeilDiv(n, constraintCount_); break;
        case Constraint::FixedRowCount: rows = constraintCount_; break;
        case Constraint::Flexible:
            // The height follows the columns that fit the current width, not the preferred count
            // above, so a width change alters this total.
            rows = CeilDiv(n, Fitting(rectTransform()->size().x - pad.horizontal(), cellSize_.x, spacing_.x));
            break;
    }
    const float height = pad.vertical() + Extent(rows, cellSize_.y, spacing_.y);
    SetTotals(1, height, height, 0);
}

void GridLayoutGroup::SetLayout() {
    const std::vector<RectTransform*> children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    // With n at 0 the clamps below would have an upper bound under their lower one, which
    // std::clamp does not allow.
    if (n == 0) return;
    const RectOffset& pad = padding();
    const Vector2 size = rectTransform()->size();

    int columns, rows;
    switch (constraint_) {
        case Constraint::FixedColumnCount:
            columns = constraintCount_;
            rows = CeilDiv(n, columns);
            break;
        case Constraint::FixedRowCount:
            rows = constraintCount_;
            columns = CeilDiv(n, rows);
            break;
        default:
            columns = Fitting(size.x - pad.horizontal(), cellSize_.x, spacing_.x);
            rows = Fitting(size.y - pad.vertical(), cellSize_.y, spacing_.y);
            break;
    }

    // Cells along the axis that fills first; the grid uses no more cells than it has children.
    int perLine, usedColumns, usedRows;
    if (startAxis_ == Axis::Horizontal) {
        perLine = columns;
        // With room for 5 columns but only 3 children this is 3, so alignment and mirroring work
        // on the cells in use.
        usedColumns = std::clamp(columns, 1, n);
        usedRows = std::clamp(rows, 1, CeilDiv(n, perLine));
    } else {
        perLine = rows;
        usedRows = std::clamp(rows, 1, n);
        usedColumns = std::clamp(columns, 1, CeilDiv(n, perLine));
    }

    const float startX = StartOffset(0, Extent(usedColumns, cellSize_.x, spacing_.x));
    const float startY = StartOffset(1, Extent(usedRows, cellSize_.y, spacing_.y));
    const bool fromRight = startCorner_ == Corner::UpperRight || startCorner_ == Corner::LowerRight;
    const bool fromBottom = startCorner_ == Corner::LowerLeft || startCorner_ == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis_ == Axis::Horizontal) {
            // With 3 per line, child 4 lands at x 1, y 1. perLine is at least 1 in every case, so
            // the division holds.
            x = i % perLine;
            y = i / perLine;
        } else {
            x = i / perLine;
            y = i % perLine;
        }
        // Mirrors the index within the used cells: of 3 columns, 0 becomes 2, which leaves a short
        // last row against the right side.
        if (fromRight) x = usedColumns - 1 - x;
        if (fromBottom) y = usedRows - 1 - y;
        SetChildAlongAxis(children[static_cast<size_t>(i)], 0, startX + (cellSize_.x + spacing_.x) * x, cellSize_.x);
        SetChildAlongAxis(children[static_cast<size_t>(i)], 1, startY + (cellSize_.y + spacing_.y) * y, cellSize_.y);
    }
}

}  // namespace engine

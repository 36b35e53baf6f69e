#pragma once

#include "engine/core/Math.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in cells of one size, filled row by row (or column by column) from a start corner.
// The number of columns follows the group's width unless a fixed column or row count is set;
// a carousel is a grid with one fixed row.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };  // which way the cells fill first
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 size) { cellSize_ = size; NoteLayoutChange(); }
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 spacing) { spacing_ = spacing; NoteLayoutChange(); }
    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner corner) { startCorner_ = corner; NoteLayoutChange(); }
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis axis) { startAxis_ = axis; NoteLayoutChange(); }
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint constraint) { constraint_ = constraint; NoteLayoutChange(); }
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int count) { constraintCount_ = count < 1 ? 1 : count; NoteLayoutChange(); }

    void CalculateLayoutInput() override;

protected:
    void SetLayout() override;

private:
    Vector2 cellSize_{100, 100};
    Vector2 spacing_{0, 0};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine

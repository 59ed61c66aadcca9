#pragma once

#include "engine/core/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {

// Places the children in a grid of equal cells, filling rows (or columns) from the start corner; the
// used part of the grid is aligned in the group by the child alignment. The number of columns is as
// many as fit, or fixed, or follows from a fixed number of rows. Children always take the cell size.
// Main thread.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Corner StartCorner() const { return startCorner_; }
  void SetStartCorner(Corner corner) { SetProperty(startCorner_, corner); }
  // The axis filled first.
  Axis StartAxis() const { return startAxis_; }
  void SetStartAxis(Axis axis) { SetProperty(startAxis_, axis); }
  Vector2 CellSize() const { return cellSize_; }
  void SetCellSize(Vector2 size) { SetProperty(cellSize_, size); }
  Vector2 Spacing() const { return spacing_; }
  void SetSpacing(Vector2 spacing) { SetProperty(spacing_, spacing); }
  Constraint GetConstraint() const { return constraint_; }
  void SetConstraint(Constraint constraint) { SetProperty(constraint_, constraint); }
  // The fixed number of columns or rows; at least 1.
  int ConstraintCount() const { return constraintCount_; }
  void SetConstraintCount(int count);

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 private:
  void SetCellsAlongAxis(int axis);

  Corner startCorner_ = Corner::UpperLeft;
  Axis startAxis_ = Axis::Horizontal;
  Vector2 cellSize_{100.0f, 100.0f};
  Vector2 spacing_;
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

}  // namespace Engine

/*
 * Turns a child count, a cell size and a column or row rule into a grid, in two halves. The
 * Calculate methods report how much room the group wants on an axis; the SetLayout methods both go
 * through SetCellsAlongAxis, which sizes the cells on axis 0 and positions them in both directions
 * on axis 1. The vertical steps may read the group's current width, so the width has to be settled
 * before they run.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// Rounds the division up, so 7 children at 3 per row need 3 rows. A `per` of zero or less returns
// the count itself and avoids dividing by zero.
int CeilDiv(int count, int per) {
  return per <= 0 ? count : count / per + (count % per > 0 ? 1 : 0);
}

// How many cells of `cell` with `spacing` between them fit into `space`.
int CellsThatFit(float space, float cell, float spacing) {
  // Cells that take no room would divide by zero below, so any number of them fits.
  if (cell + spacing <= 0.0f) return INT_MAX;
  // n cells have only n - 1 gaps, so one spacing is added to the space first: 320 units with cells
  // of 100 and gaps of 10 give 330 / 110 = 3. The small tolerance keeps an exact fit from being
  // rounded down to one cell fewer.
  const float fit = std::floor((space + spacing + 0.001f) / (cell + spacing));
  // Compared as a float before the cast, since converting a value too large for int is undefined.
  // At least one cell is reported even when none fits, which keeps later divisions valid.
  return fit >= static_cast<float>(INT_MAX) ? INT_MAX : std::max(1, static_cast<int>(fit));
}

}  // namespace

void GridLayoutGroup::SetConstraintCount(int count) {
  SetProperty(constraintCount_, std::max(1, count));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int count = static_cast<int>(RectChildren().size());
  int minColumns = 1;
  int preferredColumns = 1;
  switch (constraint_) {
    case Constraint::FixedColumnCount:
      minColumns = preferredColumns = constraintCount_;
      break;
    case Constraint::FixedRowCount:
      minColumns = preferredColumns = CeilDiv(count, constraintCount_);
      break;
    case Constraint::Flexible:
      // Prefers a roughly square grid, so 10 children ask for 4 columns, while the minimum stays
      // at one column.
      preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
      break;
  }
  const float padding = Padding().Horizontal();
  const float step = cellSize_.x + spacing_.x;
  SetLayoutInputForAxis(padding + step * static_cast<float>(minColumns) - spacing_.x,
                        padding + step * static_cast<float>(preferredColumns) - spacing_.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int count = static_cast<int>(RectChildren().size());
  int rows = 1;
  switch (constraint_) {
    case Constraint::FixedColumnCount:
      rows = CeilDiv(count, constraintCount_);
      break;
    case Constraint::FixedRowCount:
      // Reserves the full fixed number of rows, even when there are too few children to fill them.
      rows = constraintCount_;
      break;
    case Constraint::Flexible:
      rows = CeilDiv(count, CellsThatFit(RectSize(0) - Padding().Horizontal(), cellSize_.x, spacing_.x));
      break;
  }
  const float space =
      Padding().Vertical() + (cellSize_.y + spacing_.y) * static_cast<float>(rows) - spacing_.y;
  SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
  SetCellsAlongAxis(0);
}

void GridLayoutGroup::SetLayoutVertical() {
  SetCellsAlongAxis(1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const std::vector<RectTransform*> children = RectChildren();
  const int count = static_cast<int>(children.size());
  if (count == 0) return;
  // The horizontal pass only sizes the cells; positions need the final height of the group.
  if (axis == 0) {
    for (RectTransform* child : children) {
      child->SetAnchorMin({0.0f, 1.0f});
      child->SetAnchorMax({0.0f, 1.0f});
      child->SetSizeDelta(cellSize_);
    }
    return;
  }
  int cellCountX = 1;
  int cellCountY = 1;
  switch (constraint_) {
    case Constraint::FixedColumnCount:
      cellCountX = constraintCount_;
      cellCountY = std::max(1, CeilDiv(count, cellCountX));
      break;
    case Constraint::FixedRowCount:
      cellCountY = constraintCount_;
      cellCountX = std::max(1, CeilDiv(count, cellCountY));
      break;
    case Constraint::Flexible:
      cellCountX = CellsThatFit(RectSize(0) - Padding().Horizontal(), cellSize_.x, spacing_.x);
      cellCountY = CellsThatFit(RectSize(1) - Padding().Vertical(), cellSize_.y, spacing_.y);
      break;
  }
  // The corner's number holds both directions: the remainder by 2 means right, the quotient means
  // lower. LowerRight is 3 and gives 1 and 1.
  const int cornerX = static_cast<int>(startCorner_) % 2;
  const int cornerY = static_cast<int>(startCorner_) / 2;
  int cellsPerMainAxis = 0;
  int actualCellCountX = 0;
  int actualCellCountY = 0;
  if (startAxis_ == Axis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    // Alignment uses the cells really occupied, not the capacity: 5 children with room for 3
    // columns and 10 rows occupy 3 by 2. The early return for no children keeps the upper bounds
    // at 1 or more, as std::clamp requires.
    actualCellCountX = std::clamp(cellCountX, 1, count);
    actualCellCountY = std::clamp(cellCountY, 1, CeilDiv(count, cellsPerMainAxis));
  } else {
    cellsPerMainAxis = cellCountY;
    actualCellCountY = std::clamp(cellCountY, 1, count);
    actualCellCountX = std::clamp(cellCountX, 1, CeilDiv(count, cellsPerMainAxis));
  }
  const Vector2 required(static_cast<float>(actualCellCountX) * cellSize_.x +
                             static_cast<float>(actualCellCountX - 1) * spacing_.x,
                         static_cast<float>(actualCellCountY) * cellSize_.y +
                             static_cast<float>(actualCellCountY - 1) * spacing_.y);
  const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
  for (int i = 0; i < count; ++i) {
    int x = startAxis_ == Axis::Horizontal ? i % cellsPerMainAxis : i / cellsPerMainAxis;
    int y = startAxis_ == Axis::Horizontal ? i / cellsPerMainAxis : i % cellsPerMainAxis;
    // Mirrors the index within the occupied cells: with 3 columns, column 0 becomes 2 and column 2
    // becomes 0.
    if (cornerX == 1) x = actualCellCountX - 1 - x;
    if (cornerY == 1) y = actualCellCountY - 1 - y;
    RectTransform& child = *children[static_cast<std::size_t>(i)];
    SetChildAlongAxis(child, 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x), cellSize_.x);
    SetChildAlongAxis(child, 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y), cellSize_.y);
  }
}

}  // namespace Engine

#pragma once

namespace Engine {

// The layout pass, for each changed layout root: every layout element works out its horizontal
// sizes (children before parents), every controller sets horizontal sizes and positions (parents
// before children, self controllers before the others on one object); then the same vertically.
// Sizes are in canvas units; a negative value means "no opinion".

// Something that has a size to offer: a text, an image, a layout group from its children.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float MinWidth() const { return 0.0f; }
  virtual float PreferredWidth() const { return 0.0f; }
  virtual float FlexibleWidth() const { return -1.0f; }
  virtual float MinHeight() const { return 0.0f; }
  virtual float PreferredHeight() const { return 0.0f; }
  virtual float FlexibleHeight() const { return -1.0f; }
  // Among several elements on one object, the highest priority gives each value.
  virtual int LayoutPriority() const { return 0; }
};

// Something that sets rectangles: a layout group (its children) or a fitter (its own).
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// A controller of its own rectangle only (fitters); runs before the other controllers of its object.
class ILayoutSelfController : public ILayoutController {};

// A controller of its children's rectangles; children of a group are laid out as one root with it.
class ILayoutGroup : public ILayoutController {};

}  // namespace Engine

/*
 * Gives pointer tests a scene, elements to hit and a way to play pointer input frame by frame. A
 * test places elements, adds probes that share the fixture's journal, then calls helpers such as
 * Tap or Drag. These write to the global input state and step the scene, and the probes note the
 * events they receive in order, so a test can compare the journal with an expected list. Screen
 * and input are global too, so the fixture sets them up and resets them around each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Rect.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestScene.h"

namespace PointerTesting {

using Engine::PointerEventData;
using Engine::Vector2;

// A graphic that paints nothing: pointer tests need only rectangles that catch the pointer.
class Box : public Engine::Graphic {
 public:
  void Paint(Engine::PaintContext& /*context*/) override {}
};

// Writes the pointer events it hears as "tag:Kind" into a shared journal; each probe handles only its
// own kinds, so others pass it by.
class Probe : public Engine::Component {
 public:
  Probe(std::vector<std::string>& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

 protected:
  void Note(const char* kind) { journal_.push_back(tag_ + ":" + kind); }

 private:
  // A reference, so that entries of several probes interleave in the order the events arrive. The
  // vector must be alive whenever a probe hears an event.
  std::vector<std::string>& journal_;
  std::string tag_;
};

class PressProbe : public Probe,
                   public Engine::IPointerDownHandler,
                   public Engine::IPointerUpHandler,
                   public Engine::IPointerClickHandler {
 public:
  using Probe::Probe;
  void OnPointerDown(PointerEventData&) override { Note("Down"); }
  void OnPointerUp(PointerEventData&) override { Note("Up"); }
  void OnPointerClick(PointerEventData& data) override {
    Note("Click");
    // The journal holds only the kind of event, so the count is kept here; each click overwrites
    // the last.
    lastClickCount = data.clickCount;
  }
  int lastClickCount = 0;
};

class HoverProbe : public Probe, public Engine::IPointerEnterHandler, public Engine::IPointerExitHandler {
 public:
  using Probe::Probe;
  void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
  void OnPointerExit(PointerEventData&) override { Note("Exit"); }
};

// Notes the potential drag apart from its beginning, so a journal can tell a press that might
// become a drag from one that did.
class DragProbe : public Probe,
                  public Engine::IInitializePotentialDragHandler,
                  public Engine::IBeginDragHandler,
                  public Engine::IDragHandler,
                  public Engine::IEndDragHandler {
 public:
  using Probe::Probe;
  void OnInitializePotentialDrag(PointerEventData&) override { Note("Potential"); }
  void OnBeginDrag(PointerEventData&) override { Note("Begin"); }
  void OnDrag(PointerEventData&) override { Note("Drag"); }
  void OnEndDrag(PointerEventData&) override { Note("End"); }
};

class ScrollProbe : public Probe, public Engine::IScrollHandler {
 public:
  using Probe::Probe;
  void OnScroll(PointerEventData& data) override {
    Note("Scroll");
    lastDelta = data.scrollDelta;
  }
  // The delta of the latest scroll only; earlier ones remain in the journal as bare "Scroll"
  // entries.
  Vector2 lastDelta;
};

// A 1080 x 1920 screen (so canvas units are pixels), a canvas covering it and an event system, with
// helpers that place elements and drive the pointer frame by frame.
class PointerFixture : public ::testing::Test {
 public:
  PointerFixture() {
    // The size is set before the canvas is made, and the reset drops any input an earlier test
    // left.
    Engine::Screen::SetSize(1080, 1920);
    Engine::Input::Reset();
    canvas_ = &MakeCanvas("Canvas", 0);
    events_ = &test_.Create("EventSystem").AddComponent<Engine::EventSystem>();
  }
  ~PointerFixture() override {
    Engine::Input::Reset();
    Engine::Screen::Reset();
  }

  Engine::SceneObject& MakeCanvas(std::string name, int sortingOrder) {
    Engine::SceneObject& object = test_.Create(std::move(name));
    object.AddComponent<Engine::RectTransform>();
    object.AddComponent<Engine::Canvas>().SetSortingOrder(sortingOrder);
    return object;
  }

  // An element whose rectangle is `area` measured from its parent's bottom-left corner.
  Engine::SceneObject& Element(std::string name, Engine::SceneObject& parent, Engine::Rect area,
                               bool withGraphic = true) {
    Engine::SceneObject& object = test_.Create(std::move(name), &parent);
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.SetAnchorMin(Vector2::Zero);
    rect.SetAnchorMax(Vector2::Zero);
    // With anchors and pivot all at the bottom left, position and size are the area itself: {100,
    // 200, 300, 50} covers 100 to 400 across and 200 to 250 up.
    rect.SetPivot(Vector2::Zero);
    rect.SetAnchoredPosition({area.x, area.y});
    rect.SetSizeDelta({area.width, area.height});
    // Without a Box the element has a rectangle but no graphic of its own to catch the pointer.
    if (withGraphic) object.AddComponent<Box>();
    return object;
  }
  Engine::SceneObject& Element(std::string name, Engine::Rect area, bool withGraphic = true) {
    return Element(std::move(name), *canvas_, area, withGraphic);
  }

  // The cast is unchecked, so the object must have a RectTransform as its transform, as those made
  // by MakeCanvas and Element do.
  static Engine::RectTransform& RectOf(Engine::SceneObject& object) {
    return static_cast<Engine::RectTransform&>(object.GetTransform());
  }

  // Updates the canvases without stepping a frame or touching the input.
  void Layout() { Engine::Canvas::ForceUpdateCanvases(); }

  // Leaves the button as it was, so between Press and Release this is a move with the button held.
  void MoveTo(Vector2 point) {
    Engine::Input::SetPointerPosition(point);
    test_.Step();
  }
  void Press(Vector2 point) {
    // Position and button change before the one step, so the frame sees the press at this point
    // and not at the previous one.
    Engine::Input::SetPointerPosition(point);
    Engine::Input::SetPointerPressed(true);
    test_.Step();
  }
  void Release(Vector2 point) {
    Engine::Input::SetPointerPosition(point);
    Engine::Input::SetPointerPressed(false);
    test_.Step();
  }
  // Takes two frames, so that the press and the release are seen separately.
  void Tap(Vector2 point) {
    Press(point);
    Release(point);
  }
  // Presses at `from`, moves to `to` in equal steps (a frame each) and releases there.
  void Drag(Vector2 from, Vector2 to, int steps = 4) {
    Press(from);
    // From 0 to 100 in 4 steps this visits 25, 50, 75 and 100. The cast matters, as i / steps in
    // integers would be 0 until the last step. With no steps the pointer jumps to the end in
    // Release.
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
    Release(to);
  }
  void Scroll(Vector2 point, Vector2 wheel) {
    Engine::Input::SetPointerPosition(point);
    Engine::Input::SetScrollDelta(wheel);
    test_.Step();
  }

  // Owns the scene in which the constructor creates the canvas and the event system; the two
  // pointers below only refer to them.
  Testing::TestScene test_;
  Engine::SceneObject* canvas_ = nullptr;
  Engine::EventSystem* events_ = nullptr;
  std::vector<std::string> journal_;
};

}  // namespace PointerTesting

/*
 * Builds pointer gestures as lists of touches and plays them into the engine's input. The static
 * functions compute positions and touch lists without touching input; Start takes such a list, and
 * Advance, called with the frame number, applies at most one entry per frame. Looking up a
 * position on an object first forces a canvas update, so the layout is current.
 */
#include "tools/solvey/scenario/ScenarioPointer.h"

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Scenarios {

namespace {

// Enough moves for a slider or a scrolled list to follow the finger, not so many that a drag is slow.
constexpr int kDragMoves = 5;

}  // namespace

std::vector<ScenarioPointer::Touch> ScenarioPointer::Tap(Engine::Vector2 position) {
  return {{position, true, {}}, {position, false, {}}};
}

std::vector<ScenarioPointer::Touch> ScenarioPointer::Drag(Engine::Vector2 from, Engine::Vector2 to) {
  std::vector<Touch> touches{{from, true, {}}};
  // The fifth share is exactly 1, so a drag from x 0 to 100 moves through 20, 40, 60, 80 and 100,
  // and the release then happens without a further jump. With press and release that takes seven
  // frames.
  for (int i = 1; i <= kDragMoves; ++i) {
    const float share = static_cast<float>(i) / kDragMoves;
    touches.push_back({from + (to - from) * share, true, {}});
  }
  touches.push_back({to, false, {}});
  return touches;
}

std::vector<ScenarioPointer::Touch> ScenarioPointer::Scroll(Engine::Vector2 position, float notches) {
  return {{position, false, {}}, {position, false, {0.0f, notches}}};
}

Engine::Vector2 ScenarioPointer::FromTopLeft(Engine::Vector2 point) {
  // On a screen 960 high, (0, 0) becomes (0.5, 959.5).
  return {point.x + 0.5f, static_cast<float>(Engine::Screen::Height()) - (point.y + 0.5f)};
}

std::optional<Engine::Vector2> ScenarioPointer::Centre(const Engine::SceneObject& object) {
  const auto* rect = dynamic_cast<const Engine::RectTransform*>(&object.GetTransform());
  if (!rect) return std::nullopt;
  // A panel shown in this frame has not been laid out yet.
  Engine::Canvas::ForceUpdateCanvases();
  const auto corners = rect->GetWorldCorners();
  // Averaging two opposite corners gives the centre even when the rectangle is rotated.
  return Engine::Vector2{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

std::optional<Engine::Vector2> ScenarioPointer::LinkCentre(Engine::SceneObject& object, const std::string& id,
                                                           std::string& problem) {
  auto* label = object.GetComponent<Engine::Text>();
  if (!label) {
    problem = " has no text label";
    return std::nullopt;
  }
  Engine::Canvas::ForceUpdateCanvases();
  const Engine::TextInfo& info = label->GetTextInfo();
  for (const Engine::TextLink& link : info.links) {
    // A link with a negative first character is passed over, as it gives no valid index below;
    // among links sharing an id, the first usable one wins.
    if (link.id != id || link.firstCharacter < 0) continue;
    // Characters 4 to 9 give 6. Aiming at a character keeps the point on the link even when it
    // wraps over lines.
    const int middle = (link.firstCharacter + link.lastCharacter) / 2;
    const Engine::Vector2 local = info.characters[static_cast<std::size_t>(middle)].Center();
    const Engine::Vector3 screen = label->Owner().GetTransform().TransformPoint({local.x, local.y, 0.0f});
    return Engine::Vector2{screen.x, screen.y};
  }
  problem = " shows no link \"" + id + "\"";
  return std::nullopt;
}

void ScenarioPointer::Start(std::vector<Touch> touches) {
  touches_ = std::move(touches);
  // lastFrame_ is left alone, so a gesture started in a frame that already had a change waits for
  // the next one.
  next_ = 0;
}

bool ScenarioPointer::Advance(int frame) {
  if (next_ < touches_.size() && lastFrame_ != frame) {
    const Touch& touch = touches_[next_++];
    Engine::Input::SetPointerPosition(touch.position);
    // Only a change of state is sent, so the moves of a drag don't press again.
    if (touch.pressed != Engine::Input::GetPointer()) Engine::Input::SetPointerPressed(touch.pressed);
    if (touch.wheel.x != 0.0f || touch.wheel.y != 0.0f) Engine::Input::SetScrollDelta(touch.wheel);
    lastFrame_ = frame;
  }
  // True already in the call that applies the last touch, and at once for an empty list.
  return next_ == touches_.size();
}

}  // namespace Scenarios

#pragma once

#include <optional>
#include <string>

#include "engine/core/DeviceOrientation.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Vector2.h"
#include "platform/permissions/PermissionAnswer.h"

namespace Scenarios {

enum class StepAction {
  Wait,
  WaitLog,
  Tap,
  TapAt,
  Press,
  Release,
  Drag,
  Scroll,
  TapLink,
  Key,
  Dialog,
  Permission,
  Grant,
  Revoke,
  Shake,
  Orientation,
  Pause,
  Focus,
  Screenshot,
  ExpectPanel,
  ExpectLog,
  ExpectText,
  ExpectActive,
  ExpectPicture,
  ExpectAlbum,
  ExpectShared,
  Quit,
};

// One step of a scenario as the file gives it. Which fields mean something depends on the action; the
// others keep their defaults. A plain value.
struct ScenarioStep {
  int number = 0;  // from 1, in file order
  // How the step reads in the log and in failures: `tap "Decide Button"`, `wait 2`.
  std::string description;
  StepAction action = StepAction::Wait;
  std::optional<double> at;     // scenario seconds since the start
  std::optional<double> after;  // seconds after the previous step finished

  // The object path, log text, permission or panel name, screenshot file, or tap_link's identifier.
  std::string text;
  // tap_link: the path of the label holding the link.
  std::string within;
  // expect_text's text (contained, or the whole text when `exact`); expect_picture's name.
  std::string expected;
  bool exact = false;
  // scroll: notches of the wheel, up (away from the user) when above 0.
  // expect_album, expect_shared: how many files, counting only those with this extension (".jpg")
  // unless empty.
  int count = 0;
  std::string extension;
  // wait, shake: how long; wait_log: the time-out.
  double seconds = 0.0;
  // dialog's answer, pause, focus, expect_panel's shown, expect_log's present, expect_active's active.
  bool flag = false;
  // tap_at, drag's target: screen pixels from the top-left corner.
  Engine::Vector2 point;
  Engine::KeyCode key = Engine::KeyCode::None;
  Platform::PermissionAnswer answer = Platform::PermissionAnswer::Granted;
  Engine::DeviceOrientation orientation = Engine::DeviceOrientation::Portrait;
};

}  // namespace Scenarios

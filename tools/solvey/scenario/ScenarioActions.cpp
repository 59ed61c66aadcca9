/*
 * Turns one scenario step at a time into input, device changes, answers or checks, and reports
 * whether it is done, failed or still running. Begin records the start time and log position, then
 * either finishes the step or leaves it to Continue, which the caller repeats once per frame.
 * Pointer steps run through one shared ScenarioPointer, shakes through a motion component in the
 * scene, and screenshots through AfterFrame, which must be called between Begin and the Continue
 * that collects the result.
 */
#include "tools/solvey/scenario/ScenarioActions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/PaintSurface.h"
#include "platform/android/AppSettingsScreen.h"
#include "platform/dialogs/NativeDialog.h"
#include "platform/permissions/Permissions.h"
#include "platform/sensors/ScriptedMotion.h"
#include "platform/sensors/ShakeMotion.h"
#include "platform/window/HeadlessWindow.h"
#include "tools/solvey/scenario/ObjectPath.h"
#include "tools/solvey/scenario/ScenarioLogSink.h"

namespace Scenarios {

namespace {

double Now() {
  return Engine::Time::RealtimeSinceStartupAsDouble();
}

// The tolerance lets a frame that falls short of the due time by a rounding error count as having
// reached it, so a wait does not take one frame too many.
bool Reached(double due) {
  return Now() >= due - Engine::kTimeTolerance;
}

// Back-to-back shakes of the usual length cover the asked time; the device rests after the last.
std::vector<Platform::MotionSample> ShakeSamples(double seconds, double frameSeconds) {
  const Engine::Vector3 rest = Engine::Input::Acceleration();
  const Engine::Quaternion attitude = Engine::Input::GyroAttitude();
  // A time of 2.5 shake lengths gives 3 shakes and exactly 2 lengths give 2, because the tolerance
  // taken off before rounding up absorbs a tiny excess. Zero seconds still gives one shake.
  const int shakes = std::max(
      1, static_cast<int>(std::ceil(seconds / Platform::ShakeMotion::kDuration - Engine::kTimeTolerance)));
  std::vector<Platform::MotionSample> samples;
  for (int shake = 0; shake < shakes; ++shake) {
    std::vector<Platform::MotionSample> one = Platform::ShakeMotion::Samples(rest, attitude, frameSeconds);
    // Each shake ends with a sample at rest; only the last one's stays.
    if (shake + 1 < shakes) one.pop_back();
    for (Platform::MotionSample& sample : one) {
      // Samples come timed from the start of their own shake, so the third shake (index 2) is
      // moved on by two lengths to join one continuous timeline.
      sample.time += shake * Platform::ShakeMotion::kDuration;
      samples.push_back(sample);
    }
  }
  return samples;
}

}  // namespace

ScenarioActions::ScenarioActions(Engine::Scene& scene, Platform::HeadlessWindow& window,
                                 const ScenarioLogSink& log, double frameSeconds, std::filesystem::path out)
    : scene_(scene),
      window_(window),
      log_(log),
      checks_(scene),
      frameSeconds_(frameSeconds),
      out_(std::move(out)) {}

StepOutcome ScenarioActions::Begin(const ScenarioStep& step, int frame) {
  // Both marks are set before the switch because Continue measures waits from them, and it can run
  // within this same call.
  started_ = Now();
  firstLine_ = log_.Count();
  switch (step.action) {
    case StepAction::Wait:
    case StepAction::WaitLog:
      // Asking at once lets a wait of zero seconds finish in the frame it begins.
      return Continue(step, frame);
    case StepAction::Tap:
    case StepAction::TapAt:
    case StepAction::Press:
    case StepAction::Release:
    case StepAction::Drag:
    case StepAction::Scroll:
    case StepAction::TapLink:
      return BeginPointer(step, frame);
    case StepAction::Key:
      // Down and up between two frames read as one press in the next frame.
      Engine::Input::SetKey(step.key, true);
      Engine::Input::SetKey(step.key, false);
      return StepOutcome::Done();
    case StepAction::Dialog:
    case StepAction::Permission:
      return Answer(step);
    case StepAction::Grant:
    case StepAction::Revoke:
      Platform::Permissions::SetFromSystemSettings(step.text, step.action == StepAction::Grant);
      return StepOutcome::Done();
    case StepAction::Shake:
      return BeginShake(step);
    case StepAction::Orientation:
      window_.SetOrientation(step.orientation);
      return StepOutcome::Done();
    case StepAction::Pause:
      Engine::Application::PauseChanged().Raise(step.flag);
      return StepOutcome::Done();
    case StepAction::Focus:
      Engine::Application::FocusChanged().Raise(step.flag);
      return StepOutcome::Done();
    case StepAction::Screenshot:
      // Only the target is noted here, since this frame is not painted yet. Clearing the outcome
      // keeps an earlier screenshot's result from being taken for this one's.
      shot_ = out_ / step.text;
      shotOutcome_.reset();
      return StepOutcome::Running();
    case StepAction::ExpectPanel:
    case StepAction::ExpectText:
    case StepAction::ExpectActive:
    case StepAction::ExpectPicture:
    case StepAction::ExpectAlbum:
    case StepAction::ExpectShared:
      return checks_.Check(step);
    case StepAction::ExpectLog:
      // Searches the log from its beginning, unlike WaitLog, which starts at firstLine_. The flag
      // says whether a matching line must be there or must be missing.
      if (log_.Contains(step.text) == step.flag) return StepOutcome::Done();
      return StepOutcome::Failed(step.flag ? "no line so far contains it" : "a line contains it");
    case StepAction::Quit:
      Engine::Application::Quit();
      return StepOutcome::Done();
  }
  return StepOutcome::Failed("unknown action");
}

StepOutcome ScenarioActions::Continue(const ScenarioStep& step, int frame) {
  switch (step.action) {
    case StepAction::Wait:
      return Reached(started_ + step.seconds) ? StepOutcome::Done() : StepOutcome::Running();
    case StepAction::WaitLog:
      // The log is asked before the clock, so a line that arrives in the very frame the time runs
      // out still counts.
      if (log_.Contains(step.text, firstLine_)) return StepOutcome::Done();
      if (Reached(started_ + step.seconds))
        return StepOutcome::Failed("no such line within " + fmt::format("{}", step.seconds) + " s");
      return StepOutcome::Running();
    case StepAction::Shake:
      return ContinueShake();
    case StepAction::Screenshot:
      if (!shotOutcome_) return StepOutcome::Running();
      // Taking the outcome out leaves shotOutcome_ empty, so each result is reported once.
      return *std::exchange(shotOutcome_, std::nullopt);
    default:
      // Every pointer action that Begin hands to BeginPointer lands here, one pointer change per
      // frame until the sequence has run out.
      return pointer_.Advance(frame) ? StepOutcome::Done() : StepOutcome::Running();
  }
}

void ScenarioActions::AfterFrame(const Engine::PaintSurface& surface) {
  if (!shot_) return;
  // The request is cleared before writing, so later frames do not write the picture again. An
  // error from creating the folder is not reported by itself; the step's outcome rests on
  // WritePng.
  const std::filesystem::path file = *std::exchange(shot_, std::nullopt);
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  shotOutcome_ =
      surface.WritePng(file) ? StepOutcome::Done() : StepOutcome::Failed("could not write " + file.string());
}

// The position is worked out once, when the step begins, so an object that moves during the
// gesture is not followed. TapAt needs no object and skips the search.
StepOutcome ScenarioActions::BeginPointer(const ScenarioStep& step, int frame) {
  std::optional<Engine::Vector2> position;
  if (step.action == StepAction::TapAt) {
    position = ScenarioPointer::FromTopLeft(step.point);
  } else {
    // What the user sees: the app's settings page while it is in front of the app.
    Engine::Scene& front =
        Platform::AppSettingsScreen::IsOpen() ? *Platform::AppSettingsScreen::Scene() : scene_;
    const bool link = step.action == StepAction::TapLink;
    // For a link, step.within is the path of the object and step.text names the link inside it;
    // for the other actions step.text is the path itself.
    const ObjectPath::Found found = ObjectPath::Find(front, link ? step.within : step.text);
    if (!found.object) return StepOutcome::Failed(found.problem);
    // ObjectPath falls back to inactive objects, so a match alone does not mean the user could
    // touch it.
    if (!found.object->ActiveInHierarchy())
      return StepOutcome::Failed(ObjectPath::FullPath(*found.object) + " is not active");
    std::string problem;
    position = link ? ScenarioPointer::LinkCentre(*found.object, step.text, problem)
                    : ScenarioPointer::Centre(*found.object);
    if (!position)
      return StepOutcome::Failed(ObjectPath::FullPath(*found.object) +
                                 (link ? problem : " has no rectangle on the screen"));
  }
  switch (step.action) {
    // Press and Release each send a single pointer state, so other steps can come between them
    // while the pointer stays down. Release takes place at the centre of the object it names,
    // which may differ from the pressed one.
    case StepAction::Press:
      pointer_.Start({{*position, true, {}}});
      break;
    case StepAction::Release:
      pointer_.Start({{*position, false, {}}});
      break;
    case StepAction::Drag:
      pointer_.Start(ScenarioPointer::Drag(*position, ScenarioPointer::FromTopLeft(step.point)));
      break;
    case StepAction::Scroll:
      pointer_.Start(ScenarioPointer::Scroll(*position, static_cast<float>(step.count)));
      break;
    default:
      pointer_.Start(ScenarioPointer::Tap(*position));
      break;
  }
  // The first pointer state goes out in the frame the step begins, not one frame later.
  return Continue(step, frame);
}

StepOutcome ScenarioActions::BeginShake(const ScenarioStep& step) {
  // The component is created by the first shake and reused by later ones. If the scene has dropped
  // it since, the reference is null and a new one is made.
  Platform::ScriptedMotion* motion = motion_.Get();
  if (!motion) {
    motion = &scene_.CreateObject("Scenario Motion").AddComponent<Platform::ScriptedMotion>();
    motion_ = motion;
  }
  motion->Play(ShakeSamples(step.seconds, frameSeconds_));
  return StepOutcome::Running();
}

StepOutcome ScenarioActions::ContinueShake() {
  Platform::ScriptedMotion* motion = motion_.Get();
  // A missing component is a failure here, unlike in BeginShake, because the samples still to be
  // played went with it.
  if (!motion) return StepOutcome::Failed("the scene dropped the shaking device");
  return motion->IsPlaying() ? StepOutcome::Running() : StepOutcome::Done();
}

StepOutcome ScenarioActions::Answer(const ScenarioStep& step) const {
  if (step.action == StepAction::Dialog) {
    if (!Platform::NativeDialog::Shown()) return StepOutcome::Failed("no dialog is shown");
    Platform::NativeDialog::AnswerShown(step.flag);
    return StepOutcome::Done();
  }
  const Platform::PermissionQuestion* question = Platform::Permissions::PendingQuestion();
  if (!question) return StepOutcome::Failed("no permission question is pending");
  // The name is copied before answering, as the message below needs it after AnswerPending, when
  // the question may no longer be pending.
  const std::string permission = question->permission;
  if (!Platform::Permissions::AnswerPending(step.answer))
    return StepOutcome::Failed("\"don't ask again\" is not offered for " + permission);
  return StepOutcome::Done();
}

}  // namespace Scenarios

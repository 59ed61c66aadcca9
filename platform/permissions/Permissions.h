#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/permissions/PermissionAnswer.h"
#include "platform/permissions/PermissionCallbacks.h"
#include "platform/permissions/PermissionPresenter.h"
#include "platform/permissions/PermissionQuestion.h"

namespace Platform {

// The runtime permissions of the operating system by name ("android.permission.CAMERA", …).
// Until SetAskUser(true) a permission is granted unless refused, as a desktop program holds its devices.
// Asking, a permission not yet answered reads as not granted and its first request puts a question to
// the user (Allow / Deny, and after one refusal "Don't ask again"); the answers are remembered per
// permission in "permissions.json" in the preferences' data directory. A device reported unavailable
// reads as refused for the rest of the run. Answers always arrive on a later frame through the
// main-thread queue, never inside the request. Main thread only.
class Permissions {
 public:
  static bool HasUserAuthorizedPermission(std::string_view permission);
  // Answered at once from what is known, else after the user's answer; requests are asked in order,
  // one question at a time.
  static void RequestUserPermission(std::string permission, PermissionCallbacks callbacks);

  // Turning it on loads the remembered answers and, unless a presenter was chosen, draws the questions
  // with PermissionLayerPresenter.
  static void SetAskUser(bool ask);
  // The camera or microphone behind `permission` could not be opened.
  static void ReportDeviceUnavailable(std::string_view permission);
  // The user switched `permission` on the app's page in the system settings. On is stored as granted and
  // clears an unavailable device; off is stored as one refusal, so the next request asks again with
  // "Don't ask again" on offer. Either replaces this run's override, and answers a pending question for
  // the permission.
  static void SetFromSystemSettings(std::string_view permission, bool granted);

  // The question waiting for the user, or null; valid until the next call of this class.
  static const PermissionQuestion* PendingQuestion();
  // Answers it as the user would; false, with a warning, when none is pending or "don't ask again" was
  // not offered.
  static bool AnswerPending(PermissionAnswer answer);
  // Null shows nothing: questions are answered only through AnswerPending. Either way the choice stands
  // over the default of SetAskUser until Reset.
  static void SetPresenter(std::shared_ptr<PermissionPresenter> presenter);

  // Overrides the state for this run, without storing it.
  static void SetAuthorized(std::string_view permission, bool granted);
  // Forgets everything held in memory (the stored file stays): not asking, every permission granted,
  // no question pending, answers not yet delivered dropped, no presenter.
  static void Reset();
};

}  // namespace Platform

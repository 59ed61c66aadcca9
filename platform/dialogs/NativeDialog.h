#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/dialogs/DialogPresenter.h"
#include "platform/dialogs/DialogRequest.h"

namespace Platform {

// The native alert dialog. Three global button labels, set together, are used by every dialog
// requested afterwards. A select dialog answers true for decide and false for cancel (or Escape); a
// submit dialog answers true for close and false when dismissed otherwise (Escape).
// One dialog is shown at a time: a request while another is shown or being answered waits and is shown
// after it, in request order. Refusing it instead would read as the user's "no", which for some alerts
// quits the app. The answer is always delivered on a later frame through the main-thread queue, never
// inside the request or the click. Main thread only.
class NativeDialog {
 public:
  using Answer = std::function<void(bool)>;

  static void SetLabels(std::string decideLabel, std::string cancelLabel, std::string closeLabel);
  static const std::string& DecideLabel();
  static const std::string& CancelLabel();
  static const std::string& CloseLabel();

  // An empty callback is allowed: the dialog is shown and its answer dropped.
  static void ShowSelectDialog(std::string title, std::string message, Answer onAnswer);
  static void ShowSubmitDialog(std::string title, std::string message, Answer onAnswer);

  // The dialog on the screen now, or null; valid until the next call of this class.
  static const DialogRequest* Shown();
  // Answers the shown dialog as the user would; false, with a warning, when none is shown.
  static bool AnswerShown(bool answer);
  // The presenter of dialog `id` lost it without an answer (its scene went away): that dialog and the
  // ones waiting behind it, whose callbacks belong to the same app, are dropped with a warning.
  static void Abandon(std::uint64_t id);

  // The layer drawn over the current scene by default; null shows nothing (answers come only through
  // AnswerShown).
  static void SetPresenter(std::shared_ptr<DialogPresenter> presenter);
  // Labels empty, no dialog shown or waiting, answers not yet delivered dropped, default presenter.
  static void Reset();
};

}  // namespace Platform

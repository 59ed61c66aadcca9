/*
 * Carries each dialog from request to answer through one static State. Request presents a dialog
 * at once or lines it up; AnswerShown takes it off the screen and posts Deliver to the main-thread
 * queue; Deliver puts up the next dialog and then runs the callback. A dialog is never shown while
 * an answer is being delivered, so `shown` and `delivering` exclude each other. The epoch captured
 * with a posted answer lets Reset drop it in flight. State has no lock, so it all belongs on the
 * main thread.
 */
#include "platform/dialogs/NativeDialog.h"

#include <deque>
#include <optional>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/dialogs/DialogLayerPresenter.h"

namespace Platform {

namespace {

struct Pending {
  DialogRequest request;
  NativeDialog::Answer onAnswer;
};

struct State {
  std::string decideLabel;
  std::string cancelLabel;
  std::string closeLabel;
  std::optional<Pending> shown;
  std::deque<Pending> waiting;
  // An answer is posted but not yet delivered: the next dialog waits for it, so answers and dialogs keep
  // their order.
  bool delivering = false;
  // Starts at 1 because DialogLayer takes id 0 to mean that it has no dialog.
  std::uint64_t nextId = 1;
  // Bumped when pending answers must not arrive any more (abandoned or reset).
  std::uint64_t epoch = 0;
  std::shared_ptr<DialogPresenter> presenter = std::make_shared<DialogLayerPresenter>();
};

State& GetState() {
  static State state;
  return state;
}

// Callers make sure that nothing is shown or being delivered. The dialog is recorded before Show
// runs, so a presenter that answers from inside Show finds it.
void Present(Pending pending) {
  State& state = GetState();
  state.shown = std::move(pending);
  // The presenter may answer or abandon at once, so it gets its own copy of the request.
  const DialogRequest request = state.shown->request;
  if (state.presenter) state.presenter->Show(request);
}

void ShowNext() {
  State& state = GetState();
  if (state.shown || state.delivering || state.waiting.empty()) return;
  // Taken off the queue before Present, which can lead back into this class and change the queue.
  Pending next = std::move(state.waiting.front());
  state.waiting.pop_front();
  Present(std::move(next));
}

void Deliver(std::uint64_t epoch, const NativeDialog::Answer& onAnswer, bool answer) {
  State& state = GetState();
  // A stale answer leaves `delivering` alone: Reset has already cleared it, and the answer of a
  // newer dialog may have set it again.
  if (epoch != state.epoch) return;
  state.delivering = false;
  // The next dialog goes up before this answer runs: it was asked for earlier than anything the answer
  // may ask for.
  ShowNext();
  // Calling an empty std::function would throw.
  if (onAnswer) onAnswer(answer);
}

void Request(DialogKind kind, std::string title, std::string message, NativeDialog::Answer onAnswer) {
  State& state = GetState();
  Pending pending{DialogRequest{state.nextId++, kind, std::move(title), std::move(message), state.decideLabel,
                                state.cancelLabel, state.closeLabel},
                  std::move(onAnswer)};
  // Any of the three makes the newcomer wait, so it cannot overtake an earlier request.
  if (state.shown || state.delivering || !state.waiting.empty()) {
    state.waiting.push_back(std::move(pending));
    return;
  }
  Present(std::move(pending));
}

}  // namespace

void NativeDialog::SetLabels(std::string decideLabel, std::string cancelLabel, std::string closeLabel) {
  State& state = GetState();
  state.decideLabel = std::move(decideLabel);
  state.cancelLabel = std::move(cancelLabel);
  state.closeLabel = std::move(closeLabel);
}

const std::string& NativeDialog::DecideLabel() {
  return GetState().decideLabel;
}

const std::string& NativeDialog::CancelLabel() {
  return GetState().cancelLabel;
}

const std::string& NativeDialog::CloseLabel() {
  return GetState().closeLabel;
}

void NativeDialog::ShowSelectDialog(std::string title, std::string message, Answer onAnswer) {
  Request(DialogKind::Select, std::move(title), std::move(message), std::move(onAnswer));
}

void NativeDialog::ShowSubmitDialog(std::string title, std::string message, Answer onAnswer) {
  Request(DialogKind::Submit, std::move(title), std::move(message), std::move(onAnswer));
}

const DialogRequest* NativeDialog::Shown() {
  const State& state = GetState();
  return state.shown ? &state.shown->request : nullptr;
}

// True means the answer was accepted, not that the callback has run; that happens later in
// Deliver.
bool NativeDialog::AnswerShown(bool answer) {
  State& state = GetState();
  if (!state.shown) {
    Engine::Log::Warning(Engine::Format("NativeDialog: answer {0} given while no dialog is shown", answer));
    return false;
  }
  // Moved out first, since the reset destroys the Pending that holds it.
  Answer onAnswer = std::move(state.shown->onAnswer);
  state.shown.reset();
  // Set before Hide, so a request made from there waits its turn.
  state.delivering = true;
  if (state.presenter) state.presenter->Hide();
  // If the epoch is 3 here and Reset raises it to 4 before the queue runs, Deliver sees 3 against
  // 4 and drops the answer.
  Engine::MainThreadQueue::Post(
      [epoch = state.epoch, onAnswer = std::move(onAnswer), answer] { Deliver(epoch, onAnswer, answer); });
  return true;
}

void NativeDialog::Abandon(std::uint64_t id) {
  State& state = GetState();
  // An id that is not the shown one changes nothing, so a late call for an earlier dialog cannot
  // take down the current one.
  if (!state.shown || state.shown->request.id != id) return;
  Engine::Log::Warning(Engine::Format("NativeDialog: dialog \"{0}\" closed unanswered, {1} waiting dropped",
                                      state.shown->request.title, state.waiting.size()));
  state.shown.reset();
  state.waiting.clear();
  state.delivering = false;
  ++state.epoch;
}

// Hands a dialog that is on the screen from the old presenter to the new one; it stays unanswered
// and keeps its id.
void NativeDialog::SetPresenter(std::shared_ptr<DialogPresenter> presenter) {
  State& state = GetState();
  if (state.presenter && state.shown) state.presenter->Hide();
  state.presenter = std::move(presenter);
  if (state.presenter && state.shown) {
    // Copied because the presenter may answer inside Show, which destroys the stored request.
    const DialogRequest request = state.shown->request;
    state.presenter->Show(request);
  }
}

// nextId keeps counting, so an id from before the reset cannot match a dialog requested after it.
void NativeDialog::Reset() {
  State& state = GetState();
  const bool wasShown = state.shown.has_value();
  state.shown.reset();
  state.waiting.clear();
  state.delivering = false;
  ++state.epoch;
  // Hide runs after the state is cleared, so an answer or Abandon coming from inside it finds no
  // dialog shown.
  if (wasShown && state.presenter) state.presenter->Hide();
  state.decideLabel.clear();
  state.cancelLabel.clear();
  state.closeLabel.clear();
  state.presenter = std::make_shared<DialogLayerPresenter>();
}

}  // namespace Platform

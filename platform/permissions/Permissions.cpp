/*
 * Settles permission requests from what is known and puts the rest to the user, one at a time. A
 * request enters the waiting queue, and Pump either posts its answer or makes it the asked one and
 * stops; AnswerPending stores the user's answer, posts it and pumps again. All of this shares one
 * State, and callbacks run from the main-thread queue through Deliver, which drops answers posted
 * before a Reset.
 */
#include "platform/permissions/Permissions.h"

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/permissions/PermissionLayerPresenter.h"
#include "platform/permissions/PermissionStore.h"

namespace Platform {

namespace {

struct Request {
  std::string permission;
  PermissionCallbacks callbacks;
};

struct Asked {
  Request request;
  PermissionQuestion question;
};

struct State {
  bool askUser = false;
  PermissionStore::Answers stored;
  // Set by SetAuthorized for this run and not saved; they win over stored answers.
  std::map<std::string, bool, std::less<>> overrides;
  std::set<std::string, std::less<>> unavailable;
  std::optional<Asked> asked;
  std::deque<Request> waiting;
  std::uint64_t nextId = 1;
  // Bumped when answers already posted must not arrive any more.
  std::uint64_t epoch = 0;
  std::shared_ptr<PermissionPresenter> presenter;
  // Tells a null presenter that was chosen from one that was never set.
  bool presenterChosen = false;
};

State& GetState() {
  static State state;
  return state;
}

std::optional<PermissionAnswer> Stored(std::string_view permission) {
  const State& state = GetState();
  if (auto it = state.stored.find(permission); it != state.stored.end()) return it->second;
  return std::nullopt;
}

// The answer known without asking, or none when the user has to be asked.
std::optional<PermissionAnswer> KnownAnswer(std::string_view permission) {
  const State& state = GetState();
  // An unavailable device comes first, so even an override to granted reads as refused.
  if (state.unavailable.contains(permission)) return PermissionAnswer::Denied;
  if (auto it = state.overrides.find(permission); it != state.overrides.end())
    return it->second ? PermissionAnswer::Granted : PermissionAnswer::Denied;
  const std::optional<PermissionAnswer> stored = Stored(permission);
  // Without asking, a permission with no stored answer is granted, and a single refusal is final.
  if (!state.askUser) return stored.value_or(PermissionAnswer::Granted);
  // One refusal is asked again, now with "don't ask again" on offer.
  if (stored == PermissionAnswer::Denied) return std::nullopt;
  return stored;
}

void Deliver(std::uint64_t epoch, const Request& request, PermissionAnswer answer) {
  // The epoch was copied when the answer was posted: posted at 0, it no longer matches once Reset
  // has moved the state to 1.
  if (epoch != GetState().epoch) return;
  const PermissionCallbacks& callbacks = request.callbacks;
  const auto& callback = answer == PermissionAnswer::Granted  ? callbacks.granted
                         : answer == PermissionAnswer::Denied ? callbacks.denied
                                                              : callbacks.deniedAndDontAskAgain;
  if (callback) callback(request.permission);
}

void Post(Request request, PermissionAnswer answer) {
  Engine::MainThreadQueue::Post(
      [epoch = GetState().epoch, request = std::move(request), answer] { Deliver(epoch, request, answer); });
}

void Present(Request request) {
  State& state = GetState();
  PermissionQuestion question{state.nextId++, request.permission,
                              Stored(request.permission) == PermissionAnswer::Denied};
  // Recorded before Show, because a presenter that answers at once needs the question to be
  // pending already.
  state.asked = Asked{std::move(request), question};
  // The presenter may answer at once, so it gets its own copy of the question.
  if (state.presenter) state.presenter->Show(question);
}

// Answers what is known and asks the first request that needs the user.
void Pump() {
  State& state = GetState();
  // The state is read afresh each round, since a presenter answering inside Present runs Pump
  // within this loop.
  while (!state.asked && !state.waiting.empty()) {
    Request request = std::move(state.waiting.front());
    state.waiting.pop_front();
    if (const std::optional<PermissionAnswer> answer = KnownAnswer(request.permission)) {
      Post(std::move(request), *answer);
    } else {
      Present(std::move(request));
    }
  }
}

}  // namespace

bool Permissions::HasUserAuthorizedPermission(std::string_view permission) {
  // An empty result, where the user would have to be asked, compares unequal and so reads as not
  // granted.
  return KnownAnswer(permission) == PermissionAnswer::Granted;
}

void Permissions::RequestUserPermission(std::string permission, PermissionCallbacks callbacks) {
  GetState().waiting.push_back(Request{std::move(permission), std::move(callbacks)});
  Pump();
}

void Permissions::SetAskUser(bool ask) {
  State& state = GetState();
  state.askUser = ask;
  if (!ask) return;
  state.stored = PermissionStore::Load();
  if (!state.presenterChosen && !state.presenter)
    state.presenter = std::make_shared<PermissionLayerPresenter>();
}

void Permissions::ReportDeviceUnavailable(std::string_view permission) {
  // Said once a run: the microphone is tried again at every take.
  if (!GetState().unavailable.emplace(permission).second) return;
  Engine::Log::Warning(Engine::Format(
      "Permissions: the device behind \"{0}\" cannot be opened; it counts as refused", permission));
}

void Permissions::SetFromSystemSettings(std::string_view permission, bool granted) {
  State& state = GetState();
  const PermissionAnswer answer = granted ? PermissionAnswer::Granted : PermissionAnswer::Denied;
  Engine::Log::Info(Engine::Format("Permissions: \"{0}\" switched {1} in the system settings", permission,
                                   granted ? "on" : "off"));
  // An override left in place would hide the new switch position.
  if (auto it = state.overrides.find(permission); it != state.overrides.end()) state.overrides.erase(it);
  if (auto it = state.unavailable.find(permission); granted && it != state.unavailable.end())
    state.unavailable.erase(it);
  if (state.asked && state.asked->question.permission == permission) {
    // The answer is Granted or Denied here, so AnswerPending cannot turn it down; it also does the
    // storing, the posting and the move to the next request.
    AnswerPending(answer);
    return;
  }
  // Not asking, memory holds only this run's answers: the file's others must survive the write.
  PermissionStore::Answers saved = state.askUser ? state.stored : PermissionStore::Load();
  saved.insert_or_assign(std::string(permission), answer);
  // Replaces even a DeniedForever, which is what lets switching off lead to a new question later.
  state.stored.insert_or_assign(std::string(permission), answer);
  PermissionStore::Save(saved);
}

const PermissionQuestion* Permissions::PendingQuestion() {
  const State& state = GetState();
  return state.asked ? &state.asked->question : nullptr;
}

bool Permissions::AnswerPending(PermissionAnswer answer) {
  State& state = GetState();
  if (!state.asked) {
    Engine::Log::Warning(
        Engine::Format("Permissions: answer {0} given while no question is pending", ToStoredWord(answer)));
    return false;
  }
  // Checked before anything changes, so a rejected answer leaves the question pending.
  if (answer == PermissionAnswer::DeniedForever && !state.asked->question.offersDontAskAgain) {
    Engine::Log::Warning(Engine::Format("Permissions: \"don't ask again\" is not offered for \"{0}\"",
                                        state.asked->question.permission));
    return false;
  }
  // The question is cleared and hidden before Pump runs: Pump stops while one is pending, and a
  // later Hide would take down the next question it shows.
  Request request = std::move(state.asked->request);
  state.asked.reset();
  if (state.presenter) state.presenter->Hide();
  state.stored[request.permission] = answer;
  PermissionStore::Save(state.stored);
  Post(std::move(request), answer);
  // Waiting requests for the same permission now see the new stored answer: after Granted they are
  // answered without a question, after a first Denied the next one is asked with "don't ask again"
  // on offer.
  Pump();
  return true;
}

void Permissions::SetPresenter(std::shared_ptr<PermissionPresenter> presenter) {
  State& state = GetState();
  // The old presenter takes its drawing down before it is replaced; the new one then shows the
  // same question under the same id.
  if (state.presenter && state.asked) state.presenter->Hide();
  state.presenter = std::move(presenter);
  state.presenterChosen = true;
  if (state.presenter && state.asked) {
    // A copy, since answering inside Show clears the original.
    const PermissionQuestion question = state.asked->question;
    state.presenter->Show(question);
  }
}

void Permissions::SetAuthorized(std::string_view permission, bool granted) {
  State& state = GetState();
  if (auto it = state.overrides.find(permission); it != state.overrides.end()) {
    it->second = granted;
  } else {
    state.overrides.emplace(permission, granted);
  }
}

void Permissions::Reset() {
  State& state = GetState();
  if (state.asked && state.presenter) state.presenter->Hide();
  // The epoch is carried over the fresh State; back at 0, it would match answers posted before the
  // first Reset.
  const std::uint64_t epoch = state.epoch + 1;
  state = State{};
  state.epoch = epoch;
}

}  // namespace Platform

/*
 * Keeps the application's settings and lifecycle events in two function-local statics, which the
 * static methods read and change without a lock. An address given to OpenURL is first checked,
 * then announced to listeners, and only then handed to a child process that runs the configured
 * opener. Quitting sets a flag and raises its event once until Reset, which restores the settings
 * and drops the quit and address listeners.
 */
#include "engine/core/Application.h"

#include <fmt/format.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>
#include <thread>

#include "engine/core/ChildProcess.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

// The defaults live in the member initialisers, so Reset restores every setting by assigning a
// fresh State.
struct State {
  std::string identifier = "com.vantori.solvey";
  std::string version = SOLVEY_VERSION;
  RuntimePlatform platform = RuntimePlatform::Android;
  int targetFrameRate = -1;
  bool quitRequested = false;
  std::vector<std::string> urlOpener{"xdg-open"};
  bool launchesUrls = true;
};

// Built on the first call, so it is ready even when another file's static initialiser asks for it.
State& GetState() {
  static State state;
  return state;
}

// Held apart from State so that Reset can replace the settings without dropping the pause and
// focus subscriptions.
struct Events {
  Event<bool> pauseChanged;
  Event<bool> focusChanged;
  Event<> quitRequested;
  Event<std::string> urlOpened;
};

Events& GetEvents() {
  static Events events;
  return events;
}

// The cast matters where char is signed: the UTF-8 byte 0xC3 would be -61, compare below 0x20, and
// make every non-ASCII address count as holding control characters.
bool IsControl(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

// A refused address comes from data; its control characters are shown as '?' so the log stays one line.
std::string Printable(std::string_view text) {
  std::string shown(text);
  std::replace_if(shown.begin(), shown.end(), IsControl, '?');
  return shown;
}

// Covers ASCII letters only and ignores the locale, which is enough to compare a scheme: "HTTPS"
// and "https" are treated alike.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The reason an address may not be opened, or nothing when it may.
std::optional<std::string_view> RefusalOf(std::string_view url) {
  if (url.empty()) return "the address is empty";
  if (std::any_of(url.begin(), url.end(), IsControl)) {
    return "the address holds control characters";
  }
  // Only the first colon separates the scheme, so "mailto:a:b" gives "mailto" and "a:b".
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos) return "the address has no scheme";
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), Lower);
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    const std::string_view authority = rest.starts_with("//") ? rest.substr(2) : std::string_view();
    if (authority.substr(0, authority.find_first_of("/?#")).empty()) return "the web address has no host";
    return std::nullopt;
  }
  if (scheme == "mailto") {
    if (rest.empty()) return "the mail address is empty";
    return std::nullopt;
  }
  return "only http, https and mailto addresses are opened";
}

// The opener runs on its own; a detached waiter collects its exit status so it never stays a zombie.
bool Launch(const std::vector<std::string>& command, const std::string& url, std::string& reason) {
  if (command.empty()) {
    reason = "no opener is set";
    return false;
  }
  std::vector<std::string> argv = command;
  argv.push_back(url);
  const std::optional<pid_t> child = ChildProcess::Start(argv, reason);
  if (!child) return false;
  try {
    std::thread([pid = *child] {
      // A signal can interrupt the wait, so EINTR repeats it; any other result ends the thread.
      // The pid is captured by value because the thread outlives this call.
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error& fault) {
    // Thrown when no thread can be created. The opener is already running by then, so this only
    // warns and the launch still counts as successful.
    Log::Warning(fmt::format("[Application] {} was started but will not be waited for: {}", command.front(),
                             fault.what()));
  }
  return true;
}

}  // namespace

std::string_view EnumName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::Android:
      return "Android";
    case RuntimePlatform::IPhonePlayer:
      return "IPhonePlayer";
    case RuntimePlatform::LinuxPlayer:
      return "LinuxPlayer";
  }
  // Reached only by a value that is none of the enumerators, such as one cast from an integer.
  return "Unknown";
}

// Refers to the live setting: a later SetIdentifier or Reset changes the text seen through it, so
// copy it to keep the old value.
const std::string& Application::Identifier() {
  return GetState().identifier;
}
void Application::SetIdentifier(std::string identifier) {
  GetState().identifier = std::move(identifier);
}
const std::string& Application::Version() {
  return GetState().version;
}
void Application::SetVersion(std::string version) {
  GetState().version = std::move(version);
}
RuntimePlatform Application::Platform() {
  return GetState().platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
  GetState().platform = platform;
}

int Application::TargetFrameRate() {
  return GetState().targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
  // Zero and below all mean "no limit"; one value for it keeps readers simple.
  GetState().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

void Application::Quit() {
  State& state = GetState();
  // Raised once: the main loop and its listeners shut down a single time, however often Quit is asked.
  if (state.quitRequested) return;
  // Set before the event is raised, so a listener that calls Quit again returns early and
  // IsQuitRequested is already true for it.
  state.quitRequested = true;
  GetEvents().quitRequested.Raise();
}

bool Application::IsQuitRequested() {
  return GetState().quitRequested;
}

bool Application::OpenURL(std::string_view url) {
  if (const std::optional<std::string_view> refusal = RefusalOf(url)) {
    Log::Warning(fmt::format("[Application] Refused to open \"{}\": {}", Printable(url), *refusal));
    return false;
  }
  GetEvents().urlOpened.Raise(std::string(url));
  // Tested after the announcement, so UrlOpened is raised whether or not an opener will run.
  if (!GetState().launchesUrls) return true;
  std::string reason;
  if (!Launch(GetState().urlOpener, std::string(url), reason)) {
    // The address is logged as it is, since RefusalOf has already ruled out control characters.
    Log::Warning(fmt::format("[Application] Could not open \"{}\": {}", url, reason));
    return false;
  }
  return true;
}

// An empty command is accepted here; Launch then refuses it and OpenURL returns false.
void Application::SetUrlOpener(std::vector<std::string> command) {
  GetState().urlOpener = std::move(command);
}

void Application::SetLaunchesUrls(bool launch) {
  GetState().launchesUrls = launch;
}

Event<std::string>& Application::UrlOpened() {
  return GetEvents().urlOpened;
}

Event<bool>& Application::PauseChanged() {
  return GetEvents().pauseChanged;
}
Event<bool>& Application::FocusChanged() {
  return GetEvents().focusChanged;
}
Event<>& Application::QuitRequested() {
  return GetEvents().quitRequested;
}

void Application::Reset() {
  // This also clears quitRequested, so the next Quit raises its event again.
  GetState() = State{};
  // Scenes keep their pause and focus subscriptions; only the quit and address listeners of a finished
  // run go.
  GetEvents().quitRequested.Clear();
  GetEvents().urlOpened.Clear();
}

}  // namespace Engine

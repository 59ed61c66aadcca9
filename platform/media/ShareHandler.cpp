#include "platform/media/ShareHandler.h"

#include <fmt/format.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#include "engine/core/ChildProcess.h"
#include "engine/core/Log.h"

namespace Platform {

namespace {

using Clock = std::chrono::steady_clock;

// Time a handler gets to end after being asked, before it is made to.
constexpr std::chrono::seconds kGrace{1};
// Short first, as most handlers only pass the file on and end; never long, so a stop is heard soon.
constexpr std::chrono::milliseconds kFirstPoll{1};
constexpr std::chrono::milliseconds kLongestPoll{20};

enum class Wait { Exited, TimedOut, Stopped, Lost };

// Polls rather than blocks so the deadline and a stop request are heard. `status` is the exit status
// when the child exited, the error when it was lost.
Wait WaitFor(pid_t child, Clock::time_point deadline, const std::stop_token& stop, int& status) {
  std::chrono::milliseconds poll = kFirstPoll;
  for (;;) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) return Wait::Exited;
    if (done < 0 && errno != EINTR) {
      status = errno;
      return Wait::Lost;
    }
    if (stop.stop_requested()) return Wait::Stopped;
    if (Clock::now() >= deadline) return Wait::TimedOut;
    std::this_thread::sleep_for(poll);
    poll = std::min(poll * 2, kLongestPoll);
  }
}

void Warn(const std::string& text) {
  Engine::Log::Warning("[ShareHandler] " + text);
}

}  // namespace

ShareHandler::ShareHandler(std::vector<std::string> command, std::string messageOption)
    : command_(std::move(command)), messageOption_(std::move(messageOption)) {}

std::string ShareHandler::Name() const {
  return command_.empty() ? std::string() : std::filesystem::path(command_.front()).filename().string();
}

std::vector<std::string> ShareHandler::ArgumentsFor(const std::filesystem::path& file,
                                                    const std::string& message) const {
  std::vector<std::string> arguments = command_;
  if (!messageOption_.empty() && !message.empty()) {
    arguments.push_back(messageOption_);
    arguments.push_back(message);
  }
  arguments.push_back(std::filesystem::absolute(file).string());
  return arguments;
}

std::optional<std::string> ShareHandler::Run(const std::filesystem::path& file, const std::string& message,
                                             std::chrono::milliseconds timeout,
                                             const std::stop_token& stop) const {
  if (command_.empty()) {
    Warn(fmt::format("Could not share {}: no share handler is set", file.string()));
    return std::nullopt;
  }
  std::string reason;
  const std::optional<pid_t> child = Engine::ChildProcess::Start(ArgumentsFor(file, message), reason);
  if (!child) {
    Warn(fmt::format("Could not share {}: {}", file.string(), reason));
    return std::nullopt;
  }
  int status = 0;
  switch (WaitFor(*child, Clock::now() + timeout, stop, status)) {
    case Wait::Exited:
      break;
    case Wait::Stopped:
      return std::nullopt;
    case Wait::Lost:
      Warn(fmt::format("Lost track of {}: {}", Name(), std::strerror(status)));
      return std::nullopt;
    case Wait::TimedOut:
      // Only the handler itself is ended; an app it has opened keeps running.
      ::kill(*child, SIGTERM);
      if (WaitFor(*child, Clock::now() + kGrace, stop, status) == Wait::TimedOut) {
        ::kill(*child, SIGKILL);
        while (::waitpid(*child, &status, 0) < 0 && errno == EINTR) {
        }
      }
      Warn(fmt::format("{} did not finish within {} ms and was stopped", Name(), timeout.count()));
      return std::nullopt;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return Name();
  if (WIFEXITED(status)) {
    Warn(fmt::format("{} could not share {}: it exited with status {}", Name(), file.string(),
                     WEXITSTATUS(status)));
  } else {
    Warn(fmt::format("{} could not share {}: it was ended by signal {}", Name(), file.string(),
                     WTERMSIG(status)));
  }
  return std::nullopt;
}

}  // namespace Platform

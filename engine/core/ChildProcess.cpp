/*
 * Builds a null-terminated argument list, signal settings and descriptor actions, then hands them
 * to posix_spawnp and turns its result into a process id or a reason.
 */
#include "engine/core/ChildProcess.h"

#include <fmt/format.h>
#include <spawn.h>

#include <csignal>
#include <cstring>

extern char** environ;

namespace Engine {

std::optional<pid_t> ChildProcess::Start(const std::vector<std::string>& argv, std::string& reason,
                                         int standardInput) {
  if (argv.empty()) {
    reason = "no program is given";
    return std::nullopt;
  }
  std::vector<char*> words;
  // The pointers refer to the strings in argv, which must stay unchanged until the spawn returns.
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  // The empty mask was already copied into the attributes, so the set can be reused for the
  // signals to reset.
  sigaddset(&signals, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  // Another program (a browser, a share tool) must not hold on to the app's devices and files.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Must come before the close action, which would otherwise close the source descriptor before it
  // is duplicated.
  if (standardInput >= 0) posix_spawn_file_actions_adddup2(&actions, standardInput, STDIN_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t child = 0;
  // The error code is the return value, not errno.
  const int error = posix_spawnp(&child, words[0], &actions, &attributes, words.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    reason = fmt::format("{} could not be started: {}", argv.front(), std::strerror(error));
    return std::nullopt;
  }
  return child;
}

}  // namespace Engine

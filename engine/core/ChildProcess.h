#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace Engine {

// Starts other programs without a shell: the words reach the program unchanged, a first word without a
// slash is looked up on PATH, and the program inherits nothing of this process beyond its standard
// input, output and error, with no signals blocked and SIGPIPE at its default. Any thread.
class ChildProcess {
 public:
  // The child's process id; the caller must reap it. Nothing, with `reason` set, when it could not start.
  // With `standardInput` (a descriptor, such as a pipe's reading end), the child reads from it.
  static std::optional<pid_t> Start(const std::vector<std::string>& argv, std::string& reason,
                                    int standardInput = -1);
};

}  // namespace Engine

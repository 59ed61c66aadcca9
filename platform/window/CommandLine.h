#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/window/LaunchOptions.h"

namespace Platform {

// The `solvey` command line: options, help and version text, and the mistakes a user can make.
class CommandLine {
 public:
  struct Result {
    LaunchOptions options;
    // Set when the program should end at once with this code: after --help or --version (0, the text
    // goes to stdout) or a mistake (non-zero, the message goes to stderr).
    std::optional<int> exitCode;
    std::string output;
  };

  // The arguments after the program's name.
  static Result Parse(std::span<const std::string> arguments);

  // "WxH" with both sides whole numbers from 1 to 16384.
  static std::optional<std::pair<int, int>> ParseSize(const std::string& text);
  // "portrait", "portrait-upside-down", "landscape-left", "landscape-right", "face-up", "face-down".
  static std::optional<Engine::DeviceOrientation> ParseOrientation(const std::string& text);
};

}  // namespace Platform

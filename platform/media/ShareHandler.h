#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace Platform {

// The program that hands a file on to another app (xdg-open by default), run without a shell with the
// file's absolute path as its last argument. A handler that takes a message names the option for it
// (e.g. "--text"); a non-empty message then goes before the path as that option and its value. The
// handler's name, its first word's file name, stands for the receiving app.
class ShareHandler {
 public:
  ShareHandler() : ShareHandler({"xdg-open"}) {}
  explicit ShareHandler(std::vector<std::string> command, std::string messageOption = {});

  std::string Name() const;
  // The words the handler is started with for `file` and `message`.
  std::vector<std::string> ArgumentsFor(const std::filesystem::path& file, const std::string& message) const;

  // Starts the handler and waits for it: blocking, so a worker's job. The name when it exits with status
  // 0; nothing, with a warning, when it cannot start or fails. A handler still running after `timeout`
  // is asked to end (then made to) and reaped; a stop request ends the wait and leaves it running.
  std::optional<std::string> Run(const std::filesystem::path& file, const std::string& message,
                                 std::chrono::milliseconds timeout, const std::stop_token& stop) const;

 private:
  std::vector<std::string> command_;
  std::string messageOption_;
};

}  // namespace Platform

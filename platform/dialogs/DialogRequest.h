#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// A two-button "select" dialog shows the decide and cancel labels; a one-button "submit" dialog shows
// the close label.
enum class DialogKind { Select, Submit };

// One dialog as it was asked for. The labels are those set when it was requested, so a dialog that
// waits behind another still shows its own buttons.
struct DialogRequest {
  std::uint64_t id = 0;
  DialogKind kind = DialogKind::Submit;
  std::string title;
  std::string message;
  std::string decideLabel;
  std::string cancelLabel;
  std::string closeLabel;
};

}  // namespace Platform

#pragma once

#include <filesystem>
#include <vector>

namespace Platform {

// Finishes the takes a crash (or a recorder destroyed mid-take) left as fragments in a folder, each as
// a stop would have, and logs what became of each. Fragments another take still writes (locked) are
// left alone. Blocking: a worker's job.
class TakeRecovery {
 public:
  // The finished files.
  static std::vector<std::filesystem::path> Run(const std::filesystem::path& folder);
};

}  // namespace Platform

#pragma once

#include <filesystem>
#include <vector>

namespace Platform {

// Finishes the takes a crash (or a recorder destroyed mid-take) left as fragments in a folder, each as
// a stop would have but under the name "<name>_recovered", so the user knows it again in the album, and
// logs what became of each. Fragments another take still writes (locked) are left alone. Blocking: a
// worker's job.
class TakeRecovery {
 public:
  // The recovered takes in the folder, by name: those finished now and those an earlier run left there
  // (their save to the album has not happened yet).
  static std::vector<std::filesystem::path> Run(const std::filesystem::path& folder);
};

}  // namespace Platform

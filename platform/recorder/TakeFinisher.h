#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Platform {

// Turns a take's fragmented file into its finished MP4: the packets are copied as they are (no new
// encoding) into a file with its index at the front, so every player shows its length and seeks at
// once; that file gets the take's final name, "<name>.mp4" (never replacing one; a recovery gives
// another name), and the fragment is deleted. A fragment cut off by a crash is finished up to its last
// whole packet. Blocking: a worker's job.
class TakeFinisher {
 public:
  struct Result {
    // The finished file; empty when there is none.
    std::filesystem::path file;
    // Why there is no file (the fragment held nothing playable and was deleted, or it is kept for a
    // later try), or how the file came about when copying failed (the fragment itself was kept as the
    // finished file); empty when all went as it should.
    std::string problem;
    std::int64_t videoFrames = 0;
    double seconds = 0.0;
  };

  // Finished as "<name>.mp4", the name of "<name>.partial.mp4".
  static Result Finish(const std::filesystem::path& fragment);
  // Finished as "<name>.mp4" (numbered when taken).
  static Result Finish(const std::filesystem::path& fragment, const std::string& name);
};

}  // namespace Platform

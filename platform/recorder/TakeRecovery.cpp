/*
 * Tries each fragment in turn under a lock of its own and passes it to TakeFinisher; a take that
 * yields no file is logged and the loop goes on, so it does not hold back the others.
 */
#include "platform/recorder/TakeRecovery.h"

#include "engine/core/Log.h"
#include "platform/recorder/FileLock.h"
#include "platform/recorder/RecordingCache.h"
#include "platform/recorder/TakeFinisher.h"

namespace Platform {

std::vector<std::filesystem::path> TakeRecovery::Run(const std::filesystem::path& folder) {
  for (const std::filesystem::path& fragment : RecordingCache::Fragments(folder)) {
    FileLock lock;
    if (!lock.TryLock(fragment)) continue;
    const TakeFinisher::Result result =
        TakeFinisher::Finish(fragment, RecordingCache::TakeName(fragment) + RecordingCache::RecoveredSuffix);
    if (result.file.empty()) {
      Engine::Log::Warning("[Recorder] An interrupted recording was not recovered (" + fragment.string() +
                           "): " + result.problem);
      continue;
    }
    Engine::Log::Info("[Recorder] Recovered an interrupted recording: " + result.file.string());
    if (!result.problem.empty())
      Engine::Log::Warning("[Recorder] " + result.file.string() + ": " + result.problem);
  }
  // Listed after the loop, so the result holds the takes just placed as well as older ones.
  return RecordingCache::RecoveredTakes(folder);
}

}  // namespace Platform

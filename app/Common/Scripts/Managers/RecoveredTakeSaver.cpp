/*
 * Carries interrupted recordings from the recorder's cache to the album as a chain of callbacks.
 * The first frame looks up the recorder and the recording manager and starts the recovery; its
 * answer fills _takes, and SaveFrom then walks that list by index. Each step begins only when
 * SaveTake has completed for the one before, so a failed save does not hold up the rest. The
 * callbacks that need the component hold a Ref and test it, which ends the chain quietly if the
 * component is gone.
 */
#include "app/Common/Scripts/Managers/RecoveredTakeSaver.h"

#include <filesystem>
#include <string>

#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "engine/core/FaultMessage.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "platform/media/MediaAsset.h"
#include "platform/recorder/Recorder.h"

namespace Vantori::Common {

namespace {

using Engine::Log;

// Saves one recovered take to the album and then deletes its cache copy; completes once that is done,
// whatever came of it. Needs no component: a save under way ends as it should when the saver goes.
Engine::AsyncOp<> SaveTake(const std::shared_ptr<Platform::MediaAsset>& take, const std::string& album) {
  // Copies of this operation share one state: completing the copy held by the callbacks below
  // completes the one returned to SaveFrom.
  Engine::AsyncOp<> done;
  // The album announces the file it added (numbered when the name was taken) before the save completes.
  auto albumFile = std::make_shared<std::filesystem::path>();
  // Subscribed before the save starts so the announcement cannot be missed. The first file whose
  // stem begins with the take's stem is kept: for a take "clip.mp4", a saved "clip (1).mp4"
  // matches. The result only serves the log line.
  const auto token = Platform::MediaAsset::OnSavedToAlbum().Add(
      [albumFile, stem = take->Path().stem().string()](const std::filesystem::path& saved) {
        if (albumFile->empty() && saved.stem().string().starts_with(stem)) *albumFile = saved;
      });
  take->SaveToAlbum(album).Then([take, album, albumFile, token, done](const Engine::AsyncOp<bool>& save) {
    // Removed before the outcome is looked at, so neither branch leaves the handler subscribed for
    // the next take.
    Platform::MediaAsset::OnSavedToAlbum().Remove(token);
    // Two kinds of failure meet here: the operation faulted, or it ran and answered false. Value()
    // is read only after Succeeded(), and the fault only when there is one.
    if (!save.Succeeded() || !save.Value()) {
      const std::string why =
          save.Succeeded() ? "the album " + album + " did not take it" : Engine::FaultMessage(save.Fault());
      Log::Warning("[RecoveredTakeSaver] Could not save a recording that was interrupted to the album (" +
                   why + "): it stays in " + take->ToString() + " for the next start");
      done.Complete();
      return;
    }
    Log::Info("[RecoveredTakeSaver] Saved a recording that was interrupted to the album: " +
              (albumFile->empty() ? take->ToString() : albumFile->string()));
    // Deletion comes strictly after a confirmed save, because until then the cache copy may be the
    // only one. A fault here is logged and the chain still goes on.
    take->Delete().Then([done](const Engine::AsyncOp<bool>& deleted) {
      if (deleted.Fault()) Log::Exception(deleted.Fault());
      done.Complete();
    });
  });
  return done;
}

}  // namespace

void RecoveredTakeSaver::OnFirstFrame() {
  _recorder = GetScene().Find<Platform::Recorder>(Engine::Inactive::Include);
  _recordingManager = GetScene().Find<RecordingManager>(Engine::Inactive::Include);
  Platform::Recorder* recorder = _recorder.Get();
  if (!recorder) {
    Log::Warning("[RecoveredTakeSaver] There is no recorder: recordings that were interrupted are not saved");
    return;
  }
  recorder->RecoverTakes().Then(
      [self = Engine::Ref<RecoveredTakeSaver>(this)](const Engine::AsyncOp<>& recovery) {
        if (RecoveredTakeSaver* saver = self.Get()) saver->OnRecovered(recovery);
      });
}

void RecoveredTakeSaver::OnRecovered(const Engine::AsyncOp<>& recovery) {
  if (!recovery.Succeeded()) {
    Log::Warning("[RecoveredTakeSaver] Recordings that were interrupted could not be recovered: " +
                 Engine::FaultMessage(recovery.Fault()));
    return;
  }
  // The recorder is fetched again because it may have gone during the recovery. In that case
  // _takes stays empty and SaveFrom(0) returns at once.
  if (const Platform::Recorder* recorder = _recorder.Get()) _takes = recorder->RecoveredAssets();
  SaveFrom(0);
}

// With two takes this runs for index 0, 1 and 2, and the last call ends the chain because 2 equals
// the size.
void RecoveredTakeSaver::SaveFrom(std::size_t index) {
  if (index >= _takes.size()) return;
  const RecordingManager* manager = _recordingManager.Get();
  if (!manager) {
    Log::Warning(
        "[RecoveredTakeSaver] There is no recording manager to name the album: recordings that were "
        "interrupted stay in the cache");
    return;
  }
  SaveTake(_takes[index], manager->SaveAlbumName())
      .Then([self = Engine::Ref<RecoveredTakeSaver>(this), index](const Engine::AsyncOp<>&) {
        if (RecoveredTakeSaver* saver = self.Get()) saver->SaveFrom(index + 1);
      });
}

}  // namespace Vantori::Common

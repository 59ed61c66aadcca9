#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SerialWorker.h"
#include "engine/render/DecodedPicture.h"
#include "engine/render/Texture2D.h"

namespace Vantori::Common::UI {

// The user's own background pictures: the PNG and JPEG files of a folder, read on a worker thread in
// name order and handed to the main thread one entry at a time, small enough for a thumbnail, so that
// a folder of hundreds neither holds up the picker nor fills the memory. A picture is read again at
// full size only when it is asked for, and then takes the small one's place in the same texture.
// Files that cannot be read or have more than MaxPixels are left out with one warning each; a second
// file of a name already seen (another extension) is left out with a warning. Main thread, apart from
// the worker's own reading.
class BackgroundPictureFolder {
 public:
  // One toggle's pictures: a portrait picture with its landscape partner (may be null), or a single
  // picture. Textures are named after their files without the extension.
  struct Entry {
    std::unique_ptr<Engine::Texture2D> picture;
    std::unique_ptr<Engine::Texture2D> partner;
  };
  using Arrived = std::function<void(Entry)>;
  using Grown = std::function<void(Engine::Texture2D&)>;

  static constexpr std::uint64_t MaxPixels = 50'000'000;

  // $XDG_DATA_HOME/solvey/Backgrounds/ (else under ~/.local/share), unless SetLocation says otherwise;
  // empty: no folder is read.
  static std::filesystem::path Location();
  // For the pickers made from now on; nothing: the default again.
  static void SetLocation(std::optional<std::filesystem::path> folder);

  // Starts reading. Each entry reaches `arrived`, and a picture asked for reaches `grown` once it is
  // full size, on the main thread at the start of a frame; `finished` is called once after the last
  // entry (also for a missing folder).
  BackgroundPictureFolder(std::filesystem::path folder, Arrived arrived, Grown grown,
                          std::function<void()> finished);
  // Stops reading (a file being read is finished first); nothing arrives afterwards.
  ~BackgroundPictureFolder();
  BackgroundPictureFolder(const BackgroundPictureFolder&) = delete;
  BackgroundPictureFolder& operator=(const BackgroundPictureFolder&) = delete;

  // Reads `texture`, a picture this folder delivered, at full size; others, and pictures already asked
  // for, are left alone.
  void GrowToFullSize(Engine::Texture2D* texture);

 private:
  struct Delivered {
    Engine::Ref<Engine::Texture2D> texture;
    std::filesystem::path file;
    bool asked = false;
  };
  struct Pending;

  void ReadFolder();
  void Deliver(Pending pending);
  // Hands work to the main thread unless this folder is gone by then.
  void ToMainThread(std::function<void(BackgroundPictureFolder&)> work);
  Delivered* Find(const Engine::Texture2D* texture);

  std::filesystem::path folder_;
  Arrived arrived_;
  Grown grown_;
  std::function<void()> finished_;
  std::vector<Delivered> delivered_;
  // Read and written on the main thread only: work posted before the folder went checks it there.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // Last: their threads end before anything their jobs use goes. The grower reads pictures asked for
  // at full size, beside the worker's reading of the folder.
  Engine::SerialWorker grower_;
  Engine::SerialWorker worker_;
};

}  // namespace Vantori::Common::UI

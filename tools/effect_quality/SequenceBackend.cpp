/*
 * Plays still pictures through the camera interface, publishing at most one frame per Pump. Start
 * only notes its operation; the next Pump completes it and goes straight on to a frame.
 * BeginPictures switches the source from the plate to the list, through which next_ moves forward
 * and never back.
 */
#include "tools/effect_quality/SequenceBackend.h"

#include "engine/core/Log.h"
#include "engine/render/ImageLoader.h"

namespace EffectQuality {

SequenceBackend::SequenceBackend(std::vector<std::uint8_t> plate, int width, int height,
                                 std::vector<std::filesystem::path> pictures)
    : plate_(std::move(plate)), width_(width), height_(height), pictures_(std::move(pictures)) {}

std::string SequenceBackend::Describe() const {
  return "sequence of " + std::to_string(pictures_.size()) + " pictures, " + std::to_string(width_) + "x" +
         std::to_string(height_);
}

Engine::AsyncOp<> SequenceBackend::Start(int) {
  Engine::AsyncOp<> op;
  frames_.Clear();
  starting_ = op;
  return op;
}

// Leaves playing_, next_ and frameIndex_ as they are, so a later start goes on from the same place
// in the list.
Engine::AsyncOp<> SequenceBackend::Stop() {
  Engine::AsyncOp<> op;
  starting_.reset();
  streaming_ = false;
  frames_.Clear();
  op.Complete();
  return op;
}

void SequenceBackend::Pump() {
  // A start completes in the next frame, which brings the first picture.
  if (starting_) {
    starting_->Complete();
    starting_.reset();
    streaming_ = true;
  }
  if (!streaming_) return;
  std::unique_ptr<Engine::Texture2D> picture;
  int shown = -1;
  if (playing_) {
    // The next picture that can be shown; one of another size or unreadable is skipped.
    while (next_ < pictures_.size() && !picture) {
      const std::filesystem::path& path = pictures_[next_++];
      picture = Engine::ImageLoader::Load(path);
      if (picture && (picture->Width() != width_ || picture->Height() != height_)) {
        Engine::Log::Warning("[EffectQuality] " + path.string() + " is not of the plate's size: skipped");
        picture.reset();
      }
      // next_ has already moved on, so the index is one less, and skipped pictures count too: if
      // picture 0 is skipped and 1 loads, next_ is 2 and shown is 1.
      shown = static_cast<int>(next_) - 1;
    }
    // Past the end nothing is published, and shown_ keeps its last value.
    if (!picture) return;
  }
  Platform::CameraFrame& frame = frames_.BeginWrite();
  frame.image.width = width_;
  frame.image.height = height_;
  frame.image.frameIndex = frameIndex_;
  // Time follows the frame count at 30 a second, not the clock: frame 45 is at 1.5 s.
  frame.image.timestamp = static_cast<double>(frameIndex_) / 30.0;
  ++frameIndex_;
  if (picture) {
    const auto rgba = picture->Rgba();
    frame.rgba.assign(rgba.begin(), rgba.end());
  } else {
    frame.rgba.assign(plate_.begin(), plate_.end());
  }
  frame.clothMask.clear();
  frame.personMask.clear();
  frames_.Publish();
  shown_ = shown;
}

}  // namespace EffectQuality

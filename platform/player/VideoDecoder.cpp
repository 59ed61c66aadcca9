/*
 * Runs a seek-driven decoding loop on its own thread. A seek leaves a frame number and a
 * generation under the mutex; the loop picks them up, repositions the file and steps through it
 * until that generation finishes or a newer one replaces it. Pictures pass through the scaler into
 * a slot of the queue, sound is turned into interleaved floats for the ring, and both are handed
 * over with their generation. Only the quit flag and the asked-for pair are guarded by the mutex.
 */
#include "platform/player/VideoDecoder.h"

#include <algorithm>
#include <system_error>

#include "platform/ffmpeg/SwsToRgba.h"

namespace Platform {

namespace {

// One sample of channel `channel` at position `i` of a decoded sound frame, as a float in −1..1;
// false for a sample format the player does not play.
bool SampleOf(const AVFrame& frame, int channel, int i, float* sample) {
  const int channels = frame.ch_layout.nb_channels;
  // Planar formats keep each channel in a plane of its own, so `i` alone finds the sample. Packed
  // formats interleave the channels in plane 0: in stereo, sample 5 of channel 1 is at 5 * 2 + 1 =
  // 11.
  const auto at = [&](auto type, bool planar) {
    using T = decltype(type);
    const auto* plane = reinterpret_cast<const T*>(frame.extended_data[planar ? channel : 0]);
    return plane[planar ? i : i * channels + channel];
  };
  switch (static_cast<AVSampleFormat>(frame.format)) {
    case AV_SAMPLE_FMT_FLT:
    case AV_SAMPLE_FMT_FLTP:
      *sample = at(float{}, frame.format == AV_SAMPLE_FMT_FLTP);
      return true;
    case AV_SAMPLE_FMT_DBL:
    case AV_SAMPLE_FMT_DBLP:
      *sample = static_cast<float>(at(double{}, frame.format == AV_SAMPLE_FMT_DBLP));
      return true;
    case AV_SAMPLE_FMT_S16:
    case AV_SAMPLE_FMT_S16P:
      *sample = static_cast<float>(at(std::int16_t{}, frame.format == AV_SAMPLE_FMT_S16P)) / 32768.0f;
      return true;
    case AV_SAMPLE_FMT_S32:
    case AV_SAMPLE_FMT_S32P:
      *sample = static_cast<float>(at(std::int32_t{}, frame.format == AV_SAMPLE_FMT_S32P) / 2147483648.0);
      return true;
    default:
      return false;
  }
}

}  // namespace

VideoDecoder::VideoDecoder(std::unique_ptr<MediaFile> file, std::shared_ptr<FrameQueue> queue,
                           std::shared_ptr<AudioRing> sound)
    : file_(std::move(file)), queue_(std::move(queue)), sound_(std::move(sound)) {}

VideoDecoder::~VideoDecoder() {
  {
    std::lock_guard lock(mutex_);
    quitting_ = true;
  }
  wake_.notify_all();
  // Closed before the join, because the thread may be waiting in the queue for a free slot, where
  // `wake_` does not reach it.
  queue_->Close();
  if (thread_.joinable()) thread_.join();
}

bool VideoDecoder::Start(std::string* error) {
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error& fault) {
    if (error) *error = std::string("no decoder thread: ") + fault.what();
    return false;
  }
  return true;
}

void VideoDecoder::Seek(std::int64_t frame, std::uint64_t generation) {
  {
    // Frame and generation change together under the lock, so the thread never pairs one seek's
    // frame with another's generation. Seeks made before it looks overwrite each other, and only
    // the last is carried out.
    std::lock_guard lock(mutex_);
    askedFrame_ = frame;
    askedGeneration_ = generation;
  }
  wake_.notify_all();
}

void VideoDecoder::Run() {
  // Equal to the initial `askedGeneration_`, so the thread sleeps until a seek brings a generation
  // other than 0.
  std::uint64_t generation = 0;
  bool decoding = false;
  for (;;) {
    std::int64_t frame = 0;
    bool seek = false;
    {
      std::unique_lock lock(mutex_);
      // While `decoding` is true this returns at once, which makes it a check for commands between
      // two steps. The thread sleeps here only when the generation has ended or none has begun.
      wake_.wait(lock, [&] { return quitting_ || askedGeneration_ != generation || decoding; });
      if (quitting_) return;
      if (askedGeneration_ != generation) {
        generation = askedGeneration_;
        frame = askedFrame_;
        seek = true;
      }
    }
    if (seek) {
      std::string reason;
      firstWanted_ = frame;
      delivered_ = false;
      // A frame skipped for the previous seek must not turn up as the last picture of this one.
      av_frame_unref(skipped_.get());
      decoding = file_->SeekToKeyFrameBefore(frame, &reason);
      if (!decoding) queue_->Finish(generation, MediaPlayerErrorCode::DecodeError, reason);
    }
    if (decoding) decoding = Step(generation);
  }
}

bool VideoDecoder::Step(std::uint64_t generation) {
  switch (file_->Next()) {
    case MediaFile::Step::Video: {
      const AVFrame& frame = file_->VideoFrame();
      // With frame 100 asked for and a key frame at 90, frames 90 to 99 each replace the one
      // before in `skipped_`, and 100 is the first delivered. The reference shares the decoded
      // buffers where possible, and the unref comes first because `av_frame_ref` expects an empty
      // destination.
      if (file_->FrameIndex(frame) < firstWanted_) {
        av_frame_unref(skipped_.get());
        av_frame_ref(skipped_.get(), &frame);
        return true;
      }
      return Deliver(frame, generation);
    }
    case MediaFile::Step::Audio:
      PushSound(file_->AudioFrame(), generation);
      return true;
    // A `Deliver` that returns false has already finished the generation, so `Finish` is not
    // called again. If nothing was skipped, `data[0]` is null and the generation ends without a
    // picture.
    case MediaFile::Step::End:
      // Asked for a frame past the last one there is: the last one it has is the answer.
      if (!delivered_ && skipped_->data[0] && !Deliver(*skipped_, generation)) return false;
      queue_->Finish(generation, MediaPlayerErrorCode::None, {});
      return false;
    case MediaFile::Step::Failed:
      queue_->Finish(generation, file_->FailureCode(), file_->FailureReason());
      return false;
  }
  return false;
}

bool VideoDecoder::Deliver(const AVFrame& frame, std::uint64_t generation) {
  // Done before a slot is acquired, so a frame that cannot be converted leaves no slot half
  // filled.
  if (!PrepareScaler(frame)) {
    queue_->Finish(generation, MediaPlayerErrorCode::DecodeError, "its pixel format cannot be converted");
    return false;
  }
  VideoFrame* target = queue_->Acquire(generation);
  if (!target) return true;  // a newer seek, or closing: the next command decides
  SwsToRgba::Convert(scaler_.get(), frame, target->rgba);
  target->width = frame.width;
  target->height = frame.height;
  target->seconds = file_->VideoSeconds(frame);
  target->index = file_->FrameIndex(frame);
  queue_->Publish(generation);
  delivered_ = true;
  return true;
}

bool VideoDecoder::PrepareScaler(const AVFrame& frame) {
  const bool tagsChanged = frame.colorspace != scalerColorspace_ || frame.color_range != scalerRange_;
  if (tagsChanged) scaler_.reset();
  // `release` gives up ownership because `sws_getCachedContext` either returns the old context or
  // frees it and makes another; `reset` then owns whichever came back.
  scaler_.reset(sws_getCachedContext(scaler_.release(), frame.width, frame.height,
                                     static_cast<AVPixelFormat>(frame.format), frame.width, frame.height,
                                     AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (!scaler_) return false;
  if (tagsChanged) {
    // HD video is mostly BT.709; what is untagged or SD is taken as BT.601, as the recorder writes it.
    const int* coefficients =
        sws_getCoefficients(frame.colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT);
    sws_setColorspaceDetails(scaler_.get(), coefficients, frame.color_range == AVCOL_RANGE_JPEG ? 1 : 0,
                             coefficients, 1, 0, 1 << 16, 1 << 16);
    scalerColorspace_ = frame.colorspace;
    scalerRange_ = frame.color_range;
  }
  return true;
}

void VideoDecoder::PushSound(const AVFrame& frame, std::uint64_t generation) {
  if (!sound_) return;
  const double seconds = file_->AudioSeconds(frame);
  const double rate = frame.sample_rate > 0 ? frame.sample_rate : 1.0;
  const double wantedSeconds = static_cast<double>(firstWanted_) / file_->Info().frameRate;
  // A block is dropped only if it ends by the wanted time. For frame 50 at 25 fps that is 2.0 s:
  // 1024 samples at 48 kHz last about 0.021 s, so a block from 1.97 s goes, while one from 1.99 s
  // is pushed whole, with its own start time.
  if (seconds + frame.nb_samples / rate <= wantedSeconds) return;  // before the frame sought
  const int channels = std::min(sound_->Channels(), frame.ch_layout.nb_channels);
  const auto outChannels = static_cast<std::size_t>(sound_->Channels());
  // Zeros first: when the ring has more channels than the file, the extra ones stay silent. When
  // it has fewer, the file's surplus channels are left out.
  samples_.assign(static_cast<std::size_t>(frame.nb_samples) * outChannels, 0.0f);
  for (int i = 0; i < frame.nb_samples; ++i) {
    for (int c = 0; c < channels; ++c) {
      // An unplayable sample format gives up the whole block before anything is pushed; the
      // pictures carry on.
      if (!SampleOf(frame, c, i,
                    &samples_[static_cast<std::size_t>(i) * outChannels + static_cast<std::size_t>(c)])) {
        return;
      }
    }
  }
  sound_->Push(generation, seconds, samples_);
}

}  // namespace Platform

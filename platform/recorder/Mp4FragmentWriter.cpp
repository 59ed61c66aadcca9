/*
 * Turns RGBA pictures and interleaved float sound into H.264 and AAC packets and muxes them into a
 * fragmented MP4. Open builds both encoders and their streams, then the file and its header, in
 * that order. WriteVideo and RepeatVideo share one picture frame, and WriteAudio gathers sound
 * into frames of the encoder's size; all of it passes through State::Encode, which drains the
 * encoder and flushes the file. Finish must come last, since it drains both encoders for good and
 * closes the file.
 */
#include "platform/recorder/Mp4FragmentWriter.h"

#include <libyuv/convert.h>
#include <libyuv/scale.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ffmpeg/AvErrorText.h"
#include "platform/ffmpeg/AvLogLevel.h"
#include "platform/ffmpeg/AvPointers.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace Platform {

namespace {

using Av::Codec;
using Av::Frame;

// Returns false in each case, so that a caller can report and leave in one statement; a null
// `error` drops the text.
bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

bool Fail(std::string* error, const std::string& what, int code) {
  return Fail(error, what + ": " + AvErrorText(code));
}

// The picture stays the source's size when it is one pixel larger than the video at most: cropping
// that pixel keeps the picture sharp where scaling would blur all of it.
bool Crops(const TakeSettings& s) {
  // A 1921x1081 source for a 1920x1080 video is cropped. A 1919 pixel wide source for the same
  // video is scaled, because a missing column cannot be cropped into being.
  return s.sourceWidth >= s.width && s.sourceWidth - s.width <= 1 && s.sourceHeight >= s.height &&
         s.sourceHeight - s.height <= 1;
}

}  // namespace

// Everything one take needs between calls. The FFmpeg objects sit in owning pointers, so an Open
// that gives up half way frees what it had made by dropping the State.
struct Mp4FragmentWriter::State {
  TakeSettings settings;
  Av::Output output;
  Codec video;
  Codec audio;
  // The streams belong to `output`; these are plain pointers into it.
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  // Keeps the last converted picture between calls, which is what RepeatVideo sends again.
  Frame picture{av_frame_alloc()};
  Frame sound{av_frame_alloc()};
  Av::Packet packet{av_packet_alloc()};
  // The source converted at its own size, when it must be scaled to the video size.
  std::vector<std::uint8_t> scaled;
  // Counted per channel, and below the encoder's frame size between calls.
  int soundFill = 0;  // samples in `sound` not sent yet
  // Samples per channel handed to the encoder so far, which is also the timestamp of the next
  // sound frame.
  std::int64_t samplesSent = 0;
  bool finished = false;

  // Opens the encoder first and makes the stream from it afterwards: the stream's parameters
  // include headers that the encoder only produces when it opens.
  bool OpenVideo(std::string* error) {
    const AVCodec* encoder = avcodec_find_encoder_by_name(settings.videoEncoder.c_str());
    if (!encoder) return Fail(error, "the video encoder " + settings.videoEncoder + " is not available");
    video.reset(avcodec_alloc_context3(encoder));
    if (!video) return Fail(error, "out of memory for the video encoder");
    video->width = settings.width;
    video->height = settings.height;
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one output frame, so a frame's index serves as its timestamp: at 30 fps, index
    // 45 is shown at 1.5 s.
    video->time_base = AVRational{1, settings.frameRate};
    video->framerate = AVRational{settings.frameRate, 1};
    video->bit_rate = settings.videoBitRate;
    // Peaks (a noisy picture, a sudden move) may go half above the rate, for two seconds at most.
    video->rc_max_rate = settings.videoBitRate + settings.videoBitRate / 2;
    video->rc_buffer_size = settings.videoBitRate * 2;
    video->gop_size = KeyFrameInterval;
    // Without B-frames every picture is shown when it is decoded: the video starts at zero in the
    // fragments, which carry no edit list to hide a reordering delay.
    video->max_b_frames = 0;
    // With 0, FFmpeg picks the number of threads itself.
    video->thread_count = settings.encoderThreads;
    // libyuv's conversion: BT.601 in limited range.
    video->colorspace = AVCOL_SPC_SMPTE170M;
    video->color_range = AVCOL_RANGE_MPEG;
    // MP4 keeps the codec headers in the file's header instead of in the packets. The encoder must
    // know this before it opens.
    if (output->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", settings.preset.c_str(), 0);
    // No extra key frames where the picture changes suddenly: key frames, and so the fragments and
    // what a crash can lose, stay exactly KeyFrameInterval frames apart.
    av_dict_set(&options, "sc_threshold", "0", 0);
    const int opened = avcodec_open2(video.get(), encoder, &options);
    // Freed ahead of the check so that both outcomes release it; avcodec_open2 leaves the options
    // it did not use in the dictionary.
    av_dict_free(&options);
    if (opened < 0) {
      return Fail(error,
                  "the video encoder " + settings.videoEncoder + " refused " +
                      std::to_string(settings.width) + "x" + std::to_string(settings.height) + " at " +
                      std::to_string(settings.frameRate) + " fps",
                  opened);
    }
    videoStream = avformat_new_stream(output.get(), nullptr);
    if (!videoStream) return Fail(error, "out of memory for the video stream");
    // Only a wish: the muxer may choose another time base when the header is written, which is why
    // Encode rescales each packet.
    videoStream->time_base = video->time_base;
    videoStream->avg_frame_rate = video->framerate;
    const int copied = avcodec_parameters_from_context(videoStream->codecpar, video.get());
    if (copied < 0) return Fail(error, "the video stream has no parameters", copied);

    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = settings.width;
    picture->height = settings.height;
    const int allocated = av_frame_get_buffer(picture.get(), 0);
    if (allocated < 0) return Fail(error, "no memory for the video frame", allocated);
    // A RepeatVideo that comes before the first WriteVideo then sends black rather than
    // uninitialised memory.
    Black();
    if (!Crops(settings)) {
      // Chroma sides round up so that an odd last column or row still has a sample: a 5x3 source
      // needs 15 luma bytes and 3 * 2 = 6 for each chroma plane, 27 in all.
      const std::size_t luma = static_cast<std::size_t>(settings.sourceWidth) * settings.sourceHeight;
      const std::size_t chroma =
          static_cast<std::size_t>((settings.sourceWidth + 1) / 2) * ((settings.sourceHeight + 1) / 2);
      scaled.resize(luma + 2 * chroma);
    }
    return true;
  }

  // Follows the same order as OpenVideo, and also needs the encoder open before it can size the
  // sound frame.
  bool OpenAudio(std::string* error) {
    const AVCodec* encoder = avcodec_find_encoder_by_name("aac");
    if (!encoder) return Fail(error, "the audio encoder aac is not available");
    audio.reset(avcodec_alloc_context3(encoder));
    if (!audio) return Fail(error, "out of memory for the audio encoder");
    // Planar floats: each channel has its own plane, so WriteAudio has to split the interleaved
    // input.
    audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
    audio->sample_rate = settings.sampleRate;
    av_channel_layout_default(&audio->ch_layout, settings.channels);
    audio->bit_rate = settings.audioBitRate;
    audio->time_base = AVRational{1, settings.sampleRate};
    if (output->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(audio.get(), encoder, nullptr);
    if (opened < 0) {
      return Fail(error,
                  "the audio encoder refused " + std::to_string(settings.sampleRate) + " Hz with " +
                      std::to_string(settings.channels) + " channels",
                  opened);
    }
    audioStream = avformat_new_stream(output.get(), nullptr);
    if (!audioStream) return Fail(error, "out of memory for the audio stream");
    audioStream->time_base = audio->time_base;
    const int copied = avcodec_parameters_from_context(audioStream->codecpar, audio.get());
    if (copied < 0) return Fail(error, "the audio stream has no parameters", copied);

    sound->format = AV_SAMPLE_FMT_FLTP;
    sound->sample_rate = settings.sampleRate;
    // The encoder sets frame_size when it opens. Each frame but the last must hold exactly this
    // many samples per channel.
    sound->nb_samples = audio->frame_size;
    const int layout = av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
    if (layout < 0) return Fail(error, "no audio channel layout", layout);
    const int allocated = av_frame_get_buffer(sound.get(), 0);
    if (allocated < 0) return Fail(error, "no memory for the audio frame", allocated);
    return true;
  }

  // In limited range black is luma 16 with neutral chroma 128; zeros would come out green. Rows
  // are filled over their whole linesize, padding included.
  void Black() {
    for (int plane = 0; plane < 3; ++plane) {
      const int rows = plane == 0 ? settings.height : (settings.height + 1) / 2;
      std::memset(picture->data[plane], plane == 0 ? 16 : 128,
                  static_cast<std::size_t>(picture->linesize[plane]) * static_cast<std::size_t>(rows));
    }
  }

  // Fills `picture` in the video's size. The caller must have made the frame writable and checked
  // the size of `rgba`.
  void Convert(std::span<const std::uint8_t> rgba) {
    const int stride = settings.sourceWidth * 4;
    // libyuv's "ABGR" is red, green, blue, alpha in memory order.
    if (Crops(settings)) {
      // The stride is the source's while the width is the video's, so the extra column is stepped
      // over: with 1921 pixels a row is 7684 bytes, of which the first 7680 are read.
      libyuv::ABGRToI420(rgba.data(), stride, picture->data[0], picture->linesize[0], picture->data[1],
                         picture->linesize[1], picture->data[2], picture->linesize[2], settings.width,
                         settings.height);
      return;
    }
    // Colours are converted at the source's size first, as I420Scale works on planes that are I420
    // already.
    const int w = settings.sourceWidth;
    const int h = settings.sourceHeight;
    const int cw = (w + 1) / 2;
    std::uint8_t* y = scaled.data();
    // The three planes lie one after another without padding in `scaled`, matching the size
    // OpenVideo gave it.
    std::uint8_t* u = y + static_cast<std::size_t>(w) * h;
    std::uint8_t* v = u + static_cast<std::size_t>(cw) * ((h + 1) / 2);
    libyuv::ABGRToI420(rgba.data(), stride, y, w, u, cw, v, cw, w, h);
    libyuv::I420Scale(y, w, u, cw, v, cw, w, h, picture->data[0], picture->linesize[0], picture->data[1],
                      picture->linesize[1], picture->data[2], picture->linesize[2], settings.width,
                      settings.height, libyuv::kFilterBilinear);
  }

  // Sends a frame (null: the end) and writes every packet the encoder has ready.
  bool Encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame, std::string* error) {
    // Because the loop below empties the encoder after each frame, it has room for the next one
    // here, and a refusal is a real error.
    const int sent = avcodec_send_frame(codec, frame);
    if (sent < 0) return Fail(error, "the encoder refused a frame", sent);
    for (;;) {
      const int received = avcodec_receive_packet(codec, packet.get());
      // EAGAIN means the encoder wants more input before it gives another packet; EOF comes once a
      // null frame has drained it.
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
      if (received < 0) return Fail(error, "encoding failed", received);
      // One tick of the codec's time base, so it has to be set before the rescaling below.
      if (codec == video.get() && packet->duration == 0) packet->duration = 1;
      // Converts from the codec's ticks to the stream's: with a stream base of 1/15360, frame 45
      // at 30 fps becomes 45 * 512 = 23040.
      av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // Takes over the packet's data and leaves the packet blank, ready for the next receive.
      // Video and sound packets are put in time order by the muxer.
      const int written = av_interleaved_write_frame(output.get(), packet.get());
      if (written < 0) return Fail(error, "writing the file failed", written);
      // The muxer holds a fragment until it is complete; whatever it has let go of goes to the file
      // now, so a crash loses only the fragment in progress.
      avio_flush(output->pb);
      // avio_flush returns nothing, so a failed write, such as on a full disk, shows only in the
      // context's error field.
      if (output->pb->error < 0) return Fail(error, "writing the file failed", output->pb->error);
    }
  }

  // Indices must rise from call to call, as the encoder and the muxer expect growing timestamps.
  bool SendVideo(std::int64_t index, std::string* error) {
    picture->pts = index;
    return Encode(video.get(), videoStream, picture.get(), error);
  }

  // Sends what has been gathered, full or not. A short frame is accepted only as the last one,
  // which is why WriteAudio waits for a full frame and Finish sends the rest.
  bool SendSound(std::string* error) {
    sound->nb_samples = soundFill;
    sound->pts = samplesSent;
    // With frames of 1024 samples the timestamps run 0, 1024, 2048; they count samples sent, not
    // time passed, so a gap in the sound must be filled with silence by the caller.
    samplesSent += soundFill;
    soundFill = 0;
    return Encode(audio.get(), audioStream, sound.get(), error);
  }
};

Mp4FragmentWriter::Mp4FragmentWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}

Mp4FragmentWriter::~Mp4FragmentWriter() = default;

std::unique_ptr<TakeWriter> Mp4FragmentWriter::Open(const TakeSettings& settings,
                                                    const std::filesystem::path& file, std::string* error) {
  Av::KeepOnlyErrors();
  auto state = std::make_unique<State>();
  state->settings = settings;
  // The State's initialisers allocate these, and a failed allocation shows only as null.
  if (!state->picture || !state->sound || !state->packet) {
    Fail(error, "out of memory for the encoder");
    return nullptr;
  }
  AVFormatContext* output = nullptr;
  const int allocated = avformat_alloc_output_context2(&output, nullptr, "mp4", file.string().c_str());
  if (allocated < 0 || !output) {
    Fail(error, "no MP4 writer", allocated);
    return nullptr;
  }
  // Owned from here on, so the returns below free the context.
  state->output.reset(output);
  if (!state->OpenVideo(error) || (settings.audio && !state->OpenAudio(error))) return nullptr;

  // Opened after the encoders, so settings they refuse leave no file behind.
  const int opened = avio_open(&state->output->pb, file.string().c_str(), AVIO_FLAG_WRITE);
  if (opened < 0) {
    Fail(error, "cannot write " + file.string(), opened);
    return nullptr;
  }
  // The index of each fragment comes with it; the file needs no index at its end to be read.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+delay_moov+default_base_moof", 0);
  // Needs both streams in place, since none can be added once the header is written.
  const int header = avformat_write_header(state->output.get(), &options);
  av_dict_free(&options);
  if (header < 0) {
    Fail(error, "cannot write the file's header", header);
    return nullptr;
  }
  avio_flush(state->output->pb);
  return std::unique_ptr<TakeWriter>(new Mp4FragmentWriter(std::move(state)));
}

bool Mp4FragmentWriter::WriteVideo(std::span<const std::uint8_t> rgba, std::int64_t index,
                                   std::string* error) {
  State& s = *state_;
  // Widened before multiplying, so that a large picture does not overflow int.
  const std::size_t expected = static_cast<std::size_t>(s.settings.sourceWidth) * s.settings.sourceHeight * 4;
  if (rgba.size() != expected) return Fail(error, "a picture does not have the take's size");
  // The encoder may still hold a reference to the buffer of the previous picture. This gives the
  // frame a buffer of its own in that case; without it the conversion would paint over a picture
  // waiting to be encoded.
  const int writable = av_frame_make_writable(s.picture.get());
  if (writable < 0) return Fail(error, "the video frame is not writable", writable);
  s.Convert(rgba);
  return s.SendVideo(index, error);
}

// Costs no conversion: the same pixels go out under a new timestamp, and the encoder only reads
// them.
bool Mp4FragmentWriter::RepeatVideo(std::int64_t index, std::string* error) {
  return state_->SendVideo(index, error);
}

// Cuts input of any length into encoder frames. With a frame size of 1024, a first call with 1500
// samples per channel sends 1024 and keeps 476; a next call with 1000 takes 548 to fill the frame
// and keeps 452. A take without sound accepts and ignores the samples.
bool Mp4FragmentWriter::WriteAudio(std::span<const float> samples, std::string* error) {
  State& s = *state_;
  if (!s.audio) return true;
  const int channels = s.settings.channels;
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  std::size_t done = 0;
  while (done < frames) {
    // Only a fresh frame can share its buffer with the encoder; one that is partly filled has not
    // been sent since it was made writable.
    if (s.soundFill == 0) {
      const int writable = av_frame_make_writable(s.sound.get());
      if (writable < 0) return Fail(error, "the audio frame is not writable", writable);
    }
    const std::size_t take =
        std::min(frames - done, static_cast<std::size_t>(s.audio->frame_size - s.soundFill));
    for (int c = 0; c < channels; ++c) {
      float* plane = reinterpret_cast<float*>(s.sound->data[c]) + s.soundFill;
      // Sample i of channel c comes from position (done + i) * channels + c of the interleaved
      // input.
      for (std::size_t i = 0; i < take; ++i) plane[i] = samples[(done + i) * channels + c];
    }
    s.soundFill += static_cast<int>(take);
    done += take;
    if (s.soundFill == s.audio->frame_size && !s.SendSound(error)) return false;
  }
  return true;
}

bool Mp4FragmentWriter::Finish(std::string* error) {
  State& s = *state_;
  if (s.finished) return true;
  // Set before the work, so a second call does not send to encoders that have already been told to
  // end.
  s.finished = true;
  if (s.audio) {
    // The rest of the sound, shorter than a full frame, has to go before the null frame that ends
    // the stream.
    if (s.soundFill > 0 && !s.SendSound(error)) return false;
    if (!s.Encode(s.audio.get(), s.audioStream, nullptr, error)) return false;
  }
  if (!s.Encode(s.video.get(), s.videoStream, nullptr, error)) return false;
  // Comes after both drains: it writes out the last fragment, and no packet can follow it.
  const int trailer = av_write_trailer(s.output.get());
  if (trailer < 0) return Fail(error, "cannot end the file", trailer);
  // Closing writes what is still buffered, so its result counts as much as any write's. It also
  // sets pb to null.
  const int closed = avio_closep(&s.output->pb);
  if (closed < 0) return Fail(error, "cannot close the file", closed);
  return true;
}

// The position in the output, which includes bytes still in the buffer. It is 0 once Finish has
// closed the file, so a caller that wants the final size must ask earlier.
std::uint64_t Mp4FragmentWriter::BytesWritten() const {
  const AVIOContext* pb = state_->output->pb;
  return pb ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, avio_tell(state_->output->pb))) : 0;
}

}  // namespace Platform

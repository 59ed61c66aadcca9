#include "platform/camera/file/FileVideoReader.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include "platform/ffmpeg/AvErrorText.h"
#include "platform/ffmpeg/AvPointers.h"
#include "platform/ffmpeg/SwsToRgba.h"

namespace Platform {

namespace {

constexpr double kDefaultFrameRate = 30.0;

}  // namespace

struct FileVideoReader::State {
  Av::Input format;
  Av::Codec codec;
  Av::Frame decoded{av_frame_alloc()};
  Av::Packet packet{av_packet_alloc()};
  Av::Scaler scaler;
  int stream = -1;
  double frameRate = kDefaultFrameRate;
  bool pending = false;      // `decoded` holds a frame not handed out yet
  bool draining = false;     // the demuxer has ended; the decoder gives out what it holds
  bool passYielded = false;  // a frame came since the last start-over

  // Fills `decoded` with the next frame, starting over at the end; false when a whole pass yields
  // nothing or the file cannot be rewound.
  bool Decode(std::string* error) {
    for (;;) {
      const int received = avcodec_receive_frame(codec.get(), decoded.get());
      if (received == 0) {
        passYielded = true;
        return true;
      }
      if (received == AVERROR_EOF) {
        if (!passYielded) {
          if (error) *error = "it holds no frame that decodes";
          return false;
        }
        if (!Rewind(error)) return false;
        continue;
      }
      if (received != AVERROR(EAGAIN)) {
        if (error) *error = "decoding failed: " + AvErrorText(received);
        return false;
      }
      if (draining) {
        // The decoder wants input after the end was signalled: it cannot give more.
        if (error) *error = "decoding stalled at the end";
        return false;
      }
      const int read = av_read_frame(format.get(), packet.get());
      if (read < 0) {
        // The end, or a truncated file: drain what the decoder holds, then start over.
        draining = true;
        avcodec_send_packet(codec.get(), nullptr);
        continue;
      }
      if (packet->stream_index == stream) {
        // A damaged packet is skipped; the pass fails only if nothing at all decodes.
        avcodec_send_packet(codec.get(), packet.get());
      }
      av_packet_unref(packet.get());
    }
  }

  bool Rewind(std::string* error) {
    const int sought = av_seek_frame(format.get(), stream, 0, AVSEEK_FLAG_BACKWARD);
    if (sought < 0 && avformat_seek_file(format.get(), -1, INT64_MIN, 0, INT64_MAX, 0) < 0) {
      if (error) *error = "it cannot be played again from the start: " + AvErrorText(sought);
      return false;
    }
    avcodec_flush_buffers(codec.get());
    draining = false;
    passYielded = false;
    return true;
  }
};

FileVideoReader::FileVideoReader(std::unique_ptr<State> state) : state_(std::move(state)) {}

FileVideoReader::~FileVideoReader() = default;

std::unique_ptr<FileVideoReader> FileVideoReader::Open(const std::filesystem::path& path,
                                                       std::string* error) {
  const auto fail = [&](std::string reason) {
    if (error) *error = std::move(reason);
    return nullptr;
  };
  auto state = std::make_unique<State>();
  if (!state->decoded || !state->packet) return fail("out of memory");

  AVFormatContext* format = nullptr;
  const int opened = avformat_open_input(&format, path.string().c_str(), nullptr, nullptr);
  if (opened < 0) return fail("it cannot be opened as a video: " + AvErrorText(opened));
  state->format.reset(format);
  const int probed = avformat_find_stream_info(format, nullptr);
  if (probed < 0) return fail("its streams cannot be read: " + AvErrorText(probed));

  const AVCodec* decoder = nullptr;
  state->stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (state->stream < 0 || !decoder) return fail("it holds no video that can be decoded");
  AVStream* stream = format->streams[state->stream];

  state->codec.reset(avcodec_alloc_context3(decoder));
  if (!state->codec) return fail("out of memory");
  const int copied = avcodec_parameters_to_context(state->codec.get(), stream->codecpar);
  if (copied < 0) return fail("its video parameters are invalid: " + AvErrorText(copied));
  const int ready = avcodec_open2(state->codec.get(), decoder, nullptr);
  if (ready < 0) return fail("its decoder cannot start: " + AvErrorText(ready));

  const AVRational rate = av_guess_frame_rate(format, stream, nullptr);
  if (rate.num > 0 && rate.den > 0) state->frameRate = av_q2d(rate);

  // A file that merely looks like a video shows itself here, before any frame is promised.
  std::string reason;
  if (!state->Decode(&reason)) return fail(reason);
  state->pending = true;
  return std::unique_ptr<FileVideoReader>(new FileVideoReader(std::move(state)));
}

double FileVideoReader::FrameRate() const {
  return state_->frameRate;
}

bool FileVideoReader::Read(CameraFrame& frame, std::string* error) {
  State& s = *state_;
  if (!s.pending && !s.Decode(error)) return false;
  s.pending = false;

  const AVFrame& source = *s.decoded;
  if (source.width <= 0 || source.height <= 0) {
    if (error) *error = "a frame has no size";
    return false;
  }
  s.scaler.reset(sws_getCachedContext(s.scaler.release(), source.width, source.height,
                                      static_cast<AVPixelFormat>(source.format), source.width, source.height,
                                      AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (!s.scaler) {
    if (error) *error = "its pixel format cannot be converted";
    return false;
  }
  SwsToRgba::Convert(s.scaler.get(), source, frame.rgba);
  frame.image.width = source.width;
  frame.image.height = source.height;
  frame.clothMask.clear();
  frame.personMask.clear();
  return true;
}

}  // namespace Platform

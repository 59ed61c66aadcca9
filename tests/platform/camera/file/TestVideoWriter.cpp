/*
 * Writes a small test video through the FFmpeg libraries: each colour is converted to YUV, painted
 * over a whole frame, encoded and handed to the muxer. WriteSolidColourVideo opens the encoder
 * before it describes the stream and writes the header, then calls Drain after each frame and once
 * more to flush before the trailer. Failures come back as short texts, and Cleanup releases what
 * was allocated on every return path.
 */
#include "tests/platform/camera/file/TestVideoWriter.h"

#include <algorithm>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace Platform {

namespace {

// Limited-range BT.601, which the reader's conversion back to RGB assumes for this video.
std::array<std::uint8_t, 3> ToYuv(const Rgb& c) {
  const double r = c[0], g = c[1], b = c[2];
  // Adding 0.5 before the cut to an integer rounds to nearest. Pure red becomes Y 81, U 90, V 240;
  // white becomes 235, 128, 128.
  const auto clamp = [](double v) { return static_cast<std::uint8_t>(std::clamp(v + 0.5, 0.0, 255.0)); };
  return {clamp(16.0 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0),
          clamp(128.0 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0),
          clamp(128.0 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0)};
}

// The free functions accept null, so an early return with only some fields set is fine. The stream
// is not held here because it belongs to the format context.
struct Cleanup {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  ~Cleanup() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    // Freeing the context does not close the output file, so this must come first.
    if (format && format->pb) avio_closep(&format->pb);
    avformat_free_context(format);
  }
};

// A null frame starts the flush. EAGAIN (more input wanted) and EOF (flush complete) both count as
// success.
std::string Drain(Cleanup& c, AVStream* stream, const AVFrame* frame) {
  if (avcodec_send_frame(c.codec, frame) < 0) return "the encoder refused a frame";
  for (;;) {
    const int received = avcodec_receive_packet(c.codec, c.packet);
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return {};
    if (received < 0) return "encoding failed";
    // The muxer may pick its own time base when the header is written. At 10 frames per second and
    // a stream base of 1/1000, timestamp 3 becomes 300.
    av_packet_rescale_ts(c.packet, c.codec->time_base, stream->time_base);
    c.packet->stream_index = stream->index;
    if (av_interleaved_write_frame(c.format, c.packet) < 0) return "writing a packet failed";
  }
}

}  // namespace

std::string WriteSolidColourVideo(const std::filesystem::path& path, const std::vector<Rgb>& colours,
                                  int width, int height, int framesPerSecond) {
  Cleanup c;
  if (avformat_alloc_output_context2(&c.format, nullptr, nullptr, path.string().c_str()) < 0)
    return "no container for " + path.string();
  const AVCodec* encoder = avcodec_find_encoder_by_name("mpeg4");
  if (!encoder) return "no mpeg4 encoder";
  AVStream* stream = avformat_new_stream(c.format, nullptr);
  c.codec = avcodec_alloc_context3(encoder);
  c.frame = av_frame_alloc();
  c.packet = av_packet_alloc();
  if (!stream || !c.codec || !c.frame || !c.packet) return "out of memory";

  c.codec->width = width;
  c.codec->height = height;
  c.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  c.codec->time_base = AVRational{1, framesPerSecond};
  c.codec->framerate = AVRational{framesPerSecond, 1};
  // Makes every frame a key frame, so no colour depends on the frame before.
  c.codec->gop_size = 1;
  c.codec->qmin = c.codec->qmax = 2;  // fine quantisation: flat colours come back close
  // Such containers store the codec headers once, up front; the encoder must know this before it
  // is opened.
  if (c.format->oformat->flags & AVFMT_GLOBALHEADER) c.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(c.codec, encoder, nullptr) < 0) return "the encoder does not open";
  if (avcodec_parameters_from_context(stream->codecpar, c.codec) < 0) return "no stream parameters";
  stream->time_base = c.codec->time_base;
  if (avio_open(&c.format->pb, path.string().c_str(), AVIO_FLAG_WRITE) < 0) return "cannot write the file";
  if (avformat_write_header(c.format, nullptr) < 0) return "cannot write the header";

  c.frame->format = AV_PIX_FMT_YUV420P;
  c.frame->width = width;
  c.frame->height = height;
  if (av_frame_get_buffer(c.frame, 0) < 0) return "no frame buffer";
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // The encoder may still hold the previous picture's buffer; this makes a copy in that case, so
    // painting cannot alter it.
    if (av_frame_make_writable(c.frame) < 0) return "frame not writable";
    const auto yuv = ToYuv(colours[i]);
    for (int plane = 0; plane < 3; ++plane) {
      // Chroma planes have half the size each way, rounded up: 32x24 for a 64x48 picture.
      const int rows = plane == 0 ? height : (height + 1) / 2;
      const int columns = plane == 0 ? width : (width + 1) / 2;
      for (int y = 0; y < rows; ++y) {
        // Rows lie linesize bytes apart, which can exceed the width through padding, so each row
        // is filled separately.
        std::fill_n(c.frame->data[plane] + y * c.frame->linesize[plane], columns,
                    yuv[static_cast<std::size_t>(plane)]);
      }
    }
    c.frame->pts = static_cast<std::int64_t>(i);
    if (auto failure = Drain(c, stream, c.frame); !failure.empty()) return failure;
  }
  // The encoder may hold packets back, and they must be written before the trailer.
  if (auto failure = Drain(c, stream, nullptr); !failure.empty()) return failure;
  if (av_write_trailer(c.format) < 0) return "cannot write the trailer";
  return {};
}

}  // namespace Platform

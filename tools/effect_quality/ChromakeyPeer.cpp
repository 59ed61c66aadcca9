/*
 * Runs RGBA frames through a libavfilter graph and turns the alpha that comes back into a keyed
 * amount per pixel. The constructor builds the graph once and publishes its two ends only after
 * configuration succeeds; Key then pushes one frame in and pulls one out. Errors detected on
 * either path go through Fail, which clears those ends, so a peer that has failed once stays
 * unusable.
 */
#include "tools/effect_quality/ChromakeyPeer.h"

#include <cstdio>
#include <cstring>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
}

namespace EffectQuality {

namespace {

std::string Reason(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof(text));
  return text;
}

}  // namespace

// Each early return leaves source_ and sink_ null, which is what Usable reads; whatever was
// already allocated is released by the destructor.
ChromakeyPeer::ChromakeyPeer(int width, int height, const Settings& settings)
    : width_(width), height_(height), settings_(settings) {
  graph_ = avfilter_graph_alloc();
  in_ = av_frame_alloc();
  out_ = av_frame_alloc();
  if (!graph_ || !in_ || !out_) {
    Fail("allocating the filter graph", AVERROR(ENOMEM));
    return;
  }
  // The time base of 1/30 matches the pts in Key, which rises by one per frame.
  char arguments[160];
  std::snprintf(arguments, sizeof(arguments), "video_size=%dx%d:pix_fmt=%d:time_base=1/30:pixel_aspect=1/1",
                width_, height_, static_cast<int>(AV_PIX_FMT_RGBA));
  AVFilterContext* source = nullptr;
  AVFilterContext* sink = nullptr;
  int code =
      avfilter_graph_create_filter(&source, avfilter_get_by_name("buffer"), "in", arguments, nullptr, graph_);
  if (code < 0) {
    Fail("making the frame source", code);
    return;
  }
  code = avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                      graph_);
  if (code < 0) {
    Fail("making the frame sink", code);
    return;
  }
  // The names are seen from outside the chain: the source's output feeds the chain's open input,
  // so it goes in the "outputs" list under "in", and the sink goes in "inputs" under "out".
  AVFilterInOut* outputs = avfilter_inout_alloc();
  AVFilterInOut* inputs = avfilter_inout_alloc();
  outputs->name = av_strdup("in");
  outputs->filter_ctx = source;
  inputs->name = av_strdup("out");
  inputs->filter_ctx = sink;
  // The last format filter keeps the sink from asking for a conversion that would drop the alpha.
  char chain[200];
  std::snprintf(chain, sizeof(chain),
                "format=yuva444p,chromakey=color=0x%06X:similarity=%.4f:blend=%.4f,format=yuva444p",
                settings_.colour & 0xFFFFFFu, settings_.similarity, settings_.blend);
  code = avfilter_graph_parse_ptr(graph_, chain, &inputs, &outputs, nullptr);
  // The parser may leave unconsumed entries in both lists, so they are freed before the result is
  // checked.
  avfilter_inout_free(&inputs);
  avfilter_inout_free(&outputs);
  if (code < 0) {
    Fail("parsing the filter chain", code);
    return;
  }
  code = avfilter_graph_config(graph_, nullptr);
  if (code < 0) {
    Fail("configuring the filter graph", code);
    return;
  }
  source_ = source;
  sink_ = sink;
}

ChromakeyPeer::~ChromakeyPeer() {
  av_frame_free(&in_);
  av_frame_free(&out_);
  avfilter_graph_free(&graph_);
}

std::string ChromakeyPeer::Describe(const Settings& settings) {
  char text[120];
  std::snprintf(text, sizeof(text), "ffmpeg chromakey (color=0x%06X, similarity=%.3f, blend=%.3f)",
                settings.colour & 0xFFFFFFu, settings.similarity, settings.blend);
  return text;
}

// Returns false so that Key can report and leave in one statement.
bool ChromakeyPeer::Fail(const std::string& what, int code) {
  error_ = "chromakey: " + what + " failed: " + Reason(code);
  source_ = nullptr;
  sink_ = nullptr;
  return false;
}

// A frame that is too small also disables the peer, while bytes beyond width * height * 4 are
// ignored.
bool ChromakeyPeer::Key(std::span<const std::uint8_t> rgba, std::vector<std::uint8_t>& keyed) {
  if (!Usable()) return false;
  const std::size_t pixels = static_cast<std::size_t>(width_) * height_;
  if (rgba.size() < pixels * 4) return Fail("filtering a frame of another size", AVERROR(EINVAL));
  av_frame_unref(in_);
  in_->format = AV_PIX_FMT_RGBA;
  in_->width = width_;
  in_->height = height_;
  in_->pts = pts_++;
  int code = av_frame_get_buffer(in_, 0);
  if (code < 0) return Fail("allocating a frame", code);
  // FFmpeg may pad its rows, so linesize can exceed width * 4 and the tightly packed input is
  // copied row by row.
  for (int y = 0; y < height_; ++y) {
    std::memcpy(in_->data[0] + static_cast<std::ptrdiff_t>(y) * in_->linesize[0],
                rgba.data() + static_cast<std::size_t>(y) * width_ * 4, static_cast<std::size_t>(width_) * 4);
  }
  // KEEP_REF leaves in_ holding its own reference, which the unref at the start of the next call
  // drops.
  code = av_buffersrc_add_frame_flags(source_, in_, AV_BUFFERSRC_FLAG_KEEP_REF);
  if (code < 0) return Fail("feeding a frame", code);
  av_frame_unref(out_);
  code = av_buffersink_get_frame(sink_, out_);
  if (code < 0) return Fail("taking the keyed frame", code);
  if (out_->format != AV_PIX_FMT_YUVA444P || out_->width != width_ || out_->height != height_) {
    return Fail("keeping the frame's alpha and size", AVERROR(EINVAL));
  }
  // Plane 3 of yuva444p is the alpha: 0 where the filter keyed the colour out.
  keyed.resize(pixels);
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* alpha = out_->data[3] + static_cast<std::ptrdiff_t>(y) * out_->linesize[3];
    std::uint8_t* row = keyed.data() + static_cast<std::size_t>(y) * width_;
    // Alpha is inverted into a keyed share: alpha 0 becomes 255, and alpha 200 becomes 55.
    for (int x = 0; x < width_; ++x) row[x] = static_cast<std::uint8_t>(255 - alpha[x]);
  }
  return true;
}

}  // namespace EffectQuality

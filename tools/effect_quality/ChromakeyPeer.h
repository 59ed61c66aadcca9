#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct AVFilterGraph;
struct AVFilterContext;
struct AVFrame;

namespace EffectQuality {

// FFmpeg's chromakey filter (libavfilter) as a peer of the cloth keyer: RGBA frames of one size go
// through "format=yuva444p,chromakey=…" and the alpha it leaves is turned into a keyed share. A graph
// that cannot be built leaves the peer unusable with the reason in Error(). One thread; owns its graph.
class ChromakeyPeer {
 public:
  struct Settings {
    std::uint32_t colour = 0x00FF00;  // 0xRRGGBB
    float similarity = 0.3f;
    float blend = 0.05f;
  };

  ChromakeyPeer(int width, int height, const Settings& settings);
  ~ChromakeyPeer();
  ChromakeyPeer(const ChromakeyPeer&) = delete;
  ChromakeyPeer& operator=(const ChromakeyPeer&) = delete;

  bool Usable() const { return sink_ != nullptr; }
  const std::string& Error() const { return error_; }
  // The filter's name and settings, for the report.
  static std::string Describe(const Settings& settings);

  // How much of each pixel the filter keys out, 0 (kept) to 255 (keyed); false with Error() set
  // when the frame could not be filtered.
  bool Key(std::span<const std::uint8_t> rgba, std::vector<std::uint8_t>& keyed);

 private:
  bool Fail(const std::string& what, int code);

  int width_;
  int height_;
  Settings settings_;
  std::string error_;
  AVFilterGraph* graph_ = nullptr;
  AVFilterContext* source_ = nullptr;
  AVFilterContext* sink_ = nullptr;
  AVFrame* in_ = nullptr;
  AVFrame* out_ = nullptr;
  std::int64_t pts_ = 0;
};

}  // namespace EffectQuality

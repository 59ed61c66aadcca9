#include "platform/player/MediaPlayer.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include "engine/core/Log.h"

namespace Platform {

namespace {

std::string LocalPath(std::string_view pathOrUrl) {
  constexpr std::string_view scheme = "file://";
  if (pathOrUrl.starts_with(scheme)) pathOrUrl.remove_prefix(scheme.size());
  return std::string(pathOrUrl);
}

bool HasDecodableVideo(const std::string& path) {
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return false;
  bool found = false;
  if (avformat_find_stream_info(format, nullptr) >= 0) {
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    found = stream >= 0 && format->streams[stream]->codecpar->width > 0;
  }
  avformat_close_input(&format);
  return found;
}

}  // namespace

bool MediaPlayer::OpenMedia(std::string_view pathOrUrl, bool autoPlay) {
  const std::string path = LocalPath(pathOrUrl);
  if (path.empty() || !HasDecodableVideo(path)) {
    Engine::Log::Warning("[MediaPlayer] Cannot open " + path + " as a video");
    path_.clear();
    playing_ = false;
    return false;
  }
  path_ = path;
  playing_ = autoPlay;
  return true;
}

}  // namespace Platform

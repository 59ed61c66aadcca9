#pragma once

#include <string>

extern "C" {
#include <libavutil/error.h>
}

namespace Platform {

// FFmpeg's text for one of its error codes, for fault messages.
inline std::string AvErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace Platform

#pragma once

extern "C" {
#include <libavutil/log.h>
}

namespace Platform::Av {

// FFmpeg prints statistics and progress (every encoder's summary, the muxer's second pass) beside the
// app's own log lines; only its faults belong there. Called by whatever opens FFmpeg's codecs or files.
inline void KeepOnlyErrors() {
  if (av_log_get_level() > AV_LOG_ERROR) av_log_set_level(AV_LOG_ERROR);
}

}  // namespace Platform::Av

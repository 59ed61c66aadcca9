#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/player/SubtitleCue.h"
#include "platform/player/SubtitleSpan.h"

namespace Platform {

// The subtitles of one SubRip file and the text due at a playback time. Loading converts the file to
// UTF-8 (an iconv encoding name overrides the detection of TextEncoding) and reads it with SubRipParser;
// broken cues are skipped with a warning each and the rest loads. A file that cannot be read, is not
// text in the named encoding or holds text but no cue gives nothing, with the reason logged and, if
// asked for, returned. Immutable once loaded; any thread.
class SubtitleTrack {
 public:
  static std::optional<SubtitleTrack> Load(const std::filesystem::path& file, std::string_view encoding = {},
                                           std::string* error = nullptr);
  // `name` stands for the file in log lines.
  static std::optional<SubtitleTrack> LoadFromBuffer(std::string_view bytes, std::string_view name,
                                                     std::string_view encoding = {},
                                                     std::string* error = nullptr);

  // By start time; cues that start together keep their file order.
  const std::vector<SubtitleCue>& Cues() const { return cues_; }
  // The texts of every cue shown at that time, in start order joined by "\n"; empty between cues.
  std::string TextAt(double seconds) const;
  // The stretch around that time over which TextAt gives the same text, so that a player needs to look
  // again only once playback leaves it.
  SubtitleSpan SpanAt(double seconds) const;

 private:
  explicit SubtitleTrack(std::vector<SubtitleCue> cues);

  static std::optional<SubtitleTrack> Fail(std::string reason, std::string* error);
  static std::int64_t ToMicroseconds(double seconds);

  std::vector<SubtitleCue> cues_;
  std::vector<std::int64_t> changes_;  // every start and end, ascending, once each
};

}  // namespace Platform

/*
 * Loads subtitles and answers which text is due at a time. Load reads the file into memory and
 * passes it to LoadFromBuffer, which converts it to UTF-8, parses it and builds the track;
 * failures on the way go through Fail. The constructor prepares two sorted lists that the lookups
 * search: the cues by start, for TextAt, and the moments at which a cue starts or ends, for
 * SpanAt. Both lookups convert seconds with ToMicroseconds, so they agree on which side of a
 * boundary a time falls.
 */
#include "platform/player/SubtitleTrack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "platform/player/SubRipParser.h"
#include "platform/player/TextEncoding.h"

namespace Platform {

namespace {

// Far above any real subtitle file; what is larger is something else and is not read into memory.
constexpr off_t kMaxFileBytes = 8 << 20;
// Times beyond this (about 285 years) cannot come from a time line, so clamping there changes no answer.
constexpr double kMaxSeconds = 9e9;

std::string ErrorText(int code) {
  return std::error_code(code, std::generic_category()).message();
}

// Closes the descriptor on every way out of ReadFile, early returns included.
struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};

// The whole file, or the reason it cannot be had.
std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string& reason) {
  // Without O_NONBLOCK, opening a pipe with no writer waits for one forever; it is refused below.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    reason = "cannot be read: " + ErrorText(errno);
    return std::nullopt;
  }
  const FileCloser closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    reason = "cannot be read: " + ErrorText(errno);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    reason = "is not a file";
    return std::nullopt;
  }
  if (info.st_size > kMaxFileBytes) {
    reason = "is too large for a subtitle file (" + std::to_string(info.st_size) + " bytes)";
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t done = 0;
  // A read may deliver fewer bytes than asked for, so it repeats until the size is reached; one
  // interrupted by a signal is simply tried again.
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      reason = "cannot be read: " + ErrorText(errno);
      return std::nullopt;
    }
    if (got == 0) break;  // the file shrank while being read
    done += static_cast<std::size_t>(got);
  }
  // Cuts off the zero bytes left over when less was read than the size announced.
  bytes.resize(done);
  return bytes;
}

bool IsBlankText(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

// The order by start is what TextAt's binary search relies on, and the stable sort keeps file
// order among equal starts.
SubtitleTrack::SubtitleTrack(std::vector<SubtitleCue> cues) : cues_(std::move(cues)) {
  std::stable_sort(cues_.begin(), cues_.end(),
                   [](const SubtitleCue& a, const SubtitleCue& b) { return a.start < b.start; });
  // Cues from 1 to 3 s and from 2 to 4 s give the changes 1, 2, 3 and 4 s, held in microseconds.
  changes_.reserve(cues_.size() * 2);
  for (const SubtitleCue& cue : cues_) {
    changes_.push_back(cue.start);
    changes_.push_back(cue.end);
  }
  std::sort(changes_.begin(), changes_.end());
  // Unique only drops neighbouring duplicates, hence the sort before it. Back-to-back cues share a
  // moment, which would otherwise stand twice.
  changes_.erase(std::unique(changes_.begin(), changes_.end()), changes_.end());
}

std::optional<SubtitleTrack> SubtitleTrack::Load(const std::filesystem::path& file, std::string_view encoding,
                                                 std::string* error) {
  std::string reason;
  const std::optional<std::string> bytes = ReadFile(file, reason);
  if (!bytes) return Fail(file.string() + ": " + reason, error);
  return LoadFromBuffer(*bytes, file.string(), encoding, error);
}

std::optional<SubtitleTrack> SubtitleTrack::LoadFromBuffer(std::string_view bytes, std::string_view name,
                                                           std::string_view encoding, std::string* error) {
  std::string reason;
  const std::optional<std::string> text = TextEncoding::ToUtf8(bytes, encoding, &reason);
  if (!text) return Fail(std::string(name) + ": " + reason, error);
  std::vector<SubtitleCue> cues = SubRipParser::Parse(*text, name);
  // An empty file is a track without subtitles; text without a single cue is not a SubRip file.
  if (cues.empty() && !IsBlankText(*text)) return Fail(std::string(name) + ": holds no subtitle cue", error);
  return SubtitleTrack(std::move(cues));
}

// Logs the reason before moving it out to the caller, and returns the empty result so that callers
// can fail in one statement.
std::optional<SubtitleTrack> SubtitleTrack::Fail(std::string reason, std::string* error) {
  Engine::Log::Warning("[Subtitles] " + reason);
  if (error) *error = std::move(reason);
  return std::nullopt;
}

std::int64_t SubtitleTrack::ToMicroseconds(double seconds) {
  // Clamping comes before the scaling, so infinities become finite and the product, at most 9e15,
  // fits the integer. A NaN would pass through the clamp, so callers rule it out first.
  return std::llround(std::clamp(seconds, -kMaxSeconds, kMaxSeconds) * 1e6);
}

std::string SubtitleTrack::TextAt(double seconds) const {
  std::string text;
  if (std::isnan(seconds)) return text;
  const std::int64_t time = ToMicroseconds(seconds);
  // Finds the first cue that starts later than the time; a cue starting exactly then is before it
  // and counts as shown.
  const auto after = std::upper_bound(cues_.begin(), cues_.end(), time,
                                      [](std::int64_t t, const SubtitleCue& cue) { return t < cue.start; });
  // Ends are not sorted, so every cue already started is checked: a long early cue may outlast
  // many later ones.
  for (auto cue = cues_.begin(); cue != after; ++cue) {
    if (cue->end <= time) continue;
    if (!text.empty()) text += '\n';
    text += cue->text;
  }
  return text;
}

SubtitleSpan SubtitleTrack::SpanAt(double seconds) const {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  // This span contains no time at all, so a caller testing Contains looks again at the next time
  // it gets.
  if (std::isnan(seconds)) return SubtitleSpan{kInfinity, kInfinity};
  const std::int64_t time = ToMicroseconds(seconds);
  // The change after the time ends the span and the one before it, or exactly at it, starts it.
  // With changes at 1, 2, 3 and 4 s, 2.5 s gives 2 to 3 and 2 s gives the same.
  const auto next = std::upper_bound(changes_.begin(), changes_.end(), time);
  // Before the first change the span is open to the left, and after the last to the right; a track
  // without cues gives one span open at both ends.
  const double start = next == changes_.begin() ? -kInfinity : static_cast<double>(*(next - 1)) / 1e6;
  const double end = next == changes_.end() ? kInfinity : static_cast<double>(*next) / 1e6;
  return SubtitleSpan{start, end};
}

}  // namespace Platform

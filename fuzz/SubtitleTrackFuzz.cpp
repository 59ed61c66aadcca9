// Arbitrary bytes as a subtitle file: loading never reads outside the buffer or trips the sanitizers, and
// a track that loads answers consistently at and around each of its cues.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "platform/player/SubtitleTrack.h"
#include "platform/player/TextEncoding.h"

namespace {

// An input that begins with a byte below 8 is read in the encoding that byte picks, so the overrides
// get their share; any other input is a file as it would lie on disk, encoding detected.
constexpr std::string_view kEncodings[] = {"WINDOWS-1251", "WINDOWS-1252", "UTF-8",      "UTF-16",
                                           "UTF-16BE",     "CP1250",       "ISO-8859-5", "NO-SUCH-ENCODING"};

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

void CheckSpanAround(const Platform::SubtitleTrack& track, double seconds) {
  const Platform::SubtitleSpan span = track.SpanAt(seconds);
  Check(span.Contains(seconds));
  const std::string text = track.TextAt(seconds);
  if (std::isfinite(span.start)) Check(track.TextAt(span.start) == text);
  if (std::isfinite(span.end)) Check(track.TextAt(span.end - 1e-6) == text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Engine::Log::ClearSinks();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string_view encoding;
  if (!bytes.empty() && static_cast<unsigned char>(bytes.front()) < std::size(kEncodings)) {
    encoding = kEncodings[static_cast<unsigned char>(bytes.front())];
    bytes.remove_prefix(1);
  }
  const auto track = Platform::SubtitleTrack::LoadFromBuffer(bytes, "fuzz.srt", encoding);
  if (!track) return 0;

  const auto& cues = track->Cues();
  for (std::size_t i = 0; i < cues.size(); ++i) {
    const Platform::SubtitleCue& cue = cues[i];
    Check(cue.start >= 0 && cue.start <= cue.end && !cue.text.empty());
    Check(i == 0 || cues[i - 1].start <= cue.start);
    Check(cue.text.find_first_of("\r") == std::string::npos && !cue.text.starts_with('\n'));
    Check(Platform::TextEncoding::IsUtf8(cue.text));
    const double start = static_cast<double>(cue.start) / 1e6;
    const double end = static_cast<double>(cue.end) / 1e6;
    if (cue.start < cue.end) Check(track->TextAt(start).find(cue.text) != std::string::npos);
    for (const double t : {start, end, start - 1e-6, (start + end) / 2}) CheckSpanAround(*track, t);
  }
  for (const double t : {-1.0, 0.0, 1e300}) CheckSpanAround(*track, t);
  for (const double t : {-HUGE_VAL, HUGE_VAL, std::nan("")}) Check(track->TextAt(t).empty());
  return 0;
}

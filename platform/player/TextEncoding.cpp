#include "platform/player/TextEncoding.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <memory>

namespace Platform {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

struct IconvCloser {
  void operator()(void* descriptor) const { iconv_close(static_cast<iconv_t>(descriptor)); }
};

// Russian, Ukrainian and Belarusian letters in code page 1251: the block from 0xC0 and these.
constexpr std::string_view kCyrillicOutsideTheBlock = "\xA1\xA2\xA5\xA8\xAA\xAF\xB2\xB3\xB4\xB8\xBA\xBF";

bool IsCyrillicLetter(char c) {
  return static_cast<unsigned char>(c) >= 0xC0 || kCyrillicOutsideTheBlock.find(c) != std::string_view::npos;
}

}  // namespace

// The length of the well-formed UTF-8 sequence at `i`, or 0 when none starts there. The second byte's
// range rules out overlong forms, surrogates and code points above U+10FFFF.
std::size_t TextEncoding::SequenceAt(std::string_view bytes, std::size_t i) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char lead = s[i];
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() - i < length || s[i + 1] < low || s[i + 1] > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (s[i + k] < 0x80 || s[i + k] > 0xBF) return 0;
  }
  return length;
}

bool TextEncoding::IsUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = SequenceAt(bytes, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string TextEncoding::Repaired(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = SequenceAt(bytes, i);
    if (length == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    out.append(bytes.substr(i, length));
    i += length;
  }
  return out;
}

bool TextEncoding::LooksCyrillic(std::string_view bytes) {
  std::size_t letters = 0, inWords = 0, run = 0;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    if (i < bytes.size() && IsCyrillicLetter(bytes[i])) {
      ++run;
      continue;
    }
    letters += run;
    if (run >= 3) inWords += run;
    run = 0;
  }
  return letters > 0 && inWords * 2 > letters;
}

std::string TextEncoding::Detect(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return "UTF-16LE";
  if (bytes.starts_with("\xFE\xFF")) return "UTF-16BE";
  if (IsUtf8(bytes)) return "UTF-8";
  return LooksCyrillic(bytes) ? "WINDOWS-1251" : "WINDOWS-1252";
}

std::optional<std::string> TextEncoding::ToUtf8(std::string_view bytes, std::string_view encoding,
                                                std::string* error) {
  const std::string from = encoding.empty() ? Detect(bytes) : std::string(encoding);
  std::optional<std::string> text;
  if (from == "UTF-8" && IsUtf8(bytes)) {
    text.emplace(bytes);
  } else {
    text = Convert(bytes, from, error);
  }
  // iconv lets some ill-formed sequences through (a UTF-8 "conversion" of surrogates and five-byte
  // forms, for one): what leaves here is well-formed whatever it was given.
  if (text && !IsUtf8(*text)) *text = Repaired(*text);
  if (text && text->starts_with(kByteOrderMark)) text->erase(0, kByteOrderMark.size());
  return text;
}

std::optional<std::string> TextEncoding::Convert(std::string_view bytes, const std::string& from,
                                                 std::string* error) {
  const iconv_t opened = iconv_open("UTF-8", from.c_str());
  if (opened == reinterpret_cast<iconv_t>(-1)) {
    if (error) *error = "the encoding \"" + from + "\" is not known";
    return std::nullopt;
  }
  const std::unique_ptr<void, IconvCloser> descriptor(opened);

  // iconv's signature takes the input as writable; it only reads it.
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  std::string out;
  std::array<char, 4096> chunk;
  bool flushing = false;
  for (;;) {
    char* next = chunk.data();
    std::size_t outLeft = chunk.size();
    const std::size_t result = flushing ? iconv(opened, nullptr, nullptr, &next, &outLeft)
                                        : iconv(opened, &in, &inLeft, &next, &outLeft);
    const int failure = errno;
    out.append(chunk.data(), static_cast<std::size_t>(next - chunk.data()));
    if (result != static_cast<std::size_t>(-1)) {
      if (flushing) break;
      flushing = true;
      continue;
    }
    if (failure == E2BIG) continue;
    if (flushing || inLeft == 0) break;
    // A byte the encoding does not define (EILSEQ) is replaced and passed over; a sequence cut off by the
    // end of the file (EINVAL) ends the text.
    out += kReplacement;
    if (failure == EINVAL) {
      inLeft = 0;
    } else {
      ++in;
      --inLeft;
    }
  }
  return out;
}

}  // namespace Platform

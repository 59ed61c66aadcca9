/*
 * Turns integers and floating-point values into text under .NET-style format strings. The
 * specifier is parsed, the value is reduced to a Number (digit string, decimal scale, sign), and
 * AppendStandard or AppendCustom rounds that string and writes it; plain decimal and hexadecimal
 * integers skip Number. Rounding has to come before writing, because it can change the scale and
 * the sign as well as the digits. A false return means the specifier was refused, and out is left
 * as it was.
 */
#include "engine/core/NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <type_traits>
#include <vector>

namespace Engine {

namespace {

constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kPositiveInfinity = "\u221E";
constexpr std::string_view kNegativeInfinity = "-\u221E";
constexpr std::string_view kPerMille = "\u2030";
constexpr int kDefaultDecimals = 2;
constexpr int kDefaultExponentDecimals = 6;
constexpr int kMaxPrecision = 999'999'999;
constexpr int kGroupSize = 3;

// No double or float has more significant digits than these, nor more digits after the point, so
// asking std::to_chars for more would only add zeros.
constexpr int kMaxSignificantDigits = 800;
constexpr int kMaxFractionalDigits = 1100;

// A decimal number as a digit string: value = 0.digits × 10^scale. Zero has no digits.
struct Number {
  // 123.45 is "12345" with scale 3, and 0.0012 is "12" with scale -2.
  std::string digits;
  int scale = 0;
  bool negative = false;
  // Digits of a float or double are already correctly rounded where they end.
  bool floating = false;

  int Count() const { return static_cast<int>(digits.size()); }
  char At(int i) const { return i >= 0 && i < Count() ? digits[i] : '\0'; }
  // The digit at cur, moving on, or '0' once the digits are used up.
  char NextOrZero(int& cur) const { return cur < Count() ? digits[cur++] : '0'; }
};

struct Specifier {
  bool valid = true;
  char letter = '\0';  // '\0' for a custom format
  int precision = -1;  // -1 when none is given
};

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A letter with optional digits is a standard format; anything else is a custom one.
Specifier ParseSpecifier(std::string_view formatSpec) {
  if (formatSpec.empty()) return {true, 'G', -1};
  if (!IsLetter(formatSpec[0])) return {};
  long long precision = 0;
  std::size_t i = 1;
  for (; i < formatSpec.size() && IsDigit(formatSpec[i]); ++i) {
    precision = precision * 10 + (formatSpec[i] - '0');
    // Checked at each digit, so a long run is refused before it can overflow.
    if (precision > kMaxPrecision) return {false};
  }
  if (i < formatSpec.size()) return {};
  return {true, formatSpec[0], i == 1 ? -1 : static_cast<int>(precision)};
}

// Reads the length from the UTF-8 lead byte: 0xE2 starts a sequence of 3. The cap at the bytes
// left keeps a cut-off sequence from running past the text.
std::size_t CodePointLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return std::min(length, text.size() - at);
}

// Keeps the first pos digits, rounding half up on the digit string unless it was already rounded there.
void Round(Number& number, int pos, bool correctlyRounded) {
  // i stops at pos or at the end of the digits, whichever comes first; a negative pos leaves it at
  // 0, so the number becomes zero.
  int i = 0;
  while (i < pos && number.At(i) != '\0') ++i;
  // The carry runs back over nines: "996" cut to 2 digits loses both and, with none left to raise,
  // becomes "1" with the scale one higher, so 9.96 turns into 10.
  if (i == pos && !correctlyRounded && number.At(i) >= '5') {
    while (i > 0 && number.digits[i - 1] == '9') --i;
    if (i > 0) {
      ++number.digits[i - 1];
    } else {
      ++number.scale;
      number.digits[0] = '1';
      i = 1;
    }
  } else {
    while (i > 0 && number.digits[i - 1] == '0') --i;
  }
  // With nothing left, the number takes the form of zero that the writers test for: no digits and
  // scale 0.
  if (i == 0) {
    // An integer has no negative zero; a float or double keeps its sign.
    if (!number.floating) number.negative = false;
    number.scale = 0;
  }
  number.digits.resize(static_cast<std::size_t>(i));
}

void AppendExponent(std::string& out, int value, char symbol, int minDigits, bool positiveSign) {
  out += symbol;
  if (value < 0) {
    out += '-';
    value = -value;
  } else if (positiveSign) {
    out += '+';
  }
  const std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < minDigits) out.append(minDigits - digits.size(), '0');
  out += digits;
}

void AppendFixed(std::string& out, const Number& number, int decimals, bool grouped) {
  int digPos = number.scale;
  int cur = 0;
  if (digPos > 0) {
    for (int i = 0; i < digPos; ++i) {
      // A comma goes in where the whole digits still to come are a multiple of three: with scale 7
      // at i = 1 and 4, as in 1,234,567.
      if (grouped && i > 0 && (digPos - i) % kGroupSize == 0) out += ',';
      out += number.NextOrZero(cur);
    }
    digPos = 0;
  } else {
    out += '0';
  }
  if (decimals <= 0) return;
  out += '.';
  if (digPos < 0) {
    const int zeros = std::min(-digPos, decimals);
    out.append(static_cast<std::size_t>(zeros), '0');
    decimals -= zeros;
  }
  for (; decimals > 0; --decimals) out += number.NextOrZero(cur);
}

// digits includes the one before the point, so 1234.5 with 7 gives "1.234500E+003".
void AppendScientific(std::string& out, const Number& number, int digits, char symbol) {
  int cur = 0;
  out += number.NextOrZero(cur);
  if (digits != 1) out += '.';
  while (--digits > 0) out += number.NextOrZero(cur);
  // The stored form is 0.d and the written one d.d, hence scale - 1; zero has scale 0 and would
  // otherwise show an exponent of -1.
  AppendExponent(out, number.digits.empty() ? 0 : number.scale - 1, symbol, 3, true);
}

void AppendGeneral(std::string& out, const Number& number, int maxDigits, char symbol) {
  int digPos = number.scale;
  // Small values stay plain down to scale -3: 0.0001 is written out, 0.00001 becomes "1E-05".
  const bool scientific = digPos > maxDigits || digPos < -3;
  if (scientific) digPos = 1;
  int cur = 0;
  if (digPos > 0) {
    for (; digPos > 0; --digPos) out += number.NextOrZero(cur);
  } else {
    out += '0';
  }
  if (number.At(cur) != '\0' || digPos < 0) {
    out += '.';
    for (; digPos < 0; ++digPos) out += '0';
    while (number.At(cur) != '\0') out += number.digits[cur++];
  }
  if (scientific) AppendExponent(out, number.scale - 1, symbol, 2, true);
}

// The standard formats C, E, F, G, N, P and R; maxDigits is the precision asked for, or -1.
bool AppendStandard(std::string& out, Number& number, char letter, int maxDigits) {
  const bool alreadyRounded = number.floating;
  switch (letter) {
    case 'C':
    case 'c':
      if (maxDigits < 0) maxDigits = kDefaultDecimals;
      // The cut lies after the whole digits plus the decimals: 123.456 has scale 3, so two
      // decimals keep 5 digits.
      Round(number, number.scale + maxDigits, alreadyRounded);
      out += number.negative ? "-$" : "$";
      AppendFixed(out, number, maxDigits, true);
      return true;
    case 'F':
    case 'f':
    case 'N':
    case 'n':
      if (maxDigits < 0) maxDigits = kDefaultDecimals;
      Round(number, number.scale + maxDigits, alreadyRounded);
      if (number.negative) out += '-';
      AppendFixed(out, number, maxDigits, Upper(letter) == 'N');
      return true;
    case 'E':
    case 'e':
      if (maxDigits < 0) maxDigits = kDefaultExponentDecimals;
      // The precision counts digits after the point, while Round and AppendScientific count the
      // leading one as well.
      ++maxDigits;
      Round(number, maxDigits, alreadyRounded);
      if (number.negative) out += '-';
      AppendScientific(out, number, maxDigits, letter);
      return true;
    case 'G':
    case 'g':
      if (maxDigits < 1) maxDigits = number.Count();
      Round(number, maxDigits, alreadyRounded);
      if (number.negative) out += '-';
      AppendGeneral(out, number, maxDigits, letter == 'G' ? 'E' : 'e');
      return true;
    case 'P':
    case 'p':
      if (maxDigits < 0) maxDigits = kDefaultDecimals;
      // Moving the point multiplies by 100 without touching the digits. Doing it before Round
      // makes the decimals count on the percentage: 0.125 at two decimals gives "12.50%".
      number.scale += 2;
      Round(number, number.scale + maxDigits, alreadyRounded);
      if (number.negative) out += '-';
      AppendFixed(out, number, maxDigits, true);
      out += '%';
      return true;
    case 'R':
    case 'r':
      return number.floating && AppendStandard(out, number, letter == 'R' ? 'G' : 'g', maxDigits);
    default:
      return false;
  }
}

// Where a custom format's sections begin: 0 positive, 1 negative, 2 zero. A missing or empty section
// falls back to the first.
std::size_t FindSection(std::string_view format, int section) {
  if (section == 0) return 0;
  std::size_t src = 0;
  while (src < format.size()) {
    const char ch = format[src++];
    // Semicolons inside quotes or after a backslash are text and do not end a section.
    if (ch == '\'' || ch == '"') {
      while (src < format.size() && format[src++] != ch) {
      }
    } else if (ch == '\\') {
      if (src < format.size()) ++src;
    } else if (ch == ';' && --section == 0) {
      // In "0.0;(0.0);zero" section 1 begins at index 4 and section 2 at index 10.
      return src < format.size() && format[src] != ';' ? src : 0;
    }
  }
  return 0;
}

// What the first pass over a custom section learns: how many digit placeholders, where the point is,
// grouping, scaling and whether it is scientific.
struct Section {
  // For "#,##0.00" digitCount ends at 6, decimalPos at 4, firstDigit at 3 (placeholders before the
  // first '0') and lastDigit at 6 (placeholders up to and including the last '0').
  int digitCount = 0;
  int decimalPos = -1;
  int firstDigit = INT_MAX;
  int lastDigit = 0;
  bool scientific = false;
  bool thousandSeps = false;
  int scaleAdjust = 0;
};

Section ScanSection(std::string_view format, std::size_t src) {
  Section s;
  int thousandPos = -1;
  int thousandCount = 0;
  while (src < format.size()) {
    const char ch = format[src++];
    if (ch == ';') break;
    switch (ch) {
      case '#':
        ++s.digitCount;
        break;
      case '0':
        if (s.firstDigit == INT_MAX) s.firstDigit = s.digitCount;
        ++s.digitCount;
        s.lastDigit = s.digitCount;
        break;
      case '.':
        if (s.decimalPos < 0) s.decimalPos = s.digitCount;
        break;
      case ',':
        if (s.digitCount > 0 && s.decimalPos < 0) {
          if (thousandPos >= 0) {
            // An equal count means no placeholder since the last comma, so the run goes on;
            // otherwise the earlier comma stood between placeholders and asks for grouping.
            if (thousandPos == s.digitCount) {
              ++thousandCount;
              break;
            }
            s.thousandSeps = true;
          }
          thousandPos = s.digitCount;
          thousandCount = 1;
        }
        break;
      case '%':
        s.scaleAdjust += 2;
        break;
      case '\'':
      case '"':
        while (src < format.size() && format[src++] != ch) {
        }
        break;
      case '\\':
        if (src < format.size()) ++src;
        break;
      case 'E':
      case 'e':
        if ((src < format.size() && format[src] == '0') ||
            (src + 1 < format.size() && (format[src] == '+' || format[src] == '-') &&
             format[src + 1] == '0')) {
          // These zeros set the exponent's width, so they are skipped rather than counted as digit
          // placeholders.
          while (++src < format.size() && format[src] == '0') {
          }
          s.scientific = true;
        }
        break;
      default:
        // The per mille sign takes three bytes in UTF-8 and ch was the first, so the match starts
        // one back and src then skips the other two.
        if (format.substr(src - 1).starts_with(kPerMille)) {
          s.scaleAdjust += 3;
          src += kPerMille.size() - 1;
        }
        break;
    }
  }
  // Without a point the number ends after the last placeholder. This must be settled before the
  // comma test: in "0,," both positions are 1, so two commas shift the scale by -6 and 1234567
  // shows as 1.
  if (s.decimalPos < 0) s.decimalPos = s.digitCount;
  if (thousandPos >= 0) {
    // Commas right before the point scale by thousands; anywhere else they ask for grouping.
    if (thousandPos == s.decimalPos) {
      s.scaleAdjust -= thousandCount * 3;
    } else {
      s.thousandSeps = true;
    }
  }
  return s;
}

// Writes an exponent part ("E+00", "e-0", "E0") at src, just after its letter; returns false when the
// letter is a plain character instead.
bool AppendCustomExponent(std::string& out, std::string_view format, std::size_t& src, char symbol,
                          int exponent) {
  bool positiveSign = false;
  int minDigits = 0;
  if (src < format.size() && format[src] == '0') {
    ++minDigits;
  } else if (src + 1 < format.size() && format[src] == '+' && format[src + 1] == '0') {
    positiveSign = true;
  } else if (!(src + 1 < format.size() && format[src] == '-' && format[src + 1] == '0')) {
    return false;
  }
  while (++src < format.size() && format[src] == '0') ++minDigits;
  AppendExponent(out, exponent, symbol, std::min(minDigits, 10), positiveSign);
  return true;
}

// Works in two passes: ScanSection measures the section so that the number can be scaled and
// rounded, then the section is walked again to fill placeholders and copy text. The sign picks the
// section, and rounding to zero can change it once.
void AppendCustom(std::string& out, Number& number, std::string_view format) {
  std::size_t section = FindSection(format, number.digits.empty() ? 2 : number.negative ? 1 : 0);
  Section s;
  while (true) {
    s = ScanSection(format, section);
    if (!number.digits.empty()) {
      number.scale += s.scaleAdjust;
      // In scientific form the digits are spread over all placeholders; otherwise the cut lies as
      // many places after the point as the section has placeholders there. Passing false rounds
      // half up for floats too.
      Round(number, s.scientific ? s.digitCount : number.scale + s.digitCount - s.decimalPos, false);
      // A value that rounds to zero takes the zero section, when there is one.
      if (number.digits.empty()) {
        const std::size_t zeroSection = FindSection(format, 2);
        if (zeroSection != section) {
          section = zeroSection;
          // The next round finds no digits and takes the other branch, so the scale is not
          // adjusted twice and the loop ends.
          continue;
        }
      }
    } else {
      if (!number.floating) number.negative = false;
      number.scale = 0;
    }
    break;
  }

  // From here positions count from the point: 1 is the units digit, 0 the first decimal, negatives
  // lie further right. Zeros are forced from firstDigit down to just above lastDigit; "#,##0.00"
  // gives 1 and -2.
  const int firstDigit = s.firstDigit < s.decimalPos ? s.decimalPos - s.firstDigit : 0;
  const int lastDigit = s.lastDigit > s.decimalPos ? s.decimalPos - s.lastDigit : 0;
  int digPos = s.scientific ? s.decimalPos : std::max(number.scale, s.decimalPos);
  // Digits beyond the placeholders left of the point (> 0), or placeholders left without digits (< 0).
  int adjust = s.scientific ? 0 : number.scale - s.decimalPos;

  // Digit positions, counted from the point, after which a group separator goes.
  std::vector<int> separators;
  if (s.thousandSeps) {
    // Seven whole digits give positions 3 and 6; three give none, since the test is strict and no
    // comma may lead.
    const int digitsShown = std::max(firstDigit, digPos + std::min(adjust, 0));
    for (int position = kGroupSize; digitsShown > position; position += kGroupSize) {
      separators.push_back(position);
    }
  }
  int separator = static_cast<int>(separators.size()) - 1;

  std::string text;
  const auto appendDigit = [&](char digit) {
    text += digit;
    // At digPos 7 the separator for 6 matches, so the comma follows the first of seven digits.
    // This needs the position of the digit just written, so callers append first and lower digPos
    // afterwards.
    if (separator >= 0 && digPos > 1 && digPos == separators[separator] + 1) {
      text += ',';
      --separator;
    }
  };

  // A negative section brings its own sign, so the minus is added just for the first section. With
  // scale 0 it waits until the text is known not to be empty.
  if (number.negative && section == 0 && number.scale != 0) text += '-';
  bool scientific = s.scientific;
  bool decimalWritten = false;
  int cur = 0;
  std::size_t src = section;
  while (src < format.size()) {
    const char ch = format[src++];
    if (ch == ';') break;
    // Surplus digits go out at the first placeholder or point, so literal text before it stays in
    // front.
    if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
      for (; adjust > 0; --adjust, --digPos) appendDigit(number.NextOrZero(cur));
    }
    switch (ch) {
      case '#':
      case '0': {
        char digit = '\0';
        // Placeholders to the left of the number's first digit: for 5 under "#00" the '#' at
        // position 3 writes nothing, the '0' at 2 writes a zero, and the last one takes the 5.
        if (adjust < 0) {
          ++adjust;
          if (digPos <= firstDigit) digit = '0';
        } else if (number.At(cur) != '\0') {
          digit = number.digits[cur++];
        } else if (digPos > lastDigit) {
          digit = '0';
        }
        if (digit != '\0') appendDigit(digit);
        --digPos;
        break;
      }
      case '.':
        // The point is written once, and only if a decimal is due, so 5 under "0.##" stays "5".
        if (digPos == 0 && !decimalWritten &&
            (lastDigit < 0 || (s.decimalPos < s.digitCount && number.At(cur) != '\0'))) {
          text += '.';
          decimalWritten = true;
        }
        break;
      case '%':
        text += '%';
        break;
      case ',':
        break;
      case '\'':
      case '"':
        while (src < format.size() && format[src] != ch) text += format[src++];
        if (src < format.size()) ++src;
        break;
      case '\\':
        if (src < format.size()) {
          const std::size_t length = CodePointLength(format, src);
          text += format.substr(src, length);
          src += length;
        }
        break;
      case 'E':
      case 'e':
        if (scientific) {
          // 12345 under "0.00E+0" is cut to 123 with scale 5; one placeholder stands before the
          // point, so the exponent is 4 and the text "1.23E+4".
          const int exponent = number.digits.empty() ? 0 : number.scale - s.decimalPos;
          if (AppendCustomExponent(text, format, src, ch, exponent)) {
            scientific = false;
            break;
          }
          text += ch;
        } else {
          // Without digit placeholders before it, "E+0" is plain text.
          text += ch;
          if (src < format.size() && (format[src] == '+' || format[src] == '-')) text += format[src++];
          while (src < format.size() && format[src] == '0') text += format[src++];
        }
        break;
      default: {
        const std::size_t length = CodePointLength(format, src - 1);
        text += format.substr(src - 1, length);
        src += length - 1;
        break;
      }
    }
  }
  // -0.5 under "#.#" becomes "-.5", while a floating negative zero under "#" writes nothing and
  // gets no lone minus.
  if (number.negative && section == 0 && number.scale == 0 && !text.empty()) text.insert(0, "-");
  out += text;
}

// Reads the "d.ddde±x" form of std::to_chars.
void ReadScientific(std::string_view text, Number& number) {
  const std::size_t e = text.find('e');
  for (const char c : text.substr(0, e)) {
    if (IsDigit(c)) number.digits += c;
  }
  std::string_view exponent = text.substr(e + 1);
  if (!exponent.empty() && exponent[0] == '+') exponent.remove_prefix(1);
  int value = 0;
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), value);
  // "1.2345e+03" gives digits 12345 and scale 4, because Number puts the point before the first
  // digit.
  number.scale = value + 1;
}

// Reads the "ddd.ddd" form of std::to_chars.
void ReadFixed(std::string_view text, Number& number) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  number.digits = whole;
  if (point != std::string_view::npos) number.digits += text.substr(point + 1);
  number.scale = static_cast<int>(whole.size());
  // "0.0012" starts as 00012 with scale 1; dropping three zeros leaves 12 with scale -2. When
  // there are just zeros, the search gives npos and the size is used instead.
  const std::size_t leadingZeros = std::min(number.digits.find_first_not_of('0'), number.digits.size());
  number.digits.erase(0, leadingZeros);
  number.scale -= static_cast<int>(leadingZeros);
}

// Must run after the scale is set: a value read as nothing but zeros ends with no digits and scale
// 0, which is how the writers recognise zero.
void TrimTrailingZeros(Number& number) {
  const std::size_t last = number.digits.find_last_not_of('0');
  number.digits.resize(last == std::string::npos ? 0 : last + 1);
  if (number.digits.empty()) number.scale = 0;
}

// The digits of a non-zero finite value: the shortest that read back as the same value
// (precision -1), so many significant digits, or so many digits after the point; all correctly
// rounded, exact ties to even.
template <class T>
void ReadDigits(T value, int precision, bool significant, Number& number) {
  // Fits the longest case: 309 whole digits of the largest double, the point and 1100 decimals
  // make 1410 characters.
  std::array<char, 2048> buffer{};
  char* const first = buffer.data();
  char* const last = first + buffer.size();
  const T magnitude = std::fabs(value);
  if (precision < 0) {
    const auto result = std::to_chars(first, last, magnitude, std::chars_format::scientific);
    ReadScientific(std::string_view(first, result.ptr), number);
  } else if (significant) {
    const int digits = std::min(precision, kMaxSignificantDigits);
    const auto result = std::to_chars(first, last, magnitude, std::chars_format::scientific, digits - 1);
    ReadScientific(std::string_view(first, result.ptr), number);
  } else {
    const int digits = std::min(precision, kMaxFractionalDigits);
    const auto result = std::to_chars(first, last, magnitude, std::chars_format::fixed, digits);
    ReadFixed(std::string_view(first, result.ptr), number);
  }
  TrimTrailingZeros(number);
}

template <class T>
bool AppendFloating(std::string& out, T value, std::string_view formatSpec) {
  constexpr bool single = std::is_same_v<T, float>;
  // Custom formats take the value to this many significant digits first, then round the digit
  // string half away from zero, as .NET does.
  constexpr int customDigits = single ? 7 : 15;
  // The shortest form switches to an exponent only past the digits a round trip may need.
  constexpr int roundTripDigits = single ? 9 : 17;

  // Handled before the specifier is parsed, so NaN and the infinities give their text even under a
  // format that would be refused.
  if (std::isnan(value)) {
    out += kNaN;
    return true;
  }
  if (std::isinf(value)) {
    out += value < 0 ? kNegativeInfinity : kPositiveInfinity;
    return true;
  }
  const Specifier specifier = ParseSpecifier(formatSpec);
  if (!specifier.valid) return false;

  int precision = specifier.precision;
  bool significant = true;
  switch (Upper(specifier.letter)) {
    case '\0':
      // Fifteen digits of a double hide binary noise: 0.1 + 0.2 reaches AppendCustom as "3" with
      // scale 0.
      precision = customDigits;
      break;
    case 'C':
    case 'F':
    case 'N':
      if (precision < 0) precision = kDefaultDecimals;
      significant = false;
      break;
    case 'E':
      if (precision < 0) precision = kDefaultExponentDecimals;
      ++precision;
      break;
    case 'G':
      if (precision == 0) precision = -1;
      break;
    case 'P':
      if (precision < 0) precision = kDefaultDecimals;
      // AppendStandard moves the point two places to the right, so two more decimals must be read
      // here.
      precision += 2;
      significant = false;
      break;
    case 'R':
      precision = -1;
      break;
    default:
      return false;
  }

  Number number;
  number.negative = std::signbit(value);
  number.floating = true;
  if (value != 0) ReadDigits(value, precision, significant, number);

  if (specifier.letter == '\0') {
    AppendCustom(out, number, formatSpec);
    return true;
  }
  // As a double, 1e16 has scale 17 and is written in full, while 1e17 becomes "1E+17".
  const int maxDigits = precision < 0 ? std::max(number.Count(), roundTripDigits) : specifier.precision;
  return AppendStandard(out, number, specifier.letter, maxDigits);
}

bool AppendInteger(std::string& out, bool negative, std::uint64_t magnitude, std::uint64_t bits,
                   std::string_view formatSpec) {
  const Specifier specifier = ParseSpecifier(formatSpec);
  if (!specifier.valid) return false;
  const char letter = Upper(specifier.letter);

  // G without a precision, or with 0, is written like D. -42 under "D5" gives "-00042", as the
  // precision does not count the sign.
  if (letter == 'G' ? specifier.precision < 1 : letter == 'D') {
    const std::string digits = std::to_string(magnitude);
    if (negative) out += '-';
    if (static_cast<int>(digits.size()) < specifier.precision) {
      out.append(specifier.precision - digits.size(), '0');
    }
    out += digits;
    return true;
  }
  if (letter == 'X') {
    std::array<char, 16> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), bits, 16);
    std::string digits(buffer.data(), result.ptr);
    if (specifier.letter == 'X') std::transform(digits.begin(), digits.end(), digits.begin(), Upper);
    if (static_cast<int>(digits.size()) < specifier.precision) {
      out.append(specifier.precision - digits.size(), '0');
    }
    out += digits;
    return true;
  }

  Number number;
  number.negative = negative;
  // Zero keeps an empty digit string; otherwise the scale equals the digit count, because the
  // point follows the last digit.
  if (magnitude != 0) number.digits = std::to_string(magnitude);
  number.scale = number.Count();
  if (specifier.letter == '\0') {
    AppendCustom(out, number, formatSpec);
    return true;
  }
  std::string text;
  if (!AppendStandard(text, number, specifier.letter, specifier.precision)) return false;
  out += text;
  return true;
}

}  // namespace

bool AppendSigned(std::string& out, std::int64_t value, int bytes, std::string_view formatSpec) {
  const auto bits = static_cast<std::uint64_t>(value);
  // Eight bytes are a case apart because shifting a 64-bit value by 64 is undefined. The mask
  // drops the sign extension, so -1 in one byte gives "FF" under "X" and not sixteen Fs.
  const std::uint64_t mask = bytes >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * bytes)) - 1;
  // Negating in unsigned arithmetic also works for the lowest int64, whose magnitude 2^63 does not
  // fit the signed type.
  const std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - bits : bits;
  return AppendInteger(out, value < 0, magnitude, bits & mask, formatSpec);
}

bool AppendUnsigned(std::string& out, std::uint64_t value, std::string_view formatSpec) {
  return AppendInteger(out, false, value, value, formatSpec);
}

// Stays in float so that the shortest digits are the float's own: 0.1f gives "0.1", where widening
// to double would give "0.10000000149011612".
bool AppendFloat(std::string& out, float value, std::string_view formatSpec) {
  return AppendFloating(out, value, formatSpec);
}

bool AppendDouble(std::string& out, double value, std::string_view formatSpec) {
  return AppendFloating(out, value, formatSpec);
}

}  // namespace Engine

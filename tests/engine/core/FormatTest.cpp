/*
 * Pins down the exact text that Format produces for composite format strings: items, alignment,
 * standard and custom number formats, and types that print through their own EnumName or ToString.
 * Most tests hand a table of actual and expected strings to ExpectAll. The fixture swaps the
 * global log sinks for a capturing one, so tests can also assert that good formats log nothing and
 * that a malformed one logs a single fault while its text is kept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CaptureLogSink.h"
#include "engine/core/Color.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace {

using Engine::Format;

// The one-byte underlying type matters: hexadecimal output takes its width from it, so Dark prints
// as C8 and not as 000000C8.
enum class Shade : std::uint8_t { Light = 1, Dark = 200 };

// Values outside the switch have no name, which is how the cast 7 below comes to print as its
// number.
std::string_view EnumName(Shade shade) {
  switch (shade) {
    case Shade::Light:
      return "Light";
    case Shade::Dark:
      return "Dark";
  }
  return "";
}

struct Temperature {
  double celsius;
};

std::string ToString(const Temperature& t, std::string_view formatSpec) {
  return Format(formatSpec.empty() ? "{0} C" : "{0:" + std::string(formatSpec) + "} C", t.celsius);
}

struct Case {
  std::string actual;
  std::string expected;
};

class FormatTest : public testing::Test {
 protected:
  FormatTest() {
    // Sinks are global, so the existing ones are removed first and put back by the destructor.
    Engine::Log::ClearSinks();
    Engine::Log::AddSink(log);
  }
  ~FormatTest() override { Engine::Log::ResetSinks(); }

  void ExpectAll(const std::vector<Case>& cases) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      // The table's comparisons share one source line, so the index is what identifies a failing
      // case.
      SCOPED_TRACE("case " + std::to_string(i));
      EXPECT_EQ(cases[i].actual, cases[i].expected);
    }
  }

  std::shared_ptr<Engine::CaptureLogSink> log = std::make_shared<Engine::CaptureLogSink>();
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST_F(FormatTest, WritesTheAppsFormatStringsVerbatim) {
  // With "0." no digit follows the point, so the point itself is dropped and 59.6 prints as 60.
  ExpectAll({
      {Format("<mspace=25>{0:00}:{1:00}</mspace>", 3, 7), "<mspace=25>03:07</mspace>"},
      {Format("R:{0:0.00} G:{1:0.00} B:{2:0.00}", 0.5f, 1.0f, 0.125f), "R:0.50 G:1.00 B:0.13"},
      {Format("{0:0.} fps", 59.6f), "60 fps"},
      {Format("Continuing here {0}", 0.35f), "Continuing here 0.35"},
      {Format("[DeviceCameraManager][SetFocusMode] Successfully set focus mode to: {0}",
              Engine::LogLevel::Warning),
       "[DeviceCameraManager][SetFocusMode] Successfully set focus mode to: Warning"},
      {Format("Accepted: {0}, shown: {1}", true, false), "Accepted: True, shown: False"},
      {Format("no items, 100% plain"), "no items, 100% plain"},
  });
  EXPECT_TRUE(log->Entries().empty());
}

TEST_F(FormatTest, ItemsEscapesAndAlignment) {
  // A positive width pads on the left and a negative one on the right, and text longer than the
  // width is not cut. Doubled braces are taken from the left: "{{{0}}}" is an escaped brace, the
  // item and another escaped brace, giving {7}.
  ExpectAll({
      {Format("{1} {0} {1}", "a", "b"), "b a b"},
      {Format("{{0}} {{{0}}}", 7), "{0} {7}"},
      {Format("}}{{"), "}{"},
      {Format("[{0,5}][{0,-5}]", 42), "[   42][42   ]"},
      {Format("[{0, 6:0.0}]", 3.14159), "[   3.1]"},
      {Format("[{0 ,3}][{0 }]", 5), "[  5][5]"},
      {Format("[{0,2}]", 12345), "[12345]"},
      // Width counts characters, not bytes.
      {Format("[{0,3}][{1,-3}]", kInfinity, "é"), "[  \u221E][é  ]"},
      {Format("{0:}", 5), "5"},
  });
}

TEST_F(FormatTest, TextBooleansCharactersAndEnumerations) {
  const std::string owned = "owned";
  const std::string_view view = "view";
  const char* missing = nullptr;
  // Text and booleans ignore a format, and a null C string prints as nothing. For enumerations D
  // gives the number and X pads to the size of the underlying type: Error is 2 and prints as
  // 00000002.
  ExpectAll({
      {Format("{0}|{1}|{2}|{3}|{4}", owned, view, "literal", 'x', missing), "owned|view|literal|x|"},
      {Format("{0:0.00}", "text ignores its format"), "text ignores its format"},
      {Format("{0:X}", true), "True"},
      {Format("{0} {0:G} {0:F} {0:D} {0:X}", Engine::LogLevel::Error), "Error Error Error 2 00000002"},
      {Format("{0} {0:d} {0:x}", Shade::Dark), "Dark 200 C8"},
      // A value without a name prints as its number.
      {Format("{0}", static_cast<Shade>(7)), "7"},
  });
}

TEST_F(FormatTest, ClassesPrintThroughTheirToString) {
  // The item's format goes to the type's own ToString, which applies it to each component, as F1
  // does for the vector.
  ExpectAll({
      {Format("{0}", Engine::Vector3(1.0f, 2.5f, -3.0f)), "(1.00, 2.50, -3.00)"},
      {Format("{0:F1}", Engine::Vector3(1.0f, 2.5f, -3.0f)), "(1.0, 2.5, -3.0)"},
      {Format("{0}", Engine::Vector2(0.5f, -0.25f)), "(0.50, -0.25)"},
      {Format("{0}", Engine::Color(1.0f, 0.5f, 0.0f)), "RGBA(1.000, 0.500, 0.000, 1.000)"},
      {Format("{0}", Engine::Rect(0.0f, 0.5f, 1.0f, 2.0f)), "(x:0.00, y:0.50, width:1.00, height:2.00)"},
      {Format("{0}", Engine::Quaternion::Identity), "(0.00000, 0.00000, 0.00000, 1.00000)"},
      {Format("{0} / {0:0.0}", Temperature{21.25}), "21.25 C / 21.3 C"},
  });
}

TEST_F(FormatTest, Integers) {
  // D5 pads the digits to five without counting the sign, so -42 becomes -00042. G3 turns 12345
  // into 1.23E+04 because its five integer digits exceed the three asked for, while G10 leaves 123
  // as it is. P multiplies by a hundred first.
  ExpectAll({
      {Format("{0} {1}", std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::uint64_t>::max()),
       "-9223372036854775808 18446744073709551615"},
      {Format("{0} {1} {2}", std::int8_t{-128}, std::uint8_t{255}, short{-7}), "-128 255 -7"},
      {Format("{0:D5} {1:D5} {1:D}", 42, -42), "00042 -00042 -42"},
      {Format("{0:X} {0:x4} {1:X}", 255, 0xDEADBEEFu), "FF 00ff DEADBEEF"},
      // Negative values in hexadecimal are shown in the width of their type.
      {Format("{0:X} {1:X} {2:X} {3:X}", std::int8_t{-1}, std::int16_t{-1}, -1, std::int64_t{-1}),
       "FF FFFF FFFFFFFF FFFFFFFFFFFFFFFF"},
      {Format("{0:N} {1:N0} {2:N1}", 1234567, -1234567, 999), "1,234,567.00 -1,234,567 999.0"},
      {Format("{0:F} {1:F1}", 5, -5), "5.00 -5.0"},
      {Format("{0:E} {0:E2} {1:e2}", 12345, 12355), "1.234500E+004 1.23E+004 1.24e+004"},
      {Format("{0:G} {0:G3} {1:G10}", 12345, 123), "12345 1.23E+04 123"},
      {Format("{0:P} {1:P0}", 1, -2), "100.00% -200%"},
      {Format("{0:C} {1:C}", 1234, -5), "$1,234.00 -$5.00"},
  });
}

TEST_F(FormatTest, CustomFormats) {
  // Two commas before the point divide 1234567890 by a million, and 1234.56789 rounds to 1235. A #
  // writes no digit for a zero, so 0.001 under "#.##" leaves nothing at all. Percent scales by 100
  // and per mille by 1000. E+ writes the exponent's sign in either case, E- and a bare e only when
  // it is negative. A negative value that rounds to zero keeps its minus.
  ExpectAll({
      {Format("{0:#,##0} {0:#,#}", 1234567), "1,234,567 1,234,567"},
      // Commas before the point divide by a thousand each.
      {Format("{0:0,,} {1:#,##0,}", 1234567890, 1234567), "1235 1,235"},
      {Format("{0:00.00} {1:00000}", 5, -42), "05.00 -00042"},
      {Format("[{0:#}] [{1:#.##}] [{2:#.##}]", 0, 0.0, 0.001), "[] [] []"},
      {Format("{0:0.###} {1:0.###}", 1.5, 2.0), "1.5 2"},
      {Format("{0:0;(0);zero} {1:0;(0);zero} {2:0;(0);zero}", 5, -5, 0), "5 (5) zero"},
      // An empty negative section falls back to the first, sign included.
      {Format("{0:0;;zero}", -5), "-5"},
      {Format("{0:'#'0} {0:\\#0} {0:\"x\"0}", 5), "#5 #5 x5"},
      {Format("{0:0%} {1:0.0%} {0:0\u2030}", 5, 0.123), "500% 12.3% 5000\u2030"},
      {Format("{0:0.00E+00} {0:0.0e0} {1:0E-00}", 12345, 0.00123), "1.23E+04 1.2e4 1E-03"},
      {Format("{0:abc}", 5), "abc"},
      {Format("{0:0.0} {1:0.0}", -0.04, -0.0), "-0.0 -0.0"},
      {Format("{0:0}", -0.4), "-0"},
  });
}

TEST_F(FormatTest, CustomFormatsRoundTheShortDigitStringHalfAwayFromZero) {
  // As a double 2.675 lies slightly below its written value, but cut to fifteen digits it is 2.675
  // again, and the half rounds up to 2.68. In the last case 0.1 + 0.2 loses its trailing 4 in the
  // same way, and the places beyond fill with zeros.
  ExpectAll({
      {Format("{0:0.00}", 2.675), "2.68"},
      {Format("{0:0.00}", 2.675f), "2.68"},
      {Format("{0:0.00}", 0.125), "0.13"},
      {Format("{0:0.00}", 1.005), "1.01"},
      {Format("{0:0.}", 2.5), "3"},
      {Format("{0:0.}", -2.5f), "-3"},
      // A float first becomes seven significant digits, a double fifteen.
      {Format("{0:0.000000000}", 0.3f), "0.300000000"},
      {Format("{0:0.00000000000000000}", 0.1 + 0.2), "0.30000000000000000"},
  });
}

TEST_F(FormatTest, StandardFormatsRoundTheExactValue) {
  // Here the stored binary value decides, so 2.675 gives 2.67 where the custom format gives 2.68.
  // True ties go to the even digit: 0.125 becomes 0.12, and 0.5, 1.5 and 2.5 become 0, 2 and 2. G
  // changes to exponent form by size: 0.0001234 stays plain, 0.00001234 does not.
  ExpectAll({
      {Format("{0:F2} {1:F2} {2:F2}", 2.675, 1.005, 0.125), "2.67 1.00 0.12"},
      {Format("{0:F0} {1:F0} {2:F0}", 0.5, 1.5, 2.5), "0 2 2"},
      {Format("{0:F2} {0:N2}", -0.001), "-0.00 -0.00"},
      {Format("{0:F20}", 0.1), "0.10000000000000000555"},
      {Format("{0:F}", 1e20), "100000000000000000000.00"},
      {Format("{0:E} {0:e4} {0:E0}", 12345.6789), "1.234568E+004 1.2346e+004 1E+004"},
      {Format("{0:G7} {1:G7}", 12345.6789, 123456789.0), "12345.68 1.234568E+08"},
      {Format("{0:G3} {1:G2}", 0.0001234, 0.00001234), "0.000123 1.2E-05"},
      {Format("{0:N} {1:N4}", 12345.6789, 123456789.0), "12,345.68 123,456,789.0000"},
      {Format("{0:P1} {1:P}", 0.1234, 0.5f), "12.3% 50.00%"},
      {Format("{0:R} {1:R} {0:G0}", 0.1, 0.1f), "0.1 0.1 0.1"},
  });
}

TEST_F(FormatTest, FloatsInShortestRoundTripForm) {
  // Digits stop as soon as the value reads back the same in its own type, so a third as a float
  // needs eight. The change to exponent form depends on the type as well: 1e9f is written 1E+09,
  // while the double 1e15 is still written out.
  ExpectAll({
      {Format("{0} {1} {2}", 0.35f, 0.1 + 0.2, 1.0f / 3.0f), "0.35 0.30000000000000004 0.33333334"},
      {Format("{0} {1} {2}", 1e-5, 1e-5f, 0.0001), "1E-05 1E-05 0.0001"},
      {Format("{0} {1} {2}", 123456789.0, 1e15, 1e17), "123456789 1000000000000000 1E+17"},
      {Format("{0} {1}", 1e9f, 16777216.0f), "1E+09 16777216"},
      {Format("{0} {1} {2}", -0.0, 100.0, 1.5e300), "-0 100 1.5E+300"},
      {Format("{0} {1}", 5e-324, std::numeric_limits<float>::max()), "5E-324 3.4028235E+38"},
      {Format("{0} {1} {2}", kNaN, kInfinity, -kInfinity), "NaN \u221E -\u221E"},
      // Whatever the format, these keep their symbols.
      {Format("{0:0.00} {1:F2} {2:E}", kNaN, kInfinity, -std::numeric_limits<float>::infinity()),
       "NaN \u221E -\u221E"},
  });
}

TEST_F(FormatTest, TwentyThreeArguments) {
  // Eleven name and value pairs plus a closing word make the indexes 0 to 22, so two-digit indexes
  // and a mix of argument types are covered in one call.
  const std::string text = Format(
      "{0}: {1},\n {2}: {3},\n {4}: {5},\n {6}: {7},\n {8}: {9},\n {10}: {11},\n {12}: {13},\n {14}: {15},\n "
      "{16}: {17},\n {18}: {19},\n {20}: {21},\n {22}",
      "a", 1, "b", 2.5f, "c", true, "d", 'x', "e", -4, "f", 0.125, "g", Engine::LogLevel::Info, "h", 7u, "i",
      std::int64_t{8}, "j", Shade::Light, "k", Engine::Vector2(1.0f, 2.0f), "end");
  EXPECT_EQ(
      text,
      "a: 1,\n b: 2.5,\n c: True,\n d: x,\n e: -4,\n f: 0.125,\n g: Info,\n h: 7,\n i: 8,\n j: Light,\n "
      "k: (1.00, 2.00),\n end");
  EXPECT_TRUE(log->Entries().empty());
}

TEST_F(FormatTest, MalformedFormatsKeepTheirTextAndLogTheFirstFault) {
  // Each call to Format is wrapped in a function so that it runs inside the loop, after the log is
  // cleared, and not while the table is being built.
  const struct {
    std::function<std::string()> format;
    std::string expected;
    std::string logged;
  } cases[] = {
      {[] { return Format("a } b {0}", 1); }, "a } b 1", "'}' without '{' at 2 in \"a } b {0}\""},
      {[] { return Format("Value: {0", 1); }, "Value: {0", "'{' without '}' at 7 in \"Value: {0\""},
      {[] { return Format("{0} and {5}", 1); }, "1 and {5}",
       "Index 5 out of range for 1 argument(s) at 8 in \"{0} and {5}\""},
      {[] { return Format("{a} {0}", 1); }, "{a} 1", "Invalid format item at 0 in \"{a} {0}\""},
      {[] { return Format("{ 0} {-1} {0,}", 1); }, "{ 0} {-1} {0,}",
       "Invalid format item at 0 in \"{ 0} {-1} {0,}\""},
      {[] { return Format("{0,x}", 1); }, "{0,x}", "Invalid alignment at 0 in \"{0,x}\""},
      {[] { return Format("{0:Z} {1:D2}", 5, 2.5); }, "{0:Z} {1:D2}",
       "Format \"Z\" does not suit argument 0 at 0 in \"{0:Z} {1:D2}\""},
      {[] { return Format("{0:D2} {0:X2}", Shade::Dark); }, "{0:D2} {0:X2}",
       "Format \"D2\" does not suit argument 0 at 0 in \"{0:D2} {0:X2}\""},
      {[] { return Format("{0:{1}}", 5, 6); }, "{0:{1}}", "'{' inside a format item at 0 in \"{0:{1}}\""},
      {[] { return Format("{1000000}", 1); }, "{1000000}", "Invalid format item at 0 in \"{1000000}\""},
      {[] { return Format("} {9} {", 1); }, "} {9} {", "'}' without '{' at 0 in \"} {9} {\""},
  };
  // Positions count from 0 in the format string, so the brace in "a } b {0}" is at 2. Good items
  // are still filled in around a bad one. "} {9} {" holds three faults and logs just the one at 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    log->Clear();
    EXPECT_EQ(c.format(), c.expected);
    // Comparing the whole list also proves that no second error was logged.
    EXPECT_EQ(log->Lines(Engine::LogLevel::Error), std::vector<std::string>{"[Format] " + c.logged});
  }
}

TEST_F(FormatTest, FormatValueWritesOneValue) {
  // Takes the bare format without braces and rounds as Format does with the same custom format.
  EXPECT_EQ(Engine::FormatValue(2.675, "0.00"), "2.68");
  EXPECT_EQ(Engine::FormatValue(7, ""), "7");
  // Must come before the unsuitable format below, whose error is then the only entry counted.
  EXPECT_TRUE(log->Entries().empty());
  // A format that does not suit the value is logged and the value written plainly.
  EXPECT_EQ(Engine::FormatValue(2.5, "D"), "2.5");
  EXPECT_EQ(log->Lines(Engine::LogLevel::Error).size(), 1u);
}

}  // namespace

/*
 * Checks how text of unknown encoding is recognised and turned into UTF-8, with two tables of byte
 * strings. The first test asks Detect for a name and holds IsUtf8 to the same verdict. The second
 * runs ToUtf8 with a detected or a forced encoding, compares the result or the refusal, and feeds
 * each converted text back to IsUtf8. The rows are independent, and SCOPED_TRACE puts a row's
 * description into its failure message.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/player/TextEncoding.h"

namespace Platform {
namespace {

using namespace std::string_literals;

struct DetectCase {
  const char* what;
  // A std::string rather than a C string, because the UTF-16 rows hold zero bytes. Their literals
  // need the s suffix; without it the text would end at the first zero.
  std::string bytes;
  std::string encoding;
};

TEST(TextEncodingTest, DetectsUtf8ByteOrderMarksAndLegacyCodePages) {
  // Some literals are split because a hex escape takes in every hex digit after it: "\xE7"
  // followed directly by "a va" would be read as one longer escape.
  const DetectCase cases[] = {
      {"empty", "", "UTF-8"},
      {"ASCII", "Hello\r\n", "UTF-8"},
      {"UTF-8 letters", "Un caf\xC3\xA9, \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xF0\x9F\x98\x80",
       "UTF-8"},
      {"UTF-8 with its mark",
       "\xEF\xBB\xBF"
       "caf\xC3\xA9",
       "UTF-8"},
      {"UTF-16LE mark", "\xFF\xFEH\0i\0"s, "UTF-16LE"},
      {"UTF-16BE mark", "\xFE\xFF\0H\0i"s, "UTF-16BE"},
      {"French in 1252",
       "D\xE9j\xE0 vu \xE0 l\x92\xE9t\xE9, \xE7"
       "a va ?",
       "WINDOWS-1252"},
      {"German in 1252, two accented letters side by side",
       "Gr\xFC\xDF"
       "e aus K\xF6ln",
       "WINDOWS-1252"},
      {"Spanish in 1252",
       "\xBF"
       "Qu\xE9 pasa, ni\xF1o?",
       "WINDOWS-1252"},
      {"Russian in 1251",
       "\xD1\xFA\xE5\xF8\xFC \xE6\xE5 \xE5\xF9\xB8 \xFD\xF2\xE8\xF5 \xEC\xFF\xE3\xEA\xE8\xF5 "
       "\xF4\xF0\xE0\xED\xF6\xF3\xE7\xF1\xEA\xE8\xF5 \xE1\xF3\xEB\xEE\xEA",
       "WINDOWS-1251"},
      {"Russian with Yo in 1251", "\xA8\xC6\xC8\xCA \xE8 \xB8\xEB\xEA\xE0", "WINDOWS-1251"},
      {"Russian too short to tell", "\xC4\xE0, \xFF", "WINDOWS-1252"},
      {"overlong UTF-8",
       "a\xC0\xAF"
       "b",
       "WINDOWS-1252"},
      {"UTF-8 surrogate",
       "a\xED\xA0\x80"
       "b",
       "WINDOWS-1252"},
      {"beyond U+10FFFF", "a\xF4\x90\x80\x80", "WINDOWS-1252"},
      {"sequence cut off at the end", "caf\xC3", "WINDOWS-1252"},
      {"stray continuation byte", "caf\xA9", "WINDOWS-1252"},
  };
  for (const DetectCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TextEncoding::Detect(c.bytes), c.encoding);
    // Both functions must agree on every row: the empty text, plain ASCII and marked UTF-8 count
    // as UTF-8, while the UTF-16 rows do not.
    EXPECT_EQ(TextEncoding::IsUtf8(c.bytes), c.encoding == "UTF-8");
  }
}

struct ConvertCase {
  const char* what;
  std::string bytes;
  std::string encoding;             // empty: detected
  std::optional<std::string> utf8;  // nothing: refused
};

TEST(TextEncodingTest, ConvertsToUtf8WithoutTheMarkAndKeepsWhatFollowsAnUndefinedByte) {
  // Each malformed byte in the forced UTF-8 rows becomes its own U+FFFD (EF BF BD): the surrogate
  // ED A0 80 gives three, the five-byte form five. The bytes C4 E0 2C 20 FF need the 1251
  // override, since the first test has them detected as 1252.
  const ConvertCase cases[] = {
      {"UTF-8 passes as it is", "caf\xC3\xA9\r\n", "", "caf\xC3\xA9\r\n"},
      {"UTF-8 mark dropped",
       "\xEF\xBB\xBF"
       "caf\xC3\xA9",
       "", "caf\xC3\xA9"},
      {"detected 1252", "caf\xE9", "", "caf\xC3\xA9"},
      {"1252 quotes and dashes", "\x93Oui\x94 \x96 non\x85", "",
       "\xE2\x80\x9COui\xE2\x80\x9D \xE2\x80\x93 non\xE2\x80\xA6"},
      {"detected 1251", "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!", "",
       "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80!"},
      {"1251 by the override", "\xC4\xE0, \xFF", "WINDOWS-1251", "\xD0\x94\xD0\xB0, \xD1\x8F"},
      {"override by another iconv name", "\xC4\xE0", "cp1251", "\xD0\x94\xD0\xB0"},
      {"UTF-16LE with its mark", "\xFF\xFEH\0i\0 \0\xE9\0"s, "", "Hi \xC3\xA9"},
      {"UTF-16BE with its mark", "\xFE\xFF\0H\0i"s, "", "Hi"},
      {"UTF-16LE cut in a character", "\xFF\xFEH\0i"s, "", "H\xEF\xBF\xBD"},
      {"byte 1252 does not define",
       "a\x81"
       "b",
       "",
       "a\xEF\xBF\xBD"
       "b"},
      {"UTF-8 forced on 1252 bytes", "caf\xE9 ok", "UTF-8", "caf\xEF\xBF\xBD ok"},
      {"UTF-8 forced on a surrogate", "a\xED\xA0\x80"
                                       "b",
       "UTF-8", "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                "b"},
      {"UTF-8 forced on a five-byte form", "a\xF8\x88\x80\x80\x80"
                                            "b",
       "UTF-8", "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                "b"},
      {"unknown encoding", "abc", "NO-SUCH-ENCODING", std::nullopt},
  };
  for (const ConvertCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const std::optional<std::string> utf8 = TextEncoding::ToUtf8(c.bytes, c.encoding, &error);
    // Compares optionals, so a refusal matches only nullopt and an empty text would not pass for
    // one.
    EXPECT_EQ(utf8, c.utf8);
    if (utf8) {
      EXPECT_TRUE(TextEncoding::IsUtf8(*utf8));
    } else {
      // The message quotes the encoding as the caller wrote it.
      EXPECT_EQ(error, "the encoding \"" + c.encoding + "\" is not known");
    }
  }
}

}  // namespace
}  // namespace Platform

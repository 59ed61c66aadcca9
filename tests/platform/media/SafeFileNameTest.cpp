/*
 * Turns arbitrary text into a single file or folder name, checked with tables of inputs and
 * results. Of() cleans a whole name and uses the fallback when nothing is left; OfFile() treats
 * the extension separately and falls back only for the part before it.
 */
#include <gtest/gtest.h>

#include "platform/media/SafeFileName.h"

namespace {

using Platform::SafeFileName;

TEST(SafeFileNameTest, NameStaysOneHarmlessPathComponent) {
  // Dots go at both ends and are reduced to one inside, so "../x" becomes "_x" and "a..b" becomes
  // "a.b".
  const std::pair<std::string, std::string> cases[] = {
      {"Vantori", "Vantori"},
      {"My Album 2024", "My Album 2024"},
      {"Ferien äöü 日本", "Ferien äöü 日本"},
      {"../x", "_x"},
      {"a/b", "a_b"},
      {"a\\b", "a_b"},
      {"/etc/passwd", "_etc_passwd"},
      {"..", "fallback"},
      {".", "fallback"},
      {"", "fallback"},
      {"   ", "fallback"},
      {"...hidden", "hidden"},
      {"a..b", "a.b"},
      {"trailing. . ", "trailing"},
      {"tab\there\nnewline\x7f", "tabherenewline"},
      {"a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
      {"\x01\x02", "fallback"},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(SafeFileName::Of(name, "fallback"), expected) << name;
  }
}

TEST(SafeFileNameTest, LongNamesAreCutAtACharacterBoundary) {
  // 'ä' takes two bytes, so the limit falls in the middle of one.
  const std::string name = "a" + [] {
    std::string s;
    for (int i = 0; i < 150; ++i) s += "ä";
    return s;
  }();
  const std::string safe = SafeFileName::Of(name, "fallback");
  EXPECT_LE(safe.size(), SafeFileName::MaxBytes);
  // Cutting back to a whole two-byte character may cost one byte, but no more.
  EXPECT_GE(safe.size(), SafeFileName::MaxBytes - 1);
  EXPECT_EQ(safe, name.substr(0, safe.size()));
  EXPECT_EQ(safe.size() % 2, 1u);  // "a" and whole characters only
}

TEST(SafeFileNameTest, FileKeepsAPlainExtension) {
  // In "..jpg" only a dot stands before the extension, so "stem" takes its place; ".jpg" counts as
  // a name without extension and merely loses its dot.
  const std::pair<std::string, std::string> cases[] = {
      {"Solvey_20240101_120000_000.jpg", "Solvey_20240101_120000_000.jpg"},
      {"clip.MP4", "clip.MP4"},
      {"archive.tar.gz", "archive.tar.gz"},
      {".jpg", "jpg"},
      {"..jpg", "stem.jpg"},
      {"bad:name?.png", "bad_name_.png"},
      {"odd.ext with space", "odd.ext with space"},
      {"noext", "noext"},
      {"x.j/pg", "x.j_pg"},
      {"", "stem"},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(SafeFileName::OfFile(name, "stem"), expected) << name;
  }
}

}  // namespace

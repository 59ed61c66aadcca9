#include <gtest/gtest.h>

#include <string>

#include "engine/ui/TextCase.h"

namespace {

// Accented and non-Latin letters go up as whole characters; what is not valid UTF-8 stays as it is.
TEST(TextCaseTest, UpperCaseKeepsEveryLanguagesLetters) {
  const struct {
    std::string text;
    std::string upper;
  } cases[] = {
      {"Video", "VIDEO"},
      {"Vidéo", "VIDÉO"},
      {"Vídeo", "VÍDEO"},
      {"Straße", "STRASSE"},
      {"", ""},
      {"\xff"
       "abc",
       "\xff"
       "abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(Engine::TextCase::Upper(c.text), c.upper) << c.text;
}

}  // namespace

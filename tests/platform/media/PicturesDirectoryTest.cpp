/*
 * Finds the user's pictures folder by the XDG rules, tested in two layers. The first test sets
 * variables and writes user-dirs.dirs files to check which source wins: an absolute
 * XDG_PICTURES_DIR, then the entry in the file, then Pictures in the home folder. The second gives
 * text straight to the parser, FromUserDirs(), and needs neither files nor environment.
 */
#include <gtest/gtest.h>

#include "platform/media/PicturesDirectory.h"
#include "tests/platform/media/MediaTestFolder.h"

namespace {

namespace fs = std::filesystem;
using Platform::PicturesDirectory;

class PicturesDirectoryTest : public Testing::MediaTestFolder {};

TEST_F(PicturesDirectoryTest, FoundByTheXdgRules) {
  struct Case {
    const char* name;
    const char* picturesVariable;
    bool configHomeVariable;  // user-dirs.dirs in $XDG_CONFIG_HOME rather than ~/.config
    const char* userDirs;     // nullptr: no file
    fs::path expected;
  };
  const fs::path home = Home();
  // Where the variable and the file are both given they name different folders, so the result
  // shows which one was used: "relative variable" has to end at Bilder, "variable wins" must not.
  const Case cases[] = {
      {"variable wins", "/media/pictures", false, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/media/pictures"},
      {"user-dirs under ~/.config", nullptr, false, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home / "Bilder"},
      {"user-dirs under $XDG_CONFIG_HOME", nullptr, true, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       home / "Bilder"},
      {"absolute entry", nullptr, false, "XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
      {"no file", nullptr, false, nullptr, home / "Pictures"},
      {"no pictures entry", nullptr, false, "XDG_MUSIC_DIR=\"$HOME/Musik\"\n", home / "Pictures"},
      {"empty variable", "", false, nullptr, home / "Pictures"},
      {"relative variable", "pictures", false, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home / "Bilder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one home folder, so the files of the case before are removed and both
    // variables are set or unset each time. Otherwise an old entry could decide a case such as "no
    // file".
    fs::remove_all(Home() / ".config");
    fs::remove_all(folder_ / "config");
    if (c.picturesVariable) {
      ::setenv("XDG_PICTURES_DIR", c.picturesVariable, 1);
    } else {
      ::unsetenv("XDG_PICTURES_DIR");
    }
    if (c.configHomeVariable) {
      ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    if (c.userDirs) {
      WriteFile((c.configHomeVariable ? folder_ / "config" : Home() / ".config") / "user-dirs.dirs",
                c.userDirs);
    }
    EXPECT_EQ(PicturesDirectory::FromEnvironment().Find(), c.expected);
  }
}

TEST(PicturesDirectoryEntryTest, ReadLikeTheShellWithoutRunningIt) {
  const fs::path home = "/home/u";
  struct Case {
    const char* text;
    std::optional<fs::path> expected;
  };
  // A value must be quoted and start with $HOME or a slash; $HOMEWORK is a different variable. A
  // backslash is dropped before a quote, a dollar or another backslash but kept before an n. The
  // last usable entry wins: Second replaces First, while the relative one after Good is passed
  // over.
  const Case cases[] = {
      {"# written by "
       "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/home/u/Bilder"},
      {"  XDG_PICTURES_DIR = \"$HOME/Bilder\"  \r\n", "/home/u/Bilder"},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\" \\$x \\\\ \\n\"", "/home/u/My \"Pics\" $x \\ \\n"},
      {"XDG_PICTURES_DIR=\"$HOME/Bilder/\"", "/home/u/Bilder"},
      {"XDG_PICTURES_DIR=\"$HOME\"", "/home/u"},
      {"XDG_PICTURES_DIR=\"/data/Photos\"", "/data/Photos"},
      {"XDG_PICTURES_DIR=\"$HOME/First\"\nXDG_PICTURES_DIR=\"$HOME/Second\"", "/home/u/Second"},
      {"XDG_PICTURES_DIR=\"$HOME/Good\"\nXDG_PICTURES_DIR=\"relative\"", "/home/u/Good"},
      {"# XDG_PICTURES_DIR=\"$HOME/Commented\"", std::nullopt},
      {"XDG_PICTURES_DIR=\"relative/path\"", std::nullopt},
      {"XDG_PICTURES_DIR=$HOME/Unquoted", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOME/Unclosed", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"", std::nullopt},
      {"XDG_PICTURES_DIR=\"\\$HOME/Literal\"", std::nullopt},
      {"XDG_PICTURES_DIRS=\"$HOME/Other\"", std::nullopt},
      {"XDG_PICTURES_DIR=\"$(rm -rf ~)\"", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PicturesDirectory::FromUserDirs(c.text, home), c.expected) << c.text;
  }
  // With no home folder there is nothing to put in place of $HOME, so the entry does not count.
  EXPECT_EQ(PicturesDirectory::FromUserDirs("XDG_PICTURES_DIR=\"$HOME/Bilder\"", ""), std::nullopt);
}

}  // namespace

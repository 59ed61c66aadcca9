/*
 * Checks Resources against real files on disk. The fixture builds a fresh temporary folder for its
 * tests, makes it the asset root and attaches a log sink, so a test can compare both the returned
 * value and the warnings it caused. The root and the list of sinks are shared by the whole
 * process, so TearDown undoes both before the folder is deleted. The last test does without the
 * fixture, because it is about how the root itself is found.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/core/CaptureLogSink.h"
#include "engine/core/Resources.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "solvey-assets-XXXXXX").string();
    // mkdtemp fills in the X's in place, hence the writable string. On failure root_ stays empty
    // and the test body is skipped.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    for (const char* name :
         {"b.txt", "a.txt", "Localization/en.json", "Localization/de.json", "Localization/Nested/fr.json"}) {
      // Each file holds its own name as its text, so a listed name can be checked by reading it
      // back.
      Write(name, name);
    }
    fs::create_directories(root_ / "Localization" / "Empty");
    Resources::SetRoot(root_);
    Log::AddSink(sink_);
  }
  void TearDown() override {
    Log::RemoveSink(sink_);
    Resources::SetRoot({});
    fs::remove_all(root_);
  }

  void Write(const fs::path& name, std::string_view contents) {
    fs::create_directories((root_ / name).parent_path());
    // Binary mode keeps "\r\n" as written; the temporary stream closes at the end of the
    // statement, so the file is complete when Write returns.
    std::ofstream(root_ / name, std::ios::binary) << contents;
  }

  fs::path root_;
  std::shared_ptr<CaptureLogSink> sink_ = std::make_shared<CaptureLogSink>();
};

TEST_F(ResourcesTest, NamesThatWouldLeaveTheFolderAreRefused) {
  // A ".." component is refused even where the name would end up inside the root, as in
  // "Localization/../a.txt". The explicit length 10 (5 + 1 + 4) carries the NUL and ".png" into
  // the string.
  const std::string refused[] = {
      "/etc/passwd",
      "..",
      "../outside.txt",
      "Localization/../../outside.txt",
      "Localization/../a.txt",
      "a/..",
      std::string("a.txt\0.png", 10),
      std::string("\0", 1),
  };
  for (const std::string& name : refused) {
    sink_->Clear();
    EXPECT_EQ(Resources::PathOf(name), std::nullopt) << name;
    EXPECT_EQ(Resources::ReadText(name), std::nullopt) << name;
    EXPECT_FALSE(Resources::Exists(name)) << name;
    EXPECT_TRUE(Resources::List(name).empty()) << name;
    const std::vector<std::string> warnings = sink_->Lines(LogLevel::Warning);
    // One warning from each of the four calls above.
    EXPECT_EQ(warnings.size(), 4u) << name;
    for (const std::string& line : warnings) {
      EXPECT_TRUE(line.starts_with("[Resources] Refused the asset name")) << line;
      EXPECT_EQ(line.find('\0'), std::string::npos);
    }
  }
}

TEST_F(ResourcesTest, NamesInsideTheFolderResolveUnderTheRoot) {
  // "..hidden" is accepted because ".." is just part of a longer component there.
  const std::pair<std::string, fs::path> cases[] = {
      {"a.txt", root_ / "a.txt"},
      {"Localization/en.json", root_ / "Localization" / "en.json"},
      {"./a.txt", root_ / "." / "a.txt"},
      {"..hidden", root_ / "..hidden"},
      {"", root_},
  };
  for (const auto& [name, path] : cases) EXPECT_EQ(Resources::PathOf(name), path) << name;
  EXPECT_TRUE(Resources::Exists("a.txt"));
  EXPECT_TRUE(Resources::Exists("Localization"));
  EXPECT_FALSE(Resources::Exists("missing.txt"));
  EXPECT_TRUE(sink_->Entries().empty());
}

TEST_F(ResourcesTest, ListGivesSortedFileNamesThatReadBack) {
  // Names are relative to the root, not to the folder, and subfolders are neither entered nor
  // listed. A folder without files gives no warning.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"", {"a.txt", "b.txt"}},
      {"Localization", {"Localization/de.json", "Localization/en.json"}},
      {"Localization/", {"Localization/de.json", "Localization/en.json"}},
      {"Localization/Nested", {"Localization/Nested/fr.json"}},
      {"Localization/Empty", {}},
  };
  for (const auto& [folder, expected] : cases) {
    const std::vector<std::string> names = Resources::List(folder);
    EXPECT_EQ(names, expected) << folder;
    for (const std::string& name : names) EXPECT_EQ(Resources::ReadText(name), name);
  }
  EXPECT_TRUE(sink_->Entries().empty());
}

TEST_F(ResourcesTest, ReadTextReturnsTheWholeFileByteForByte) {
  // The length 22 counts the embedded NUL: 8 + 6 + 1 + 6 + 1.
  const std::string contents = std::string("line 1\r\nline 2\0binary\xff", 22) + std::string(200000, 'x');
  Write("Backgrounds/big.bin", contents);
  EXPECT_EQ(Resources::ReadText("Backgrounds/big.bin"), contents);
}

TEST_F(ResourcesTest, WhatCannotBeReadOrListedIsReportedByName) {
  // The second name exists, but it is a folder and so has no text to read.
  for (const std::string name : {"missing.txt", "Localization"}) {
    sink_->Clear();
    EXPECT_EQ(Resources::ReadText(name), std::nullopt) << name;
    const std::vector<std::string> warnings = sink_->Lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << name;
    EXPECT_NE(warnings[0].find((root_ / name).string()), std::string::npos) << warnings[0];
  }

  sink_->Clear();
  EXPECT_TRUE(Resources::List("NoSuchFolder").empty());
  const std::vector<std::string> warnings = sink_->Lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find((root_ / "NoSuchFolder").string()), std::string::npos) << warnings[0];
}

TEST(ResourcesRootTest, FoundBesideTheExecutableUnlessSet) {
  Resources::SetRoot({});
  const fs::path found = Resources::Root();
  EXPECT_EQ(found.filename(), "assets");
  EXPECT_TRUE(fs::is_directory(found)) << found;

  // A root that is set is returned as given, whether or not the folder exists.
  Resources::SetRoot("/somewhere/assets");
  EXPECT_EQ(Resources::Root(), fs::path("/somewhere/assets"));
  Resources::SetRoot({});
  EXPECT_EQ(Resources::Root(), found);
}

}  // namespace
}  // namespace Engine

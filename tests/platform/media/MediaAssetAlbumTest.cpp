/*
 * Saves media files into album folders under the pictures directory and compares what lands on
 * disk. The fixture points XDG_PICTURES_DIR into the test's temporary folder, so a test can list
 * and read back what a save has written. Sources are written below sources/, wrapped in an asset
 * and saved, and the operation is run to its end before its value, the files and the captured
 * warnings are checked. Two kinds of failure are told apart: a missing source faults the
 * operation, while an album that cannot be written completes with false and one warning.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <set>

#include "platform/media/MediaAsset.h"
#include "tests/platform/media/MediaTestFolder.h"

namespace {

namespace fs = std::filesystem;
using Platform::MediaAsset;

// With the error_code a missing folder gives an empty set instead of an exception, so an empty
// result does not prove that the folder exists.
std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    names.insert(entry.path().filename().string());
  return names;
}

class MediaAssetAlbumTest : public Testing::MediaTestFolder {
 protected:
  void SetUp() override {
    // The base has to run first: it creates folder_, which Pictures() builds on, and unsets the
    // variable set here. Its TearDown also restores that variable.
    MediaTestFolder::SetUp();
    ::setenv("XDG_PICTURES_DIR", Pictures().c_str(), 1);
  }

  fs::path Pictures() const { return folder_ / "pictures"; }

  // A file of its own folder, so that several can share one name.
  MediaAsset File(const std::string& folder, const std::string& name, const std::string& contents) {
    const fs::path path = folder_ / "sources" / folder / name;
    WriteFile(path, contents);
    return MediaAsset(path);
  }

  Engine::AsyncOp<bool> Save(const MediaAsset& asset, const std::string& album = "Vantori") {
    return Await(asset.SaveToAlbum(album));
  }
};

TEST_F(MediaAssetAlbumTest, SavesNeverReplaceAFileAndKeepTheExtension) {
  const MediaAsset first = File("a", "Clip.mp4", "first");
  const MediaAsset second = File("b", "Clip.mp4", "second");
  const fs::path album = Pictures() / "Vantori";
  std::vector<fs::path> announced;
  const auto token =
      MediaAsset::OnSavedToAlbum().Add([&](const fs::path& saved) { announced.push_back(saved); });

  ASSERT_TRUE(Save(first).Value());
  ASSERT_TRUE(Save(second).Value());
  // The user's own file in the way is skipped, not replaced.
  WriteFile(album / "Clip_2.mp4", "the user's");
  // Clip.mp4, Clip_1.mp4 and Clip_2.mp4 are taken by now, so the second copy of `first` gets
  // number 3.
  ASSERT_TRUE(Save(first).Value());

  EXPECT_EQ(NamesIn(album), (std::set<std::string>{"Clip.mp4", "Clip_1.mp4", "Clip_2.mp4", "Clip_3.mp4"}));
  EXPECT_EQ(ReadFile(album / "Clip.mp4"), "first");
  EXPECT_EQ(ReadFile(album / "Clip_1.mp4"), "second");
  EXPECT_EQ(ReadFile(album / "Clip_2.mp4"), "the user's");
  EXPECT_EQ(ReadFile(album / "Clip_3.mp4"), "first");
  EXPECT_TRUE(log_->Lines(Engine::LogLevel::Warning).empty());
  // Each save announces the file it added, by the time it completes.
  MediaAsset::OnSavedToAlbum().Remove(token);
  EXPECT_EQ(announced,
            (std::vector<fs::path>{album / "Clip.mp4", album / "Clip_1.mp4", album / "Clip_3.mp4"}));
}

TEST_F(MediaAssetAlbumTest, SavedFileIsReadableLikeTheUsersOwnFiles) {
  // The umask holds for the whole process, so it is put back before an assertion can leave the
  // test. A mode of 0666 less 022 gives the 0644 expected below; a copy left with the 0600 of a
  // private temporary file would fail.
  const mode_t before = ::umask(022);
  const bool saved = Save(File("src", "Photo.jpg", "picture")).Value();
  ::umask(before);
  ASSERT_TRUE(saved);
  EXPECT_EQ(fs::status(Pictures() / "Vantori" / "Photo.jpg").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(MediaAssetAlbumTest, SavesAtTheSameTimeGetAFileEach) {
  std::vector<MediaAsset> assets;
  std::vector<Engine::AsyncOp<bool>> saves;
  // Each source holds 70000 bytes of its own letter, 'a' to 'f', so a lost or doubled copy shows
  // as fewer than six distinct contents.
  for (int i = 0; i < 6; ++i)
    assets.push_back(File(std::to_string(i), "Photo.jpg", std::string(70000, char('a' + i))));
  // All six are started before the first is awaited, so they compete for the one name Photo.jpg.
  for (const MediaAsset& asset : assets) saves.push_back(asset.SaveToAlbum("Vantori"));
  for (const auto& save : saves) EXPECT_TRUE(Await(save).Value());

  std::set<std::string> contents;
  for (const std::string& name : NamesIn(Pictures() / "Vantori")) {
    contents.insert(ReadFile(Pictures() / "Vantori" / name));
  }
  EXPECT_EQ(NamesIn(Pictures() / "Vantori").size(), 6u);
  EXPECT_EQ(contents.size(), 6u);
}

TEST_F(MediaAssetAlbumTest, AlbumAndFileNamesAreMadeSafe) {
  struct Case {
    std::string album;
    std::string file;
    std::string savedAlbum;
    std::string savedFile;
  };
  // Slashes become '_', leading dots and control characters go, and an album name with nothing
  // left, such as "..", becomes "Solvey".
  const Case cases[] = {
      {"../x", "Photo.jpg", "_x", "Photo.jpg"},
      {"a/b", "Photo.jpg", "a_b", "Photo.jpg"},
      {"", "Photo.jpg", "Solvey", "Photo.jpg"},
      {"..", "Photo.jpg", "Solvey", "Photo.jpg"},
      {"/etc", "Photo.jpg", "_etc", "Photo.jpg"},
      {"Holiday\n\x01 2024", "Photo.jpg", "Holiday 2024", "Photo.jpg"},
      {"Vantori", "bad:name?.JPG", "Vantori", "bad_name_.JPG"},
      {"Vantori", ".hidden.png", "Vantori", "hidden.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.album + " / " + c.file);
    // File() uses the raw name on disk as well, so `file` must not contain a slash, which would
    // make a folder of the source.
    ASSERT_TRUE(Save(File("src", c.file, "picture"), c.album).Value());
    EXPECT_EQ(ReadFile(Pictures() / c.savedAlbum / c.savedFile), "picture");
  }
  // Nothing went anywhere but into albums directly under the pictures folder.
  EXPECT_EQ(NamesIn(folder_), (std::set<std::string>{"home", "pictures", "sources"}));
  // An entry directly under the pictures folder has another grandparent and must be a folder; one
  // inside an album has the pictures folder as grandparent and must be a regular file. Stray files
  // beside the albums and folders inside them both break the equality.
  for (const auto& entry : fs::recursive_directory_iterator(Pictures())) {
    EXPECT_EQ(entry.path().parent_path().parent_path() == Pictures(), entry.is_regular_file())
        << entry.path();
  }
}

TEST_F(MediaAssetAlbumTest, SaveWithoutAFileFaults) {
  for (const fs::path& path : {fs::path(), folder_ / "gone.jpg"}) {
    const auto& op = Save(MediaAsset(path));
    EXPECT_FALSE(op.Succeeded()) << path;
    EXPECT_TRUE(FaultOf(op).starts_with("[MediaAsset] Cannot save")) << FaultOf(op);
  }
  // The fixture only names this folder and never creates it, so its absence shows that the failed
  // saves made no folders.
  EXPECT_FALSE(fs::exists(Pictures()));
}

TEST_F(MediaAssetAlbumTest, AlbumThatCannotBeWrittenYieldsFalseWithAWarning) {
  const MediaAsset photo = File("src", "Photo.jpg", "picture");
  // A file where the album folder should be stops root as well.
  WriteFile(Pictures() / "Blocked", "a file");
  std::vector<std::string> albums = {"Blocked"};
  fs::create_directories(Pictures() / "ReadOnly");
  // Reading and searching stay allowed, so that NamesIn can still list the folder at the end.
  fs::permissions(Pictures() / "ReadOnly", fs::perms::owner_read | fs::perms::owner_exec);
  // Root writes there all the same; the blocked album covers that case.
  if (::access((Pictures() / "ReadOnly").c_str(), W_OK) != 0) albums.push_back("ReadOnly");

  for (const std::string& album : albums) {
    SCOPED_TRACE(album);
    // Cleared for each album, so that the single warning expected below belongs to this save.
    log_->Clear();
    const auto& op = Save(photo, album);
    ASSERT_TRUE(op.Succeeded()) << FaultOf(op);
    EXPECT_FALSE(op.Value());
    const std::vector<std::string> warnings = log_->Lines(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with("[MediaAsset] Could not save " +
                                        (folder_ / "sources/src/Photo.jpg").string()))
        << warnings[0];
  }
  EXPECT_TRUE(NamesIn(Pictures() / "ReadOnly").empty());
}

// Disk full halfway through the copy, provoked by a file size limit (which holds for root too).
TEST_F(MediaAssetAlbumTest, CopyThatFailsHalfwayLeavesNothingBehind) {
  // 256 KiB against the limit of 64 KiB set below: the copy starts well and fails after a quarter.
  const MediaAsset video = File("src", "Clip.mp4", std::string(256 * 1024, 'v'));
  fs::create_directories(Pictures() / "Vantori");

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Only the soft limit is lowered; the hard one stays, so the old value can be set again without
  // privileges.
  rlimit limited = saved;
  limited.rlim_cur = 64 * 1024;
  // A write past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write fail with an error instead, so this has to come before the limit.
  void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const Engine::AsyncOp<bool> save = video.SaveToAlbum("Vantori");
  Await(save);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  // Asserted only after the limit and the signal handler are back, since both hold for the whole
  // process and a failing ASSERT returns at once.
  ASSERT_TRUE(save.Succeeded()) << FaultOf(save);
  EXPECT_FALSE(save.Value());
  EXPECT_EQ(log_->Lines(Engine::LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(NamesIn(Pictures() / "Vantori").empty());
}

}  // namespace

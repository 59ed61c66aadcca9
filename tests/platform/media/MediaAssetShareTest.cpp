/*
 * Shares files through real child processes and checks what they received, what the operation
 * returned and what was logged. The handler is a generated shell script that writes its argument
 * count, the state of an inherited descriptor and its arguments to a record file, which is parsed
 * back afterwards. Each share is awaited to its end before the record, the captured warnings and
 * /proc are inspected. The handler command and the time-out are static settings of MediaAsset,
 * which the base fixture resets around each test.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "platform/media/MediaAsset.h"
#include "platform/media/ShareHandler.h"
#include "tests/platform/media/MediaTestFolder.h"

namespace {

namespace fs = std::filesystem;
using Platform::MediaAsset;

// An unusual descriptor number, opened without close-on-exec, that no handler should see.
constexpr int kInheritable = 42;

// The handler's view of its start: how many arguments, whether the app's descriptor came along, and
// the arguments themselves.
struct Record {
  // Stays -1 when no record was written, which tells a handler that never ran from one started
  // without arguments (0).
  int count = -1;
  std::string descriptor;
  std::vector<std::string> arguments;
};

// Processes this one started that still exist, running or as zombies, with the given command name.
int ChildrenNamed(const std::string& name) {
  int found = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    // Entries that are no processes, and processes that end during the scan, have no readable stat
    // line and are skipped.
    if (!std::getline(in, stat)) continue;
    // The command name stands in parentheses and may contain some itself, so it runs from the
    // first '(' to the last ')'. "12 (a) b) S 7" gives the name "a) b", then state S and parent 7.
    const std::size_t open = stat.find('(');
    const std::size_t close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    pid_t parent = 0;
    rest >> state >> parent;
    // Linux keeps only the first 15 characters of a command name, so the handler names compared
    // here must not be longer.
    if (parent == ::getpid() && stat.substr(open + 1, close - open - 1) == name) ++found;
  }
  return found;
}

class MediaAssetShareTest : public Testing::MediaTestFolder {
 protected:
  void SetUp() override {
    MediaTestFolder::SetUp();
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    // dup2 leaves close-on-exec off on the copy, so a child would inherit number 42 unless the
    // code that starts it closes it.
    ASSERT_EQ(::dup2(fd, kInheritable), kInheritable);
    ::close(fd);
  }
  void TearDown() override {
    ::close(kInheritable);
    MediaTestFolder::TearDown();
  }

  // A handler script that writes a Record and exits with `status`; it is run directly, not by a shell
  // of ours.
  fs::path Handler(const std::string& name, int status) {
    // The record is the count, then "inherited" or "closed", each on a line, then every argument
    // ended by a NUL, since an argument may itself contain a newline. Arguments "--to" and
    // "friend" give 2, closed, "--to" NUL "friend" NUL. The record's path stands in single quotes
    // in the script, so it must not contain one.
    const fs::path script = folder_ / "bin" / name;
    WriteFile(script,
              "#!/bin/sh\n"
              "{ printf '%s\\n' \"$#\"\n"
              "  if [ -e /proc/$$/fd/" +
                  std::to_string(kInheritable) +
                  " ]; then echo inherited; else echo closed; fi\n"
                  "  for a in \"$@\"; do printf '%s\\0' \"$a\"; done\n"
                  "} > '" +
                  RecordPath().string() +
                  "'\n"
                  "exit " +
                  std::to_string(status) + "\n");
    // The script is started by its path, which needs the execute bit.
    fs::permissions(script, fs::perms::owner_all);
    return script;
  }
  fs::path RecordPath() const { return folder_ / "record"; }

  Record Read() const {
    Record record;
    std::istringstream in(ReadFile(RecordPath()));
    std::string count;
    // A missing record file reads as empty text, so the untouched Record comes back.
    if (!std::getline(in, count)) return record;
    record.count = std::stoi(count);
    std::getline(in, record.descriptor);
    // Each argument ends with a NUL, so the last one does not produce an extra empty entry, while
    // an empty argument is kept as an empty string.
    for (std::string argument; std::getline(in, argument, '\0');) record.arguments.push_back(argument);
    return record;
  }

  MediaAsset Photo(const std::string& name = "Photo.jpg") {
    WriteFile(folder_ / name, "picture");
    return MediaAsset(folder_ / name);
  }

  // Returns only when the operation is done, so the handler's record can be read right after it.
  Engine::AsyncOp<std::optional<std::string>> Share(const MediaAsset& asset,
                                                    const std::string& message = "") {
    return Await(asset.Share(message));
  }
};

TEST_F(MediaAssetShareTest, HandlerGetsTheFileAsOneArgumentAndNamesTheReceivingApp) {
  const fs::path handler = Handler("share-recorder", 0);
  // A shell between the app and the handler would split this name at the space or run the $(id).
  // Arriving unchanged as one argument shows that none is involved.
  const MediaAsset photo = Photo("my photo's \"best\" $(id).jpg");
  // A file from outside the media cache is handed as a link of its own there.
  const std::string path = (MediaAsset::CacheDirectory() / "Shared" / photo.Path().filename()).string();
  struct Case {
    std::vector<std::string> command;
    std::string messageOption;
    std::string message;
    std::vector<std::string> expected;
  };
  // A message is passed only when there is both an option to name it and a text: the second case
  // drops the text, the third leaves out the option. The file is the last argument in all four.
  const Case cases[] = {
      {{handler}, "", "", {path}},
      {{handler}, "", "Look at this", {path}},
      {{handler, "--to", "friend"}, "--text", "", {"--to", "friend", path}},
      {{handler, "--to", "friend"},
       "--text",
       "Look; at $this",
       {"--to", "friend", "--text", "Look; at $this", path}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Removes the previous case's record, so that a handler that did not run cannot pass on old
    // data.
    fs::remove(RecordPath());
    MediaAsset::SetShareHandler(c.command, c.messageOption);
    const auto& op = Share(photo, c.message);
    ASSERT_TRUE(op.Succeeded()) << FaultOf(op);
    // The receiving app is named by the command's file name, without its folder or its arguments.
    EXPECT_EQ(op.Value(), std::optional<std::string>("share-recorder"));
    const Record record = Read();
    EXPECT_EQ(record.count, static_cast<int>(c.expected.size()));
    EXPECT_EQ(record.arguments, c.expected);
    EXPECT_EQ(record.descriptor, "closed");
    // A handler that ended but was not waited for would still be counted here as a zombie.
    EXPECT_EQ(ChildrenNamed("share-recorder"), 0);
  }
  EXPECT_TRUE(log_->Lines(Engine::LogLevel::Warning).empty());
  // The receiving app may open it after the take's own file has gone.
  fs::remove(photo.Path());
  // The shared path still yields the contents with the original deleted, which a symbolic link
  // could not do.
  EXPECT_EQ(ReadFile(path), "picture");
}

// Starts no process: only the argument list is built and compared.
TEST(ShareHandlerTest, DefaultIsTheDesktopOpenerWithTheFileAlone) {
  const Platform::ShareHandler handler;
  EXPECT_EQ(handler.Name(), "xdg-open");
  // xdg-open takes exactly one argument, so a message has no place there.
  EXPECT_EQ(handler.ArgumentsFor("/tmp/a b.jpg", "Look at this"),
            (std::vector<std::string>{"xdg-open", "/tmp/a b.jpg"}));
}

TEST_F(MediaAssetShareTest, RelativeFileReachesTheHandlerAsAnAbsolutePath) {
  // A name that a handler would otherwise read as an option.
  const MediaAsset photo = Photo("-n photo.jpg");
  MediaAsset::SetShareHandler({Handler("share-recorder", 0)});
  const fs::path before = fs::current_path();
  // The relative path resolves against the working directory, which belongs to the whole process.
  // It is restored before the first assertion, so a failure cannot leave later tests in a folder
  // that gets deleted.
  fs::current_path(folder_);
  const auto& op = Share(MediaAsset("-n photo.jpg"));
  fs::current_path(before);
  ASSERT_TRUE(op.Succeeded()) << FaultOf(op);
  EXPECT_EQ(Read().arguments,
            std::vector<std::string>{(MediaAsset::CacheDirectory() / "Shared" / "-n photo.jpg").string()});
}

TEST_F(MediaAssetShareTest, NoHandlerOrAFailingOneYieldsNothingWithAWarning) {
  // In order: a path that does not exist, a bare name that is not found, a handler that exits with
  // 1, and an empty command. Each completes without a fault, with no value and exactly one
  // warning.
  const std::vector<std::string> handlers[] = {
      {"/nonexistent/share-handler"},
      {"solvey-no-such-share-handler"},
      {Handler("share-fails", 1).string()},
      {},
  };
  const MediaAsset photo = Photo();
  for (const std::vector<std::string>& handler : handlers) {
    SCOPED_TRACE(handler.empty() ? "(none)" : handler.front());
    log_->Clear();
    MediaAsset::SetShareHandler(handler);
    const auto& op = Share(photo);
    ASSERT_TRUE(op.Succeeded()) << FaultOf(op);
    EXPECT_EQ(op.Value(), std::nullopt);
    EXPECT_EQ(log_->Lines(Engine::LogLevel::Warning).size(), 1u);
  }
  EXPECT_EQ(ChildrenNamed("share-fails"), 0);
}

TEST_F(MediaAssetShareTest, HandlerThatNeverEndsIsStoppedAfterTheTimeOut) {
  const fs::path script = folder_ / "bin" / "share-hangs";
  // The script loops for ever, so only the 200 ms time-out set below can end the share.
  WriteFile(script, "#!/bin/sh\nwhile :; do sleep 0.05; done\n");
  fs::permissions(script, fs::perms::owner_all);
  MediaAsset::SetShareHandler({script});
  MediaAsset::SetShareTimeout(std::chrono::milliseconds(200));

  const auto& op = Share(Photo());
  ASSERT_TRUE(op.Succeeded()) << FaultOf(op);
  EXPECT_EQ(op.Value(), std::nullopt);
  const std::vector<std::string> warnings = log_->Lines(Engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "[ShareHandler] share-hangs did not finish within 200 ms and was stopped");
  // The stopped handler must also have been waited for, as a killed child remains a zombie until
  // then.
  EXPECT_EQ(ChildrenNamed("share-hangs"), 0);
}

// An empty path and a missing file fault the operation, unlike a failing handler, which yields an
// empty result. The missing record shows that the handler was not started for either.
TEST_F(MediaAssetShareTest, ShareWithoutAFileFaults) {
  MediaAsset::SetShareHandler({Handler("share-recorder", 0)});
  for (const fs::path& path : {fs::path(), folder_ / "gone.jpg"}) {
    const auto& op = Share(MediaAsset(path));
    EXPECT_FALSE(op.Succeeded()) << path;
    EXPECT_TRUE(FaultOf(op).starts_with("[MediaAsset] Cannot share")) << FaultOf(op);
  }
  EXPECT_FALSE(fs::exists(RecordPath()));
}

}  // namespace

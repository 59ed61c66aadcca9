/*
 * Drives the file-backed camera with generated media: solid-colour videos from
 * WriteSolidColourVideo and small PNGs drawn with cairo, written to a per-test folder. The fixture
 * starts a backend, steps the scene until the start settles, then reads the centre pixel of a
 * frame, so the colour tells which source picture it came from. Stepped backends make a frame when
 * the test calls Pump; the live one publishes on its own, so its test polls the published count.
 * Unplayable inputs must give a failed start, a warning and no frame.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/camera/CameraBackendRegistry.h"
#include "platform/camera/file/FileCameraBackend.h"
#include "tests/platform/camera/file/TestVideoWriter.h"
#include "tests/support/TestScene.h"

namespace Platform {
namespace {

// A fresh folder for one test's files, removed afterwards.
class FileCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two runs of the same test apart, and the test name keeps tests within
    // one run apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("solvey-file-camera-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so files of a run that died before TearDown could sit under this
    // very name.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Starts the backend and steps until the start is settled; a live start settles on its worker
  // thread, so the wait yields to it (bounded, so a hang fails instead of blocking the run).
  Engine::AsyncOp<> StartAndSettle(CameraBackend& backend) {
    const Engine::AsyncOp<> op = backend.Start(0);
    // 2000 rounds of 5 ms allow a live start at least 10 seconds. On a timeout the unfinished
    // operation is returned, so callers must check how it ended.
    for (int i = 0; i < 2000 && !op.IsDone(); ++i) {
      scene_.Step();
      if (!op.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return op;
  }

  bool WarningNames(const std::string& path) {
    for (const std::string& line : scene_.Log().Lines(Engine::LogLevel::Warning)) {
      if (line.find(path) != std::string::npos) return true;
    }
    return false;
  }

  // The colour at the middle of the frame the next Pump makes.
  static Rgb PumpAndSample(CameraBackend& backend, std::int64_t* frameIndex) {
    backend.Pump();
    const CameraFrame* frame = backend.Frames().TakeNewest();
    // ASSERT_NE cannot be used in a function that returns a value, so the null check below does
    // the early exit; the caller then sees black and its own untouched index.
    EXPECT_NE(frame, nullptr);
    if (!frame) return {};
    *frameIndex = frame->image.frameIndex;
    // Offset of the middle pixel in tightly packed four-byte pixels: for 64x48 it is (24 * 64 +
    // 32) * 4 = 6272.
    const std::size_t at =
        (static_cast<std::size_t>(frame->image.height / 2) * static_cast<std::size_t>(frame->image.width) +
         static_cast<std::size_t>(frame->image.width / 2)) *
        4;
    return {frame->rgba[at], frame->rgba[at + 1], frame->rgba[at + 2]};
  }

  // cairo takes channels from 0 to 1, hence the division. PNG is lossless, which lets the picture
  // test compare with a tolerance of 0. A failed assertion in here leaves only this helper, not
  // the calling test.
  static void WritePng(const std::filesystem::path& path, Rgb colour) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 6);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, colour[0] / 255.0, colour[1] / 255.0, colour[2] / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(surface, path.string().c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
  }

  ::Testing::TestScene scene_;
  std::filesystem::path dir_;
};

void ExpectColour(Rgb actual, Rgb expected, int tolerance, const std::string& where) {
  for (std::size_t c = 0; c < 3; ++c) {
    EXPECT_NEAR(actual[c], expected[c], tolerance) << where << ", channel " << c;
  }
}

TEST_F(FileCameraTest, VideoFramesArriveInOrderAndLoop) {
  // The colours all differ by far more than the tolerance, so a skipped, repeated or swapped frame
  // shows up as a wrong colour.
  const std::vector<Rgb> colours{{255, 0, 0},     {0, 255, 0},   {0, 0, 255},     {255, 255, 0},
                                 {0, 255, 255},   {255, 0, 255}, {255, 255, 255}, {0, 0, 0},
                                 {128, 128, 128}, {200, 100, 50}};
  const auto video = dir_ / "colours.avi";
  ASSERT_EQ(WriteSolidColourVideo(video, colours, 64, 48, 10), "");

  auto backend = CameraBackendRegistry::Create("file", video.string(), CameraPacing::Stepped);
  ASSERT_NE(backend, nullptr);
  const auto op = StartAndSettle(*backend);
  ASSERT_TRUE(op.Succeeded());
  EXPECT_EQ(backend->Device(0).FrameRate(), 10);
  EXPECT_EQ(backend->Device(0).SupportedFrameRates(), std::vector<int>{10});
  EXPECT_FALSE(backend->Device(0).IsExposureModeSupported(ExposureMode::Manual));

  // Two and a half passes: the loop restarts at the first frame each time.
  for (std::int64_t i = 0; i < 25; ++i) {
    std::int64_t index = -1;
    const Rgb sample = PumpAndSample(*backend, &index);
    // The index keeps counting across passes while the colour wraps: frame 12 must carry index 12
    // and colours[2], blue.
    EXPECT_EQ(index, i);
    ExpectColour(sample, colours[static_cast<std::size_t>(i) % colours.size()], 12,
                 "frame " + std::to_string(i));
  }
  EXPECT_EQ(backend->Frames().Dropped(), 0u);

  // After 25 frames the next colour would be colours[5], magenta, so seeing red proves that the
  // second start rewound the video.
  ASSERT_TRUE(StartAndSettle(*backend).Succeeded()) << "a restart plays from the start again";
  std::int64_t index = -1;
  ExpectColour(PumpAndSample(*backend, &index), colours[0], 12, "after the restart");
}

TEST_F(FileCameraTest, LiveStreamRunsOnItsOwnUntilStopped) {
  // Which frame TakeNewest hands out depends on timing here, so every frame has the same colour.
  const std::vector<Rgb> colours(10, Rgb{0, 0, 255});
  const auto video = dir_ / "blue.avi";
  ASSERT_EQ(WriteSolidColourVideo(video, colours, 32, 24, 30), "");
  FileCameraBackend backend(video, CameraPacing::Live);
  ASSERT_TRUE(StartAndSettle(backend).Succeeded());
  // The file holds ten frames, so a count of 15 can only be reached by looping.
  for (int i = 0; i < 2000 && backend.Frames().Published() < 15; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_GE(backend.Frames().Published(), 15u) << "frames flow past the end of the file";
  const CameraFrame* frame = backend.Frames().TakeNewest();
  ASSERT_NE(frame, nullptr);
  EXPECT_GT(frame->image.frameIndex, 0);
  EXPECT_NEAR(frame->rgba[2], 255, 12);

  backend.Stop();
  // Read after Stop has returned, so a frame finished during the stop is allowed. The 100 ms that
  // follow span three frame periods at 30 frames per second, enough for a stream still running to
  // show itself.
  const auto published = backend.Frames().Published();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(backend.Frames().Published(), published) << "nothing is published after a stop";
}

TEST_F(FileCameraTest, PictureFolderPlaysInNameOrder) {
  const auto folder = dir_ / "pictures";
  std::filesystem::create_directories(folder);
  // Written as b, c, a so that creation order differs from name order.
  WritePng(folder / "b.png", {0, 200, 0});
  WritePng(folder / "c.png", {0, 0, 200});
  WritePng(folder / "a.png", {200, 0, 0});

  FileCameraBackend backend(folder, CameraPacing::Stepped);
  ASSERT_TRUE(StartAndSettle(backend).Succeeded());
  EXPECT_EQ(backend.Device(0).FrameRate(), 30);
  // The fourth entry is the first picture again, which checks that a folder loops too.
  const std::vector<Rgb> expected{{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 0, 0}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    std::int64_t index = -1;
    ExpectColour(PumpAndSample(backend, &index), expected[i], 0, "picture " + std::to_string(i));
  }
  backend.Stop();
  backend.Pump();
  EXPECT_EQ(backend.Frames().TakeNewest(), nullptr) << "nothing is made after a stop";
}

TEST_F(FileCameraTest, UnplayableFilesFailTheStartNamingTheFile) {
  const auto writeBytes = [](const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  };
  // Each input is unplayable in its own way: no such path, no bytes, bytes of no container, a
  // folder without pictures, and a real video cut off after 200 bytes.
  writeBytes(dir_ / "empty.mp4", "");
  writeBytes(dir_ / "garbage.mkv", std::string(4096, '\x5a'));
  std::filesystem::create_directories(dir_ / "no-pictures");
  writeBytes(dir_ / "no-pictures" / "notes.txt", "not a picture");
  ASSERT_EQ(WriteSolidColourVideo(dir_ / "whole.avi", std::vector<Rgb>(10, Rgb{9, 9, 9}), 64, 48, 10), "");
  std::string whole;
  {
    std::ifstream in(dir_ / "whole.avi", std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
  }
  writeBytes(dir_ / "truncated.avi", whole.substr(0, 200));

  for (const char* name : {"missing.avi", "empty.mp4", "garbage.mkv", "no-pictures", "truncated.avi"}) {
    SCOPED_TRACE(name);
    const std::string path = (dir_ / name).string();
    for (const CameraPacing pacing : {CameraPacing::Stepped, CameraPacing::Live}) {
      // Both pacings use the same path, so a warning left by the first would satisfy the check for
      // the second.
      scene_.Log().Clear();
      FileCameraBackend backend(path, pacing);
      const auto op = StartAndSettle(backend);
      // Checked on its own to tell a start that failed from one that never settled within the
      // wait.
      ASSERT_TRUE(op.IsDone());
      ASSERT_FALSE(op.Succeeded());
      try {
        std::rethrow_exception(op.Fault());
      } catch (const std::exception& fault) {
        EXPECT_NE(std::string(fault.what()).find(path), std::string::npos) << fault.what();
      }
      EXPECT_TRUE(WarningNames(path));
      // Pumping after a failed start must be harmless and yield no frame.
      backend.Pump();
      EXPECT_EQ(backend.Frames().TakeNewest(), nullptr);
    }
  }
}

}  // namespace
}  // namespace Platform

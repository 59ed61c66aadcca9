/*
 * Puts camera texts through CameraSelection::Parse and checks the result, then follows selections
 * into CreateBackend to see which backend comes out. A table drives the parsing checks, with a
 * null scheme marking text that must be refused. The backend checks change CameraBackendRegistry,
 * which outlives a single test, so a guard object saves the registrations and puts them back. The
 * last test hands camera texts to the command line and checks that a bad one is turned down there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/camera/CameraBackendRegistry.h"
#include "platform/camera/CameraSelection.h"
#include "platform/camera/synthetic/SyntheticCameraBackend.h"
#include "platform/window/CommandLine.h"
#include "tests/support/TestScene.h"

namespace Platform {
namespace {

// One text and what it must yield. The synthetic callback edits default options, so a row names
// just what its text changes, while the comparison still covers the remaining options at their
// defaults.
struct ParseCase {
  const char* text;
  const char* scheme;  // nullptr: refused
  std::function<void(SyntheticCameraOptions&)> synthetic = {};
  // Compared for accepted rows whatever the scheme. Synthetic rows expect it empty, because their
  // size and options end up in SyntheticOptions instead.
  const char* argument = "";
};

const std::vector<ParseCase> kCases = {
    {"synthetic", "synthetic"},
    {"synthetic:640x480", "synthetic",
     [](SyntheticCameraOptions& o) {
       o.width = 640;
       o.height = 480;
     }},
    {"synthetic:320X240,fps=60,seed=42", "synthetic",
     [](SyntheticCameraOptions& o) {
       o.width = 320;
       o.height = 240;
       o.framesPerSecond = 60;
       o.seed = 42;
     }},
    {"synthetic,fail-start", "synthetic", [](SyntheticCameraOptions& o) { o.failStart = true; }},
    {"synthetic,fail-after=2.5,seed=0", "synthetic",
     [](SyntheticCameraOptions& o) {
       o.failAfterSeconds = 2.5;
       o.seed = 0;
     }},
    {"synthetic:16384x1,fps=240,seed=18446744073709551615", "synthetic",
     [](SyntheticCameraOptions& o) {
       // Large values that must still pass: 240 is the highest whole frame rate accepted, as 241
       // is among the refused rows, and the seed is 2^64 - 1, which a signed 64-bit number could
       // not hold.
       o.width = 16384;
       o.height = 1;
       o.framesPerSecond = 240;
       o.seed = 18446744073709551615ull;
     }},
    {"synthetic,fail-after=0", "synthetic", [](SyntheticCameraOptions& o) { o.failAfterSeconds = 0.0; }},
    {"v4l2", "v4l2"},
    {"v4l2:/dev/video2", "v4l2", {}, "/dev/video2"},
    {"file:/tmp/clip.mp4", "file", {}, "/tmp/clip.mp4"},
    {"file:C:odd:name", "file", {}, "C:odd:name"},
    // Refused.
    {"", nullptr},
    {"webcam", nullptr},
    {"Synthetic", nullptr},
    {"synthetics", nullptr},
    {"synthetic:", nullptr},
    {"synthetic:640", nullptr},
    {"synthetic:0x480", nullptr},
    {"synthetic:640x480x3", nullptr},
    {"synthetic:20000x10", nullptr},
    {"synthetic:-640x480", nullptr},
    {"synthetic,", nullptr},
    {"synthetic,,seed=1", nullptr},
    {"synthetic,fps", nullptr},
    {"synthetic,fps=0", nullptr},
    {"synthetic,fps=241", nullptr},
    {"synthetic,fps=30.5", nullptr},
    {"synthetic,seed=-1", nullptr},
    {"synthetic,seed=abc", nullptr},
    {"synthetic,fail-start=1", nullptr},
    {"synthetic,fail-after", nullptr},
    {"synthetic,fail-after=-1", nullptr},
    {"synthetic,fail-after=inf", nullptr},
    {"synthetic,fail-after=nan", nullptr},
    {"synthetic,fps=30,fps=60", nullptr},
    {"synthetic,colour=red", nullptr},
    {"synthetic;fps=30", nullptr},
    {"v4l2:", nullptr},
    {"file", nullptr},
    {"file:", nullptr},
};

TEST(CameraSelectionTest, ParsesTheCameraFormsAndRefusesMistakes) {
  for (const ParseCase& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const auto selection = CameraSelection::Parse(c.text, &error);
    // A refusal must also give a reason. The loop moves on here because the selection is empty and
    // the checks below dereference it.
    if (!c.scheme) {
      EXPECT_FALSE(selection.has_value());
      EXPECT_FALSE(error.empty());
      continue;
    }
    // Ends the whole test rather than this row, since the following lines need a selection; the
    // parser's message is printed with the failure.
    ASSERT_TRUE(selection.has_value()) << error;
    EXPECT_EQ(selection->Scheme(), c.scheme);
    EXPECT_EQ(selection->Argument(), c.argument);
    SyntheticCameraOptions expected;
    if (c.synthetic) c.synthetic(expected);
    const SyntheticCameraOptions& got = selection->SyntheticOptions();
    EXPECT_EQ(got.width, expected.width);
    EXPECT_EQ(got.height, expected.height);
    EXPECT_EQ(got.framesPerSecond, expected.framesPerSecond);
    EXPECT_EQ(got.seed, expected.seed);
    EXPECT_EQ(got.failStart, expected.failStart);
    EXPECT_EQ(got.failAfterSeconds, expected.failAfterSeconds);
  }
}

TEST(CameraSelectionTest, DefaultsAreAPhoneCameraAt720p) {
  const auto selection = CameraSelection::Parse("synthetic");
  ASSERT_TRUE(selection);
  Testing::TestScene scene;
  const auto backend = selection->CreateBackend(CameraPacing::Stepped);
  EXPECT_EQ(backend->Describe(), "synthetic 1280x720 at 30 fps");
  CameraDevice& back = backend->Device(0);
  EXPECT_EQ(back.Facing(), CameraFacing::World);
  EXPECT_EQ(backend->Device(1).Facing(), CameraFacing::User);
  EXPECT_EQ(back.ExposureDurationRange(), (ValueRange{1.0f / 8000.0f, 0.5f}));
  EXPECT_EQ(back.IsoRange(), (ValueRange{50.0f, 3200.0f}));
  EXPECT_EQ(back.ExposureBiasRange(), (ValueRange{-8.0f, 8.0f}));
  EXPECT_EQ(back.FrameRate(), 30);
  EXPECT_TRUE(CameraSelection().IsAutomatic());
}

// Puts a scheme's registration back as it was, whoever had registered it.
class SchemeOverride {
 public:
  // Takes its copy of the registration before the test changes it. Members are initialised in the
  // order they are declared, so scheme_ must stay ahead of saved_, whose lookup reads it.
  explicit SchemeOverride(std::string scheme)
      : scheme_(std::move(scheme)), saved_(CameraBackendRegistry::Find(scheme_)) {}
  // Also runs when a failed ASSERT leaves the test early. A scheme that had a source gets its
  // factory and discovery back; one that had none is unregistered, so a lambda that refers to a
  // test's locals does not stay registered after the test.
  ~SchemeOverride() {
    if (saved_) {
      CameraBackendRegistry::Register(scheme_, saved_->factory, saved_->discovery);
    } else {
      CameraBackendRegistry::Unregister(scheme_);
    }
  }

 private:
  std::string scheme_;
  std::optional<CameraBackendRegistry::Source> saved_;
};

TEST(CameraSelectionTest, RegisteredSourcesMakeTheBackendAndTheRestFallBackToSynthetic) {
  Testing::TestScene scene;
  SchemeOverride v4l2("v4l2");
  SchemeOverride file("file");
  // Removed so that a file selection finds no factory, whatever was registered before the test.
  CameraBackendRegistry::Unregister("file");
  std::vector<std::string> asked;
  // The factory notes the argument of each call, which shows the devices tried and their order.
  // Its 8x6 size tells its backends apart from the 1280x720 synthetic fallback.
  CameraBackendRegistry::Register(
      "v4l2",
      [&](const std::string& argument, CameraPacing pacing) -> std::unique_ptr<CameraBackend> {
        asked.push_back(argument);
        if (argument == "/dev/video0") return nullptr;  // found, but it does not open
        SyntheticCameraOptions options;
        options.width = 8;
        options.height = 6;
        return std::make_unique<SyntheticCameraBackend>(options, pacing);
      },
      [] {
        return std::vector<std::string>{"/dev/video0", "/dev/video4"};
      });

  EXPECT_EQ(CameraSelection::Parse("v4l2:/dev/video3")->CreateBackend(CameraPacing::Stepped)->Describe(),
            "synthetic 8x6 at 30 fps");
  // A named device goes straight to the factory, although discovery does not list /dev/video3, and
  // no listed device is tried.
  EXPECT_EQ(asked, std::vector<std::string>{"/dev/video3"});

  // The automatic default takes the first discovered webcam that opens.
  asked.clear();
  EXPECT_EQ(CameraSelection().CreateBackend(CameraPacing::Stepped)->Describe(), "synthetic 8x6 at 30 fps");
  // /dev/video0 was asked first and gave null, so the search went on to /dev/video4 instead of
  // dropping to the synthetic camera.
  EXPECT_EQ(asked, (std::vector<std::string>{"/dev/video0", "/dev/video4"}));

  // A named device that does not open falls back to the synthetic camera at its default size, not
  // to the working /dev/video4, and logs the message once.
  const auto fallback = CameraSelection::Parse("v4l2:/dev/video0")->CreateBackend(CameraPacing::Stepped);
  EXPECT_EQ(fallback->Describe(), "synthetic 1280x720 at 30 fps");
  EXPECT_EQ(scene.Log().Count(
                "[CameraSelection] Could not open the camera v4l2:/dev/video0; using the synthetic camera"),
            1);

  const auto noFile = CameraSelection::Parse("file:/tmp/clip.mp4")->CreateBackend(CameraPacing::Stepped);
  EXPECT_EQ(noFile->Describe(), "synthetic 1280x720 at 30 fps");
  EXPECT_EQ(
      scene.Log().Count("[CameraSelection] The file camera is not available yet; using the synthetic camera"),
      1);

  // With no webcam at all the default is the synthetic camera.
  CameraBackendRegistry::Register(
      "v4l2", [](const std::string&, CameraPacing) { return nullptr; },
      [] { return std::vector<std::string>{}; });
  EXPECT_EQ(CameraSelection().CreateBackend(CameraPacing::Stepped)->Describe(),
            "synthetic 1280x720 at 30 fps");
}

TEST(CameraSelectionTest, CommandLineTakesACameraAndRefusesABadOne) {
  const CommandLine::Result none = CommandLine::Parse(std::vector<std::string>{});
  EXPECT_EQ(none.options.camera, "");

  const CommandLine::Result good =
      CommandLine::Parse(std::vector<std::string>{"--camera", "synthetic:640x360,seed=3"});
  EXPECT_FALSE(good.exitCode.has_value()) << good.output;
  EXPECT_EQ(good.options.camera, "synthetic:640x360,seed=3");

  // The bad rate is caught while the command line is parsed: the exit code is set and not zero,
  // and the output names the option at fault.
  const CommandLine::Result bad = CommandLine::Parse(std::vector<std::string>{"--camera", "synthetic,fps=0"});
  ASSERT_TRUE(bad.exitCode.has_value());
  EXPECT_NE(*bad.exitCode, 0);
  EXPECT_NE(bad.output.find("fps"), std::string::npos) << bad.output;

  const CommandLine::Result help = CommandLine::Parse(std::vector<std::string>{"--help"});
  EXPECT_NE(help.output.find("--camera"), std::string::npos);
}

}  // namespace
}  // namespace Platform

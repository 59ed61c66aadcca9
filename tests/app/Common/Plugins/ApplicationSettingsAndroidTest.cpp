/*
 * Checks that opening the application's settings through the Android bridge requests the right
 * package and gives back every bridge object, whether the call succeeds or fails. The fixture
 * listens for the settings request and captures the log, and each test compares the live object
 * count with the one taken in SetUp. Failures are provoked at both ends: by removing classes or
 * members from the registry before the call, and by a listener that throws while the request is
 * delivered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Common/Plugins/ApplicationSettingsAndroid.h"
#include "engine/core/Application.h"
#include "engine/core/CaptureLogSink.h"
#include "engine/core/Log.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/AndroidClassRegistry.h"
#include "platform/android/AndroidJavaException.h"
#include "platform/android/DesktopAndroidClasses.h"

namespace Vantori::Common {
namespace {

using Platform::AndroidBridge;
using Platform::AndroidClassRegistry;
using Platform::DesktopAndroidClasses;

class ApplicationSettingsAndroidTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AndroidBridge::Reset();
    Engine::Application::SetIdentifier("com.vantori.trovanel");
    baseline_ = AndroidBridge::LiveObjectCount();
    // This test's listener alone hears the request: no settings page comes up.
    AndroidBridge::OnSettingsRequested().Clear();
    AndroidBridge::OnSettingsRequested().Add([this](std::string package) {
      requested_.push_back(package);
      // Sampled inside the call, since the objects are gone once it returns. A count above zero
      // here gives the later return to the baseline its meaning.
      liveWhenRequested_ = AndroidBridge::LiveObjectCount() - baseline_;
    });
    Engine::Log::AddSink(log_);
  }
  void TearDown() override {
    Engine::Log::RemoveSink(log_);
    AndroidBridge::Reset();
    Engine::Application::Reset();
  }

  int baseline_ = 0;
  int liveWhenRequested_ = 0;
  std::vector<std::string> requested_;
  std::shared_ptr<Engine::CaptureLogSink> log_ = std::make_shared<Engine::CaptureLogSink>();
};

TEST_F(ApplicationSettingsAndroidTest, OpensTheSettingsOfThisPackageAndReleasesEverything) {
  ApplicationSettingsAndroid::OpenApplicationSettings();

  EXPECT_EQ(requested_, std::vector<std::string>{"com.vantori.trovanel"});
  EXPECT_GT(liveWhenRequested_, 0);
  EXPECT_EQ(AndroidBridge::LiveObjectCount(), baseline_);
  EXPECT_TRUE(log_->Entries().empty());
}

// Whichever step finds its class or member missing, the fault reaches the caller, nothing is logged
// here, the settings are not opened, and every handle made before is released.
TEST_F(ApplicationSettingsAndroidTest, AFailingStepReleasesEveryObjectAndPropagates) {
  struct Case {
    std::string className;
    std::string member;  // empty: the whole class is missing
  };
  const std::vector<Case> cases = {
      {AndroidBridge::PlayerClassName, ""},
      {AndroidBridge::PlayerClassName, "currentActivity"},
      {DesktopAndroidClasses::ActivityClassName, "getPackageName"},
      {DesktopAndroidClasses::UriClassName, ""},
      {DesktopAndroidClasses::UriClassName, "fromParts"},
      {DesktopAndroidClasses::IntentClassName, ""},
      {DesktopAndroidClasses::IntentClassName, "<init>"},
      {DesktopAndroidClasses::IntentClassName, "addCategory"},
      {DesktopAndroidClasses::IntentClassName, "setFlags"},
      {DesktopAndroidClasses::ActivityClassName, "startActivity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className + " " + c.member);
    // Each case needs the registry whole again. With an earlier removal still in place, the call
    // would stop at that step and the fault would name the wrong class or member.
    AndroidBridge::Reset();
    AndroidBridge::OnSettingsRequested().Clear();
    AndroidBridge::OnSettingsRequested().Add([this](std::string package) { requested_.push_back(package); });
    requested_.clear();
    if (c.member.empty()) {
      AndroidClassRegistry::Remove(c.className);
    } else {
      AndroidClassRegistry::RemoveMember(c.className, c.member);
    }

    try {
      ApplicationSettingsAndroid::OpenApplicationSettings();
      ADD_FAILURE() << "no fault";
    } catch (const Platform::AndroidJavaException& fault) {
      // A missing constructor is expected to be reported by its class, other members by their own
      // name: "<init>" looks for the intent class name, "setFlags" for "setFlags".
      const std::string& expected = c.member.empty() || c.member == "<init>" ? c.className : c.member;
      EXPECT_NE(std::string(fault.what()).find(expected), std::string::npos) << fault.what();
    }
    EXPECT_TRUE(requested_.empty());
    EXPECT_EQ(AndroidBridge::LiveObjectCount(), baseline_);
  }
  // The sink is not emptied between cases, so this one check covers them all.
  EXPECT_TRUE(log_->Entries().empty());
}

TEST_F(ApplicationSettingsAndroidTest, AFaultInTheSettingsSheetReleasesEverythingToo) {
  // Joins the fixture's listener instead of replacing it, so the request is still recorded once
  // although the call ends in an exception.
  AndroidBridge::OnSettingsRequested().Add([](std::string) { throw std::runtime_error("sheet failed"); });

  EXPECT_THROW(ApplicationSettingsAndroid::OpenApplicationSettings(), std::runtime_error);
  EXPECT_EQ(requested_.size(), 1u);
  EXPECT_EQ(AndroidBridge::LiveObjectCount(), baseline_);
}

}  // namespace
}  // namespace Vantori::Common

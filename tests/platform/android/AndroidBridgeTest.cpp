/*
 * Tests the Android bridge through its Java-style class and object handles: how long they live,
 * what an intent stores, which misuses raise an exception, and which intents make the activity ask
 * for the settings page. The bridge, its class registry and the application identifier are static
 * state, so the fixture resets them around the test body. It also takes a baseline of live
 * handles, against which the tests count their own. A settings request travels from an address
 * into an intent, through startActivity on the current activity, and out of the bridge's event
 * into requested_.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/AndroidClassRegistry.h"
#include "platform/android/AndroidJavaClass.h"
#include "platform/android/AndroidJavaException.h"
#include "platform/android/AndroidJavaObject.h"
#include "platform/android/DesktopAndroidClasses.h"

namespace Platform {
namespace {

constexpr int NewTask = 0x10000000;

class AndroidBridgeTest : public ::testing::Test {
 protected:
  // Reset comes before the baseline is read, so the counts start from a freshly reset bridge. The
  // identifier set here is the package name the activity reports and the one whose settings may be
  // opened, which is why com.other.app is refused further down.
  void SetUp() override {
    AndroidBridge::Reset();
    Engine::Application::SetIdentifier("com.vantori.solvey");
    baseline_ = AndroidBridge::LiveObjectCount();
    AndroidBridge::OnSettingsRequested().Add([this](std::string package) { requested_.push_back(package); });
  }
  // The count is compared before Reset, so it measures what the test body itself left behind.
  // Handles local to the body are already destroyed by then.
  void TearDown() override {
    EXPECT_EQ(AndroidBridge::LiveObjectCount(), baseline_);
    AndroidBridge::Reset();
    Engine::Application::Reset();
  }
  // Handles held by the test at this moment, without those alive before it: a baseline of 3 and a
  // count of 5 give 2.
  int Live() const { return AndroidBridge::LiveObjectCount() - baseline_; }

  // The class handle is a temporary that dies with the return statement, so the caller is left
  // with one handle, the returned object. The null third argument is the fragment, which
  // IntentKeepsWhatItWasGiven reads back as null.
  static AndroidJavaObject Address(const std::string& scheme, const std::string& part) {
    return AndroidJavaClass(DesktopAndroidClasses::UriClassName)
        .CallStaticObject("fromParts", {scheme, part, nullptr});
  }

  int baseline_ = 0;
  std::vector<std::string> requested_;
};

TEST_F(AndroidBridgeTest, HandlesAreCountedUntilReleasedDestroyedOrReplaced) {
  {
    AndroidJavaClass player(AndroidBridge::PlayerClassName);
    AndroidJavaObject activity = player.GetStaticObject("currentActivity");
    EXPECT_EQ(Live(), 2);
    player.Release();
    // Releasing twice must count once: the number falls from 2 to 1 and not to 0, because activity
    // is still held.
    player.Release();
    EXPECT_EQ(Live(), 1);

    // A move hands the reference over instead of adding one, so the count stays at 1 and the
    // source is left with a null instance.
    AndroidJavaObject moved = std::move(activity);
    EXPECT_EQ(Live(), 1);
    EXPECT_EQ(activity.Instance(), nullptr);
    // Assigning over a live handle has to give up the activity while taking the intent, 1 - 1 + 1
    // = 1. A count of 2 would mean the old reference leaked.
    moved = AndroidJavaObject(DesktopAndroidClasses::IntentClassName);
    EXPECT_EQ(Live(), 1);
    EXPECT_EQ(moved.Instance()->className, DesktopAndroidClasses::IntentClassName);

    AndroidJavaClass uri(DesktopAndroidClasses::UriClassName);
    AndroidJavaClass other = std::move(uri);
    // The two are moved and other; uri gave its reference away and no longer counts.
    EXPECT_EQ(Live(), 2);
  }
  EXPECT_EQ(Live(), 0);
}

TEST_F(AndroidBridgeTest, SameActivityBehindEveryRead) {
  AndroidJavaClass player(AndroidBridge::PlayerClassName);
  AndroidJavaObject first = player.GetStaticObject("currentActivity");
  AndroidJavaObject second = player.GetStaticObject("currentActivity");
  EXPECT_EQ(first.Instance(), second.Instance());
  // Handles are counted, not instances: player, first and second make 3 although the last two
  // share one activity.
  EXPECT_EQ(Live(), 3);
  EXPECT_EQ(first.CallString("getPackageName"), "com.vantori.solvey");
}

TEST_F(AndroidBridgeTest, IntentKeepsWhatItWasGiven) {
  AndroidJavaObject uri = Address("package", "com.vantori.solvey");
  AndroidJavaObject intent(DesktopAndroidClasses::IntentClassName,
                           {DesktopAndroidClasses::ApplicationDetailsSettingsAction, uri});
  intent.Call("addCategory", {"a.b"});
  intent.Call("addCategory", {"c.d"});
  intent.Call("setFlags", {NewTask});

  EXPECT_EQ(intent.Get("mAction").AsString(), DesktopAndroidClasses::ApplicationDetailsSettingsAction);
  // The intent must hand back the very instance it was built with, not an equal copy.
  EXPECT_EQ(intent.Get("mData").AsObject(), uri.Instance());
  // Categories add up in call order, joined by a single space, rather than the later one replacing
  // the earlier.
  EXPECT_EQ(intent.Get("mCategories").AsString(), "a.b c.d");
  EXPECT_EQ(intent.Get("mFlags").AsInt(), NewTask);
  EXPECT_EQ(uri.Get("scheme").AsString(), "package");
  EXPECT_EQ(uri.Get("schemeSpecificPart").AsString(), "com.vantori.solvey");
  EXPECT_TRUE(uri.Get("fragment").IsNull());
}

// Every misuse is a fault the caller can catch, and leaves no handle behind.
TEST_F(AndroidBridgeTest, FaultsInsteadOfCrashes) {
  // The act keeps its handles in temporaries or locals, so unwinding from the exception destroys
  // them before the count is checked. The messagePart is matched as a substring of the fault's
  // text.
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* messagePart;
  };
  const std::vector<Case> cases = {
      {"unknown class", [] { AndroidJavaClass("java.lang.Nothing"); },
       "ClassNotFoundException: java.lang.Nothing"},
      {"unknown class constructed", [] { AndroidJavaObject("java.lang.Nothing"); }, "ClassNotFoundException"},
      {"class without constructor", [] { AndroidJavaObject(DesktopAndroidClasses::UriClassName); },
       "constructor"},
      {"constructor arguments",
       [] {
         AndroidJavaObject(DesktopAndroidClasses::IntentClassName, {1, 2});
       },
       "<init>"},
      {"missing static field",
       [] { AndroidJavaClass(AndroidBridge::PlayerClassName).GetStatic("previousActivity"); },
       "previousActivity"},
      {"missing static call",
       [] { AndroidJavaClass(DesktopAndroidClasses::UriClassName).CallStatic("parse"); }, "parse"},
      {"static call arguments",
       [] { AndroidJavaClass(DesktopAndroidClasses::UriClassName).CallStatic("fromParts", {"package"}); },
       "fromParts"},
      {"null scheme",
       [] {
         // All three arguments are given here, so the fault concerns the null scheme and not the
         // number of arguments, as in the case before.
         AndroidJavaClass(DesktopAndroidClasses::UriClassName)
             .CallStatic("fromParts", {nullptr, "x", nullptr});
       },
       "NullPointerException"},
      {"missing call", [] { AndroidJavaObject(DesktopAndroidClasses::IntentClassName).Call("setPackage"); },
       "setPackage"},
      {"missing field", [] { AndroidJavaObject(DesktopAndroidClasses::IntentClassName).Get("mExtras"); },
       "mExtras"},
      {"wrong argument type",
       [] { AndroidJavaObject(DesktopAndroidClasses::IntentClassName).Call("setFlags", {"many"}); },
       "ClassCastException"},
      {"string expected, object returned",
       [] {
         AndroidJavaObject intent(DesktopAndroidClasses::IntentClassName);
         intent.CallString("addCategory", {"a.b"});
       },
       "NullPointerException"},
      {"object expected, int found",
       [] {
         AndroidJavaObject::FromValue(
             AndroidJavaObject(DesktopAndroidClasses::IntentClassName).Get("mFlags"));
       },
       "ClassCastException"},
      {"call on released object",
       [] {
         AndroidJavaObject intent(DesktopAndroidClasses::IntentClassName);
         intent.Release();
         intent.Call("setFlags", {NewTask});
       },
       "released"},
      {"static read on released class",
       [] {
         AndroidJavaClass player(AndroidBridge::PlayerClassName);
         player.Release();
         player.GetStatic("currentActivity");
       },
       "released"},
      {"released object passed as argument",
       [] {
         // The released handle is the argument and not the target, so the expected text names the
         // called method instead of the word released.
         AndroidJavaObject intent(DesktopAndroidClasses::IntentClassName);
         intent.Release();
         AndroidJavaClass(AndroidBridge::PlayerClassName)
             .GetStaticObject("currentActivity")
             .Call("startActivity", {intent});
       },
       "startActivity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reaching ADD_FAILURE means the act returned normally. It records the failure without
    // throwing, so the remaining cases still run, whereas an exception of another type is not
    // caught here and ends the test.
    try {
      c.act();
      ADD_FAILURE() << "no fault";
    } catch (const AndroidJavaException& fault) {
      EXPECT_NE(std::string(fault.what()).find(c.messagePart), std::string::npos) << fault.what();
    }
    EXPECT_EQ(Live(), 0);
  }
}

// Only the app's own details page, asked for with at most the default category, opens the settings.
TEST_F(AndroidBridgeTest, StartActivityOpensOnlyTheAppsOwnSettings) {
  // A null category means that none is added. The refused rows differ from an accepted one in a
  // single field, so a wrong result points at the condition that broke.
  struct Case {
    const char* action;
    const char* scheme;
    const char* package;
    const char* category;
    bool opens;
  };
  const Case cases[] = {
      {DesktopAndroidClasses::ApplicationDetailsSettingsAction, "package", "com.vantori.solvey", nullptr,
       true},
      {DesktopAndroidClasses::ApplicationDetailsSettingsAction, "package", "com.vantori.solvey",
       DesktopAndroidClasses::DefaultCategory, true},
      {DesktopAndroidClasses::ApplicationDetailsSettingsAction, "package", "com.vantori.solvey",
       "android.intent.category.BROWSABLE", false},
      {DesktopAndroidClasses::ApplicationDetailsSettingsAction, "package", "com.other.app", nullptr, false},
      {DesktopAndroidClasses::ApplicationDetailsSettingsAction, "https", "com.vantori.solvey", nullptr,
       false},
      {"android.intent.action.VIEW", "package", "com.vantori.solvey", nullptr, false},
  };
  AndroidJavaObject activity =
      AndroidJavaClass(AndroidBridge::PlayerClassName).GetStaticObject("currentActivity");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " " + c.scheme + ":" + c.package);
    // The list outlives a round of the loop, so without clearing it the package of an earlier
    // accepted case would still be there.
    requested_.clear();
    AndroidJavaObject intent(DesktopAndroidClasses::IntentClassName,
                             {c.action, Address(c.scheme, c.package)});
    if (c.category) intent.Call("addCategory", {c.category});
    if (c.opens) {
      activity.Call("startActivity", {intent});
      EXPECT_EQ(requested_, std::vector<std::string>{c.package});
    } else {
      EXPECT_THROW(activity.Call("startActivity", {intent}), AndroidJavaException);
      EXPECT_TRUE(requested_.empty());
    }
  }
}

TEST_F(AndroidBridgeTest, RemovedMembersComeBackWithReset) {
  // One removal takes a single member and the other a whole class, so the address fails at the
  // call of fromParts and the intent already at its construction.
  AndroidClassRegistry::RemoveMember(DesktopAndroidClasses::UriClassName, "fromParts");
  AndroidClassRegistry::Remove(DesktopAndroidClasses::IntentClassName);
  EXPECT_THROW(Address("package", "x"), AndroidJavaException);
  EXPECT_THROW(AndroidJavaObject(DesktopAndroidClasses::IntentClassName), AndroidJavaException);

  AndroidBridge::Reset();
  EXPECT_NO_THROW(Address("package", "x"));
  EXPECT_NO_THROW(AndroidJavaObject(DesktopAndroidClasses::IntentClassName));
}

}  // namespace
}  // namespace Platform

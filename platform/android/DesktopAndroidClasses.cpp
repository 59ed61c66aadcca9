/*
 * Models a handful of Java classes as tables of lambdas that work on the named fields of a
 * JavaInstance. Definitions gathers them under their class names. The usual path is that fromParts
 * builds a Uri, the Intent constructor stores it in mData, and startActivity compares action, data
 * and categories with the one page that exists before raising OnSettingsRequested. The lambdas and
 * StartActivity share the field names, so a renamed field must change in each place. Calls that do
 * not fit end in an AndroidJavaException worded like Java's own.
 */
#include "platform/android/DesktopAndroidClasses.h"

#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Application.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/AndroidJavaException.h"

namespace Platform {
namespace {

// Returned, not thrown, so that `throw` stands at the call and the end of the path is plain there.
// Wrong argument types count as a missing method, as in a lookup by signature.
AndroidJavaException NoMatchingCall(const std::string& className, const std::string& member) {
  return AndroidJavaException("java.lang.NoSuchMethodError: no method '" + member + "' in class " +
                              className + " takes these arguments");
}

// A Java string argument: a string or null.
bool IsStringOrNull(const AndroidJavaValue& value) {
  return value.IsNull() || value.IsString();
}

AndroidClassDefinition Uri() {
  AndroidClassDefinition uri;
  uri.staticMethods["fromParts"] = [](const AndroidJavaArgs& args) -> AndroidJavaValue {
    // Types are checked before nulls: a null fits a String parameter, so it passes here and a null
    // scheme or ssp then fails as a NullPointerException. The fragment may stay null.
    if (args.size() != 3 || !IsStringOrNull(args[0]) || !IsStringOrNull(args[1]) ||
        !IsStringOrNull(args[2])) {
      throw NoMatchingCall(DesktopAndroidClasses::UriClassName, "fromParts");
    }
    if (args[0].IsNull()) throw AndroidJavaException("java.lang.NullPointerException: scheme");
    if (args[1].IsNull()) throw AndroidJavaException("java.lang.NullPointerException: ssp");
    auto address = std::make_shared<JavaInstance>();
    address->className = DesktopAndroidClasses::UriClassName;
    // fromParts("package", "com.example.app", null) puts "package" here and the app's name in
    // schemeSpecificPart, the two fields StartActivity compares.
    address->fields["scheme"] = args[0];
    address->fields["schemeSpecificPart"] = args[1];
    address->fields["fragment"] = args[2];
    return address;
  };
  return uri;
}

AndroidClassDefinition Intent() {
  AndroidClassDefinition intent;
  intent.constructor = [](JavaInstance& self, const AndroidJavaArgs& args) {
    // Accepts no arguments, an action, or an action and a Uri, with null allowed for either. The
    // size tests come first, so no missing element is read.
    bool matches =
        args.size() <= 2 && (args.empty() || IsStringOrNull(args[0])) &&
        (args.size() < 2 || args[1].IsNull() || args[1].AsObjectOf(DesktopAndroidClasses::UriClassName));
    if (!matches) throw NoMatchingCall(DesktopAndroidClasses::IntentClassName, "<init>");
    // Fields are filled even when the argument is absent, because StartActivity reads them with
    // `at`, which throws on a missing key.
    self.fields["mAction"] = args.empty() ? AndroidJavaValue() : args[0];
    self.fields["mData"] = args.size() < 2 ? AndroidJavaValue() : args[1];
    self.fields["mCategories"] = "";
    self.fields["mFlags"] = 0;
  };
  intent.methods["addCategory"] = [](JavaInstance& self, const AndroidJavaArgs& args) -> AndroidJavaValue {
    if (args.size() != 1 || !args[0].IsString()) {
      throw NoMatchingCall(DesktopAndroidClasses::IntentClassName, "addCategory");
    }
    // Categories are kept as one string parted by spaces: adding A and then B gives "A B", which
    // StartActivity splits again.
    const std::string& categories = self.fields["mCategories"].AsString();
    self.fields["mCategories"] =
        categories.empty() ? args[0].AsString() : categories + " " + args[0].AsString();
    return AndroidJavaValue();
  };
  intent.methods["setFlags"] = [](JavaInstance& self, const AndroidJavaArgs& args) -> AndroidJavaValue {
    if (args.size() != 1) throw NoMatchingCall(DesktopAndroidClasses::IntentClassName, "setFlags");
    self.fields["mFlags"] = args[0].AsInt();
    return AndroidJavaValue();
  };
  return intent;
}

// Only the app's own details page exists on the desktop, and its filter carries the default category
// alone, so an intent for anything else finds no activity, as it would on a phone without one.
void StartActivity(const JavaInstance& intent) {
  const AndroidJavaValue& action = intent.fields.at("mAction");
  std::shared_ptr<JavaInstance> data =
      intent.fields.at("mData").AsObjectOf(DesktopAndroidClasses::UriClassName);
  // The order matters: the action is read as a string only once it is known to be one, and the
  // Uri's fields only once `data` is not null.
  bool found = action.IsString() &&
               action.AsString() == DesktopAndroidClasses::ApplicationDetailsSettingsAction && data &&
               data->fields.at("scheme").AsString() == "package" &&
               data->fields.at("schemeSpecificPart").AsString() == Engine::Application::Identifier();
  std::istringstream categories(intent.fields.at("mCategories").AsString());
  // One category other than the default turns `found` false for good; an intent without categories
  // keeps the result from above.
  for (std::string category; categories >> category;)
    found = found && category == DesktopAndroidClasses::DefaultCategory;
  if (!found) {
    std::string act = action.IsString() ? action.AsString() : "null";
    throw AndroidJavaException(
        "android.content.ActivityNotFoundException: No Activity found to handle Intent { act=" + act + " }");
  }
  // `found` implies that `data` is set and names this app, so the listeners receive the app's own
  // identifier.
  AndroidBridge::OnSettingsRequested().Raise(data->fields.at("schemeSpecificPart").AsString());
}

AndroidClassDefinition Activity() {
  AndroidClassDefinition activity;
  activity.methods["getPackageName"] = [](JavaInstance&, const AndroidJavaArgs& args) -> AndroidJavaValue {
    if (!args.empty()) throw NoMatchingCall(DesktopAndroidClasses::ActivityClassName, "getPackageName");
    // The same value StartActivity compares with, so an intent built from this name matches.
    return Engine::Application::Identifier();
  };
  activity.methods["startActivity"] = [](JavaInstance&, const AndroidJavaArgs& args) -> AndroidJavaValue {
    // A wrong argument count also becomes a null pointer, so the one check below covers both a
    // wrong count and a wrong type.
    std::shared_ptr<JavaInstance> intent =
        args.size() == 1 ? args[0].AsObjectOf(DesktopAndroidClasses::IntentClassName) : nullptr;
    if (!intent) throw NoMatchingCall(DesktopAndroidClasses::ActivityClassName, "startActivity");
    StartActivity(*intent);
    return AndroidJavaValue();
  };
  return activity;
}

AndroidClassDefinition Player() {
  // Created once and captured, so repeated reads of currentActivity give the same object; another
  // call of Player makes a new one.
  auto activity = std::make_shared<JavaInstance>();
  activity->className = DesktopAndroidClasses::ActivityClassName;
  AndroidClassDefinition player;
  player.staticFields["currentActivity"] = [activity] { return AndroidJavaValue(activity); };
  return player;
}

}  // namespace

AndroidClassMap DesktopAndroidClasses::Definitions() {
  AndroidClassMap classes;
  classes[AndroidBridge::PlayerClassName] = Player();
  classes[ActivityClassName] = Activity();
  classes[IntentClassName] = Intent();
  classes[UriClassName] = Uri();
  return classes;
}

}  // namespace Platform

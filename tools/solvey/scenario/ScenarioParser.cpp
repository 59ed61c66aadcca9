/*
 * Turns a scenario's JSON text into a Scenario, or into one message naming the first mistake met.
 * Parse builds the JSON tree, then Read hands each section to its own reader; the steps are read
 * in array order, since their "at" times are compared from step to step. What a step may hold
 * comes from the table in Forms: it gives each action the kind of its value and its further keys,
 * and ReadValue checks a value by its kind and stores it in the step field of that kind. Readers
 * report trouble by throwing Mistake, which Parse turns into the result's error, so a half-filled
 * Scenario is dropped.
 */
#include "tools/solvey/scenario/ScenarioParser.h"

#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/camera/CameraSelection.h"
#include "platform/window/CommandLine.h"
#include "tools/solvey/scenario/ScenarioKeys.h"

namespace Scenarios {

namespace {

using Json = nlohmann::json;

// A mistake found while reading; the whole read stops at the first.
struct Mistake {
  std::string message;
};

// Never returns, so code after a call can rely on the condition that was checked, and a switch
// case may end in one without falling through.
[[noreturn]] void Fail(std::string message) {
  throw Mistake{std::move(message)};
}

// Builds messages such as `step 3, key "timeout": missing`; `where` is the step or the section.
[[noreturn]] void FailKey(const std::string& where, const std::string& key, const std::string& problem) {
  Fail(where + ", key \"" + key + "\": " + problem);
}

// What a key takes. Wanted: the text a check looks for; Equal: the same as the whole text, which may be
// empty; Count: a whole number, 0 or more; Extension: a file extension with its dot.
enum class Value {
  Seconds,
  Text,
  Point,
  Flag,
  Key,
  Answer,
  Orientation,
  File,
  Yes,
  Wanted,
  Equal,
  Count,
  Extension,
  Notches,
  Within
};

// A key an action takes besides its own. A key not listed for the action is refused, even if
// another action knows it: "timeout" goes with wait_log but not with tap.
struct Extra {
  const char* key;
  Value value;
  bool required;
};

// One action: the key that names it, the kind of that key's own value, and its further keys.
struct ActionForm {
  const char* name;
  StepAction action;
  Value value;
  std::vector<Extra> extras;
};

// Kinds that write the same step field must not meet in one form, or the later value read would
// replace the earlier. So tap_link's "in" is Within and not Text, which would overwrite the link's
// text; "contains" and "equals" do share a field, and ReadStep allows just one of them.
const std::vector<ActionForm>& Forms() {
  static const std::vector<ActionForm> forms{
      {"wait", StepAction::Wait, Value::Seconds, {}},
      {"wait_log", StepAction::WaitLog, Value::Text, {{"timeout", Value::Seconds, false}}},
      {"tap", StepAction::Tap, Value::Text, {}},
      {"tap_at", StepAction::TapAt, Value::Point, {}},
      {"press", StepAction::Press, Value::Text, {}},
      {"release", StepAction::Release, Value::Text, {}},
      {"drag", StepAction::Drag, Value::Text, {{"to", Value::Point, true}}},
      {"scroll", StepAction::Scroll, Value::Text, {{"by", Value::Notches, true}}},
      {"tap_link", StepAction::TapLink, Value::Text, {{"in", Value::Within, true}}},
      {"key", StepAction::Key, Value::Key, {}},
      {"dialog", StepAction::Dialog, Value::Flag, {}},
      {"permission", StepAction::Permission, Value::Answer, {}},
      {"grant", StepAction::Grant, Value::Text, {}},
      {"revoke", StepAction::Revoke, Value::Text, {}},
      {"shake", StepAction::Shake, Value::Seconds, {}},
      {"orientation", StepAction::Orientation, Value::Orientation, {}},
      {"pause", StepAction::Pause, Value::Flag, {}},
      {"focus", StepAction::Focus, Value::Flag, {}},
      {"screenshot", StepAction::Screenshot, Value::File, {}},
      {"expect_panel", StepAction::ExpectPanel, Value::Text, {{"shown", Value::Flag, false}}},
      {"expect_log", StepAction::ExpectLog, Value::Text, {{"present", Value::Flag, false}}},
      {"expect_text",
       StepAction::ExpectText,
       Value::Text,
       {{"contains", Value::Wanted, false}, {"equals", Value::Equal, false}}},
      {"expect_active", StepAction::ExpectActive, Value::Text, {{"active", Value::Flag, true}}},
      {"expect_picture", StepAction::ExpectPicture, Value::Text, {{"name", Value::Wanted, true}}},
      {"expect_album", StepAction::ExpectAlbum, Value::Count, {{"ext", Value::Extension, false}}},
      {"expect_shared", StepAction::ExpectShared, Value::Count, {{"ext", Value::Extension, false}}},
      {"quit", StepAction::Quit, Value::Yes, {}},
  };
  return forms;
}

// The pointer stays valid for the rest of the run, because the table is a constant static that
// never grows or moves. Null means the name is no action, which ReadStep uses to tell an action
// key from the others.
const ActionForm* FindForm(const std::string& name) {
  for (const ActionForm& form : Forms()) {
    if (name == form.name) return &form;
  }
  return nullptr;
}

std::string ActionNames() {
  std::string names;
  for (const ActionForm& form : Forms()) names += (names.empty() ? "" : ", ") + std::string(form.name);
  return names;
}

double Seconds(const Json& value, const std::string& where, const std::string& key) {
  // The type is tested first because get<double> throws a JSON type error, not a Mistake, on a
  // text or an object. Zero passes here; an action that needs more checks it itself.
  if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0)
    FailKey(where, key, "expected seconds, 0 or more");
  return value.get<double>();
}

std::string Text(const Json& value, const std::string& where, const std::string& key) {
  if (!value.is_string() || value.get<std::string>().empty()) FailKey(where, key, "expected a text");
  return value.get<std::string>();
}

bool Flag(const Json& value, const std::string& where, const std::string& key) {
  if (!value.is_boolean()) FailKey(where, key, "expected true or false");
  return value.get<bool>();
}

// `high` must not be negative, as it is cast to unsigned for the comparison. Fractions are refused
// even when whole in value: 3.0 is a floating-point number in JSON terms and fails, 3 passes.
std::int64_t Whole(const Json& value, const std::string& where, const std::string& key, std::int64_t low,
                   std::int64_t high) {
  // Non-negative numbers are parsed as unsigned and have to be compared as such before the signed
  // read: 18446744073709551615 read as signed would be -1 and pass a range of -100 to 100.
  const bool fits = value.is_number_unsigned()
                        ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(high)
                        : value.is_number_integer();
  if (!fits || value.get<std::int64_t>() < low || value.get<std::int64_t>() > high)
    FailKey(where, key,
            "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high));
  return value.get<std::int64_t>();
}

Engine::Vector2 Point(const Json& value, const std::string& where, const std::string& key) {
  const auto finite = [](const Json& n) { return n.is_number() && std::isfinite(n.get<double>()); };
  // The size is tested before the elements are touched, so an empty or one-element array ends in
  // the message and not in an access past its end.
  if (!value.is_array() || value.size() != 2 || !finite(value[0]) || !finite(value[1]))
    FailKey(where, key, "expected [x, y] in screen pixels");
  return {value[0].get<float>(), value[1].get<float>()};
}

// Screenshots stay inside the output folder.
std::string File(const Json& value, const std::string& where, const std::string& key) {
  const std::filesystem::path file = Text(value, where, key);
  if (file.is_absolute())
    FailKey(where, key, "expected a file name inside the output folder, not an absolute path");
  // Whole path components are compared, so "shots/../a.png" is refused while "a..b.png" is a plain
  // name.
  for (const auto& part : file) {
    if (part == "..") FailKey(where, key, "expected a file name inside the output folder, without \"..\"");
  }
  // A trailing slash leaves the last component empty: "shots/" fails here, "shots/a.png" passes.
  if (!file.has_filename()) FailKey(where, key, "expected a file name, not a folder");
  return file.string();
}

void Object(const Json& value, const std::string& name) {
  if (!value.is_object()) Fail("\"" + name + "\" must be an object");
}

// `kind` alone decides which field is written, not the key. Every case returns or fails, so a
// value that does not fit is never skipped silently.
void ReadValue(const Json& value, Value kind, const std::string& where, const std::string& key,
               ScenarioStep& step) {
  switch (kind) {
    case Value::Seconds:
      step.seconds = Seconds(value, where, key);
      return;
    case Value::Text:
      step.text = Text(value, where, key);
      return;
    case Value::Point:
      step.point = Point(value, where, key);
      return;
    case Value::Flag:
      step.flag = Flag(value, where, key);
      return;
    case Value::Key:
      if (const auto code =
              value.is_string() ? ScenarioKeys::Parse(value.get<std::string>()) : std::nullopt) {
        step.key = *code;
        return;
      }
      FailKey(where, key,
              "expected a key: escape (or back), return, space, tab, backspace, delete, up, down, "
              "left, right, a letter or a digit");
    case Value::Answer: {
      // A value that is no text becomes an empty word, which matches none of the answers and so
      // gets the same message as a misspelt one.
      const std::string word = value.is_string() ? value.get<std::string>() : std::string();
      if (word == "granted" || word == "denied" || word == "denied_forever") {
        step.answer = word == "granted"  ? Platform::PermissionAnswer::Granted
                      : word == "denied" ? Platform::PermissionAnswer::Denied
                                         : Platform::PermissionAnswer::DeniedForever;
        return;
      }
      FailKey(where, key, "expected granted, denied or denied_forever");
    }
    case Value::Orientation:
      if (const auto orientation = value.is_string()
                                       ? Platform::CommandLine::ParseOrientation(value.get<std::string>())
                                       : std::nullopt) {
        step.orientation = *orientation;
        return;
      }
      FailKey(
          where, key,
          "expected portrait, portrait-upside-down, landscape-left, landscape-right, face-up or face-down");
    case Value::File:
      step.text = File(value, where, key);
      return;
    case Value::Yes:
      // There is nothing to store; the test keeps `"quit": false` from being taken for a quit. The
      // number 1 does not equal true either.
      if (value != true) FailKey(where, key, "expected true");
      return;
    case Value::Wanted:
      step.expected = Text(value, where, key);
      return;
    case Value::Equal:
      // Text is not used here because it refuses an empty text, and an empty label is a valid
      // expectation. `exact` tells this apart from Wanted, which fills the same field.
      if (!value.is_string()) FailKey(where, key, "expected a text");
      step.expected = value.get<std::string>();
      step.exact = true;
      return;
    case Value::Count:
      // The upper bound is the largest int, so the cast loses nothing.
      step.count = static_cast<int>(Whole(value, where, key, 0, std::numeric_limits<int>::max()));
      return;
    case Value::Within:
      step.within = Text(value, where, key);
      return;
    case Value::Notches:
      step.count = static_cast<int>(Whole(value, where, key, -100, 100));
      if (step.count == 0) FailKey(where, key, "expected notches of the wheel, not 0");
      return;
    case Value::Extension:
      step.extension = Text(value, where, key);
      // The size test comes first and rules out a lone dot. The search starts at index 1, behind
      // the leading dot: ".jpg" passes, "jpg" has no dot, and ".tar.gz" fails on its second.
      if (step.extension.size() < 2 || step.extension[0] != '.' ||
          step.extension.find_first_of("./", 1) != std::string::npos)
        FailKey(where, key, "expected an extension with its dot, such as \".jpg\"");
      return;
  }
}

// `latestAt` is carried from step to step by the caller and holds the last "at" seen; a step
// without one leaves it as it is.
ScenarioStep ReadStep(const Json& json, int number, std::optional<double>& latestAt) {
  const std::string where = "step " + std::to_string(number);
  if (!json.is_object()) Fail(where + ": expected an object with one action");
  ScenarioStep step;
  step.number = number;
  const ActionForm* form = nullptr;
  std::string actionKey;
  // The action has to be known before the other keys can be judged, hence two passes. The JSON
  // library hands out keys in alphabetical order, not the file's: in an expect_text step
  // "contains" comes up before the action itself.
  for (const auto& [key, value] : json.items()) {
    const ActionForm* found = FindForm(key);
    if (!found) continue;
    if (form) Fail(where + ": two actions, \"" + actionKey + "\" and \"" + key + "\"");
    form = found;
    actionKey = key;
  }
  if (!form) Fail(where + ": no action (one of " + ActionNames() + ")");
  step.action = form->action;

  for (const auto& [key, value] : json.items()) {
    if (key == actionKey) {
      ReadValue(value, form->value, where, key, step);
    } else if (key == "at") {
      step.at = Seconds(value, where, key);
    } else if (key == "after") {
      step.after = Seconds(value, where, key);
    } else {
      const auto extra = std::find_if(form->extras.begin(), form->extras.end(),
                                      [&](const Extra& e) { return key == e.key; });
      if (extra == form->extras.end()) Fail(where + ": unknown key \"" + key + "\" for " + actionKey);
      ReadValue(value, extra->value, where, key, step);
    }
  }
  // The pass above sees only keys that are present, so missing ones are looked for here: a drag
  // without "to" fails.
  for (const Extra& extra : form->extras) {
    if (extra.required && !json.contains(extra.key)) FailKey(where, extra.key, "missing");
  }
  // Equal answers mean both keys or neither. The table can only mark each as optional, so the rule
  // of exactly one is kept here.
  if (step.action == StepAction::ExpectText && json.contains("contains") == json.contains("equals"))
    Fail(where + ": expect_text takes one of \"contains\" and \"equals\"");
  if (step.at && step.after) Fail(where + ": both \"at\" and \"after\"; a step has one time");
  // Steps run in order, so a time before an earlier step's can only be a mistake.
  if (step.at) {
    // Equal times are allowed. After steps at 5 and 7, one at 6 fails even if steps with "after"
    // or no time lie between.
    if (latestAt && *step.at < *latestAt) FailKey(where, "at", "earlier than the \"at\" of a step before it");
    latestAt = step.at;
  }
  // Seconds accepts 0, which is fine for a wait but would be a shake without length.
  if (step.action == StepAction::Shake && step.seconds <= 0.0)
    FailKey(where, actionKey, "expected seconds, more than 0");
  // A shown panel and a present line are what a check usually means; false has to be said.
  if ((step.action == StepAction::ExpectPanel && !json.contains("shown")) ||
      (step.action == StepAction::ExpectLog && !json.contains("present")))
    step.flag = true;
  // Asking for the key and not for the value keeps an explicit timeout of 0 as written.
  if (step.action == StepAction::WaitLog && !json.contains("timeout")) step.seconds = 10.0;
  // The value is put back as compact JSON, so texts keep their quotes: a drag reads `drag "Slider"
  // to [100,200]`.
  step.description =
      step.action == StepAction::Quit ? actionKey : actionKey + " " + json.at(actionKey).dump();
  if (step.action == StepAction::Drag) step.description += " to " + json.at("to").dump();
  if (step.action == StepAction::Scroll) step.description += " by " + json.at("by").dump();
  if (step.action == StepAction::TapLink) step.description += " in " + json.at("in").dump();
  return step;
}

void ReadSettings(const Json& json, Scenario& scenario) {
  Object(json, "settings");
  const std::string where = "settings";
  for (const auto& [key, value] : json.items()) {
    if (key == "bundle_id") {
      scenario.bundleId = Text(value, where, key);
    } else if (key == "platform") {
      // A value that is no text equals neither word and ends in the same message.
      if (value == "android") {
        scenario.platform = Engine::RuntimePlatform::Android;
      } else if (value == "ios") {
        scenario.platform = Engine::RuntimePlatform::IPhonePlayer;
      } else {
        FailKey(where, key, "expected android or ios");
      }
    } else if (key == "camera") {
      scenario.camera = Text(value, where, key);
      std::string error;
      // Parsed only to find a mistake while reading; the scenario keeps the text.
      if (!Platform::CameraSelection::Parse(scenario.camera, &error)) FailKey(where, key, error);
    } else if (key == "seed") {
      // Whole returns a signed number, so seeds end at the largest signed 64-bit value although
      // the field is unsigned.
      scenario.seed =
          static_cast<std::uint64_t>(Whole(value, where, key, 0, std::numeric_limits<std::int64_t>::max()));
    } else if (key == "fps") {
      scenario.fps = static_cast<int>(Whole(value, where, key, 1, 1000));
    } else if (key == "screen") {
      if (!value.is_array() || value.size() != 2) FailKey(where, key, "expected [width, height]");
      scenario.width = static_cast<int>(Whole(value[0], where, key, 1, 16384));
      scenario.height = static_cast<int>(Whole(value[1], where, key, 1, 16384));
    } else if (key == "language") {
      scenario.language = Text(value, where, key);
    } else if (key == "debug_panels") {
      scenario.debugPanels = Flag(value, where, key);
    } else if (key == "backgrounds") {
      // Kept as written; ParseFile then resolves a relative path against the scenario's folder,
      // which Parse alone cannot know.
      scenario.backgrounds = Text(value, where, key);
    } else if (key == "album") {
      if (Text(value, where, key) != "unwritable") FailKey(where, key, "expected \"unwritable\"");
      scenario.albumUnwritable = true;
    } else {
      Fail(where + ": unknown key \"" + key + "\"");
    }
  }
}

// Names are free, so a misspelt one is not noticed here; only the values are checked, as whole
// numbers in the range of int.
void ReadPreferences(const Json& json, Scenario& scenario) {
  Object(json, "preferences");
  for (const auto& [key, value] : json.items()) {
    scenario.preferences[key] = static_cast<int>(
        Whole(value, "preferences", key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
}

// The permission names are taken as they stand; only the words are checked.
void ReadPermissions(const Json& json, Scenario& scenario) {
  Object(json, "permissions");
  constexpr std::array<std::pair<const char*, PermissionStart>, 4> kWords{{
      {"granted", PermissionStart::Granted},
      {"denied", PermissionStart::Denied},
      {"denied_forever", PermissionStart::DeniedForever},
      {"ask", PermissionStart::Ask},
  }};
  for (const auto& [key, value] : json.items()) {
    const auto word =
        std::find_if(kWords.begin(), kWords.end(), [&](const auto& w) { return value == w.first; });
    if (word == kWords.end()) FailKey("permissions", key, "expected granted, denied, denied_forever or ask");
    scenario.permissions[key] = word->second;
  }
}

// Sections also come up alphabetically, so with mistakes in both, the one in "permissions" is
// reported before the one in "settings". A scenario without "steps" is accepted and has none.
Scenario Read(const Json& json) {
  if (!json.is_object()) Fail("a scenario is an object of settings, preferences, permissions and steps");
  Scenario scenario;
  for (const auto& [key, value] : json.items()) {
    if (key == "settings") {
      ReadSettings(value, scenario);
    } else if (key == "preferences") {
      ReadPreferences(value, scenario);
    } else if (key == "permissions") {
      ReadPermissions(value, scenario);
    } else if (key != "steps") {
      // "steps" is let through here and read after the loop.
      Fail("unknown key \"" + key + "\" (expected settings, preferences, permissions and steps)");
    }
  }
  if (json.contains("steps")) {
    const Json& steps = json.at("steps");
    if (!steps.is_array()) Fail("\"steps\" must be an array");
    // Lives across the whole loop so that each step is compared with those before it. Steps are
    // numbered from 1 in messages: index 0 is "step 1".
    std::optional<double> latestAt;
    for (std::size_t i = 0; i < steps.size(); ++i)
      scenario.steps.push_back(ReadStep(steps[i], static_cast<int>(i) + 1, latestAt));
  }
  return scenario;
}

}  // namespace

// Text that is not JSON and JSON that is no scenario are caught apart, so that only the first gets
// the "not JSON: " prefix.
ScenarioParser::Result ScenarioParser::Parse(std::string_view text) {
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::parse_error& error) {
    return {std::nullopt, std::string("not JSON: ") + error.what()};
  }
  try {
    return {Read(json), {}};
  } catch (const Mistake& mistake) {
    return {std::nullopt, mistake.message};
  }
}

ScenarioParser::Result ScenarioParser::ParseFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // An empty file is not caught here: copying nothing marks the output stream as failed, not `in`,
  // so Parse gets an empty text and reports it as not JSON.
  if (!in || in.bad()) return {std::nullopt, "cannot read " + file.string()};
  Result result = Parse(text.str());
  if (!result.scenario) result.error = file.string() + ": " + result.error;
  // A folder named in the file is where the file is, wherever the run starts.
  if (result.scenario && result.scenario->backgrounds && result.scenario->backgrounds->is_relative())
    result.scenario->backgrounds = file.parent_path() / *result.scenario->backgrounds;
  return result;
}

}  // namespace Scenarios

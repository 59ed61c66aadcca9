/*
 * Compares what the app shows or has saved with what a step expects, changing nothing, and answers
 * at once with done or a failure text that tells what was found instead. Check picks the
 * comparison by action. Text and picture checks go through HolderAt, which narrows a path to the
 * one active object carrying the wanted component; panel and active checks resolve objects
 * themselves. Album and shared checks count files on disk, so they see what was really written.
 */
#include "tools/solvey/scenario/ScenarioChecks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>
#include <vector>

#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "app/Common/Scripts/UI/UiManager.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "platform/media/MediaAsset.h"
#include "platform/media/PicturesDirectory.h"
#include "platform/media/SafeFileName.h"
#include "tools/solvey/scenario/ObjectPath.h"
#include "tools/solvey/scenario/ScenarioSetup.h"

namespace Scenarios {

namespace {

using Has = std::function<bool(const Engine::SceneObject&)>;

// The object that holds what a check reads, or why there is none.
struct Holder {
  // Borrowed from the scene; null when problem tells why nothing was found.
  const Engine::SceneObject* object = nullptr;
  std::string problem;
};

// Collects matches at any depth, inactive ones included, and goes on below a match, so a label
// nested inside another label is found as well. A dead child is left out together with everything
// under it.
void Below(const Engine::SceneObject& object, const Has& has,
           std::vector<const Engine::SceneObject*>& found) {
  for (const auto& child : object.Children()) {
    if (!child->IsAlive()) continue;
    if (has(*child)) found.push_back(child.get());
    Below(*child, has, found);
  }
}

// The object at `path` when it has the thing (`what`: "text label"), else its one descendant that has
// it. Active descendants are looked at first, as ObjectPath does, so a hidden alternative does not
// make a shown one ambiguous. The object, and the holder found, must be active: what is not shown is
// not there to check.
Holder HolderAt(const Engine::Scene& scene, const std::string& path, const char* what, const Has& has) {
  const ObjectPath::Found found = ObjectPath::Find(scene, path);
  if (!found.object) return {nullptr, found.problem};
  if (!found.object->ActiveInHierarchy())
    return {nullptr, ObjectPath::FullPath(*found.object) + " is not active"};
  // The named object's own component wins without a look at its descendants, so naming the holder
  // directly settles an ambiguity below it.
  if (has(*found.object)) return {found.object, {}};
  std::vector<const Engine::SceneObject*> below;
  Below(*found.object, has, below);
  std::vector<const Engine::SceneObject*> shown;
  std::copy_if(below.begin(), below.end(), std::back_inserter(shown),
               [](const Engine::SceneObject* o) { return o->ActiveInHierarchy(); });
  // With three labels of which one is active, the list shrinks to that one and the check goes on.
  // With two labels, both hidden, the list stays at two and is reported as ambiguous.
  if (!shown.empty()) below = shown;
  if (below.empty()) return {nullptr, fmt::format("{} has no {}", ObjectPath::FullPath(*found.object), what)};
  if (below.size() > 1) {
    std::string problem = fmt::format("{} objects under {} have a {}:", below.size(),
                                      ObjectPath::FullPath(*found.object), what);
    for (std::size_t i = 0; i < below.size(); ++i)
      problem += (i ? ", " : " ") + ObjectPath::FullPath(*below[i]);
    return {nullptr, problem};
  }
  // Reached with one inactive holder when no active one exists, since any active one would have
  // replaced the list above.
  if (!below.front()->ActiveInHierarchy())
    return {nullptr, ObjectPath::FullPath(*below.front()) + " is not active"};
  return {below.front(), {}};
}

// Works byte by byte, which is enough for file extensions in plain ASCII. The lambda takes
// unsigned char because std::tolower is undefined for negative values other than EOF.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

ScenarioChecks::ScenarioChecks(const Engine::Scene& scene) : scene_(scene) {}

StepOutcome ScenarioChecks::Check(const ScenarioStep& step) const {
  switch (step.action) {
    case StepAction::ExpectPanel:
      return Panel(step);
    case StepAction::ExpectText:
      return Text(step);
    case StepAction::ExpectActive:
      return Active(step);
    case StepAction::ExpectPicture:
      return Picture(step);
    case StepAction::ExpectAlbum:
      return Album(step);
    case StepAction::ExpectShared:
      return Shared(step);
    default:
      return StepOutcome::Failed("not a check");
  }
}

StepOutcome ScenarioChecks::Panel(const ScenarioStep& step) const {
  using Vantori::Common::UI::AbstractPanel;
  // Inactive objects are included so that the manager is found even while its own object is
  // switched off.
  const auto* manager = scene_.Find<Vantori::Common::UI::UiManager>(Engine::Inactive::Include);
  const AbstractPanel* panel = manager ? manager->GetPanel(step.text) : nullptr;
  if (!panel) {
    // The registry is filled at the start; panels added later are known by their objects.
    const ObjectPath::Found found = ObjectPath::Find(scene_, step.text);
    panel = found.object ? found.object->GetComponent<AbstractPanel>() : nullptr;
    // An unknown panel fails the step even when it is expected to be hidden, so a misspelt name
    // cannot pass as a panel that is not shown.
    if (!panel)
      return StepOutcome::Failed(fmt::format(
          "{}, and {}", manager ? "no panel is registered under that name" : "the scene has no UiManager",
          found.object ? ObjectPath::FullPath(*found.object) + " has no panel" : found.problem));
  }
  // Both parts are needed: a panel can hold the shown state while an inactive parent keeps it off
  // the screen, or have an active object while its own state says otherwise.
  const bool shown = panel->Owner().ActiveInHierarchy() && panel->IsShown();
  if (shown == step.flag) return StepOutcome::Done();
  return StepOutcome::Failed(shown ? "shown"
                                   : fmt::format("not shown (its object {}, its state {})",
                                                 panel->Owner().ActiveInHierarchy() ? "active" : "inactive",
                                                 EnumName(panel->CurrentState())));
}

StepOutcome ScenarioChecks::Text(const ScenarioStep& step) const {
  const Holder holder = HolderAt(scene_, step.text, "text label", [](const Engine::SceneObject& o) {
    return o.GetComponent<Engine::Text>() != nullptr;
  });
  if (!holder.object) return StepOutcome::Failed(holder.problem);
  const Engine::Text& label = *holder.object->GetComponent<Engine::Text>();
  // As painted: markup is drawn only where the label takes rich text.
  const std::string shown =
      label.SupportRichText() ? Engine::RichText::Parse(label.GetText(), {}).PlainText() : label.GetText();
  // Case counts in both forms. With "Save video" on the label, an expected "Save" holds as a part
  // but fails when the step asks for an exact match.
  const bool holds = step.exact ? shown == step.expected : shown.find(step.expected) != std::string::npos;
  if (holds) return StepOutcome::Done();
  return StepOutcome::Failed(fmt::format("text is \"{}\", expected {}\"{}\"", shown,
                                         step.exact ? "" : "to contain ", step.expected));
}

StepOutcome ScenarioChecks::Active(const ScenarioStep& step) const {
  // Find prefers active objects, so expecting inactive holds only when no active object matches
  // the path. A path that matches nothing, or several objects, fails whichever state is expected.
  const ObjectPath::Found found = ObjectPath::Find(scene_, step.text);
  if (!found.object) return StepOutcome::Failed(found.problem);
  const bool active = found.object->ActiveInHierarchy();
  if (active == step.flag) return StepOutcome::Done();
  return StepOutcome::Failed(fmt::format("{} is {}, expected {}", ObjectPath::FullPath(*found.object),
                                         active ? "active" : "inactive", active ? "inactive" : "active"));
}

StepOutcome ScenarioChecks::Picture(const ScenarioStep& step) const {
  const Holder holder = HolderAt(scene_, step.text, "picture", [](const Engine::SceneObject& o) {
    return o.GetComponent<Engine::Image>() || o.GetComponent<Engine::RawImage>();
  });
  if (!holder.object) return StepOutcome::Failed(holder.problem);
  // Image goes first when an object has both components. Without an Image there must be a
  // RawImage, because the condition given to HolderAt accepted the object for one of the two.
  const auto* image = holder.object->GetComponent<Engine::Image>();
  const Engine::Texture* texture =
      image ? image->Sprite() : holder.object->GetComponent<Engine::RawImage>()->GetTexture();
  if (!texture)
    return StepOutcome::Failed(fmt::format("no picture is shown, expected \"{}\"", step.expected));
  // Pictures are compared by the texture's name, not by their pixels.
  if (texture->Name() == step.expected) return StepOutcome::Done();
  return StepOutcome::Failed(
      fmt::format("picture is \"{}\", expected \"{}\"", texture->Name(), step.expected));
}

StepOutcome ScenarioChecks::Album(const ScenarioStep& step) const {
  const auto* recording = scene_.Find<Vantori::Common::RecordingManager>(Engine::Inactive::Include);
  if (!recording) return StepOutcome::Failed("the scene has no RecordingManager");
  const std::filesystem::path pictures = Platform::PicturesDirectory::FromEnvironment().Find();
  if (pictures.empty()) return StepOutcome::Failed("no pictures folder is known");
  // Where the app saves: the album's name made safe the same way.
  const std::filesystem::path album =
      pictures / Platform::SafeFileName::Of(recording->SaveAlbumName(), Platform::MediaAsset::DefaultName);
  // The path's extension() keeps its dot, so the step's extension has to be written with one, as
  // in ".mp4". Lowering both sides makes ".MP4" match too.
  const std::string extension = Lower(step.extension);
  int files = 0;
  std::error_code error;
  // A missing album folder is no error and counts as zero files, so expecting 0 holds before the
  // first save. Subfolders are neither counted nor entered.
  if (std::filesystem::exists(album, error)) {
    for (std::filesystem::directory_iterator entry(album, error), end; !error && entry != end;
         entry.increment(error)) {
      const std::string name = entry->path().filename().string();
      // Hidden files are the writer's own, such as a copy under way.
      if (name.starts_with('.') || !entry->is_regular_file()) continue;
      if (extension.empty() || Lower(entry->path().extension().string()) == extension) ++files;
    }
  }
  // A read error ends the loop early, so it is looked at before the count; otherwise a partial
  // count could happen to equal the expected one.
  if (error) return StepOutcome::Failed(fmt::format("cannot read {}: {}", album.string(), error.message()));
  if (files == step.count) return StepOutcome::Done();
  return StepOutcome::Failed(fmt::format("album holds {} {}file{}, expected {}", files,
                                         extension.empty() ? "" : "\"" + step.extension + "\" ",
                                         files == 1 ? "" : "s", step.count));
}

StepOutcome ScenarioChecks::Shared(const ScenarioStep& step) const {
  const std::filesystem::path list = ScenarioSetup::SharedList(Engine::Preferences::Directory());
  // The list holds one path per line. If it cannot be opened, no line is read and the count stays
  // 0, which is what a run that has shared nothing should give.
  std::ifstream lines(list);
  const std::string extension = Lower(step.extension);
  int files = 0;
  for (std::string line; std::getline(lines, line);) {
    // The handler is handed a file that must still be there for the receiving app to read.
    std::error_code error;
    // This comes before the extension filter, so a listed file that has gone fails the step even
    // if its extension is not the one being counted.
    if (!std::filesystem::is_regular_file(line, error))
      return StepOutcome::Failed(fmt::format("shared {}, which is not a file", line));
    if (extension.empty() || Lower(std::filesystem::path(line).extension().string()) == extension) ++files;
  }
  // The count covers the whole list, not just what was shared since the previous step, so after
  // two shares of one file each the step has to expect 2.
  if (files == step.count) return StepOutcome::Done();
  return StepOutcome::Failed(fmt::format("{} {}file{} shared, expected {}", files,
                                         extension.empty() ? "" : "\"" + step.extension + "\" ",
                                         files == 1 ? "" : "s", step.count));
}

}  // namespace Scenarios

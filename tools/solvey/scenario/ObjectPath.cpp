/*
 * Resolves a slash-separated path by walking the scene tree from its roots and testing each live
 * object's name and ancestors against the split names. Find walks the active objects first and
 * repeats the walk with inactive ones when that gave nothing, then turns the matches into one
 * object or a problem text. The split names are views into the caller's path, so they must not
 * outlive the call.
 */
#include "tools/solvey/scenario/ObjectPath.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Scenarios {

namespace {

// Gives at least one name, even for an empty path, which is why Named may call back() unchecked. A
// doubled or trailing slash gives an empty name that has to match like any other.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> names;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    names.push_back(path.substr(start, slash == std::string_view::npos ? slash : slash - start));
    if (slash == std::string_view::npos) return names;
    start = slash + 1;
  }
}

// Taking the nearest ancestor of each name, going up, finds a match whenever there is one.
bool Named(const Engine::SceneObject& object, const std::vector<std::string_view>& names) {
  // For Canvas/Panel/Button against Canvas/Dialog/Panel/Button, unmatched starts at 2, Panel
  // lowers it to 1, Dialog is passed over and Canvas lowers it to 0.
  if (object.Name() != names.back()) return false;
  std::size_t unmatched = names.size() - 1;
  for (const Engine::SceneObject* above = object.Parent(); above && unmatched > 0; above = above->Parent()) {
    if (above->Name() == names[unmatched - 1]) --unmatched;
  }
  return unmatched == 0;
}

void Collect(Engine::SceneObject& object, const std::vector<std::string_view>& names,
             Engine::Inactive inactive, std::vector<Engine::SceneObject*>& found) {
  // Returning here drops the whole subtree. Nothing active is lost by that, as no object below an
  // inactive one is active in the hierarchy.
  if (!object.IsAlive() || (inactive == Engine::Inactive::Exclude && !object.ActiveInHierarchy())) return;
  if (Named(object, names)) found.push_back(&object);
  for (const auto& child : object.Children()) Collect(*child, names, inactive, found);
}

std::vector<Engine::SceneObject*> Matches(const Engine::Scene& scene,
                                          const std::vector<std::string_view>& names,
                                          Engine::Inactive inactive) {
  std::vector<Engine::SceneObject*> found;
  for (const auto& root : scene.Roots()) Collect(*root, names, inactive, found);
  return found;
}

}  // namespace

ObjectPath::Found ObjectPath::Find(const Engine::Scene& scene, std::string_view path) {
  const std::vector<std::string_view> names = Split(path);
  std::vector<Engine::SceneObject*> found = Matches(scene, names, Engine::Inactive::Exclude);
  if (found.empty()) found = Matches(scene, names, Engine::Inactive::Include);
  if (found.size() == 1) return {found.front(), {}};
  if (found.empty()) return {nullptr, "no object matches \"" + std::string(path) + "\""};
  std::string problem = std::to_string(found.size()) + " objects match:";
  for (std::size_t i = 0; i < found.size(); ++i) problem += (i ? ", " : " ") + FullPath(*found[i]);
  return {nullptr, problem};
}

std::string ObjectPath::FullPath(const Engine::SceneObject& object) {
  std::string path = object.Name();
  for (const Engine::SceneObject* parent = object.Parent(); parent; parent = parent->Parent())
    path = parent->Name() + "/" + path;
  return path;
}

}  // namespace Scenarios

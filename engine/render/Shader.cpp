/*
 * Keeps the shaders in one list and finds them by comparing names from the front. Every access
 * goes through GetRegistry, which adds the built-in shaders on first use.
 */
#include "engine/render/Shader.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/ClearShader.h"

namespace Engine {

namespace {

struct Registry {
  // Held by pointer so that a Shader keeps its address when the vector grows.
  std::vector<std::unique_ptr<Shader>> shaders;
  bool builtIn = false;
};

Registry& GetRegistry() {
  static Registry registry;
  // The engine's own shaders go in before anyone looks, so code may still replace them.
  if (!registry.builtIn) {
    // Set before the call, because registering comes back through GetRegistry and would otherwise
    // start this step again without end.
    registry.builtIn = true;
    ClearShader::Register();
  }
  return registry;
}

}  // namespace

Shader* Shader::Find(std::string_view name) {
  for (const auto& shader : GetRegistry().shaders) {
    if (shader->name_ == name) return shader.get();
  }
  Log::Warning(fmt::format("[Shader] No shader named \"{}\"", name));
  return nullptr;
}

bool Shader::IsRegistered(std::string_view name) {
  for (const auto& shader : GetRegistry().shaders) {
    if (shader->name_ == name) return true;
  }
  return false;
}

Shader& Shader::Register(std::string name, std::vector<std::unique_ptr<ShaderPass>> passes,
                         PropertyBlock defaults) {
  Registry& registry = GetRegistry();
  Shader* shader = nullptr;
  for (const auto& existing : registry.shaders) {
    if (existing->name_ == name) shader = existing.get();
  }
  if (shader != nullptr) {
    Log::Warning(fmt::format("[Shader] \"{}\" registered again; its new passes replace the old ones", name));
  } else {
    // The constructor is private, so std::make_unique cannot call it.
    shader = registry.shaders.emplace_back(new Shader(std::move(name))).get();
  }
  // The old passes are destroyed here, so pointers from an earlier Pass call no longer hold.
  shader->passes_ = std::move(passes);
  shader->defaults_ = std::move(defaults);
  return *shader;
}

ShaderPass* Shader::Pass(int index) const {
  if (index < 0 || index >= PassCount()) return nullptr;
  return passes_[static_cast<std::size_t>(index)].get();
}

}  // namespace Engine

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/PropertyBlock.h"
#include "engine/render/ShaderPass.h"

namespace Engine {

// A named set of numbered passes (CPU kernels) with default property values, kept in a process-wide
// registry. Code registers its shaders by name at start-up (app kernels under names such as
// "Custom/SolveyEffect"); the engine's own, such as "Hidden/Clear", are there from the start. Call
// Register explicitly rather than from a static object in a library, which the linker may leave out.
// Shaders live for the process, so pointers to them stay valid. Main thread only.
class Shader {
 public:
  // Null, with a warning naming it, when no shader has this name.
  static Shader* Find(std::string_view name);
  // Whether a shader has this name, without a warning when none has.
  static bool IsRegistered(std::string_view name);
  // Registering a name again replaces its passes and defaults in the same Shader (with a warning),
  // so materials made from it draw with the new ones.
  static Shader& Register(std::string name, std::vector<std::unique_ptr<ShaderPass>> passes,
                          PropertyBlock defaults = {});

  const std::string& Name() const { return name_; }
  int PassCount() const { return static_cast<int>(passes_.size()); }
  // Null for a number out of range.
  ShaderPass* Pass(int index) const;
  // Values a material reads for properties it has not set.
  const PropertyBlock& Defaults() const { return defaults_; }

 private:
  explicit Shader(std::string name) : name_(std::move(name)) {}

  std::string name_;
  std::vector<std::unique_ptr<ShaderPass>> passes_;
  PropertyBlock defaults_;
};

}  // namespace Engine

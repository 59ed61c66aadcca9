/*
 * Answers what a material draws with by looking first in its own property block, then in its
 * shader's defaults, and last at a fixed fallback.
 */
#include "engine/render/Material.h"

#include "engine/render/Shader.h"

namespace Engine {

namespace {

// Runs the same find on each block in turn. An empty result, including one for a value of an
// unreadable kind, moves on to the next; a texture set to null is a result and stops there.
template <class T, class Find>
T Read(const PropertyBlock& own, const Shader* shader, Find find, T fallback) {
  if (auto value = find(own)) return *value;
  if (shader != nullptr) {
    if (auto value = find(shader->Defaults())) return *value;
  }
  return fallback;
}

}  // namespace

Material::Material(Shader* shader) : shader_(shader) {}

Material::Material(const Material& source)
    : Object(), shader_(source.shader_), properties_(source.properties_) {}

int Material::PassCount() const {
  return shader_ != nullptr ? shader_->PassCount() : 0;
}

float Material::GetFloat(std::string_view name) const {
  return Read(
      properties_, shader_, [&](const PropertyBlock& b) { return b.FindFloat(name); }, 0.0f);
}

int Material::GetInt(std::string_view name) const {
  return Read(
      properties_, shader_, [&](const PropertyBlock& b) { return b.FindInt(name); }, 0);
}

Color Material::GetColor(std::string_view name) const {
  return Read(
      properties_, shader_, [&](const PropertyBlock& b) { return b.FindColor(name); }, Color::Clear);
}

Texture* Material::GetTexture(std::string_view name) const {
  // T is named because deducing it from nullptr would not give Texture*.
  return Read<Texture*>(
      properties_, shader_, [&](const PropertyBlock& b) { return b.FindTexture(name); }, nullptr);
}

bool Material::HasProperty(std::string_view name) const {
  return properties_.Has(name) || (shader_ != nullptr && shader_->Defaults().Has(name));
}

}  // namespace Engine

#pragma once

#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/render/PropertyBlock.h"

namespace Engine {

class Shader;
class Texture;

// A shader with the values it draws with. A property the material has not set reads the shader's
// default, else zero (null for a texture). Numbers read across kinds as in PropertyBlock. An engine
// object: deleting it makes every Ref to it read as null. Main thread only.
class Material : public Object {
 public:
  // The shader may be null (Shader::Find of a missing name); such a material draws nothing.
  explicit Material(Shader* shader);
  // A new material with the source's shader and values; later changes to either stay with it.
  Material(const Material& source);

  Shader* GetShader() const { return shader_; }
  void SetShader(Shader* shader) { shader_ = shader; }
  // The shader's pass count; 0 without a shader.
  int PassCount() const;

  void SetFloat(std::string_view name, float value) { properties_.SetFloat(name, value); }
  void SetInt(std::string_view name, int value) { properties_.SetInt(name, value); }
  void SetColor(std::string_view name, Color value) { properties_.SetColor(name, value); }
  // Held weakly: a deleted texture reads as null.
  void SetTexture(std::string_view name, Texture* value) { properties_.SetTexture(name, value); }

  float GetFloat(std::string_view name) const;
  int GetInt(std::string_view name) const;
  Color GetColor(std::string_view name) const;
  Texture* GetTexture(std::string_view name) const;
  // Set on the material or given a default by its shader.
  bool HasProperty(std::string_view name) const;

  const PropertyBlock& Properties() const { return properties_; }

 private:
  Shader* shader_;
  PropertyBlock properties_;
};

}  // namespace Engine

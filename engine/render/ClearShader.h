#pragma once

#include <cstdint>

#include "engine/render/ShaderPass.h"

namespace Engine {

// "Hidden/Clear": fills its target with the colour "_Color", transparent black unless set. Needs no
// main texture.
class ClearShader : public ShaderPass {
 public:
  static constexpr const char* Name = "Hidden/Clear";
  // Adds the shader to the registry; done by the registry itself.
  static void Register();

  bool Prepare(const DrawContext& draw) override;
  void Run(const DrawContext& draw, int begin, int end) const override;
  bool NeedsSource() const override { return false; }

 private:
  float floats_[4] = {};
  std::uint8_t bytes_[4] = {};
};

}  // namespace Engine

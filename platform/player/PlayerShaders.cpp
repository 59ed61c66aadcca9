#include "platform/player/PlayerShaders.h"

#include <memory>
#include <vector>

#include "engine/render/Shader.h"
#include "platform/player/AlphaPackedShader.h"
#include "platform/player/StereoPackedShader.h"

namespace Platform {

namespace {

// Each shader has a pass of its own: passes keep what their draw's Prepare read.
template <class Pass>
void RegisterOnce(const char* name) {
  if (Engine::Shader::IsRegistered(name)) return;
  std::vector<std::unique_ptr<Engine::ShaderPass>> passes;
  passes.push_back(std::make_unique<Pass>());
  Engine::Shader::Register(name, std::move(passes));
}

}  // namespace

void PlayerShaders::Register() {
  RegisterOnce<StereoPackedShader>(Stereo);
  RegisterOnce<AlphaPackedShader>(TransparentPacked);
  RegisterOnce<StereoPackedShader>(StereoExternal);
  RegisterOnce<AlphaPackedShader>(TransparentPackedExternal);
}

}  // namespace Platform

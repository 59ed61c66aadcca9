#include <gtest/gtest.h>

#include <memory>

#include "engine/render/RenderTexture.h"
#include "platform/player/PlayerTextureResolver.h"
#include "tests/platform/player/PlayerRig.h"

namespace Platform {
namespace {

int NumberIn(const Engine::RenderTexture& texture) {
  return ReadFrameNumber(texture.Rgba(), texture.Width(), texture.Height());
}

// The external texture holds the frame the player shows after every update, scaled to its size: while
// playing, after a seek while paused, and at once when another texture is given; one that is gone is
// left alone.
TEST(PlayerTextureResolverTest, TheExternalTextureHoldsTheFrameOnScreen) {
  PlayerRig rig;
  ASSERT_FALSE(rig.Take().empty());
  auto& resolver = rig.object->AddComponent<PlayerTextureResolver>();
  auto target = std::make_unique<Engine::RenderTexture>(80, 60);
  resolver.SetMediaPlayer(rig.player);
  resolver.SetExternalTexture(target.get());
  rig.scene.Step();  // nothing open: nothing drawn
  EXPECT_EQ(NumberIn(*target), 0);
  EXPECT_FALSE(target->IsCreated());

  ASSERT_TRUE(rig.player->OpenMedia(rig.Take().string(), true));
  for (int frame = 0; frame < 6; ++frame) {
    rig.scene.Step();
    ASSERT_EQ(NumberIn(*target), frame);
  }
  rig.player->Pause();
  rig.player->SeekToFrame(77);
  rig.scene.Step();
  EXPECT_EQ(NumberIn(*target), 77);

  auto other = std::make_unique<Engine::RenderTexture>(160, 120);
  resolver.SetExternalTexture(other.get());
  rig.scene.Step();
  EXPECT_EQ(NumberIn(*other), 77);
  other.reset();
  rig.player->SeekToFrame(12);
  rig.scene.Step();
  EXPECT_EQ(resolver.ExternalTexture(), nullptr);
  EXPECT_EQ(NumberIn(*target), 77);
}

}  // namespace
}  // namespace Platform

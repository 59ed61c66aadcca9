#include <gtest/gtest.h>

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/ui/RawImage.h"
#include "tests/engine/ui/PaintFixture.h"

namespace {

using Engine::RenderTexture;
using Engine::RenderTextureFormat;

class RenderTextureOnScreen : public Testing::PaintFixture {};

// The effect's output is a render texture shown full screen in a raw image; each draw into it must
// reach the screen, whatever its format, and a top half drawn differently must stay on top.
TEST_F(RenderTextureOnScreen, ARawImageShowsEveryDrawOfARenderTexture) {
  for (const RenderTextureFormat format : {RenderTextureFormat::Default, RenderTextureFormat::ARGBFloat}) {
    Engine::SceneObject& canvas = MakeCanvas();
    RenderTexture output(16, 32, format);
    Engine::Material clear(Engine::Shader::Find("Hidden/Clear"));
    clear.SetColor("_Color", Green);
    Engine::Graphics::Blit(nullptr, &output, &clear);
    MakeStretched("Output", canvas).AddComponent<Engine::RawImage>().SetTexture(&output);
    Paint();
    EXPECT_TRUE(Testing::ColorNear(frame.PixelAt(54, 96), Green)) << static_cast<int>(format);

    Engine::Texture2D halves(1, 2, Engine::TextureFormat::RGB24);
    halves.SetPixel(0, 1, Red);
    halves.SetPixel(0, 0, Blue);
    Engine::Graphics::Blit(&halves, &output);
    Paint();
    EXPECT_TRUE(Testing::ColorNear(frame.PixelAt(54, 10), Red)) << "top of the screen";
    EXPECT_TRUE(Testing::ColorNear(frame.PixelAt(54, 180), Blue)) << "bottom of the screen";

    output.Release();
    Paint();
    EXPECT_TRUE(Testing::ColorNear(frame.PixelAt(54, 96), Black))
        << "released: nothing over the black screen";
    scene.Scene().DestroyImmediate(canvas);
    Engine::RenderTexture::SetActive(nullptr);
  }
}

}  // namespace

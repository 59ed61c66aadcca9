#pragma once

namespace Engine {

class Material;
class RenderTexture;
class Texture;

// How colour values are meant: as stored in pictures (gamma) or proportional to light (linear).
enum class ColorSpace { Gamma, Linear };

// Drawing a texture into a render texture, plainly or through a shader pass. Each draw first makes
// the target the active render target and creates it if needed; it covers the whole target. A draw
// that cannot be made (null target or source, no shader, no such pass) logs a warning and leaves the
// target unchanged. Main thread; the rows are drawn on the renderer's worker threads and are all
// done when Blit returns.
class Graphics {
 public:
  // A copy of `source`, scaled by bilinear sampling when the sizes differ and converted to the
  // target's format (8-bit channels are clamped and rounded). An empty source (a render texture
  // not yet created) gives transparent black.
  static void Blit(const Texture* source, RenderTexture* target);
  // Pass `pass` of the material's shader, with `source` as its main texture (may be null for a
  // pass that needs none).
  static void Blit(const Texture* source, RenderTexture* target, const Material* material, int pass = 0);

  // The colour space the renderer works in; gamma unless set. Kernels do no conversion of their own:
  // code that hands over pictures reads this to decide whether they need one.
  static ColorSpace ActiveColorSpace();
  static void SetActiveColorSpace(ColorSpace space);
};

}  // namespace Engine

/*
 * Draws over a whole render target, either by copying the source or by running a shader pass, with
 * RowPool splitting the rows into bands. Both Blit overloads pass through Begin, which checks the
 * arguments and activates the target, and both report the finished drawing through the target's
 * Changed. The material overload finds its shader and pass before Begin, so a bad material leaves
 * the active target as it was. The colour space is only stored here; no draw in this code reads
 * it.
 */
#include "engine/render/Graphics.h"

#include <fmt/format.h>

#include <cstring>
#include <exception>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/PixelKernels.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RowPool.h"
#include "engine/render/RowScratch.h"
#include "engine/render/Sampler.h"
#include "engine/render/Shader.h"

namespace Engine {

namespace {

// One value for the whole program, without a lock, so it relies on being set and read on the main
// thread.
ColorSpace activeColorSpace = ColorSpace::Gamma;

// The checks both kinds of draw share; the target is active and created afterwards.
bool Begin(const Texture* source, RenderTexture* target, bool needsSource, const char* what) {
  if (target == nullptr) {
    Log::Warning(fmt::format("[Graphics] {} aborted: the target render texture is null", what));
    return false;
  }
  if (source == nullptr && needsSource) {
    Log::Warning(fmt::format("[Graphics] {} aborted: the source texture is null", what));
    return false;
  }
  // The target is known to be non-null here, so a null source that a pass allows cannot match it.
  if (source == target) {
    Log::Warning(fmt::format("[Graphics] {} aborted: a render texture cannot be drawn into itself", what));
    return false;
  }
  // Activated only after every check has passed, so a refused draw does not switch the active
  // target. The target's pixels are asked for afterwards; if there are still none, the draw ends
  // without a warning from here.
  RenderTexture::SetActive(target);
  return !target->Target().Empty();
}

// Tries the cheapest way first: clear, byte copy, format conversion, then resampling. The order
// matters, as each later case relies on the earlier ones having been ruled out.
void Copy(const PixelView& in, const MutablePixelView& out) {
  if (in.Empty()) {
    const std::size_t bytes = static_cast<std::size_t>(out.width) * BytesPerPixel(out.format);
    RowPool::Run(out.height, out.width, [&](int begin, int end) {
      for (int y = begin; y < end; ++y) std::memset(out.Row(y), 0, bytes);
    });
    return;
  }
  const bool sameSize = in.width == out.width && in.height == out.height;
  if (sameSize && in.format == out.format) {
    const std::size_t bytes = static_cast<std::size_t>(out.width) * BytesPerPixel(out.format);
    RowPool::Run(out.height, out.width, [&](int begin, int end) {
      for (int y = begin; y < end; ++y) PixelKernels::CopyBytes(in.Row(y), out.Row(y), bytes);
    });
    return;
  }
  if (sameSize) {
    RowPool::Run(out.height, out.width, [&](int begin, int end) {
      for (int y = begin; y < end; ++y)
        Sampler::ConvertRow(in.Row(y), in.format, out.Row(y), out.format, out.width);
    });
    return;
  }
  RowPool::Run(out.height, out.width, [&](int begin, int end) {
    // Four floats a pixel, so a target 640 wide needs 2560. The row is fetched inside the band's
    // function, on the thread that runs it, and is filled afresh by ResampleRow before each
    // StoreRow.
    float* line = RowScratch::Floats(0, static_cast<std::size_t>(out.width) * 4);
    for (int y = begin; y < end; ++y) {
      Sampler::ResampleRow(in, Filter::Bilinear, out.width, out.height, y, line);
      Sampler::StoreRow(line, out, y);
    }
  });
}

}  // namespace

void Graphics::Blit(const Texture* source, RenderTexture* target) {
  if (!Begin(source, target, true, "Blit")) return;
  Copy(source->Pixels(), target->Target());
  target->Changed();
}

void Graphics::Blit(const Texture* source, RenderTexture* target, const Material* material, int pass) {
  if (material == nullptr) {
    Log::Warning("[Graphics] Blit aborted: the material is null");
    return;
  }
  const Shader* shader = material->GetShader();
  if (shader == nullptr) {
    Log::Warning("[Graphics] Blit aborted: the material has no shader");
    return;
  }
  ShaderPass* kernel = shader->Pass(pass);
  // Checked before Begin because the pass itself says whether a null source is acceptable.
  if (kernel == nullptr) {
    Log::Warning(fmt::format("[Graphics] Blit aborted: shader \"{}\" has no pass {} (it has {})",
                             shader->Name(), pass, shader->PassCount()));
    return;
  }
  if (!Begin(source, target, kernel->NeedsSource(), "Blit")) return;
  // Built after Begin, since the target's pixels may not exist before it. A missing source becomes
  // an empty view.
  const DrawContext draw(source != nullptr ? source->Pixels() : PixelView{}, target->Target(), *material,
                         *target);
  try {
    // Prepare runs once, before the rows are split; false ends the draw without calling Run or
    // Changed. The bands then share this one kernel and context, so Run must bear being called
    // from several threads.
    if (!kernel->Prepare(draw)) return;
    RowPool::Run(draw.Target().height, draw.Target().width,
                 [&](int begin, int end) { kernel->Run(draw, begin, end); });
  } catch (const std::exception& fault) {
    Log::Error(fmt::format("[Graphics] Blit through shader \"{}\" pass {} failed: {}", shader->Name(), pass,
                           fault.what()));
  }
  // Also reached after a caught exception, when some rows may already have been written.
  target->Changed();
}

ColorSpace Graphics::ActiveColorSpace() {
  return activeColorSpace;
}

void Graphics::SetActiveColorSpace(ColorSpace space) {
  activeColorSpace = space;
}

}  // namespace Engine

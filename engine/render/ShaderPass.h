#pragma once

#include "engine/render/DrawContext.h"

namespace Engine {

// One numbered pass of a shader: a CPU kernel that draws every pixel of the target. A draw runs
// Prepare once on the main thread, then Run over the target's rows on the renderer's worker threads.
// Draws never overlap, so Prepare may keep what it read (the material's values, texture views) in
// the pass for Run to use.
class ShaderPass {
 public:
  virtual ~ShaderPass() = default;

  // Reads what the draw needs. False refuses the draw, leaving the target as it was; the pass logs
  // why. Must not draw.
  virtual bool Prepare(const DrawContext& draw) {
    (void)draw;
    return true;
  }
  // Rows [begin, end) of draw.Target(), top row first. Called for disjoint ranges at the same time:
  // it writes only its own rows and keeps no state of its own. Per-row working memory comes from
  // RowScratch, so a warm pass allocates nothing.
  virtual void Run(const DrawContext& draw, int begin, int end) const = 0;
  // False for a pass that draws without a main texture, such as a clear.
  virtual bool NeedsSource() const { return true; }
};

}  // namespace Engine

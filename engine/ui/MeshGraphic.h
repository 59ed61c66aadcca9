#pragma once

#include <memory>

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiMesh.h"

namespace Engine {

// A graphic that draws triangles it builds itself, in its own coordinates. The mesh is built again
// only after SetVerticesDirty (a colour or size change does that). Vertex colours are final: the
// default mesh carries the graphic's colour; painting adds only the canvas-group alpha. With a material
// that has a shader, the main texture is first drawn through the shader's pass 0 into a texture of
// the same size that the graphic keeps, and the mesh is drawn with that.
class MeshGraphic : public Graphic {
 public:
  // The mesh as last built.
  const UiMesh& Mesh() const { return mesh_; }
  // The texture the mesh's texture coordinates refer to; none by default.
  virtual const Texture* MainTexture() const { return nullptr; }

  void Paint(PaintContext& context) override;

 protected:
  // Fills an empty mesh; by default one quad over the rectangle with uv 0..1, in the graphic's colour.
  virtual void OnPopulateMesh(UiMesh& mesh);
  // Triangles naming missing vertices are dropped with a warning.
  void OnRebuild() override;

 private:
  const Texture* TextureToDraw();

  UiMesh mesh_;
  std::unique_ptr<RenderTexture> materialOutput_;
};

}  // namespace Engine

/*
 * Builds a triangle mesh when the graphic is rebuilt and hands the stored result to the paint
 * context on each paint. A rebuild empties the mesh, lets the virtual populate step fill it, then
 * drops triangles whose indices point past the vertices, so an override may fill it freely.
 */
#include "engine/ui/MeshGraphic.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Graphics.h"
#include "engine/ui/PaintContext.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void MeshGraphic::Paint(PaintContext& context) {
  context.DrawMesh(mesh_, TextureToDraw());
}

const Texture* MeshGraphic::TextureToDraw() {
  const Texture* texture = MainTexture();
  const Material* material = GetMaterial();
  if (!texture || !material || !material->GetShader()) return texture;
  // A picture without area draws nothing either way.
  if (texture->Width() <= 0 || texture->Height() <= 0) return texture;
  // The target is kept between paints and replaced only when the texture's size changes. The blit
  // below still runs on every paint, so new picture contents or material settings show without a
  // rebuild.
  if (!materialOutput_ || materialOutput_->Width() != texture->Width() ||
      materialOutput_->Height() != texture->Height()) {
    materialOutput_ = std::make_unique<RenderTexture>(texture->Width(), texture->Height());
  }
  // A draw makes its target the active one; whoever set another expects to find it after the paint.
  RenderTexture* active = RenderTexture::Active();
  Graphics::Blit(texture, materialOutput_.get(), material, 0);
  RenderTexture::SetActive(active);
  return materialOutput_.get();
}

void MeshGraphic::OnPopulateMesh(UiMesh& mesh) {
  const RectTransform* rect = GetRectTransform();
  if (!rect) return;
  const Rect r = rect->GetRect();
  const Color c = TintedColor();
  mesh.AddQuad({{r.XMin(), r.YMin(), 0.0f}, {0.0f, 0.0f}, c}, {{r.XMin(), r.YMax(), 0.0f}, {0.0f, 1.0f}, c},
               {{r.XMax(), r.YMax(), 0.0f}, {1.0f, 1.0f}, c}, {{r.XMax(), r.YMin(), 0.0f}, {1.0f, 0.0f}, c});
}

void MeshGraphic::OnRebuild() {
  mesh_.Clear();
  OnPopulateMesh(mesh_);
  auto& indices = mesh_.indices;
  const std::size_t vertexCount = mesh_.vertices.size();
  const std::size_t given = indices.size() / 3;
  std::size_t kept = 0;
  // Compacts in place: kept never runs ahead of i / 3, so a copy overwrites only indices already
  // read. With 4 vertices and indices 0 1 2, 0 2 9, 0 2 3, the second triple is skipped and the
  // third moves into its place.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount) continue;
    for (std::size_t k = 0; k < 3; ++k) indices[kept * 3 + k] = indices[i + k];
    ++kept;
  }
  // Must be read before the resize, which cuts off the one or two trailing indices; they count as
  // one triangle left out.
  const bool partial = indices.size() % 3 != 0;
  indices.resize(kept * 3);
  if (kept != given || partial) {
    Log::Warning("Mesh of " + Owner().Name() + " names vertices it does not have; " +
                 std::to_string(given - kept + (partial ? 1 : 0)) + " triangle(s) left out");
  }
}

}  // namespace Engine

/*
 * Turns a media player's current frame into a textured quad and picks the material that draws it.
 * Player events and the late update both lead to Refresh, which compares texture, size and
 * orientation with the last ones seen, marks the mesh dirty on a difference, and then brings the
 * material up to date. The mesh is built later in OnPopulateMesh, which fits the picture, crops
 * the texture coordinates and hands both to BuildQuad. The sizing and shader rules are static
 * functions that work on plain values, and the shaders they lead to are cached for all displays
 * together.
 */
#include "app/Common/Scripts/UI/VideoPlayerDisplay.h"

#include <iterator>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/render/ReferenceKernels.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "platform/player/MediaPlayer.h"
#include "platform/player/OrientationMatrix.h"
#include "platform/player/PlayerDisplayPath.h"
#include "platform/player/PlayerMaterial.h"
#include "platform/player/PlayerShaders.h"

namespace Vantori::Common::UI {

namespace {

using Platform::AlphaPacking;
using Platform::StereoPacking;
using Platform::TexturePacking;

// The colour as the mesh's vertices keep it, 8 bits a channel.
Engine::Color To8Bit(Engine::Color color) {
  const auto channel = [](float value) {
    return static_cast<float>(Engine::ReferenceKernels::ToByte(value)) * Engine::ReferenceKernels::ByteScale;
  };
  return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

Engine::Vector2 Transformed(const Engine::Matrix4x4& matrix, float u, float v) {
  // Multiplied as a point, so the matrix's translation counts as well as its rotation.
  const Engine::Vector3 point = matrix.MultiplyPoint({u, v, 0.0f});
  return {point.x, point.y};
}

}  // namespace

Engine::Shader* VideoPlayerDisplay::_shaderStereoPacking = nullptr;
Engine::Shader* VideoPlayerDisplay::_shaderAlphaPacking = nullptr;
Engine::Shader* VideoPlayerDisplay::_shaderAndroidOES = nullptr;
Engine::Shader* VideoPlayerDisplay::_shaderAndroidOESAlphaPacking = nullptr;

VideoPlayerDisplay::VideoPlayerDisplay() {
  // BuildQuad clears and refills this vector with four corners, so the one reservation serves
  // every rebuild.
  _vertices.reserve(4);
}

void VideoPlayerDisplay::SetuvRect(const Engine::Rect& uv) {
  if (_uvRect == uv) return;
  _uvRect = uv;
  SetVerticesDirty();
}

// No scene editor runs here, so the app is always running.
bool VideoPlayerDisplay::HasValidTexture() const {
  const Platform::MediaPlayer* player = _mediaPlayer.Get();
  return player != nullptr && player->GetTexture(0) != nullptr;
}

const Engine::Texture* VideoPlayerDisplay::MainTexture() const {
  if (HasValidTexture()) {
    const Platform::MediaPlayer& player = *_mediaPlayer.Get();
    if (Platform::PlayerDisplayPath::UsesResampler(player))
      return Platform::PlayerDisplayPath::ResamplerTexture(player);
    return player.GetTexture(0);
  }
  // Checked before the default texture, so the flag wins even when one is set. With null,
  // GetDrawingDimensions returns an empty rectangle and the quad has no area.
  if (_noDefaultDisplay) return nullptr;
  if (const Engine::Texture* texture = _defaultTexture.Get()) return texture;
  return Engine::Texture2D::WhiteTexture();
}

std::optional<TexturePacking> VideoPlayerDisplay::Producer() const {
  // The player is its own texture producer.
  if (const Platform::MediaPlayer* player = _mediaPlayer.Get()) return TexturePacking::Of(*player);
  return std::nullopt;
}

Platform::VideoOrientation VideoPlayerDisplay::ShownOrientation() const {
  // A default picture has no orientation of its own and must not be turned by that of a player
  // whose frame is not there yet.
  return HasValidTexture() ? _mediaPlayer->GetOrientation() : Platform::VideoOrientation::Landscape;
}

void VideoPlayerDisplay::ChangeMediaPlayer(Platform::MediaPlayer* player) {
  if (_mediaPlayer.Get() == player) return;
  // The old player must be unsubscribed before the reference is overwritten, since that reference
  // is the only record of whom to unsubscribe from.
  if (Platform::MediaPlayer* old = _mediaPlayer.Get())
    old->Events().Remove(this, &VideoPlayerDisplay::OnMediaPlayerEvent);
  _mediaPlayer = player;
  if (player) player->Events().Add(this, &VideoPlayerDisplay::OnMediaPlayerEvent);
  Refresh();
}

void VideoPlayerDisplay::OnCreate() {
  MeshGraphic::OnCreate();
  // A player handed over before creation is subscribed to already; it must not hear twice.
  if (Platform::MediaPlayer* player = _mediaPlayer.Get()) {
    player->Events().Remove(this, &VideoPlayerDisplay::OnMediaPlayerEvent);
    player->Events().Add(this, &VideoPlayerDisplay::OnMediaPlayerEvent);
  }
}

void VideoPlayerDisplay::OnFirstFrame() {
  MeshGraphic::OnFirstFrame();
  const Engine::Material* sceneMaterial = GetMaterial();
  // The flag starts out true, which keeps Refresh from calling UpdateInternalMaterial before this
  // point. Otherwise a refresh before the first frame could replace the scene's material before it
  // is read here.
  _isUserMaterial = sceneMaterial != nullptr;
  if (!_isUserMaterial) return;
  // A copy of its own, so that what is set up for this element never reaches the shared material.
  _material = std::make_unique<Engine::Material>(*sceneMaterial);
  SetMaterial(_material.get());
}

void VideoPlayerDisplay::OnLateUpdate() {
  MeshGraphic::OnLateUpdate();
  // Picks up changes that come without a player event, such as a new default texture or scale of
  // the frame.
  Refresh();
}

void VideoPlayerDisplay::OnDestroy() {
  DestroyMaterial();
  // Unsubscribes, and also runs a last Refresh. With no player left, UpdateInternalMaterial
  // returns at once, so the material destroyed above is not made again.
  ChangeMediaPlayer(nullptr);
  MeshGraphic::OnDestroy();
}

void VideoPlayerDisplay::OnMediaPlayerEvent(Platform::MediaPlayer* /*player*/,
                                            Platform::MediaPlayerEventType type,
                                            Platform::MediaPlayerErrorCode /*error*/) {
  // Tested at this event rather than in Refresh, which runs every frame and would repeat the
  // warning each time.
  if (type == Platform::MediaPlayerEventType::FirstFrameReady && _isUserMaterial &&
      GetMaterial() != nullptr && GetRequiredShader() != nullptr) {
    Engine::Log::Warning(
        "[VideoPlayerDisplay] A custom material is in use, but this video needs the player's internal shader "
        "for correct rendering");
  }
  Refresh();
}

void VideoPlayerDisplay::Refresh() {
  if (_setNativeSize) SetNativeSize();
  const Engine::Texture* texture = MainTexture();
  // By handle: a texture deleted and another made in its memory is still a change.
  if (Engine::Ref<const Engine::Texture>(texture).Handle() != _lastTexture.Handle()) {
    _lastTexture = texture;
    SetVerticesDirty();
  }
  // Catches a frame whose size or orientation changed while the texture object stayed the same,
  // which the handle comparison above cannot see.
  if (HasValidTexture() && texture) {
    const Platform::VideoOrientation orientation =
        IsOrientationForced ? ForcedOrientation : _mediaPlayer->GetOrientation();
    if (texture->Width() != _lastWidth || texture->Height() != _lastHeight ||
        orientation != _lastOrientation) {
      _lastWidth = texture->Width();
      _lastHeight = texture->Height();
      _lastOrientation = orientation;
      SetVerticesDirty();
    }
  }
  // Comes before the setup below, because it may replace the material, and the new one needs the
  // player's values in this same refresh.
  if (!_isUserMaterial) UpdateInternalMaterial();
  // Only a material of the element's own: before the first frame the scene's shared one is still
  // set, and what is set up for this player must not reach the others that draw with it.
  Platform::MediaPlayer* player = _mediaPlayer.Get();
  if (_material && player) Platform::SetupMaterialForMedia(*_material, *player);
}

void VideoPlayerDisplay::UpdateInternalMaterial() {
  if (!_mediaPlayer) return;
  Engine::Shader* required = GetRequiredShader();
  const Engine::Shader* current = _material ? _material->GetShader() : nullptr;
  // A null shader stands for no material on both sides, so a video that needs none causes no work
  // here. The material is rebuilt only when the shader differs, not at each refresh.
  if (current != required) {
    DestroyMaterial();
    if (required) _material = std::make_unique<Engine::Material>(required);
  }
  // None draws as every graphic does by default.
  SetMaterial(_material.get());
}

void VideoPlayerDisplay::DestroyMaterial() {
  if (!_material) return;
  // The graphic holds a plain pointer to the material, so it is detached before the material is
  // freed.
  SetMaterial(nullptr);
  _material.reset();
}

Engine::Shader* VideoPlayerDisplay::GetRequiredShader() const {
  const Platform::MediaPlayer* player = _mediaPlayer.Get();
  if (!player) return nullptr;
  const std::optional<TexturePacking> producer = Producer();
  switch (RequiredShaderFor(producer ? &*producer : nullptr, Engine::Graphics::ActiveColorSpace(),
                            player->SupportsLinearColorSpace(),
                            Platform::PlayerDisplayPath::UsesExternalTextures(*player))) {
    case InternalShader::None:
      break;
    case InternalShader::StereoPacking:
      return FindShader(_shaderStereoPacking, Platform::PlayerShaders::Stereo);
    case InternalShader::AlphaPacking:
      return FindShader(_shaderAlphaPacking, Platform::PlayerShaders::TransparentPacked);
    case InternalShader::AndroidOES:
      return FindShader(_shaderAndroidOES, Platform::PlayerShaders::StereoExternal);
    case InternalShader::AndroidOESAlphaPacking:
      return FindShader(_shaderAndroidOESAlphaPacking, Platform::PlayerShaders::TransparentPackedExternal);
  }
  return nullptr;
}

VideoPlayerDisplay::InternalShader VideoPlayerDisplay::RequiredShaderFor(const TexturePacking* producer,
                                                                         Engine::ColorSpace engineSpace,
                                                                         bool playerSupportsLinear,
                                                                         bool usesExternalTextures) {
  // Later rules override earlier ones. A top-bottom stereo video with alpha first gets
  // StereoPacking, then AlphaPacking, and with external textures ends at AndroidOESAlphaPacking.
  InternalShader shader = InternalShader::None;
  if (producer) {
    const StereoPacking stereo = producer->stereo;
    if (stereo == StereoPacking::TopBottom || stereo == StereoPacking::LeftRight ||
        stereo == StereoPacking::TwoTextures) {
      shader = InternalShader::StereoPacking;
    }
    if (producer->HasAlpha()) shader = InternalShader::AlphaPacking;
  }
  // The alpha packing shader also serves videos without alpha: here when the engine works in
  // linear space and the player cannot, and below when a frame is spread over several textures.
  // Neither rule replaces a shader already chosen for packing.
  if (shader == InternalShader::None && engineSpace == Engine::ColorSpace::Linear && !playerSupportsLinear)
    shader = InternalShader::AlphaPacking;
  if (shader == InternalShader::None && producer && producer->textureCount > 1)
    shader = InternalShader::AlphaPacking;
  if (producer && usesExternalTextures)
    shader = producer->HasAlpha() ? InternalShader::AndroidOESAlphaPacking : InternalShader::AndroidOES;
  return shader;
}

Engine::Shader* VideoPlayerDisplay::FindShader(Engine::Shader*& cache, std::string_view name) {
  if (cache) return cache;
  if (Engine::Shader::IsRegistered(name)) {
    // The cache is a reference to one of the static members, so a shader found by one display is
    // there for the others too.
    cache = Engine::Shader::Find(name);
  } else {
    Engine::Log::Warning(Engine::Format("[VideoPlayerDisplay] Missing shader {0}", name));
  }
  return cache;
}

Engine::Vector2 VideoPlayerDisplay::PictureSize(int width, int height, const TexturePacking* producer,
                                                Platform::VideoOrientation orientation) {
  // A 1920 by 1080 left-right video gives 960 by 1080, and with a quarter turn 1080 by 960. The
  // halving comes first because the packing is laid out in the unturned texture.
  Engine::Vector2 size(static_cast<float>(width), static_cast<float>(height));
  if (producer) {
    if (producer->IsLeftRight()) {
      size.x *= 0.5f;
    } else if (producer->IsTopBottom()) {
      size.y *= 0.5f;
    }
  }
  // The quad shows the picture upright, so it must be fitted upright.
  if (Platform::IsQuarterTurn(orientation)) return {size.y, size.x};
  return size;
}

Engine::Rect VideoPlayerDisplay::FitPicture(Engine::Vector2 picture, const Engine::Rect& rect,
                                            Engine::Vector2 pivot, ScaleMode mode, Engine::Rect& uv) {
  // The tests below are written as negated comparisons so that a NaN size also returns the
  // rectangle and `uv` unchanged.
  Engine::Rect r = rect;
  // An element without area has nothing to fit into, and its ratio would poison the coordinates.
  if (!(picture.SqrMagnitude() > 0.0f) || !(r.width > 0.0f) || !(r.height > 0.0f)) return r;
  const float aspect = picture.x / picture.y;
  const float rectRatio = r.width / r.height;
  switch (mode) {
    case ScaleMode::ScaleAndCrop:
      // The element is wider than the picture, so height is cropped. With ratios 2 and 1, a is
      // 0.5, and a full `uv` becomes y 0.25 with height 0.5, the middle half. The rectangle itself
      // stays whole.
      if (rectRatio > aspect) {
        const float a = aspect / rectRatio;
        uv.y = (1.0f - a) * 0.5f + a * uv.y;
        uv.height = a * uv.height;
      } else {
        const float a = rectRatio / aspect;
        uv.x = (0.5f - a * 0.5f) + a * uv.x;
        uv.width = a * uv.width;
      }
      break;
    case ScaleMode::ScaleToFit:
      // The picture is wider than the element, so height shrinks. A 2:1 picture in a 100 by 100
      // element becomes 50 tall, and the 50 left over are shared by the pivot: 0.5 moves it up by
      // 25, 0 leaves it at the bottom.
      if (aspect > rectRatio) {
        const float oldHeight = r.height;
        r.height = r.width * (1.0f / aspect);
        r.y += (oldHeight - r.height) * pivot.y;
      } else {
        const float oldWidth = r.width;
        r.width = aspect * r.height;
        r.x += (oldWidth - r.width) * pivot.x;
      }
      break;
    case ScaleMode::StretchToFill:
      break;
  }
  return r;
}

Engine::Rect VideoPlayerDisplay::GetDrawingDimensions(ScaleMode scaleMode, Engine::Rect& uvRect) const {
  const Engine::Texture* texture = MainTexture();
  const Engine::RectTransform* rect = GetRectTransform();
  if (!texture || !rect) return {};
  const std::optional<TexturePacking> producer = Producer();
  const Engine::Vector2 picture =
      PictureSize(texture->Width(), texture->Height(), producer ? &*producer : nullptr, ShownOrientation());
  // Canvases here do not snap to pixels: the element's rectangle is its pixel-aligned one.
  return FitPicture(picture, rect->GetRect(), rect->Pivot(), scaleMode, uvRect);
}

Engine::Vector2 VideoPlayerDisplay::NativeSize(int width, int height, const Engine::Rect& uv,
                                               const TexturePacking* producer,
                                               Platform::VideoOrientation orientation) {
  // Rounded to whole pixels before the integer halving, so a 101 pixel wide left-right video gives
  // 50, where PictureSize keeps 50.5.
  auto w = static_cast<int>(Engine::Mathf::RoundToEven(static_cast<float>(width) * uv.width));
  auto h = static_cast<int>(Engine::Mathf::RoundToEven(static_cast<float>(height) * uv.height));
  if (producer) {
    if (producer->IsLeftRight()) {
      w /= 2;
    } else if (producer->IsTopBottom()) {
      h /= 2;
    }
  }
  if (Platform::IsQuarterTurn(orientation)) return {static_cast<float>(h), static_cast<float>(w)};
  return {static_cast<float>(w), static_cast<float>(h)};
}

void VideoPlayerDisplay::SetNativeSize() {
  const Engine::Texture* texture = MainTexture();
  Engine::RectTransform* rect = GetRectTransform();
  if (!texture || !rect) return;
  const std::optional<TexturePacking> producer = Producer();
  const Engine::Vector2 size = NativeSize(texture->Width(), texture->Height(), _uvRect,
                                          producer ? &*producer : nullptr, ShownOrientation());
  // With both anchors on one point the size delta is the size itself; with anchors apart it would
  // be added to the span between them.
  rect->SetAnchorMax(rect->AnchorMin());
  rect->SetSizeDelta(size);
}

void VideoPlayerDisplay::BuildQuad(std::vector<Engine::UiVertex>& vertices, const Engine::Rect& dimensions,
                                   const Engine::Rect& uv, bool flipY, const Engine::Matrix4x4& uvMatrix,
                                   Engine::Color color) {
  const Engine::Color c = To8Bit(color);
  const float uLeft = uv.x;
  const float uRight = uv.x + uv.width;
  float vBottom = uv.y;
  float vTop = uv.y + uv.height;
  // Mirrors over the whole texture, not within `uv`, so a cropped part stays the same part of the
  // picture: v from 0 to 0.5 becomes 1 to 0.5.
  if (flipY) {
    vBottom = 1.0f - vBottom;
    vTop = 1.0f - vTop;
  }
  const float left = dimensions.XMin();
  const float bottom = dimensions.YMin();
  const float right = dimensions.XMax();
  const float top = dimensions.YMax();
  vertices.clear();
  // The order is bottom left, top left, top right, bottom right. QuadIndices counts on it: another
  // order would make the two triangles overlap or leave a gap.
  vertices.push_back({{left, bottom, 0.0f}, Transformed(uvMatrix, uLeft, vBottom), c});
  vertices.push_back({{left, top, 0.0f}, Transformed(uvMatrix, uLeft, vTop), c});
  vertices.push_back({{right, top, 0.0f}, Transformed(uvMatrix, uRight, vTop), c});
  vertices.push_back({{right, bottom, 0.0f}, Transformed(uvMatrix, uRight, vBottom), c});
}

void VideoPlayerDisplay::OnPopulateMesh(Engine::UiMesh& mesh) {
  const bool valid = HasValidTexture();
  _flipY = valid && _mediaPlayer->RequiresVerticalFlip();
  // A copy, because fitting crops it in place. Cropping the member would shrink the shown part
  // further at each rebuild.
  Engine::Rect uv = _uvRect;
  const Engine::Rect dimensions = GetDrawingDimensions(_scaleMode, uv);
  const Engine::Matrix4x4 uvMatrix =
      valid ? Platform::TextureMatrixFor(_mediaPlayer->GetOrientation()) : Engine::Matrix4x4::Identity();
  BuildQuad(_vertices, dimensions, uv, _flipY, uvMatrix, TintedColor());
  mesh.vertices.assign(_vertices.begin(), _vertices.end());
  mesh.indices.assign(std::begin(QuadIndices), std::end(QuadIndices));
}

}  // namespace Vantori::Common::UI

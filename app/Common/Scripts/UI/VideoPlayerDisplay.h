#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/UiMesh.h"
#include "platform/player/PlayerTypes.h"
#include "platform/player/TexturePacking.h"

namespace Engine {
class Shader;
}

namespace Platform {
class MediaPlayer;
}

namespace Vantori::Common::UI {

// Shows the current picture of a video player in the layout: one textured quad, clipped by masks like
// any graphic. It draws the player's frame, or while there is none a default picture, plain white or
// nothing; fits the picture into its rectangle by the scale mode; turns and flips the texture
// coordinates as the frame needs; and draws through one of the player's internal shaders when the
// video needs it. It refreshes after every update and at every event of its player. Main thread only.
class VideoPlayerDisplay : public Engine::MeshGraphic {
 public:
  enum class ScaleMode : std::int32_t { StretchToFill = 0, ScaleAndCrop = 1, ScaleToFit = 2 };
  // The player's internal shaders, by what they are for.
  enum class InternalShader { None, StereoPacking, AlphaPacking, AndroidOES, AndroidOESAlphaPacking };

  // The two triangles over the quad's four corners.
  static constexpr std::uint32_t QuadIndices[6] = {0, 1, 2, 2, 3, 0};

  VideoPlayerDisplay();

  // With the flag set, the forced orientation stands in for the video's own when the refresh looks
  // for a change; the mesh is always built with the video's own.
  bool IsOrientationForced = false;
  Platform::VideoOrientation ForcedOrientation = Platform::VideoOrientation::Landscape;

  // Set in the scene. Writing moves the event subscription to the new player and refreshes at once.
  Platform::MediaPlayer* Player() const { return _mediaPlayer.Get(); }
  void SetPlayer(Platform::MediaPlayer* player) { ChangeMediaPlayer(player); }
  // Writing shows another player without moving the event subscription. The painter takes the
  // material and the texture afresh at every paint, so storing is all a change needs.
  Platform::MediaPlayer* CurrentMediaPlayer() const { return _mediaPlayer.Get(); }
  void SetCurrentMediaPlayer(Platform::MediaPlayer* player) { _mediaPlayer = player; }
  // Set in the scene: shown while the player has no frame. Writing requests no redraw.
  Engine::Texture* DefaultTexture() const { return _defaultTexture.Get(); }
  void SetDefaultTexture(Engine::Texture* texture) { _defaultTexture = texture; }
  // Set in the scene: the part of the texture shown, in texture coordinates. UVRect stores without
  // asking for a new mesh; uvRect asks for one when the value changes.
  Engine::Rect UVRect() const { return _uvRect; }
  void SetUVRect(const Engine::Rect& uv) { _uvRect = uv; }
  Engine::Rect uvRect() const { return _uvRect; }
  void SetuvRect(const Engine::Rect& uv);
  // Set in the scene: the element takes the picture's pixel size every frame.
  bool ApplyNativeSize() const { return _setNativeSize; }
  void SetApplyNativeSize(bool apply) { _setNativeSize = apply; }
  ScaleMode GetScaleMode() const { return _scaleMode; }
  void SetScaleMode(ScaleMode mode) { _scaleMode = mode; }
  // Set in the scene: show nothing while the player has no frame.
  bool NoDefaultDisplay() const { return _noDefaultDisplay; }
  void SetNoDefaultDisplay(bool noDefault) { _noDefaultDisplay = noDefault; }
  // Kept for the scene; it changes nothing while the app runs.
  bool DisplayInEditor() const { return _displayInEditor; }
  void SetDisplayInEditor(bool display) { _displayInEditor = display; }

  // The texture to draw: the player's frame, else nothing with NoDefaultDisplay, else the default
  // texture, else plain white.
  const Engine::Texture* MainTexture() const override;
  // A player is set and its producer holds a frame.
  bool HasValidTexture() const;
  // Sizes the element to the picture's pixels (one view or the colour half of a packed video, upright),
  // its maximum anchor put on its minimum. Nothing without a texture to draw.
  void SetNativeSize();
  void ChangeMediaPlayer(Platform::MediaPlayer* player);
  // The internal shader the current video needs; null when it needs none, or when the shader is
  // missing (logged).
  Engine::Shader* GetRequiredShader() const;
  // Where the picture is drawn in the element's own units (left and bottom the minimum, right and top
  // the maximum); all zeros without a texture to draw. Crops `uvRect` for ScaleAndCrop.
  Engine::Rect GetDrawingDimensions(ScaleMode scaleMode, Engine::Rect& uvRect) const;

  // The rules of GetRequiredShader on given values; `producer` is null for a player without one.
  static InternalShader RequiredShaderFor(const Platform::TexturePacking* producer,
                                          Engine::ColorSpace engineSpace, bool playerSupportsLinear,
                                          bool usesExternalTextures);
  // The picture's size for fitting: the texture's, halved across a packing, turned by a quarter-turn
  // orientation. `producer` is null for none.
  static Engine::Vector2 PictureSize(int width, int height, const Platform::TexturePacking* producer,
                                     Platform::VideoOrientation orientation);
  // A picture of that size in `rect` by the scale mode, aligned by the pivot; may crop `uv`.
  static Engine::Rect FitPicture(Engine::Vector2 picture, const Engine::Rect& rect, Engine::Vector2 pivot,
                                 ScaleMode mode, Engine::Rect& uv);
  // SetNativeSize's size for a texture and the part `uv` of it.
  static Engine::Vector2 NativeSize(int width, int height, const Engine::Rect& uv,
                                    const Platform::TexturePacking* producer,
                                    Platform::VideoOrientation orientation);
  // The four corners of `dimensions` with the corners of `uv`, v mirrored when `flipY`, then carried
  // through `uvMatrix`; the colour at 8 bits a channel.
  static void BuildQuad(std::vector<Engine::UiVertex>& vertices, const Engine::Rect& dimensions,
                        const Engine::Rect& uv, bool flipY, const Engine::Matrix4x4& uvMatrix,
                        Engine::Color color);
  // The shader of that name, kept in `cache` once found; a missing one is logged and looked up again
  // at the next call.
  static Engine::Shader* FindShader(Engine::Shader*& cache, std::string_view name);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnLateUpdate() override;
  void OnDestroy() override;
  void OnPopulateMesh(Engine::UiMesh& mesh) override;

 private:
  void OnMediaPlayerEvent(Platform::MediaPlayer* player, Platform::MediaPlayerEventType type,
                          Platform::MediaPlayerErrorCode error);
  void Refresh();
  void UpdateInternalMaterial();
  void DestroyMaterial();
  // The player's producer values; none without a player.
  std::optional<Platform::TexturePacking> Producer() const;
  // The orientation the frame is shown in: the video's own while there is one, else landscape.
  Platform::VideoOrientation ShownOrientation() const;

  static Engine::Shader* _shaderStereoPacking;
  static Engine::Shader* _shaderAlphaPacking;
  static Engine::Shader* _shaderAndroidOES;
  static Engine::Shader* _shaderAndroidOESAlphaPacking;

  Engine::Ref<Platform::MediaPlayer> _mediaPlayer;
  Engine::Ref<Engine::Texture> _defaultTexture;
  Engine::Rect _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
  bool _setNativeSize = false;
  ScaleMode _scaleMode = ScaleMode::ScaleToFit;
  bool _noDefaultDisplay = true;
  bool _displayInEditor = true;
  std::int32_t _lastWidth = 0;
  std::int32_t _lastHeight = 0;
  Platform::VideoOrientation _lastOrientation = Platform::VideoOrientation::Landscape;
  bool _flipY = false;
  Engine::Ref<const Engine::Texture> _lastTexture;
  bool _isUserMaterial = true;
  std::unique_ptr<Engine::Material> _material;
  std::vector<Engine::UiVertex> _vertices;
};

}  // namespace Vantori::Common::UI

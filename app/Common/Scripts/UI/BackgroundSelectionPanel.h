#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "app/Common/Scripts/UI/BackgroundImageData.h"
#include "app/Common/Scripts/UI/BackgroundPictureFolder.h"
#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationManager.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace Vantori::Common::UI {

// The background picker: one toggle for no picture and one per picture of the resources'
// "Backgrounds/" folder (a portrait picture stands for its landscape partner), a large preview turned
// and aspect-filled for the held orientation, and the choice reported as a portrait/landscape pair when
// the panel closes: continue reports the current choice, the back key the one from before the showing.
// The user's own pictures (a folder set before creation, same naming rule) follow the built-in ones:
// read off the main thread, their toggles are added as they arrive, and a picture that is touched is
// read again at full size. A user picture with a built-in picture's name is left out with a warning.
// The panel owns the loaded pictures; the pairs it reports hold handles that read null once it is gone.
// Needs the back-key component on its own object. Main thread only.
class BackgroundSelectionPanel : public AbstractPanel {
 public:
  using BackgroundImageData = ::Common::Scripts::UI::BackgroundImageData;
  using DeviceOrientation = ::Common::Scripts::UI::DeviceOrientation;

  // Set in the scene: one toggle (a toggle control, a raw image and an aspect-ratio fitter among its
  // children, an event trigger on its object), copied once per entry under the toggles root, which has
  // a toggle group on it or above it.
  const Engine::Template& ImageToggleTemplate() const { return _imageToggleTemplate; }
  void SetImageToggleTemplate(Engine::Template recipe) { _imageToggleTemplate = std::move(recipe); }
  Engine::RectTransform* TogglesRoot() const { return _togglesRoot.Get(); }
  void SetTogglesRoot(Engine::RectTransform* root) { _togglesRoot = root; }
  Engine::RawImage* PreviewRawImage() const { return _previewRawImage.Get(); }
  void SetPreviewRawImage(Engine::RawImage* preview) { _previewRawImage = preview; }
  // The folder of the user's own pictures; empty (the default): none.
  const std::filesystem::path& UserImagesFolder() const { return _userImagesFolder; }
  void SetUserImagesFolder(std::filesystem::path folder) { _userImagesFolder = std::move(folder); }
  // Whether the user's folder is still being read.
  bool IsLoadingUserImages() const { return _userImages && !_userImagesLoaded; }

  // Raised when the panel closes. Starts with one do-nothing subscriber.
  Engine::Event<BackgroundImageData> OnBackgroundSelect{[](BackgroundImageData) {}};

  // Bound to the continue button.
  void OnContinueButtonClick();

  // The picture chosen now (null for none), and the pictures that got a toggle, in toggle order.
  Engine::Texture2D* CurrentImage() const { return _currentImage.Get(); }
  const std::vector<Engine::Texture2D*>& Images() const { return _images; }

  virtual BackgroundImageData CreateSelectionResult(Engine::Texture2D* texture);
  virtual Engine::Texture2D* GetImageFromAllDatabase(std::string_view name);
  virtual Engine::Texture2D* GetImagePortrait(std::string_view name);
  // Null for null; else the portrait picture of the texture's name, or the texture itself.
  virtual Engine::Texture2D* GetImagePortrait(Engine::Texture2D* texture);
  virtual Engine::Texture2D* GetImageLandscape(std::string_view name);
  // Null for null; else the landscape picture of the texture's name, or the texture itself.
  virtual Engine::Texture2D* GetImageLandscape(Engine::Texture2D* texture);
  virtual Engine::Texture2D* GetImageForOrientation(DeviceOrientation orientation,
                                                    Engine::Texture2D* texture);

  static std::string GetImageNamePortrait(std::string_view name);
  static std::string GetImageNameLandscape(std::string_view name);
  static bool IsImageNamePortrait(std::string_view name);
  static bool IsImageNameLandscape(std::string_view name);
  static bool IsImagePortrait(const Engine::Texture2D* texture);
  static bool IsImageLandscape(const Engine::Texture2D* texture);
  static bool IsImagePortraitOrDefault(const Engine::Texture2D* texture);
  static bool IsImageLandscapeOrDefault(const Engine::Texture2D* texture);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  virtual void OnDeviceOrientationChange(DeviceOrientation orientation);

 private:
  void OnAndroidBackButtonClick();
  void LoadImages();
  void CreateButtonForImage(Engine::Texture2D* image);
  void SelectImageDeviceRotationAware(Engine::Texture2D* image);
  void SelectImage(Engine::Texture2D* image);
  void InitRenderTextureIfNecessaryAndPossible();
  void AddUserImages(BackgroundPictureFolder::Entry entry);
  void OnUserImageGrown(Engine::Texture2D& image);

  Engine::Template _imageToggleTemplate;
  Engine::Ref<Engine::RectTransform> _togglesRoot;
  Engine::Ref<Engine::RawImage> _previewRawImage;
  Engine::Ref<Engine::Texture2D> _currentImage;
  Engine::Ref<Engine::Texture2D> _previousImage;
  Engine::Ref<::Common::Scripts::UI::DeviceOrientationManager> _deviceOrientationManager;
  std::unique_ptr<Engine::RenderTexture> _tempRenderTexture;
  std::vector<Engine::Texture2D*> _images;
  // Owns every picture of the folder; _images and the selection point into it.
  std::vector<std::unique_ptr<Engine::Texture2D>> _allImagesDatabase;
  std::filesystem::path _userImagesFolder;
  // After the pictures: it stops delivering into them before they go.
  std::unique_ptr<BackgroundPictureFolder> _userImages;
  bool _userImagesLoaded = false;
  int _userImagesAdded = 0;
};

}  // namespace Vantori::Common::UI

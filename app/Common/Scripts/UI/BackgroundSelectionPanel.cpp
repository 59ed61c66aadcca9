/*
 * Offers background pictures as toggles, previews the clicked one and reports the choice as a
 * portrait and landscape pair. OnCreate builds toggles for "no picture" and the built-in images,
 * then starts reading the user's folder, whose entries add theirs as they arrive. A click picks
 * the variant for the device's orientation, and SelectImage makes it current and draws it into a
 * render texture shown by the preview. `_allImagesDatabase` owns the textures of both sources and
 * is searched by name to find partners, while `_images` holds plain pointers to those that get a
 * toggle.
 */
#include "app/Common/Scripts/UI/BackgroundSelectionPanel.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/Common/Scripts/Constants.h"
#include "app/Common/Scripts/PostProcessing/AspectFill_Rotate_BlitHelper.h"
#include "app/Common/Scripts/UI/AndroidBackButtonBehaviour.h"
#include "app/Common/Scripts/UI/Extensions/RectTransformExtension.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextureResources.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace Vantori::Common::UI {

namespace {

using ::Common::Scripts::UI::DeviceOrientationManager;
namespace Extension = ::Common::Scripts::UI::RectTransformExtension;

// Replaces every occurrence, wherever it stands in the name. The search resumes behind each match,
// so inserted text is not searched again: "a-x-b-x" with "-x" to "-yy" matches at 1 and 5 and
// gives "a-yy-b-yy". `from` must not be empty, or the search would never advance.
std::string ReplaceAll(std::string_view name, const std::string& from, const std::string& to) {
  std::string result;
  std::size_t start = 0;
  for (std::size_t found = name.find(from); found != std::string_view::npos; found = name.find(from, start)) {
    result.append(name.substr(start, found - start)).append(to);
    start = found + from.size();
  }
  return result.append(name.substr(start));
}

bool EndsWith(std::string_view name, const std::string& suffix) {
  // The size test comes first because the unsigned subtraction would wrap round for a name shorter
  // than the suffix.
  return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

}  // namespace

void BackgroundSelectionPanel::OnCreate() {
  // Inactive objects are searched too; if there is still no manager, pictures are selected as
  // given, without regard to orientation.
  _deviceOrientationManager = GetScene().Find<DeviceOrientationManager>(Engine::Inactive::Include);
  if (Engine::RawImage* preview = _previewRawImage.Get()) {
    preview->SetEnabled(false);
  } else {
    Engine::Log::Warning("[BackgroundSelectionPanel] No preview image is set: the choice is not shown");
  }
  Postprocessing::AspectFill_Rotate_BlitHelper::InitIfNecessary();
  // The null image stands for "no picture" and gets the first toggle.
  CreateButtonForImage(nullptr);
  // Must come before the user's folder is read: AddUserImages checks names against the built-in
  // pictures loaded here.
  LoadImages();
  for (Engine::Texture2D* image : _images) CreateButtonForImage(image);
  if (!_userImagesFolder.empty()) {
    // The callbacks hold a Ref instead of `this`, so one that runs after the panel is gone does
    // nothing.
    const Engine::Ref<BackgroundSelectionPanel> self(this);
    _userImages = std::make_unique<BackgroundPictureFolder>(
        _userImagesFolder,
        [self](BackgroundPictureFolder::Entry entry) {
          if (BackgroundSelectionPanel* panel = self.Get()) panel->AddUserImages(std::move(entry));
        },
        [self](Engine::Texture2D& image) {
          if (BackgroundSelectionPanel* panel = self.Get()) panel->OnUserImageGrown(image);
        },
        [self] {
          BackgroundSelectionPanel* panel = self.Get();
          if (panel == nullptr) return;
          panel->_userImagesLoaded = true;
          Engine::Log::Info(fmt::format("[BackgroundSelectionPanel] {} of the user's pictures from {}",
                                        panel->_userImagesAdded, panel->_userImagesFolder.string()));
        });
  }
  if (auto* back = GetComponent<AndroidBackButtonBehaviour>())
    back->OnBackButtonPressed().Add(this, &BackgroundSelectionPanel::OnAndroidBackButtonClick);
}

void BackgroundSelectionPanel::OnEnable() {
  InitRenderTextureIfNecessaryAndPossible();
  if (DeviceOrientationManager* manager = _deviceOrientationManager.Get())
    manager->OnDeviceOrientationChange.Add(this, &BackgroundSelectionPanel::OnDeviceOrientationChange);
  // Saved before the selection below, which may replace the current image with its other variant;
  // the back button reports this one.
  _previousImage = _currentImage;
  // Turns of the device go unheard while the panel is disabled, so the variant is chosen afresh
  // here.
  if (Engine::Texture2D* current = _currentImage.Get()) SelectImageDeviceRotationAware(current);
}

void BackgroundSelectionPanel::OnDisable() {
  AbstractPanel::OnDisable();
  // Pairs with the Add in OnEnable; without it every further enabling would subscribe the panel
  // once more.
  if (DeviceOrientationManager* manager = _deviceOrientationManager.Get())
    manager->OnDeviceOrientationChange.Remove(this, &BackgroundSelectionPanel::OnDeviceOrientationChange);
}

void BackgroundSelectionPanel::OnContinueButtonClick() {
  Hide();
  // With no picture chosen the result holds two nulls, which tells subscribers that no background
  // is wanted.
  OnBackgroundSelect.Raise(CreateSelectionResult(_currentImage.Get()));
}

void BackgroundSelectionPanel::OnAndroidBackButtonClick() {
  Hide();
  OnBackgroundSelect.Raise(CreateSelectionResult(_previousImage.Get()));
}

void BackgroundSelectionPanel::OnDeviceOrientationChange(DeviceOrientation /*orientation*/) {
  // The event's argument is not used, because the selection asks the manager for the current
  // orientation itself.
  if (Engine::Texture2D* current = _currentImage.Get()) SelectImageDeviceRotationAware(current);
}

// Fills the database and leaves one image per toggle in `_images`. With a portrait picture, its
// landscape partner and a single picture, three are loaded and two remain; the partner stays in
// the database, where it is found by name. A landscape picture without a portrait one keeps its
// own toggle.
void BackgroundSelectionPanel::LoadImages() {
  _allImagesDatabase = Engine::TextureResources::LoadAll("Backgrounds/");
  _images.clear();
  for (const auto& image : _allImagesDatabase) _images.push_back(image.get());
  // Partners are collected first and erased afterwards, since erasing inside the loop would
  // invalidate its iterators.
  std::vector<Engine::Texture2D*> partners;
  for (Engine::Texture2D* image : _images) {
    if (!IsImageNamePortrait(image->Name())) continue;
    const std::string landscapeName = GetImageNameLandscape(image->Name());
    const auto partner = std::find_if(_images.begin(), _images.end(), [&](const Engine::Texture2D* other) {
      return other->Name() == landscapeName;
    });
    if (partner != _images.end()) partners.push_back(*partner);
  }
  std::erase_if(_images, [&](const Engine::Texture2D* image) {
    return std::find(partners.begin(), partners.end(), image) != partners.end();
  });
}

// Takes ownership of the pictures whose names are still free. One that is refused stays in `entry`
// and is destroyed with it, so the folder's Ref to it no longer leads anywhere. If the portrait is
// refused, its partner alone can still get the toggle.
void BackgroundSelectionPanel::AddUserImages(BackgroundPictureFolder::Entry entry) {
  std::vector<std::unique_ptr<Engine::Texture2D>> pictures;
  for (std::unique_ptr<Engine::Texture2D>* picture : {&entry.picture, &entry.partner}) {
    if (!*picture) continue;
    if (GetImageFromAllDatabase((*picture)->Name()) != nullptr) {
      Engine::Log::Warning("[BackgroundSelectionPanel] Left out the user's picture " + (*picture)->Name() +
                           ": a built-in picture has that name");
      continue;
    }
    pictures.push_back(std::move(*picture));
  }
  if (pictures.empty()) return;
  // The first that is left gets the toggle: the portrait picture, or its partner alone.
  Engine::Texture2D* shown = pictures.front().get();
  // Moving the pointers leaves the textures where they are, so `shown`, taken before `pictures` is
  // emptied, stays valid.
  for (auto& picture : pictures) _allImagesDatabase.push_back(std::move(picture));
  _images.push_back(shown);
  ++_userImagesAdded;
  CreateButtonForImage(shown);
}

// Draws the preview again from the sharper content if the grown picture is the one on show.
// SelectImage asks for full size once more, but the folder ignores pictures already asked for, so
// this does not repeat itself.
void BackgroundSelectionPanel::OnUserImageGrown(Engine::Texture2D& image) {
  if (&image == _currentImage.Get()) SelectImage(&image);
}

void BackgroundSelectionPanel::CreateButtonForImage(Engine::Texture2D* image) {
  Engine::RectTransform* root = _togglesRoot.Get();
  if (!_imageToggleTemplate.build || root == nullptr) {
    Engine::Log::Error(
        "[BackgroundSelectionPanel] No toggle template or toggles root is set: no toggle for " +
        (image ? image->Name() : std::string("no picture")));
    return;
  }
  Engine::SceneObject& copy = GetScene().Spawn(_imageToggleTemplate, &root->Owner());
  copy.SetName("Background " + (image ? image->Name() : std::string("None")));
  auto* toggle = copy.GetComponentInChildren<Engine::Toggle>(Engine::Inactive::Include);
  if (toggle == nullptr) {
    Engine::Log::Error("[BackgroundSelectionPanel] The toggle template " + _imageToggleTemplate.name +
                       " carries no toggle");
    return;
  }
  // The group is looked up among the toggle's ancestors, which works because the copy was spawned
  // under the toggles root.
  toggle->SetGroup(toggle->Owner().GetComponentInParent<Engine::ToggleGroup>());
  if (auto* picture = toggle->Owner().GetComponentInChildren<Engine::RawImage>(Engine::Inactive::Include)) {
    // Without a picture the raw image would paint a flat rectangle over the template's own look.
    picture->SetEnabled(image != nullptr);
    picture->SetTexture(image);
  }
  // The height test prevents a division by zero; a picture of 512 by 288 gives a ratio of about
  // 1.78.
  if (image != nullptr && image->Height() > 0) {
    if (auto* fitter =
            toggle->Owner().GetComponentInChildren<Engine::AspectRatioFitter>(Engine::Inactive::Include))
      fitter->SetAspectRatio(static_cast<float>(image->Width()) / static_cast<float>(image->Height()));
  }
  auto* trigger = toggle->Owner().GetComponent<Engine::EventTrigger>();
  // A template without an event trigger gets one here, so clicks are heard either way.
  if (trigger == nullptr) trigger = &toggle->Owner().AddComponent<Engine::EventTrigger>();
  trigger->Entry(Engine::EventTriggerType::PointerClick)
      .Add([self = Engine::Ref<BackgroundSelectionPanel>(this), image](Engine::PointerEventData&) {
        if (BackgroundSelectionPanel* panel = self.Get()) panel->SelectImageDeviceRotationAware(image);
      });
}

// Swaps the picture for the variant that suits the device before selecting it. Null stays null and
// clears the selection.
void BackgroundSelectionPanel::SelectImageDeviceRotationAware(Engine::Texture2D* image) {
  if (DeviceOrientationManager* manager = _deviceOrientationManager.Get()) {
    image = GetImageForOrientation(manager->CurrentDeviceOrientation(), image);
    Engine::Log::Info("NewImage: " + (image ? image->Name() : std::string("Null")));
  } else {
    Engine::Log::Error("DeviceRotationManager null");
  }
  SelectImage(image);
}

void BackgroundSelectionPanel::SelectImage(Engine::Texture2D* image) {
  _currentImage = image;
  // A user's picture is held small until chosen; the pair that Continue reports needs both at full size.
  if (_userImages && image != nullptr) {
    // Both calls may name the same texture when there is no partner; the second is then ignored,
    // as are built-in pictures, which the folder did not deliver.
    _userImages->GrowToFullSize(GetImagePortrait(image));
    _userImages->GrowToFullSize(GetImageLandscape(image));
  }
  // Before the blit, because the panel's size may have changed since the last selection and the
  // target must match it.
  InitRenderTextureIfNecessaryAndPossible();
  if (image != nullptr)
    Postprocessing::AspectFill_Rotate_BlitHelper::BlitWithDeviceRotation(image, _tempRenderTexture.get());
  if (Engine::RawImage* preview = _previewRawImage.Get()) {
    // Set on every selection, since the call above may have replaced the render texture with a new
    // object.
    preview->SetTexture(_tempRenderTexture.get());
    preview->SetEnabled(image != nullptr);
  }
}

// Makes the preview's render texture at the panel's size in pixels. Without a canvas or an area it
// leaves things as they are, so it can be called at any time and takes effect once the layout
// exists.
void BackgroundSelectionPanel::InitRenderTextureIfNecessaryAndPossible() {
  Engine::RectTransform* rect = CachedRectTransform();
  if (rect == nullptr || Extension::GetCanvas(*rect) == nullptr) return;
  // Fractions are cut off here, so the comparison below is between whole pixels and a width going
  // from 1080.2 to 1080.4 does not cause a new texture.
  const int width = static_cast<int>(Extension::GetWidthInPixels(*rect));
  const int height = static_cast<int>(Extension::GetHeightInPixels(*rect));
  // A rectangle not laid out yet has no area; the next call tries again.
  if (width <= 0 || height <= 0) return;
  // Made again only when the screen has turned with the device, so the preview is never stretched.
  if (_tempRenderTexture && _tempRenderTexture->Width() == width && _tempRenderTexture->Height() == height)
    return;
  _tempRenderTexture =
      std::make_unique<Engine::RenderTexture>(width, height, Engine::RenderTextureFormat::ARGBFloat);
  _tempRenderTexture->SetName("Background Preview Texture");
}

// A picture without a partner fills both places of the pair, and null gives a pair of nulls.
BackgroundSelectionPanel::BackgroundImageData BackgroundSelectionPanel::CreateSelectionResult(
    Engine::Texture2D* texture) {
  return BackgroundImageData(GetImagePortrait(texture), GetImageLandscape(texture));
}

Engine::Texture2D* BackgroundSelectionPanel::GetImageFromAllDatabase(std::string_view name) {
  // The first match wins; null means that no picture has the name.
  for (const auto& image : _allImagesDatabase) {
    if (image->Name() == name) return image.get();
  }
  return nullptr;
}

Engine::Texture2D* BackgroundSelectionPanel::GetImagePortrait(std::string_view name) {
  return GetImageFromAllDatabase(GetImageNamePortrait(name));
}

// Unlike the lookup by name, this falls back to the texture itself, so the result is null only for
// a null argument. A picture that is already portrait, or has neither suffix, keeps its name in
// the conversion and is found as itself.
Engine::Texture2D* BackgroundSelectionPanel::GetImagePortrait(Engine::Texture2D* texture) {
  if (texture == nullptr) return nullptr;
  Engine::Texture2D* portrait = GetImagePortrait(std::string_view(texture->Name()));
  return portrait ? portrait : texture;
}

Engine::Texture2D* BackgroundSelectionPanel::GetImageLandscape(std::string_view name) {
  return GetImageFromAllDatabase(GetImageNameLandscape(name));
}

// The mirror of GetImagePortrait, with the same fallback to the texture itself.
Engine::Texture2D* BackgroundSelectionPanel::GetImageLandscape(Engine::Texture2D* texture) {
  if (texture == nullptr) return nullptr;
  Engine::Texture2D* landscape = GetImageLandscape(std::string_view(texture->Name()));
  return landscape ? landscape : texture;
}

Engine::Texture2D* BackgroundSelectionPanel::GetImageForOrientation(DeviceOrientation orientation,
                                                                    Engine::Texture2D* texture) {
  if (texture == nullptr) return nullptr;
  // Any orientation other than the two landscape ones counts as portrait.
  const bool landscape =
      orientation == DeviceOrientation::LandscapeLeft || orientation == DeviceOrientation::LandscapeRight;
  Engine::Texture2D* variant = landscape ? GetImageLandscape(texture) : GetImagePortrait(texture);
  return variant ? variant : texture;
}

std::string BackgroundSelectionPanel::GetImageNamePortrait(std::string_view name) {
  // A name without the landscape suffix comes back unchanged, so converting a portrait name is
  // harmless.
  return ReplaceAll(name, Constants::AssetLandscapeSuffix, Constants::AssetPortraitSuffix);
}

std::string BackgroundSelectionPanel::GetImageNameLandscape(std::string_view name) {
  return ReplaceAll(name, Constants::AssetPortraitSuffix, Constants::AssetLandscapeSuffix);
}

bool BackgroundSelectionPanel::IsImageNamePortrait(std::string_view name) {
  return EndsWith(name, Constants::AssetPortraitSuffix);
}

bool BackgroundSelectionPanel::IsImageNameLandscape(std::string_view name) {
  return EndsWith(name, Constants::AssetLandscapeSuffix);
}

bool BackgroundSelectionPanel::IsImagePortrait(const Engine::Texture2D* texture) {
  // No picture counts as portrait here but not as landscape in IsImageLandscape, so the two differ
  // for null.
  return texture == nullptr || IsImageNamePortrait(texture->Name());
}

bool BackgroundSelectionPanel::IsImageLandscape(const Engine::Texture2D* texture) {
  return texture != nullptr && IsImageNameLandscape(texture->Name());
}

bool BackgroundSelectionPanel::IsImagePortraitOrDefault(const Engine::Texture2D* texture) {
  // False only for a name that ends in the landscape suffix and not the portrait one; a name with
  // neither suffix passes both this test and the landscape one below.
  return texture == nullptr || IsImageNamePortrait(texture->Name()) || !IsImageNameLandscape(texture->Name());
}

bool BackgroundSelectionPanel::IsImageLandscapeOrDefault(const Engine::Texture2D* texture) {
  // Null passes here too, unlike in IsImageLandscape.
  return texture == nullptr || IsImageNameLandscape(texture->Name()) || !IsImageNamePortrait(texture->Name());
}

}  // namespace Vantori::Common::UI

#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "app/Common/Scripts/UI/Fields/BoolField.h"
#include "app/Common/Scripts/UI/Fields/ButtonField.h"
#include "app/Common/Scripts/UI/Fields/ColorField.h"
#include "app/Common/Scripts/UI/Fields/ColorPicker.h"
#include "app/Common/Scripts/UI/Fields/FloatField.h"
#include "app/Common/Scripts/UI/Fields/IntField.h"
#include "app/Common/Scripts/UI/Fields/LanguageToggleButtonField.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"

namespace Vantori::Common::UI {

// The hidden panel of tuning fields. Other components fill its container at run time through the
// creation operations: each copies a field template as the last child of the given root and returns
// its field component, which the scene owns (null, with an error logged, when the copy cannot be
// made). Updating labels refresh themselves only while the panel is enabled. Main thread only.
class DebugPanel : public AbstractPanel {
 public:
  // Set in the scene: the container that receives the fields.
  Engine::RectTransform* Root() const { return _slidersRoot.Get(); }
  void SetSlidersRoot(Engine::RectTransform* root) { _slidersRoot = root; }
  // Set in the scene: the picker every colour field shares; its parent object is its overlay.
  ColorPicker* GetColorPicker() const { return _colorPicker.Get(); }
  void SetColorPicker(ColorPicker* colorPicker) { _colorPicker = colorPicker; }

  BoolField* CreateBoolField(Engine::RectTransform* root, const std::string& name, bool value,
                             std::function<void(bool)> callback);
  IntField* CreateIntField(Engine::RectTransform* root, const std::string& name, int min, int max, int value,
                           std::function<void(int)> callback);
  FloatField* CreateFloatField(Engine::RectTransform* root, const std::string& name, float min, float max,
                               float value, std::function<void(float)> callback);
  ColorField* CreateColorField(Engine::RectTransform* root, const std::string& name, Engine::Color value,
                               std::function<void(Engine::Color)> callback);
  LanguageToggleButtonField* CreateLanguageToggleButton(Engine::RectTransform* root);
  ButtonField* CreateButton(Engine::RectTransform* root, const std::string& buttonText,
                            std::function<void()> callback);
  ButtonField* CreateLabelField(Engine::RectTransform* root, const std::string& text);
  // A label showing what getTextAction returns, asked again every updateInterval seconds.
  ButtonField* CreateUpdatingLabelField(Engine::RectTransform* root,
                                        std::function<std::string()> getTextAction, float updateInterval);

  // Destroys every entry of the container now.
  void Clear();
  // Bound to the panel's close button.
  void OnContinueButtonClick();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct UpdatingField {
    Engine::Ref<ButtonField> Label;
    std::function<std::string()> GetTextAction;
    float UpdateInterval = 0.0f;
    Engine::RoutineHandle Refresh;
  };

  template <class Field>
  static Field* SpawnField(Engine::RectTransform* root, std::string_view templateName);
  static Engine::Routine RefreshLabel(Engine::Ref<ButtonField> label, std::function<std::string()> getText,
                                      float interval);
  void StartRefresh(std::size_t index);

  Engine::Ref<Engine::RectTransform> _slidersRoot;
  Engine::Ref<ColorPicker> _colorPicker;
  std::vector<UpdatingField> _updatingFields;
};

}  // namespace Vantori::Common::UI

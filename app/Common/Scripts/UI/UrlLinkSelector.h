#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInfo.h"

namespace Vantori::Common::UI {

// Opens the links of the rich-text label on its object: a tap on a link whose identifier starts with
// "url=" opens the address after it (every "url=" taken out) through the application's opener, which
// refuses anything but http, https and mailto. With the double-click protection on, the same link
// opens again only after a tap elsewhere, or after the app was left and came back. For checking a
// text by hand, the word under the pointer can be tinted lighter and, while Shift is held, the character
// under it magnified on top of its neighbours. Main thread only.
class UrlLinkSelector : public Engine::Component,
                        public Engine::IPointerEnterHandler,
                        public Engine::IPointerExitHandler,
                        public Engine::IPointerClickHandler {
 public:
  // The hovered word's colour factor: 1 leaves it as it is, above 1 lightens it.
  float ClickedWordTint() const { return _clickedWordTint; }
  void SetClickedWordTint(float tint) { _clickedWordTint = tint; }
  bool LinkDoubleClickProtection() const { return _linkDoubleClickProtection; }
  void SetLinkDoubleClickProtection(bool on) { _linkDoubleClickProtection = on; }

  // Opens the link's address when its identifier carries the prefix; ignores any other.
  virtual void OnLinkClicked(int link);

  void OnPointerEnter(Engine::PointerEventData& eventData) override;
  void OnPointerExit(Engine::PointerEventData& eventData) override;
  void OnPointerClick(Engine::PointerEventData& eventData) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;
  void OnPause(bool paused) override;
  void OnFocus(bool focused) override;

 private:
  void OnTextChanged(Engine::Text* text);
  void Magnify(Engine::Vector2 pointer, bool shift);
  void TintWord(Engine::Vector2 pointer, bool shift);
  void RestoreCharacter(int index);
  void Forget();

  float _clickedWordTint = 1.0f;
  bool _linkDoubleClickProtection = false;
  Engine::Ref<Engine::Text> _label;
  bool isHoveringObject = false;
  int m_selectedWord = -1;
  int m_selectedLink = -1;
  int m_lastIndex = -1;
  // The geometry as the label last laid it out, to undo a magnification.
  std::optional<Engine::TextInfo> m_cachedMeshInfoVertexData;
};

}  // namespace Vantori::Common::UI

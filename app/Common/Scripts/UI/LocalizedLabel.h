#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace Vantori::Common::UI {

// Keeps the text label on its object in the current language: the text is made again from its source
// (a translation, often with more around it) whenever the language changes, and whenever the label
// is shown again after a change it missed while hidden. Main thread only.
class LocalizedLabel : public Engine::Component {
 public:
  void SetSource(std::function<std::string()> source);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply();

  std::function<std::string()> _source;
};

}  // namespace Vantori::Common::UI

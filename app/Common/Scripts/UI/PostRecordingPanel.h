#pragma once

#include <memory>

#include "app/Common/Scripts/UI/AbstractPanel.h"

namespace Engine {
class Texture2D;
}

namespace Vantori::Common {

// The review screen that follows every take. A photo under review is held here for display; the
// picture goes with the panel's hold on it.
class PostRecordingPanel : public UI::AbstractPanel {
 public:
  void ShowForPhoto(std::shared_ptr<Engine::Texture2D> photo);
  const std::shared_ptr<Engine::Texture2D>& PhotoToShowWith() const { return _photoToShowWith; }

 private:
  std::shared_ptr<Engine::Texture2D> _photoToShowWith;
};

}  // namespace Vantori::Common

/*
 * Stores the photo before showing the panel, so code run by Show can already read it.
 */
#include "app/Common/Scripts/UI/PostRecordingPanel.h"

#include <utility>

#include "engine/render/Texture2D.h"

namespace Vantori::Common {

void PostRecordingPanel::ShowForPhoto(std::shared_ptr<Engine::Texture2D> photo) {
  _photoToShowWith = std::move(photo);
  Show();
}

}  // namespace Vantori::Common

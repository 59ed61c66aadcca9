#pragma once

#include "platform/dialogs/DialogRequest.h"

namespace Platform {

// Puts the shown dialog on the screen and takes it off again. NativeDialog calls Show for one dialog at
// a time and Hide once it is answered; the presenter answers through NativeDialog. Main thread only.
class DialogPresenter {
 public:
  virtual ~DialogPresenter() = default;
  virtual void Show(const DialogRequest& request) = 0;
  virtual void Hide() = 0;
};

}  // namespace Platform

#pragma once

#include "platform/permissions/PermissionQuestion.h"

namespace Platform {

// Puts the pending permission question on the screen and takes it off again. Permissions calls Show
// for one question at a time and Hide once it is answered; the presenter answers through
// Permissions::AnswerPending. Main thread only.
class PermissionPresenter {
 public:
  virtual ~PermissionPresenter() = default;
  virtual void Show(const PermissionQuestion& question) = 0;
  virtual void Hide() = 0;
};

}  // namespace Platform

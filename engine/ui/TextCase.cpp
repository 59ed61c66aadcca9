/*
 * Upper-cases UTF-8 text through GLib; empty text stays empty, and text that is not valid UTF-8
 * comes back unchanged.
 */
#include "engine/ui/TextCase.h"

#include <glib.h>

namespace Engine {

std::string TextCase::Upper(std::string_view text) {
  if (text.empty()) return {};
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::string(text);
  gchar* upper = g_utf8_strup(text.data(), static_cast<gssize>(text.size()));
  std::string result(upper);
  g_free(upper);
  return result;
}

}  // namespace Engine

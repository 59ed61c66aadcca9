#pragma once

#include <string>
#include <string_view>

namespace Common::Scripts {

// Which of the sibling apps (Solvey, Trovanel, Quorin) is running, decided afresh at every call from
// the bundle identifier, and helpers for localization terms. Main thread only.
class VantoriCommonAppUtils {
 public:
  static std::string GetBundleIdentifier();
  // Case-sensitive substring test; false, with a log line, when the identifier is empty.
  static bool IsAppContainsBundleIdentifier(std::string_view bundleIdentifierPart);
  static bool IsAppSolvey();
  static bool IsAppTrovanel();
  static bool IsAppQuorin();
  static bool IsDeviceWeak();

  // "category/term". An empty term gives an empty text, which the localization package translates to
  // an empty text as well, so callers can pass the result on without a test; an empty category gives
  // the term unchanged.
  static std::string GetFullLocalizationTermWithCategory(std::string_view category, std::string_view term);
  // The running app's privacy-and-terms address in the current language; empty when the app is none
  // of the three or the tables have no address.
  static std::string GetLocalizedPrivacyAndTermsUrl();
};

}  // namespace Common::Scripts

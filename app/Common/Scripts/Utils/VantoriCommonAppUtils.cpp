/*
 * Identifies the running app by searching its bundle identifier for a name, and uses the answer to
 * choose a localization term. The three app tests share one substring search, which reads the
 * identifier again on each call. The chosen term is joined to its category and handed to the
 * localization package for translation.
 */
#include "app/Common/Scripts/Utils/VantoriCommonAppUtils.h"

#include "app/Common/Scripts/UI/UiConstants.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "platform/localization/Localization.h"

namespace Common::Scripts {

using Vantori::Common::UiConstants;

std::string VantoriCommonAppUtils::GetBundleIdentifier() {
  return Engine::Application::Identifier();
}

bool VantoriCommonAppUtils::IsAppContainsBundleIdentifier(std::string_view bundleIdentifierPart) {
  const std::string bundleIdentifier = GetBundleIdentifier();
  if (bundleIdentifier.empty()) {
    Engine::Log::Info(
        "[VantoriCommonAppUtils][IsAppContainsBundleIdentifier] returning false, bundle Identifier is null "
        "or "
        "empty");
    return false;
  }
  // An empty part is found at position 0, so it matches when the identifier is not empty.
  return bundleIdentifier.find(bundleIdentifierPart) != std::string::npos;
}

bool VantoriCommonAppUtils::IsAppSolvey() {
  // The part is lower case and the search is case-sensitive: "Solvey" in the identifier would not
  // match.
  return IsAppContainsBundleIdentifier("solvey");
}

bool VantoriCommonAppUtils::IsAppTrovanel() {
  return IsAppContainsBundleIdentifier("trovanel");
}

bool VantoriCommonAppUtils::IsAppQuorin() {
  return IsAppContainsBundleIdentifier("quorin");
}

bool VantoriCommonAppUtils::IsDeviceWeak() {
  // A constant answer: no device counts as weak.
  return false;
}

std::string VantoriCommonAppUtils::GetFullLocalizationTermWithCategory(std::string_view category,
                                                                       std::string_view term) {
  if (term.empty()) return {};
  if (category.empty()) return std::string(term);
  std::string full;
  // Room for all three pieces at once, so the appends need no further allocation.
  full.reserve(category.size() + UiConstants::LocalizationCategoryPathSeparator.size() + term.size());
  return full.append(category).append(UiConstants::LocalizationCategoryPathSeparator).append(term);
}

std::string VantoriCommonAppUtils::GetLocalizedPrivacyAndTermsUrl() {
  // Only logs the terms of the category; the choice below does not depend on what is found.
  for (const std::string& term :
       Platform::Localization::GetTermsList(UiConstants::LocalizationCategoryData)) {
    Engine::Log::Info("Found Term: " + term);
  }
  // Quorin first: an identifier naming two apps belongs to the first match of this order.
  std::string term;
  if (IsAppQuorin()) {
    term = UiConstants::DataPrivacyAndTermsUrlQuorin;
  } else if (IsAppSolvey()) {
    term = UiConstants::DataPrivacyAndTermsUrlSolvey;
  } else if (IsAppTrovanel()) {
    term = UiConstants::DataPrivacyAndTermsUrlTrovanel;
  }
  // With no app matched the term is still empty, and the helper then returns an empty text and not
  // the category with a bare separator.
  return Platform::Localization::GetTranslation(
      GetFullLocalizationTermWithCategory(UiConstants::LocalizationCategoryData, term));
}

}  // namespace Common::Scripts

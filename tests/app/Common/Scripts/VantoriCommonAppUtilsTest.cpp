/*
 * Tests the helpers that tell which app is running from its bundle identifier and pick that app's
 * privacy and terms address from the localization tables. The fixture writes small English and
 * German tables into a temporary folder, loads them and captures the log, and each test then sets
 * the identifier and compares answers and log lines. Identifier, language, preferences folder and
 * log sinks are static state, so the order of set-up and tear-down matters.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "app/Common/Scripts/Constants.h"
#include "app/Common/Scripts/Utils/VantoriCommonAppUtils.h"
#include "engine/core/Application.h"
#include "engine/core/CaptureLogSink.h"
#include "engine/core/Preferences.h"
#include "platform/localization/Localization.h"

namespace Common::Scripts {
namespace {

using Engine::LogLevel;
using Platform::Localization;
using Vantori::Common::Constants;
namespace fs = std::filesystem;

// Compared as a whole line when counting log entries, so it must match the logged text exactly.
constexpr const char* kMissingIdentifierLine =
    "[VantoriCommonAppUtils][IsAppContainsBundleIdentifier] returning false, bundle Identifier is null or "
    "empty";

class VantoriCommonAppUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place and creates the folder, so the pattern must
    // end in them and be a writable string. Each test thus gets a folder of its own.
    std::string pattern = (fs::temp_directory_path() / "solvey-apputils-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    Engine::Preferences::SetDirectory(root_ / "preferences");
    Write("en.json", R"({ "language": "English", "code": "en", "terms": {
      "Data": {
        "DataPrivacyAndTermsUrlSolvey": "https://example.com/solvey?lang=en",
        "DataPrivacyAndTermsUrlTrovanel": "https://example.com/trovanel?lang=en",
        "DataPrivacyAndTermsUrlQuorin": "https://example.com/quorin?lang=en" } } })");
    // German has only the Solvey address, which lets a test ask for a term that is missing in the
    // current language.
    Write("de.json", R"({ "language": "German", "code": "de", "terms": {
      "Data": { "DataPrivacyAndTermsUrlSolvey": "https://example.com/solvey?lang=de" } } })");
    // Reset comes before Load so that tables and a language left by an earlier test do not mix
    // with these.
    Localization::Reset();
    Localization::Load(root_ / "tables");
    ASSERT_TRUE(Localization::SetCurrentLanguage("en"));  // whatever the machine's locale
    // Added last, so lines logged while the tables load do not end up in the captured log.
    Engine::Log::AddSink(log_);
  }

  // The sink is removed before the resets, so the log no longer refers to this fixture's capture,
  // and the folder is deleted last.
  void TearDown() override {
    Engine::Log::RemoveSink(log_);
    Localization::Reset();
    Engine::Application::Reset();
    fs::remove_all(root_);
  }

  // Creating the folder again for the second file does no harm. The temporary stream closes at the
  // end of its statement, so the file is complete before Load reads it.
  void Write(const std::string& fileName, std::string_view text) const {
    fs::create_directories(root_ / "tables");
    std::ofstream(root_ / "tables" / fileName) << text;
  }

  fs::path root_;
  std::shared_ptr<Engine::CaptureLogSink> log_ = std::make_shared<Engine::CaptureLogSink>();
};

TEST_F(VantoriCommonAppUtilsTest, JoinsCategoryAndTerm) {
  struct Case {
    const char* category;
    const char* term;
    const char* full;
  };
  // The slash appears only when both parts are present. An empty term gives an empty result even
  // with a category, rather than "Data/".
  const Case cases[] = {
      {"", "AlertAcceptButton", "AlertAcceptButton"},
      {"Data", "", ""},
      {"", "", ""},
      {"Data", "DataPrivacyAndTermsUrlSolvey", "Data/DataPrivacyAndTermsUrlSolvey"},
      {"NativeLocalization", "AlertAcceptButton", "NativeLocalization/AlertAcceptButton"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VantoriCommonAppUtils::GetFullLocalizationTermWithCategory(c.category, c.term), c.full)
        << "'" << c.category << "' + '" << c.term << "'";
  }
}

TEST_F(VantoriCommonAppUtilsTest, DecidesTheAppAndItsAddressFromTheBundleIdentifier) {
  struct Case {
    const char* identifier;
    bool solvey;
    bool trovanel;
    bool quorin;
    const char* url;
  };
  // The names are looked for anywhere in the identifier, so two of the tests can be true at once,
  // and the address then depends on the order of asking: Quorin wins over Solvey, and Solvey over
  // Trovanel. An identifier that matches none gives an empty address.
  const Case cases[] = {
      {"com.vantori.solvey", true, false, false, "https://example.com/solvey?lang=en"},
      {"com.vantori.trovanel", false, true, false, "https://example.com/trovanel?lang=en"},
      {"com.vantori.quorin", false, false, true, "https://example.com/quorin?lang=en"},
      {"com.vantori.solvey.quorin", true, false, true, "https://example.com/quorin?lang=en"},  // Quorin first
      {"com.vantori.trovanel.solvey", true, true, false, "https://example.com/solvey?lang=en"},
      {"com.vantori.Solvey", false, false, false, ""},  // case-sensitive
      {"org.example.camera", false, false, false, ""},
  };
  for (const Case& c : cases) {
    Engine::Application::SetIdentifier(c.identifier);
    EXPECT_EQ(VantoriCommonAppUtils::GetBundleIdentifier(), c.identifier);
    EXPECT_EQ(VantoriCommonAppUtils::IsAppSolvey(), c.solvey) << c.identifier;
    EXPECT_EQ(VantoriCommonAppUtils::IsAppTrovanel(), c.trovanel) << c.identifier;
    EXPECT_EQ(VantoriCommonAppUtils::IsAppQuorin(), c.quorin) << c.identifier;
    EXPECT_EQ(VantoriCommonAppUtils::GetLocalizedPrivacyAndTermsUrl(), c.url) << c.identifier;
  }
  EXPECT_TRUE(log_->Lines(LogLevel::Warning).empty());  // no app at all is not a missing translation
}

TEST_F(VantoriCommonAppUtilsTest, MissingIdentifierMakesEveryTestFalseWithALogLine) {
  Engine::Application::SetIdentifier("");

  EXPECT_FALSE(VantoriCommonAppUtils::IsAppSolvey());
  EXPECT_FALSE(VantoriCommonAppUtils::IsAppTrovanel());
  EXPECT_FALSE(VantoriCommonAppUtils::IsAppQuorin());
  EXPECT_FALSE(VantoriCommonAppUtils::IsAppContainsBundleIdentifier(""));
  // Each of the four calls above logs the line once, including the one that passes an empty name.
  EXPECT_EQ(log_->Count(kMissingIdentifierLine), 4);

  log_->Clear();
  EXPECT_EQ(VantoriCommonAppUtils::GetLocalizedPrivacyAndTermsUrl(), "");
  EXPECT_EQ(log_->Count(kMissingIdentifierLine), 3);  // each variant test asks afresh
  EXPECT_TRUE(log_->Lines(LogLevel::Warning).empty());
}

TEST_F(VantoriCommonAppUtilsTest, LogsEveryDataTermAndTranslatesInTheCurrentLanguage) {
  ASSERT_TRUE(Localization::SetCurrentLanguage("de"));
  // Cleared after the language change, because the list of Info lines below must hold only what
  // the address lookup logs.
  log_->Clear();

  Engine::Application::SetIdentifier("com.vantori.solvey");
  EXPECT_EQ(VantoriCommonAppUtils::GetLocalizedPrivacyAndTermsUrl(), "https://example.com/solvey?lang=de");
  // All three terms are logged in this order although only the Solvey address is asked for.
  EXPECT_EQ(log_->Lines(LogLevel::Info), (std::vector<std::string>{
                                             "Found Term: Data/DataPrivacyAndTermsUrlSolvey",
                                             "Found Term: Data/DataPrivacyAndTermsUrlTrovanel",
                                             "Found Term: Data/DataPrivacyAndTermsUrlQuorin",
                                         }));

  // A term that is missing in the current language falls back to the English text instead of an
  // empty address.
  Engine::Application::SetIdentifier("com.vantori.quorin");  // German has no Quorin address
  EXPECT_EQ(VantoriCommonAppUtils::GetLocalizedPrivacyAndTermsUrl(), "https://example.com/quorin?lang=en");
}

TEST_F(VantoriCommonAppUtilsTest, FreshInstallationReadsBothPreferenceKeysAsZero) {
  EXPECT_EQ(Engine::Preferences::GetInt(Constants::TermsAndPrivacyAcceptedKey, 0), 0);
  EXPECT_EQ(Engine::Preferences::GetInt(Constants::TutorialShownKey, 0), 0);
  // Reading a key with a default must not store it, so the key is still absent after the reads
  // above.
  EXPECT_FALSE(Engine::Preferences::HasKey(Constants::TermsAndPrivacyAcceptedKey));
}

}  // namespace
}  // namespace Common::Scripts

/*
 * Tests Localization against small tables written to a temporary folder, and at the end against
 * the tables the app ships. A test writes tables, may store a language choice or set locale
 * variables, calls Localization::Load and then looks at the language chosen, the texts found and
 * the messages logged. The choice between languages depends on process-wide state, namely the
 * preferences folder and three environment variables, so the fixture redirects the one and saves,
 * clears and restores the others. SystemLocale, which turns a locale name into a language code,
 * has a table test of its own.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <optional>

#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Common/Scripts/Utils/VantoriCommonAppUtils.h"
#include "engine/core/CaptureLogSink.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "platform/localization/Localization.h"
#include "platform/localization/SystemLocale.h"

namespace Platform {
namespace {

using Engine::LogLevel;
namespace fs = std::filesystem;

// In order of precedence, which is also the order of the values array in
// ChoosesStoredChoiceThenLocaleThenEnglish; the two are matched by index.
constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

// Has no "enabled" entry, and neither has French: a table without one counts as enabled.
constexpr const char* kEnglish = R"({
  "language": "English", "code": "en",
  "terms": {
    "Greeting": "Hello",
    "OnlyEnglish": "Only in English",
    "Dialog": { "Title": "Title", "Ok": "OK" },
    "Data": { "UrlA": "https://a.example/en", "UrlB": "https://b.example/en" }
  }
})";
// Differs from English on purpose: it lacks OnlyEnglish, Dialog/Ok and Data/UrlA, has an empty
// Untranslated, and adds Data/UrlC. The tests of fallback and of term order rest on these gaps.
constexpr const char* kGerman = R"({
  "language": "German", "code": "de", "enabled": true,
  "terms": {
    "Greeting": "Hallo",
    "Untranslated": "",
    "Dialog": { "Title": "Titel" },
    "Data": { "UrlB": "https://b.example/de", "UrlC": "https://c.example/de" }
  }
})";
constexpr const char* kFrench =
    R"({ "language": "French", "code": "fr", "terms": { "Greeting": "Bonjour" } })";
// The only disabled table, used to show that such a language can be looked into but not chosen.
constexpr const char* kItalian =
    R"({ "language": "Italian", "code": "it", "enabled": false, "terms": { "Greeting": "Ciao" } })";

// Every test gets its own folders, an empty locale and a fresh package, so no test sees the user's
// settings or another test's choice.
class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the six X's in place, so it needs a writable string that
    // ends in them.
    std::string pattern = (fs::temp_directory_path() / "solvey-localization-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // Must come before anything loads, so that a stored choice is read from and written to the
    // temporary folder.
    Engine::Preferences::SetDirectory(root_ / "preferences");
    for (const char* variable : kLocaleVariables) {
      // Only variables that were set are saved. Absence from the map later tells TearDown to unset
      // the variable rather than to set it to an empty text.
      if (const char* value = getenv(variable)) savedLocale_[variable] = value;
      unsetenv(variable);
    }
    Localization::Reset();
    Engine::Log::AddSink(log_);
  }

  void TearDown() override {
    Engine::Log::RemoveSink(log_);
    Localization::Reset();
    for (const char* variable : kLocaleVariables) {
      auto saved = savedLocale_.find(variable);
      if (saved != savedLocale_.end())
        setenv(variable, saved->second.c_str(), 1);
      else
        unsetenv(variable);
    }
    fs::remove_all(root_);
  }

  fs::path Tables() const { return root_ / "tables"; }

  // Replaces a table of the same name, which lets a test swap one fixture table for a broken one.
  // The temporary stream is closed at the end of the statement, so the text is on disk before Load
  // reads it.
  void WriteTable(const std::string& fileName, std::string_view text) const {
    fs::create_directories(Tables());
    std::ofstream(Tables() / fileName) << text;
  }

  void WriteFixtureTables() const {
    WriteTable("en.json", kEnglish);
    WriteTable("de.json", kGerman);
    WriteTable("fr.json", kFrench);
    WriteTable("it.json", kItalian);
  }

  // Writes the preference file directly instead of going through SetCurrentLanguage, so a test can
  // store codes which that call would refuse, such as "xx" or "it".
  void StoreChoice(std::string_view code) const {
    fs::create_directories(Engine::Preferences::Directory());
    std::ofstream(Engine::Preferences::Directory() / "language") << code << "\n";
  }

  // Gives nullopt for a missing or blank file. Reading with >> skips white space, so a line end
  // after the code does not matter.
  std::optional<std::string> StoredChoice() const {
    std::ifstream file(Engine::Preferences::Directory() / "language");
    std::string code;
    if (!(file >> code)) return std::nullopt;
    return code;
  }

  fs::path root_;
  std::map<std::string, std::string> savedLocale_;
  std::shared_ptr<Engine::CaptureLogSink> log_ = std::make_shared<Engine::CaptureLogSink>();
};

TEST_F(LocalizationTest, TranslatesInCurrentLanguageAndFallsBackToEnglish) {
  WriteFixtureTables();
  StoreChoice("de");
  Localization::Load(Tables());
  ASSERT_EQ(Localization::CurrentLanguageCode(), "de");

  struct Case {
    const char* term;
    const char* text;
  };
  // A term is tried in German first, then in English. For "Ok" no top-level entry exists, so it is
  // found as Dialog/Ok, which only English has. "Other/Title" stays empty although a Title exists,
  // since a given category must match.
  const Case cases[] = {
      {"Greeting", "Hallo"},
      {"OnlyEnglish", "Only in English"},  // missing in German
      {"Untranslated", ""},                // empty in German, absent in English
      {"Dialog/Title", "Titel"},
      {"Title", "Titel"},  // bare term found in its category
      {"Dialog/Ok", "OK"},
      {"Ok", "OK"},
      {"Data/UrlC", "https://c.example/de"},
      {"Data/UrlA", "https://a.example/en"},
      {"Other/Title", ""},  // the category is part of a full term
      {"Dialog/Greeting", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Localization::GetTranslation(c.term), c.text) << c.term;
}

TEST_F(LocalizationTest, WarnsOncePerTermMissingEverywhere) {
  WriteFixtureTables();
  Localization::Load(Tables());
  // Drops what loading logged, so that the exact comparison below covers the lookups alone.
  log_->Clear();

  // Repeats each lookup to show that the second and third miss stay silent. The empty term gives
  // an empty text too, but without a warning.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Localization::GetTranslation("Nowhere"), "");
    EXPECT_EQ(Localization::GetTranslation("Dialog/Nowhere"), "");
    EXPECT_EQ(Localization::GetTranslation(""), "");
    EXPECT_EQ(Localization::GetTranslation("Greeting"), "Hello");
  }

  // The bare and the full form count as different terms, so each gets its own single warning.
  EXPECT_EQ(log_->Lines(LogLevel::Warning),
            (std::vector<std::string>{"[Localization] No translation of the term \"Nowhere\"",
                                      "[Localization] No translation of the term \"Dialog/Nowhere\""}));
}

TEST_F(LocalizationTest, ListsTermsOfACategoryAsFullTermsInTableOrder) {
  WriteFixtureTables();
  StoreChoice("de");
  Localization::Load(Tables());

  using Terms = std::vector<std::string>;
  // The German terms come first in the order of their table, then those that only English has:
  // UrlB and UrlC, then UrlA. UrlB is in both tables but is listed once.
  EXPECT_EQ(Localization::GetTermsList("Data"), (Terms{"Data/UrlB", "Data/UrlC", "Data/UrlA"}));
  EXPECT_EQ(Localization::GetTermsList("Dialog"), (Terms{"Dialog/Title", "Dialog/Ok"}));
  // An empty category means the terms outside any category. Untranslated is left out, as it has no
  // text in either language.
  EXPECT_EQ(Localization::GetTermsList(""), (Terms{"Greeting", "OnlyEnglish"}));
  // The category must match as a whole; the start of "Data" is not enough.
  EXPECT_EQ(Localization::GetTermsList("Dat"), Terms{});
  EXPECT_EQ(Localization::GetTermsList("Unknown"), Terms{});
  for (const std::string& term : Localization::GetTermsList("Data")) {
    EXPECT_FALSE(Localization::GetTranslation(term).empty()) << term;
  }
}

TEST_F(LocalizationTest, ChoosesStoredChoiceThenLocaleThenEnglish) {
  struct Case {
    const char* stored;  // null: nothing stored
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* code;
  };
  // The first locale variable that is not empty decides alone. With LC_MESSAGES "de_AT" and LANG
  // "fr_FR" the result is "de", and LC_ALL "C" gives English even though LANG names German. A
  // stored code wins over all three if its language is present and enabled.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, "en"},
      {"fr", nullptr, nullptr, "de_DE.UTF-8", "fr"},
      {"FR", nullptr, nullptr, nullptr, "fr"},
      {"xx", nullptr, nullptr, "de_DE.UTF-8", "de"},  // stored language no longer shipped
      {"it", nullptr, nullptr, nullptr, "en"},        // stored language disabled
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de"},
      {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", "fr"},
      {nullptr, nullptr, "de_AT", "fr_FR", "de"},
      {nullptr, "", nullptr, "fr_FR", "fr"},  // an empty variable counts as unset
      {nullptr, nullptr, nullptr, "it_IT.UTF-8", "en"},
      {nullptr, nullptr, nullptr, "C.UTF-8", "en"},
      {nullptr, "C", nullptr, "de_DE", "en"},  // LC_ALL wins even when it names no language
      {nullptr, nullptr, nullptr, "pt_BR.UTF-8", "en"},
  };
  WriteFixtureTables();
  for (const Case& c : cases) {
    // Clears the choice left by the case before, which would otherwise win over the locale in this
    // one.
    fs::remove(Engine::Preferences::Directory() / "language");
    if (c.stored) StoreChoice(c.stored);
    const char* values[] = {c.lcAll, c.lcMessages, c.lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i])
        setenv(kLocaleVariables[i], values[i], 1);
      else
        unsetenv(kLocaleVariables[i]);
    }
    Localization::Load(Tables());
    EXPECT_EQ(Localization::CurrentLanguageCode(), c.code)
        << "stored " << (c.stored ? c.stored : "-") << ", LC_ALL " << (c.lcAll ? c.lcAll : "-")
        << ", LC_MESSAGES " << (c.lcMessages ? c.lcMessages : "-") << ", LANG " << (c.lang ? c.lang : "-");
  }
  // The log is not cleared between the cases, so the message from the "xx" case is still there.
  EXPECT_TRUE(log_->Contains("[Localization] The remembered language \"xx\" is not available"));
}

TEST_F(LocalizationTest, SetCurrentLanguageSwitchesRemembersAndNotifies) {
  WriteFixtureTables();
  Localization::Load(Tables());
  int changes = 0;
  // Added after Load, so the counter covers only the switches made below.
  Localization::OnLanguageChanged().Add([&] { ++changes; });

  // A language can be asked for by name or by code, in any case of letters; what gets stored is
  // the code.
  EXPECT_TRUE(Localization::SetCurrentLanguage("french"));
  EXPECT_EQ(Localization::CurrentLanguage(), "French");
  EXPECT_EQ(Localization::CurrentLanguageCode(), "fr");
  EXPECT_EQ(Localization::GetTranslation("Greeting"), "Bonjour");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(StoredChoice(), "fr");

  // Asking for the current language succeeds but is no change, so the listeners are not called.
  EXPECT_TRUE(Localization::SetCurrentLanguage("FR"));
  EXPECT_EQ(changes, 1);

  EXPECT_TRUE(Localization::SetCurrentLanguage("de"));
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(StoredChoice(), "de");

  // A disabled language is refused just like an unknown one or an empty name, and the current
  // language and the counter stay as they were.
  for (const char* refused : {"Italian", "it", "Klingon", ""}) {
    EXPECT_FALSE(Localization::SetCurrentLanguage(refused)) << refused;
  }
  EXPECT_EQ(Localization::CurrentLanguageCode(), "de");
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(log_->Contains("[Localization] No enabled language \"Klingon\"; keeping German"));

  // The next run starts in the chosen language even though the locale asks for another.
  setenv("LANG", "fr_FR.UTF-8", 1);
  // Loading again stands for a new start of the app: the stored "de" is read back and wins over
  // LANG.
  Localization::Load(Tables());
  EXPECT_EQ(Localization::CurrentLanguageCode(), "de");
}

TEST_F(LocalizationTest, ListsLanguagesEnglishFirstAndSkipsDisabledOnes) {
  WriteFixtureTables();
  Localization::Load(Tables());

  using Names = std::vector<std::string>;
  EXPECT_EQ(Localization::GetAllLanguages(), (Names{"English", "German", "French"}));
  // With false the disabled languages are listed as well. English leads although de.json comes
  // before en.json by name.
  EXPECT_EQ(Localization::GetAllLanguages(false), (Names{"English", "German", "French", "Italian"}));
  EXPECT_EQ(Localization::GetAllLanguagesCode(), (Names{"en", "de", "fr"}));
  EXPECT_EQ(Localization::GetAllLanguagesCode(false), (Names{"en", "de", "fr", "it"}));
  // A disabled language is not offered, yet its texts can be inspected.
  EXPECT_EQ(Localization::FindTranslation("Greeting", "it"), "Ciao");
  // FindTranslation looks only in the language it is given. The English text does not step in
  // here, as it would in GetTranslation.
  EXPECT_EQ(Localization::FindTranslation("OnlyEnglish", "German"), std::nullopt);
  EXPECT_EQ(Localization::FindTranslation("Greeting", "Klingon"), std::nullopt);
}

TEST_F(LocalizationTest, ReportsBrokenTablesWithFileAndLineAndLoadsTheOthers) {
  WriteFixtureTables();
  // The bare word de is not valid JSON. It starts in the third line at column 11, after two
  // spaces, the quoted key, the colon and a space, which is the 3:11 expected in the message.
  WriteTable("de.json", "{\n  \"language\": \"German\",\n  \"code\": de\n}");
  WriteTable("nl.json", R"({ "language": "Dutch" })");
  // Must be passed over without an error, because its name does not end in .json; the count of two
  // errors below depends on it.
  WriteTable("notes.txt", "not a table");
  // The table is sound as a whole but holds a number as a text and a category within a category.
  // Only those entries are skipped, and the rest of Polish stays usable.
  WriteTable("pl.json", R"({ "language": "Polish", "code": "pl",
    "terms": { "Greeting": "Cześć", "Bad": 3, "Cat": { "Deep": { "x": "y" }, "Fine": "Dobrze" } } })");
  StoreChoice("de");
  Localization::Load(Tables());

  std::vector<std::string> errors = log_->Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  std::string german = (Tables() / "de.json").string();
  // Compares just the start of the message, since what follows is the parser's own wording.
  EXPECT_EQ(errors[0].rfind("[Localization] " + german + ":3:11: not a valid table, syntax error", 0), 0u)
      << errors[0];
  EXPECT_EQ(errors[1], "[Localization] " + (Tables() / "nl.json").string() +
                           ": not a valid table, \"language\" and \"code\" must be texts");

  EXPECT_EQ(Localization::GetAllLanguagesCode(), (std::vector<std::string>{"en", "fr", "pl"}));
  // German was stored, but its table could not be read, so the choice falls back to English.
  EXPECT_EQ(Localization::CurrentLanguageCode(), "en");
  EXPECT_EQ(Localization::FindTranslation("Greeting", "pl"), "Cześć");
  EXPECT_EQ(Localization::FindTranslation("Cat/Fine", "pl"), "Dobrze");
  std::string polish = "[Localization] " + (Tables() / "pl.json").string() + ": skipped ";
  EXPECT_TRUE(log_->Contains(polish + "\"Bad\": neither a text nor a category"));
  EXPECT_TRUE(log_->Contains(polish + "\"Cat/Deep\": not a text"));
}

TEST_F(LocalizationTest, KeepsTheFirstTableOfALanguageNamedTwice) {
  WriteFixtureTables();
  // Sorts before de.json because '-' comes before '.', so this table is read first and wins. Its
  // code "DE" and the other's "de" count as the same language.
  WriteTable("de-old.json",
             R"({ "language": "Deutsch", "code": "DE", "terms": { "Greeting": "Guten Tag" } })");
  StoreChoice("de");
  Localization::Load(Tables());

  // The code is kept as the table writes it, yet the stored "de" still selects it.
  EXPECT_EQ(Localization::GetAllLanguagesCode(), (std::vector<std::string>{"en", "DE", "fr"}));
  EXPECT_EQ(Localization::GetTranslation("Greeting"), "Guten Tag");
  EXPECT_TRUE(log_->Contains("[Localization] " + (Tables() / "de.json").string() +
                             " names the language German (de) again, already read from " +
                             (Tables() / "de-old.json").string() + "; left out"));
}

TEST_F(LocalizationTest, LoadsTheBuiltInFolderOnFirstUse) {
  fs::path previousRoot = Engine::Resources::Root();
  fs::create_directories(root_ / "assets" / "Localization");
  std::ofstream(root_ / "assets" / "Localization" / "en.json") << kEnglish;
  Engine::Resources::SetRoot(root_ / "assets");

  // No Load call comes before this: after the Reset in SetUp, the first lookup itself loads the
  // Localization folder under the resource root.
  EXPECT_EQ(Localization::GetTranslation("Greeting"), "Hello");
  EXPECT_EQ(Localization::CurrentLanguage(), "English");

  // The root is shared by the whole process. The checks above are EXPECT and not ASSERT, so a
  // failed one still gets here.
  Engine::Resources::SetRoot(previousRoot);
}

// With no table at all there is not even English to fall back to: the language name is empty,
// lists are empty, a switch is refused, and the cause is logged as an error.
TEST_F(LocalizationTest, MissingFolderLeavesEveryTextEmpty) {
  Localization::Load(root_ / "absent");
  EXPECT_EQ(Localization::CurrentLanguage(), "");
  EXPECT_EQ(Localization::GetTranslation("Greeting"), "");
  EXPECT_TRUE(Localization::GetAllLanguages().empty());
  EXPECT_FALSE(Localization::SetCurrentLanguage("en"));
  EXPECT_FALSE(log_->Lines(LogLevel::Error).empty());
}

// The code is what stands before the first '_', '-', '.' or '@', in lower case: "PT_br" gives
// "pt". "C", "POSIX" and names that do not start with letters give an empty code.
TEST(SystemLocaleTest, TakesTheLanguageOfALocaleName) {
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "de"}, {"fr", "fr"},   {"en_US@euro", "en"}, {"PT_br", "pt"}, {"sr_RS@latin", "sr"},
      {"es-ES", "es"},       {"C", ""},      {"C.UTF-8", ""},      {"POSIX", ""},   {"", ""},
      {"1234", ""},          {".UTF-8", ""},
  };
  for (const auto& [locale, code] : cases) EXPECT_EQ(SystemLocale::LanguageCodeOf(locale), code) << locale;
}

// The tables the app ships must carry every term the code names, in every language.
TEST_F(LocalizationTest, ShippedTablesHaveEveryTermInEveryLanguage) {
  using Vantori::Common::UiConstants;
  Localization::Load(fs::path(SOLVEY_SOURCE_DIR) / "assets" / "Localization");
  EXPECT_TRUE(log_->Lines(LogLevel::Error).empty());
  EXPECT_TRUE(log_->Lines(LogLevel::Warning).empty());

  // An exact list, so a language added to or disabled in the shipped tables has to be changed here
  // too.
  const std::vector<std::string> languages = {"en", "de", "es", "fr"};
  ASSERT_EQ(Localization::GetAllLanguagesCode(), languages);

  std::vector<std::string> terms = {
      UiConstants::CameraPermissionAlertTitleTerm,
      UiConstants::CameraPermissionAlertMessageTerm,
      UiConstants::MicrophonePermissionAlertTitleTerm,
      UiConstants::MicrophonePermissionAlertMessageTerm,
      UiConstants::PhotoLibraryPermissionAlertTitleTerm,
      UiConstants::PhotoLibraryPermissionAlertMessageTerm,
      UiConstants::PrivacyAndTermsTitleTerm,
      UiConstants::PrivacyAndTermsMessageTerm,
      UiConstants::AlertAcceptButtonTerm,
      UiConstants::AlertOpenUrlTermsButtonTerm,
      UiConstants::AlertGoToSettingsButtonTerm,
      UiConstants::VersionLabelTerm,
      UiConstants::AppNameQuorinTerm,
      UiConstants::AppNameSolveyTerm,
      UiConstants::AppNameTrovanelTerm,
      UiConstants::AlertCancelButtonTerm,
      UiConstants::AlertCloseButtonTerm,
      UiConstants::AlertProceedButtonTerm,
      UiConstants::AlertAllowCameraButtonTerm,
      UiConstants::AlertKeepCameraStill,
      UiConstants::AlertSavingMedia,
      UiConstants::ButtonContinueTerm,
      UiConstants::RecordingModePhotoTerm,
      UiConstants::RecordingModeVideoTerm,
      UiConstants::SetSceneHeadingTerm,
      UiConstants::SetSceneKeepCameraStillTerm,
      UiConstants::SetSceneNoMovingObjectsTerm,
      UiConstants::SetSceneNoBlackAndWhiteObjectsTerm,
      UiConstants::SetScenePlainNonWhiteWallTerm,
      UiConstants::SetSceneBrightLightTerm,
      UiConstants::SetSceneTapButtonToStartTerm,
      UiConstants::SetBackgroundHeadingTerm,
  };
  std::vector<std::string> addresses;
  for (const std::string& term :
       {UiConstants::DataPrivacyAndTermsUrlSolvey, UiConstants::DataPrivacyAndTermsUrlTrovanel,
        UiConstants::DataPrivacyAndTermsUrlQuorin}) {
    // These constants go without their category, so the full term is built first; FindTranslation
    // is then asked for the same form as for the other terms.
    addresses.push_back(Common::Scripts::VantoriCommonAppUtils::GetFullLocalizationTermWithCategory(
        UiConstants::LocalizationCategoryData, term));
  }
  terms.insert(terms.end(), addresses.begin(), addresses.end());

  for (const std::string& language : languages) {
    for (const std::string& term : terms) {
      // A missing term and an empty text both become "" here and fail alike. As there is no
      // fallback to English, a gap in another language cannot hide.
      EXPECT_NE(Localization::FindTranslation(term, language).value_or(""), "") << language << " " << term;
    }
    // The label is joined to the version with a space, so it holds no placeholder of its own.
    EXPECT_EQ(Localization::FindTranslation(UiConstants::VersionLabelTerm, language).value_or("").find('{'),
              std::string::npos)
        << language;
    for (const std::string& address : addresses) {
      std::string url = Localization::FindTranslation(address, language).value_or("");
      EXPECT_EQ(url.rfind("https://example.com/", 0), 0u) << url;
      // The address must carry the code of the table it stands in, such as "?lang=de" in the
      // German one, which catches an address copied from another language.
      EXPECT_TRUE(url.ends_with("?lang=" + language)) << url;
    }
  }
}

}  // namespace
}  // namespace Platform

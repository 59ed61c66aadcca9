/*
 * Finds the pictures folder in two steps. FromEnvironment gathers the variable, the home folder
 * and the path of user-dirs.dirs; Find, which may run on another thread, then works from those
 * members alone and takes the first source that gives a folder. The file's text is parsed line by
 * line, and a line that does not fit counts as absent.
 */
#include "platform/media/PicturesDirectory.h"

#include <fstream>
#include <string>

#include "platform/media/XdgPaths.h"

namespace Platform {

namespace {

constexpr std::string_view kKey = "XDG_PICTURES_DIR";
// The file is a handful of short lines; anything much larger is not one the desktop wrote.
constexpr std::streamsize kMaxFileBytes = 64 * 1024;

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
}

// The text up to the closing double quote as a shell reads it: a backslash keeps the next of " \ $ `
// literally. Nothing when the quote is not closed.
std::optional<std::string> UpToQuote(std::string_view text) {
  // The text begins after the opening quote, and whatever follows the closing one is ignored. A
  // backslash before any other character stays in the value.
  std::string value;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') return value;
    if (c == '\\' && i + 1 < text.size() &&
        std::string_view("\"\\$`").find(text[i + 1]) != std::string_view::npos) {
      value += text[++i];
    } else {
      value += c;
    }
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> EntryOf(std::string_view line, const std::filesystem::path& home) {
  SkipBlanks(line);
  if (!line.starts_with(kKey)) return std::nullopt;
  line.remove_prefix(kKey.size());
  SkipBlanks(line);
  // Asking for '=' right after the key and blanks also rejects longer names that merely begin with
  // the key.
  if (!line.starts_with('=')) return std::nullopt;
  line.remove_prefix(1);
  SkipBlanks(line);
  if (!line.starts_with('"')) return std::nullopt;
  line.remove_prefix(1);
  // Only an unescaped $HOME of its own is the home folder.
  const bool fromHome = line.starts_with("$HOME") && line.size() > 5 && (line[5] == '/' || line[5] == '"');
  // "$HOME/Photos/" with home /home/a leaves "/Photos/", which is trimmed to "Photos" and gives
  // /home/a/Photos. "$HOMER/x" and "\$HOME/x" do not count as the home folder and are dropped
  // below as relative paths.
  if (fromHome) line.remove_prefix(5);
  const std::optional<std::string> value = UpToQuote(line);
  if (!value) return std::nullopt;
  std::string_view path = *value;
  while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
  // The leading slashes must go before joining: appending an absolute path with / would replace
  // the home folder instead of extending it. A bare "$HOME" leaves nothing and means the home
  // folder itself.
  if (fromHome) {
    if (home.empty()) return std::nullopt;
    while (path.starts_with('/')) path.remove_prefix(1);
    return path.empty() ? home : home / path;
  }
  if (!path.starts_with('/')) return std::nullopt;
  return std::filesystem::path(path);
}

}  // namespace

PicturesDirectory PicturesDirectory::FromEnvironment() {
  PicturesDirectory directory;
  directory.variable_ = XdgPaths::AbsoluteVariable("XDG_PICTURES_DIR");
  directory.home_ = XdgPaths::Home();
  const std::filesystem::path config = XdgPaths::ConfigHome();
  if (!config.empty()) directory.userDirsFile_ = config / "user-dirs.dirs";
  return directory;
}

std::optional<std::filesystem::path> PicturesDirectory::FromUserDirs(std::string_view text,
                                                                     const std::filesystem::path& home) {
  std::optional<std::filesystem::path> found;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // A later valid entry replaces an earlier one, but a malformed line does not clear what was
    // found.
    if (auto entry = EntryOf(text.substr(0, end), home)) found = std::move(entry);
    // The last line may lack a newline; the rest is then consumed whole, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return found;
}

std::filesystem::path PicturesDirectory::Find() const {
  if (!variable_.empty()) return variable_;
  if (!userDirsFile_.empty()) {
    std::ifstream file(userDirsFile_, std::ios::binary);
    std::string text(static_cast<std::size_t>(kMaxFileBytes), '\0');
    file.read(text.data(), kMaxFileBytes);
    // A file that is missing or cannot be read gives a count of 0, so the text is empty and the
    // search falls through to the home folder.
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (auto entry = FromUserDirs(text, home_)) return *entry;
  }
  return home_.empty() ? home_ : home_ / "Pictures";
}

}  // namespace Platform

#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace Platform {

// The local file a media path names: a path as it is, or a file:// address (of this machine, with
// its %-escapes decoded). Null for addresses of any other kind, which the player does not fetch.
std::optional<std::filesystem::path> LocalMediaPath(std::string_view pathOrUrl);

}  // namespace Platform

#pragma once

#include <filesystem>

namespace Engine {

// Moves a file to a name that must still be free, in one step that another writer cannot slip into:
// false, with errno EEXIST, when the name is taken; false with another errno when the move fails. File
// systems that cannot rename without replacing get a hard link and an unlink, which refuse a taken name
// just the same. Any thread.
bool MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace Engine

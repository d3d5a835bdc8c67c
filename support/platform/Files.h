#pragma once

#include <string>
#include <string_view>

// Files as the platform keeps them. One implementation per platform: FilesPosix.cpp.

// Puts a file with the bytes in place of the file of that name (UTF-8), whole or not at all: the
// bytes go to a new file in the same folder, which then takes the old one's place in one step.
// A new file gets the permissions the process gives new files, a replaced one keeps its own.
// Raises "Cannot create \"<name>\": <reason>" when the new file cannot be made and "Cannot write
// \"<name>\": <reason>" when its bytes cannot all be written or it cannot take the old one's
// place; the old file then stays as it was and the new one is removed.
void ReplaceFileWhole(const std::string& fileName, std::string_view bytes);

#pragma once

#include <string>

class TOBISData;

// The forms a database is saved in: the plain database stream, or the ciphered container
// around it.
enum class TSavedForm { Stream, CipheredContainer };

// Writes the database to the file of that name (UTF-8) in the given form, whole or not at all
// (see ReplaceFileWhole, whose messages it raises).
void SaveDatabaseFile(TOBISData& database, const std::string& fileName, TSavedForm form);

#pragma once

#include "obisdata/Model.h"

#include <memory>

// Where the definitions come from, shared by the window and the command line.

// The database the executable carries, built from the project's own definitions; with a
// selection, read only for those codes.
std::unique_ptr<TOBISData> ReadBuiltInDatabase(const TCodeSelection* Selection = nullptr);

// The number of definitions: what a search without fields or words lists.
qsizetype DefinitionCount(const TOBISData& Database);

// Database takes every media list of Loaded; a list that Loaded does not hold becomes empty,
// so that nothing of the definitions held before stays.
void ReplaceDefinitions(TOBISData& Database, TOBISData& Loaded);

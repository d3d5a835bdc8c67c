#pragma once

#include "tests/data/CodeIndex.h"

// The built-in database as the executables carry it, read once per test program, and its
// index.
const TOBISData& BuiltIn();
const TCodeIndex& BuiltInIndex();

TOBISCode Code(const char* dotted);
std::string Dotted(const TOBISCode& code);

#pragma once

#include <string>

// The symbol of a unit of the DLMS unit enumeration, which SML uses too: 27 is "W", 30 "Wh", 13 "m³".
// 255 (a count, no unit) has no symbol; a number the enumeration leaves free reads "unit <n>".
std::string UnitSymbol(int unit);

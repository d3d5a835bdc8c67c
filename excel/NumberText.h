#pragma once

#include <string>

// The text of a workbook number. Zero (also -0) is "0"; an integral value is written in decimal
// digits without a decimal part, beyond 2^53 the shortest digits that read back to the value
// padded with zeros up to the decimal point, as they would have been typed (1e20 is
// "100000000000000000000"). Any other value gets the shortest digits that read back to it,
// written as the window's toolkit writes them: fixed ("0.00012345", "12.5") or in scientific
// form with at least two exponent digits ("1.5e-05", "1e-04"), whichever is shorter, fixed when
// both are as long. Values that are not finite are "inf", "-inf" and "nan".
std::string NumberText(double value);

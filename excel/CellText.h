#pragma once

#include <string>
#include <string_view>

// Texts read from workbook files, made the UTF-8 the worksheet interface hands out.

// The text unchanged when it is valid UTF-8; otherwise each byte that begins no valid sequence
// becomes U+FFFD.
std::string ValidUtf8(std::string_view text);

// Bytes that stand for the first 256 characters, one each (8-bit text of BIFF 8, tag names).
std::string Latin1ToUtf8(std::string_view bytes);

// The text without the white space at either end that the window's toolkit trims: tab, line
// feed, vertical tab, form feed, carriage return, space, U+0085, U+00A0, U+1680, U+2000..U+200A,
// U+2028, U+2029, U+202F, U+205F and U+3000.
std::string TrimmedText(std::string_view text);

#pragma once

#include <string>
#include <string_view>

// Text below the window is UTF-8; the definition language and the displays count characters in
// UTF-16 code units, as the window's strings hold them.

// The UTF-16 code units of UTF-8 text. A byte that begins no valid sequence (a stray continuation
// byte, a sequence cut short, an overlong form, a surrogate, a value above U+10FFFF) becomes
// U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// UTF-8 of UTF-16 code units; a surrogate without its partner becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view units);

#pragma once
// Text helpers of the library: decimal text of integers, removal of trailing
// white space from stored texts, and the format checks of the employee's
// validity test. Texts are UTF-8.

#include "library/records/lw_export.h"

#include <cstdint>
#include <string>

LW_API std::string IntToText(int value);
LW_API std::string Int64ToText(std::int64_t value);

// Removes the trailing white space of `text` when its last byte is a space;
// a text ending in a tab or a line break, and any text of one byte, is left as
// it is. Changes the argument in place and returns a copy of the result.
LW_API std::string TrimTrailingSpaces(std::string& text);

// True when the text holds at least `minimum` and at most 40 characters.
LW_API bool IsTextLengthValid(std::string text, int minimum);
// Nine digits, or two digits, a hyphen and seven digits.
LW_API bool IsTaxIdTextValid(std::string text);
// Five digits, or five digits, a hyphen and four digits.
LW_API bool IsZipTextValid(std::string text);

#pragma once
// Characters that show nothing. Spreadsheets, word processors and older
// programs pad or mark cells with them: the Unicode white space and
// separators (spaces of every width, line and paragraph separators), the
// control characters (tabs, line ends, DEL and the C1 controls a Windows-1252
// file's unused bytes turn into) and the format characters (zero width
// spaces and joiners, direction marks, byte-order marks, tags and the like).
// A text made only of them holds nothing a clerk can see, and a message that
// quotes a text holding them names them by their code.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace lw {

// The code point that `text` starts with and its length in bytes; a length
// of 0 for an empty text or bytes that are not UTF-8.
std::pair<char32_t, std::size_t> FirstCodePoint(std::string_view text);

// A character of Unicode category Zs, Zl, Zp, Cc or Cf, from the character
// data Qt carries.
bool IsBlankCharacter(char32_t point);

// The bytes of the blank that `text` starts with; 0 when it starts with
// anything else or is empty.
std::size_t BlankBytes(std::string_view text);

// A text of nothing but blanks; an empty text is one.
bool IsAllBlank(std::string_view text);

// The text without the blanks at either end.
std::string_view WithoutBlanksAround(std::string_view text);

// A blank that parts no words: a format character (zero width space, soft
// hyphen, word joiner, byte-order mark) or a control character other than the
// tab and the line breaks, which part words as spaces do. Inside a value it
// shows nothing on the page and stands for nothing in the filing: both leave
// it out, so that "Le<U+200B>e" is Lee on paper and in the file alike.
bool IsFormatOrControl(char32_t point);

// Whether a text holds such a character between characters that are not
// blank: something a clerk cannot see inside a value typed or imported.
bool HasFormatOrControlInside(std::string_view text);

// The text without its format and control characters (the tab and the line
// breaks kept); the same text when it holds none.
std::string WithoutFormatOrControl(std::string_view text);

// The first character of a text that is not blank (a byte that is not UTF-8
// counts as one); empty when there is none: the initial that a middle name
// padded with characters that show nothing still gives.
std::string_view FirstShownCharacter(std::string_view text);

// A text as a message quotes it: every blank but the plain space written as
// its code between angle brackets ("<U+200B>", "<U+00A0>"), so that a value
// that looks empty or padded shows what it holds.
std::string ShownText(std::string_view text);

} // namespace lw

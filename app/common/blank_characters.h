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
// data Qt carries, or a filler (IsFiller). A private-use character is none:
// its look depends on the font (a logo, a box, nothing), so the filing names
// it as a character it cannot hold (irs::UnfiledCharacters) rather than
// writing a blank the page may not show.
bool IsBlankCharacter(char32_t point);

// A character that Unicode calls a letter or a symbol but that draws as a
// blank: the Hangul fillers and the blank Braille pattern, which pad names
// that must look empty or spaced. Each stands as a blank wherever a value is
// judged, printed or filed.
bool IsFiller(char32_t point);

// The bytes of the blank that `text` starts with; 0 when it starts with
// anything else or is empty.
std::size_t BlankBytes(std::string_view text);

// A text of nothing but blanks; an empty text is one.
bool IsAllBlank(std::string_view text);

// The text without the blanks at either end.
std::string_view WithoutBlanksAround(std::string_view text);
// The text without the padding at either end that a spreadsheet leaves
// around a code: the blanks but the format characters that change how the
// text beside them reads (a direction mark or override, a soft hyphen, a
// joiner), which are part of what the cell holds. The zero width spaces
// (U+200B, U+FEFF) are padding.
std::string_view WithoutPaddingAround(std::string_view text);

// A blank that parts no words: a format character (zero width space, soft
// hyphen, word joiner, byte-order mark) or a control character other than the
// tab and the line breaks, which part words as spaces do. Inside a value it
// shows nothing on the page and stands for nothing in the filing: both leave
// it out, so that "Le<U+200B>e" is Lee on paper and in the file alike.
bool IsFormatOrControl(char32_t point);

// Whether a text holds such a character, or a filler (IsFiller), between
// characters that are not blank: something a clerk cannot see inside a value
// typed or imported, which the editors refuse.
bool HasHiddenCharacterInside(std::string_view text);

// The text without its format and control characters (the tab and the line
// breaks kept); the same text when it holds none.
std::string WithoutFormatOrControl(std::string_view text);

// The initial of a middle name: its first character that is no blank, no
// accent typed on its own (a combining mark, or a spacing one such as
// U+00A8), no punctuation and no look-alike of the
// apostrophe (irs::IsApostropheLike), with the marks that follow it ("Q" of
// U+0301 "Qee", of "'Qee", U+02BB "Qee", ".Qee" and "-Qee"; "e" and U+0301). A text
// of nothing else gives its first character that is not blank (a byte that is
// not UTF-8 counts as one); empty when it holds nothing but blanks.
std::string_view InitialOf(std::string_view text);

// The text as a printed form draws it on its one line: format and control
// characters left out (IsFormatOrControl), and each run of the other blanks
// that holds anything but plain spaces (a line break, a tab, a no-break or
// wide space, a filler) drawn as one space, as the filing writes it. A line
// break draws as nothing and a filler as whatever the font makes of it: the
// form shows the space the file holds. The same text when nothing changes.
std::string OnOneLine(std::string_view text);

// The text with each line break (LF, CR, VT, FF, NEL, U+2028, U+2029) inside
// it and the blanks beside it written as one space: a cell typed over two
// lines, as a spreadsheet keeps an address, imported into a one-line field.
// The blanks around the text are kept as they are.
std::string LineBreaksAsSpaces(std::string_view text);

// Whether the text holds a line break of LineBreaksAsSpaces anywhere.
bool HasLineBreak(std::string_view text);

// A text as a message quotes it: every blank but the plain space (fillers
// among them) and every character the IRS file cannot hold
// (irs::UnfiledCharacters: a letter of another script that looks like a
// Latin one, a noncharacter, an accent on its own) written as its code
// between angle brackets ("<U+200B>", "<U+00A0>", "<U+3164>", "<U+0410>"),
// so that a value that looks empty, padded or plain shows what it holds. A
// byte that is no UTF-8 is written "<0xFF>".
std::string ShownText(std::string_view text);

} // namespace lw

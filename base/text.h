// Shift-JIS text: conversion of the source's UTF-8 literals, printf-style formatting, the
// league's rules for CP932 bytes. Where the text leaves for the terminal is console.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The CP932 bytes of a UTF-8 text; call sites keep the result in a static so each literal is
/// converted once. Throws std::runtime_error for text that CP932 cannot hold.
std::string cp932(std::string_view utf8);

/// The UTF-8 text of CP932 bytes; a byte sequence that is not CP932 becomes U+FFFD.
std::string cp932ToUtf8(std::string_view sjis);

/// Whether bytes are CP932 text throughout: every character whole and one that CP932 has.
bool isCp932Text(std::string_view bytes);

/// The pieces of `text` between each `by` and the next, empty ones included. `by` must be a byte
/// below 0x40 (a blank, a tab, a line end), which is never half of a CP932 character.
std::vector<std::string> splitAt(std::string_view text, char by);

/// One line of a text and the line end that closed it (empty for a last line without one).
struct TextLine {
  std::string_view text;
  std::string_view end;
};

/// Takes the next line off the front of `rest`. A line ends at LF, CR LF or a CR alone, so a
/// file saved by any editor reads as the lines the editor showed.
TextLine takeLine(std::string_view& rest);

/// Whether the lines of a text end in CR alone (as old Mac editors save them): it holds a CR and
/// no LF. A reader that keeps LF line ends refuses such a file, which it would otherwise take for
/// one long line.
bool endsLinesWithCrOnly(std::string_view text);

/// CP932 bytes of UTF-8 text for a message, where text that CP932 cannot hold must still be
/// seen: each byte of it is written as \xNN.
std::string cp932Escaped(std::string_view utf8);

/// printf into a string; formats count bytes, as the file layouts do.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Why bytes read from a league file look like UTF-8 rather than CP932: a byte-order mark, or
/// non-ASCII text that is valid UTF-8 throughout. Returns the 1-based line where it shows, or 0
/// when the bytes are not UTF-8 (plain ASCII is not). `hasMark` tells which of the two it is.
int utf8EvidenceLine(std::string_view bytes, bool& hasMark);

/// Whether CP932 text holds a full-width space (U+3000), which users type where a blank belongs
/// and which separates no fields.
bool hasFullWidthSpace(std::string_view sjis);

/// The longest start of a CP932 name that fits in `bytes` bytes without ending inside a
/// double-byte character.
std::string_view nameWithin(std::string_view name, std::size_t bytes);

/// A piece of CP932 text in double quotes for a message; a long one is cut, at a character
/// boundary, to about `limit` bytes and marked with "...".
std::string quoted(std::string_view sjis, std::size_t limit = 24);

/// Whether a byte is one that a terminal acts on instead of showing (below 0x20, or DEL); no
/// such byte is ever part of a CP932 character.
bool isControl(unsigned char byte);

/// Whether a byte starts a two-byte CP932 character.
bool isLeadByte(unsigned char byte);

/// Whether a byte can be the second byte of a two-byte CP932 character.
bool isTrailByte(unsigned char byte);

/// A byte as a message shows one that cannot be shown as it is: \xNN.
std::string byteEscape(unsigned char byte);

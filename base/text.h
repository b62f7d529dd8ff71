// Shift-JIS text: conversion of the source's UTF-8 literals, printf-style formatting, console.
#pragma once

#include <string>
#include <string_view>

/// The CP932 bytes of a UTF-8 text; call sites keep the result in a static so each literal is
/// converted once. Throws std::runtime_error for text that CP932 cannot hold.
std::string cp932(std::string_view utf8);

/// The UTF-8 text of CP932 bytes; a byte sequence that is not CP932 becomes U+FFFD.
std::string cp932ToUtf8(std::string_view sjis);

/// CP932 bytes of UTF-8 text for a message, where text that CP932 cannot hold must still be
/// seen: each byte of it is written as \xNN.
std::string cp932Escaped(std::string_view utf8);

/// printf into a string; formats count bytes, as the file layouts do.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Reads the locale once so the console knows whether to show CP932 as UTF-8.
void initConsole();

/// Writes CP932 text to standard output: raw bytes, or UTF-8 when the locale's codeset is UTF-8.
void consoleWrite(std::string_view sjis);

/// Keeps consoleWrite off standard output for the lifetime of a scope: a command that runs the
/// programs' steps in-process prints a summary of its own instead of their progress lines.
class QuietConsole {
 public:
  QuietConsole();
  ~QuietConsole();
  QuietConsole(const QuietConsole&) = delete;
  QuietConsole& operator=(const QuietConsole&) = delete;

 private:
  bool previous_;
};

/// Whether the console shows text as UTF-8 (the locale's codeset, as initConsole read it).
bool consoleIsUtf8();

/// CP932 text from the files as the console may show it: a control character, or a lead byte
/// without its second byte, written as \xNN, so that none can end a line or drive the terminal.
std::string escapeControls(std::string_view sjis);

/// A message built from CP932 pieces, as the error stream shows it: escapeControls, then
/// unchanged, or as UTF-8 when the locale's codeset is UTF-8. Every message is converted
/// here once, where it is printed, and nowhere before.
std::string consoleText(std::string_view sjis);

/// Flushes standard output; a failure is reported as std::runtime_error.
void consoleFlush();

/// True when the console's last output did not end its line (progress dots), so that a message
/// on the error stream starts a line of its own.
bool consoleMidLine();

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

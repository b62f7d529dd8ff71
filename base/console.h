// The console boundary: the one place where the league's CP932 text leaves for the terminal,
// as it is or as UTF-8 when the locale's codeset is UTF-8, with its control bytes made visible.
#pragma once

#include <string>
#include <string_view>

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

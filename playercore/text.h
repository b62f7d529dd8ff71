// Shift-JIS text: conversion of the source's UTF-8 literals, printf-style formatting, console.
#pragma once

#include <string>
#include <string_view>

/// The CP932 bytes of a UTF-8 text; call sites keep the result in a static so each literal is
/// converted once. Throws std::runtime_error for text that CP932 cannot hold.
std::string cp932(std::string_view utf8);

/// The UTF-8 text of CP932 bytes; a byte sequence that is not CP932 becomes U+FFFD.
std::string cp932ToUtf8(std::string_view sjis);

/// printf into a string; formats count bytes, as the file layouts do.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Reads the locale once so the console knows whether to show CP932 as UTF-8.
void initConsole();

/// Writes CP932 text to standard output: raw bytes, or UTF-8 when the locale's codeset is UTF-8.
void consoleWrite(std::string_view sjis);

/// Flushes standard output; a failure is reported as std::runtime_error.
void consoleFlush();

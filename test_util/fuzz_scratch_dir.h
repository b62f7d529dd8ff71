// A private working directory for a fuzz target, since the readers under test take file names
// and some of them always use the fixed league file names of the working directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// Creates a fresh temporary directory, makes it the working directory for the rest of the
/// process, silences standard output (the programs' progress and not-registered messages would
/// drown the fuzzer's own report) and removes the directory when the process exits.
void enterScratchDirectory();

/// Writes the bytes to `name` in the working directory, replacing it; aborts when it cannot.
void writeScratchFile(const std::string& name, const uint8_t* data, std::size_t size);

/// The whole content of `name` in the working directory; aborts when it cannot be read.
std::string readScratchFile(const std::string& name);

/// Stops the fuzzer with a finding: prints why on stderr and aborts, so libFuzzer saves the input.
[[noreturn]] void finding(const std::string& why);

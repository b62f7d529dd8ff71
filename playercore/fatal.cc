/*
 * Turns an exception from a program's steps into a message on stderr and exit status 1, flushing
 * stdout first to keep their order.
 */
#include "fatal.h"

#include <cstdio>

#include "text.h"

void failWith(const std::string& file, const std::string& what) { throw FatalError(file + ": " + what); }

int runProgram(const char* program, const std::function<void()>& steps) {
  try {
    initConsole();
    steps();
    consoleFlush();
    return 0;
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "\n%s: %s\n", program, e.what());
    return 1;
  }
}

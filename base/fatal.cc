/*
 * Joins file and reason as "file: what" and throws, never returning.
 */
#include "base/fatal.h"

void failWith(const std::string& file, const std::string& what) { throw FatalError(file + ": " + what); }

#include "journal/appended_file.h"

#include "journal/fileio.h"

void appendLines(const std::string& path, std::string_view lines) {
  const auto last = lastByteOfFile(path);
  if (last && *last != '\n') {
    // One append with the line end in front, so the file never holds the one without the other.
    appendToFile(path, "\n" + std::string(lines));
    return;
  }
  appendToFile(path, lines);
}

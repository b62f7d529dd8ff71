#include "league/console_width.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string_view>

int consoleColumns() {
  if (const char* columns = std::getenv("COLUMNS")) {
    int n = 0;
    const std::string_view text = columns;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Below this no line of ours could be read anyway; such a value is a mistake, not a wish.
    if (ec == std::errc() && end == text.data() + text.size() && n >= 20) return n;
  }
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col >= 20) return size.ws_col;
  return 80;
}

int tableColumns() { return ::isatty(STDOUT_FILENO) == 1 ? consoleColumns() : 0; }

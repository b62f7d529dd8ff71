#include "base/console.h"

#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "base/text.h"

namespace {

bool consoleWantsUtf8 = false;
bool consoleLeftMidLine = false;
// Set while a QuietConsole is alive.
bool consoleQuiet = false;

}  // namespace

void initConsole() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  consoleWantsUtf8 = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  // Numbers in files must always use the C locale's decimal point.
  std::setlocale(LC_NUMERIC, "C");
}

bool consoleIsUtf8() { return consoleWantsUtf8; }

std::string escapeControls(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size());
  for (std::size_t i = 0; i < sjis.size(); ++i) {
    const auto byte = static_cast<unsigned char>(sjis[i]);
    if (isLeadByte(byte) && i + 1 < sjis.size() && isTrailByte(static_cast<unsigned char>(sjis[i + 1]))) {
      out.append(sjis.substr(i++, 2));
    } else if (isControl(byte) || isLeadByte(byte)) {
      // A lead byte without its second byte is escaped too: left bare, it would take the
      // backslash of an escape after it for its second byte.
      out += byteEscape(byte);
    } else {
      out += sjis[i];
    }
  }
  return out;
}

std::string consoleText(std::string_view sjis) {
  const std::string shown = escapeControls(sjis);
  return consoleWantsUtf8 ? cp932ToUtf8(shown) : shown;
}

QuietConsole::QuietConsole() : previous_(consoleQuiet) { consoleQuiet = true; }

QuietConsole::~QuietConsole() { consoleQuiet = previous_; }

void consoleWrite(std::string_view sjis) {
  if (consoleQuiet) return;
  if (!sjis.empty()) consoleLeftMidLine = sjis.back() != '\n';
  if (consoleWantsUtf8) {
    std::string utf8 = cp932ToUtf8(sjis);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  } else {
    std::fwrite(sjis.data(), 1, sjis.size(), stdout);
  }
}

void consoleFlush() {
  if (std::fflush(stdout) != 0) throw std::runtime_error(std::string("cannot write to standard output: ") + std::strerror(errno));
  // stdio drops a buffer it could not write, so this flush can succeed although output was lost
  // earlier in the run; the error flag remembers.
  if (std::ferror(stdout)) throw std::runtime_error("cannot write to standard output: an earlier write failed");
}

bool consoleMidLine() { return consoleLeftMidLine; }

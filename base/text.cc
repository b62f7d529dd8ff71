#include "base/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

/// An iconv descriptor that is closed however the conversion ends.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("no character conversion from ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in`; an unconvertible sequence throws when `strict`, else its first byte becomes
  // `replacement(byte)` and the conversion resumes one byte further on.
  std::string run(std::string_view in, bool strict, const std::function<std::string(unsigned char)>& replacement) {
    std::string out;
    std::vector<char> buf(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    while (srcLeft > 0) {
      char* dst = buf.data();
      size_t dstLeft = buf.size();
      size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buf.data(), dst - buf.data());
      if (rc != static_cast<size_t>(-1)) break;
      if (errno == E2BIG) continue;
      if (strict) throw std::runtime_error("text cannot be converted: " + std::string(in));
      out.append(replacement(static_cast<unsigned char>(*src)));
      ++src;
      --srcLeft;
    }
    return out;
  }

 private:
  iconv_t cd_;
};

// Length of the UTF-8 sequence that starts at `p`, or 0 when it is not a valid one (overlong
// forms, surrogates and values beyond U+10FFFF included).
std::size_t utf8SequenceAt(const unsigned char* p, std::size_t left) {
  unsigned char b = p[0];
  std::size_t n;
  unsigned lowest;
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) n = 2, lowest = 0x80;
  else if (b >= 0xE0 && b <= 0xEF) n = 3, lowest = 0x800;
  else if (b >= 0xF0 && b <= 0xF4) n = 4, lowest = 0x10000;
  else return 0;
  if (left < n) return 0;
  unsigned value = b & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    value = (value << 6) | (p[i] & 0x3F);
  }
  if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string byteEscape(unsigned char byte) { return formatText("\\x%02X", byte); }

bool isTrailByte(unsigned char byte) { return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC); }

// CP932 trail bytes start at 0x40, so no control byte is ever half of a character.
bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

bool isLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

std::string cp932(std::string_view utf8) {
  Converter c("CP932", "UTF-8");
  return c.run(utf8, true, [](unsigned char) { return std::string(); });
}

std::string cp932ToUtf8(std::string_view sjis) {
  Converter c("UTF-8", "CP932");
  return c.run(sjis, false, [](unsigned char) { return std::string("\xEF\xBF\xBD"); });
}

bool isCp932Text(std::string_view bytes) {
  Converter c("UTF-8", "CP932");
  try {
    c.run(bytes, true, [](unsigned char) { return std::string(); });
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

std::vector<std::string> splitAt(std::string_view text, char by) {
  std::vector<std::string> parts;
  for (std::size_t from = 0;;) {
    const std::size_t at = text.find(by, from);
    parts.emplace_back(text.substr(from, at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

TextLine takeLine(std::string_view& rest) {
  const std::size_t at = rest.find_first_of("\r\n");
  if (at == std::string_view::npos) {
    TextLine line{rest, {}};
    rest = {};
    return line;
  }
  const std::size_t endBytes = rest[at] == '\r' && at + 1 < rest.size() && rest[at + 1] == '\n' ? 2 : 1;
  TextLine line{rest.substr(0, at), rest.substr(at, endBytes)};
  rest.remove_prefix(at + endBytes);
  return line;
}

bool endsLinesWithCrOnly(std::string_view text) {
  // Only a file with no LF at all: in one that has LF line ends, a stray CR is a byte of its line
  // (blank space to the readers that take tokens), as it always was.
  return text.find('\r') != std::string_view::npos && text.find('\n') == std::string_view::npos;
}

std::string cp932Escaped(std::string_view utf8) {
  Converter c("CP932", "UTF-8");
  return c.run(utf8, false, byteEscape);
}

std::string formatText(const char* format, ...) {
  // Most texts are a line or less: formatted once into a buffer on the stack, and only a longer
  // one a second time into a string of its size. Formatting is most of what a season's lines
  // cost.
  char line[256];
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int size = std::vsnprintf(line, sizeof line, format, copy);
  va_end(copy);
  std::string out;
  if (size > 0 && static_cast<std::size_t>(size) < sizeof line) {
    out.assign(line, static_cast<std::size_t>(size));
  } else if (size > 0) {
    out.assign(static_cast<std::size_t>(size), '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, args);
  }
  va_end(args);
  return out;
}

int utf8EvidenceLine(std::string_view bytes, bool& hasMark) {
  hasMark = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  if (hasMark) return 1;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  int line = 1;
  int firstNonAscii = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t n = utf8SequenceAt(p + i, bytes.size() - i);
    if (n == 0) return 0;
    if (n > 1 && firstNonAscii == 0) firstNonAscii = line;
    line += p[i] == '\n';
    i += n;
  }
  return firstNonAscii;
}

bool hasFullWidthSpace(std::string_view sjis) {
  // Trail bytes are stepped over, so that no character's second byte is taken for a lead byte.
  for (std::size_t i = 0; i + 1 < sjis.size(); ++i) {
    auto b = static_cast<unsigned char>(sjis[i]);
    if (isLeadByte(b)) {
      if (b == 0x81 && sjis[i + 1] == '\x40') return true;
      ++i;
    }
  }
  return false;
}

std::string_view nameWithin(std::string_view name, std::size_t bytes) {
  std::size_t end = 0;
  // Walk character by character from the start: a trail byte can look like a lead byte, so only
  // the walk knows where characters begin.
  while (end < name.size()) {
    const std::size_t width = isLeadByte(static_cast<unsigned char>(name[end])) ? 2 : 1;
    if (end + width > bytes) break;
    end += width;
  }
  return name.substr(0, std::min(end, name.size()));
}

std::string quoted(std::string_view sjis, std::size_t limit) {
  if (sjis.size() <= limit) return "\"" + std::string(sjis) + "\"";
  return "\"" + std::string(nameWithin(sjis, limit)) + "...\"";
}

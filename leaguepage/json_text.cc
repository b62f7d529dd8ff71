/*
 * Builds the quoted string byte by byte, copying bytes from 0x80 up unchanged so that multi-byte
 * characters stay whole.
 */
#include "leaguepage/json_text.h"

#include "base/text.h"

std::string jsonString(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    // Where char is signed, 0xe5 would be negative and wrongly pass the test for control
    // characters.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
          out += formatText("\\u%04x", byte);
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

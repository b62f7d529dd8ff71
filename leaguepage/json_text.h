// Text as a JSON string, the one way the page and the export write it.
#pragma once

#include <string>

/// A UTF-8 text as a quoted JSON string. Control characters are escaped, and so are "<", ">" and
/// "&", so that the string is also safe inside an HTML script element: no text of the league can
/// close the element or start markup.
std::string jsonString(const std::string& utf8);

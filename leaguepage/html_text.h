// Text on the page: whatever the league's files or the keeper wrote goes through here before it
// stands in the page's HTML or SVG.
#pragma once

#include <string>

/// Text made safe for HTML and SVG content and attribute values.
std::string escapeHtml(const std::string& text);

/*
 * Measures each column over its title and all rows, drops column groups while the total is too
 * wide, then renders titles and rows through one lambda so that they share widths and shown
 * columns.
 */
#include "league/console_table.h"

#include <algorithm>

namespace {

std::string padded(const std::string& cell, std::size_t width, bool right) {
  // The comparison keeps the unsigned subtraction from wrapping when the cell is wider than the
  // column.
  std::string pad(width > cell.size() ? width - cell.size() : 0, ' ');
  return right ? pad + cell : cell + pad;
}

}  // namespace

LaidOutTable layOutTable(const std::vector<TableColumn>& columns, const std::vector<std::vector<std::string>>& cells,
                         int width, const std::vector<std::vector<std::string>>& leftOut) {
  std::vector<std::size_t> widths(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    widths[c] = columns[c].title.size();
    // Every row needs a cell for each column, since the index is unchecked.
    for (const auto& line : cells) widths[c] = std::max(widths[c], line[c].size());
  }
  LaidOutTable out;
  out.shown.assign(columns.size(), true);
  auto tableWidth = [&] {
    std::size_t total = 0, count = 0;
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (out.shown[c]) total += widths[c], ++count;
    // Widths 5, 3 and 4 give 12 + 2 * 2 = 16; with no column shown, count - 1 would wrap.
    return total + (count ? 2 * (count - 1) : 0);
  };
  for (const std::vector<std::string>& group : leftOut) {
    // Measured again before each group; once the groups run out, the table may still be too wide.
    if (width <= 0 || tableWidth() <= static_cast<std::size_t>(width)) break;
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (std::find(group.begin(), group.end(), columns[c].title) != group.end()) out.shown[c] = false;
  }
  auto render = [&](const std::vector<std::string>& line) {
    std::string text;
    bool first = true;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (!out.shown[c]) continue;
      // Tests first, not c, because column 0 may be hidden.
      if (!first) text += "  ";
      first = false;
      text += padded(line[c], widths[c], columns[c].right);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text + "\n";
  };
  std::vector<std::string> titles;
  for (const TableColumn& c : columns) titles.push_back(c.title);
  out.text = render(titles);
  for (const auto& line : cells) out.text += render(line);
  return out;
}

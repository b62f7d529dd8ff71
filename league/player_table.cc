#include "player_table.h"

#include <algorithm>

#include "text.h"

namespace {

struct Column {
  std::string title;
  bool right;
};

std::string padded(const std::string& cell, std::size_t width, bool right) {
  std::string pad(width > cell.size() ? width - cell.size() : 0, ' ');
  return right ? pad + cell : cell + pad;
}

}  // namespace

std::string playerTable(const std::vector<PlayerRow>& rows, const League& league, TableKind kind, int width) {
  static const std::string kUnregistered = cp932("未登録");
  std::vector<Column> columns;
  if (kind == TableKind::Roster) {
    columns = {{cp932("球団"), false}, {cp932("軍"), true}, {cp932("枠"), true}};
  } else {
    columns = {{cp932("順"), true}};
  }
  for (Column c : std::vector<Column>{{cp932("役割"), false},
                                      {cp932("選手名"), false},
                                      {cp932("年齢"), true},
                                      {cp932("能力"), false},
                                      {cp932("ポイント"), true},
                                      {cp932("素質"), true},
                                      {cp932("ピーク"), true}})
    columns.push_back(c);
  // Where a signing is decided: the points he may reach and when.
  if (kind == TableKind::Prospects) columns.push_back({cp932("予測ピーク"), true});
  columns.push_back({cp932("備考"), false});

  std::vector<std::vector<std::string>> cells;
  for (const PlayerRow& row : rows) {
    std::vector<std::string> line;
    if (kind == TableKind::Roster) {
      line = {escapeControls(clubName(league, row.club)), cp932(row.squad == 1 ? "１軍" : "２軍"),
              std::to_string(row.slot)};
    } else {
      line = {std::to_string(row.slot)};
    }
    line.push_back(roleLabel(row.role, row.isPitcher));
    // Text from the files may hold what would drive the terminal; it is shown escaped.
    line.push_back(escapeControls(row.name));
    line.push_back(row.registered ? std::to_string(row.age) : "-");
    line.push_back(escapeControls(row.ratings));
    line.push_back(std::to_string(row.abilityPoints));
    line.push_back(row.registered ? formatText("%1.2f", row.potential) : "-");
    line.push_back(row.registered ? peakAgeText(row.peakAge) : "-");
    if (kind == TableKind::Prospects) {
      line.push_back(row.projectedPeak ? formatText("%.0f (%d", row.projectedPeak->points, row.projectedPeak->age) + cp932("歳)") : "-");
    }
    line.push_back(row.registered ? "" : kUnregistered);
    cells.push_back(std::move(line));
  }

  std::vector<std::size_t> widths(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    widths[c] = columns[c].title.size();
    for (const auto& line : cells) widths[c] = std::max(widths[c], line[c].size());
  }
  std::vector<bool> shown(columns.size(), true);
  auto tableWidth = [&] {
    std::size_t total = 0, count = 0;
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (shown[c]) total += widths[c], ++count;
    return total + (count ? 2 * (count - 1) : 0);
  };
  static const std::string kLeftOut[] = {cp932("能力"), cp932("ピーク"), cp932("素質"), cp932("球団"), cp932("予測ピーク")};
  for (const std::string& title : kLeftOut) {
    if (width <= 0 || tableWidth() <= static_cast<std::size_t>(width)) break;
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (columns[c].title == title) shown[c] = false;
  }
  auto render = [&](const std::vector<std::string>& line) {
    std::string text;
    bool first = true;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (!shown[c]) continue;
      if (!first) text += "  ";
      first = false;
      text += padded(line[c], widths[c], columns[c].right);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text + "\n";
  };
  std::vector<std::string> titles;
  for (const Column& c : columns) titles.push_back(c.title);
  std::string out = render(titles);
  for (const auto& line : cells) out += render(line);
  return out;
}

#include "league/player_table.h"

#include <algorithm>

#include "base/console.h"
#include "base/text.h"
#include "league/console_table.h"

namespace {

// One line of the legend per kind: the heads of the ratings' places, in the order the roster line
// shows them (the same heads the page gives its columns), wrapped at a space to `width`.
std::string legendLine(const std::string& title, const std::vector<std::string>& heads, int width) {
  std::string out, line = title;
  for (const std::string& head : heads) {
    // The 1 is the space before the head: at width 20, a line of 15 bytes and a head of 6 make 22,
    // so the head wraps. The last test keeps a line that is still only its indent from being
    // broken off empty, so an overlong head gets a line to itself.
    if (width > 0 && line.size() + 1 + head.size() > static_cast<std::size_t>(width) && line.size() > 2) {
      out += line + "\n";
      line = " ";
    }
    line += " " + head;
  }
  return out + line + "\n";
}

// Gives one legend for fielders and one for pitchers, in that order whatever the order of the
// rows, and none for a kind that is not listed.
std::string legend(const std::vector<PlayerRow>& rows, const RatingNames& names, int width) {
  std::string out;
  if (std::any_of(rows.begin(), rows.end(), [](const PlayerRow& r) { return !r.isPitcher; })) {
    std::vector<std::string> heads = {cp932("打"), cp932("型")};
    // Aptitudes come before ratings here, the reverse of the order on a player's card.
    heads.insert(heads.end(), names.fielderAptitudes.begin(), names.fielderAptitudes.end());
    heads.insert(heads.end(), names.fielderRatings.begin(), names.fielderRatings.end());
    for (const char* h : {"補1", "補2", "基礎"}) heads.push_back(cp932(h));
    out += legendLine(cp932("能力 野手:"), heads, width);
  }
  if (std::any_of(rows.begin(), rows.end(), [](const PlayerRow& r) { return r.isPitcher; })) {
    std::vector<std::string> heads = {cp932("投"), cp932("型"), cp932("球速")};
    heads.insert(heads.end(), names.pitcherRatings.begin(), names.pitcherRatings.end());
    heads.push_back(cp932("補"));
    out += legendLine(cp932("能力 投手:"), heads, width);
  }
  return out;
}

}  // namespace

std::string playerTable(const std::vector<PlayerRow>& rows, const League& league, TableKind kind, int width,
                        const RatingNames* legendNames) {
  static const std::string kUnregistered = cp932("未登録");
  std::vector<TableColumn> columns;
  const bool rostered = kind != TableKind::Prospects;
  if (rostered) {
    columns = {{cp932("球団"), false}, {cp932("軍"), true}, {cp932("枠"), true}};
  } else {
    columns = {{cp932("順"), true}};
  }
  for (TableColumn c : std::vector<TableColumn>{{cp932("役割"), false},
                                                {cp932("選手名"), false},
                                                {cp932("年齢"), true},
                                                {cp932("能力"), false},
                                                {cp932("ポイント"), true},
                                                {cp932("素質"), true},
                                                {cp932("ピーク"), true}})
    columns.push_back(c);
  // Where a signing is decided: the points he may reach and when.
  if (kind == TableKind::Prospects) columns.push_back({cp932("予測ピーク"), true});
  // Why he is a candidate: the line his points fall below, and where the projection takes them.
  if (kind == TableKind::RetireCandidates) {
    columns.push_back({cp932("軍の平均"), true});
    columns.push_back({cp932("来季予測"), true});
  }
  columns.push_back({cp932("備考"), false});

  std::vector<std::vector<std::string>> cells;
  for (const PlayerRow& row : rows) {
    std::vector<std::string> line;
    if (rostered) {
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
    if (kind == TableKind::RetireCandidates) {
      line.push_back(row.squadAveragePoints ? formatText("%.1f", *row.squadAveragePoints) : "-");
      line.push_back(row.projectedNextSeason ? formatText("%.0f", *row.projectedNextSeason) : "-");
    }
    line.push_back(row.registered ? "" : kUnregistered);
    cells.push_back(std::move(line));
  }

  const std::size_t ratingsColumn = static_cast<std::size_t>(
      std::find_if(columns.begin(), columns.end(), [](const TableColumn& c) { return c.title == cp932("能力"); }) -
      columns.begin());
  // A prospect's projected peak goes last: it is what his signing is decided by.
  const LaidOutTable table = layOutTable(
      columns, cells, width, {{cp932("能力")}, {cp932("ピーク")}, {cp932("素質")}, {cp932("球団")}, {cp932("予測ピーク")}});
  std::string out = table.text;
  if (legendNames && table.shown[ratingsColumn]) out += legend(rows, *legendNames, width);
  return out;
}

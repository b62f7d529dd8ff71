/*
 * Builds one HTML string that holds each view as a section, and leaves it to the stylesheet's
 * :target rules to show one at a time. leaguePage computes the club measures, writes the
 * navigation, then the club, list and player sections, and the overview section last. Club tables
 * and player pages share the same row functions. League text is converted and escaped by html
 * before it reaches cell, which adds no escaping of its own. playerAnchor supplies both the ids of
 * the player sections and the links to them.
 */
#include "league_page.h"

#include <algorithm>
#include <thread>

#include "projection.h"
#include "svg_chart.h"
#include "text.h"

namespace {

// Japanese faces first: a browser that falls back to the generic family alone may pick a face
// without kana and draw empty boxes.
const char kStyle[] = R"CSS(
body{font-family:"Hiragino Kaku Gothic ProN","Hiragino Sans","Yu Gothic","Meiryo","Noto Sans CJK JP","Noto Sans JP","IPAexGothic","IPAGothic","TakaoGothic",sans-serif;margin:0;color:#1d2733;background:#f6f7f9}
header{background:#1d3557;color:#fff;padding:.6em 1em}header a{color:#fff;margin-right:1em}
main{padding:0 1em 2em}
.page{display:none}.page:target{display:block}.home{display:block}.page:target~.home{display:none}
h1{font-size:1.4em;margin:.2em 0}h2{font-size:1.2em;border-bottom:2px solid #1d3557}h3{font-size:1.05em}
.charts{display:flex;flex-wrap:wrap;gap:8px}.charts figure{margin:0;background:#fff;border:1px solid #d5dae1}
table{border-collapse:collapse;background:#fff;margin:.4em 0 1em;font-size:.85em}
th,td{border:1px solid #d5dae1;padding:1px 5px;text-align:right;white-space:nowrap}th{background:#e8ecf1}
td.name,th.name{text-align:left}
.g6{background:#f4c542}.g5{background:#f08a6c}.g4{background:#f7c59f}.g3{background:#fbefc6}.g2{background:#d9ecd0}.g1{background:#cfdff0}.g0{color:#98a2ad}
.up{color:#1a7f37}.down{color:#c62828}
svg.chart{font-size:10px}svg .grid{stroke:#e3e7ec}svg .tick,svg .axis{fill:#4a5561}
svg .chart-title{font-size:11px;font-weight:bold;fill:#1d2733}svg .value{font-size:9px;fill:#1d2733}
svg .band{fill:#9ec5e8;opacity:.6}svg polyline{stroke-width:2}
svg rect.c0{fill:#1d3557}svg rect.c1{fill:#e63946}svg rect.c2{fill:#2a9d8f}svg rect.c3{fill:#f4a261}svg rect.c4{fill:#6d597a}svg rect.c5{fill:#8ab17d}
)CSS";

// One colour for each of a fielder's seven ratings. playerPage picks them with i % 7, so that 7
// has to follow the length of this array.
const char* kLineColours[] = {"#1d3557", "#e63946", "#2a9d8f", "#f4a261", "#6d597a", "#8ab17d", "#bc4749"};

// A text of the league files on the page: converted from CP932 and escaped, once each, here.
std::string html(std::string_view sjis) { return escapeHtml(cp932ToUtf8(sjis)); }

// Shown codes: "S" is 6, "-" 0, "A" to "E" 5 to 1, so a cell's colour follows the grade shown.
int gradeOf(std::string_view code) {
  // A code's position is its grade, so the order matters: "B" is found at 4 and coloured by .g4.
  static const char* kCodes[] = {"-", "E", "D", "C", "B", "A", "S"};
  for (int i = 0; i < 7; ++i) {
    if (code == kCodes[i]) return i;
  }
  // A blank or unlisted code is coloured like "-".
  return 0;
}

std::string codeCell(std::string_view code) {
  return formatText("<td class=\"g%d\">", gradeOf(code)) + html(code) + "</td>";
}

// Puts the text in as it stands, since some callers pass a link; plain text has to be escaped
// before it comes here.
std::string cell(const std::string& text, const char* cls = nullptr) {
  return (cls ? formatText("<td class=\"%s\">", cls) : std::string("<td>")) + text + "</td>";
}

std::string head(const std::vector<std::string>& columns) {
  std::string out = "<tr>";
  for (const std::string& c : columns) out += "<th>" + escapeHtml(c) + "</th>";
  return out + "</tr>";
}

std::string playerLink(const PlayerRow& p) {
  return "<a href=\"#" + playerAnchor(p) + "\">" + html(p.name) + "</a>";
}

// Points now less points last season: 120 against 117 gives "+3" in class up, and no change gives
// "+0" without a class. With no points for last season or no registry entry the cell is empty,
// which keeps the column in place.
std::string changeCell(const PlayerRow& p) {
  if (!p.pointsLastSeason || !p.registered) return cell("");
  const int change = p.abilityPoints - *p.pointsLastSeason;
  return cell(formatText("%+d", change), change > 0 ? "up" : change < 0 ? "down" : nullptr);
}

// Gives five cells in either case, so the change cell that follows stays under its heading for an
// unregistered player too.
std::string registryCells(const PlayerRow& p) {
  if (!p.registered) return cell("") + cell("") + cell("") + cell("") + cell("");
  return cell(formatText("%d", p.age)) + cell(formatText("%.2f", p.potential)) +
         cell(formatText("%d", p.growthYears)) + cell(formatText("%.0f", p.peakAge)) +
         cell(formatText("%d", p.abilityPoints));
}

// Has to match fielderRow cell by cell: six leading cells, six aptitudes, seven abilities, three
// numbers, five registry cells and the change make 28.
const std::vector<std::string> kFielderColumns = {
    "枠", "役割", "印", "選手名", "打", "型", "守1", "守2", "守3", "守4", "守5", "守6", "能1", "能2", "能3", "能4",
    "能5", "能6", "能7", "補1", "補2", "基礎", "年齢", "素質", "成長年数", "ピーク", "能力P", "前季比"};
// Has to match pitcherRow in the same way: seven leading cells, six ratings, two numbers, five
// registry cells and the change make 21.
const std::vector<std::string> kPitcherColumns = {"枠",  "役割", "印",  "選手名", "投",   "型",   "球速",
                                                  "能1", "能2",  "能3", "能4",    "能5",  "スタミナ", "補",
                                                  "背番", "年齢", "素質", "成長年数", "ピーク", "能力P", "前季比"};

// Also the single row of the player's own page, so a new cell shows up in both places.
std::string fielderRow(const PlayerRow& p) {
  const FielderLine& l = p.fielderLine;
  std::string row = "<tr>" + cell(formatText("%d", p.slot)) + cell(escapeHtml(roleText(p))) +
                    cell(html(textOf(l.mark))) + cell(playerLink(p), "name") + cell(html(textOf(l.bats))) +
                    cell(html(textOf(l.hitterType)));
  for (const auto& a : l.aptitudes) row += codeCell(textOf(a));
  for (const auto& a : l.abilities) row += codeCell(textOf(a));
  row += cell(formatText("%d", l.modifier1)) + cell(formatText("%d", l.modifier2)) +
         cell(formatText("%d", l.tenfoldShown));
  return row + registryCells(p) + changeCell(p) + "</tr>";
}

std::string pitcherRow(const PlayerRow& p) {
  const PitcherLine& l = p.pitcherLine;
  std::string row = "<tr>" + cell(formatText("%d", p.slot)) + cell(escapeHtml(roleText(p))) +
                    cell(html(textOf(l.mark))) + cell(playerLink(p), "name") + cell(html(textOf(l.delivery))) +
                    cell(html(textOf(l.grade))) +
                    cell(formatText("%d", l.doubledShown));
  for (const auto& r : l.ratings) row += codeCell(textOf(r));
  row += cell(formatText("%d", l.shiftedShown)) + cell(formatText("%d", l.carriedNumber));
  return row + registryCells(p) + changeCell(p) + "</tr>";
}

// Goes through the players twice, since fielders and pitchers have different columns and so
// separate tables. Rows keep the snapshot's order, and a table without players still has its
// heading row.
std::string squadTables(const LeagueSnapshot& s, int block) {
  std::string out = "<table class=\"roster fielders\">" + head(kFielderColumns);
  for (const PlayerRow& p : s.players) {
    if (p.block() == block && !p.isPitcher) out += fielderRow(p);
  }
  out += "</table><table class=\"roster pitchers\">" + head(kPitcherColumns);
  for (const PlayerRow& p : s.players) {
    if (p.block() == block && p.isPitcher) out += pitcherRow(p);
  }
  return out + "</table>";
}

// `measures` is indexed by club, then by measure in the order of clubMeasureLabels. The table
// repeats the figures of the charts with a column per club.
std::string overview(const LeagueSnapshot& s, const std::vector<std::vector<double>>& measures) {
  std::string out = "<section id=\"home\" class=\"page home\"><h2>リーグ概要</h2>";
  out += formatText("<p>記録済みシーズン: %d</p>", s.seasons);
  out += "<div class=\"charts\">";
  const auto& labels = clubMeasureLabels();
  for (std::size_t m = 0; m < labels.size(); ++m) {
    std::vector<Bar> bars;
    for (int c = 0; c < kClubs; ++c) bars.push_back({clubTitle(s.league, c), measures[c][m]});
    out += "<figure class=\"measure\">" + barChart(labels[m].label, bars, labels[m].format) + "</figure>";
  }
  out += "</div><h3>数値表</h3><table class=\"measures\"><tr><th class=\"name\">項目</th>";
  for (int c = 0; c < kClubs; ++c) {
    out += formatText("<th><a href=\"#club-%d\">", c) + escapeHtml(clubTitle(s.league, c)) + "</a></th>";
  }
  out += "</tr>";
  for (std::size_t m = 0; m < labels.size(); ++m) {
    out += "<tr><td class=\"name\">" + escapeHtml(labels[m].label) + "</td>";
    for (int c = 0; c < kClubs; ++c) out += cell(formatText(labels[m].format, measures[c][m]));
    out += "</tr>";
  }
  return out + "</table></section>";
}

// Returns finished HTML: strings are escaped here but not converted from CP932, so a column has to
// give its text as UTF-8.
std::string listValueText(const ListValue& v) {
  if (std::holds_alternative<std::monostate>(v)) return "";
  if (const int* i = std::get_if<int>(&v)) return formatText("%d", *i);
  if (const double* d = std::get_if<double>(&v)) return formatText("%.2f", *d);
  return escapeHtml(std::get<std::string>(v));
}

std::string listTable(const PlayerList& list, const League& league) {
  const std::vector<ListColumn>& columns = listColumns(list.onRoster);
  std::vector<std::string> headings;
  for (const ListColumn& c : columns) headings.push_back(c.heading);
  std::string out = "<section id=\"" + list.key + "\" class=\"page list\"><h2>" + escapeHtml(list.title) +
                    "</h2><table>" + head(headings);
  for (const PlayerRow& row : list.rows) {
    out += "<tr>";
    for (const ListColumn& c : columns) {
      const ListValue v = c.value(row, league);
      // Text gets the class that the stylesheet aligns left; numbers and empty values stay on the
      // right.
      out += std::holds_alternative<std::string>(v) ? cell(listValueText(v), "name") : cell(listValueText(v));
    }
    out += "</tr>";
  }
  // An empty list gets one row across all its columns that says so, rather than a bare heading
  // row.
  if (list.rows.empty()) out += formatText("<tr><td colspan=\"%zu\">なし</td></tr>", headings.size());
  return out + "</table></section>";
}

// Names the values of ratingsOf. For each role the count and order have to agree with it, because
// playerPage uses a value's index to find its chart line.
std::vector<std::string> ratingLabels(bool isPitcher) {
  if (isPitcher) return {"能1", "能2", "能3", "能4", "能5", "スタミナ"};
  return {"能1", "能2", "能3", "能4", "能5", "能6", "能7"};
}

std::vector<int> ratingsOf(const HistoryRecord& r) {
  if (r.isPitcher) return {r.pitcher.ratings.begin(), r.pitcher.ratings.end()};
  return {r.fielder.abilities.begin(), r.fielder.abilities.end()};
}

// Every registered player's projection, indexed like the snapshot's players. They are the bulk of
// the page's work and independent of each other, so they are spread over the machine's cores.
std::vector<Projection> projections(const LeagueSnapshot& s, int futures) {
  // Sized before the threads start, so they write to separate elements without a lock and nothing
  // is reallocated. An unregistered player's element stays default-constructed; playerPage checks
  // `registered` before it reads one.
  std::vector<Projection> out(s.players.size());
  // hardware_concurrency may return 0 when the number is unknown. The clamp turns that into 1,
  // which also keeps the stride in the loop from being 0.
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  auto work = [&](unsigned first) {
    // The shares are interleaved and never overlap: with 8 workers, worker 2 takes players 2, 10,
    // 18 and so on.
    for (std::size_t i = first; i < s.players.size(); i += workers) {
      const PlayerRow& p = s.players[i];
      if (!p.registered) continue;
      // The seed comes from the name and age, not from the thread or index, so a different number
      // of workers leaves each player's seed as it was.
      const uint64_t seed = projectionSeed(p.name.c_str(), p.age);
      out[i] = p.isPitcher ? projectPitcher(p.pitcher, seed, futures) : projectFielder(p.fielder, seed, futures);
    }
  };
  std::vector<std::thread> threads;
  // Starts at 1 because the calling thread does share 0 itself; with one worker no thread is
  // started.
  for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work, w);
  work(0);
  // The threads hold references to `out` and `workers`, so they have to end before this function
  // returns.
  for (std::thread& t : threads) t.join();
  return out;
}

// `projection` has to be the one made for `p`, and `futures` the number it was made with, since
// the chart title states it.
std::string playerPage(const LeagueSnapshot& s, const PlayerRow& p, const Projection& projection, int futures) {
  std::string out = "<section id=\"" + playerAnchor(p) + "\" class=\"page player\"><h2>" + html(p.name) +
                    "</h2>";
  out += formatText("<p><a href=\"#club-%d\">", p.club) + escapeHtml(clubTitle(s.league, p.club)) +
         formatText("</a> %d軍 %s %d番</p>", p.squad, escapeHtml(roleText(p)).c_str(), p.slot);
  out += "<table class=\"now\">" + head(p.isPitcher ? kPitcherColumns : kFielderColumns) +
         (p.isPitcher ? pitcherRow(p) : fielderRow(p)) + "</table>";

  // Stays empty when no history is kept under his name; the two history charts are then left out
  // and a sentence replaces the table.
  std::vector<const HistoryRecord*> seasons;
  if (auto it = s.historyByName.find(p.name); it != s.historyByName.end()) seasons = it->second;

  out += "<div class=\"charts\">";
  if (!seasons.empty()) {
    Series points{"能力ポイント", kLineColours[0], {}};
    const std::vector<std::string> labels = ratingLabels(p.isPitcher);
    std::vector<Series> ratings;
    // One empty line per rating in label order, so that value i of each season goes to line i.
    for (std::size_t i = 0; i < labels.size(); ++i) ratings.push_back({labels[i], kLineColours[i % 7], {}});
    for (const HistoryRecord* r : seasons) {
      points.points.push_back({double(r->season), double(r->abilityPoints())});
      std::vector<int> values = ratingsOf(*r);
      for (std::size_t i = 0; i < values.size(); ++i) ratings[i].points.push_back({double(r->season), double(values[i])});
    }
    out += "<figure class=\"history\">" + lineChart("能力ポイントの推移", "シーズン", {points}) + "</figure>";
    out += "<figure class=\"history-ratings\">" + lineChart("能力の推移", "シーズン", ratings, nullptr, false) + "</figure>";
  }
  // An unregistered player was not simulated and gets no projection chart, though his history
  // charts can still appear.
  if (p.registered) {
    Band band{"10-90%", {}, {}, {}};
    Series median{"中央値", kLineColours[1], {}};
    for (const ProjectedAge& a : projection.ages) {
      band.x.push_back(a.age);
      band.low.push_back(a.low);
      band.high.push_back(a.high);
      median.points.push_back({double(a.age), a.median});
    }
    // Plotted by age, not by season as in the charts above, to share the axis of the projection.
    Series past{"実績", kLineColours[0], {}};
    for (const HistoryRecord* r : seasons) past.points.push_back({double(r->age()), double(r->abilityPoints())});
    std::vector<Series> lines = {median};
    if (!past.points.empty()) lines.push_back(past);
    out += "<figure class=\"projection\">" +
           lineChart(formatText("予測: %d通りの将来 (中央値と10-90%%)", futures), "年齢", lines, &band) + "</figure>";
  }
  out += "</div>";

  if (!seasons.empty()) {
    // Many seasons make many rows: end tags that HTML lets go are left out.
    std::vector<std::string> columns = {"シーズン", "日付", "", "年齢", "能力P"};
    for (const std::string& l : ratingLabels(p.isPitcher)) columns.push_back(l);
    out += "<table class=\"history\">" + head(columns);
    for (const HistoryRecord* r : seasons) {
      out += "<tr><td>" + std::to_string(r->season) + "<td>" + html(r->date) + "<td>" +
             (r->event == HistoryEvent::Created ? "入団" : "") + "<td>" + std::to_string(r->age()) + "<td>" +
             std::to_string(r->abilityPoints());
      // Recorded ratings are numbers already, so the value itself names the colour class: 5 gets
      // g5, like an "A" in the roster tables.
      for (int v : ratingsOf(*r)) {
        const std::string value = std::to_string(v);
        out += "<td class=g" + value + ">" + value;
      }
    }
    out += "</table>";
  } else {
    out += "<p>履歴はまだありません。</p>";
  }
  return out + "</section>";
}

}  // namespace

// Numbers the places of one role through the whole league: block times places per block, plus the
// slot, less 1 because slots count from 1. Slot 1 of block 0 is "f0" for a fielder and "p0" for a
// pitcher; the letter keeps the two apart.
std::string playerAnchor(const PlayerRow& p) {
  return formatText(p.isPitcher ? "p%d" : "f%d",
                    p.block() * (p.isPitcher ? kPitchersPerBlock : kFieldersPerBlock) + p.slot - 1);
}

std::string leaguePage(const LeagueSnapshot& s, const std::vector<PlayerList>& lists, int futures) {
  std::vector<std::vector<double>> measures;
  for (int c = 0; c < kClubs; ++c) measures.push_back(clubMeasures(s, c));

  std::string out = "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\">"
                    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                    "<title>リーグ</title><style>";
  out += kStyle;
  out += "</style></head><body><header><h1>リーグ</h1><nav><a href=\"#home\">概要</a>";
  for (int c = 0; c < kClubs; ++c) {
    out += formatText("<a class=\"club-link\" href=\"#club-%d\">", c) + escapeHtml(clubTitle(s.league, c)) + "</a>";
  }
  for (const PlayerList& l : lists) out += "<a href=\"#" + l.key + "\">" + escapeHtml(l.title) + "</a>";
  out += "</nav></header><main>";

  for (int c = 0; c < kClubs; ++c) {
    out += formatText("<section id=\"club-%d\" class=\"page club\"><h2>", c) + escapeHtml(clubTitle(s.league, c)) +
           "</h2>";
    out += "<h3>１軍</h3>" + squadTables(s, firstSquadBlock(c));
    out += "<h3>２軍</h3>" + squadTables(s, secondSquadBlock(c));
    out += "</section>";
  }
  for (const PlayerList& l : lists) out += listTable(l, s.league);
  // Finished for the whole league before the first player section is written, and indexed like
  // s.players, so the loop pairs the two by i.
  const std::vector<Projection> projected = projections(s, futures);
  for (std::size_t i = 0; i < s.players.size(); ++i) out += playerPage(s, s.players[i], projected[i], futures);
  // Last in the document, so the rule that hides it while another page is the target can see
  // that page before it.
  out += overview(s, measures);
  return out + "</main></body></html>\n";
}

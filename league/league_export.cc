/*
 * Turns a loaded league snapshot into text, either one JSON document or a CSV table of the roster
 * or the history. The JSON side builds small objects with JsonObject and nests their finished text
 * in larger ones as raw values. The CSV side appends cells row by row under a fixed header,
 * padding the columns that belong to the other kind of player with blanks. Both decode roster
 * codes through the same two helpers, so a rostered player's ratings agree in either format.
 * Nothing here reads or writes a file; the results are returned as strings.
 */
#include "league_export.h"

#include <cmath>

#include "rating_codes.h"
#include "text.h"

namespace {

std::string jsonString(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += formatText("\\u%04x", c);
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// JSON has no form for NaN or infinity, so those become null.
std::string jsonReal(double v) { return std::isfinite(v) ? formatText("%.2f", v) : "null"; }

template <std::size_t N>
std::string jsonArray(const std::array<int32_t, N>& values) {
  std::string out = "[";
  // The comma leads each element but the first, so 3 and 5 give [3,5].
  for (std::size_t i = 0; i < N; ++i) out += formatText(i ? ",%d" : "%d", values[i]);
  return out + "]";
}

/// Builds one JSON object field by field.
class JsonObject {
 public:
  // The json argument goes in as it is and must already be valid JSON; only the key is escaped.
  // The first field opens the brace and later ones add a comma, so fields a and b with values 1
  // and 2 hold {"a":1,"b":2 until done closes it.
  JsonObject& raw(const char* key, const std::string& json) {
    text_ += (text_.empty() ? "{" : ",") + jsonString(key) + ":" + json;
    return *this;
  }
  JsonObject& integer(const char* key, long v) { return raw(key, formatText("%ld", v)); }
  JsonObject& real(const char* key, double v) { return raw(key, jsonReal(v)); }
  JsonObject& text(const char* key, const std::string& utf8) { return raw(key, jsonString(utf8)); }
  /// A text of the league files, converted from CP932 here and nowhere else.
  JsonObject& fileText(const char* key, std::string_view sjis) { return raw(key, jsonString(cp932ToUtf8(sjis))); }
  // The closing brace goes on a copy, so the object itself stays open. One that never got a field
  // still gives a valid empty object.
  std::string done() const { return text_.empty() ? "{}" : text_ + "}"; }

 private:
  std::string text_;
};

// The roster's codes as numbers of the display scale, so that "S" comes back as "S".
FielderRecord shownFielder(const PlayerRow& p) {
  FielderRecord r;
  parseFielder(p.fielderLine, r, Scale::Display);
  return r;
}

PitcherRecord shownPitcher(const PlayerRow& p) {
  PitcherRecord r;
  parsePitcher(p.pitcherLine, r, Scale::Display);
  return r;
}

// Every rating of a fielder decoded to numbers, in the order the schema lists them.
JsonObject& addFielderRatings(JsonObject& o, const FielderRecord& r) {
  // Roster players and history records both pass through here, which keeps their rating keys the
  // same. The fields are added to the caller's object, and it is returned so that the chain can go
  // on.
  return o        .integer("bats", r.bats)
        .integer("hitterType", r.hitterType)
        .raw("aptitudes", jsonArray(r.aptitudes))
        .raw("abilities", jsonArray(r.abilities))
        .integer("modifier1", r.modifier1)
        .integer("modifier2", r.modifier2)
        .integer("tenfoldRating", r.tenfoldRating);
}

// Every rating of a pitcher decoded to numbers, in the order the schema lists them.
JsonObject& addPitcherRatings(JsonObject& o, const PitcherRecord& r) {
  return o        .integer("delivery", r.delivery)
        .integer("grade", r.grade)
        .integer("doubledRating", r.doubledRating)
        .raw("ratings", jsonArray(r.ratings))
        .integer("shiftedRating", r.shiftedRating);
}

std::string registryJson(const PlayerRow& p) {
  if (!p.registered) return "null";
  return JsonObject()
      .integer("age", p.age)
      .real("potential", p.potential)
      .integer("growthYears", p.growthYears)
      .real("peakAge", p.peakAge)
      .done();
}

std::string playerJson(const PlayerRow& p) {
  JsonObject o;
  o.integer("slot", p.slot - 1).text("role", roleText(p)).fileText("name", p.name);
  if (p.isPitcher) {
    const PitcherRecord r = shownPitcher(p);
    o.fileText("mark", textOf(p.pitcherLine.mark));
    addPitcherRatings(o, r).integer("carriedNumber", p.pitcherLine.carriedNumber);
  } else {
    const FielderRecord r = shownFielder(p);
    o.fileText("mark", textOf(p.fielderLine.mark));
    addFielderRatings(o, r);
  }
  // Points are null for a player without a registry entry, so a reader can tell him from one with
  // 0 points.
  return o.raw("registry", registryJson(p)).raw("abilityPoints", p.registered ? formatText("%d", p.abilityPoints) : "null").done();
}

std::string listValueJson(const ListValue& v) {
  if (std::holds_alternative<std::monostate>(v)) return "null";
  if (const int* i = std::get_if<int>(&v)) return formatText("%d", *i);
  if (const double* d = std::get_if<double>(&v)) return jsonReal(*d);
  // The three other kinds are ruled out above, so the value left is a text and the get cannot
  // throw.
  return jsonString(std::get<std::string>(v));
}

std::string historyJson(const HistoryRecord& h) {
  JsonObject o;
  o.integer("season", h.season)
      .fileText("date", h.date)
      .text("event", h.event == HistoryEvent::Created ? "new" : "season")
      .integer("block", h.block)
      .integer("slot", h.slot)
      .text("kind", h.isPitcher ? "pitcher" : "fielder")
      .fileText("name", h.name());
  // The numbers come from the record as it is held, without the decoding that roster lines need.
  // Each kind of player has its own record, and the one not matching isPitcher must not be read.
  if (h.isPitcher) {
    const PitcherRecord& r = h.pitcher;
    o.integer("age", r.age).real("potential", r.potential).integer("growthYears", r.growthYears);
    o.integer("abilityPoints", r.abilityPoints);
    addPitcherRatings(o, r);
  } else {
    const FielderRecord& r = h.fielder;
    o.integer("age", r.age).real("potential", r.potential).integer("growthYears", r.growthYears);
    o.integer("abilityPoints", r.abilityPoints);
    addFielderRatings(o, r);
  }
  return o.done();
}

// A text field of the CSV. A spreadsheet runs a cell that starts with one of these as a
// formula (a name "=cmd|..." would start a program), so such a text is led by a quote, which
// spreadsheets take as "this is text" and do not show.
std::string csvField(const std::string& utf8) {
  std::string text = utf8;
  // The lead quote has to go in before the CSV quoting below, so that it ends up inside the quoted
  // cell: =a,b becomes "'=a,b".
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) text.insert(0, "'");
  // A text without a comma, quote or line break needs no quoting and goes out bare. Otherwise it
  // is wrapped and inner quotes are doubled, so a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// A text of the league files in the CSV: converted from CP932 here and nowhere else.
std::string csvFileText(std::string_view sjis) { return csvField(cp932ToUtf8(sjis)); }

template <std::size_t N>
std::string csvNumbers(const std::array<int32_t, N>& values) {
  std::string out;
  // Each number brings its own leading comma, so 3 and 5 give ,3,5 and the result can directly
  // follow a finished cell.
  for (int32_t v : values) out += formatText(",%d", v);
  return out;
}

// Each comma opens one empty cell after the cell already written, so n is the number of columns
// skipped.
std::string blanks(int n) { return std::string(n, ','); }

}  // namespace

std::string leagueJson(const LeagueSnapshot& s, const std::vector<PlayerList>& lists, bool withHistory) {
  std::string clubs = "[";
  for (int c = 0; c < kClubs; ++c) {
    std::string squads = "[";
    for (int block : {firstSquadBlock(c), secondSquadBlock(c)}) {
      std::string fielders = "[", pitchers = "[";
      // Every block scans all players and keeps its own, so players appear in the snapshot's order
      // within each list.
      for (const PlayerRow& p : s.players) {
        if (p.block() != block) continue;
        std::string& list = p.isPitcher ? pitchers : fielders;
        // A size above 1 means something already follows the opening bracket, so a comma is due.
        // The other arrays built here use the same test.
        list += (list.size() > 1 ? "," : "") + playerJson(p);
      }
      squads += (squads.size() > 1 ? "," : "") + JsonObject()
                                                     .integer("squad", block < kClubs ? 1 : 2)
                                                     .integer("block", block)
                                                     .raw("fielders", fielders + "]")
                                                     .raw("pitchers", pitchers + "]")
                                                     .done();
    }
    clubs += (c ? ",\n" : "\n") +
             JsonObject().integer("club", c).text("name", clubTitle(s.league, c)).raw("squads", squads + "]").done();
  }
  JsonObject doc;
  doc.integer("schemaVersion", kExportSchemaVersion).integer("seasons", s.seasons).raw("clubs", clubs + "\n]");
  // Each list becomes a top-level field under its own key, so a key must differ from the fixed
  // ones and from the other lists' keys. The columns depend on whether the list is of rostered
  // players, and each column supplies both the field name and the function that takes its value
  // from the row.
  for (const PlayerList& list : lists) {
    std::string rows = "[";
    for (const PlayerRow& row : list.rows) {
      JsonObject o;
      for (const ListColumn& c : listColumns(list.onRoster)) o.raw(c.field, listValueJson(c.value(row, s.league)));
      rows += (rows.size() > 1 ? ",\n" : "\n") + o.done();
    }
    doc.raw(list.key.c_str(), rows + "]");
  }
  if (withHistory) {
    std::string rows = "[";
    // A snapshot loaded without its history gives an empty array here, not a missing field.
    for (const HistoryRecord& h : s.history) rows += (rows.size() > 1 ? ",\n" : "\n") + historyJson(h);
    doc.raw("history", rows + "]");
  }
  return doc.done() + "\n";
}

std::string rosterCsv(const LeagueSnapshot& s) {
  // The cells below are appended by position, so a column added or moved here needs the same
  // change in both the pitcher and the fielder branch, and in the blank counts.
  std::string out =
      "club,club_name,squad,slot,role,kind,mark,name,bats,hitter_type,aptitude1,aptitude2,aptitude3,aptitude4,"
      "aptitude5,aptitude6,ability1,ability2,ability3,ability4,ability5,ability6,ability7,modifier1,modifier2,"
      "tenfold_rating,delivery,grade,doubled_rating,rating1,rating2,rating3,rating4,rating5,rating6,shifted_rating,"
      "carried_number,age,potential,growth_years,peak_age,ability_points\n";
  for (const PlayerRow& p : s.players) {
    out += formatText("%d,", p.club) + csvField(clubTitle(s.league, p.club)) +
           formatText(",%d,%d,", p.squad, p.slot - 1) + csvField(roleText(p)) +
           (p.isPitcher ? ",pitcher," : ",fielder,");
    if (p.isPitcher) {
      const PitcherRecord r = shownPitcher(p);
      // A pitcher leaves the 18 fielder columns from bats to tenfold_rating empty: 2 single
      // values, 6 aptitudes, 7 abilities and 3 more values.
      out += csvFileText(textOf(p.pitcherLine.mark)) + "," + csvFileText(p.name) +
             blanks(18) + formatText(",%d,%d,%d", r.delivery, r.grade, r.doubledRating) + csvNumbers(r.ratings) +
             formatText(",%d,%d", r.shiftedRating, p.pitcherLine.carriedNumber);
    } else {
      const FielderRecord r = shownFielder(p);
      // A fielder fills those 18 columns and leaves the 11 from delivery to carried_number empty.
      out += csvFileText(textOf(p.fielderLine.mark)) + "," + csvFileText(p.name) +
             formatText(",%d,%d", r.bats, r.hitterType) + csvNumbers(r.aptitudes) + csvNumbers(r.abilities) +
             formatText(",%d,%d,%d", r.modifier1, r.modifier2, r.tenfoldRating) + blanks(11);
    }
    if (p.registered) {
      out += formatText(",%d,%.2f,%d,%.2f,%d\n", p.age, p.potential, p.growthYears,
                        p.peakAge, p.abilityPoints);
    } else {
      // Five commas keep the row as long as the others, with age to ability_points empty.
      out += ",,,,,\n";
    }
  }
  return out;
}

std::string historyCsv(const LeagueSnapshot& s) {
  // Here the four registry and points columns stand before the ratings, unlike in the roster
  // table, and there is no mark, carried number or peak age.
  std::string out =
      "season,date,event,block,slot,kind,name,age,potential,growth_years,ability_points,bats,hitter_type,"
      "aptitude1,aptitude2,aptitude3,aptitude4,aptitude5,aptitude6,ability1,ability2,ability3,ability4,ability5,"
      "ability6,ability7,modifier1,modifier2,tenfold_rating,delivery,grade,doubled_rating,rating1,rating2,rating3,"
      "rating4,rating5,rating6,shifted_rating\n";
  for (const HistoryRecord& h : s.history) {
    out += formatText("%d,", h.season) + csvFileText(h.date) +
           formatText(",%s,%d,%d,%s,", h.event == HistoryEvent::Created ? "new" : "season", h.block, h.slot,
                      h.isPitcher ? "pitcher" : "fielder") +
           csvFileText(h.name());
    if (h.isPitcher) {
      const PitcherRecord& r = h.pitcher;
      // The same 18 fielder columns are skipped for a pitcher, between his points and his
      // delivery.
      out += formatText(",%d,%.2f,%d,%d", r.age, r.potential, r.growthYears, r.abilityPoints) + blanks(18) +
             formatText(",%d,%d,%d", r.delivery, r.grade, r.doubledRating) + csvNumbers(r.ratings) +
             formatText(",%d\n", r.shiftedRating);
    } else {
      const FielderRecord& r = h.fielder;
      // The blanks number 10 here, one fewer than in the roster table, because the history has no
      // carried_number column.
      out += formatText(",%d,%.2f,%d,%d,%d,%d", r.age, r.potential, r.growthYears, r.abilityPoints, r.bats,
                        r.hitterType) +
             csvNumbers(r.aptitudes) + csvNumbers(r.abilities) +
             formatText(",%d,%d,%d", r.modifier1, r.modifier2, r.tenfoldRating) + blanks(10) + "\n";
    }
  }
  return out;
}

/*
 * Turns a loaded league into JSON or CSV text and hands it to a sink piece by piece. JSON is built
 * from small nested objects, CSV from rows whose commas must match the header strings, and both
 * take ratings, code letters and scaled numbers from the same helpers. A roster line is decoded on
 * the display scale first, while a history record already holds numbers. History is streamed in
 * file order: a record gets its career number, then the explainer takes the record with that
 * number. The archive follows the history, since its careers are worked out from the object the
 * history pass went through.
 */
#include "leaguepage/league_export.h"

#include <cmath>

#include "base/text.h"
#include "leaguepage/json_text.h"
#include "leaguerecords/archive.h"
#include "playercore/rating_codes.h"

namespace {

// JSON has no way to write NaN or an infinity, so those become null; a finite 0.456 becomes 0.46.
std::string jsonReal(double v) { return std::isfinite(v) ? formatText("%.2f", v) : "null"; }

template <std::size_t N>
std::string jsonArray(const std::array<int32_t, N>& values) {
  // The comma belongs to the format of every element after the first, so {3, 0, 5} gives [3,0,5]
  // and no comma trails.
  std::string out = "[";
  for (std::size_t i = 0; i < N; ++i) out += formatText(i ? ",%d" : "%d", values[i]);
  return out + "]";
}

/// Builds one JSON object field by field.
class JsonObject {
 public:
  // `json` must already be a finished JSON value, for it is inserted as it stands; the typed
  // methods below prepare theirs and end up here. An empty text_ means that no field is in yet, so
  // that field brings the opening brace and later ones a comma. A repeated key would be written
  // twice.
  JsonObject& raw(const char* key, const std::string& json) {
    text_ += (text_.empty() ? "{" : ",") + jsonString(key) + ":" + json;
    return *this;
  }
  JsonObject& integer(const char* key, long v) { return raw(key, formatText("%ld", v)); }
  /// A whole number that 0 marks as absent (a place off the roster): null then.
  JsonObject& counted(const char* key, int v) { return v > 0 ? integer(key, v) : raw(key, "null"); }
  JsonObject& real(const char* key, double v) { return raw(key, jsonReal(v)); }
  JsonObject& text(const char* key, const std::string& utf8) { return raw(key, jsonString(utf8)); }
  /// A text of the league files, converted from CP932 here and nowhere else.
  JsonObject& fileText(const char* key, std::string_view sjis) { return raw(key, jsonString(cp932ToUtf8(sjis))); }
  // Adds the closing brace to a copy, so the object itself stays open; an object without fields
  // still gives valid JSON.
  std::string done() const { return text_.empty() ? "{}" : text_ + "}"; }

 private:
  // The object so far, without its closing brace.
  std::string text_;
};

// Every rating of a fielder as numbers, in the order the schema lists them, and his codes' letters.
JsonObject& addFielderRatings(JsonObject& o, const FielderRecord& r) {
  // The letters are worked out from the codes of the same record, so a number and its letter come
  // from one source.
  const auto [bats, hitterType] = fielderCodeLetters(r);
  return o.integer("bats", r.bats)
      .text("batsLetter", bats)
      .integer("hitterType", r.hitterType)
      .text("hitterTypeLetter", hitterType)
      .raw("aptitudes", jsonArray(r.aptitudes))
      .raw("abilities", jsonArray(r.abilities))
      .integer("modifier1", r.modifier1)
      .integer("modifier2", r.modifier2)
      .integer("baseRating", shownBaseRating(r));
}

// Every rating of a pitcher as numbers, in the order the schema lists them.
JsonObject& addPitcherRatings(JsonObject& o, const PitcherRecord& r) {
  // The record keeps speed and modifier scaled down, and they are scaled back for the output: a
  // doubledRating of 70 is written as 140 and a shiftedRating of -3 as 12.
  const auto [delivery, grade] = pitcherCodeLetters(r);
  return o.integer("delivery", r.delivery)
      .text("deliveryLetter", delivery)
      .integer("grade", r.grade)
      .text("gradeLetter", grade)
      .integer("speed", shownSpeed(r))
      .raw("ratings", jsonArray(r.ratings))
      .integer("modifier", shownModifier(r));
}

std::string registryJson(const PlayerRow& p) {
  // Null stands for the whole object, so a reader has one test for a player without registry
  // values instead of one per field.
  if (!p.registered) return "null";
  return JsonObject()
      .integer("age", p.age)
      .real("potential", p.potential)
      .integer("growthYears", p.growthYears)
      .raw("peakAge", peakAgeText(p.peakAge))
      .done();
}

std::string projectedPeakJson(const PlayerRow& p) {
  // Without a projection the field is null; otherwise the points are rounded to a whole number,
  // 231.6 to 232.
  if (!p.projectedPeak) return "null";
  return JsonObject().raw("points", formatText("%.0f", p.projectedPeak->points)).integer("age", p.projectedPeak->age).done();
}

// The player of a roster line, wherever the line stands: kind, mark, name, ratings, registry
// values and points.
JsonObject& addPlayer(JsonObject& o, const PlayerRow& p) {
  // `isPitcher` decides which of the two lines is read. A pitcher also gets uniformNumber, a key
  // that a fielder's object lacks.
  o.text("kind", kindWord(p.isPitcher));
  if (p.isPitcher) {
    o.fileText("mark", textOf(p.pitcherLine.mark)).fileText("name", p.name);
    addPitcherRatings(o, shownPitcher(p)).integer("uniformNumber", p.pitcherLine.carriedNumber);
  } else {
    o.fileText("mark", textOf(p.fielderLine.mark)).fileText("name", p.name);
    addFielderRatings(o, shownFielder(p));
  }
  // For an unregistered player abilityPoints still holds some number, so the flag and not the
  // value decides on null.
  return o.raw("registry", registryJson(p))
      .raw("abilityPoints", p.registered ? formatText("%d", p.abilityPoints) : "null")
      .raw("projectedPeak", projectedPeakJson(p));
}

// Club and squad are left out because the objects around the slot in the clubs array carry them.
std::string slotJson(const PlayerRow& p) {
  JsonObject o;
  o.integer("slot", p.slot).text("role", roleWord(p.role));
  return addPlayer(o, p).done();
}

// A rostered player's club counts from 0 and is raised by one, while squad and slot are already
// counted from 1. For a list off the roster `slot` holds the place in the list and is written as
// `place`.
std::string listedJson(const PlayerRow& p, bool onRoster, const League& league) {
  JsonObject o;
  if (onRoster) {
    o.integer("club", p.club + 1)
        .text("clubName", clubTitle(league, p.club))
        .integer("squad", p.squad)
        .integer("slot", p.slot)
        .text("role", roleWord(p.role));
  } else {
    o.integer("place", p.slot);
  }
  return addPlayer(o, p).done();
}

// `career` and `change` are handed in because they depend on the records before this one, which
// this function does not see.
std::string historyJson(const HistoryRecord& h, int career, const std::optional<ExplainedChange>& change) {
  // Off the roster the place is all zeros, which `counted` turns into three nulls.
  const ExportPlace place = placeOfRecord(h);
  JsonObject o;
  o.integer("season", h.season)
      .fileText("date", h.date)
      .text("event", h.event == HistoryEvent::Created ? "new" : "season")
      .counted("club", place.club)
      .counted("squad", place.squad)
      .counted("slot", place.slot)
      .text("kind", kindWord(h.isPitcher))
      .fileText("name", h.name())
      .integer("career", career);
  // The record's numbers go out directly, without the display parse that a roster line needs; age,
  // potential and points are those recorded with that season.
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
  // Both fields are null together when there is no season to explain, so a change of 0 stays
  // distinct from an unexplained record.
  o.raw("expectedChange", change ? jsonReal(change->expected) : "null");
  o.raw("actualChange", change ? formatText("%d", change->actual) : "null");
  return o.done();
}

std::string jsonNames(const auto& names) {
  std::string out = "[";
  // The opening bracket makes the length 1 before the first name, hence the test against 1 and not
  // 0.
  for (const std::string& n : names) out += (out.size() > 1 ? "," : "") + jsonString(cp932ToUtf8(n));
  return out + "]";
}

std::string archiveJson(const ArchiveRecord& a, int career) {
  JsonObject o;
  // A career of 0 is written as null by `counted`.
  o.integer("season", a.season)
      .text("why", departureWord(a.why))
      .text("kind", kindWord(a.line.isPitcher))
      .fileText("name", a.line.name())
      .counted("career", career);
  // This registry object has no peakAge, unlike a living player's, and it is null when the
  // departure holds no entry.
  if (a.entry) {
    o.raw("registry", JsonObject()
                          .integer("age", a.entry->age)
                          .real("potential", a.entry->potential)
                          .integer("growthYears", a.entry->growthYears)
                          .done());
  } else {
    o.raw("registry", "null");
  }
  if (a.line.isPitcher) {
    // The departure holds a roster line, so it is decoded like a living player's before its
    // ratings are written.
    addPitcherRatings(o, shownPitcher(a.line.pitcher)).integer("uniformNumber", a.line.pitcher.carriedNumber);
  } else {
    addFielderRatings(o, shownFielder(a.line.fielder));
  }
  return o.done();
}

// A text field of the CSV. A spreadsheet runs a cell that starts with one of these as a
// formula (a name "=cmd|..." would start a program), so such a text is led by a quote, which
// spreadsheets take as "this is text" and do not show.
std::string csvField(const std::string& utf8) {
  std::string text = utf8;
  // The leading quote goes in before the check for special characters, so that it ends up inside a
  // quoted field: =1,2 becomes '=1,2 and then "'=1,2".
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) text.insert(0, "'");
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  // A double quote within a quoted field is doubled: 5" comes out as "5""".
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// A text of the league files in the CSV: converted from CP932 here and nowhere else.
std::string csvFileText(std::string_view sjis) { return csvField(cp932ToUtf8(sjis)); }

template <std::size_t N>
std::string csvNumbers(const std::array<int32_t, N>& values) {
  // Every number brings its own comma in front, so the result continues a row and cannot start
  // one.
  std::string out;
  for (int32_t v : values) out += formatText(",%d", v);
  return out;
}

// With the commas leading, n commas are n empty columns.
std::string blanks(int n) { return std::string(n, ','); }

// Zero means off the roster and leaves the field empty, as it gives null in the JSON.
std::string csvCount(int v) { return v > 0 ? formatText("%d", v) : ""; }

// The codes' letters, after every other column so that the columns before keep their places.
const char kLetterColumns[] = "bats_letter,hitter_type_letter,delivery_letter,grade_letter";

std::string csvLetters(const FielderRecord& r) {
  const auto [bats, hitterType] = fielderCodeLetters(r);
  // Two letters and two empty fields fill the four columns of kLetterColumns.
  return "," + csvField(bats) + "," + csvField(hitterType) + ",,";
}

std::string csvLetters(const PitcherRecord& r) {
  const auto [delivery, grade] = pitcherCodeLetters(r);
  // The fielder's two fields stay empty, so delivery and grade land in the last two columns.
  return ",,," + csvField(delivery) + "," + csvField(grade);
}

// The rating columns, shared by both CSVs: the fielder's, then the pitcher's; a row fills those
// of its kind and leaves the others empty.
const char kRatingColumns[] =
    "bats,hitter_type,aptitude1,aptitude2,aptitude3,aptitude4,aptitude5,aptitude6,ability1,ability2,ability3,"
    "ability4,ability5,ability6,ability7,modifier1,modifier2,base_rating,delivery,grade,speed,rating1,rating2,"
    "rating3,rating4,rating5,rating6,modifier";
// Two codes, six aptitudes, seven abilities, two modifiers and the base rating make 18. Both
// counts must follow kRatingColumns and the row functions below, or a row of the other kind shifts
// every column after its blanks.
constexpr int kFielderRatingColumns = 18;
// Delivery, grade and speed, six ratings and the modifier make 10.
constexpr int kPitcherRatingColumns = 10;

std::string csvFielderRatings(const FielderRecord& r) {
  return formatText(",%d,%d", r.bats, r.hitterType) + csvNumbers(r.aptitudes) + csvNumbers(r.abilities) +
         formatText(",%d,%d,%d", r.modifier1, r.modifier2, shownBaseRating(r)) + blanks(kPitcherRatingColumns);
}

std::string csvPitcherRatings(const PitcherRecord& r) {
  // The fielder's 18 columns are passed over first, so that the delivery meets its header.
  return blanks(kFielderRatingColumns) + formatText(",%d,%d,%d", r.delivery, r.grade, shownSpeed(r)) +
         csvNumbers(r.ratings) + formatText(",%d", shownModifier(r));
}

std::string csvPlayerRow(const PlayerRow& p, const League& league) {
  std::string out;
  // The first five columns are club, club name, squad, slot and prospect place. A rostered player
  // leaves the fifth empty; a prospect, whose club is negative, leaves the first four empty and
  // puts his slot in the fifth.
  if (p.club >= 0) {
    out = formatText("%d,", p.club + 1) + csvField(clubTitle(league, p.club)) + formatText(",%d,%d,,", p.squad, p.slot);
  } else {
    out = formatText(",,,,%d,", p.slot);
  }
  out += std::string(roleWord(p.role)) + "," + kindWord(p.isPitcher) + ",";
  if (p.isPitcher) {
    out += csvFileText(textOf(p.pitcherLine.mark)) + "," + csvFileText(p.name) + csvPitcherRatings(shownPitcher(p)) +
           formatText(",%d", p.pitcherLine.carriedNumber);
  } else {
    // The lone comma at the end is the empty uniform_number column, which only pitchers fill.
    out += csvFileText(textOf(p.fielderLine.mark)) + "," + csvFileText(p.name) + csvFielderRatings(shownFielder(p)) +
           ",";
  }
  if (p.registered) {
    out += formatText(",%d,%.2f,%d,", p.age, p.potential, p.growthYears) + peakAgeText(p.peakAge) +
           formatText(",%d", p.abilityPoints);
  } else {
    // Five empty columns, from age to ability_points.
    out += ",,,,,";
  }
  out += p.projectedPeak ? formatText(",%.0f,%d", p.projectedPeak->points, p.projectedPeak->age) : ",,";
  out += p.isPitcher ? csvLetters(shownPitcher(p)) : csvLetters(shownFielder(p));
  return out + "\n";
}

}  // namespace

const char* kindWord(bool isPitcher) { return isPitcher ? "pitcher" : "fielder"; }

const char* roleWord(Role role) {
  // There is no default label, so a compiler that checks switches can point at a role added later;
  // a value outside the enum also ends up as "prospect".
  switch (role) {
    case Role::Regular: return "regular";
    case Role::Bench: return "bench";
    case Role::Starter: return "starter";
    case Role::MiddleReliever: return "reliever";
    case Role::Closer: return "closer";
    case Role::Prospect: break;
  }
  return "prospect";
}

ExportPlace placeOfRecord(const HistoryRecord& h) {
  // Blocks run through the clubs' first squads and then their second squads. With six clubs, block
  // 8 and slot 0 give club 3, squad 2, slot 1; a block out of range or a negative slot gives
  // zeros.
  if (h.block < 0 || h.block >= kBlocks || h.slot < 0) return {};
  return {h.block % kClubs + 1, h.block < kClubs ? 1 : 2, h.slot + 1};
}

FielderRecord shownFielder(const FielderLine& line) {
  // Each call decodes the line again, so a caller that needs several values does well to keep the
  // record.
  FielderRecord r;
  parseFielder(line, r, Scale::Display);
  return r;
}

PitcherRecord shownPitcher(const PitcherLine& line) {
  PitcherRecord r;
  parsePitcher(line, r, Scale::Display);
  return r;
}

FielderRecord shownFielder(const PlayerRow& p) { return shownFielder(p.fielderLine); }

PitcherRecord shownPitcher(const PlayerRow& p) { return shownPitcher(p.pitcherLine); }

// The inverses of the roster's scaling in rating_codes, so that the numbers read as the roster
// and the page show them.
int shownBaseRating(const FielderRecord& r) { return r.tenfoldRating * 10; }
int shownSpeed(const PitcherRecord& r) { return r.doubledRating * 2; }
// A shiftedRating of -9 reads as 0, and each step above it adds 2.
int shownModifier(const PitcherRecord& r) { return 2 * r.shiftedRating + 18; }

std::pair<std::string, std::string> fielderCodeLetters(const FielderRecord& record) {
  // The record is formatted into a scratch roster line and the two letters are read back from it.
  // They are copied into strings because the line ends with this call.
  FielderLine line;
  formatFielder(record, line, Variant::Plain);
  return {std::string(textOf(line.bats)), std::string(textOf(line.hitterType))};
}

std::pair<std::string, std::string> pitcherCodeLetters(const PitcherRecord& record) {
  PitcherLine line;
  formatPitcher(record, line, Variant::Plain);
  return {std::string(textOf(line.delivery)), std::string(textOf(line.grade))};
}

std::optional<ExplainedChange> ExportExplainer::next(const HistoryRecord& record, int career) {
  // The explainer keeps state between calls, so pass it each record once and in file order,
  // together with the career number already found for it.
  const std::optional<SeasonExplanation> e = explainer_.next(record, career);
  if (!e) return std::nullopt;
  return ExplainedChange{e->expectedPoints, e->actualPoints};
}

void writeLeagueJson(const LeagueSnapshot& s, const std::vector<PlayerList>& lists, bool withHistory,
                     const RatingNames& names, const ExportSink& sink) {
  // The document is put together across many sink calls: the brace opened here is closed by the
  // last one, and a single piece need not be valid JSON.
  sink(formatText("{\"schemaVersion\":%d,\"seasons\":%d,\"ratingNames\":", kExportSchemaVersion, s.seasons) +
       JsonObject()
           .raw("abilities", jsonNames(names.fielderRatings))
           .raw("aptitudes", jsonNames(names.fielderAptitudes))
           .raw("ratings", jsonNames(names.pitcherRatings))
           .done() +
       ",\"clubs\":[");
  for (int c = 0; c < kClubs; ++c) {
    std::string squads = "[";
    for (int block : {firstSquadBlock(c), secondSquadBlock(c)}) {
      std::string fielders = "[", pitchers = "[";
      // All players are scanned for each block, which keeps the snapshot's order within the
      // fielders and within the pitchers.
      for (const PlayerRow& p : s.players) {
        if (p.block() != block) continue;
        std::string& list = p.isPitcher ? pitchers : fielders;
        list += (list.size() > 1 ? "," : "") + slotJson(p);
      }
      squads += (squads.size() > 1 ? "," : "") + JsonObject()
                                                     .integer("squad", block < kClubs ? 1 : 2)
                                                     .raw("fielders", fielders + "]")
                                                     .raw("pitchers", pitchers + "]")
                                                     .done();
    }
    sink((c ? ",\n" : "\n") +
         JsonObject().integer("club", c + 1).text("name", clubTitle(s.league, c)).raw("squads", squads + "]").done());
  }
  sink("\n]");
  for (const PlayerList& list : lists) {
    // The key is not escaped here, so it must not hold quotes or backslashes.
    sink(",\"" + list.key + "\":[");
    bool first = true;
    for (const PlayerRow& row : list.rows) {
      sink((first ? "\n" : ",\n") + listedJson(row, list.onRoster, s.league));
      first = false;
    }
    sink("]");
  }
  if (withHistory) {
    sink(",\"history\":[");
    bool first = true;
    HistoryCareers careers;
    ExportExplainer explainer;
    forEachHistoryRecord([&](const HistoryRecord& h) {
      // The career has to be known first, as both the explainer and the written record take it.
      const int career = careers.careerOf(h);
      sink((first ? "\n" : ",\n") + historyJson(h, career, explainer.next(h, career)));
      first = false;
    });
    sink("],\"archive\":[");
    first = true;
    // Created after the history pass, because it is given the careers which that pass has
    // numbered.
    DepartedCareers departed(careers);
    forEachArchiveRecord([&](const ArchiveRecord& a) {
      sink((first ? "\n" : ",\n") + archiveJson(a, departed.careerOf(a)));
      first = false;
    });
    sink("]");
  }
  sink("}\n");
}

void writePlayersCsv(const LeagueSnapshot& s, const ExportSink& sink) {
  // These names must keep the order in which csvPlayerRow writes its fields, with the letters
  // last.
  sink(std::string("club,club_name,squad,slot,prospect_place,role,kind,mark,name,") + kRatingColumns +
       ",uniform_number,age,potential,growth_years,peak_age,ability_points,projected_peak_points,projected_peak_age," +
       kLetterColumns + "\n");
  for (const PlayerRow& p : s.players) sink(csvPlayerRow(p, s.league));
  for (const PlayerRow& p : s.prospects) sink(csvPlayerRow(p, s.league));
}

void writeHistoryCsv(const ExportSink& sink) {
  sink(std::string("season,date,event,club,squad,slot,kind,name,career,age,potential,growth_years,ability_points,") +
       kRatingColumns + ",expected_change,actual_change," + kLetterColumns + "\n");
  HistoryCareers careers;
  ExportExplainer explainer;
  forEachHistoryRecord([&](const HistoryRecord& h) {
    const int career = careers.careerOf(h);
    const ExportPlace place = placeOfRecord(h);
    // Season to career, in the order of the header; club, squad and slot stay empty for a record
    // off the roster.
    std::string row = formatText("%d,", h.season) + csvFileText(h.date) + "," +
                      (h.event == HistoryEvent::Created ? "new" : "season") + "," + csvCount(place.club) + "," +
                      csvCount(place.squad) + "," + csvCount(place.slot) + "," + kindWord(h.isPitcher) + "," +
                      csvFileText(h.name()) + formatText(",%d", career);
    if (h.isPitcher) {
      const PitcherRecord& r = h.pitcher;
      row += formatText(",%d,%.2f,%d,%d", r.age, r.potential, r.growthYears, r.abilityPoints) + csvPitcherRatings(r);
    } else {
      const FielderRecord& r = h.fielder;
      row += formatText(",%d,%.2f,%d,%d", r.age, r.potential, r.growthYears, r.abilityPoints) + csvFielderRatings(r);
    }
    const std::optional<ExplainedChange> change = explainer.next(h, career);
    // The two commas keep expected_change and actual_change in place when there is no change to
    // show.
    row += change ? formatText(",%.2f,%d", change->expected, change->actual) : ",,";
    row += h.isPitcher ? csvLetters(h.pitcher) : csvLetters(h.fielder);
    sink(row + "\n");
  });
}

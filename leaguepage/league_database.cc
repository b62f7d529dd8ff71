/*
 * Writes the league into an SQLite file that can be queried. writeLeagueDatabase opens the path it
 * is handed and fills it in one transaction, through prepared statements bound value by value in
 * column order. Squads and prospects come from the loaded snapshot, while registry, history,
 * archive and log are read from their files as they are inserted. The order of the steps matters:
 * foreign keys are enforced, so clubs and players go in before the rows that name them, and the
 * history must be walked to its end before players and archive can be given careers.
 */
#include "leaguepage/league_database.h"

#include <sqlite3.h>

#include <cmath>
#include <memory>
#include <optional>

#include "base/fatal.h"
#include "base/files.h"
#include "base/text.h"
#include "journal/fileio.h"
#include "leaguepage/league_export.h"
#include "leaguerecords/archive.h"
#include "playercore/registry.h"

namespace {

// Keys tie every slot, prospect and record to its club and player; the indexes serve the
// questions a keeper asks most: one player's career, one season, one club.
const char kSchema[] = R"sql(
CREATE TABLE league (key TEXT PRIMARY KEY, value) WITHOUT ROWID;
CREATE TABLE clubs (
  club INTEGER PRIMARY KEY CHECK (club BETWEEN 1 AND 6),
  name TEXT NOT NULL
);
CREATE TABLE players (
  name TEXT PRIMARY KEY,
  kind TEXT NOT NULL CHECK (kind IN ('fielder', 'pitcher')),
  registered INTEGER NOT NULL CHECK (registered IN (0, 1)),
  age INTEGER, potential REAL, growth_years INTEGER, peak_age REAL, ability_points INTEGER,
  career INTEGER, projected_peak_points INTEGER, projected_peak_age INTEGER
);
CREATE TABLE roster_slots (
  club INTEGER NOT NULL REFERENCES clubs (club),
  squad INTEGER NOT NULL CHECK (squad IN (1, 2)),
  kind TEXT NOT NULL CHECK (kind IN ('fielder', 'pitcher')),
  slot INTEGER NOT NULL CHECK (slot >= 1),
  role TEXT NOT NULL,
  name TEXT NOT NULL REFERENCES players (name),
  mark TEXT NOT NULL,
  @RATINGS@,
  uniform_number INTEGER,
  PRIMARY KEY (club, squad, kind, slot)
);
CREATE INDEX roster_slots_by_name ON roster_slots (name);
CREATE TABLE prospects (
  place INTEGER PRIMARY KEY CHECK (place >= 1),
  name TEXT NOT NULL REFERENCES players (name),
  kind TEXT NOT NULL CHECK (kind IN ('fielder', 'pitcher')),
  mark TEXT NOT NULL,
  @RATINGS@
);
CREATE INDEX prospects_by_name ON prospects (name);
CREATE TABLE registry (
  line INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  growth_years INTEGER NOT NULL, age INTEGER NOT NULL, potential REAL NOT NULL
);
CREATE INDEX registry_by_name ON registry (name);
CREATE TABLE history (
  line INTEGER PRIMARY KEY,
  season INTEGER NOT NULL,
  date TEXT NOT NULL,
  event TEXT NOT NULL CHECK (event IN ('new', 'season')),
  club INTEGER REFERENCES clubs (club),
  squad INTEGER CHECK (squad IN (1, 2)),
  slot INTEGER CHECK (slot >= 1),
  kind TEXT NOT NULL CHECK (kind IN ('fielder', 'pitcher')),
  name TEXT NOT NULL,
  career INTEGER NOT NULL CHECK (career >= 1),
  age INTEGER NOT NULL, potential REAL NOT NULL, growth_years INTEGER NOT NULL, ability_points INTEGER NOT NULL,
  @RATINGS@,
  expected_change REAL, actual_change INTEGER
);
CREATE INDEX history_by_name ON history (name, season);
CREATE INDEX history_by_season ON history (season, club, squad);
CREATE INDEX history_by_career ON history (career, season);
CREATE TABLE archive (
  line INTEGER PRIMARY KEY,
  season INTEGER NOT NULL,
  why TEXT NOT NULL CHECK (why IN ('retired', 'left')),
  kind TEXT NOT NULL CHECK (kind IN ('fielder', 'pitcher')),
  name TEXT NOT NULL,
  career INTEGER CHECK (career >= 1),
  growth_years INTEGER, age INTEGER, potential REAL,
  @RATINGS@,
  uniform_number INTEGER
);
CREATE INDEX archive_by_name ON archive (name, season);
CREATE TABLE rating_names (
  column_name TEXT PRIMARY KEY,
  name TEXT NOT NULL
) WITHOUT ROWID;
CREATE TABLE code_letters (
  column_name TEXT NOT NULL,
  code INTEGER NOT NULL,
  letter TEXT NOT NULL,
  PRIMARY KEY (column_name, code)
) WITHOUT ROWID;
)sql";

// Kept apart from the main schema because the table is created only when there is a log file. No
// table therefore means no log, and an empty table means an empty one.
const char kLogSchema[] = "CREATE TABLE log (line INTEGER PRIMARY KEY, entry TEXT NOT NULL);";

// The rating columns of a roster line, the fielder's then the pitcher's; a row fills those of
// its kind and leaves the others NULL. The names are the CSV's.
const char* const kRatingColumns[] = {
    "bats",     "hitter_type", "aptitude1", "aptitude2", "aptitude3", "aptitude4", "aptitude5", "aptitude6",
    "ability1", "ability2",    "ability3",  "ability4",  "ability5",  "ability6",  "ability7",  "modifier1",
    "modifier2", "base_rating", "delivery", "grade",     "speed",     "rating1",   "rating2",   "rating3",
    "rating4",  "rating5",     "rating6",   "modifier"};
constexpr int kRatingCount = sizeof kRatingColumns / sizeof *kRatingColumns;
// Two codes, six aptitudes, seven abilities, two modifiers and the base rating make 18, so the
// pitcher's columns start at index 18 and fill the remaining 10 of 28. Change this together with
// the array and the two functions that fill it by position.
constexpr int kFielderRatings = 18;

// The columns allow NULL because a row leaves those of the other kind empty. No comma ends the
// list; the schema text supplies one where another column follows.
std::string ratingColumnsSql() {
  std::string out;
  for (const char* c : kRatingColumns) out += std::string(out.empty() ? "" : ", ") + c + " INTEGER";
  return out;
}

// Puts the rating columns in place of the nine-character marker in each of the four tables that
// have them. The loop ends because the inserted text does not contain the marker.
std::string schemaSql() {
  std::string sql = kSchema;
  for (std::size_t at; (at = sql.find("@RATINGS@")) != std::string::npos;) sql.replace(at, 9, ratingColumnsSql());
  return sql;
}

// The ratings of a line as values in column order; NULL (nothing) for the other kind's columns.
using Ratings = std::array<std::optional<int>, kRatingCount>;

// Values go in by position, so these statements must keep the order of kRatingColumns. Indexes 18
// to 27 stay empty and are written as NULL.
Ratings fielderRatings(const FielderRecord& r) {
  Ratings v{};
  int i = 0;
  v[i++] = r.bats;
  v[i++] = r.hitterType;
  for (int a : r.aptitudes) v[i++] = a;
  for (int a : r.abilities) v[i++] = a;
  v[i++] = r.modifier1;
  v[i++] = r.modifier2;
  v[i++] = shownBaseRating(r);
  return v;
}

// Starts at index 18, leaving the fielder's columns empty, and ends at index 27 with the modifier.
Ratings pitcherRatings(const PitcherRecord& r) {
  Ratings v{};
  int i = kFielderRatings;
  v[i++] = r.delivery;
  v[i++] = r.grade;
  v[i++] = shownSpeed(r);
  for (int a : r.ratings) v[i++] = a;
  v[i++] = shownModifier(r);
  return v;
}

// Roster and prospect lines are put through shownPitcher or shownFielder first; history records go
// to the two functions above directly.
Ratings lineRatings(const PlayerRow& p) { return p.isPitcher ? pitcherRatings(shownPitcher(p)) : fielderRatings(shownFielder(p)); }

// For 3 this gives "?,?,?". The count must equal the number of columns named in the statement, or
// preparing it fails.
std::string placeholders(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += i ? ",?" : "?";
  return out;
}

// Each name has a comma before it, the first included, so the result can be appended straight
// after a column list that ends in a name.
std::string ratingNames() {
  std::string out;
  for (const char* c : kRatingColumns) out += std::string(",") + c;
  return out;
}

/// The open database; every failure of SQLite becomes a FatalError naming the output file.
class Database {
 public:
  // The file must already exist, as SQLITE_OPEN_CREATE is not given; SQLite takes an empty file as
  // an empty database. The path is only opened, while errors name the file by the second argument.
  Database(const std::string& path, std::string shown) : shown_(std::move(shown)) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) fail();
  }
  // sqlite3_close refuses to close while prepared statements remain, so each Insert must be
  // destroyed before its Database. Declaring it later in the same or an inner scope ensures that.
  ~Database() { sqlite3_close(db_); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Takes several statements separated by semicolons, which lets the whole schema go in with one
  // call. Result rows are ignored.
  void run(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail();
  }

  /// A prepared statement run once per row: bind the row's values in order, then insert().
  class Insert {
   public:
    Insert(Database& db, const std::string& sql) : db_(db) {
      if (sqlite3_prepare_v2(db_.db_, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) db_.fail();
    }
    ~Insert() { sqlite3_finalize(stmt_); }
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;

    // SQLite numbers parameters from 1, hence the increment before use. Every binder advances the
    // same counter, so the calls must follow the order of the question marks, with null() for a
    // column left empty.
    Insert& integer(long v) { return check(sqlite3_bind_int64(stmt_, ++n_, v)); }
    Insert& maybe(std::optional<int> v) { return v ? integer(*v) : null(); }
    // For numbers that count from 1. Zero or less becomes NULL, which passes checks such as slot
    // >= 1 and the reference to clubs, where a 0 would be refused.
    Insert& counted(int v) { return v > 0 ? integer(v) : null(); }
    Insert& real(double v) { return check(sqlite3_bind_double(stmt_, ++n_, v)); }
    Insert& null() { return check(sqlite3_bind_null(stmt_, ++n_)); }
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once. That is needed because fileText passes
    // a temporary string that is gone before insert() runs.
    Insert& text(const std::string& utf8) {
      return check(sqlite3_bind_text(stmt_, ++n_, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT));
    }
    /// A text of the league files, converted from CP932 here and nowhere else.
    Insert& fileText(std::string_view sjis) { return text(cp932ToUtf8(sjis)); }
    // Uses up 28 parameters whichever kind the player is, so the columns after the ratings keep
    // their positions.
    Insert& ratings(const Ratings& values) {
      for (const std::optional<int>& v : values) maybe(v);
      return *this;
    }
    // A broken constraint, such as an unknown club or a repeated key, shows up here and not while
    // binding. Resetting alone would keep the old values, so the bindings are cleared too, and the
    // counter returns to 0 for the next row.
    void insert() {
      if (sqlite3_step(stmt_) != SQLITE_DONE) db_.fail();
      sqlite3_reset(stmt_);
      sqlite3_clear_bindings(stmt_);
      n_ = 0;
    }

   private:
    Insert& check(int rc) {
      if (rc != SQLITE_OK) db_.fail();
      return *this;
    }
    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
    int n_ = 0;
  };

 private:
  [[noreturn]] void fail() { failWith(shown_, std::string("cannot write the database: ") + sqlite3_errmsg(db_)); }

  sqlite3* db_ = nullptr;
  std::string shown_;
};

// Fills players, roster_slots and prospects. Under OR IGNORE a name met again keeps its first row,
// and as the squads go first, a squad player's row wins over a prospect's. The career is not among
// the columns here and stays NULL until fillPlayersCareers.
void insertPlayers(Database& db, const LeagueSnapshot& s) {
  Database::Insert player(db,
                          "INSERT OR IGNORE INTO players (name, kind, registered, age, potential, growth_years, "
                          "peak_age, ability_points, projected_peak_points, projected_peak_age) "
                          "VALUES (?,?,?,?,?,?,?,?,?,?)");
  // Must run before the slot or prospect row of the same player is inserted, because that row's
  // name refers to this table.
  auto addPlayer = [&](const PlayerRow& p) {
    player.fileText(p.name).text(kindWord(p.isPitcher)).integer(p.registered);
    if (p.registered) {
      // The peak age as every view prints it, so a query shows the number the page shows.
      player.integer(p.age).real(p.potential).integer(p.growthYears).real(std::stod(peakAgeText(p.peakAge)));
      player.integer(p.abilityPoints);
    } else {
      // Stands for age, potential, growth years, peak age and ability points, the five values
      // bound in the other branch.
      player.null().null().null().null().null();
    }
    if (p.projectedPeak) {
      // Rounded half to even, as "%.0f" rounds it for the page, the card and the JSON: a median
      // of x.5 must not read one point higher here.
      player.integer(static_cast<long>(std::nearbyint(p.projectedPeak->points))).integer(p.projectedPeak->age);
    } else {
      player.null().null();
    }
    player.insert();
  };
  // Seven columns before the ratings and the uniform number after them make the 8.
  Database::Insert slot(db, "INSERT INTO roster_slots (club, squad, kind, slot, role, name, mark" + ratingNames() +
                                ", uniform_number) VALUES (" + placeholders(8 + kRatingCount) + ")");
  for (const PlayerRow& p : s.players) {
    addPlayer(p);
    // Clubs count from 0 in the snapshot and from 1 in the database, so club 5 is stored as 6.
    slot.integer(p.club + 1).integer(p.squad).text(kindWord(p.isPitcher)).integer(p.slot).text(roleWord(p.role));
    slot.fileText(p.name).fileText(p.isPitcher ? textOf(p.pitcherLine.mark) : textOf(p.fielderLine.mark));
    slot.ratings(lineRatings(p));
    if (p.isPitcher) {
      slot.integer(p.pitcherLine.carriedNumber);
    } else {
      slot.null();
    }
    slot.insert();
  }
  Database::Insert prospect(db, "INSERT INTO prospects (place, name, kind, mark" + ratingNames() + ") VALUES (" +
                                    placeholders(4 + kRatingCount) + ")");
  for (const PlayerRow& p : s.prospects) {
    addPlayer(p);
    // A prospect's slot is his place in the list, 1 being the newest.
    prospect.integer(p.slot).fileText(p.name).text(kindWord(p.isPitcher));
    prospect.fileText(p.isPitcher ? textOf(p.pitcherLine.mark) : textOf(p.fielderLine.mark));
    prospect.ratings(lineRatings(p)).insert();
  }
}

// Every record of history.txt with its career; the careers are handed back for the archive and
// the living players.
HistoryCareers insertHistory(Database& db) {
  // Fourteen columns before the ratings and two after them make the 16.
  Database::Insert record(db,
                          "INSERT INTO history (line, season, date, event, club, squad, slot, kind, name, career, "
                          "age, potential, growth_years, ability_points" +
                              ratingNames() + ", expected_change, actual_change) VALUES (" +
                              placeholders(16 + kRatingCount) + ")");
  long line = 0;
  HistoryCareers careers;
  ExportExplainer explainer;
  forEachHistoryRecord([&](const HistoryRecord& h) {
    // Asked for every record in file order, creations included, because the same object must know
    // at the end which career each name holds.
    const int career = careers.careerOf(h);
    const ExportPlace place = placeOfRecord(h);
    record.integer(++line).integer(h.season).fileText(h.date).text(h.event == HistoryEvent::Created ? "new" : "season");
    record.counted(place.club).counted(place.squad).counted(place.slot).text(kindWord(h.isPitcher)).fileText(h.name());
    record.integer(career);
    if (h.isPitcher) {
      const PitcherRecord& r = h.pitcher;
      record.integer(r.age).real(r.potential).integer(r.growthYears).integer(r.abilityPoints).ratings(pitcherRatings(r));
    } else {
      const FielderRecord& r = h.fielder;
      record.integer(r.age).real(r.potential).integer(r.growthYears).integer(r.abilityPoints).ratings(fielderRatings(r));
    }
    // The explainer also sees every record in turn, together with its career. Where it has no
    // change to give, both columns are NULL.
    if (const std::optional<ExplainedChange> change = explainer.next(h, career)) {
      record.real(change->expected).integer(change->actual);
    } else {
      record.null().null();
    }
    record.insert();
  });
  return careers;
}

// A living player's career is the one his name holds at the history's end: names are unique
// among the living, so its holder is he. NULL for a player the history does not know.
void fillPlayersCareers(Database& db, const LeagueSnapshot& s, const HistoryCareers& careers) {
  // The Insert class serves for an update as well: the career is bound first and the name second,
  // as the question marks stand.
  Database::Insert update(db, "UPDATE players SET career = ? WHERE name = ?");
  auto fill = [&](const PlayerRow& p) {
    // A career of 0 means the name holds none, so the update is skipped and the column keeps its
    // NULL.
    if (const int career = careers.heldBy(p.name)) update.integer(career).fileText(p.name).insert();
  };
  for (const PlayerRow& p : s.players) fill(p);
  for (const PlayerRow& p : s.prospects) fill(p);
}

// Needs the careers as they stand after the whole history, so it can only follow insertHistory.
void insertArchive(Database& db, const HistoryCareers& careers) {
  Database::Insert departure(db, "INSERT INTO archive (line, season, why, kind, name, career, growth_years, age, "
                                 "potential" + ratingNames() + ", uniform_number) VALUES (" +
                                     placeholders(10 + kRatingCount) + ")");
  DepartedCareers departed(careers);
  long line = 0;
  forEachArchiveRecord([&](const ArchiveRecord& a) {
    departure.integer(++line).integer(a.season).text(departureWord(a.why)).text(kindWord(a.line.isPitcher));
    // A departed player for whom no career is found gets 0, which counted() stores as NULL.
    departure.fileText(a.line.name()).counted(departed.careerOf(a));
    // An archive record may lack its registry entry; the player is still stored, with these three
    // values NULL.
    if (a.entry) {
      departure.integer(a.entry->growthYears).integer(a.entry->age).real(a.entry->potential);
    } else {
      departure.null().null().null();
    }
    if (a.line.isPitcher) {
      departure.ratings(pitcherRatings(shownPitcher(a.line.pitcher))).integer(a.line.pitcher.carriedNumber);
    } else {
      departure.ratings(fielderRatings(shownFielder(a.line.fielder))).null();
    }
    departure.insert();
  });
}

void insertLog(Database& db) {
  const std::optional<std::string> log = readFileIfExists(kLeagueLogFile);
  if (!log) return;
  db.run(kLogSchema);
  Database::Insert entry(db, "INSERT INTO log (line, entry) VALUES (?,?)");
  std::string_view rest = *log;
  long line = 0;
  // Each line becomes a row, blank ones included, so row numbers match the file's lines:
  // "a\r\n\nb" gives 1 "a", 2 empty and 3 "b". A newline at the very end adds no row, as nothing
  // is left after it.
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view text = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    entry.integer(++line).fileText(text).insert();
  }
}

}  // namespace

// What the league calls each rating column, and the letters the roster writes for each code
// column's numbers, so that a query can show either beside the stable column names.
void insertLabels(Database& db, const RatingNames& names) {
  Database::Insert label(db, "INSERT INTO rating_names (column_name, name) VALUES (?,?)");
  // Index 0 belongs to ability1, and likewise below. The names built here must match those in
  // kRatingColumns, or a query cannot join them.
  for (std::size_t i = 0; i < names.fielderRatings.size(); ++i)
    label.text(formatText("ability%zu", i + 1)).fileText(names.fielderRatings[i]).insert();
  for (std::size_t i = 0; i < names.fielderAptitudes.size(); ++i)
    label.text(formatText("aptitude%zu", i + 1)).fileText(names.fielderAptitudes[i]).insert();
  for (std::size_t i = 0; i < names.pitcherRatings.size(); ++i)
    label.text(formatText("rating%zu", i + 1)).fileText(names.pitcherRatings[i]).insert();
  Database::Insert letter(db, "INSERT INTO code_letters (column_name, code, letter) VALUES (?,?,?)");
  // One record carries the same code in both fields, so a single call gives both letters. The
  // batting side has codes 0 to 2 and the hitter type only 0 and 1, hence the condition below.
  for (int code = 0; code < 3; ++code) {
    FielderRecord f;
    f.bats = f.hitterType = code;
    const auto [bats, hitterType] = fielderCodeLetters(f);
    letter.text("bats").integer(code).text(bats).insert();
    if (code < 2) letter.text("hitter_type").integer(code).text(hitterType).insert();
  }
  for (int code = 0; code < 6; ++code) {
    PitcherRecord p;
    p.delivery = p.grade = code;
    const auto [delivery, grade] = pitcherCodeLetters(p);
    letter.text("delivery").integer(code).text(delivery).insert();
    letter.text("grade").integer(code).text(grade).insert();
  }
}

void writeLeagueDatabase(const LeagueSnapshot& s, const RatingNames& names, const OutputFile& file) {
  // SQLite opens the path itself, so the first argument is ignored. The inner block makes sure the
  // statements are finalized and the database closed before the callback returns.
  writeOutputFileWith(file, [&](int, const std::string& path) {
    {
      Database db(path, file.shown);
      // The temporary file is flushed and renamed into place after SQLite closes it, so SQLite
      // needs neither a journal beside it nor flushes of its own.
      db.run("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA foreign_keys = ON;");
      // SQLite ignores a change of foreign_keys inside a transaction, so the settings above must
      // come before this. Without the transaction every inserted row would be committed by itself.
      db.run("BEGIN");
      db.run(schemaSql());
      Database::Insert fact(db, "INSERT INTO league (key, value) VALUES (?,?)");
      fact.text("schema_version").integer(kExportSchemaVersion).insert();
      fact.text("seasons").integer(s.seasons).insert();
      Database::Insert club(db, "INSERT INTO clubs (club, name) VALUES (?,?)");
      // clubTitle already returns UTF-8, so the name is bound with text(); fileText() would
      // convert it a second time.
      for (int c = 0; c < kClubs; ++c) club.integer(c + 1).text(clubTitle(s.league, c)).insert();
      insertPlayers(db, s);
      Database::Insert entry(db, "INSERT INTO registry (line, name, growth_years, age, potential) VALUES (?,?,?,?,?)");
      long line = 0;
      // Read from the file so that the table keeps its entries in order. The key is the running
      // number and not the name, so a name entered twice gives two rows.
      for (const RegistryEntry& e : readRegistry(kRegistryFile)) {
        entry.integer(++line).fileText(textOf(e.name)).integer(e.growthYears).integer(e.age).real(e.potential).insert();
      }
      const HistoryCareers careers = insertHistory(db);
      fillPlayersCareers(db, s, careers);
      insertArchive(db, careers);
      insertLog(db);
      insertLabels(db, names);
      db.run("COMMIT");
    }
    return true;
  });
}

#!/usr/bin/env python3
"""Checks `league export` on a league that played two seasons and drew a rookie class.

The JSON validates against the repository's schema, with and without --history; every rating in
it, encoded again as the roster writes it, equals the roster's code, for the roster and the
prospects alike; the CSV and the SQLite database count clubs, squads, slots and places as the JSON
does and hold the same ratings; the history is the same in all three; --bom adds the mark and
nothing else; the README's SQL queries run on the database and answer what the JSON says; every season record
carries its expected and actual change of points, the same in all three, and every living player
his projected peak; the ratings' names and the codes' letters stand beside them; every
history record carries its career, the living players in the database the career their records
have; after the clubs' moves the archive of the JSON and of the database is archive.txt's, each
departure with the career of the records of his name.

usage: export_test.py LEAGUEGEN AGERUN ROOKIEGEN LEAGUE DATA_DIR SCHEMA README
Exit status 0 on success, 1 on a failed check, 77 when the jsonschema module is missing.
"""
import csv
import io
import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile

SKIP = 77
LETTERS = {1: "E", 2: "D", 3: "C", 4: "B", 5: "A", 6: "S"}
APTITUDES = {0: "-", **LETTERS}
BATS = {0: "R", 1: "L", 2: "B"}
HITTER_TYPES = {0: "P", 1: "S"}
DELIVERIES = ["R", "Rs", "Ru", "L", "Ls", "Lu"]
GRADES = ["A", "A+", "B", "B+", "C", "D"]
FIELDER_RATINGS = (["bats", "hitter_type"] + ["aptitude%d" % i for i in range(1, 7)] +
                   ["ability%d" % i for i in range(1, 8)] + ["modifier1", "modifier2", "base_rating"])
PITCHER_RATINGS = ["delivery", "grade", "speed"] + ["rating%d" % i for i in range(1, 7)] + ["modifier"]
ENV = {"LANG": "C", "LC_ALL": "C", "PATH": os.environ.get("PATH", "")}


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def run(args, cwd, status=0):
    result = subprocess.run(args, cwd=cwd, capture_output=True, env=ENV)
    check(result.returncode == status, "%s exited %d, not %d: %s" %
          (" ".join(args), result.returncode, status, result.stderr.decode(errors="replace")))
    return result.stdout


def fielder_tokens(p):
    return ([p["mark"], p["name"], BATS[p["bats"]], HITTER_TYPES[p["hitterType"]]] +
            [APTITUDES[a] for a in p["aptitudes"]] + [LETTERS[a] for a in p["abilities"]] +
            [str(p["modifier1"]), str(p["modifier2"]), str(p["baseRating"])])


def pitcher_tokens(p):
    return ([p["mark"], p["name"], DELIVERIES[p["delivery"]], GRADES[p["grade"]], str(p["speed"])] +
            [LETTERS[r] for r in p["ratings"]] + [str(p["modifier"]), str(p["uniformNumber"])])


def json_ratings(p):
    """The ratings of a JSON player or record in the CSV's and the database's column order."""
    if p["kind"] == "pitcher":
        return [p["delivery"], p["grade"], p["speed"]] + p["ratings"] + [p["modifier"]]
    return ([p["bats"], p["hitterType"]] + p["aptitudes"] + p["abilities"] +
            [p["modifier1"], p["modifier2"], p["baseRating"]])


def same_token(ours, roster):
    # The roster writes some numbers with a sign ("+1"); numbers compare by value.
    try:
        return int(ours) == int(roster)
    except ValueError:
        return ours == roster


def csv_number(text):
    return None if text == "" else int(text)


def csv_ratings(row):
    names = PITCHER_RATINGS if row["kind"] == "pitcher" else FIELDER_RATINGS
    other = FIELDER_RATINGS if row["kind"] == "pitcher" else PITCHER_RATINGS
    check(all(row[n] == "" for n in other), "%s fills only his kind's columns" % row["name"])
    return [int(row[n]) for n in names]


def db_ratings(row):
    names = PITCHER_RATINGS if row["kind"] == "pitcher" else FIELDER_RATINGS
    return [row[n] for n in names]


def readme_queries(readme):
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    section = re.search(r"<!-- sqlite-queries -->(.*?)<!-- /sqlite-queries -->", text, re.S)
    check(section is not None, "the README has its SQL queries")
    queries = re.findall(r"```sql\n(.*?)```", section.group(1), re.S)
    check(len(queries) == 4, "four queries in the README: %d" % len(queries))
    return queries


def check_json_roster(doc, work):
    """Every rostered player and prospect, encoded back, is his roster line token for token."""
    players = {}
    for number, club in enumerate(doc["clubs"], start=1):
        check(club["club"] == number, "clubs count from 1: %d" % club["club"])
        for squad_number, squad in enumerate(club["squads"], start=1):
            check(squad["squad"] == squad_number, "squads 1 and 2")
            for kind in ("fielders", "pitchers"):
                check([p["slot"] for p in squad[kind]] == list(range(1, len(squad[kind]) + 1)),
                      "%s slots count from 1" % kind)
                for p in squad[kind]:
                    players[p["name"]] = p
    check(len(players) == 336, "336 players with distinct names: %d" % len(players))
    check([p["place"] for p in doc["prospects"]] == list(range(1, 43)), "prospect places count from 1")
    lines = {}
    with open(os.path.join(work, "out.txt"), encoding="cp932") as f:
        for line in f:
            tokens = line.split()
            if len(tokens) >= 2:
                lines[tokens[1]] = tokens
    with open(os.path.join(work, "prospects.txt"), encoding="cp932") as f:
        for line in f:
            tokens = line.split()
            lines[tokens[1]] = tokens
    for p in list(players.values()) + doc["prospects"]:
        ours = pitcher_tokens(p) if p["kind"] == "pitcher" else fielder_tokens(p)
        tokens = lines.get(p["name"])
        check(tokens is not None and len(ours) == len(tokens) and all(map(same_token, ours, tokens)),
              "%s re-encodes as %s" % (tokens, ours))
    for c in doc["retireCandidates"]:
        slot = doc["clubs"][c["club"] - 1]["squads"][c["squad"] - 1][c["kind"] + "s"][c["slot"] - 1]
        check(slot["name"] == c["name"] and json_ratings(slot) == json_ratings(c),
              "retire candidate %s stands where he says, with his slot's ratings" % c["name"])
    return players


def check_csv(doc, players, text):
    rows = list(csv.DictReader(io.StringIO(text)))
    check(len(rows) == 336 + 42, "a row per rostered player and per prospect: %d" % len(rows))
    for row in rows[:336]:
        p = players[row["name"]]
        club = doc["clubs"][int(row["club"]) - 1]
        squad = club["squads"][int(row["squad"]) - 1]
        slot = squad[row["kind"] + "s"][int(row["slot"]) - 1]
        check(slot["name"] == row["name"] and row["club_name"] == club["name"] and row["prospect_place"] == "",
              "%s: the CSV's club %s, squad %s, slot %s are the JSON's" % (row["name"], row["club"], row["squad"],
                                                                          row["slot"]))
        check(csv_ratings(row) == json_ratings(p), "%s: the same ratings in CSV and JSON" % row["name"])
        check(csv_number(row["ability_points"]) == p["abilityPoints"], "%s: the same points" % row["name"])
        check(row["peak_age"] == "%.1f" % p["registry"]["peakAge"] and
              (int(row["projected_peak_points"]), int(row["projected_peak_age"])) ==
              (p["projectedPeak"]["points"], p["projectedPeak"]["age"]) and
              row["bats_letter"] == p.get("batsLetter", "") and row["delivery_letter"] == p.get("deliveryLetter", ""),
              "%s: the same peak age, projected peak and letters in CSV and JSON" % row["name"])
    for row, p in zip(rows[336:], doc["prospects"]):
        check(row["club"] == "" and row["role"] == "prospect" and int(row["prospect_place"]) == p["place"] and
              row["name"] == p["name"] and row["kind"] == p["kind"], "prospect %s in the CSV" % p["name"])
        check(csv_ratings(row) == json_ratings(p), "%s: the same ratings in CSV and JSON" % p["name"])


def history_key(club, squad, slot, kind, name, career, season, event, age, points, ratings):
    return (club, squad, slot, kind, name, career, season, event, age, points, list(ratings))


def check_careers(history):
    """No name was drawn twice in this league: one career per name, numbered as they begin."""
    careers = {}
    for h in history:
        careers.setdefault(h["name"], h["career"])
        check(h["career"] == careers[h["name"]], "%s keeps his career %d" % (h["name"], careers[h["name"]]))
    check(list(careers.values()) == list(range(1, len(careers) + 1)), "careers are numbered as they begin")
    return careers


def check_explained(history):
    """A season record follows its career's record of the season before with one year more: its
    actual change is the change of points between them and its expected change a finite number; a
    creation has neither."""
    latest = {}
    for h in history:
        before = latest.get(h["career"])
        latest[h["career"]] = h
        if h["event"] == "new":
            check(h["expectedChange"] is None and h["actualChange"] is None, "%s's creation is not explained" % h["name"])
            continue
        check(before is not None and before["age"] + 1 == h["age"], "%s follows his record before" % h["name"])
        check(h["actualChange"] == h["abilityPoints"] - before["abilityPoints"],
              "%s season %d: the actual change %s is his change of points" % (h["name"], h["season"], h["actualChange"]))
        check(isinstance(h["expectedChange"], float) and abs(h["expectedChange"]) < 10,
              "%s season %d: an expected change, %s" % (h["name"], h["season"], h["expectedChange"]))


def check_labels(doc):
    """The league's rating names beside the stable keys, and every code's letter beside its number."""
    names = doc["ratingNames"]
    check(names["abilities"] == ["能%d" % i for i in range(1, 8)] and
          names["aptitudes"] == ["守%d" % i for i in range(1, 7)] and
          names["ratings"] == ["能%d" % i for i in range(1, 6)] + ["スタミナ"], "the default rating names: %s" % names)
    for club in doc["clubs"]:
        for squad in club["squads"]:
            for f in squad["fielders"]:
                check(f["batsLetter"] == BATS[f["bats"]] and f["hitterTypeLetter"] == HITTER_TYPES[f["hitterType"]],
                      "%s's letters" % f["name"])
            for p in squad["pitchers"]:
                check(p["deliveryLetter"] == DELIVERIES[p["delivery"]] and p["gradeLetter"] == GRADES[p["grade"]],
                      "%s's letters" % p["name"])
    for p in doc["prospects"]:
        peak = p["projectedPeak"]
        check(peak is not None and peak["age"] >= p["registry"]["age"] and peak["points"] >= 0,
              "%s's projected peak: %s" % (p["name"], peak))


def check_database(db, doc, players, history, history_rows, queries):
    db.row_factory = sqlite3.Row
    check(db.execute("PRAGMA integrity_check").fetchone()[0] == "ok", "the database is whole")
    check(db.execute("PRAGMA foreign_key_check").fetchall() == [], "every key points at its row")
    indexes = {r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")}
    check({"history_by_name", "history_by_season", "history_by_career", "roster_slots_by_name"} <= indexes,
          "indexes: %s" % indexes)
    check([tuple(r) for r in db.execute("SELECT club, name FROM clubs ORDER BY club")] ==
          [(c["club"], c["name"]) for c in doc["clubs"]], "the clubs 1-6 with their names")
    check(db.execute("SELECT value FROM league WHERE key = 'seasons'").fetchone()[0] == doc["seasons"], "seasons")
    slots = db.execute("SELECT * FROM roster_slots JOIN players USING (name, kind)").fetchall()
    check(len(slots) == 336, "336 roster slots: %d" % len(slots))
    for row in slots:
        slot = doc["clubs"][row["club"] - 1]["squads"][row["squad"] - 1][row["kind"] + "s"][row["slot"] - 1]
        check(slot["name"] == row["name"] and slot["role"] == row["role"],
              "%s: the database's club, squad and slot are the JSON's" % row["name"])
        check(db_ratings(row) == json_ratings(slot) and row["ability_points"] == slot["abilityPoints"],
              "%s: the same ratings and points in the database" % row["name"])
    prospects = db.execute("SELECT * FROM prospects JOIN players USING (name, kind) ORDER BY place").fetchall()
    check([(r["place"], r["name"]) for r in prospects] == [(p["place"], p["name"]) for p in doc["prospects"]],
          "the prospects and their places")
    check(all(db_ratings(r) == json_ratings(p) for r, p in zip(prospects, doc["prospects"])), "prospect ratings")
    check(db.execute("SELECT count(*) FROM registry").fetchone()[0] == 336 + 42, "the registry's entries")

    ours = [history_key(r["club"], r["squad"], r["slot"], r["kind"], r["name"], r["career"], r["season"], r["event"],
                        r["age"], r["ability_points"], db_ratings(r))
            for r in db.execute("SELECT * FROM history ORDER BY line")]
    theirs = [history_key(h["club"], h["squad"], h["slot"], h["kind"], h["name"], h["career"], h["season"], h["event"],
                          h["age"], h["abilityPoints"], json_ratings(h)) for h in history]
    check(ours == theirs, "the database's history is the JSON's")
    from_csv = [history_key(csv_number(r["club"]), csv_number(r["squad"]), csv_number(r["slot"]), r["kind"],
                            r["name"], int(r["career"]), int(r["season"]), r["event"], int(r["age"]),
                            int(r["ability_points"]), csv_ratings(r)) for r in history_rows]
    check(from_csv == theirs, "the CSV's history is the JSON's")
    changes = [(h["expectedChange"], h["actualChange"]) for h in history]
    # The JSON writes the expected change to two decimals; the database keeps it whole.
    check([(None if r["expected_change"] is None else round(r["expected_change"], 2), r["actual_change"])
           for r in db.execute("SELECT * FROM history ORDER BY line")] == changes,
          "the database's expected and actual changes are the JSON's")
    check([(None if r["expected_change"] == "" else float(r["expected_change"]), csv_number(r["actual_change"]))
           for r in history_rows] == [(None if e is None else round(e, 2), a) for e, a in changes],
          "the CSV's expected and actual changes are the JSON's")
    check(db.execute("SELECT name FROM rating_names WHERE column_name = 'rating6'").fetchone()[0] == "スタミナ",
          "the database names the rating columns")
    check([tuple(r) for r in db.execute("SELECT code, letter FROM code_letters WHERE column_name = 'delivery' "
                                         "ORDER BY code")] == list(enumerate(DELIVERIES)),
          "the database gives the codes' letters")
    for row in db.execute("SELECT p.* FROM prospects JOIN players AS p USING (name)"):
        listed = next(p for p in doc["prospects"] if p["name"] == row["name"])
        check((row["projected_peak_points"], row["projected_peak_age"]) ==
              (listed["projectedPeak"]["points"], listed["projectedPeak"]["age"]),
              "%s: the database's projected peak is the JSON's" % row["name"])
    careers = check_careers(history)
    living = db.execute("SELECT name, career FROM players").fetchall()
    check(len(living) == 336 + 42 and all(r["career"] == careers[r["name"]] for r in living),
          "every living player holds the career of his records")

    # The README's questions, answered by the JSON history.
    season, name = 2, history[0]["name"]
    points = {(h["name"], h["season"]): h["abilityPoints"] for h in history}
    risers = sorted(((h["name"], h["club"], h["squad"], h["abilityPoints"] - points[(h["name"], season - 1)])
                     for h in history if h["season"] == season and h["event"] == "season"
                     and (h["name"], season - 1) in points), key=lambda r: (-r[3], r[0]))[:10]
    answer = [tuple(r) for r in db.execute(queries[0], {"season": season, "name": name})]
    check(len(answer) == 10 and answer == risers, "the best risers: %s, not %s" % (answer[:3], risers[:3]))
    ages = {}
    for h in history:
        if h["event"] == "season" and h["club"] is not None:
            ages.setdefault((h["season"], h["club"]), []).append(h["age"])
    expected = [(s, c, sum(a) / len(a)) for (s, c), a in sorted(ages.items())]
    answer = [tuple(r) for r in db.execute(queries[1], {"season": season, "name": name})]
    # SQLite rounds a half away from zero and Python's round() to even, so the averages are
    # compared to within the rounding.
    check(len(answer) == 12 and len(answer) == len(expected) and
          all(a[:2] == e[:2] and abs(a[2] - e[2]) <= 0.005 + 1e-9 for a, e in zip(answer, expected)),
          "the clubs' average ages by season")
    clubs = {c["club"]: c["name"] for c in doc["clubs"]}
    career = [(h["season"], h["event"], clubs.get(h["club"]), h["squad"], h["slot"], h["age"], h["abilityPoints"])
              for h in history if h["name"] == name]
    answer = [tuple(r) for r in db.execute(queries[2], {"season": season, "name": name})]
    check(len(answer) == 3 and answer == career, "%s's career: %s, not %s" % (name, answer, career))
    # The JSON rounds the expected change to two decimals and the query rounds the luck from the
    # whole one, so each luck agrees to within a cent and the order is checked on the query's own.
    luck = {h["name"]: (h["age"] - 1, h["actualChange"], h["actualChange"] - h["expectedChange"])
            for h in history if h["season"] == season and h["expectedChange"] is not None}
    answer = [tuple(r) for r in db.execute(queries[3], {"season": season, "name": name})]
    check(len(answer) == len(luck) == 336 and
          all(luck[a[0]][:2] == a[1:3] and abs(luck[a[0]][2] - a[4]) <= 0.011 for a in answer) and
          all(x[4] >= y[4] for x, y in zip(answer, answer[1:])),
          "the season's luckiest first: %s" % answer[:2])
    luck = [(n,) + v for n, v in sorted(luck.items(), key=lambda item: -item[1][2])]
    check(luck[0][3] > 0 > luck[-1][3], "some were lucky and some were not: %s .. %s" % (luck[0], luck[-1]))


def main():
    leaguegen, agerun, rookiegen, league, data_dir, schema_path, readme = sys.argv[1:8]
    try:
        import jsonschema
    except ImportError:
        print("SKIP: the jsonschema module is not installed")
        return SKIP
    with open(schema_path, encoding="utf-8") as f:
        validator = jsonschema.Draft202012Validator(json.load(f))
    queries = readme_queries(readme)

    with tempfile.TemporaryDirectory(prefix="league-export-") as work:
        for name in ("teamdata.txt", "SEdata.txt", "NAdata.txt"):
            shutil.copy(os.path.join(data_dir, name), work)
        open(os.path.join(work, "data.txt"), "w").close()
        run([leaguegen], work)
        run([agerun], work)
        run([agerun], work)
        run([rookiegen], work)

        doc = json.loads(run([league, "export", "--format", "json"], work).decode("utf-8"))
        errors = [e.message for e in validator.iter_errors(doc)]
        check(errors == [], "the JSON does not match the schema: %s" % errors[:3])
        check(doc["schemaVersion"] == 4 and doc["seasons"] == 2 and "history" not in doc and "archive" not in doc,
              "version 4, two seasons and no history or archive without --history")
        check_labels(doc)
        check(len(doc["prospects"]) == 42, "the rookie class are the prospects: %d" % len(doc["prospects"]))
        players = check_json_roster(doc, work)

        full = json.loads(run([league, "export", "--format", "json", "--history"], work).decode("utf-8"))
        errors = [e.message for e in validator.iter_errors(full)]
        check(errors == [], "the JSON with history does not match the schema: %s" % errors[:3])
        history = full["history"]
        check(len(history) == 3 * 336 + 42, "the league's creation, two seasons, the rookies: %d" % len(history))
        check([h["season"] for h in history[:3 * 336:336]] == [0, 1, 2], "seasons in order")
        check(all(h["club"] is None for h in history[-42:]), "the rookies stand on no club")
        check({h["club"] for h in history[:336]} == set(range(1, 7)), "history counts clubs 1-6")
        check(full["archive"] == [], "nobody has left yet")
        check_explained(history)

        plain = run([league, "export", "--format", "csv"], work)
        check_csv(doc, players, plain.decode("utf-8"))
        marked = run([league, "export", "--format", "csv", "--bom"], work)
        check(marked == b"\xef\xbb\xbf" + plain, "--bom adds the byte-order mark and nothing else")
        run([league, "export", "--format", "json", "--bom"], work, status=2)

        out = os.path.join(work, "history.csv")
        run([league, "export", "--format", "csv", "--history", "-o", out], work)
        with open(out, encoding="utf-8", newline="") as f:
            history_rows = list(csv.DictReader(f))
        check(len(history_rows) == len(history), "a row per history record")

        run([league, "export", "--format", "sqlite"], work, status=2)
        db_path = os.path.join(work, "league.db")
        run([league, "export", "--format", "sqlite", "-o", db_path], work)
        check(sorted(n for n in os.listdir(work) if n.startswith(".league.db")) == [], "no temporary file left")
        db = sqlite3.connect(db_path)
        check_database(db, doc, players, history, history_rows, queries)
        # Every run that changed the league wrote a line of league.log; the database has each.
        with open(os.path.join(work, "league.log"), encoding="cp932") as f:
            logged = f.read().splitlines()
        check(len(logged) > 0 and db.execute("SELECT count(*) FROM log").fetchone()[0] == len(logged),
              "a log row per line of league.log")
        db.close()

        # The database carries the log line by line, in UTF-8; the old database is replaced.
        with open(os.path.join(work, "league.log"), "w", encoding="cp932") as f:
            f.write("2026-01-01 sign 佐浦\n2026-01-02 season 3\n")
        run([league, "export", "--format", "sqlite", "-o", db_path], work)
        db = sqlite3.connect(db_path)
        check(db.execute("SELECT line, entry FROM log ORDER BY line").fetchall() ==
              [(1, "2026-01-01 sign 佐浦"), (2, "2026-01-02 season 3")], "the log in the database")
        db.close()

        # The clubs' moves retire players into archive.txt; both exports give each departure
        # the career of his records.
        run([league, "moves"], work)
        with open(os.path.join(work, "archive.txt"), encoding="cp932") as f:
            departed = [line.split() for line in f]
        check(len(departed) > 0, "the moves retired somebody")
        full = json.loads(run([league, "export", "--format", "json", "--history"], work).decode("utf-8"))
        errors = [e.message for e in validator.iter_errors(full)]
        check(errors == [], "the JSON with the archive does not match the schema: %s" % errors[:3])
        careers = check_careers(full["history"])
        archive = [(a["season"], a["why"], a["kind"][0].upper(), a["name"], a["career"]) for a in full["archive"]]
        check(archive == [(int(d[0]), d[1], d[2], d[3], careers[d[3]]) for d in departed],
              "the JSON's archive is archive.txt's, with careers")
        run([league, "export", "--format", "sqlite", "-o", db_path], work)
        db = sqlite3.connect(db_path)
        rows = db.execute("SELECT season, why, upper(substr(kind, 1, 1)), name, career FROM archive ORDER BY line")
        check([tuple(r) for r in rows] == archive, "the database's archive is the JSON's")
        db.close()
    print("export test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

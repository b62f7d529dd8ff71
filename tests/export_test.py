#!/usr/bin/env python3
"""Checks `league export` on a league that played two seasons and drew a rookie class.

The JSON validates against the repository's schema, with and without --history; every rating in
it, encoded again as the roster writes it, equals the roster's code; the CSV files have a header
row, one row per rostered player or per history record, and the same UTF-8 names.

usage: export_test.py LEAGUEGEN AGERUN ROOKIEGEN LEAGUE DATA_DIR SCHEMA
Exit status 0 on success, 1 on a failed check, 77 when the jsonschema module is missing.
"""
import csv
import io
import json
import os
import shutil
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


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def run(args, cwd):
    result = subprocess.run(args, cwd=cwd, capture_output=True,
                            env={"LANG": "C", "LC_ALL": "C", "PATH": os.environ.get("PATH", "")})
    check(result.returncode == 0, "%s failed: %s" % (" ".join(args), result.stderr.decode(errors="replace")))
    return result.stdout


def fielder_tokens(p):
    return ([p["mark"], p["name"], BATS[p["bats"]], HITTER_TYPES[p["hitterType"]]] +
            [APTITUDES[a] for a in p["aptitudes"]] + [LETTERS[a] for a in p["abilities"]] +
            [str(p["modifier1"]), str(p["modifier2"]), str(p["tenfoldRating"] * 10)])


def pitcher_tokens(p):
    return ([p["mark"], p["name"], DELIVERIES[p["delivery"]], GRADES[p["grade"]], str(p["doubledRating"] * 2)] +
            [LETTERS[r] for r in p["ratings"]] + [str(2 * p["shiftedRating"] + 18), str(p["carriedNumber"])])


def same_token(ours, roster):
    # The roster writes some numbers with a sign ("+1"); numbers compare by value.
    try:
        return int(ours) == int(roster)
    except ValueError:
        return ours == roster


def main():
    leaguegen, agerun, rookiegen, league, data_dir, schema_path = sys.argv[1:7]
    try:
        import jsonschema
    except ImportError:
        print("SKIP: the jsonschema module is not installed")
        return SKIP
    with open(schema_path, encoding="utf-8") as f:
        validator = jsonschema.Draft202012Validator(json.load(f))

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
        check(doc["seasons"] == 2 and "history" not in doc, "seasons and no history without --history")
        check(len(doc["prospects"]) == 42, "the rookie class are the prospects: %d" % len(doc["prospects"]))

        # Every rostered player, encoded back, is his roster line token for token.
        players = {}
        for club in doc["clubs"]:
            for squad in club["squads"]:
                for p in squad["fielders"]:
                    players[p["name"]] = fielder_tokens(p)
                for p in squad["pitchers"]:
                    players[p["name"]] = pitcher_tokens(p)
        check(len(players) == 336, "336 players with distinct names: %d" % len(players))
        with open(os.path.join(work, "out.txt"), encoding="cp932") as f:
            lines = [line.split() for line in f]
        matched = 0
        for tokens in lines:
            if len(tokens) >= 2 and tokens[1] in players:
                ours = players[tokens[1]]
                check(len(ours) == len(tokens) and all(map(same_token, ours, tokens)),
                      "%s re-encodes as %s" % (tokens, ours))
                matched += 1
        check(matched == 336, "every roster line matched: %d" % matched)

        full = json.loads(run([league, "export", "--format", "json", "--history"], work).decode("utf-8"))
        errors = [e.message for e in validator.iter_errors(full)]
        check(errors == [], "the JSON with history does not match the schema: %s" % errors[:3])
        history = full["history"]
        check(len(history) == 3 * 336 + 42, "the league's creation, two seasons, the rookies: %d" % len(history))
        check([h["season"] for h in history[:3 * 336:336]] == [0, 1, 2], "seasons in order")

        roster = list(csv.reader(io.StringIO(run([league, "export", "--format", "csv"], work).decode("utf-8"))))
        header = roster[0]
        check(len(roster) == 1 + 336 and all(len(row) == len(header) for row in roster),
              "a header and 336 rows of equal length")
        names = [row[header.index("name")] for row in roster[1:]]
        check(sorted(names) == sorted(players), "the CSV names are the JSON names")

        out = os.path.join(work, "history.csv")
        run([league, "export", "--format", "csv", "--history", "-o", out], work)
        with open(out, encoding="utf-8", newline="") as f:
            rows = list(csv.reader(f))
        check(len(rows) == 1 + len(history) and all(len(row) == len(rows[0]) for row in rows),
              "a header and a row per history record")
        check([r[rows[0].index("name")] for r in rows[1:]] == [h["name"] for h in history], "history names")
    print("export test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Check the bundled league data: the three name pools and the league template.

    python3 check_data.py DATA_DIR

Exits 0 when every check passes, 1 with one line per failure otherwise. Standard library only.
"""

import os
import re
import sys

# How many names each program reads from each pool.
POOL_NEEDS = {"SEdata.txt": 5000, "NAdata.txt": 846, "importgen.txt": 1751}
TOKEN_MAX_BYTES = 19        # a pool slot holds 19 bytes and a terminator
NAME_MAX_BYTES = 16         # the longest name the roster file reads back
GIVEN_NAME_MAX_BYTES = 6    # so that surname + given name stays whole within 16 bytes

KANJI_NAME = re.compile(r"^[\u4e00-\u9fff々ヶ]+$")
KATAKANA_NAME = re.compile(r"^[ァ-ヴー]+$")

BLOCKS, HEADER_LINES, FIELDERS, PITCHERS = 12, 11, 16, 12
LINE_MAX_BYTES = 198        # a header or separator line is read in at most 199 bytes
SPACE = b" \t\r\n\v\f"

BATS = {"R", "L", "B"}
HITTER_TYPES = {"P", "S"}
APTITUDES = {"-", "E", "D", "C", "B", "A", "S"}
GRADES6 = {"E", "D", "C", "B", "A", "S"}
DELIVERIES = {"R", "Rs", "Ru", "L", "Ls", "Lu"}
PITCHER_GRADES = {"A", "A+", "B", "B+", "C", "D"}
INTEGER = re.compile(rb"^[+-]?[0-9]+$")


class Failures:
    def __init__(self):
        self.messages = []

    def add(self, where, message):
        self.messages.append(f"{where}: {message}")


# ---------------------------------------------------------------------------------------
# Pools.

def check_pool(path, need, failures):
    name = os.path.basename(path)
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("cp932")
    except UnicodeDecodeError as error:
        failures.add(name, f"not CP932: {error}")
        return []
    if b"\r" in data:
        failures.add(name, "has CR line ends; the pools use LF")
    if not data.endswith(b"\n"):
        failures.add(name, "last line has no line end")
    lines = text.split("\n")[:-1] if text.endswith("\n") else text.split("\n")
    names = []
    for number, line in enumerate(lines, 1):
        if line == "" or any(c.isspace() for c in line):
            failures.add(name, f"line {number} is not exactly one name: {line!r}")
            continue
        names.append(line)
    if len(names) < need:
        failures.add(name, f"{len(names)} names, at least {need} needed")
    seen = {}
    for number, entry in enumerate(names, 1):
        size = len(entry.encode("cp932"))
        if size > TOKEN_MAX_BYTES or size > NAME_MAX_BYTES:
            failures.add(name, f"name {number} {entry} has {size} bytes, at most "
                               f"{NAME_MAX_BYTES} allowed")
        if entry in seen:
            failures.add(name, f"name {number} {entry} repeats name {seen[entry]}")
        else:
            seen[entry] = number
    return names


def check_pools(directory, failures):
    pools = {}
    for file_name, need in POOL_NEEDS.items():
        path = os.path.join(directory, file_name)
        if not os.path.exists(path):
            failures.add(file_name, "missing")
            pools[file_name] = []
            continue
        pools[file_name] = check_pool(path, need, failures)

    for entry in pools["SEdata.txt"]:
        if not KANJI_NAME.match(entry):
            failures.add("SEdata.txt", f"{entry} is not written in kanji")
    for entry in pools["NAdata.txt"]:
        if not KANJI_NAME.match(entry):
            failures.add("NAdata.txt", f"{entry} is not written in kanji")
        if len(entry.encode("cp932")) > GIVEN_NAME_MAX_BYTES:
            failures.add("NAdata.txt", f"{entry} is longer than {GIVEN_NAME_MAX_BYTES} bytes")
    for entry in pools["importgen.txt"]:
        if not KATAKANA_NAME.match(entry):
            failures.add("importgen.txt", f"{entry} is not full-width katakana only")

    # A rookie is named surname + given name; within the names the programs read, every
    # combination must fit the roster's 16 bytes without cutting the given name.
    surnames = pools["SEdata.txt"][:POOL_NEEDS["SEdata.txt"]]
    given = pools["NAdata.txt"][:POOL_NEEDS["NAdata.txt"]]
    if surnames and given:
        longest = max(len(s.encode("cp932")) for s in surnames) + \
            max(len(g.encode("cp932")) for g in given)
        if longest > NAME_MAX_BYTES:
            failures.add("SEdata.txt+NAdata.txt",
                         f"longest surname + given name takes {longest} bytes")
    overlap = set(pools["importgen.txt"]) & (set(pools["SEdata.txt"]) | set(pools["NAdata.txt"]))
    if overlap:
        failures.add("importgen.txt", f"names also in the Japanese pools: {sorted(overlap)}")


# ---------------------------------------------------------------------------------------
# League template: read with the roster reader's token scan, written back with the roster
# formats, compared byte for byte.

class Scanner:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def line(self):
        """Bytes up to and including the next line end, at most 199."""
        end = self.data.find(b"\n", self.pos, self.pos + 199)
        end = self.pos + 199 if end < 0 else end + 1
        end = min(end, len(self.data))
        text = self.data[self.pos:end]
        self.pos = end
        return text

    def skip_space(self):
        while self.pos < len(self.data) and self.data[self.pos] in SPACE:
            self.pos += 1

    def token(self):
        self.skip_space()
        start = self.pos
        while self.pos < len(self.data) and self.data[self.pos] not in SPACE:
            self.pos += 1
        return self.data[start:self.pos]


def read_template(data, failures):
    scan = Scanner(data)
    blocks = []
    for b in range(BLOCKS):
        where = f"teamdata.txt block {b}"
        block = {"headers": [scan.line() for _ in range(HEADER_LINES)],
                 "fielders": [], "pitchers": []}
        for slot in range(FIELDERS):
            tokens = [scan.token() for _ in range(4 + 6 + 7 + 3)]
            scan.skip_space()
            block["fielders"].append(tokens)
        block["separator"] = scan.line()
        for slot in range(PITCHERS):
            tokens = [scan.token() for _ in range(4 + 1 + 6 + 2)]
            scan.skip_space()
            block["pitchers"].append(tokens)
        if any(t == b"" for p in block["fielders"] + block["pitchers"] for t in p):
            failures.add(where, "the file ends before the block is complete")
            return blocks
        blocks.append(block)
    if scan.pos != len(data):
        failures.add("teamdata.txt", f"{len(data) - scan.pos} bytes follow the twelfth block")
    return blocks


def left(text, width):
    return text + b" " * max(0, width - len(text))


def right(text, width):
    return b" " * max(0, width - len(text)) + text


def modifier(value):
    return b"+%d " % value if value > 0 else b"%2d " % value


def write_template(blocks):
    out = b""
    for block in blocks:
        out += b"".join(block["headers"])
        for t in block["fielders"]:
            out += left(t[0], 2) + left(t[1], 17) + left(t[2], 3) + left(t[3], 3)
            out += b"".join(code + b" " for code in t[4:10])
            out += b"".join(right(code, 2) + b" " for code in t[10:17])
            out += modifier(int(t[17])) + modifier(int(t[18])) + b"%4d\n" % int(t[19])
        out += b"\n" + block["separator"]
        for t in block["pitchers"]:
            out += left(t[0], 2) + left(t[1], 17) + left(t[2], 3) + left(t[3], 3)
            out += b"%4d " % int(t[4])
            out += b"".join(right(code, 2) + b" " for code in t[5:11])
            out += b" %2d %4d\n" % (int(t[11]), int(t[12]))
        out += b"\n"
    return out


def check_code(where, what, token, allowed, failures):
    if token.decode("ascii", "replace") not in allowed:
        failures.add(where, f"{what} {token!r} is not one of {sorted(allowed)}")


def check_player(where, tokens, failures):
    mark, name = tokens[0], tokens[1]
    if len(mark) != 1 or mark[0] >= 0x80:
        failures.add(where, f"mark {mark.decode('cp932', 'replace')!r} is not one "
                            f"single-byte character")
    if not 1 <= len(name) <= NAME_MAX_BYTES:
        failures.add(where, f"name {name.decode('cp932', 'replace')!r} has {len(name)} bytes, "
                            f"1 to {NAME_MAX_BYTES} allowed")
    try:
        name.decode("cp932")
    except UnicodeDecodeError:
        failures.add(where, f"name {name!r} is not CP932")


def check_lines(blocks, failures):
    clubs = []
    for b, block in enumerate(blocks):
        where = f"teamdata.txt block {b}"
        lines = block["headers"] + [block["separator"]]
        for number, line in enumerate(lines):
            label = f"header line {number}" if number < HEADER_LINES else "separator line"
            if not line.endswith(b"\n") or line.endswith(b"\r\n"):
                failures.add(where, f"{label} does not end in LF")
            if len(line.rstrip(b"\n")) > LINE_MAX_BYTES:
                failures.add(where, f"{label} is longer than {LINE_MAX_BYTES} bytes")
            try:
                line.decode("cp932")
            except UnicodeDecodeError:
                failures.add(where, f"{label} is not CP932")
        # The reader drops leading blanks of these lines, so they must start with text.
        for label, line in (("header line 0", block["headers"][0]),
                            ("separator line", block["separator"])):
            if line[:1] in (b"", b" ", b"\t", b"\r", b"\n"):
                failures.add(where, f"{label} does not start with a non-blank character")
        for slot, t in enumerate(block["fielders"]):
            at = f"{where} fielder {slot}"
            check_player(at, t, failures)
            check_code(at, "bats", t[2], BATS, failures)
            check_code(at, "hitter type", t[3], HITTER_TYPES, failures)
            for code in t[4:10]:
                check_code(at, "aptitude", code, APTITUDES, failures)
            for code in t[10:17]:
                check_code(at, "ability", code, GRADES6, failures)
            for number in t[17:20]:
                if not INTEGER.match(number):
                    failures.add(at, f"{number!r} is not an integer")
        for slot, t in enumerate(block["pitchers"]):
            at = f"{where} pitcher {slot}"
            check_player(at, t, failures)
            check_code(at, "delivery", t[2], DELIVERIES, failures)
            check_code(at, "grade", t[3], PITCHER_GRADES, failures)
            for code in t[5:11]:
                check_code(at, "rating", code, GRADES6, failures)
            for number in (t[4], t[11], t[12]):
                if not INTEGER.match(number):
                    failures.add(at, f"{number!r} is not an integer")
        first = block["headers"][0].decode("cp932", "replace").split("　")[0].split(" ")[0]
        clubs.append(first)

    # Blocks 0-5 are clubs 0-5's first squads, blocks 6-11 the same clubs' second squads;
    # the team report prints header line 2 as the club's head line, so it names the club.
    if len(blocks) == BLOCKS:
        if len(set(clubs[:6])) != 6:
            failures.add("teamdata.txt", f"the first squads are not six clubs: {clubs[:6]}")
        for c in range(6):
            if clubs[c + 6] != clubs[c]:
                failures.add("teamdata.txt", f"block {c + 6} is {clubs[c + 6]}, not the second "
                                             f"squad of {clubs[c]}")
            for b in (c, c + 6):
                head = blocks[b]["headers"][2].decode("cp932", "replace")
                if clubs[c] not in head:
                    failures.add(f"teamdata.txt block {b}",
                                 f"header line 2 {head.strip()!r} does not name {clubs[c]}")
            if "１軍" not in blocks[c]["headers"][0].decode("cp932", "replace"):
                failures.add(f"teamdata.txt block {c}", "header line 0 does not say １軍")
            if "２軍" not in blocks[c + 6]["headers"][0].decode("cp932", "replace"):
                failures.add(f"teamdata.txt block {c + 6}", "header line 0 does not say ２軍")


def check_template(directory, failures):
    path = os.path.join(directory, "teamdata.txt")
    if not os.path.exists(path):
        failures.add("teamdata.txt", "missing")
        return
    with open(path, "rb") as f:
        data = f.read()
    try:
        data.decode("cp932")
    except UnicodeDecodeError as error:
        failures.add("teamdata.txt", f"not CP932: {error}")
        return
    blocks = read_template(data, failures)
    if len(blocks) != BLOCKS:
        return
    before = len(failures.messages)
    check_lines(blocks, failures)
    if len(failures.messages) > before:
        return
    rewritten = write_template(blocks)
    if rewritten != data:
        at = next(i for i in range(min(len(data), len(rewritten)) + 1)
                  if i >= len(data) or i >= len(rewritten) or data[i] != rewritten[i])
        line = data.count(b"\n", 0, at) + 1
        failures.add("teamdata.txt", f"writing it back with the roster formats differs from "
                                     f"line {line} on")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_data.py DATA_DIR")
    failures = Failures()
    check_pools(sys.argv[1], failures)
    check_template(sys.argv[1], failures)
    for message in failures.messages:
        print(message)
    if failures.messages:
        print(f"bundled data: {len(failures.messages)} problem(s)")
        return 1
    print("bundled data: pools and league template are well formed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

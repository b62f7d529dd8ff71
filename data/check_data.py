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
# League template. The unit tests read it with the roster's own reader and check that the roster's
# formats write it back byte for byte, codes and numbers included; so its lines stand where the
# roster writes them, and only the text of its header lines, which no program judges, is
# checked here.

# Header lines, the fielders, a blank line, the separator, the pitchers and a blank line.
BLOCK_LINES = HEADER_LINES + FIELDERS + 1 + 1 + PITCHERS + 1


def read_template(data, failures):
    lines = [line + b"\n" for line in data.split(b"\n")]
    if data.endswith(b"\n"):
        lines.pop()
    else:
        lines[-1] = lines[-1][:-1]
    blocks = []
    for b in range(BLOCKS):
        first = b * BLOCK_LINES
        if len(lines) < first + BLOCK_LINES:
            failures.add(f"teamdata.txt block {b}", "the file ends before the block is complete")
            return blocks
        blocks.append({"headers": lines[first:first + HEADER_LINES],
                       "separator": lines[first + HEADER_LINES + FIELDERS + 1]})
    return blocks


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
    check_lines(blocks, failures)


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

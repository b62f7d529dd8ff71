#!/usr/bin/env python3
"""Write data/teamdata.txt, the league template, in exactly the roster file's layout.

    python3 tools/make_teamdata.py [--out data/teamdata.txt]

The template carries what league creation keeps: the header and separator lines of every
squad, every player's mark and every pitcher's uniform number (carried number). Names and
ratings are placeholders that league creation replaces.
"""

import argparse
import os

# Six fictional clubs: name, home ground.
CLUBS = [
    ("港南シーガルズ", "港南臨海球場"),
    ("北嶺ベアーズ", "北嶺ドーム"),
    ("東都ファルコンズ", "東都スタジアム"),
    ("西海ドルフィンズ", "西海マリンパーク"),
    ("湖北ウルブズ", "湖北総合球場"),
    ("南陽サンダーバーズ", "南陽市民球場"),
]

CAPTAIN_MARK = "*"
PLAYER_MARK = "-"

# Uniform numbers of the twelve pitchers of a first squad and of a second squad; distinct
# within a club, so a pitcher moved between squads keeps a number nobody else wears.
FIRST_SQUAD_PITCHER_NUMBERS = list(range(11, 23))
SECOND_SQUAD_PITCHER_NUMBERS = list(range(41, 53))

# The position aptitude that league creation seeds for each fielder slot; the placeholder
# line shows the same one so that the template reads like a squad.
SEEDED_APTITUDE = [0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5, 5]

FULLWIDTH_DIGITS = "０１２３４５６７８９"


def cp932(text):
    return text.encode("cp932")


def pad(text, width):
    """Left-justify in a byte width, as printf's %-Ns does with Shift-JIS text."""
    data = cp932(text)
    return data + b" " * max(0, width - len(data))


def rpad(text, width):
    data = cp932(text)
    return b" " * max(0, width - len(data)) + data


def fullwidth(number):
    return "".join(FULLWIDTH_DIGITS[int(d)] for d in "%02d" % number)


def modifier(value):
    return b"+%d " % value if value > 0 else b"%2d " % value


def fielder_line(mark, name, bats, hitter_type, aptitudes, abilities, mod1, mod2, shown):
    line = pad(mark, 2) + pad(name, 17) + pad(bats, 3) + pad(hitter_type, 3)
    line += b"".join(cp932(code) + b" " for code in aptitudes)
    line += b"".join(rpad(code, 2) + b" " for code in abilities)
    line += modifier(mod1) + modifier(mod2) + b"%4d\n" % shown
    return line


def pitcher_line(mark, name, delivery, grade, doubled, ratings, shifted, carried):
    line = pad(mark, 2) + pad(name, 17) + pad(delivery, 3) + pad(grade, 3)
    line += b"%4d " % doubled
    line += b"".join(rpad(code, 2) + b" " for code in ratings)
    line += b" %2d %4d\n" % (shifted, carried)
    return line


def header_lines(club, ground, squad):
    # Column heads over the fielder lines that follow: same byte columns as the lines.
    fielder_columns = (pad("印", 2) + pad("選手名", 17) + pad("打", 3) + pad("型", 3) +
                       pad("守備適性", 12) + pad(" 能力", 21) + pad("補1", 3) + pad("補2", 3) +
                       rpad("基礎", 4))
    lines = [
        f"{club}　{squad}",
        f"本拠地：{ground}",
        f"【{club}】",
        f"印：{CAPTAIN_MARK} 主将　{PLAYER_MARK} 一般選手",
        "野手：打＝打席（R右 L左 B両）　型＝打者タイプ（P・S）　守備適性６項目（-＝不可）"
        "　能力７項目　補正１・補正２　基礎値",
        "投手：投＝投法（R右 L左、s横手 u下手、無印は上手）　型（A A+ B B+ C D）　球速"
        "　能力６項目（６番目はスタミナ）　補正値　背番号",
        "評価：S＞A＞B＞C＞D＞E",
        "野手：１～９人目がレギュラー、１０～１６人目が控え",
        "投手：１～６人目が先発、７～１０人目が中継ぎ、１１・１２人目が抑え",
        "=" * 72,
    ]
    return [cp932(line) + b"\n" for line in lines] + [fielder_columns.rstrip() + b"\n"]


def separator_line():
    # Column heads over the pitcher lines, in their byte columns.
    columns = (pad("印", 2) + pad("投手名", 17) + pad("投", 3) + pad("型", 3) +
               rpad("球速", 4) + b" " + pad(" 能力", 18) + b" " + pad("補", 2) + b" " +
               rpad("背番", 4))
    return columns.rstrip() + b"\n"


def block(club_index, second_squad):
    club, ground = CLUBS[club_index]
    squad = "２軍" if second_squad else "１軍"
    out = b"".join(header_lines(club, ground, squad))
    for slot in range(16):
        mark = CAPTAIN_MARK if slot == 0 and not second_squad else PLAYER_MARK
        aptitudes = ["-"] * 6
        aptitudes[SEEDED_APTITUDE[slot]] = "C"
        out += fielder_line(mark, "野手" + fullwidth(slot + 1), "R", "P", aptitudes,
                            ["C"] * 7, 0, 0, 250)
    out += b"\n" + separator_line()
    numbers = SECOND_SQUAD_PITCHER_NUMBERS if second_squad else FIRST_SQUAD_PITCHER_NUMBERS
    for slot in range(12):
        out += pitcher_line(PLAYER_MARK, "投手" + fullwidth(slot + 1), "R", "B", 140,
                            ["C"] * 6, 22, numbers[slot])
    return out + b"\n"


def main():
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data",
                           "teamdata.txt")
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=os.path.normpath(default))
    args = parser.parse_args()
    data = b"".join(block(c, False) for c in range(6)) + \
        b"".join(block(c, True) for c in range(6))
    tmp = args.out + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, args.out)
    print(f"{args.out}: {len(data)} bytes")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Build the three name pools in data/ from Japanese dictionaries packaged by Debian.

    apt-get install mecab-jumandic-utf8 mecab-ipadic unidic-mecab \\
                    python3-fake-factory ruby-faker python3-yaml
    python3 tools/build_name_pools.py            # writes data/SEdata.txt, NAdata.txt, importgen.txt

The pools are CP932, one name per line with LF line ends, most common first. The output depends
only on the package files, so the same package versions give the same bytes.

Where the names come from:
  mecab-jumandic-utf8   Japanese surnames and given names tagged with a frequency rank
                        (人名:日本:姓:<rank> / 人名:日本:名:<rank>). They head both Japanese pools.
  mecab-ipadic          Person names tagged 人名,姓 / 人名,名 with a cost (lower = more likely).
                        They extend the surname pool past the ranked names, and their katakana
                        surnames head the foreign pool.
  unidic-mecab          Katakana person names with their original spelling (スミス-Smith) and a
                        cost. They extend the foreign pool, and the spelling tells which names
                        are surnames (below). Its kanji surnames' costs order IPAdic's ties.
  python3-fake-factory, ruby-faker
                        Latin-script surname and given-name lists of many countries. Used only
                        to decide whether a spelling is a surname; no name is taken from them.
"""

import argparse
import ast
import csv
import glob
import os
import re
import sys
import unicodedata

import yaml

JUMAN_DIR = "/usr/share/mecab/dic/juman"
IPADIC_NAMES = "/usr/share/mecab/dic/ipadic/Noun.name.csv"
UNIDIC_LEX = "/usr/share/mecab/dic/unidic/lex_3_1.csv"
PY_FAKER_PERSON = "/usr/lib/python3/dist-packages/faker/providers/person"
RB_FAKER_LOCALES = "/usr/share/rubygems-integration/all/gems/faker-*/lib/locales"

# How many names each program reads; the pools must hold at least these.
SURNAME_COUNT = 5000
GIVEN_NAME_COUNT = 846
FOREIGN_COUNT = 1751
# The files hold a margin beyond that; the dictionaries' tails are not worth shipping.
SURNAME_KEEP = 6000
GIVEN_NAME_KEEP = 1000
FOREIGN_KEEP = 1850

# A roster name holds 16 bytes and a rookie's name is surname + given name cut at 16 bytes:
# surnames of up to 4 characters and given names of up to 3 always fit whole (14 bytes).
SURNAME_MAX_CHARS = 4
GIVEN_NAME_MAX_CHARS = 3
FOREIGN_MAX_BYTES = 16

KANJI_NAME = re.compile(r"^[\u4e00-\u9fff々ヶ]+$")
KATAKANA_NAME = re.compile(r"^[ァ-ヴー]+$")
# Old transcriptions (ヂョン, ウヱスト, ヴヰ) that no club would print today.
ARCHAIC_KANA = set("ヰヱヲヮヵヶヂヅ")
# Spellings built like a surname: patronymic, Gaelic, Slavic, Germanic and English endings.
SURNAME_SHAPE = re.compile(
    r"^(mc|mac|o')|(sson|son|sen|ez|ski|sky|ov|ev|enko|ovich|ovic|vic|mann|man|berg|burg|"
    r"stein|ton|ley|ford|field|wood|worth|well|land|ham|ing|kins|ett|etti|elli|ini)$", re.I)


def hiragana(text):
    return "".join(chr(ord(c) - 0x60) if "ァ" <= c <= "ヶ" else c for c in text)


def cp932_len(name):
    return len(name.encode("cp932"))


# ---------------------------------------------------------------------------------------
# Men's given names. The dictionaries do not tag gender, so a name counts as a man's when its
# writing or its reading ends the way men's names end, and nothing in it marks a woman's name.

FEMALE_CHARS = set(
    "子美恵奈香江代枝乃菜花華絵穂紗沙綾彩麻亜愛舞咲姫梨莉璃瑠鈴蘭桜萌緒織詩歌瞳"
    "雪琴妙娘媛婦妃嬉衣可弓由百合"
)
# Endings that make a man's name whatever else it could be read as (太郎, 和夫, 大輔, 健一).
STRONG_MALE_LAST_CHARS = set("郎朗夫雄男彦介助輔太也哉弥蔵造吾悟平吉衛兵一二三次治司嗣之人")
MALE_LAST_CHARS = STRONG_MALE_LAST_CHARS | set(
    "祐佑亮大仁樹晃明昭博浩宏弘洋隆孝貴俊敏勝茂修勇勲学誠清健剛毅豊進稔勉徹登正雅行"
    "信義彰章昌秀英智哲敬康泰靖憲典範則久寿光功克己巳実達史志士文武斗翔亘旭道彬淳敦"
    "篤聡慎伸真善良利喜嘉順尚直潤純広紀和幸成臣朋満保守央元充栄寛裕"
)
FEMALE_READING_ENDINGS = ("こ", "み", "え", "よ", "な", "か", "の", "ほ", "ね", "ゆき", "さき",
                          "みき", "あき", "まき", "まい", "あい", "めい", "かおり", "ひかり",
                          "いずみ", "みどり", "あや", "さや", "まや", "りさ", "えり", "まり",
                          "ゆり", "あさ", "ちひろ", "まゆ", "りつ", "のぞみ", "やよい", "さえ")
MALE_READING_EXCEPTIONS = ("ゆたか", "つかさ", "たかし", "ひろみつ")
# One-character men's names are read as a word: まこと, しげる, つよし, いさむ, まなぶ.
MALE_SINGLE_READING_ENDINGS = ("し", "る", "む", "ぶ", "と", "ら", "ん", "う", "つ", "め",
                               "か", "く", "ぐ", "お")


def is_male_given_name(name, readings):
    if any(c in FEMALE_CHARS for c in name):
        return False
    if name[-1] in STRONG_MALE_LAST_CHARS:
        return True
    for reading in readings:
        if reading.endswith(FEMALE_READING_ENDINGS) and \
                not reading.endswith(MALE_READING_EXCEPTIONS):
            return False
    if len(name) == 1:
        return all(r.endswith(MALE_SINGLE_READING_ENDINGS) for r in readings)
    return name[-1] in MALE_LAST_CHARS


# ---------------------------------------------------------------------------------------
# Foreign surnames that evoke one well-known person (statesmen, artists, scientists, athletes,
# figures of religion or myth) rather than the ordinary people who carry them, and entries that
# are no surname at all (given names, bands, parties, words). A player must not read as one.
EXCLUDED_FOREIGN_NAMES = set("""
アイアコッカ アイヒマン アインシュタイン アウグスティヌス アガシ アキレス アクバル アサド アシモフ
アッティラ アップダイク アドルノ アナン アラファト アリスティド アルキメデス アンデルセン
アントニウス アンブロシウス イーストウッド イエス イゼトベゴビッチ イワニセビッチ ウォーホル
ウルバヌス ヴォルテール エッシャー エラスムス エリツィン エルメス エンクルマ エンゲルス オイラー
オイディプス オジャラン オルブライト ガウス ガウディ カーネギー カザルス カダフィ カミュ カラヤン
カルダン ガーファンクル ガンジー ガリレオ キッシンジャー キュリー キリスト ギングリッチ
クマラナトゥンガ クラフチュク クラプトン クリントン グロムイコ ケネディ ゲーデル ケストナー
ゲバラ ゴア ゴグ ゴダール ゴライアス ゴルバチョフ コロンブス サッチャー サハロフ サビンビ
サマランチ ザメンホフ サンプラス シアヌーク シーボルト シェイクスピア シェークスピア
シェーンベルク シェワルナゼ ジーコ ジュガーノフ シュニッツラー シュワルツコフ ジョブズ ショパン シナトラ
シヌヘ ジリノフスキー シャラ シューマン シラク スカルノ スキピオ スコセッシ スーチー
ステファヌス ストイコビッチ ストイチコフ ストライサンド ストラビンスキー スハルト スピルバーグ
スカルファロ セルバンテス ソクラテス ソロス タイソン ダーウィン タゴール チェーホフ
チャイコフスキー チャウシェスク チャップリン チャプリン チャーチル チューリング チョムスキ
チョムスキー ディケンズ テレシコワ デクエヤル デュマ トスカニーニ ドゥダエフ ドゴール
ドビュッシー ドミニクス トリュフォー トルドー ナイチンゲール ナザルバエフ ナブラチロワ ニクソン
ニュートン ネタニヤフ ネルー ノリエガ パーカーボウルズ パーレビー ハイドリヒ ハズブラトフ
パステルナーク ハビャリマナ パブロフ パバロッティ ハメネイ バラデュール バランシン ハリーファ
バルザック ピアフ ピカソ ピサロ ビスマルク ヒットラー ヒトラー ヒラリウス ヒンギス フーリエ
フェノロサ フェルメール フォイエルバッハ フセイン ブッシュ ブテレジ ブブカ プーシキン ブラームス
フルシチョフ ブレジネフ ブレヒト プレームチャンド フロイス フロイト プロコフィエフ ブロンテ
ベーブルース ベートーヴェン ベートーベン ベジャール ベネディクトゥス ベルルスコーニ ヘボン
ペレ ヘストン ボーヴォワール ボーマルシェ ホイジンガ ホーキング ホーネッカー ポーロ ボルヘス
ホメイニ ポピンズ マーラー マガリャンイス マクベス マグリット マッカートニー マドンナ
マハティール マホメット マラドーナ マルティヌス マンデラ ミケランジェロ ミッテラン ミロセビッチ
ムソリーニ ムッソリーニ ムバラク ムベキ ムンク メージャー メガワティ メッテルニヒ
メドベージェフ メンデルスゾーン モーツァルト モブツ ヤスパース ヤナーエフ ヤヌス ユークリッド
ユゴー ユング ラーマ ライシャワー ラビン ラフサンジャニ ランズベルギス リプケン リルケ
リュミエール ルーズベルト ルーベンス ルソー ルツコイ レーガン レーニン ロダン ワイツゼッカー
ワレサ ダーウイン リンカーン ワシントン ナポレオン ジェファーソン ジェファソン バッハ ヘンデル ゲーテ
シラー カント ヘーゲル マルクス スターリン トルストイ ドストエフスキー ダンテ ボッカッチョ ドガ
ゴッホ モネ ルノワール セザンヌ ミレー ラファエロ レンブラント ダリ エジソン ディズニー プレスリー
レノン ジョーダン マッケンロー カストロ ヒューストン コペルニクス パスカル デカルト ニーチェ
ワーグナー ドボルザーク ドヴォルザーク ドヴォルジャーク ドヴォルザーグ ハイドン シューベルト
リスト ベルディ プッチーニ ロッシーニ ロックフェラー ケインズ グリーンスパン カフカ ノーベル
ソシュール ゲイツ ビスコンティ シンドラー ハベル プリマコフ リトバルスキ スキラッチ クエール
ラスコーリニコフ マクゴナガル チャタレー ザッカーバーグ クルーグマン ストリンドベリ シャクルトン
スタハノフ ゴドゥノフ ネフスキー ピッコローミニ チェッリーニ プリーストリー ウルワース
エメリヤーエンコ クリンスマン ゼフィレッリ ハマースタイン パノフスキー ボロミーニ ミネリ ジフコフ
ジノビエフ ラマッチーニ リシツキー ルブリョフ ワイツマン ドジスン アルノルフィーニ ソビエスキー
ウィンケルマン エフトシェンコ ギーゼキング リガチョフ ルイシコフ マッケンゼン
ポト スマート チャンピ コス カーペンターズ フンシンペック リクード ピアノ スプリング シニア モノ ゴー ブル ハー ツイ
キムハー キムホク ノリト ホナサン ニセー カルピソ
イサベラ アメリタ ブリジタ マニュエル キアラ トレイシー リカルド ロジェ ジル レオン ビンセント
クリストス ジェルーン ラジブ ジェーン フランソワ フィリップ ペーター ハインリヒ ウィル ウィレム
ギョーム ジグムント エイブラハム ヨヘム フランツ ハインツ ヒューバート クリストファー
""".split())


# ---------------------------------------------------------------------------------------
# Readers of the package files.

def read_juman_ranked(kind):
    """Names tagged 人名:日本:<kind>:<rank> by Juman: {name: (rank, readings)}."""
    tag = re.compile(r"人名:日本:" + kind + r":(\d+):")
    names = {}
    for path in sorted(glob.glob(os.path.join(JUMAN_DIR, "*.csv"))):
        # A few entries of the auto-acquired files are not valid UTF-8; none of them is a
        # ranked name.
        with open(path, encoding="utf-8", errors="replace", newline="") as f:
            for row in csv.reader(f):
                if len(row) < 11:
                    continue
                match = tag.search(row[10])
                if not match:
                    continue
                rank = int(match.group(1))
                old_rank, readings = names.get(row[0], (rank, set()))
                readings.add(hiragana(row[9]))
                names[row[0]] = (min(rank, old_rank), readings)
    return names


def read_ipadic(kind):
    """Names tagged 人名,<kind> by IPAdic: {name: (lowest cost, readings)}."""
    names = {}
    with open(IPADIC_NAMES, encoding="euc_jp", newline="") as f:
        for row in csv.reader(f):
            if row[6] != "人名" or row[7] != kind:
                continue
            cost = int(row[3])
            old_cost, readings = names.get(row[0], (cost, set()))
            readings.add(hiragana(row[11]))
            names[row[0]] = (min(cost, old_cost), readings)
    return names


def read_unidic():
    """From UniDic: (kanji surname costs {name: cost},
    katakana names written as their own lemma {name: (cost, spelling)},
    spelling of every katakana name, variant transcriptions included {name: spelling})."""
    surname_costs, foreign, spellings = {}, {}, {}
    with open(UNIDIC_LEX, encoding="utf-8", newline="") as f:
        for row in csv.reader(f):
            if row[6] != "人名":
                continue
            cost = int(row[3])
            if row[7] == "姓":
                surname_costs[row[0]] = min(cost, surname_costs.get(row[0], cost))
                continue
            if row[7] != "一般" or "-" not in row[11]:
                continue
            kana, spelling = row[11].split("-", 1)
            if spelling == "外国":  # foreign, spelling unknown
                continue
            spellings.setdefault(row[0], spelling)
            # Only the entry written as its lemma: one name, not every transcription of it
            # (アンダーソン, アンダスン, アンダソン).
            if row[0] == kana and (row[0] not in foreign or cost < foreign[row[0]][0]):
                foreign[row[0]] = (cost, spelling)
    return surname_costs, foreign, spellings


def read_juman_known_foreign():
    """Katakana words that Juman holds as Wikipedia titles or as foreign persons' names."""
    known = set()
    for name, person_only in (("Wikipedia.csv", False), ("Noun.koyuu.csv", True)):
        with open(os.path.join(JUMAN_DIR, name), encoding="utf-8", errors="replace",
                  newline="") as f:
            for row in csv.reader(f):
                if not row or not KATAKANA_NAME.match(row[0]):
                    continue
                if not person_only or (len(row) > 10 and "人名:外国" in row[10]):
                    known.add(row[0])
    return known


def latin_key(spelling):
    plain = unicodedata.normalize("NFKD", spelling)
    plain = "".join(c for c in plain if not unicodedata.combining(c))
    return re.sub(r"[^a-z]", "", plain.lower())


def python_faker_locales():
    """Per locale of python3-fake-factory: (surname spellings, given-name spellings)."""
    for path in sorted(glob.glob(os.path.join(PY_FAKER_PERSON, "*", "__init__.py"))):
        with open(path, encoding="utf-8") as f:
            tree = ast.parse(f.read())
        surnames, given = set(), set()
        for node in ast.walk(tree):
            if not isinstance(node, ast.Assign):
                continue
            for target in node.targets:
                if not isinstance(target, ast.Name):
                    continue
                if target.id.startswith("last_names"):
                    into = surnames
                elif target.id.startswith("first_names"):
                    into = given
                else:
                    continue
                for leaf in ast.walk(node.value):
                    if isinstance(leaf, ast.Constant) and isinstance(leaf.value, str):
                        into.add(latin_key(leaf.value))
        yield surnames, given


def ruby_faker_locales():
    """Per locale file of ruby-faker: (surname spellings, given-name spellings)."""
    for locales in sorted(glob.glob(RB_FAKER_LOCALES)):
        paths = sorted(glob.glob(os.path.join(locales, "*.yml")) +
                       glob.glob(os.path.join(locales, "*", "name.yml")))
        for path in paths:
            with open(path, encoding="utf-8") as f:
                tree = yaml.safe_load(f)
            surnames, given = set(), set()
            stack = [tree]
            while stack:
                node = stack.pop()
                if not isinstance(node, dict):
                    continue
                for key, value in node.items():
                    if key == "name" and isinstance(value, dict):
                        for field, names in value.items():
                            if not isinstance(names, list):
                                continue
                            if field.startswith("last_name"):
                                into = surnames
                            elif field.endswith("first_name"):
                                into = given
                            else:
                                continue
                            into.update(latin_key(n) for n in names if isinstance(n, str))
                    stack.append(value)
            yield surnames, given


def count_locales():
    """In how many locale lists each spelling stands: ({spelling: n} surnames, given names)."""
    as_surname, as_given = {}, {}
    for locales in (python_faker_locales(), ruby_faker_locales()):
        for surnames, given in locales:
            for key in surnames - {""}:
                as_surname[key] = as_surname.get(key, 0) + 1
            for key in given - {""}:
                as_given[key] = as_given.get(key, 0) + 1
    return as_surname, as_given


# ---------------------------------------------------------------------------------------
# The pools.

def build_surnames(juman_surnames, juman_given, ipadic_surnames, unidic_surname_costs):
    pool, seen = [], set()
    no_cost = 1 << 30

    def take(name):
        if name in seen or not KANJI_NAME.match(name) or len(name) > SURNAME_MAX_CHARS:
            return
        seen.add(name)
        pool.append(name)

    for name in sorted(juman_surnames, key=lambda n: (juman_surnames[n][0], n)):
        take(name)
    # IPAdic gives thousands of surnames the same cost; UniDic's cost orders them.
    for name in sorted(ipadic_surnames,
                       key=lambda n: (ipadic_surnames[n][0],
                                      unidic_surname_costs.get(n, no_cost), n)):
        # IPAdic tags a few common given names as surnames (伸二); a ranked given name is
        # never taken as a surname.
        if name not in juman_given:
            take(name)
    return pool[:SURNAME_KEEP]


def build_given_names(juman_given, ipadic_given):
    pool, seen = [], set()
    for table in (juman_given, ipadic_given):
        for name in sorted(table, key=lambda n: (table[n][0], n)):
            if name in seen or not KANJI_NAME.match(name) or len(name) > GIVEN_NAME_MAX_CHARS:
                continue
            if is_male_given_name(name, table[name][1]):
                seen.add(name)
                pool.append(name)
    return pool[:GIVEN_NAME_KEEP]


def build_foreign(ipadic_surnames, ipadic_given, unidic_foreign, unidic_spellings,
                  as_surname, as_given, japanese_readings, juman_known):
    pool, seen = [], set()
    katakana_given = {n for n in ipadic_given if KATAKANA_NAME.match(n)}

    def surname_by_lists(name):
        """True or False when the lists know the name's spelling, None when they do not."""
        key = latin_key(unidic_spellings.get(name, ""))
        surname, given = as_surname.get(key, 0), as_given.get(key, 0)
        if surname == 0 and given == 0:
            return None
        # Many surnames are given names somewhere too (Wilson, Nelson, Thomas); a spelling is
        # a surname unless given-name lists outnumber surname lists more than twice (Albert,
        # David, John).
        return 2 * surname >= given

    def take(name):
        if not KATAKANA_NAME.match(name) or len(name) < 2 or set(name) & ARCHAIC_KANA:
            return
        if cp932_len(name) > FOREIGN_MAX_BYTES:
            return
        # The same surname in two transcriptions (ウイルソン, ウィルソン) is one name.
        identity = latin_key(unidic_spellings.get(name, "")) or name
        if identity in seen:
            return
        # Read like a Japanese name (ナカムラ, サトウ): a Japanese name written in katakana.
        if hiragana(name) in japanese_readings or name in EXCLUDED_FOREIGN_NAMES:
            return
        if surname_by_lists(name) is False:
            return
        seen.add(identity)
        pool.append(name)

    ipadic_order = sorted(ipadic_surnames, key=lambda n: (ipadic_surnames[n][0], n))
    unidic_order = sorted(unidic_foreign, key=lambda n: (unidic_foreign[n][0], n))
    # First the names that a dictionary tags as surnames and the lists confirm, then the
    # confirmed ones that UniDic knows, then the other tagged surnames.
    for name in ipadic_order:
        if surname_by_lists(name):
            take(name)
    for name in unidic_order:
        if surname_by_lists(name):
            take(name)
    for name in ipadic_order:
        if surname_by_lists(name) is None and name not in katakana_given:
            take(name)
    # Last, names that nothing tags as a surname but that are built like one (McQueen,
    # Bamford, Kovalenko). A name that Juman holds on its own, from Wikipedia titles or as a
    # foreign person, is the well-known bearer's name and stays out.
    for name in unidic_order:
        spelling = unidic_foreign[name][1].replace(" ", "")
        if surname_by_lists(name) is None and SURNAME_SHAPE.search(spelling) and \
                name not in katakana_given and name not in juman_known:
            take(name)
    return pool[:FOREIGN_KEEP]


def write_pool(path, names, need):
    if len(names) < need:
        sys.exit(f"{path}: only {len(names)} names, {need} needed")
    # Replace the pool only once the new one is complete.
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        for name in names:
            f.write(name.encode("cp932") + b"\n")
    os.replace(tmp, path)
    print(f"{path}: {len(names)} names")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=os.path.normpath(os.path.join(
                            os.path.dirname(os.path.abspath(__file__)), "..", "data")),
                        help="directory to write the pools to (default: data/)")
    args = parser.parse_args()

    for path in (JUMAN_DIR, IPADIC_NAMES, UNIDIC_LEX, PY_FAKER_PERSON):
        if not os.path.exists(path):
            sys.exit(f"missing {path}; see the usage at the top of {sys.argv[0]}")
    if not glob.glob(RB_FAKER_LOCALES):
        sys.exit(f"missing {RB_FAKER_LOCALES}; see the usage at the top of {sys.argv[0]}")

    juman_surnames = read_juman_ranked("姓")
    juman_given = read_juman_ranked("名")
    ipadic_surnames = read_ipadic("姓")
    ipadic_given = read_ipadic("名")
    unidic_surname_costs, unidic_foreign, unidic_spellings = read_unidic()
    as_surname, as_given = count_locales()

    japanese_readings = set()
    for table in (juman_surnames, juman_given, ipadic_surnames, ipadic_given):
        for name, (_, readings) in table.items():
            if not KATAKANA_NAME.match(name):
                japanese_readings |= readings

    surnames = build_surnames(juman_surnames, juman_given, ipadic_surnames, unidic_surname_costs)
    given = build_given_names(juman_given, ipadic_given)
    foreign = build_foreign(ipadic_surnames, ipadic_given, unidic_foreign, unidic_spellings,
                            as_surname, as_given, japanese_readings, read_juman_known_foreign())

    write_pool(os.path.join(args.out, "SEdata.txt"), surnames, SURNAME_COUNT)
    write_pool(os.path.join(args.out, "NAdata.txt"), given, GIVEN_NAME_COUNT)
    write_pool(os.path.join(args.out, "importgen.txt"), foreign, FOREIGN_COUNT)


if __name__ == "__main__":
    main()

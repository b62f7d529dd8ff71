#!/usr/bin/env python3
"""Opens the page of `league view` for a league 200 seasons old in headless Chromium, from disk
with the network off.

A league is created, renamed and played for a few seasons with the generators, the clubs' moves
and the season run in a temporary directory; its history is then given the seasons before them,
so that the page carries the weight of a league 200 seasons old without playing them all. The
page is checked for its size and element count against the goals (its load time is printed, not
judged: a busy machine would make that check fail for nothing; bench-view reports it), console errors,
the league's name, the clubs' rank and strength charts, navigation from the overview to a club, a player (with why each season
changed his points), a prospect and back, and
the prospect table's sort and filter. The screenshots are kept beside the given path.

usage: browser_view_test.py LEAGUEGEN AGERUN ROOKIEGEN IMPORTGEN LEAGUE DATA_DIR SCREENSHOT
Exit status 0 on success, 1 on a failed check, 77 when Chromium or its driver is not installed.
"""
import base64
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

SKIP = 77
CLUB_MEASURES = 34
SEASONS = 200
CHARTED = 100  # the seasons the club charts draw
PLAYED = 4
LEAGUE_NAME = "北斗リーグ"
# The page's goals at 200 seasons.
MOST_BYTES = 5_000_000
MOST_ELEMENTS = 60_000


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def run(args, cwd, locale="C"):
    result = subprocess.run(args, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            env={"LANG": locale, "LC_ALL": locale, "PATH": os.environ.get("PATH", "")})
    check(result.returncode == 0, "%s failed: %s" % (args[0], result.stderr.decode(errors="replace")))
    return result.stdout


def add_past_seasons(path, seasons):
    """Gives the history the seasons before the ones played: every season record of the first
    played season is repeated for each earlier season under a player of that time (a name no
    living player has, a new one every 15 seasons), and the lines played move on by as many
    seasons. The living players' careers stay as they were played."""
    with open(path, "rb") as f:
        lines = f.read().splitlines(keepends=True)
    template = [l.split(b" ") for l in lines if l.split(b" ")[1] == b"1" and l.split(b" ")[3] == b"season"]
    check(template, "no season in the history to repeat")
    past = []
    for season in range(1, seasons + 1):
        for i, fields in enumerate(template):
            line = list(fields)
            line[1] = str(season).encode()
            line[6] = ("往年%d_%d" % (i, season // 15)).encode("cp932")
            past.append(b" ".join(line))
    played = []
    for line in lines:
        fields = line.split(b" ")
        fields[1] = str(int(fields[1]) + seasons).encode()
        played.append(b" ".join(fields))
    # Creations of the founding come first, then the past, then what was played after it.
    founding = [l for l in played if int(l.split(b" ")[1]) == seasons]
    later = [l for l in played if int(l.split(b" ")[1]) > seasons]
    with open(path, "wb") as f:
        f.write(b"".join(founding + past + later))


def contents(directory):
    files = {}
    for name in os.listdir(directory):
        # The transaction's own hidden files come and go with every run.
        if name.startswith(".league") or not os.path.isfile(os.path.join(directory, name)):
            continue
        with open(os.path.join(directory, name), "rb") as f:
            files[name] = f.read()
    return files


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebDriver:
    def __init__(self, port):
        self.base = "http://127.0.0.1:%d" % port
        self.session = None

    def call(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=120) as response:
                return json.loads(response.read().decode())["value"]
        except urllib.error.HTTPError as e:
            fail("WebDriver %s %s: %s" % (method, path, e.read().decode(errors="replace")))

    def ready(self):
        try:
            with urllib.request.urlopen(self.base + "/status", timeout=5) as response:
                return json.loads(response.read().decode())["value"].get("ready", False)
        except (urllib.error.URLError, ConnectionError, OSError):
            return False

    def start(self, chromium):
        args = ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--window-size=1400,1000",
                # Network off: every host name fails to resolve and every proxied request goes
                # nowhere, so a page that reached out would show a console error.
                "--host-resolver-rules=MAP * ~NOTFOUND", "--proxy-server=127.0.0.1:9",
                "--proxy-bypass-list=<-loopback>"]
        capabilities = {"browserName": "chrome",
                        "goog:chromeOptions": {"binary": chromium, "args": args},
                        "goog:loggingPrefs": {"browser": "ALL"}}
        value = self.call("POST", "/session", {"capabilities": {"alwaysMatch": capabilities}})
        self.session = value["sessionId"]

    def go(self, url):
        self.call("POST", "/session/%s/url" % self.session, {"url": url})

    def js(self, script):
        return self.call("POST", "/session/%s/execute/sync" % self.session, {"script": script, "args": []})

    def browser_log(self):
        return self.call("POST", "/session/%s/se/log" % self.session, {"type": "browser"})

    def screenshot(self):
        return base64.b64decode(self.call("GET", "/session/%s/screenshot" % self.session))

    def quit(self):
        if self.session:
            self.call("DELETE", "/session/%s" % self.session)


def severe(entries):
    return [e for e in entries if e.get("level") == "SEVERE"]


def wait_for(driver, script, what):
    """Waits until the script returns a true value: navigation by a link or history.back() ends
    in an event the page handles after the call that started it returns."""
    deadline = time.monotonic() + 60
    while True:
        value = driver.js(script)
        if value:
            return value
        check(time.monotonic() < deadline, "timed out waiting for " + what)
        time.sleep(0.05)


VISIBLE = "const visible = id => { const e = document.getElementById(id); return !!e && e.getClientRects().length > 0; };"


def load_seconds(driver, url):
    """The browser's own time from the start of navigation to the end of the load event."""
    driver.go("about:blank")
    driver.go(url)
    return wait_for(driver, "const n = performance.getEntriesByType('navigation')[0];"
                    "return n && n.loadEventEnd > 0 ? n.loadEventEnd / 1000 : null;", "the load event")


def main():
    leaguegen, agerun, rookiegen, importgen, league, data_dir, screenshot = sys.argv[1:8]
    chromium = shutil.which("chromium")
    chromedriver = shutil.which("chromedriver")
    if not chromium or not chromedriver:
        print("SKIP: chromium or chromedriver is not installed")
        return SKIP

    with tempfile.TemporaryDirectory(prefix="league-view-") as work:
        for name in ("teamdata.txt", "SEdata.txt", "NAdata.txt", "importgen.txt"):
            shutil.copy(os.path.join(data_dir, name), work)
        open(os.path.join(work, "data.txt"), "w").close()
        run([league, "rename", LEAGUE_NAME], work, locale="C.UTF-8")
        run([leaguegen], work)
        for _ in range(PLAYED):
            for step in ([rookiegen], [importgen], [league, "moves"], [agerun]):
                run(step, work)
        add_past_seasons(os.path.join(work, "history.txt"), SEASONS - PLAYED)
        before = contents(work)
        printed = run([league, "view"], work).decode().strip()
        page = os.path.join(work, "league.html")
        check(printed == os.path.realpath(page), "league view printed %r, not the page's path" % printed)
        after = contents(work)
        check(after.pop("league.html", None) is not None, "league view wrote no league.html")
        check(after == before, "league view changed the league's files")
        size = os.path.getsize(page)
        check(size <= MOST_BYTES, "the page is %d bytes, more than %d" % (size, MOST_BYTES))

        port = free_port()
        driver_process = subprocess.Popen([chromedriver, "--port=%d" % port], stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL)
        driver = WebDriver(port)
        try:
            deadline = time.monotonic() + 60
            while not driver.ready():
                check(driver_process.poll() is None, "chromedriver ended early")
                check(time.monotonic() < deadline, "chromedriver did not become ready")
                time.sleep(0.1)
            driver.start(chromium)
            url = "file://" + page
            # The best of three loads: the figure a busy machine disturbs least. It is reported, not
            # judged, as every time here is.
            load = min(load_seconds(driver, url) for _ in range(3))
            check(severe(driver.browser_log()) == [], "console errors on the league page")

            facts = driver.js(VISIBLE + """
                return {
                  title: document.title,
                  heading: document.querySelector('header h1').textContent,
                  elements: document.getElementsByTagName('*').length,
                  resources: performance.getEntriesByType('resource').length,
                  clubs: document.querySelectorAll('section.club').length,
                  clubLinks: document.querySelectorAll('nav a.club-link').length,
                  rostered: document.querySelectorAll('section.club table.roster a[href]').length,
                  measureRows: document.querySelectorAll('table.measures tr:not(.strength):not(.seasons-first)').length - 1,
                  strength: [...document.querySelectorAll('table.measures tr.strength td')].map(td => td.className),
                  ranked: [...document.querySelectorAll('table.measures tr:not(.seasons-first)')].slice(1).map(
                      r => [...r.querySelectorAll('td sup')].map(s => +s.textContent).sort().join('')),
                  firstsRow: [...document.querySelectorAll('table.measures tr.seasons-first td')].slice(1).map(
                      td => +td.textContent),
                  charts: [...document.querySelectorAll('figure.club-charts svg.club-chart')].map(svg => {
                      const box = svg.getBoundingClientRect();
                      return {cls: svg.getAttribute('class'), width: box.width, height: box.height,
                              lines: [...svg.querySelectorAll('polyline')].map(p => {
                                  const b = p.getBoundingClientRect();
                                  return {points: p.getAttribute('points').trim().split(/\\s+/).length,
                                          // A club that kept its rank draws a flat line: no height, full width.
                                          stroke: getComputedStyle(p).stroke, drawn: b.width > box.width / 2};}),
                              ranks: [...svg.querySelectorAll('text.value-tick')].sort(
                                  (a, b) => a.getBoundingClientRect().top - b.getBoundingClientRect().top).map(t => t.textContent)};}),
                  legend: [...document.querySelectorAll('figure.club-charts .club-legend li')].map(li => li.textContent),
                  clubNames: [...document.querySelectorAll('table.measures th.club')].map(th => th.textContent),
                  clubNamesWhole: [...document.querySelectorAll('table.measures th.club')].every(
                      th => th.scrollWidth <= th.clientWidth),
                  homeVisible: visible('home'),
                  clubVisible: visible('club-0'),
                  fontFamily: getComputedStyle(document.body).fontFamily,
                };""")
            print("page at %d seasons: %d bytes, %d elements, loaded in %.3f s" % (SEASONS, size, facts["elements"], load))
            check(facts["title"] == LEAGUE_NAME and facts["heading"] == LEAGUE_NAME, "the league's name: %r" % facts)
            check(facts["elements"] <= MOST_ELEMENTS, "%d elements" % facts["elements"])
            check(facts["resources"] == 0, "the page loaded %d resources" % facts["resources"])
            check(facts["clubs"] == 6 and facts["clubLinks"] == 6, "six clubs: %r" % facts)
            check(facts["rostered"] == 336, "336 rostered players: %d" % facts["rostered"])
            check(facts["measureRows"] == CLUB_MEASURES, "a row per club measure: %d" % facts["measureRows"])
            check(facts["strength"][0] == "name" and "r1" in facts["strength"],
                  "the clubs ranked by one strength: %r" % facts["strength"])
            # Ties share a rank, so a row holds ranks from 1 to 6 with no gap after a tie.
            check(all(r.startswith("1") and len(r) == 6 for r in facts["ranked"]), "ranks: %r" % facts["ranked"])
            # One chart of the clubs' ranks and one of their strength, a line per club in its own
            # colour, over the last CHARTED seasons; the legend counts the seasons first over all.
            charts = facts["charts"]
            check([c["cls"] for c in charts] == ["club-chart ranks", "club-chart strength"], "the club charts: %r" % charts)
            for chart in charts:
                check(chart["width"] > 600 and chart["height"] > 150, "the %s chart is shown: %r" % (chart["cls"], chart))
                lines = chart["lines"]
                check([l["points"] for l in lines] == [min(SEASONS, CHARTED)] * 6 and all(l["drawn"] for l in lines),
                      "six lines of the last seasons in %s: %r" % (chart["cls"], lines))
                check(len({l["stroke"] for l in lines}) == 6, "six colours in %s: %r" % (chart["cls"], lines))
            check(charts[0]["ranks"] == ["%d位" % r for r in range(1, 7)], "ranks 1 to 6 down: %r" % charts[0]["ranks"])
            firsts = facts["firstsRow"]
            check(len(firsts) == 6 and sum(firsts) >= SEASONS and max(firsts) <= SEASONS, "seasons first: %r" % firsts)
            check(facts["legend"] == ["%s 首位 %d季" % (name, n) for name, n in zip(facts["clubNames"], firsts)],
                  "the legend names the clubs and their seasons first: %r" % facts["legend"])
            check(facts["clubNamesWhole"], "a club's name is cut in the comparison")
            check(facts["homeVisible"] and not facts["clubVisible"], "the overview alone shows first")
            check(facts["fontFamily"].index("IPAGothic") < facts["fontFamily"].index("sans-serif"),
                  "Japanese fonts before the generic family")
            with open(screenshot, "wb") as out:
                out.write(driver.screenshot())
            # Pointing at a club in the legend brings its lines forward and fades the others.
            focus = driver.js("""
                const li = document.querySelectorAll('.club-legend li')[2];
                li.dispatchEvent(new MouseEvent('mouseenter'));
                const seen = [...document.querySelectorAll('svg.club-chart.ranks polyline')].map(p => +getComputedStyle(p).opacity);
                li.dispatchEvent(new MouseEvent('mouseleave'));
                const after = [...document.querySelectorAll('svg.club-chart.ranks polyline')].map(p => +getComputedStyle(p).opacity);
                return {seen, after};""")
            check(focus["seen"][2] == 1 and all(o < 0.5 for i, o in enumerate(focus["seen"]) if i != 2)
                  and focus["after"] == [1] * 6, "the legend brings a club forward: %r" % focus)

            # Overview -> a club -> one of its players -> back to the club, by the page's links.
            driver.js("document.querySelector('nav a.club-link').click()")
            wait_for(driver, VISIBLE + "return visible('club-0') && !visible('home');", "the club page")
            header = driver.js("window.scrollTo(0, 2000); return document.querySelector('header').getBoundingClientRect().top;")
            check(header == 0, "the header scrolled away: %r" % header)
            anchor = driver.js("const a = document.querySelector('#club-0 table.roster a[href]'); a.click();"
                               "return a.getAttribute('href');")
            player = wait_for(driver, VISIBLE + """
                const page = document.getElementById('player');
                if (!visible('player') || location.hash != arguments[0]) return null;
                return {
                  homeVisible: visible('home'), clubVisible: visible('club-0'),
                  name: page.querySelector('h2').textContent,
                  place: page.querySelector('p.place').textContent,
                  historyRows: page.querySelectorAll('table.history tr').length - 1,
                  multiples: page.querySelectorAll('.multiples svg').length,
                  letters: [...page.querySelectorAll('.multiples svg')[0].querySelectorAll('text.tick')].map(t => t.textContent),
                  band: page.querySelectorAll('figure.projection svg polygon.band').length,
                  moves: page.querySelectorAll('ul.moves li').length,
                  why: [...page.querySelectorAll('table.why tr')].slice(1).map(r => [...r.cells].map(c => c.textContent)),
                  whySummary: (page.querySelector('p.why-summary') || {}).textContent,
                };""".replace("arguments[0]", json.dumps(anchor)), "the player page")
            check(not player["homeVisible"] and not player["clubVisible"], "the player page shows alone: %r" % player)
            check(player["place"].startswith("港南") or "軍" in player["place"], "his place: %r" % player)
            check("番" not in player["place"] and "(枠" in player["place"], "his slot reads as a place: %r" % player)
            check(player["historyRows"] >= 1 and player["moves"] >= 1, "his history and moves: %r" % player)
            check(player["multiples"] == 7, "a chart per rating of a fielder: %r" % player)
            check(all(l in player["letters"] for l in "EDCBAS"), "the rating charts read in letters: %r" % player)
            check(player["band"] == 1, "his projection band: %r" % player)
            # Why he changed: a line per season after his first record, each change split into
            # what his age made likely and chance, and the career summed up above them.
            why = player["why"]
            check(len(why) == player["historyRows"] - 1, "a why line per season: %r" % why)
            for season, age, actual, expected, chance in why:
                check(abs(float(expected) + float(chance) - int(actual)) <= 0.1 + 1e-9,
                      "expected plus chance is the change: %r" % [season, actual, expected, chance])
            summary = player["whySummary"] or ""
            check(summary.startswith("%d シーズンで成長曲線より " % len(why)) and
                  ("実際 %+d" % sum(int(r[2]) for r in why)).replace("+0", "0") in summary,
                  "the career's why: %r" % summary)
            check(severe(driver.browser_log()) == [], "console errors on the player page")
            base, ext = os.path.splitext(screenshot)
            with open(base + "-player" + ext, "wb") as out:
                out.write(driver.screenshot())
            driver.js("history.back()")
            wait_for(driver, VISIBLE + "return visible('club-0') && !visible('player');", "the club page again")

            # The prospects: sorted by points, filtered by kind, and one prospect's page.
            driver.js("document.querySelector('nav a[href=\"#prospects\"]').click()")
            wait_for(driver, VISIBLE + "return visible('prospects');", "the prospect table")
            table = driver.js("""
                const th = document.querySelector('#prospects th[data-key=points]');
                const points = () => [...document.querySelectorAll('#prospects tbody tr')].map(r => +r.dataset.points);
                th.click();
                const down = points();
                th.click();
                const up = points();
                const kind = document.querySelector('#prospects select[name=kind]');
                kind.value = '投手';
                kind.dispatchEvent(new Event('input', {bubbles: true}));
                const shown = [...document.querySelectorAll('#prospects tbody tr')].filter(r => !r.hidden);
                return {down, up, rows: down.length, shown: shown.length,
                        kinds: [...new Set(shown.map(r => r.dataset.kind))],
                        letters: document.querySelectorAll('#prospects td.codes span[class^=g]').length,
                        links: document.querySelectorAll('#prospects td.name a[href^="#q"]').length};""")
            check(table["rows"] > 0, "no prospects after %d seasons" % PLAYED)
            check(table["down"] == sorted(table["down"], reverse=True), "sorted by points, most first: %r" % table["down"])
            check(table["up"] == sorted(table["up"]), "sorted by points, fewest first: %r" % table["up"])
            check(0 < table["shown"] < table["rows"] and table["kinds"] == ["投手"], "the kind filter: %r" % table)
            check(table["letters"] >= 6 * table["rows"] and table["links"] == table["rows"], "letters and links: %r" % table)
            driver.js("document.querySelector('#prospects tbody tr:not([hidden]) td.name a').click()")
            prospect = wait_for(driver, VISIBLE + """
                if (!visible('player') || !location.hash.startsWith('#q')) return null;
                const page = document.getElementById('player');
                return {band: page.querySelectorAll('figure.projection svg polygon.band').length,
                        multiples: page.querySelectorAll('.multiples svg').length,
                        place: page.querySelector('p.place').textContent};""", "the prospect's page")
            check(prospect["band"] == 1 and prospect["multiples"] == 6, "the prospect's page: %r" % prospect)
            driver.js("history.back()")
            wait_for(driver, VISIBLE + "return visible('prospects') && !visible('player');", "the prospect table again")
            driver.js("document.querySelector('header h1 a').click()")
            wait_for(driver, VISIBLE + "return visible('home');", "the overview again")
            check(severe(driver.browser_log()) == [], "console errors while navigating")
        finally:
            driver.quit()
            driver_process.terminate()
            driver_process.wait()
    print("browser view test passed; screenshots at " + screenshot)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Opens the page of `league view` in headless Chromium, from disk with the network off.

A league is created and played for three seasons in a temporary directory; the page is checked
for console errors, six clubs, 336 rostered players, a chart per club measure, and a player page
with his history and projection band. The screenshot is kept at the given path.

usage: browser_view_test.py LEAGUEGEN AGERUN LEAGUE DATA_DIR SCREENSHOT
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


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def run(args, cwd):
    result = subprocess.run(args, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            env={"LANG": "C", "LC_ALL": "C", "PATH": os.environ.get("PATH", "")})
    check(result.returncode == 0, "%s failed: %s" % (args[0], result.stderr.decode(errors="replace")))


def contents(directory):
    files = {}
    for name in os.listdir(directory):
        # The transaction's own hidden files come and go with every run.
        if name.startswith(".league-") or not os.path.isfile(os.path.join(directory, name)):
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


def main():
    leaguegen, agerun, league, data_dir, screenshot = sys.argv[1:6]
    chromium = shutil.which("chromium")
    chromedriver = shutil.which("chromedriver")
    if not chromium or not chromedriver:
        print("SKIP: chromium or chromedriver is not installed")
        return SKIP

    with tempfile.TemporaryDirectory(prefix="league-view-") as work:
        for name in ("teamdata.txt", "SEdata.txt", "NAdata.txt"):
            shutil.copy(os.path.join(data_dir, name), work)
        open(os.path.join(work, "data.txt"), "w").close()
        run([leaguegen], work)
        for _ in range(3):
            run([agerun], work)
        before = contents(work)
        run([league, "view"], work)
        page = os.path.join(work, "league.html")
        after = contents(work)
        check(after.pop("league.html", None) is not None, "league view wrote no league.html")
        check(after == before, "league view changed the league's files")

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
            driver.go(url)
            check(driver.js("return document.readyState") == "complete", "the page did not finish loading")
            check(severe(driver.browser_log()) == [], "console errors on the league page")

            facts = driver.js("""
                const visible = e => e.getClientRects().length > 0;
                return {
                  scripts: document.scripts.length,
                  resources: performance.getEntriesByType('resource').length,
                  clubs: document.querySelectorAll('section.club').length,
                  clubLinks: document.querySelectorAll('nav a.club-link').length,
                  rostered: document.querySelectorAll('section.club table.roster a[href]').length,
                  players: document.querySelectorAll('section.player').length,
                  charts: [...document.querySelectorAll('figure.measure svg')].map(
                      s => s.querySelectorAll('g.bar').length),
                  homeVisible: visible(document.getElementById('home')),
                  clubVisible: visible(document.querySelector('section.club')),
                  fontFamily: getComputedStyle(document.body).fontFamily,
                };""")
            check(facts["scripts"] == 0, "the page needs no script")
            check(facts["resources"] == 0, "the page loaded %d resources" % facts["resources"])
            check(facts["clubs"] == 6 and facts["clubLinks"] == 6, "six clubs: %r" % facts)
            check(facts["rostered"] == 336, "336 rostered players: %d" % facts["rostered"])
            check(facts["players"] == 336, "a page per player: %d" % facts["players"])
            check(facts["charts"] == [6] * CLUB_MEASURES, "a six-bar chart per club measure: %r" % facts["charts"])
            check(facts["homeVisible"] and not facts["clubVisible"], "the overview alone shows first")
            check(facts["fontFamily"].index("IPAGothic") < facts["fontFamily"].index("sans-serif"),
                  "Japanese fonts before the generic family")
            with open(screenshot, "wb") as out:
                out.write(driver.screenshot())

            # A fielder of the first club, from his club's page.
            driver.go(url + "#club-0")
            anchor = driver.js("""
                const club = document.getElementById('club-0');
                if (club.getClientRects().length == 0) return null;
                return club.querySelector('table.roster a[href]').getAttribute('href');""")
            check(anchor is not None, "the club page does not show")
            driver.go(url + anchor)
            player = driver.js("""
                const page = document.getElementById(arguments[0] || location.hash.slice(1));
                const chart = page.querySelector('figure.history svg polyline');
                return {
                  visible: page.getClientRects().length > 0,
                  homeVisible: document.getElementById('home').getClientRects().length > 0,
                  historyPoints: chart ? chart.getAttribute('points').trim().split(/\\s+/).length : 0,
                  historyRows: page.querySelectorAll('table.history tr').length - 1,
                  band: page.querySelectorAll('figure.projection svg polygon.band').length,
                  median: page.querySelectorAll('figure.projection svg polyline').length,
                };""")
            check(player["visible"] and not player["homeVisible"], "the player page shows alone: %r" % player)
            # Created at season 0, then three seasons.
            check(player["historyPoints"] == 4 and player["historyRows"] == 4, "his history: %r" % player)
            check(player["band"] == 1 and player["median"] >= 1, "his projection band: %r" % player)
            check(severe(driver.browser_log()) == [], "console errors on the player page")
            base, ext = os.path.splitext(screenshot)
            with open(base + "-player" + ext, "wb") as out:
                out.write(driver.screenshot())
        finally:
            driver.quit()
            driver_process.terminate()
            driver_process.wait()
    print("browser view test passed; screenshots at " + screenshot)
    return 0


if __name__ == "__main__":
    sys.exit(main())

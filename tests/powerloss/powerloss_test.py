#!/usr/bin/env python3
"""Power cuts at every instant of the runs that change a league.

Each run (agerun, rookiegen, league sign, league season 1, league undo, league retire of a rostered
player, league config retirement-age 39, one after the other on a league made as a keeper makes
one) is traced by the preloaded recorder; replay.py then builds the trees a crash after each of its
calls could leave, runs `league log` in each (it recovers an interrupted run first and changes
nothing a keeper sees), and requires the league to be exactly as before the run or exactly as after
it, with the same log, and then usable: `league check`, `teamscan` and `league undo` succeed. Every
crash point of every run is checked, even after a failure, and each run's line counts the trees a
crash could leave and those that were bad.

With --missing-flush the harness proves itself: the `league sign` run is replayed with one flush
taken out of its trace at a time, until one whose absence lets a crash leave a league that is
neither; finding none is a failure, since the replay could then not catch a missing flush. A bad
tree the whole trace can leave already does not count: it proves nothing about the flush.

usage: powerloss_test.py [--missing-flush] IOTRACE LEAGUEGEN AGERUN ROOKIEGEN TEAMSCAN LEAGUE
Exit status 0 on success, 1 on a failure.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import replay  # noqa: E402

# Random fates per crash point, beyond the fixed ones; the whole test stays within minutes.
SAMPLES = 12


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def run(args, cwd, env=None):
    r = subprocess.run(args, cwd=cwd, capture_output=True, env=env or replay.ENV)
    if r.returncode != 0:
        fail("%s exited %d: %s" % (" ".join(args), r.returncode, r.stderr.decode(errors="replace")))
    return r.stdout


def fields(line):
    return line.split()


def sign_command(league, cwd):
    """Signs the newest prospect for the first-squad player of his kind in club 1."""
    prospects = run([league, "prospects"], cwd).split(b"\n")
    squad = run([league, "show", "1", "--squad", "1"], cwd).split(b"\n")
    if len(prospects) < 2 or len(squad) < 18:
        fail("no prospect or no full squad to sign for")
    prospect = fields(prospects[1])
    pitcher = prospect[1] == "投手".encode("cp932")
    # The table lists 16 fielders, then 12 pitchers.
    return [league, "sign", prospect[2], "--for", fields(squad[17 if pitcher else 1])[4]]


def retire_command(league, cwd):
    """Retires the second fielder of club 1's first squad, whom the signing leaves in his slot."""
    club = run([league, "show", "1"], cwd).split(b"\n")
    if len(club) < 3:
        fail("club 1 has no second player to retire")
    return [league, "retire", fields(club[2])[4]]


class Traced:
    """One run of a command in the league, traced, with copies of the league before and after."""

    def __init__(self, name, args, league_dir, work, iotrace):
        self.name = name
        self.before = os.path.join(work, name + "-before")
        self.after = os.path.join(work, name + "-after")
        self.trace = os.path.join(work, name + ".trace")
        shutil.copytree(league_dir, self.before, symlinks=True)
        env = dict(replay.ENV, LD_PRELOAD=iotrace, IOTRACE_LOG=self.trace,
                   IOTRACE_ROOT=os.path.realpath(league_dir))
        run(args, league_dir, env)
        shutil.copytree(league_dir, self.after, symlinks=True)

    def replay(self, league, teamscan, work, samples, drop=()):
        scratch = tempfile.mkdtemp(prefix="replay-", dir=work)
        r = replay.Replay(self.before, self.after, self.trace, [league, "log"],
                          [[league, "check"], [teamscan], [league, "undo"]], scratch, samples=samples, drop=drop)
        return r


def make_league(top, leaguegen, league):
    run([league, "new", "league"], top)
    league_dir = os.path.join(top, "league")
    run([leaguegen], league_dir)
    return league_dir


def scratch_root():
    # Crash states are written and removed by the thousand; memory is the place for them.
    return "/dev/shm" if os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK) else None


def check_runs(iotrace, leaguegen, agerun, rookiegen, teamscan, league, work):
    league_dir = make_league(work, leaguegen, league)
    failures = []
    steps = [("agerun", lambda: [agerun]), ("rookiegen", lambda: [rookiegen]),
             ("sign", lambda: sign_command(league, league_dir)), ("season", lambda: [league, "season", "1"]),
             ("undo", lambda: [league, "undo"]), ("retire", lambda: retire_command(league, league_dir)),
             ("config", lambda: [league, "config", "retirement-age", "39"])]
    for name, command in steps:
        traced = Traced(name, command(), league_dir, work, iotrace)
        r = traced.replay(league, teamscan, work, SAMPLES)
        unexplained = r.check_explains_after()
        if unexplained:
            fail("%s: the trace does not give the directory the run left (a call went unrecorded): %s" %
                 (name, " ".join(unexplained)))
        started = time.monotonic()
        problem = r.run(stop_at_first=False)
        counts = replay.stats(replay.read_trace(traced.trace))
        print("%-9s %4d calls, %2d flushes, %5d crash states checked in %.0f s%s" % (
            name, len(r.calls), sum(counts[f] for f in replay.FLUSHES), r.checked, time.monotonic() - started,
            "" if problem is None else ": FAILED, %d of them bad, after %d of the calls" % (r.bad, len(r.bad_points))))
        if problem:
            failures.append("%s:\n%s" % (name, problem))
    if failures:
        fail("a crash leaves a league that is neither as before nor as after the run\n" + "\n".join(failures))


def check_missing_flush(iotrace, leaguegen, rookiegen, teamscan, league, work):
    league_dir = make_league(work, leaguegen, league)
    run([rookiegen], league_dir)
    traced = Traced("sign", sign_command(league, league_dir), league_dir, work, iotrace)
    flushes = replay.flush_targets(replay.read_trace(traced.trace))
    if not flushes:
        fail("the traced run made no flush at all")
    whole = traced.replay(league, teamscan, work, 0)
    whole.run(stop_at_first=False)
    known = whole.bad_trees()
    if known:
        print("with every flush in the trace, %d of %d crash states are bad already; they do not count below" %
              (len(known), whole.checked))
    for i, what in sorted(flushes.items()):
        r = traced.replay(league, teamscan, work, 0, drop={i})
        problem = r.run(known=known)
        print("without call %d, the %s: %d crash states, %s" % (i + 1, what, r.checked,
                                                               "a failure found" if problem else "no failure"))
        if problem:
            print(problem)
            return
    fail("no flush of the run, taken out of its trace, lets a crash damage the league: the replay "
         "cannot catch a missing flush")


def main(argv):
    missing_flush = len(argv) > 1 and argv[1] == "--missing-flush"
    args = argv[2:] if missing_flush else argv[1:]
    if len(args) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    iotrace, leaguegen, agerun, rookiegen, teamscan, league = [os.path.abspath(a) for a in args]
    with tempfile.TemporaryDirectory(prefix="league-powerloss-", dir=scratch_root()) as work:
        if missing_flush:
            check_missing_flush(iotrace, leaguegen, rookiegen, teamscan, league, work)
        else:
            check_runs(iotrace, leaguegen, agerun, rookiegen, teamscan, league, work)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

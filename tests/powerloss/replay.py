#!/usr/bin/env python3
"""What a power cut could leave of a league directory, from the recorder's trace of one run.

The disk is modelled as POSIX with ext4 data=ordered in mind, taken at its weakest: an inode's
bytes, size and mode reach the disk at an fsync (fdatasync: not the mode) of that inode; a name's
creation, removal or rename within one directory reaches it at an fsync of that directory, and of
no other; syncfs and sync flush everything. A rename of a file across directories is two changes,
the name's removal from the source (durable at the source's flush) and its creation in the target
(at the target's): a crash may keep either alone, so the file loses its name or keeps both. Until
then a change is pending, and a crash keeps any subset of the pending changes, a write whole, lost,
cut at a 4 KiB block or torn block by block.
Nothing here knows how the league commits; only the calls and the bytes count.

Counting a traced run's flushes, renames, opens and written bytes (for the benchmark):

    LD_PRELOAD=build/tests/libiotrace.so IOTRACE_LOG=/tmp/run.trace IOTRACE_ROOT=$PWD agerun
    python3 tests/powerloss/replay.py stats /tmp/run.trace

(IOTRACE_ROOT must be the league directory's absolute, resolved path.)
"""
import hashlib
import os
import random
import shutil
import stat
import subprocess
import sys

BLOCK = 4096
O_TMPFILE = getattr(os, "O_TMPFILE", 0o20200000)
FLUSHES = ("fsync", "fdatasync", "syncfs", "sync")
ENV = {"LANG": "C", "LC_ALL": "C", "PATH": os.environ.get("PATH", "")}


class TraceError(Exception):
    """A trace the model cannot follow: a call it does not know, a descriptor never opened."""


def unescape(word):
    if word == "-":
        return None
    out = bytearray()
    i = 0
    raw = word.encode("ascii")
    while i < len(raw):
        if raw[i] == ord("%"):
            out.append(int(raw[i + 1:i + 3], 16))
            i += 3
        else:
            out.append(raw[i])
            i += 1
    name = bytes(out)
    return b"" if name == b"." else name


def read_trace(path):
    """The trace's calls in order, each (pid, op, words, text of the line)."""
    calls = []
    with open(path, "rb") as f:
        for raw in f:
            line = raw.decode("ascii").rstrip("\n")
            if not line:
                continue
            words = line.split(" ")
            calls.append((int(words[0]), words[1], words[2:], line if len(line) < 160 else line[:157] + "..."))
    return calls


def stats(calls):
    """How many flushes, renames, opens and written bytes a traced run made."""
    counts = {name: 0 for name in FLUSHES + ("sync_file_range", "rename", "open", "write", "unlink")}
    written = 0
    for _, op, words, _ in calls:
        if op in counts:
            counts[op] += 1
        if op == "write" and words[2] != "-":
            written += len(words[2]) // 2
    counts["bytes_written"] = written
    return counts


class Inode:
    __slots__ = ("kind", "data", "mode")

    def __init__(self, kind, data=b"", mode=0o644):
        self.kind = kind  # "f", "d" or "l"
        self.data = bytearray(data)
        self.mode = mode


class State:
    """A file tree: names to inode numbers, and the inodes' bytes and modes."""

    def __init__(self):
        self.names = {b"": 0}
        self.inodes = {0: Inode("d", mode=0o755)}

    def copy(self):
        s = State.__new__(State)
        s.names = dict(self.names)
        s.inodes = {}
        for k, v in self.inodes.items():
            s.inodes[k] = Inode(v.kind, v.data, v.mode)
        return s


def parent(path):
    return path.rsplit(b"/", 1)[0] if b"/" in path else b""


def write_at(data, offset, piece):
    if len(data) < offset:
        data.extend(bytes(offset - len(data)))
    data[offset:offset + len(piece)] = piece


def apply(state, op, variant=None):
    """Applies one change to a tree; a write's variant says which of its bytes reach it."""
    kind = op[0]
    if kind == "write":
        _, ino, offset, data = op
        inode = state.inodes[ino]
        if variant is None or variant == "whole":
            write_at(inode.data, offset, data)
        elif variant[0] == "cut":
            write_at(inode.data, offset, data[:variant[1] - offset])
        elif variant[0] == "torn":
            for start, end in variant[1]:
                write_at(inode.data, start, data[start - offset:end - offset])
    elif kind == "trunc":
        _, ino, size = op
        data = state.inodes[ino].data
        if size < len(data):
            del data[size:]
        else:
            data.extend(bytes(size - len(data)))
    elif kind == "chmod":
        state.inodes[op[1]].mode = op[2]
    elif kind == "link":
        state.names[op[1]] = op[2]
    elif kind == "unlink":
        state.names.pop(op[1], None)
    elif kind == "rename-to":
        # The target directory's half of a rename across directories: the entry now names the
        # inode, whatever the source directory still holds.
        state.names[op[1]] = op[2]
    elif kind == "rename-from":
        # The source directory's half: the entry goes, even where the target never received it.
        state.names.pop(op[1], None)
    elif kind == "rename":
        _, src, dst, ino, exchange = op
        if exchange:
            other = state.names.get(dst)
            state.names[dst] = ino
            if other is not None:
                state.names[src] = other
            return
        state.names[dst] = ino
        state.names.pop(src, None)
        if state.inodes[ino].kind == "d":
            prefix = src + b"/"
            for name in [n for n in state.names if n.startswith(prefix)]:
                state.names[dst + name[len(src):]] = state.names.pop(name)


def write_variants(op, rng):
    """A random fate of a pending write: lost, whole, cut at a block boundary or torn."""
    _, _, offset, data = op
    end = offset + len(data)
    bounds = list(range((offset // BLOCK + 1) * BLOCK, end, BLOCK))
    choice = rng.randrange(4 if bounds else 2)
    if choice == 0:
        return None
    if choice == 1:
        return "whole"
    if choice == 2:
        return ("cut", rng.choice(bounds))
    edges = [offset] + bounds + [end]
    pieces = [(a, b) for a, b in zip(edges, edges[1:]) if rng.random() < 0.5]
    return ("torn", pieces)


def describe_change(op, labels):
    """A change in words; an inode is known by the first name it had."""
    name = lambda b: b.decode("utf-8", "replace") or "."
    inode = lambda i: "inode %d (%s)" % (i, name(labels.get(i, b"?")))
    kind = op[0]
    if kind == "write":
        return "write of %d bytes at %d to %s" % (len(op[3]), op[2], inode(op[1]))
    if kind == "trunc":
        return "size of %s set to %d" % (inode(op[1]), op[2])
    if kind == "chmod":
        return "mode of %s set to %o" % (inode(op[1]), op[2])
    if kind == "link":
        return "name %s given to %s" % (name(op[1]), inode(op[2]))
    if kind == "unlink":
        return "name %s removed" % name(op[1])
    if kind == "rename-to":
        return "name %s given to %s (the target's half of the rename from %s)" % (name(op[1]), inode(op[2]), name(op[3]))
    if kind == "rename-from":
        return "name %s removed (the source's half of the rename to %s)" % (name(op[1]), name(op[2]))
    return "%s %s to %s" % ("exchange of" if op[4] else "rename of", name(op[1]), name(op[2]))


def flush_targets(calls):
    """For each flush of a trace, by its index: the flush and the name its descriptor was opened by."""
    names, out = {}, {}
    for index, (pid, op, words, _) in enumerate(calls):
        if op == "open":
            names[(pid, words[0])] = (unescape(words[3]) or b".").decode("utf-8", "replace")
        elif op in ("fsync", "fdatasync"):
            out[index] = "%s of %s" % (op, names.get((pid, words[0]), "descriptor " + words[0]))
        elif op in ("syncfs", "sync"):
            out[index] = op
    return out


def describe_variant(variant):
    if variant is None:
        return "lost"
    if variant == "whole":
        return "kept"
    if variant[0] == "cut":
        return "cut at %d" % variant[1]
    return "torn: kept blocks %s" % ",".join("%d-%d" % p for p in variant[1])


class Disk:
    """Follows a trace: what the process saw (the view) and what a crash keeps (durable, pending)."""

    def __init__(self, before):
        self.view = before.copy()
        self.durable = before.copy()
        # [change, inodes of the directories whose flush it still needs (None: a data change), trace index]
        self.pending = []
        self.fds = {}
        self.umask = {}
        self.next_ino = max(before.inodes) + 1
        self.labels = {ino: name for name, ino in before.names.items()}

    def directory_of(self, path):
        """The inode of the directory holding `path`'s entry: a flush reaches a directory by its
        descriptor, whatever name the directory has by then, so entries wait on the inode."""
        ino = self.view.names.get(parent(path))
        if ino is None or self.view.inodes[ino].kind != "d":
            raise TraceError("%r is in no directory of the tree when the trace uses it" % path)
        return ino

    def fd(self, pid, word):
        key = (pid, int(word))
        if key not in self.fds:
            raise TraceError("descriptor %s of process %d was never opened" % (word, pid))
        return self.fds[key]

    def change(self, op, dirs, index):
        apply(self.view, op)
        self.pending.append([op, dirs, index])

    def new_inode(self, kind, mode):
        ino = self.next_ino
        self.next_ino += 1
        # A new inode is empty on disk from the start; only its bytes and names wait for flushes.
        self.view.inodes[ino] = Inode(kind, mode=mode)
        self.durable.inodes[ino] = Inode(kind, mode=mode)
        return ino

    def flush(self, covers):
        """Makes durable, in order, every pending change that `covers` completes."""
        rest = []
        for entry in self.pending:
            if covers(entry):
                apply(self.durable, entry[0])
            else:
                rest.append(entry)
        self.pending = rest

    def follow(self, index, pid, op, w):
        mask = self.umask.get(pid, 0o022)
        if op == "umask":
            self.umask[pid] = int(w[0], 8)
        elif op == "open":
            fd, flags, mode, path = int(w[0]), int(w[1], 8), int(w[2], 8), unescape(w[3])
            ino = self.view.names.get(path)
            if flags & O_TMPFILE == O_TMPFILE:
                # An unnamed file: it has bytes but no name until a linkfd gives it one.
                self.fds[(pid, fd)] = self.new_inode("f", mode & ~mask & 0o7777)
                return
            if ino is None:
                if not flags & os.O_CREAT:
                    raise TraceError("%r opened without O_CREAT but not in the tree" % path)
                ino = self.new_inode("f", mode & ~mask & 0o7777)
                self.labels[ino] = path
                self.change(("link", path, ino), {self.directory_of(path)}, index)
            elif flags & os.O_TRUNC and self.view.inodes[ino].kind == "f":
                self.labels.setdefault(ino, path)
                self.change(("trunc", ino, 0), None, index)
            self.fds[(pid, fd)] = ino
        elif op == "close":
            self.fds.pop((pid, int(w[0])), None)
        elif op == "dup":
            self.fds[(pid, int(w[1]))] = self.fd(pid, w[0])
        elif op == "write":
            if w[2] != "-":
                self.change(("write", self.fd(pid, w[0]), int(w[1]), bytes.fromhex(w[2])), None, index)
        elif op == "ftruncate":
            self.change(("trunc", self.fd(pid, w[0]), int(w[1])), None, index)
        elif op == "truncate":
            self.change(("trunc", self.lookup(unescape(w[0])), int(w[1])), None, index)
        elif op == "fallocate":
            ino, mode, offset, length = self.fd(pid, w[0]), int(w[1]), int(w[2]), int(w[3])
            # FALLOC_FL_KEEP_SIZE (1) reserves room and changes nothing a reader sees.
            if not mode & 1 and offset + length > len(self.view.inodes[ino].data):
                self.change(("trunc", ino, offset + length), None, index)
        elif op == "rename":
            src, dst, flags = unescape(w[0]), unescape(w[1]), int(w[2])
            if src is None or dst is None:
                raise TraceError("a rename across the league directory's edge: %r -> %r" % (src, dst))
            self.rename(src, dst, bool(flags & 2), index)
        elif op in ("unlink", "rmdir"):
            path = unescape(w[0])
            self.lookup(path)
            self.change(("unlink", path), {self.directory_of(path)}, index)
        elif op == "mkdir":
            path = unescape(w[0])
            ino = self.new_inode("d", int(w[1], 8) & ~mask & 0o7777)
            self.change(("link", path, ino), {self.directory_of(path)}, index)
        elif op == "link":
            src, dst = unescape(w[0]), unescape(w[1])
            if src is None:
                raise TraceError("a hard link from outside the league directory: %r" % dst)
            self.change(("link", dst, self.lookup(src)), {self.directory_of(dst)}, index)
        elif op == "linkfd":
            dst = unescape(w[1])
            self.change(("link", dst, self.fd(pid, w[0])), {self.directory_of(dst)}, index)
        elif op == "dropped":
            pass  # a flush the test took out of the trace
        elif op == "symlink":
            dst = unescape(w[1])
            ino = self.new_inode("l", 0o777)
            self.view.inodes[ino].data = bytearray(unescape(w[0]) or b"")
            self.durable.inodes[ino].data = bytearray(unescape(w[0]) or b"")
            self.change(("link", dst, ino), {self.directory_of(dst)}, index)
        elif op == "fchmod":
            self.change(("chmod", self.fd(pid, w[0]), int(w[1], 8) & 0o7777), None, index)
        elif op == "chmod":
            self.change(("chmod", self.lookup(unescape(w[0])), int(w[1], 8) & 0o7777), None, index)
        elif op in ("fsync", "fdatasync"):
            ino = self.fd(pid, w[0])
            if self.view.inodes[ino].kind == "d":
                for entry in self.pending:
                    if entry[1] is not None:
                        entry[1].discard(ino)
                self.flush(lambda e: e[1] is not None and not e[1])
            else:
                data_only = op == "fdatasync"
                self.flush(lambda e: e[1] is None and e[0][1] == ino and not (data_only and e[0][0] == "chmod"))
        elif op in ("syncfs", "sync"):
            self.flush(lambda e: True)
        elif op in ("chown", "fchown", "sync_file_range"):
            pass  # owners are not modelled; sync_file_range promises nothing after a crash
        else:
            raise TraceError("unknown call in the trace: %s" % op)

    def rename(self, src, dst, exchange, index):
        ino = self.lookup(src)
        source, target = self.directory_of(src), self.directory_of(dst)
        if source == target:
            # One entry of one directory changes: a crash keeps the old name or the new, never
            # neither nor both.
            self.change(("rename", src, dst, ino, exchange), {source}, index)
            return
        if self.view.inodes[ino].kind == "d" or (exchange and self.view.inodes[self.lookup(dst)].kind == "d"):
            # The tree is kept as paths, so a directory's entries cannot outlive a half of its
            # move; such a rename stays one change that waits for both directories.
            self.change(("rename", src, dst, ino, exchange), {source, target}, index)
            return
        # Each half is its own directory's change: the target's first, so that a crash keeping
        # both applies them as the rename did.
        if exchange:
            other = self.lookup(dst)
            halves = [(("rename-to", dst, ino, src), target), (("rename-to", src, other, dst), source)]
        else:
            halves = [(("rename-to", dst, ino, src), target), (("rename-from", src, dst), source)]
        for op, directory in halves:
            apply(self.view, op)
            self.pending.append([op, {directory}, index])

    def lookup(self, path):
        if path is None or path not in self.view.names:
            raise TraceError("%r is not in the tree when the trace uses it" % path)
        return self.view.names[path]


def crash_states(pending, samples, rng):
    """The fates of the pending changes a crash could give: all kept, none, names only, bytes
    only, one half of each rename across directories, then `samples` random ones."""
    yield "every pending change kept", [(e, "whole") for e in pending]
    if not pending:
        return
    yield "every pending change lost", [(e, None) for e in pending]
    yield "names kept, bytes lost", [(e, "whole" if e[1] is not None else None) for e in pending]
    yield "bytes kept, names lost", [(e, "whole" if e[1] is None else None) for e in pending]
    # The halves of renames across directories, each kept without the other and everything else
    # kept: the state a random fate reaches for one rename in four, at every crash point.
    halves = {e[0][0] for e in pending} & {"rename-to", "rename-from"}
    if halves == {"rename-to", "rename-from"}:
        yield "renames' removals kept, their creations lost", [(e, None if e[0][0] == "rename-to" else "whole")
                                                               for e in pending]
        yield "renames' creations kept, their removals lost", [(e, None if e[0][0] == "rename-from" else "whole")
                                                               for e in pending]
    for n in range(samples):
        fates = []
        for e in pending:
            if e[0][0] == "write":
                fates.append((e, write_variants(e[0], rng)))
            else:
                fates.append((e, "whole" if rng.random() < 0.5 else None))
        yield "random fate %d" % (n + 1), fates


def crash_trees(before, calls, samples, seed):
    """Every tree a crash could leave, after each call of the trace in turn: yields the call's index
    (-1 before the first), the fates' label, the fates and the tree's reachable entries."""
    disk = Disk(before)
    for index in range(-1, len(calls)):
        if index >= 0:
            pid, op, words, _ = calls[index]
            disk.follow(index, pid, op, words)
        rng = random.Random(seed * 1000003 + index)
        for label, fates in crash_states(disk.pending, samples, rng):
            state = disk.durable.copy()
            for entry, fate in fates:
                if fate is not None:
                    apply(state, entry[0], fate)
            yield index, label, fates, reachable(state), disk


def load_tree(top):
    """A directory as a State; hidden files included, since recovery reads them."""
    state = State()
    ino = 1
    for dirpath, dirnames, filenames in os.walk(top):
        dirnames.sort()
        for name in sorted(dirnames) + sorted(filenames):
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, top).encode("utf-8", "surrogateescape")
            st = os.lstat(full)
            if stat.S_ISLNK(st.st_mode):
                node = Inode("l", os.readlink(full).encode("utf-8", "surrogateescape"), 0o777)
            elif stat.S_ISDIR(st.st_mode):
                node = Inode("d", mode=stat.S_IMODE(st.st_mode))
            else:
                with open(full, "rb") as f:
                    node = Inode("f", f.read(), stat.S_IMODE(st.st_mode))
            state.inodes[ino] = node
            state.names[rel] = ino
            ino += 1
    return state


def reachable(state):
    """The names a directory walk finds: those whose every parent is a directory in the tree."""
    out = {}
    for name in sorted(state.names, key=lambda n: (n.count(b"/"), n)):
        if name == b"":
            continue
        up = parent(name)
        if up != b"" and (up not in out or out[up].kind != "d"):
            continue
        out[name] = state.inodes[state.names[name]]
    return out


def digest(entries):
    h = hashlib.sha256()
    for name in sorted(entries):
        node = entries[name]
        h.update(b"%s\0%s\0%o\0%d\0" % (name, node.kind.encode(), node.mode, len(node.data)))
        h.update(bytes(node.data))
    return h.hexdigest()


def materialize(entries, top):
    if os.path.exists(top):
        for dirpath, dirnames, _ in os.walk(top):
            for d in dirnames:
                os.chmod(os.path.join(dirpath, d), 0o755)
        shutil.rmtree(top)
    os.mkdir(top)
    for name in sorted(entries, key=lambda n: (n.count(b"/"), n)):
        node = entries[name]
        path = os.path.join(os.fsencode(top), name)
        if node.kind == "d":
            os.mkdir(path)
        elif node.kind == "l":
            os.symlink(bytes(node.data), path)
        else:
            with open(path, "wb") as f:
                f.write(node.data)
            os.chmod(path, node.mode)
    for name in sorted(entries, reverse=True):
        if entries[name].kind == "d":
            os.chmod(os.path.join(os.fsencode(top), name), entries[name].mode)


def league_view(top):
    """The league's files with their modes: what the keeper sees and the league state kept in its
    hidden folder, without the undo levels (the undo run after each state checks those) and
    without set-aside runs."""
    view = {}
    for dirpath, dirnames, filenames in os.walk(top):
        rel_dir = os.path.relpath(dirpath, top)
        dirnames[:] = [d for d in dirnames if rel_dir == "." and (d == ".league" or not (
                       d.startswith(".") or d.startswith("league-interrupted-run-")))]
        for name in filenames:
            if name.startswith(".") or (rel_dir == ".league" and name.startswith("undo-")):
                continue
            full = os.path.join(dirpath, name)
            st = os.lstat(full)
            if stat.S_ISLNK(st.st_mode):
                content = b"link:" + os.fsencode(os.readlink(full))
            else:
                with open(full, "rb") as f:
                    content = f.read()
            view[os.path.normpath(os.path.join(rel_dir, name))] = (stat.S_IMODE(st.st_mode), content)
    return view


def differing(a, b):
    return sorted(name for name in set(a) | set(b) if a.get(name) != b.get(name))


def run(args, cwd):
    r = subprocess.run(args, cwd=cwd, capture_output=True, env=ENV)
    return r.returncode, r.stdout, r.stderr


class Replay:
    """Checks every crash state of one traced run against the trees before and after it.

    `recover` is a command that recovers an interrupted run and changes nothing else a keeper sees;
    its output must equal its output on the tree it recovered to. `usable` are commands that must
    then succeed on the recovered league.
    """

    def __init__(self, before_dir, after_dir, trace, recover, usable, work, samples=20, seed=1, drop=()):
        self.before = load_tree(before_dir)
        # A dropped call stays in place as a no-op, so that call numbers still name the trace's lines.
        self.calls = [(c[0], "dropped", [], c[3] + " (taken out)") if i in drop else c
                      for i, c in enumerate(read_trace(trace))]
        self.recover = recover
        self.usable = usable
        self.work = work
        self.samples = samples
        self.seed = seed
        self.after_dir = after_dir
        self.references = {}
        for label, tree in (("before", before_dir), ("after", after_dir)):
            copy = os.path.join(work, "reference-" + label)
            shutil.copytree(tree, copy, symlinks=True)
            status, out, err = run(recover, copy)
            if status != 0:
                raise TraceError("%s fails on the tree %s the run: %s" % (" ".join(recover), label, err.decode(errors="replace")))
            self.references[label] = (league_view(copy), out)
        self.verdicts = {}
        self.usable_checked = set()
        self.checked = 0
        self.bad = 0  # distinct trees that recover to neither, or to an unusable league
        self.bad_points = set()  # the calls after which a crash can leave one
        self.failure = None

    def check_explains_after(self):
        """The trace, followed, must give the directory the run left: else a call went unrecorded."""
        disk = Disk(self.before)
        for index, (pid, op, words, _) in enumerate(self.calls):
            disk.follow(index, pid, op, words)
        model = {n.decode("utf-8", "surrogateescape"): (e.kind, e.mode, bytes(e.data))
                 for n, e in reachable(disk.view).items()}
        real = {n.decode("utf-8", "surrogateescape"): (e.kind, e.mode, bytes(e.data))
                for n, e in reachable(load_tree(self.after_dir)).items()}
        return differing(model, real)

    def verdict(self, entries):
        top = os.path.join(self.work, "crash")
        materialize(entries, top)
        status, out, err = run(self.recover, top)
        if status != 0:
            return "%s exited %d: %s" % (" ".join(self.recover), status, err.decode(errors="replace").strip())
        view = league_view(top)
        matched = [label for label, (files, output) in self.references.items() if files == view and output == out]
        if not matched:
            lines = ["recovered to neither tree"]
            for label, (files, output) in self.references.items():
                diff = differing(files, view)
                lines.append("  against %s: files differing: %s%s" % (
                    label, " ".join(diff) or "none", "" if output == out else "; the recovery's output differs"))
            return "\n".join(lines)
        recovered = digest(reachable(load_tree(top)))
        if recovered not in self.usable_checked:
            for command in self.usable:
                status, _, err = run(command, top)
                if status != 0:
                    return "recovered to %s, then %s exited %d: %s" % (
                        matched[0], " ".join(command), status, err.decode(errors="replace").strip())
            self.usable_checked.add(recovered)
        return None

    def bad_trees(self):
        """The digests of the checked trees that were bad."""
        return {key for key, problem in self.verdicts.items() if problem}

    def run(self, stop_at_first=True, known=frozenset()):
        """Checks the crash states after every call; returns the first failure's description or None.
        Without `stop_at_first` every crash point is checked, and `bad` and `bad_points` count them all.
        A bad tree whose digest is in `known` is counted but is not the failure reported."""
        for index, label, fates, entries, disk in crash_trees(self.before, self.calls, self.samples, self.seed):
            key = digest(entries)
            if key not in self.verdicts:
                self.checked += 1
                self.verdicts[key] = self.verdict(entries)
                self.bad += self.verdicts[key] is not None
            problem = self.verdicts[key]
            if problem:
                self.bad_points.add(index)
            if problem and key not in known and self.failure is None:
                text = self.calls[index][3] if index >= 0 else "before the first call"
                self.failure = self.describe(index, text, label, fates, problem, disk.labels)
                if stop_at_first:
                    return self.failure
        return self.failure

    def describe(self, index, text, label, fates, problem, labels):
        lines = ["crash after call %d of %d (%s), %s:" % (index + 1, len(self.calls), text, label)]
        for entry, fate in fates:
            lines.append("  pending from call %d: %s: %s" % (entry[2] + 1, describe_change(entry[0], labels),
                                                             describe_variant(fate) if entry[0][0] == "write"
                                                             else "kept" if fate else "lost"))
        # ext4's journal keeps name changes in order; a state that needs them out of order is one
        # that only a weaker file system (or POSIX's letter) allows, which the reader should know.
        kept = [fate is not None for entry, fate in fates if entry[1] is not None]
        if True in kept and False in kept[:len(kept) - kept[::-1].index(True)]:
            lines.append("  (the name changes kept are not the first ones in order: ext4's journal would not "
                         "leave this state, a file system without ordered metadata may)")
        lines.append("  " + problem)
        return "\n".join(lines)


def main(argv):
    if len(argv) == 3 and argv[1] == "stats":
        for name, count in stats(read_trace(argv[2])).items():
            print("%-16s %d" % (name, count))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""The disk model of replay.py on small hand-written traces: what a crash may and may not keep."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import replay  # noqa: E402

CREATE = "%o" % (os.O_WRONLY | os.O_CREAT | os.O_TRUNC)
DIRECTORY = "%o" % (os.O_RDONLY | os.O_DIRECTORY)
WRITE_ONLY = "%o" % os.O_WRONLY


def tree(files, directories=()):
    state = replay.State()
    for ino, name in enumerate(sorted(directories), start=1):
        state.inodes[ino] = replay.Inode("d", mode=0o755)
        state.names[name.encode()] = ino
    for ino, (name, data) in enumerate(sorted(files.items()), start=len(directories) + 1):
        state.inodes[ino] = replay.Inode("f", data, 0o644)
        state.names[name.encode()] = ino
    return state


def calls(*lines):
    out = []
    for line in ("umask 22",) + lines:
        words = ("1 " + line).split(" ")
        out.append((1, words[1], words[2:], line))
    return out


def write(fd, offset, data):
    return "write %d %d %s" % (fd, offset, data.hex())


def contents_after(before, trace, index, name, samples=40):
    """What `name` holds in each crash tree after call `index` (None where it has no name)."""
    seen = []
    for at, _, _, entries, _ in replay.crash_trees(before, trace, samples, seed=3):
        if at == index:
            node = entries.get(name.encode())
            seen.append(None if node is None else bytes(node.data))
    return seen


def names_after(before, trace, index, names, samples=40):
    """Which of `names` each crash tree after call `index` has, with their bytes: a set of tuples
    of (name, bytes), one tuple per distinct tree."""
    seen = set()
    for at, _, _, entries, _ in replay.crash_trees(before, trace, samples, seed=5):
        if at == index:
            seen.add(tuple((n, bytes(entries[n.encode()].data)) for n in names if n.encode() in entries))
    return seen


class DiskModelTest(unittest.TestCase):
    def test_a_new_files_name_waits_for_its_directory(self):
        trace = calls("open 3 %s 644 a" % CREATE, write(3, 0, b"x" * 10), "fsync 3", "close 3",
                      "open 4 %s 0 ." % DIRECTORY, "fsync 4")
        after_file_flush = contents_after(tree({}), trace, 3, "a")
        self.assertIn(None, after_file_flush, "an fsync of the file does not make its name durable")
        self.assertEqual({c for c in after_file_flush if c is not None}, {b"x" * 10}, "its bytes are durable")
        self.assertEqual(set(contents_after(tree({}), trace, 6, "a")), {b"x" * 10})

    def test_a_rename_over_a_file_leaves_old_or_new_only_when_the_new_was_flushed(self):
        new = b"new" * 2000
        for flushed in (True, False):
            with self.subTest(flushed=flushed):
                trace = calls("open 3 %s 644 t" % CREATE, write(3, 0, new),
                              *(["fsync 3"] if flushed else []), "close 3", "rename t b 0")
                seen = set(contents_after(tree({"b": b"old"}), trace, len(trace) - 1, "b"))
                self.assertTrue({b"old", new} <= seen, "the rename may or may not have reached the disk")
                strays = sorted(len(c) for c in seen - {b"old", new})
                if flushed:
                    self.assertEqual(strays, [], "only the old or the whole new file")
                else:
                    self.assertIn(0, strays, "the name may arrive before the bytes")

    def test_an_unflushed_overwrite_is_cut_or_torn_only_at_blocks(self):
        a, b = b"a" * replay.BLOCK, b"b" * replay.BLOCK
        trace = calls("open 3 %s 0 f" % WRITE_ONLY, write(3, 0, b * 3))
        seen = set(contents_after(tree({"f": a * 3}), trace, len(trace) - 1, "f", samples=60))
        # Each tree in block letters: "bab" is the first and last block new, the middle one old.
        shapes = {"".join(chr(c[i]) if c[i:i + replay.BLOCK] in (a, b) else "?"
                          for i in range(0, len(c), replay.BLOCK)) for c in seen}
        self.assertTrue({"aaa", "bbb", "baa", "bba"} <= shapes, "kept, lost and cut at each block: %s" % shapes)
        self.assertTrue(shapes & {"aab", "aba", "abb", "bab"}, "torn: new blocks after an old one: %s" % shapes)
        self.assertTrue(all(len(s) == 3 and "?" not in s for s in shapes), "no cut inside a block: %s" % shapes)

    def test_syncfs_leaves_one_tree(self):
        trace = calls("open 3 %s 600 a" % CREATE, write(3, 0, b"x"), "fchmod 3 640", "rename a b 0",
                      "open 4 %s 0 ." % DIRECTORY, "syncfs 4")
        last = len(trace) - 1
        trees = {replay.digest(e) for at, _, _, e, _ in replay.crash_trees(tree({}), trace, 20, 1) if at == last}
        self.assertEqual(len(trees), 1)
        before_flush = {replay.digest(e) for at, _, _, e, _ in replay.crash_trees(tree({}), trace, 20, 1)
                        if at == last - 1}
        self.assertGreater(len(before_flush), 1)
        disk = replay.Disk(tree({}))
        for index, (pid, op, words, _) in enumerate(trace):
            disk.follow(index, pid, op, words)
        node = replay.reachable(disk.durable)[b"b"]
        self.assertEqual((bytes(node.data), node.mode, b"a" in disk.durable.names), (b"x", 0o640, False))

    def test_a_directory_flush_covers_its_own_entries_only(self):
        before = tree({}, ["d"])
        trace = calls("open 3 %s 644 d/a" % CREATE, write(3, 0, b"x" * 10), "close 3",
                      "open 4 %s 0 ." % DIRECTORY, "fsync 4", "open 5 %s 0 d" % DIRECTORY, "fsync 5")
        self.assertIn(None, contents_after(before, trace, 5, "d/a"),
                      "the flush of the league directory leaves the name in d pending")
        after_own = contents_after(before, trace, 7, "d/a")
        self.assertNotIn(None, after_own, "the flush of d makes its entry durable")
        self.assertTrue({b"", b"x" * 10} <= set(after_own), "but not the file's bytes: %s" % set(after_own))

    def test_a_directory_flush_reaches_entries_made_under_its_earlier_name(self):
        trace = calls("mkdir t 755", "open 3 %s 644 t/a" % CREATE, "close 3", "rename t d 0",
                      "open 4 %s 0 d" % DIRECTORY, "fsync 4", "open 5 %s 0 ." % DIRECTORY, "fsync 5")
        self.assertIn(None, contents_after(tree({}), trace, 6, "d/a"), "d itself is not yet named durably")
        self.assertNotIn(None, contents_after(tree({}), trace, 8, "d/a"))

    def test_a_trace_the_model_cannot_follow_is_refused(self):
        for line in ("write 7 0 78", "open 3 %s 0 missing" % WRITE_ONLY, "mmap 3", "unlink missing"):
            with self.subTest(line=line):
                with self.assertRaises(replay.TraceError):
                    list(replay.crash_trees(tree({}), calls(line), 0, 1))

    def test_stats_count_flushes_renames_opens_and_bytes(self):
        trace = calls("open 3 %s 644 a" % CREATE, write(3, 0, b"abc"), write(3, 3, b"de"), "fsync 3",
                      "fdatasync 3", "rename a b 0", "syncfs 3", "sync")
        counts = replay.stats(trace)
        self.assertEqual([counts[k] for k in ("fsync", "fdatasync", "syncfs", "sync", "rename", "open")],
                         [1, 1, 1, 1, 1, 1])
        self.assertEqual(counts["bytes_written"], 5)


class RenameTest(unittest.TestCase):
    """A rename within a directory is one entry's change; across directories it is two, one in each."""

    NEW = b"new" * 10

    def across(self, *flushes):
        """The trees a crash leaves after moving d/x to x and flushing the given directories."""
        trace = calls("open 3 %s 0 d" % DIRECTORY, "open 4 %s 0 ." % DIRECTORY, "rename d/x x 0",
                      *["fsync %d" % {"d": 3, ".": 4}[f] for f in flushes])
        return names_after(tree({"d/x": self.NEW}, ["d"]), trace, len(trace) - 1, ["d/x", "x"])

    def test_a_rename_across_directories_flushed_in_its_source_alone_can_lose_the_file(self):
        seen = self.across("d")
        self.assertIn((), seen, "the removal from d durable, the creation in . lost: no name at all")
        self.assertIn((("x", self.NEW),), seen)
        self.assertNotIn((("d/x", self.NEW),), seen, "the removal from d is durable")

    def test_a_rename_across_directories_flushed_in_its_target_alone_can_keep_both_names(self):
        seen = self.across(".")
        self.assertIn((("d/x", self.NEW), ("x", self.NEW)), seen, "the creation durable, the removal lost")
        self.assertIn((("x", self.NEW),), seen)
        self.assertNotIn((), seen, "the creation in . is durable")

    def test_a_rename_across_directories_is_whole_once_both_are_flushed(self):
        self.assertEqual(self.across(), {(), (("d/x", self.NEW),), (("x", self.NEW),),
                                         (("d/x", self.NEW), ("x", self.NEW))}, "unflushed, each half is free")
        self.assertEqual(self.across("d", "."), {(("x", self.NEW),)})

    def test_a_rename_across_directories_is_whole_after_syncfs(self):
        trace = calls("open 3 %s 0 ." % DIRECTORY, "rename d/x x 0", "syncfs 3")
        self.assertEqual(names_after(tree({"d/x": self.NEW}, ["d"]), trace, len(trace) - 1, ["d/x", "x"]),
                         {(("x", self.NEW),)})

    def test_a_rename_within_a_directory_keeps_the_old_name_or_the_new(self):
        for flushed, expected in (("", {"d/x", "d/y"}), (".", {"d/x", "d/y"}), ("d", {"d/y"})):
            with self.subTest(flushed=flushed or "nothing"):
                trace = calls("open 3 %s 0 d" % DIRECTORY, "open 4 %s 0 ." % DIRECTORY, "rename d/x d/y 0",
                              *(["fsync %d" % {"d": 3, ".": 4}[flushed]] if flushed else []))
                seen = names_after(tree({"d/x": self.NEW, "d/y": b"old"}, ["d"]), trace, len(trace) - 1,
                                   ["d/x", "d/y"])
                # The old d/y is the tree before the rename; the new bytes are under one name only.
                shapes = {tuple(n for n, data in t if data == self.NEW) for t in seen}
                self.assertEqual(shapes, {(n,) for n in expected})
                self.assertTrue(all(len(t) == 1 or t == (("d/x", self.NEW), ("d/y", b"old")) for t in seen), seen)


if __name__ == "__main__":
    unittest.main()

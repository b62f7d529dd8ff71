#!/usr/bin/env python3
"""The recorder misses no call that changes a file: a child process, with the recorder preloaded,
changes a directory through every entry point a commit may use (descriptors relative to a
subdirectory, positioned and vectored writes, renames of each kind, links, modes, flushes of each
kind), and the trace, followed by replay.py's model, must give exactly the directory it left.

usage: iotrace_test.py LIBIOTRACE
"""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import replay  # noqa: E402

LIBRARY = None

# Runs in the traced child, in the watched directory. The names outside it must not be traced.
CHILD = r'''
import ctypes, os
libc = ctypes.CDLL(None, use_errno=True)
os.mkdir(".journal", 0o750)
d = os.open(".journal", os.O_RDONLY | os.O_DIRECTORY)
fd = os.open("slot", os.O_RDWR | os.O_CREAT, 0o640, dir_fd=d)
os.write(fd, b"x" * 5000)
os.pwrite(fd, b"head", 0)
os.writev(fd, [b"ab", b"", b"cd"])
os.ftruncate(fd, 4500)
os.posix_fallocate(fd, 0, 6000)
os.fdatasync(fd)
os.close(fd)
os.fsync(d)
fd = os.open("out.txt", os.O_WRONLY | os.O_APPEND)
os.write(fd, b"tail\n")
os.fsync(fd)
os.close(fd)
fd = os.open("new.tmp", os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
os.fchmod(fd, 0o644)
os.write(fd, b"new roster\n")
dup = os.dup(fd)
os.write(dup, b"second line\n")
os.close(dup)
os.close(fd)
os.rename("new.tmp", "out.txt")
os.replace(".journal/slot", "moved", src_dir_fd=None)
os.link("moved", ".journal/again")
os.symlink("moved", "pointer")
os.chmod("moved", 0o600)
os.truncate("data.txt", 3)
os.unlink(".journal/again")
src = os.open("data.txt", os.O_RDONLY)
fd = os.open("copy", os.O_WRONLY | os.O_CREAT, 0o644)
os.write(fd, b"0123456789")
assert os.copy_file_range(src, fd, 2, 0, 2) == 2
assert os.sendfile(fd, src, 0, 3) == 3
os.close(fd)
libc.fopen.restype = ctypes.c_void_p
stream = libc.fopen(b"report.txt", b"w")
libc.fputs(b"line one\n", ctypes.c_void_p(stream))
libc.fflush(ctypes.c_void_p(stream))
libc.fputs(b"line two\n", ctypes.c_void_p(stream))
libc.fclose(ctypes.c_void_p(stream))
os.mkdir("gone")
os.rmdir("gone")
fd = os.open("/tmp", os.O_RDONLY | os.O_DIRECTORY)
os.close(fd)
assert libc.renameat2(-100, b"data.txt", -100, b"out.txt", 2) == 0  # exchange
assert libc.syncfs(d) == 0
fd = os.open(".", os.O_RDONLY | os.O_DIRECTORY)
os.fsync(fd)
os.sync()
'''


class RecorderTest(unittest.TestCase):
    def test_the_trace_gives_the_directory_the_child_left(self):
        with tempfile.TemporaryDirectory(prefix="iotrace-") as top:
            work = os.path.realpath(os.path.join(top, "dir"))
            os.mkdir(work)
            for name, content in (("out.txt", b"old roster\n"), ("data.txt", b"registry\n")):
                with open(os.path.join(work, name), "wb") as f:
                    f.write(content)
            before = os.path.join(top, "before")
            subprocess.run(["cp", "-a", work, before], check=True)
            trace = os.path.join(top, "trace")
            env = dict(os.environ, LD_PRELOAD=LIBRARY, IOTRACE_LOG=trace, IOTRACE_ROOT=work)
            subprocess.run([sys.executable, "-c", CHILD], cwd=work, env=env, check=True)

            calls = replay.read_trace(trace)
            ops = {c[1] for c in calls}
            self.assertTrue({"open", "write", "ftruncate", "truncate", "fallocate", "rename", "unlink", "rmdir",
                             "mkdir", "link", "symlink", "fchmod", "chmod", "fsync", "fdatasync", "syncfs", "sync",
                             "dup", "close"} <= ops, "calls never traced: %s" % ops)
            r = replay.Replay.__new__(replay.Replay)
            r.before, r.after_dir, r.calls = replay.load_tree(before), work, calls
            self.assertEqual(r.check_explains_after(), [])
            # Everything was flushed at the end, so a crash then leaves that directory only.
            last = {replay.digest(e) for at, _, _, e, _ in replay.crash_trees(r.before, calls, 5, 1)
                    if at == len(calls) - 1}
            self.assertEqual(last, {replay.digest(replay.reachable(replay.load_tree(work)))})


if __name__ == "__main__":
    LIBRARY = os.path.abspath(sys.argv.pop(1))
    unittest.main()

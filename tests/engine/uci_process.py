"""A UCI engine run as a child process, spoken to over its pipes with deadlines."""
import os
import select
import subprocess
import time


class UciError(Exception):
    pass


class UciProcess:
    def __init__(self, argv, name):
        self.name = name
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.buffer = b""
        self.seen = []  # every line read, for the failure message

    def send(self, line):
        try:
            self.proc.stdin.write((line + "\n").encode())
            self.proc.stdin.flush()
        except BrokenPipeError:
            raise UciError("%s closed its input before %r" % (self.name, line))

    def line(self, timeout):
        """The next line, or None when none comes within the timeout."""
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            ready, _, _ = select.select([self.proc.stdout], [], [], left)
            if not ready:
                return None
            chunk = os.read(self.proc.stdout.fileno(), 65536)
            if not chunk:
                if self.buffer:
                    break
                raise UciError("%s ended (exit %s) after %r" % (self.name, self.proc.poll(), self.seen[-5:]))
            self.buffer += chunk
        text, _, self.buffer = self.buffer.partition(b"\n")
        text = text.decode(errors="replace").rstrip("\r")
        self.seen.append(text)
        return text

    def expect(self, predicate, timeout, what):
        """Lines up to and including the first that satisfies predicate."""
        deadline = time.monotonic() + timeout
        got = []
        while True:
            l = self.line(max(0.0, deadline - time.monotonic()))
            if l is None:
                raise UciError("%s: no %s within %.1f s; last lines %r" % (self.name, what, timeout, self.seen[-5:]))
            got.append(l)
            if predicate(l):
                return got

    def best_move(self, moves, go, timeout):
        self.send("position startpos" + (" moves " + " ".join(moves) if moves else ""))
        self.send(go)
        return self.expect(lambda l: l.startswith("bestmove "), timeout, "bestmove")[-1].split()[1]

    def close(self, timeout=10):
        try:
            self.send("quit")
        except UciError:
            pass
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise UciError("%s did not quit within %d s" % (self.name, timeout))

#!/usr/bin/env python3
"""online_e2e_test.py RUN_HOST SCRIPT_DIR SESSION

Two real game processes, each started through the desktop host with its own
data folder, play each other through a mosquitto that this test starts on a
free loopback port. SESSION "game": white's first move reaches black turned,
a game to checkmate on both screens, the rematch with the colours swapped, a
promotion sent with its choice at once, a turn left to run out, and one side
giving up. SESSION "killed": one side's process is killed with SIGKILL. The
scripts (SCRIPT_DIR) dump each screen at the moments checked here. Every wait
is bounded.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from loopback import answers, free_ports

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED: " + what, flush=True)
    return ok


# ---------------------------------------------------------------- the broker

def start_broker(folder):
    exe = shutil.which("mosquitto") or "/usr/sbin/mosquitto"
    for _ in range(5):  # a free port can be taken before mosquitto binds it
        port, = free_ports(1)
        conf = os.path.join(folder, "mosquitto.conf")
        with open(conf, "w") as f:
            f.write("listener %d 127.0.0.1\nallow_anonymous true\npersistence false\n"
                    "set_tcp_nodelay true\nlog_dest none\n" % port)
        broker = subprocess.Popen([exe, "-c", conf], stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if broker.poll() is not None or answers(port):
                break
            time.sleep(0.05)
        if broker.poll() is None and answers(port):
            return broker, port
        broker.kill()
        broker.wait()
    raise RuntimeError("mosquitto would not start")


# ---------------------------------------------------------------- the players

class Player:
    def __init__(self, name, run_host, scripts, role, folder, port, env):
        self.name = name
        self.dir = os.path.join(folder, name)
        os.mkdir(self.dir)
        data = os.path.join(self.dir, "data")
        os.mkdir(data, 0o700)
        script = os.path.join(self.dir, "play.script")
        with open(script, "w") as out:
            for part in ("enter.script", role + ".script"):
                with open(os.path.join(scripts, part)) as f:
                    out.write(f.read())
        self.log = open(os.path.join(self.dir, "output.txt"), "w")
        env = dict(env, VELLUMOR_BROKER="mqtt://127.0.0.1:%d" % port)
        self.process = subprocess.Popen(
            [run_host, "--headless", "--realtime", "--data-dir", data, "--script", script,
             "--host-log", os.path.join(self.dir, "host.log")],
            cwd=self.dir, env=env, stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT)

    def path(self, name):
        return os.path.join(self.dir, name)

    def host_calls(self):
        try:
            with open(self.path("host.log")) as f:
                return f.read().splitlines()
        except OSError:
            return []

    def screen(self, name):
        try:
            with open(self.path(name)) as f:
                return Screen(f.read())
        except OSError:
            check(False, "%s: no screen %s" % (self.name, name))
            return Screen("")

    def wait(self, seconds):
        try:
            return self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            check(False, "%s: still running after %d s" % (self.name, seconds))
            self.process.kill()
            return self.process.wait()

    def output(self):
        self.log.flush()
        with open(self.path("output.txt"), errors="replace") as f:
            return f.read()


def wait_until(predicate, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.1)
    return predicate()


# ---------------------------------------------------------------- screens

PIECE = re.compile(r'^    Sprite tag=-?\d+ z=(\d+) .*image="chessman\w*/(\d)_(\d)\.png"')


class Screen:
    """A match or title as the driver dumps it: the board as this player sees it, the popups."""

    def __init__(self, text):
        self.text = text
        self.board = [[None] * 8 for _ in range(8)]
        self.popups = set()
        self.timeout_mark = False
        for line in text.splitlines():
            m = PIECE.match(line)
            if m and 11 <= int(m.group(1)) <= 74 and not line.endswith(" hidden"):
                i = int(m.group(1)) - 11
                self.board[i // 8][i % 8] = (int(m.group(2)), int(m.group(3)))
            m = re.match(r"^    \w+ tag=(\d+) z=83 ", line)
            if m:
                self.popups.add(int(m.group(1)))
            if 'image="game/timeout.png"' in line and line.startswith("    "):
                self.timeout_mark = not line.endswith(" hidden")
        self.title = re.search(r"^  Title tag=", text, re.M) is not None


WHITE, BLACK = 1, 2
KING, QUEEN, ROOK, BISHOP, KNIGHT, PAWN = 1, 2, 3, 4, 5, 6
TAG_CHECKMATE, TAG_OTHER_LEFT, TAG_RESULT = 6, 12, 14


def start_position():
    """White's view: row 0 is rank 8, column 0 file a."""
    back = [ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK]
    b = [[None] * 8 for _ in range(8)]
    for c in range(8):
        b[0][c], b[1][c] = (BLACK, back[c]), (BLACK, PAWN)
        b[6][c], b[7][c] = (WHITE, PAWN), (WHITE, back[c])
    return b


def square(name):
    return 8 - int(name[1]), ord(name[0]) - ord("a")


def play(board, *moves):
    """Moves as 'e2e4' or 'b7a8n' on white's view."""
    b = [row[:] for row in board]
    for mv in moves:
        (fr, fc), (tr, tc) = square(mv[0:2]), square(mv[2:4])
        piece = b[fr][fc]
        if len(mv) == 5:
            piece = (piece[0], {"q": QUEEN, "r": ROOK, "b": BISHOP, "n": KNIGHT}[mv[4]])
        b[fr][fc], b[tr][tc] = None, piece
    return b


def turned(board):
    """The same position on black's screen: the board turned half a turn."""
    return [[board[7 - r][7 - c] for c in range(8)] for r in range(8)]


def show(board):
    return "/".join("".join("." if p is None else "KQRBNP"[p[1] - 1].lower() if p[0] == BLACK
                            else "KQRBNP"[p[1] - 1] for p in row) for row in board)


def same_board(screen, want, what):
    return check(screen.board == want, "%s: the board is %s, want %s" % (what, show(screen.board), show(want)))


def moves_sent(player):
    return [line for line in player.host_calls() if line.startswith(("doPieceMove", "doPromotion"))]


# ---------------------------------------------------------------- sessions

def game(first, second):
    for p in (first, second):
        check(p.wait(240) == 0, "%s: the script failed:\n%s" % (p.name, p.output()))
    start = start_position()

    # White's first move, f2-f3, leaves as 7 - each of its squares and shows
    # on black's turned board where white sees it.
    (fr, fc), (tr, tc) = square("f2"), square("f3")
    sent = moves_sent(first)
    check(sent[:1] == ["doPieceMove %d %d %d %d" % (7 - fc, 7 - fr, 7 - tc, 7 - tr)],
          "white's first move was sent as %s" % sent[:1])
    after = play(start, "f2f3")
    same_board(first.screen("first.txt"), after, "white after f2-f3")
    same_board(second.screen("first.txt"), turned(after), "black after f2-f3")

    # Fool's mate on both screens, and each its own result.
    mate = play(start, "f2f3", "e7e5", "g2g4", "d8h4")
    for p, view in ((first, mate), (second, turned(mate))):
        s = p.screen("mate.txt")
        same_board(s, view, p.name + " at the mate")
        check(TAG_CHECKMATE in s.popups, p.name + ": no checkmate notice")
        r = p.screen("result.txt")
        check(TAG_RESULT in r.popups, p.name + ": no result after the notice")
    check('image="game/lose.png"' in first.screen("result.txt").text, "the mated side is not shown a loss")
    check('image="game/win.png"' in second.screen("result.txt").text, "the mating side is not shown a win")

    # The rematch: the colours swap, and each board starts afresh.
    same_board(second.screen("rematch.txt"), start, "the rematch, now white")
    same_board(first.screen("rematch.txt"), turned(start), "the rematch, now black")

    # A promotion to a knight: the move and its choice leave back to back,
    # and the other side plays both.
    line = ["e2e4", "d7d5", "e4d5", "c7c6", "d5c6", "g8f6", "c6b7", "b8d7", "b7a8n"]
    promoted = play(start, *line)
    same_board(second.screen("promoted.txt"), promoted, "the promoting side")
    same_board(first.screen("promoted.txt"), turned(promoted), "the other side of the promotion")
    sent = moves_sent(second)
    check(sent[-2:] == ["doPieceMove 6 6 7 7", "doPromotion 3"], "the promotion was sent as %s" % sent[-2:])

    # Black's turn runs out: its clock sends the pass and both show the mark.
    check("doPieceMove 10 10 10 10" in first.host_calls(), "the turn that ran out was not passed")
    for p, view in ((first, turned(promoted)), (second, promoted)):
        s = p.screen("pass.txt")
        check(s.timeout_mark, p.name + ": the timeout mark is not shown")
        same_board(s, view, p.name + " after the pass")

    # The second gives up: the first is told the opponent left and goes
    # back to the title from the popup.
    left = first.screen("left.txt")
    check(TAG_OTHER_LEFT in left.popups, "no opponent-left popup")
    check("Opponent's connection has been lost." in left.text, "the popup does not say the opponent left")
    check(first.screen("title.txt").title, "the popup's OK did not return to the title")
    check(second.screen("title.txt").title, "giving up did not return to the title")


def killed(first, second):
    check(wait_until(lambda: os.path.exists(second.path("killme.txt")), 120), "black never took white's move")
    time.sleep(0.3)
    second.process.send_signal(signal.SIGKILL)
    check(second.wait(10) == -signal.SIGKILL, "black was not killed")
    check(first.wait(120) == 0, "%s: the script failed:\n%s" % (first.name, first.output()))
    left = first.screen("left.txt")
    check(TAG_OTHER_LEFT in left.popups, "no opponent-left popup after the kill")
    check("Opponent's connection has been lost." in left.text, "the popup does not say the opponent left")
    check(first.screen("title.txt").title, "the popup's OK did not return to the title")


def main():
    run_host, scripts, session = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    folder = tempfile.mkdtemp(prefix="vellumor-e2e-")
    broker = None
    players = []
    try:
        broker, port = start_broker(folder)
        env = dict(os.environ)
        env.pop("VELLUMOR_BROKER", None)
        first = Player("first", run_host, scripts, session + "_first", folder, port, env)
        players.append(first)
        # The first to enter plays white: the second starts once it waits.
        entered = wait_until(lambda: "doMultiPlayRoomEnter" in first.host_calls(), 120)
        check(entered, "the first player never entered the quick match:\n" + first.output())
        if entered:
            time.sleep(0.2)
            second = Player("second", run_host, scripts, session + "_second", folder, port, env)
            players.append(second)
            {"game": game, "killed": killed}[session](first, second)
        if failures:
            for p in players:
                print("---- %s's output\n%s" % (p.name, p.output()))
    finally:
        for p in players:
            if p.process.poll() is None:
                p.process.kill()
                p.process.wait()
            p.log.close()
        if broker:
            broker.terminate()
            try:
                broker.wait(5)
            except subprocess.TimeoutExpired:
                broker.kill()
                broker.wait()
        shutil.rmtree(folder, ignore_errors=True)
    print("OK" if not failures else "%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

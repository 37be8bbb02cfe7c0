#!/usr/bin/env python3
"""uci_exchange.py ENGINE: a chess program's session with `vellumor-engine uci`, over its pipes.

The handshake, options, a game's positions, lines it cannot use, an infinite
search held until stopped, and quit, each answer awaited with a deadline.
"""
import re
import sys

from uci_process import UciError, UciProcess

MOVE = re.compile(r"^bestmove [a-h][1-8][a-h][1-8][qrbn]?$")


def main():
    engine = UciProcess([sys.argv[1], "uci"], "vellumor-engine")
    engine.send("uci")
    hello = engine.expect(lambda l: l == "uciok", 5, "uciok")
    for want in ("id name ", "id author ", "option name Difficulty type spin", "option name Seed type spin"):
        if not any(l.startswith(want) for l in hello):
            raise UciError("no %r in the handshake %r" % (want, hello))

    engine.send("setoption name Difficulty value 0")
    engine.send("setoption name Seed value 12")
    engine.send("ucinewgame")
    engine.send("isready")
    engine.expect(lambda l: l == "readyok", 5, "readyok")

    engine.send("position startpos moves e2e4")
    engine.send("go wtime 300000 btime 300000 winc 0 binc 0")
    lines = engine.expect(lambda l: l.startswith("bestmove"), 10, "bestmove")
    if not MOVE.match(lines[-1]) or not any(l.startswith("info depth 2 ") for l in lines):
        raise UciError("difficulty 0 answered %r" % lines)
    first = lines[-1]

    # Lines it cannot use: answered or passed over, and the position stays.
    for bad in ("position fen not/a/fen w - - 0 1", "position sideways", "setoption name Difficulty value 7",
                "go_fast", "\x7f\x01"):
        engine.send(bad)
    engine.send("go movetime 100")
    lines = engine.expect(lambda l: l.startswith("bestmove"), 10, "bestmove")
    if lines[-1] != first:
        raise UciError("after lines it could not use the engine answered %r, before %r" % (lines[-1], first))
    if sum(l.startswith("info string ") for l in lines) != 5:
        raise UciError("expected an info string for each bad line, got %r" % lines)

    # An infinite search: ready to talk, its move held until stop.
    engine.send("position startpos moves e2e4 e7e5")
    engine.send("go infinite")
    engine.send("isready")
    engine.expect(lambda l: l == "readyok", 5, "readyok")
    if engine.line(0.3) is not None and engine.seen[-1].startswith("bestmove"):
        raise UciError("an infinite search answered before it was stopped")
    engine.send("stop")
    engine.expect(lambda l: MOVE.match(l), 10, "bestmove after stop")

    status = engine.close()
    if status != 0:
        raise UciError("vellumor-engine uci exited %d" % status)
    print("uci_exchange: handshake, options, positions, bad lines, infinite search and quit as expected")


if __name__ == "__main__":
    try:
        main()
    except UciError as e:
        print("uci_exchange: " + str(e), file=sys.stderr)
        sys.exit(1)

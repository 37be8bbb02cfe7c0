#!/usr/bin/env python3
"""uci_referee.py ENGINE STOCKFISH [options]: a whole game between `vellumor-engine uci` and Stockfish.

  --difficulty D   the game's computer player, 0..4 (default 0)
  --seed S         its random draws (default 1)
  --skill N        Stockfish's skill level (default 0) and --movetime MS per move (default 30)
  --vellumor-white play white with vellumor-engine (default black)
  --max-plies N    the game is stopped there (default 300)
  --pgn FILE       write the game there, moves in long algebraic notation

A second Stockfish is the referee's rule book: it lists the legal moves
("go perft 1") and the position ("d") after every move. The game ends by mate,
stalemate, threefold repetition, the fifty-move rule, bare material or the
move cap. A move that is not legal in standard chess ends the run with a
failure, except vellumor-engine's castling across an attacked square, which
the game's rules allow: the game is then stopped and says so.
"""
import argparse
import collections
import sys
import textwrap
import time

from uci_process import UciError, UciProcess

CASTLINGS = {"e1g1", "e1c1", "e8g8", "e8c8"}


class Rules:
    def __init__(self, stockfish):
        self.sf = UciProcess([stockfish], "referee")
        self.sf.send("uci")
        self.sf.expect(lambda l: l == "uciok", 10, "uciok")

    def look(self, moves):
        """Legal moves, FEN and whether the side to move is in check."""
        self.sf.send("position startpos" + (" moves " + " ".join(moves) if moves else ""))
        self.sf.send("go perft 1")
        lines = self.sf.expect(lambda l: l.startswith("Nodes searched"), 10, "perft")
        legal = {l.split(":")[0] for l in lines if ":" in l and not l.startswith("Nodes")}
        self.sf.send("d")
        lines = self.sf.expect(lambda l: l.startswith("Checkers:"), 10, "the position")
        fen = next(l[5:].strip() for l in lines if l.startswith("Fen: "))
        return legal, fen, lines[-1][len("Checkers:"):].strip() != ""


def bare(fen):
    """No side can mate: kings alone, or a single bishop or knight beside them."""
    pieces = [c for c in fen.split()[0] if c.isalpha() and c not in "Kk"]
    return len(pieces) == 0 or (len(pieces) == 1 and pieces[0] in "BNbn")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("engine")
    ap.add_argument("stockfish")
    ap.add_argument("--difficulty", type=int, default=0)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--skill", type=int, default=0)
    ap.add_argument("--movetime", type=int, default=30)
    ap.add_argument("--vellumor-white", action="store_true")
    ap.add_argument("--max-plies", type=int, default=300)
    ap.add_argument("--pgn")
    a = ap.parse_args()

    started = time.monotonic()
    ours = UciProcess([a.engine, "uci"], "vellumor-engine")
    ours.send("uci")
    ours.expect(lambda l: l == "uciok", 5, "uciok")
    ours.send("setoption name Difficulty value %d" % a.difficulty)
    ours.send("setoption name Seed value %d" % a.seed)
    ours.send("ucinewgame")
    ours.send("isready")
    ours.expect(lambda l: l == "readyok", 5, "readyok")

    sf = UciProcess([a.stockfish], "stockfish")
    sf.send("uci")
    sf.expect(lambda l: l == "uciok", 10, "uciok")
    for option in ("Threads value 1", "Hash value 16", "Skill Level value %d" % a.skill):
        sf.send("setoption name " + option)
    sf.send("ucinewgame")
    sf.send("isready")
    sf.expect(lambda l: l == "readyok", 10, "readyok")

    rules = Rules(a.stockfish)
    moves, seen = [], collections.Counter()
    vellumor_colour = "w" if a.vellumor_white else "b"
    result, why = "*", "the move cap of %d plies" % a.max_plies
    for ply in range(a.max_plies):
        legal, fen, check = rules.look(moves)
        side = fen.split()[1]
        seen[" ".join(fen.split()[:4])] += 1
        if not legal:
            result = ("0-1" if side == "w" else "1-0") if check else "1/2-1/2"
            why = "checkmate" if check else "stalemate"
            break
        if seen[" ".join(fen.split()[:4])] >= 3:
            result, why = "1/2-1/2", "threefold repetition"
            break
        if int(fen.split()[4]) >= 100:
            result, why = "1/2-1/2", "the fifty-move rule"
            break
        if bare(fen):
            result, why = "1/2-1/2", "too little material to mate"
            break
        if side == vellumor_colour:
            move = ours.best_move(moves, "go wtime 600000 btime 600000", 60)
        else:
            move = sf.best_move(moves, "go movetime %d" % a.movetime, 30)
        if move not in legal:
            if side == vellumor_colour and move in CASTLINGS:
                why = "vellumor-engine castled across an attacked square (%s), which the game allows" % move
                break
            raise UciError("%s played %s, not legal in %s" % ("vellumor-engine" if side == vellumor_colour
                                                              else "stockfish", move, fen))
        moves.append(move)

    for p in (ours, sf, rules.sf):
        p.close()
    white, black = ("Vellumor difficulty %d" % a.difficulty, "Stockfish skill %d" % a.skill)
    if not a.vellumor_white:
        white, black = black, white
    text = "".join("%s%s " % ("%d. " % (i // 2 + 1) if i % 2 == 0 else "", m) for i, m in enumerate(moves))
    pgn = ('[Event "Referee game"]\n[Site "?"]\n[Date "????.??.??"]\n[Round "-"]\n[White "%s"]\n[Black "%s"]\n'
           '[Result "%s"]\n[Termination "%s"]\n\n%s\n' % (white, black, result, "unterminated" if result == "*" else "normal",
                                                 textwrap.fill("%s{%s} %s" % (text, why, result), 79)))
    if a.pgn:
        with open(a.pgn, "w") as f:
            f.write(pgn)
    print("uci_referee: %s after %d plies (%s), %.1f s" % (result, len(moves), why, time.monotonic() - started))
    print(text.strip())


if __name__ == "__main__":
    try:
        main()
    except UciError as e:
        print("uci_referee: " + str(e), file=sys.stderr)
        sys.exit(1)

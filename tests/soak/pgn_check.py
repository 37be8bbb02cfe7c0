#!/usr/bin/env python3
"""Soak games as PGN, read back by an outside PGN reader.

pgn_check.py SOAK ENGINE PGN_EXTRACT WORKDIR

Plays whole games through the real screens, writes each finished game's slot
file as PGN with `vellumor-engine pgn`, and has pgn-extract read all of them:
it must take every game without a word on its error stream, and give back in
long algebraic notation the very moves the slot files hold, decoded here from
their bytes on their own.
"""
import os
import re
import shutil
import subprocess
import sys

GAMES = 24
SEED = 9  # its games include some with black at the bottom


def die(why):
    print("pgn_check: " + why, file=sys.stderr)
    sys.exit(1)


def record_moves(slot, desc):
    """The slot file's moves as e2e4 / e7e8q, squares turned by the player's colour."""
    data = open(slot, "rb").read()
    if len(data) != 610:
        die(slot + " is not a slot file")
    count = int.from_bytes(data[606:610], "little")
    black_bottom = open(desc, "rb").read()[24 + 1] == 6

    def square(row, col):
        if black_bottom:
            return "abcdefgh"[7 - col] + str(row + 1)
        return "abcdefgh"[col] + str(8 - row)

    moves = []
    for i in range(count):
        x, y, s = data[i], data[202 + i], data[404 + i]
        if s == 15:
            continue
        text = square(y % 10, x % 10) + square(y // 10, x // 10)
        if s < 12:
            text += "kqrbn"[s % 6]
        moves.append(text)
    return moves, black_bottom


def games_of(pgn_text):
    """Per game: its tags and its movetext tokens, comments, numbers and result left out."""
    games = []
    for chunk in re.split(r"\n(?=\[Event )", pgn_text.strip()):
        tags = dict(re.findall(r'^\[(\w+) "((?:[^"\\]|\\.)*)"\]$', chunk, re.M))
        body = re.sub(r"\{[^}]*\}", " ", "\n".join(l for l in chunk.splitlines() if not l.startswith("[")))
        tokens = [t.rstrip("+#").lower() for t in body.split() if not re.match(r"^(\d+\.+|1-0|0-1|1/2-1/2|\*)$", t)]
        games.append((tags, tokens))
    return games


def main():
    if len(sys.argv) != 5:
        die("usage: pgn_check.py SOAK ENGINE PGN_EXTRACT WORKDIR")
    soak, engine, pgn_extract, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    records = os.path.join(work, "records")
    subprocess.run([soak, "--games", str(GAMES), "--max-plies", "200", "--seed", str(SEED), "--records", records],
                   check=True, stdout=subprocess.DEVNULL, timeout=600)
    dirs = sorted(os.listdir(records), key=lambda d: int(d.split("-")[1]))
    if len(dirs) < GAMES // 4:
        die("only %d of %d soak games reached their result" % (len(dirs), GAMES))

    ours, expected = [], []
    for d in dirs:
        folder = os.path.join(records, d)
        run = subprocess.run([engine, "pgn", os.path.join(folder, "gone.dat")], capture_output=True, text=True,
                             timeout=60)
        if run.returncode != 0 or run.stderr:
            die("%s: vellumor-engine pgn said %r (exit %d)" % (d, run.stderr, run.returncode))
        ours.append(run.stdout)
        nick = open(os.path.join(folder, "nickname.dat"), "rb").read().split(b"\0")[0].decode()
        expected.append((d, nick) + record_moves(os.path.join(folder, "gone.dat"), os.path.join(folder, "giboinfo.dat")))
    all_pgn = os.path.join(work, "soak.pgn")
    with open(all_pgn, "w") as f:
        f.write("".join(ours))

    back = os.path.join(work, "lalg.pgn")
    run = subprocess.run([pgn_extract, "-s", "--nobadresults", "-Wlalg", "-o", back, all_pgn], capture_output=True,
                         text=True, timeout=120)
    if run.returncode != 0 or run.stderr.strip():
        die("pgn-extract complained: " + run.stderr)
    read = games_of(open(back).read())
    if len(read) != len(dirs):
        die("pgn-extract gave back %d of %d games" % (len(read), len(dirs)))

    if not any(m[3] for m in expected) or all(m[3] for m in expected):
        die("the soak's games were all played from one side: pick a SEED that gives both")
    cut = 0
    for (d, nick, moves, black_bottom), (tags, lalg), text in zip(expected, read, ours):
        player = tags["Black" if black_bottom else "White"]
        if player != nick:
            die("%s: the player is %r in the PGN, %r in the nickname file" % (d, player, nick))
        if "castles here across" in text:
            # Standard chess stops at the castling the game allows: the moves
            # up to it are read, the castling is the next one.
            cut += 1
            n = len(lalg)
            if lalg != moves[:n] or n >= len(moves) or moves[n][:2] not in ("e1", "e8") or moves[n][2] not in "cg":
                die("%s: cut short at %d moves, not at a castling: %s" % (d, n, moves[n:n + 1]))
        elif lalg != moves:
            first = next(i for i in range(min(len(lalg), len(moves)) + 1) if i >= len(lalg) or lalg[i] != moves[i])
            die("%s: move %d reads back as %s, the record has %s" % (d, first + 1, lalg[first:first + 1],
                                                                      moves[first:first + 1]))
    print("pgn_check: %d soak games (%d with black at the bottom) read back move for move by pgn-extract "
          "(%d cut at a castling), %d moves" % (len(read), sum(m[3] for m in expected), cut,
                                                sum(len(m[2]) for m in expected)))


if __name__ == "__main__":
    main()

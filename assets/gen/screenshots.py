#!/usr/bin/env python3
"""Screenshots of the match board with each chess set in its starting position
and in a crowded middlegame, taken by the game itself through its headless
renderer, plus one sheet of all the middlegames.

    screenshots.py --game build/vellumor --res build/res --out build/screenshots
"""
import argparse
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import draw as D  # noqa: E402
import pieces  # noqa: E402


def tap(square):
    """The script's tap on a square given as "e2" (white plays up the screen)."""
    c, r = ord(square[0]) - ord("a"), 8 - int(square[1])
    return "tap %d %d" % (-255 + 73 * c, 267 - 74 * r)


def script(set_index, board_index, shot, select, middlegame=False):
    lines = [
        "set m_nCountry 0",
        "set m_nEquipChessman %d" % set_index,
        "set m_nEquipBoard %d" % board_index,
        "set m_nSelectedMenu 2",  # two players on one device: no computer to wait for
        "set ex_bInitGame 1",
        "set m_nMyChar %d" % (1 + set_index * 2),
        "set m_nEnemyChar %d" % (2 + set_index * 2),
        "scene ChessGame",
        "wait 0.5",
    ]
    if middlegame:
        for m in pieces.MIDDLEGAME_MOVES:
            lines += [tap(m[:2]), "wait 0.1", tap(m[2:]), "wait 0.6"]
        lines += ["wait 1"]
    if select:
        # the king's pawn of the player: its moves show as faint copies
        lines += [tap("e2" if not middlegame else "f3"), "wait 0.2"]
    lines += ["screenshot %s" % shot, "quit"]
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--res", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    shots = []
    with tempfile.TemporaryDirectory() as tmp:
        for k in range(len(pieces.SET_NAMES)):
            for select, middle in ((False, False), (True, False), (False, True), (True, True)):
                shot = os.path.join(a.out, "board_set%d%s%s.png" % (k + 1, "_middlegame" if middle else "",
                                                                     "_selected" if select else ""))
                path = os.path.join(tmp, "set%d.txt" % k)
                with open(path, "w") as f:
                    f.write(script(k, k % 6, shot, select, middle))
                data = os.path.join(tmp, "data%d" % k)
                r = subprocess.run([a.game, "--headless", "--data-dir", data, "--res-dir", a.res, "--script", path],
                                   capture_output=True, text=True, timeout=120)
                if r.returncode != 0 or not os.path.exists(shot):
                    sys.exit("set %d: the game failed (%d): %s%s" % (k, r.returncode, r.stdout, r.stderr))
                if middle and not select:
                    shots.append((k, shot))
    # one sheet: the board area of every set, half size, with the set's name
    cell_w, cell_h = 320, 350
    sheet = Image.new("RGB", (4 * cell_w, 2 * cell_h), (40, 40, 46))
    d = ImageDraw.Draw(sheet)
    for i, (k, shot) in enumerate(shots):
        im = Image.open(shot).convert("RGB")
        crop = im.crop((0, 100, 640, 800)).resize((320, 350), Image.LANCZOS)
        x, y = (i % 4) * cell_w, (i // 4) * cell_h
        sheet.paste(crop, (x, y))
        d.rectangle((x, y, x + 180, y + 20), fill=(0, 0, 0))
        d.text((x + 4, y + 2), "%d %s" % (k + 1, pieces.SET_NAMES[k]), font=D.font(D.LATIN_BOLD, 14),
               fill=(255, 255, 255))
    sheet.save(os.path.join(a.out, "board_sets.png"))
    print("screenshots in %s" % a.out)


if __name__ == "__main__":
    main()

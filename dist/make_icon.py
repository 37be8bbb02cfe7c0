"""The desktop icon: a knight on a corner of the board, in the game's vellum
and ink, drawn at each size the menus ask for (small sizes are drawn, not
shrunk, so their rim stays crisp)."""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "gen"))
from PIL import Image, ImageDraw  # noqa: E402

import draw as D  # noqa: E402


def icon(size):
    s = size / 256
    im = D.canvas(size, size)
    mask = D.mask_rounded(size, size, int(40 * s), inset=int(6 * s))
    board = Image.new("RGBA", (size, size))
    d = ImageDraw.Draw(board)
    cell = size / 4
    for r in range(4):
        for c in range(4):
            light = (r + c) % 2 == 0
            d.rectangle((c * cell, r * cell, (c + 1) * cell, (r + 1) * cell),
                        fill=D.VELLUM if light else (150, 104, 64))
    D.fill_mask(im, mask, D.RIM_DARK)
    inner = D.mask_rounded(size, size, int(34 * s), inset=int(6 * s) + max(2, int(8 * s)))
    D.fill_mask(im, inner, board)
    D.paste_glyph(im, "\u265e", (size / 2, size * 0.52), size * 0.74, size * 0.74, D.INK, D.SYMBOLS_BOLD,
                  outline=D.VELLUM, outline_w=max(1, int(6 * s)))
    return im


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--out", required=True, help="folder for SIZExSIZE/apps/vellumor.png")
    p.add_argument("--sizes", default="48,64,128,256")
    a = p.parse_args()
    for n in (int(x) for x in a.sizes.split(",")):
        folder = os.path.join(a.out, "%dx%d" % (n, n), "apps")
        os.makedirs(folder, exist_ok=True)
        icon(n).save(os.path.join(folder, "vellumor.png"), optimize=True)


if __name__ == "__main__":
    main()

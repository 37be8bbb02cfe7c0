"""The six boards. Squares sit exactly under the touch rectangles: with the board
drawn centred at (cx, cy - 12), column c spans x = -291 + 73c .. -218 + 73c and
row r spans y = 304 - 74r .. 230 - 74r (design points from the screen centre)."""
import math

from PIL import Image, ImageDraw

import draw as D
import pieces

SQ_W, SQ_H = 73, 74
GRID_LEFT = -291          # from the board's centre, x to the right
GRID_TOP = 304 + 12       # from the board's centre, y up

# light square, dark square, frame, edge line, vein colour light, vein colour dark, kind.
# Every dark square keeps a relative luminance of at least 0.16, so that the
# pieces' near-black rims stand out on it by 3 : 1 or more.
BOARDS = [
    dict(light=(236, 234, 228), dark=(118, 124, 132), frame=(30, 30, 34), line=(200, 200, 206),
         vl=(160, 156, 150), vd=(150, 156, 164), kind="marble"),
    dict(light=(240, 232, 226), dark=(196, 78, 68), frame=(96, 20, 20), line=(226, 190, 120),
         vl=(190, 160, 150), vd=(226, 130, 118), kind="marble"),
    dict(light=(246, 226, 164), dark=(196, 140, 52), frame=(120, 80, 30), line=(250, 220, 140),
         vl=(214, 180, 110), vd=(150, 96, 30), kind="marble"),
    dict(light=(232, 238, 246), dark=(84, 132, 204), frame=(22, 44, 96), line=(190, 210, 240),
         vl=(170, 184, 206), vd=(136, 174, 228), kind="marble"),
    dict(light=(236, 248, 255), dark=(120, 180, 222), frame=(170, 214, 240), line=(255, 255, 255),
         vl=(200, 226, 244), vd=(230, 246, 255), kind="ice"),
    dict(light=(232, 206, 160), dark=(168, 112, 68), frame=(28, 18, 14), line=(200, 150, 80),
         vl=(200, 160, 110), vd=(136, 86, 48), kind="wood"),
]


def grid_box(w, h):
    """Pixel box of the 8 x 8 grid inside a w x h board image."""
    x0 = int(round(w / 2 + GRID_LEFT))
    y0 = int(round(h / 2 - GRID_TOP))
    return x0, y0, x0 + 8 * SQ_W, y0 + 8 * SQ_H


def square_box(w, h, r, c):
    x0, y0, _, _ = grid_box(w, h)
    return x0 + c * SQ_W, y0 + r * SQ_H, x0 + (c + 1) * SQ_W, y0 + (r + 1) * SQ_H


def surface(colour, vein, w, h, seed, kind):
    if kind == "wood":
        im = D.vgradient(w, h, D.shade(colour, 0.12), D.shade(colour, -0.08))
        pieces.grain(im, seed, vein, 110, 9)
        return im
    im = D.vgradient(w, h, D.shade(colour, 0.08), D.shade(colour, -0.06))
    n = D.noise_layer(w, h, 30, 50, seed)
    im.paste(Image.new("RGBA", (w, h), D.shade(colour, -0.12) + (255,)), (0, 0),
             n.point(lambda v: max(0, v - 140)))
    if kind == "ice":
        cracks = Image.new("L", (w, h), 0)
        d = ImageDraw.Draw(cracks)
        rng = D.rng_for("ice%d" % seed)
        for _ in range(40):
            x, y = rng.uniform(0, w), rng.uniform(0, h)
            pts = [(x, y)]
            for _ in range(4):
                x += rng.uniform(-30, 30)
                y += rng.uniform(-30, 30)
                pts.append((x, y))
            d.line(pts, fill=rng.randint(90, 200), width=1)
        im.paste(Image.new("RGBA", (w, h), vein + (255,)), (0, 0), cracks)
        return im
    pieces.veins(im, seed, vein, 16, 120, 3)
    pieces.veins(im, seed + 5, D.shade(vein, 0.2), 12, 90, 2)
    return im


def rose(im, cx, cy, r):
    d = ImageDraw.Draw(im)
    for k in range(5):
        a = 2 * math.pi * k / 5
        x, y = cx + math.cos(a) * r * 0.5, cy + math.sin(a) * r * 0.5
        d.ellipse((x - r * 0.55, y - r * 0.55, x + r * 0.55, y + r * 0.55), fill=(190, 40, 60), outline=(110, 10, 30))
    d.ellipse((cx - r * 0.4, cy - r * 0.4, cx + r * 0.4, cy + r * 0.4), fill=(230, 80, 100), outline=(120, 20, 40))
    for sx in (-1, 1):
        d.ellipse((cx + sx * r * 1.1 - r * 0.45, cy + r * 0.6 - r * 0.22, cx + sx * r * 1.1 + r * 0.45, cy + r * 0.6 + r * 0.22),
                  fill=(60, 130, 60))


def board_image(index, w, h):
    b = BOARDS[index]
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    gx0, gy0, gx1, gy1 = grid_box(w, h)
    frame_col = b["frame"]
    # the slab: top face with a frame, a darker front face below the grid
    top = D.vgradient(w, gy1 + 14, D.shade(frame_col, 0.2), D.shade(frame_col, -0.1))
    if b["kind"] == "wood":
        pieces.grain(top, 500 + index, D.shade(frame_col, 0.25), 90, 10)
    elif b["kind"] == "ice":
        top = surface(frame_col, (255, 255, 255), w, gy1 + 14, 900, "ice")
    else:
        pieces.veins(top, 300 + index, D.shade(frame_col, 0.3), 20, 120, 3)
    m = D.mask_rounded(w, gy1 + 14, 18)
    D.fill_mask(im, m, top)
    front = D.vgradient(w, h - gy1 - 4, D.shade(frame_col, -0.35), D.shade(frame_col, -0.6))
    fm = Image.new("L", (w, h - gy1 - 4), 0)
    ImageDraw.Draw(fm).rounded_rectangle((4, 0, w - 5, fm.height - 1), radius=16, fill=255)
    im.paste(front, (0, gy1 + 4), fm)
    ImageDraw.Draw(im).line([(10, gy1 + 13), (w - 11, gy1 + 13)], fill=D.shade(frame_col, 0.35) + (255,), width=2)
    # squares
    light = surface(b["light"], b["vl"], gx1 - gx0, gy1 - gy0, 100 + index, b["kind"])
    dark = surface(b["dark"], b["vd"], gx1 - gx0, gy1 - gy0, 200 + index, b["kind"])
    sq_mask = Image.new("L", (gx1 - gx0, gy1 - gy0), 0)
    d = ImageDraw.Draw(sq_mask)
    for r in range(8):
        for c in range(8):
            if (r + c) % 2 == 1:
                d.rectangle((c * SQ_W, r * SQ_H, (c + 1) * SQ_W - 1, (r + 1) * SQ_H - 1), fill=255)
    grid = light.copy()
    grid.paste(dark, (0, 0), sq_mask)
    im.paste(grid, (gx0, gy0))
    d = ImageDraw.Draw(im)
    d.rectangle((gx0 - 3, gy0 - 3, gx1 + 2, gy1 + 2), outline=b["line"] + (255,), width=3)
    d.rectangle((gx0 - 7, gy0 - 7, gx1 + 6, gy1 + 6), outline=D.shade(frame_col, -0.4) + (255,), width=2)
    if b["kind"] == "wood":
        for x, y in ((14, 6), (w - 14, 6), (14, gy1 + 2), (w - 14, gy1 + 2)):
            rose(im, x, y + 4, 7)
        for x in (w / 2,):
            rose(im, x, gy1 + 30, 10)
    if b["kind"] == "ice":
        snow = Image.new("L", (w, h), 0)
        sd = ImageDraw.Draw(snow)
        rng = D.rng_for("snow")
        for _ in range(160):
            x = rng.uniform(0, w)
            y = rng.choice([rng.uniform(0, gy0 - 4), rng.uniform(gy1 + 16, h - 4)])
            r = rng.uniform(1, 3)
            sd.ellipse((x - r, y - r, x + r, y + r), fill=255)
        im.paste(Image.new("RGBA", (w, h), (255, 255, 255, 255)), (0, 0), snow)
    return im

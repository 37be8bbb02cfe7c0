"""Chess pieces of the eight sets, drawn as shapes at four times their size.

Every piece image is exactly the W x H texture rectangle the board uses, but
the figure inside it is smaller: it stands on one base line a few points above
the bottom of its square and rises at most 16 points into the square above, so
that a file full of pieces still reads piece by piece; the rest of the
rectangle is transparent. Every figure has a near-black rim, which contrasts
at least 3 : 1 with both square colours of every board (the dark squares are
kept light enough for it), and the six kinds differ in height and outline.

`figure(set, black, kind, w, h, seed)` draws a figure at any size (the shop's
previews); `piece_image` places it in its board rectangle."""
import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

import draw as D

S = 4  # supersampling factor

KINDS = ["king", "queen", "rook", "bishop", "knight", "pawn"]
GLYPHS = {"king": "\u265a", "queen": "\u265b", "rook": "\u265c", "bishop": "\u265d",
          "knight": "\u265e", "pawn": "\u265f"}

# set: (Y, white W, black W, H) per kind king..pawn
SET_TABLE = {
    0: (290, [62, 62, 61, 61, 63, 49], None, [131, 117, 104, 120, 112, 88]),
    1: (290, [62, 62, 61, 61, 63, 49], None, [131, 117, 104, 120, 112, 88]),
    2: (290, [66, 66, 66, 67, 67, 58], None, [117, 104, 103, 104, 104, 90]),
    3: (265, [77, 68, 68, 68, 68, 67], [77, 68, 69, 68, 68, 68], [77, 68, 68, 68, 68, 68]),
    4: (290, [62, 62, 61, 61, 63, 49], None, [131, 117, 104, 120, 112, 88]),
    5: (290, [68, 64, 65, 72, 72, 64], None, [132, 121, 121, 127, 130, 118]),
    6: (290, [82, 72, 62, 78, 70, 67], None, [128, 126, 112, 142, 139, 88]),
    7: (290, [61, 60, 60, 60, 64, 50], None, [130, 114, 105, 119, 112, 86]),
}

SET_NAMES = ["marble", "gold and silver", "matryoshka", "wooden tiles", "crystal", "cat", "toy",
             "mahogany"]

# Design y (from the centre line of a row's piece positions) of the base line
# all pieces stand on, and the highest a figure may reach: the square spans
# 230..304, so a figure overhangs the square above by at most 16 points.
BASE_LINE = 236
FIGURE_TOP = 320
# Height above the base line and width of each kind's figure, in points: the
# kinds differ in height as well as in outline, and a 73-point column leaves
# a clear gap between neighbours.
KIND_HEIGHT = {"king": 84, "queen": 75, "bishop": 71, "knight": 67, "rook": 60, "pawn": 52}
KIND_WIDTH = {"king": 58, "queen": 58, "rook": 50, "bishop": 50, "knight": 56, "pawn": 44}
# The wooden tiles are flat tokens: one size, read by the sign burnt into them.
TILE = 62
# Rim colours: near black (relative luminance under 0.012).
RIM_DARK = (22, 20, 24)


# A crowded middlegame (after 1 e4 e5 2 Nf3 Nc6 3 Bc4 Bc5 4 c3 Nf6 5 d3 d6 6 O-O O-O
# 7 Re1 a6 8 Bb3 Ba7 9 Nbd2 Be6 10 h3 h6 11 Nf1 Re8 12 Ng3 Qd7), row 0 at the top:
# kings behind pawns, full files, both sides on both square colours.
MIDDLEGAME_MOVES = ("e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 c2c3 g8f6 d2d3 d7d6 e1g1 e8g8 f1e1 a7a6 c4b3 c5a7 "
                    "b1d2 c8e6 h2h3 h7h6 d2f1 f8e8 f1g3 d8d7").split()
MIDDLEGAME = ["r...r.k.", "bppq.pp.", "p.npbn.p", "....p...", "....P...", ".BPP.NNP", "PP...PP.", "R.BQR.K."]
LETTERS = {"k": "king", "q": "queen", "r": "rook", "b": "bishop", "n": "knight", "p": "pawn"}


def middlegame_board(res, set_index, board_index):
    """The middlegame on a board, from the generated images at their match
    positions: 640 x 700 pixels, the board 44 pixels below the top."""
    top = 44
    im = Image.new("RGBA", (640, 656 + top), (0, 0, 0, 0))
    im.alpha_composite(Image.open("%s/board/board%d.png" % (res, board_index + 1)).convert("RGBA"), (0, top))
    y_off = SET_TABLE[set_index][0]
    for r, row in enumerate(MIDDLEGAME):
        for c, ch in enumerate(row):
            if ch == ".":
                continue
            black = ch.islower()
            k = KINDS.index(LETTERS[ch.lower()])
            p = Image.open("%s/chessman/%d_%d.png" % (res, 2 * set_index + 1 + black, k + 1)).convert("RGBA")
            # design (x, y) from the screen centre -> pixel; the board is drawn at (0, -12)
            x, y = -255 + 73 * c, y_off - 74 * r
            im.alpha_composite(p, (int(round(320 + x - p.width / 2)), int(round(top + 328 - (y + 12) - p.height / 2))))
    return im


def piece_size(set_index, black, kind_index):
    y, ww, bw, hh = SET_TABLE[set_index]
    w = (bw if (black and bw) else ww)[kind_index]
    return w, hh[kind_index], y


def base_margin(set_index, h):
    y = SET_TABLE[set_index][0]
    return max(1, int(round(BASE_LINE - (y - h / 2.0))))


def figure_box(set_index, black, kind_index):
    """Where the figure lies in its rectangle: (x0, y0, w, h) in image pixels."""
    w, h, y = piece_size(set_index, black, kind_index)
    kind = KINDS[kind_index]
    top_edge = y + h / 2.0  # design y of the rectangle's top and bottom
    bottom_edge = y - h / 2.0
    base = max(BASE_LINE, bottom_edge + 1)
    if set_index == 3:
        fw = fh = TILE
    else:
        fw = min(KIND_WIDTH[kind], w - 2)
        fh = KIND_HEIGHT[kind]
    top = min(base + fh, FIGURE_TOP, top_edge)
    fh = int(round(top - base))
    y0 = int(round(top_edge - top))
    return (w - fw) // 2, y0, fw, fh


# ---------------------------------------------------------------- silhouettes
def _poly(d, pts, w, h, fill=255):
    d.polygon([(x * w, y * h) for x, y in pts], fill=fill)


def _ell(d, x0, y0, x1, y1, w, h, fill=255):
    d.ellipse((x0 * w, y0 * h, x1 * w, y1 * h), fill=fill)


def _rrect(d, x0, y0, x1, y1, w, h, r, fill=255):
    d.rounded_rectangle((x0 * w, y0 * h, x1 * w, y1 * h), radius=r * min(w, h), fill=fill)


def _stem(d, y_bot, x_bot, y_top, x_top, w, h, concave=0.0, steps=12):
    """A lathe stem between two half-widths (fractions of the full width), optionally concave."""
    right = []
    for i in range(steps + 1):
        t = i / steps
        y = y_bot + (y_top - y_bot) * t
        hw = x_bot + (x_top - x_bot) * t - concave * math.sin(math.pi * t)
        right.append((0.5 + hw, y))
    left = [(1.0 - x, y) for x, y in reversed(right)]
    _poly(d, right + left, w, h)


def _base(d, w, h):
    """A two-step plinth, the full width of the figure."""
    _rrect(d, 0.0, 0.87, 1.0, 1.0, w, h, 0.05)
    _rrect(d, 0.1, 0.8, 0.9, 0.9, w, h, 0.05)


def _mitre(d, w, h, x0, x1, y_top, y_bot):
    """An egg with a pointed top, between x0..x1 and y_top..y_bot (fractions)."""
    cx, rx = (x0 + x1) / 2, (x1 - x0) / 2
    pts = []
    for i in range(33):
        a = math.pi * i / 32  # lower half: a round belly
        pts.append((cx + rx * math.cos(a), y_bot - (y_bot - y_top) * 0.38 * (1 - math.sin(a))))
    for i in range(1, 16):  # upper half narrows to a point
        t = i / 16
        pts.append((cx - rx * math.cos(t * math.pi / 2) ** 0.8, y_bot - (y_bot - y_top) * (0.38 + 0.62 * t)))
    pts.append((cx, y_top))
    for i in range(15, 0, -1):
        t = i / 16
        pts.append((cx + rx * math.cos(t * math.pi / 2) ** 0.8, y_bot - (y_bot - y_top) * (0.38 + 0.62 * t)))
    _poly(d, pts, w, h)


def _knight(m, w, h, top, bottom, left=0.0, right=1.0):
    g = D.glyph_mask(GLYPHS["knight"], 400)
    g = g.crop((0, 0, g.width, int(g.height * 0.82)))
    g = g.resize((int(w * (right - left)), int(h * (bottom - top))), Image.LANCZOS)
    m.paste(255, (int(w * left), int(h * top)), g)


def staunton_mask(kind, w, h, knight_glyph=True):
    """The classic outline of a piece, drawn to fill w x h (already supersampled)."""
    m = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(m)
    _base(d, w, h)
    if kind == "pawn":
        _stem(d, 0.82, 0.3, 0.46, 0.12, w, h, concave=0.06)
        _ell(d, 0.2, 0.42, 0.8, 0.53, w, h)
        _ell(d, 0.23, 0.0, 0.77, 0.47, w, h)
    elif kind == "rook":
        _stem(d, 0.82, 0.34, 0.3, 0.3, w, h, concave=0.05)
        _rrect(d, 0.04, 0.16, 0.96, 0.34, w, h, 0.03)
        for x0 in (0.04, 0.39, 0.74):
            _rrect(d, x0, 0.0, x0 + 0.22, 0.22, w, h, 0.02)
    elif kind == "bishop":
        _stem(d, 0.82, 0.3, 0.58, 0.13, w, h, concave=0.06)
        _ell(d, 0.14, 0.55, 0.86, 0.64, w, h)
        _mitre(d, w, h, 0.16, 0.84, 0.1, 0.6)
        _ell(d, 0.4, 0.0, 0.6, 0.13, w, h)
        # the slit through the mitre
        d.line([(0.66 * w, 0.2 * h), (0.44 * w, 0.42 * h)], fill=0, width=max(2, int(w * 0.1)))
    elif kind == "queen":
        _stem(d, 0.82, 0.3, 0.5, 0.16, w, h, concave=0.07)
        _ell(d, 0.12, 0.47, 0.88, 0.56, w, h)
        crown = [(0.3, 0.5), (0.05, 0.16), (0.27, 0.32), (0.3, 0.1), (0.45, 0.3), (0.5, 0.06), (0.55, 0.3),
                 (0.7, 0.1), (0.73, 0.32), (0.95, 0.16), (0.7, 0.5)]
        _poly(d, crown, w, h)
        for cx, cy in ((0.06, 0.14), (0.3, 0.08), (0.5, 0.05), (0.7, 0.08), (0.94, 0.14)):
            _ell(d, cx - 0.065, cy - 0.05, cx + 0.065, cy + 0.05, w, h)
    elif kind == "king":
        _stem(d, 0.82, 0.3, 0.52, 0.16, w, h, concave=0.07)
        _ell(d, 0.12, 0.48, 0.88, 0.57, w, h)
        _stem(d, 0.5, 0.18, 0.3, 0.38, w, h)
        _ell(d, 0.1, 0.24, 0.9, 0.36, w, h)
        _rrect(d, 0.42, 0.0, 0.58, 0.27, w, h, 0.03)
        _rrect(d, 0.28, 0.06, 0.72, 0.15, w, h, 0.03)
    elif kind == "knight":
        if knight_glyph:
            _knight(m, w, h, 0.0, 0.84, 0.02, 0.98)
            _stem(d, 0.86, 0.36, 0.78, 0.38, w, h)
    return m


def toy_mask(kind, w, h):
    """Chunky, rounded toy shapes: a fat base, a short body, big round heads."""
    m = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(m)
    _rrect(d, 0.0, 0.8, 1.0, 1.0, w, h, 0.08)
    if kind == "pawn":
        _stem(d, 0.82, 0.3, 0.5, 0.16, w, h)
        _ell(d, 0.2, 0.0, 0.8, 0.54, w, h)
    elif kind == "rook":
        _rrect(d, 0.12, 0.22, 0.88, 0.84, w, h, 0.1)
        for x0 in (0.04, 0.38, 0.72):
            _rrect(d, x0, 0.0, x0 + 0.24, 0.32, w, h, 0.06)
    elif kind == "bishop":
        _stem(d, 0.82, 0.34, 0.55, 0.2, w, h)
        _ell(d, 0.16, 0.14, 0.84, 0.64, w, h)
        _ell(d, 0.38, 0.0, 0.62, 0.16, w, h)
        d.line([(0.64 * w, 0.26 * h), (0.44 * w, 0.44 * h)], fill=0, width=max(2, int(w * 0.1)))
    elif kind == "queen":
        _stem(d, 0.82, 0.36, 0.45, 0.22, w, h)
        _ell(d, 0.1, 0.26, 0.9, 0.56, w, h)
        for cx, top in ((0.14, 0.1), (0.5, 0.0), (0.86, 0.1)):
            _ell(d, cx - 0.13, top, cx + 0.13, top + 0.17, w, h)
        _rrect(d, 0.14, 0.2, 0.86, 0.38, w, h, 0.05)
    elif kind == "king":
        _stem(d, 0.82, 0.36, 0.45, 0.22, w, h)
        _ell(d, 0.08, 0.26, 0.92, 0.58, w, h)
        _rrect(d, 0.4, 0.0, 0.6, 0.32, w, h, 0.05)
        _rrect(d, 0.24, 0.07, 0.76, 0.18, w, h, 0.05)
    elif kind == "knight":
        _knight(m, w, h, 0.0, 0.84, 0.02, 0.98)
    return m


def outline_of(mask, width):
    """The mask grown by width pixels (a blur and a threshold: far faster than MaxFilter)."""
    return mask.filter(ImageFilter.BoxBlur(width)).point(lambda v: 255 if v > 6 else v * 40)


def shrink(mask, width):
    return mask.filter(ImageFilter.BoxBlur(width)).point(lambda v: 255 if v > 249 else 0)


def details(kind, w, h):
    """Lines that separate the turned parts, drawn over the fill."""
    m = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(m)
    lw = max(2, int(w * 0.03))
    rows = {"pawn": [0.87, 0.8, 0.475], "rook": [0.87, 0.8, 0.34], "bishop": [0.87, 0.8, 0.595],
            "queen": [0.87, 0.8, 0.515], "king": [0.87, 0.8, 0.525, 0.3], "knight": [0.87, 0.8]}
    for y in rows.get(kind, []):
        d.line([(0.1 * w, y * h), (0.9 * w, y * h)], fill=255, width=lw)
    return m


# ---------------------------------------------------------------- materials
def lit(base, w, h, light=0.35, dark=-0.45):
    """Cylindrical lighting from the upper left: a horizontal band of light."""
    left = D.shade(base, light * 0.4)
    mid = D.shade(base, light)
    right = D.shade(base, dark)
    strip = Image.new("RGBA", (64, 1))
    for x in range(64):
        t = x / 63.0
        if t < 0.3:
            c = D.mix(left, mid, t / 0.3)
        else:
            c = D.mix(mid, right, (t - 0.3) / 0.7)
        strip.putpixel((x, 0), c + (255,))
    return strip.resize((w, h), Image.BICUBIC)


def veins(im, seed, colour, count, alpha, width):
    rng = D.rng_for(str(seed))
    w, h = im.size
    layer = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(layer)
    for _ in range(count):
        x, y = rng.uniform(-0.2, 1.2) * w, rng.uniform(0, 1) * h
        ang = rng.uniform(0, math.pi)
        pts = []
        for _ in range(14):
            pts.append((x, y))
            ang += rng.uniform(-0.6, 0.6)
            step = rng.uniform(0.05, 0.12) * max(w, h)
            x += math.cos(ang) * step
            y += math.sin(ang) * step
        d.line(pts, fill=rng.randint(alpha // 2, alpha), width=rng.randint(max(1, width // 2), width))
    layer = layer.filter(ImageFilter.GaussianBlur(width * 0.6))
    im.paste(Image.new("RGBA", (w, h), colour + (255,)), (0, 0), layer)
    return im


def grain(im, seed, colour, alpha, spacing):
    """Wood grain: wavy near-vertical lines (pieces are turned on a lathe)."""
    rng = D.rng_for(str(seed))
    w, h = im.size
    layer = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(layer)
    x = -spacing
    while x < w + spacing:
        amp = rng.uniform(0.5, 2.0) * spacing * 0.4
        ph = rng.uniform(0, 6.28)
        pts = [(x + amp * math.sin(ph + y / (h * 0.18)), y) for y in range(0, h + 8, 8)]
        d.line(pts, fill=rng.randint(alpha // 3, alpha), width=max(1, int(spacing * rng.uniform(0.15, 0.35))))
        x += spacing * rng.uniform(0.6, 1.4)
    layer = layer.filter(ImageFilter.GaussianBlur(1.5))
    im.paste(Image.new("RGBA", (w, h), colour + (255,)), (0, 0), layer)
    return im


def material(set_index, black, w, h, seed):
    """The surface texture of a set's side (RGBA, opaque unless glass) and the
    colour of the lines between its turned parts."""
    if set_index == 0:  # marble
        if black:
            # dark enough that the body, not only the rim, reads 3 : 1 on the darkest square
            im = lit((22, 23, 27), w, h, 0.1, -0.4)
            veins(im, seed, (58, 62, 70), 7, 110, max(2, w // 40))
            return im, (92, 98, 110)
        im = lit((240, 238, 232), w, h, 0.35, -0.4)
        veins(im, seed, (160, 156, 150), 7, 140, max(2, w // 40))
        return im, (96, 92, 86)
    if set_index == 1:  # silver for white, gold for black
        if black:
            return lit((214, 150, 24), w, h, 0.3, -0.5), (110, 64, 6)
        return lit((222, 228, 238), w, h, 0.55, -0.4), (86, 92, 108)
    if set_index == 4:  # crystal: clear ice-blue and smoky violet glass
        if black:
            im, line = lit((96, 66, 146), w, h, 0.5, -0.45), (196, 170, 236)
        else:
            im, line = lit((212, 236, 252), w, h, 0.5, -0.4), (60, 110, 160)
        im.putalpha(Image.new("L", (w, h), 230))
        return im, line
    if set_index == 6:  # toy: glossy plastic
        if black:
            return lit((44, 90, 210), w, h, 0.45, -0.45), (170, 200, 255)
        return lit((255, 214, 60), w, h, 0.45, -0.35), (170, 96, 14)
    if set_index == 7:  # boxwood and mahogany
        if black:
            im = lit((118, 40, 26), w, h, 0.3, -0.5)
            grain(im, seed, (70, 20, 12), 140, max(4, w // 12))
            return im, (220, 150, 110)
        im = lit((238, 204, 146), w, h, 0.25, -0.35)
        grain(im, seed, (190, 140, 80), 120, max(4, w // 12))
        return im, (120, 76, 34)
    return lit((90, 90, 90) if black else (230, 230, 230), w, h), (128, 128, 128)


def compose(mask, mat, edge, detail=None, outline_w=6, gloss=90, detail_colour=None):
    w, h = mask.size
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    im.paste(Image.new("RGBA", (w, h), edge + (255,)), (0, 0), outline_of(mask, outline_w))
    body = mat.copy()
    glass = body.getchannel("A").getextrema()[0] < 255
    alpha = ImageChops.multiply(body.getchannel("A"), mask) if glass else mask
    if detail is not None:
        body.paste(Image.new("RGBA", (w, h), (detail_colour or edge) + (255,)), (0, 0), detail)
    if glass:
        # glass over the rim would darken it: the body replaces the rim inside the outline
        hole = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        im.paste(hole, (0, 0), mask)
        im = Image.alpha_composite(im, Image.composite(body, hole, alpha))
    else:
        im.paste(body, (0, 0), alpha)
    if gloss:
        g = Image.new("L", (w, h), 0)
        gd = ImageDraw.Draw(g)
        gd.rectangle((int(w * 0.26), 0, int(w * 0.34), h), fill=gloss)
        g = ImageChops.multiply(g.filter(ImageFilter.GaussianBlur(w * 0.03)), shrink(mask, outline_w))
        im.paste(Image.new("RGBA", (w, h), (255, 255, 255, 255)), (0, 0), g)
    return im


def with_rim(im, width):
    """A near-black ring around whatever is drawn (hats and tails included), so
    that every figure stands out on every square."""
    a = im.getchannel("A").point(lambda v: 255 if v > 40 else 0)
    ring = ImageChops.subtract(outline_of(a, width), a)
    under = Image.new("RGBA", im.size, (0, 0, 0, 0))
    under.paste(Image.new("RGBA", im.size, RIM_DARK + (255,)), (0, 0), ring)
    return Image.alpha_composite(under, im)


def finish(big, fw, fh, rim):
    """Rims the supersampled figure, then scales its ink to exactly fw x fh."""
    big = with_rim(big, rim)
    bb = big.getchannel("A").point(lambda v: 255 if v > 64 else 0).getbbox()
    if bb:
        big = big.crop(bb)
    return big.resize((fw, fh), Image.LANCZOS)


def rim_width(bw):
    return max(6, int(bw * 0.06))


def staunton_figure(set_index, black, kind, fw, fh, seed):
    bw, bh = fw * S, fh * S
    ow = rim_width(bw)
    inner_w, inner_h = bw - 2 * ow, bh - 2 * ow
    m = toy_mask(kind, inner_w, inner_h) if set_index == 6 else staunton_mask(kind, inner_w, inner_h)
    mask = Image.new("L", (bw, bh), 0)
    mask.paste(m, (ow, ow))
    mat, line = material(set_index, black, bw, bh, seed)
    # turned-wood collar lines belong to the classic shapes, not to the toys
    det = None if set_index == 6 else ImageChops.multiply(details(kind, bw, bh), shrink(mask, ow))
    # a full white gloss would light the dark marble past what its body may show
    im = compose(mask, mat, RIM_DARK, det, ow, gloss=28 if set_index == 0 and black else 90, detail_colour=line)
    if set_index == 4:
        im = facets(im, mask, black)
    return finish(im, fw, fh, ow)


def staunton_piece(set_index, black, kind, w, h, seed, margin=None):
    """A figure filling a w x h image, standing margin pixels above its bottom."""
    margin = base_margin(set_index, h) if margin is None else margin
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.paste(staunton_figure(set_index, black, kind, w, h - margin, seed), (0, 0))
    return out


def facets(im, mask, black):
    """Crystal: bright diagonal facet lines and a few sparkles."""
    w, h = im.size
    lines = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(lines)
    for i in range(-6, 12):
        x = i * w / 5.0
        d.line([(x, 0), (x + h * 0.45, h)], fill=120, width=max(2, w // 50))
        d.line([(x + w, 0), (x + w - h * 0.45, h)], fill=60, width=max(2, w // 60))
    lines = ImageChops.multiply(lines, shrink(mask, 4))
    im.paste(Image.new("RGBA", (w, h), (255, 255, 255, 255)), (0, 0), lines)
    sp = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(sp)
    for fx, fy in ((0.3, 0.2), (0.62, 0.55), (0.4, 0.8)):
        cx, cy, r = fx * w, fy * h, w * 0.07
        d.polygon(D.star_points(cx, cy, r, r * 0.25, 4, 0), fill=230)
    sp = ImageChops.multiply(sp, mask)
    im.paste(Image.new("RGBA", (w, h), (255, 255, 255, 255)), (0, 0), sp)
    return im


# ---------------------------------------------------------------- wooden tiles
def tile_figure(black, kind, fw, fh, seed):
    bw, bh = fw * S, fh * S
    ow = rim_width(bw)
    iw, ih = bw - 2 * ow, bh - 2 * ow
    im = Image.new("RGBA", (bw, bh), (0, 0, 0, 0))
    r = int(min(iw, ih) * 0.16)
    wood_base = (80, 44, 20) if black else (236, 202, 146)
    side = D.vgradient(iw, ih, D.shade(wood_base, -0.3), D.shade(wood_base, -0.5))
    D.fill_mask(im, D.mask_rounded(iw, ih, r), side, (ow, ow))
    lip = 3 * S
    face = D.mask_rounded(iw - 2 * lip, ih - 3 * lip, r - lip)
    top = D.vgradient(face.width, face.height, D.shade(wood_base, 0.15), D.shade(wood_base, -0.08))
    grain(top, seed, D.shade(wood_base, -0.25), 100, max(6, bw // 10))
    D.fill_mask(im, face, top, (ow + lip, ow + lip))
    # the burnt-in sign, large and dark on the light wood, pale on the dark
    ink = (250, 234, 196) if black else (44, 20, 8)
    g = D.fit_mask(D.glyph_mask(GLYPHS[kind], 400), face.width * 0.84, face.height * 0.86)
    gx = ow + lip + (face.width - g.width) // 2
    gy = ow + lip + (face.height - g.height) // 2
    halo = Image.new("L", (bw, bh), 0)
    halo.paste(g, (gx, gy))
    halo = halo.filter(ImageFilter.GaussianBlur(S * 1.2)).point(lambda v: v * 0.6)
    im.paste(Image.new("RGBA", (bw, bh), (D.shade(wood_base, -0.6) if not black else (30, 14, 6)) + (255,)), (0, 0),
             ImageChops.multiply(halo, im.getchannel("A")))
    D.fill_mask(im, g, ink, (gx, gy))
    return finish(im, fw, fh, ow)


# ---------------------------------------------------------------- matryoshka dolls
# What each doll wears on its head, so that the outline alone tells the rank.
DOLL_GEAR = {"king": 0.26, "queen": 0.2, "rook": 0.16, "bishop": 0.24, "knight": 0.0, "pawn": 0.0}


def doll_figure(black, kind, fw, fh, seed):
    bw, bh = fw * S, fh * S
    ow = rim_width(bw)
    iw, ih = bw - 2 * ow, bh - 2 * ow
    body_col = (40, 54, 138) if black else (248, 236, 210)
    trim = (248, 200, 70) if black else (214, 48, 44)
    gold, gold_dark = (246, 196, 64), (150, 100, 20)
    mask = Image.new("L", (bw, bh), 0)
    md = ImageDraw.Draw(mask)
    gear_h = ih * DOLL_GEAR[kind]
    head_r = iw * 0.27
    head_top = ow + gear_h
    head_cy = head_top + head_r
    body_top = head_cy + head_r * 0.5
    cx = bw / 2
    if kind != "knight":
        md.ellipse((cx - head_r, head_top, cx + head_r, head_cy + head_r), fill=255)
    md.rounded_rectangle((ow + iw * 0.04, body_top, ow + iw * 0.96, ow + ih), radius=int(iw * 0.4), fill=255)
    md.ellipse((ow + iw * 0.06, body_top - ih * 0.02, ow + iw * 0.94, body_top + (ow + ih - body_top) * 0.6), fill=255)
    gear = Image.new("L", (bw, bh), 0)
    gd = ImageDraw.Draw(gear)
    top = ow
    if kind == "king":  # a crown with a cross
        gd.polygon([(cx - head_r * 0.9, head_top + head_r * 0.5), (cx - head_r * 0.9, top + gear_h * 0.55),
                    (cx + head_r * 0.9, top + gear_h * 0.55), (cx + head_r * 0.9, head_top + head_r * 0.5)], fill=255)
        gd.rectangle((cx - iw * 0.07, top, cx + iw * 0.07, top + gear_h * 0.7), fill=255)
        gd.rectangle((cx - iw * 0.2, top + gear_h * 0.18, cx + iw * 0.2, top + gear_h * 0.42), fill=255)
    elif kind == "queen":  # a crown of three balls
        gd.polygon([(cx - head_r, head_top + head_r * 0.5), (cx - head_r * 1.05, top + gear_h * 0.35),
                    (cx - head_r * 0.4, top + gear_h * 0.75), (cx, top + gear_h * 0.2),
                    (cx + head_r * 0.4, top + gear_h * 0.75), (cx + head_r * 1.05, top + gear_h * 0.35),
                    (cx + head_r, head_top + head_r * 0.5)], fill=255)
        for bx, by in ((-1.05, 0.3), (0, 0.15), (1.05, 0.3)):
            r = iw * 0.075
            gd.ellipse((cx + bx * head_r - r, top + gear_h * by - r, cx + bx * head_r + r, top + gear_h * by + r), fill=255)
    elif kind == "rook":  # a square cap with battlements
        gd.rectangle((cx - head_r * 1.1, top + gear_h * 0.4, cx + head_r * 1.1, head_top + head_r * 0.45), fill=255)
        for fx in (-1.1, -0.25, 0.6):
            gd.rectangle((cx + fx * head_r, top, cx + (fx + 0.5) * head_r, top + gear_h * 0.5), fill=255)
    elif kind == "bishop":  # a tall pointed mitre
        gd.polygon([(cx - head_r * 0.85, head_top + head_r * 0.6), (cx - head_r * 0.7, top + gear_h * 0.5), (cx, top),
                    (cx + head_r * 0.7, top + gear_h * 0.5), (cx + head_r * 0.85, head_top + head_r * 0.6)], fill=255)
    elif kind == "knight":  # a horse's head
        horse = D.glyph_mask(GLYPHS["knight"], 400)
        horse = horse.crop((0, 0, horse.width, int(horse.height * 0.75)))
        hw = int(iw * 0.86)
        hh = int(body_top + head_r * 0.6 - ow)
        horse = horse.resize((hw, hh), Image.LANCZOS)
        gear.paste(255, (int(cx - hw / 2), ow), horse)
    im = Image.new("RGBA", (bw, bh), (0, 0, 0, 0))
    whole = ImageChops.lighter(mask, gear)
    im.paste(Image.new("RGBA", (bw, bh), RIM_DARK + (255,)), (0, 0), outline_of(whole, ow))
    im.paste(lit(body_col, bw, bh, 0.35, -0.35), (0, 0), whole)
    if kind == "knight":
        im.paste(lit(body_col, bw, bh, 0.35, -0.35), (0, 0), gear)
    else:
        gear_only = ImageChops.subtract(gear, mask)
        im.paste(lit(gold, bw, bh, 0.4, -0.3), (0, 0), gear_only)
        ImageDraw.Draw(im)  # the gear keeps its own outline from the rim
        im.paste(Image.new("RGBA", (bw, bh), gold_dark + (255,)), (0, 0),
                 ImageChops.subtract(ImageChops.multiply(gear_only.filter(ImageFilter.MaxFilter(5)), mask), mask))
    d = ImageDraw.Draw(im)
    if kind != "knight":
        fr = head_r * 0.72
        fcx, fcy = cx, head_cy + head_r * 0.12
        d.ellipse((fcx - fr, fcy - fr * 0.95, fcx + fr, fcy + fr * 0.95), fill=(252, 226, 200), outline=RIM_DARK,
                  width=max(2, S))
        er = fr * 0.14
        for sx in (-1, 1):
            d.ellipse((fcx + sx * fr * 0.38 - er, fcy - fr * 0.15 - er, fcx + sx * fr * 0.38 + er, fcy - fr * 0.15 + er),
                      fill=(30, 20, 20))
            d.ellipse((fcx + sx * fr * 0.58 - er * 1.3, fcy + fr * 0.32 - er, fcx + sx * fr * 0.58 + er * 1.3,
                       fcy + fr * 0.32 + er), fill=(240, 120, 120))
        d.arc((fcx - fr * 0.25, fcy + fr * 0.15, fcx + fr * 0.25, fcy + fr * 0.5), 20, 160, fill=(180, 30, 40),
              width=max(2, S))
    # apron with the rank's sign
    ay0 = body_top + (ow + ih - body_top) * 0.18
    d.ellipse((bw * 0.2, ay0, bw * 0.8, ow + ih - ih * 0.04), fill=(214, 220, 240) if black else (255, 250, 240),
              outline=trim, width=max(3, int(S * 1.5)))
    g = D.fit_mask(D.glyph_mask(GLYPHS[kind], 400), bw * 0.4, (ow + ih - ay0) * 0.6)
    gx, gy = int(cx - g.width / 2), int((ay0 + ow + ih) / 2 - g.height / 2)
    D.fill_mask(im, g, (170, 30, 30) if not black else (20, 28, 90), (gx, gy))
    return finish(im, fw, fh, ow)


# ---------------------------------------------------------------- cats
CAT_HATS = {"king": "crown", "queen": "tiara", "rook": "tower", "bishop": "mitre", "knight": "plume",
            "pawn": None}


def cat_figure(black, kind, fw, fh, seed):
    bw, bh = fw * S, fh * S
    fur = (52, 50, 58) if black else (250, 244, 234)
    edge = (10, 10, 14) if black else (120, 100, 86)
    inner_ear = (200, 120, 140) if not black else (130, 80, 100)
    eye = (250, 214, 60) if black else (70, 150, 90)
    ow = rim_width(bw)
    mask = Image.new("L", (bw, bh), 0)
    md = ImageDraw.Draw(mask)
    hat_h = bh * (0.3 if CAT_HATS[kind] else 0.0)
    iw = bw - 2 * ow
    # sitting body: a pear standing on its base
    hr = iw * 0.4
    hcx, hcy = bw / 2, ow + hat_h + hr * 1.25  # the ear tips stay inside the canvas, rim and all
    body_top = hcy + hr * 0.4
    md.ellipse((ow + iw * 0.06, body_top, ow + iw * 0.94, bh - ow), fill=255)
    md.rounded_rectangle((ow, bh - ow - bh * 0.12, bw - ow, bh - ow), radius=int(bw * 0.1), fill=255)
    md.ellipse((hcx - hr, hcy - hr * 0.85, hcx + hr, hcy + hr * 0.85), fill=255)
    # the neck fills the notch between head and body, where a rim would pinch
    md.polygon([(hcx - hr * 0.9, hcy + hr * 0.3), (hcx + hr * 0.9, hcy + hr * 0.3),
                (ow + iw * 0.94, body_top + (bh - ow - body_top) * 0.45),
                (ow + iw * 0.06, body_top + (bh - ow - body_top) * 0.45)], fill=255)
    for sx in (-1, 1):
        md.polygon([(hcx + sx * hr * 0.95, hcy - hr * 0.1), (hcx + sx * hr * 0.85, hcy - hr * 1.2),
                    (hcx + sx * hr * 0.2, hcy - hr * 0.75)], fill=255)
    im = Image.new("RGBA", (bw, bh), (0, 0, 0, 0))
    im.paste(Image.new("RGBA", (bw, bh), RIM_DARK + (255,)), (0, 0), outline_of(mask, ow))
    im.paste(lit(fur, bw, bh, 0.2, -0.3), (0, 0), mask)
    d = ImageDraw.Draw(im)
    for sx in (-1, 1):
        d.polygon([(hcx + sx * hr * 0.8, hcy - hr * 0.3), (hcx + sx * hr * 0.8, hcy - hr * 0.92),
                   (hcx + sx * hr * 0.35, hcy - hr * 0.65)], fill=inner_ear)
    er = hr * 0.17
    for sx in (-1, 1):
        ex, ey = hcx + sx * hr * 0.42, hcy - hr * 0.05
        d.ellipse((ex - er, ey - er * 1.2, ex + er, ey + er * 1.2), fill=eye, outline=edge, width=max(1, S // 2))
        d.ellipse((ex - er * 0.3, ey - er, ex + er * 0.3, ey + er), fill=(10, 10, 10))
    d.polygon([(hcx - hr * 0.1, hcy + hr * 0.25), (hcx + hr * 0.1, hcy + hr * 0.25), (hcx, hcy + hr * 0.38)],
              fill=(230, 120, 140))
    for sx in (-1, 1):
        for dy in (0.3, 0.45):
            d.line([(hcx + sx * hr * 0.25, hcy + hr * dy), (hcx + sx * hr * 0.8, hcy + hr * (dy - 0.08))],
                   fill=edge if not black else (200, 200, 200), width=max(1, S // 2))
    # chest sign of the rank
    g = D.fit_mask(D.glyph_mask(GLYPHS[kind], 400), bw * 0.44, (bh - ow - body_top) * 0.55)
    gx, gy = int(bw / 2 - g.width / 2), int(body_top + (bh - ow - body_top) * 0.55 - g.height / 2)
    D.fill_mask(im, g, (200, 150, 40) if not black else (236, 196, 80), (gx, gy))
    hat(im, CAT_HATS[kind], hcx, hcy - hr * 0.6, iw, hat_h + hr * 0.25, black)
    return finish(im, fw, fh, ow)


def hat(im, kind, cx, bottom, width, height, black):
    """The rank's hat, each of its own shape and width: a tall narrow crown with
    a cross, a wide low tiara, a broad tower, a narrow pointed mitre, a plume
    swept to one side."""
    if not kind:
        return
    d = ImageDraw.Draw(im)
    gold, dark = (242, 190, 60), RIM_DARK
    lw = max(2, int(width * 0.045))
    top = bottom - height
    if kind == "crown":
        hw = width * 0.3
        pts = [(cx - hw, bottom), (cx - hw, top + height * 0.4), (cx - hw * 0.5, top + height * 0.58),
               (cx, top + height * 0.3), (cx + hw * 0.5, top + height * 0.58), (cx + hw, top + height * 0.4),
               (cx + hw, bottom)]
        d.polygon(pts, fill=gold, outline=dark, width=lw)
        d.rectangle((cx - width * 0.06, top, cx + width * 0.06, top + height * 0.42), fill=gold, outline=dark, width=lw)
        d.rectangle((cx - width * 0.16, top + height * 0.1, cx + width * 0.16, top + height * 0.22), fill=gold,
                    outline=dark, width=lw)
    elif kind == "tiara":
        d.chord((cx - width * 0.56, top + height * 0.45, cx + width * 0.56, bottom + height * 0.9), 180, 360, fill=gold,
                outline=dark, width=lw)
        for fx in (-0.34, 0, 0.34):
            r = width * 0.08
            d.ellipse((cx + fx * width - r, top + height * 0.62 - r, cx + fx * width + r, top + height * 0.62 + r),
                      fill=(220, 40, 80))
    elif kind == "tower":
        col = (160, 160, 170) if not black else (196, 196, 206)
        d.rectangle((cx - width * 0.5, top + height * 0.3, cx + width * 0.5, bottom), fill=col, outline=dark, width=lw)
        for fx in (-0.5, -0.1, 0.3):
            d.rectangle((cx + fx * width, top, cx + (fx + 0.2) * width, top + height * 0.38), fill=col, outline=dark,
                        width=lw)
    elif kind == "mitre":
        col = (130, 70, 180)
        d.polygon([(cx - width * 0.26, bottom), (cx - width * 0.22, top + height * 0.4), (cx, top),
                   (cx + width * 0.22, top + height * 0.4), (cx + width * 0.26, bottom)], fill=col, outline=dark, width=lw)
        d.line([(cx, top + height * 0.25), (cx, bottom - lw)], fill=gold, width=lw * 2)
    elif kind == "plume":
        d.rectangle((cx - width * 0.36, top + height * 0.6, cx + width * 0.36, bottom), fill=(170, 170, 180),
                    outline=dark, width=lw)
        d.polygon([(cx - width * 0.1, top + height * 0.62), (cx + width * 0.2, top), (cx + width * 0.56, top + height * 0.1),
                   (cx + width * 0.3, top + height * 0.62)], fill=(220, 40, 50), outline=dark, width=lw)


def figure(set_index, black, kind, fw, fh, seed):
    """One figure of a set, drawn to fill fw x fh (any size: the board, the shop)."""
    kind = KINDS[kind] if isinstance(kind, int) else kind
    if set_index == 3:
        return tile_figure(black, kind, fw, fh, seed)
    if set_index == 2:
        return doll_figure(black, kind, fw, fh, seed)
    if set_index == 5:
        return cat_figure(black, kind, fw, fh, seed)
    return staunton_figure(set_index, black, kind, fw, fh, seed)


def piece_image(set_index, black, kind_index, seed):
    w, h, _ = piece_size(set_index, black, kind_index)
    x0, y0, fw, fh = figure_box(set_index, black, kind_index)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.paste(figure(set_index, black, kind_index, fw, fh, seed), (x0, y0))
    return out

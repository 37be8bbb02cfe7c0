"""Chess pieces of the eight sets, drawn as shapes at four times their size.

Every piece image is exactly the W x H texture rectangle the board uses; the
piece fills its width and stands on a base line a few points above the bottom
of its square, so that pieces of every height line up on the board."""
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

# Design y (relative to the board centre line of a row) of the base line all pieces stand on.
BASE_LINE = 236


def piece_size(set_index, black, kind_index):
    y, ww, bw, hh = SET_TABLE[set_index]
    w = (bw if (black and bw) else ww)[kind_index]
    return w, hh[kind_index], y


def base_margin(set_index, h):
    y = SET_TABLE[set_index][0]
    return max(1, int(round(BASE_LINE - (y - h / 2.0))))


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


def _base(d, w, h, tall=1.0):
    _rrect(d, 0.0, 1.0 - 0.085 * tall, 1.0, 1.0, w, h, 0.04)
    _rrect(d, 0.08, 1.0 - 0.14 * tall, 0.92, 1.0 - 0.06 * tall, w, h, 0.04)
    _ell(d, 0.14, 1.0 - 0.175 * tall, 0.86, 1.0 - 0.115 * tall, w, h)


def staunton_mask(kind, w, h, knight_glyph=True):
    """The classic turned-wood outline of a piece, as a mask w x h (already supersampled)."""
    m = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(m)
    if kind == "pawn":
        _base(d, w, h, 1.2)
        _stem(d, 0.84, 0.3, 0.5, 0.13, w, h, concave=0.05)
        _ell(d, 0.2, 0.46, 0.8, 0.55, w, h)
        _ell(d, 0.24, 0.08, 0.76, 0.5, w, h)
    elif kind == "rook":
        _base(d, w, h)
        _stem(d, 0.86, 0.33, 0.3, 0.25, w, h, concave=0.04)
        _rrect(d, 0.1, 0.2, 0.9, 0.33, w, h, 0.03)
        for x0 in (0.1, 0.4, 0.7):
            _rrect(d, x0, 0.03, x0 + 0.2, 0.24, w, h, 0.02)
    elif kind == "bishop":
        _base(d, w, h)
        _stem(d, 0.86, 0.3, 0.55, 0.12, w, h, concave=0.06)
        _ell(d, 0.16, 0.52, 0.84, 0.59, w, h)
        # the mitre: an egg with a pointed top
        pts = []
        for i in range(41):
            a = math.pi * i / 40
            x = 0.5 + 0.3 * math.cos(a) * (1.0 if a < math.pi else 1.0)
            y = 0.37 + 0.18 * math.sin(a)
            pts.append((x, y))
        top = [(0.5 - 0.3, 0.37), (0.5 - 0.24, 0.24), (0.5 - 0.08, 0.12), (0.5, 0.1),
               (0.5 + 0.08, 0.12), (0.5 + 0.24, 0.24), (0.5 + 0.3, 0.37)]
        _poly(d, pts + list(reversed(top)), w, h)
        _ell(d, 0.42, 0.01, 0.58, 0.12, w, h)
        # the slit through the mitre
        d.line([(0.6 * w, 0.2 * h), (0.42 * w, 0.38 * h)], fill=0, width=max(2, int(w * 0.07)))
    elif kind == "queen":
        _base(d, w, h)
        _stem(d, 0.86, 0.32, 0.42, 0.15, w, h, concave=0.07)
        _ell(d, 0.14, 0.4, 0.86, 0.47, w, h)
        crown = [(0.33, 0.42), (0.1, 0.16), (0.29, 0.27), (0.39, 0.11), (0.5, 0.25), (0.61, 0.11),
                 (0.71, 0.27), (0.9, 0.16), (0.67, 0.42)]
        _poly(d, crown, w, h)
        for cx, cy in ((0.1, 0.15), (0.39, 0.1), (0.61, 0.1), (0.9, 0.15)):
            _ell(d, cx - 0.08, cy - 0.04, cx + 0.08, cy + 0.04, w, h)
        _ell(d, 0.41, 0.0, 0.59, 0.08, w, h)
    elif kind == "king":
        _base(d, w, h)
        _stem(d, 0.86, 0.32, 0.4, 0.15, w, h, concave=0.07)
        _ell(d, 0.13, 0.38, 0.87, 0.45, w, h)
        _stem(d, 0.4, 0.17, 0.22, 0.33, w, h)
        _ell(d, 0.17, 0.15, 0.83, 0.29, w, h)
        _rrect(d, 0.42, 0.0, 0.58, 0.18, w, h, 0.02)
        _rrect(d, 0.26, 0.045, 0.74, 0.1, w, h, 0.02)
    elif kind == "knight":
        _base(d, w, h)
        if knight_glyph:
            g = D.glyph_mask(GLYPHS["knight"], 400)
            g = g.crop((0, 0, g.width, int(g.height * 0.8)))
            g = g.resize((int(w * 0.98), int(h * 0.8)), Image.LANCZOS)
            m.paste(255, (int(w * 0.01), int(h * 0.02)), g)
            _stem(d, 0.86, 0.33, 0.78, 0.36, w, h)
    return m


def toy_mask(kind, w, h):
    """Chunky, rounded toy shapes: a fat base, a short body, big round heads."""
    m = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(m)
    _rrect(d, 0.0, 0.8, 1.0, 1.0, w, h, 0.08)
    if kind == "pawn":
        _stem(d, 0.82, 0.32, 0.5, 0.16, w, h)
        _ell(d, 0.2, 0.0, 0.8, 0.52, w, h)
    elif kind == "rook":
        _rrect(d, 0.1, 0.22, 0.9, 0.84, w, h, 0.1)
        for x0 in (0.06, 0.38, 0.7):
            _rrect(d, x0, 0.0, x0 + 0.24, 0.3, w, h, 0.06)
    elif kind == "bishop":
        _stem(d, 0.82, 0.34, 0.55, 0.2, w, h)
        _ell(d, 0.16, 0.14, 0.84, 0.62, w, h)
        _ell(d, 0.38, 0.0, 0.62, 0.14, w, h)
        d.line([(0.62 * w, 0.26 * h), (0.44 * w, 0.42 * h)], fill=0, width=max(2, int(w * 0.08)))
    elif kind == "queen":
        _stem(d, 0.82, 0.36, 0.45, 0.22, w, h)
        _ell(d, 0.12, 0.22, 0.88, 0.52, w, h)
        for cx in (0.2, 0.5, 0.8):
            _ell(d, cx - 0.13, 0.04 if cx == 0.5 else 0.1, cx + 0.13, 0.2 if cx == 0.5 else 0.26, w, h)
        _rrect(d, 0.16, 0.18, 0.84, 0.34, w, h, 0.05)
    elif kind == "king":
        _stem(d, 0.82, 0.36, 0.45, 0.22, w, h)
        _ell(d, 0.1, 0.2, 0.9, 0.52, w, h)
        _rrect(d, 0.4, 0.0, 0.6, 0.26, w, h, 0.05)
        _rrect(d, 0.24, 0.06, 0.76, 0.16, w, h, 0.05)
    elif kind == "knight":
        g = D.glyph_mask(GLYPHS["knight"], 400)
        g = g.crop((0, 0, g.width, int(g.height * 0.8)))
        g = g.resize((int(w * 0.96), int(h * 0.8)), Image.LANCZOS)
        m.paste(255, (int(w * 0.02), 0), g)
    return m


def outline_of(mask, width):
    """The mask grown by width pixels (a blur and a threshold: far faster than MaxFilter)."""
    return mask.filter(ImageFilter.BoxBlur(width)).point(lambda v: 255 if v > 6 else v * 40)


def shrink(mask, width):
    return mask.filter(ImageFilter.BoxBlur(width)).point(lambda v: 255 if v > 249 else 0)


def details(kind, w, h):
    """Lines that separate the turned parts, drawn darker over the fill."""
    m = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(m)
    lw = max(2, int(w * 0.025))
    rows = {"pawn": [0.86, 0.5], "rook": [0.86, 0.33, 0.2], "bishop": [0.86, 0.555],
            "queen": [0.86, 0.435], "king": [0.86, 0.415, 0.22], "knight": [0.86]}
    for y in rows.get(kind, []):
        d.line([(0.12 * w, y * h), (0.88 * w, y * h)], fill=255, width=lw)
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
    """The surface texture of a set's side (RGBA, opaque unless glass)."""
    if set_index == 0:  # marble
        base = (40, 42, 46) if black else (236, 234, 228)
        im = lit(base, w, h, 0.3, -0.4)
        veins(im, seed, (104, 110, 116) if black else (150, 146, 140), 7, 120 if black else 150, max(2, w // 40))
        veins(im, seed + 1, (30, 30, 32) if black else (190, 186, 178), 5, 120, max(1, w // 60))
        # a pale rim keeps black marble apart from the black squares
        return im, (120, 124, 130) if black else (92, 88, 82)
    if set_index == 1:  # silver for white, gold for black
        if black:
            im = lit((206, 142, 18), w, h, 0.3, -0.6)
            return im, (96, 56, 4)
        im = lit((214, 222, 234), w, h, 0.6, -0.45)
        return im, (64, 70, 84)
    if set_index == 4:  # crystal: clear ice-blue and smoky violet glass
        if black:
            im = lit((92, 64, 140), w, h, 0.5, -0.45)
            edge = (40, 20, 70)
        else:
            im = lit((206, 232, 250), w, h, 0.5, -0.45)
            edge = (30, 80, 130)
        a = Image.new("L", (w, h), 228)
        im.putalpha(a)
        return im, edge
    if set_index == 6:  # toy: glossy plastic
        if black:
            im = lit((40, 84, 200), w, h, 0.45, -0.45)
            return im, (14, 24, 70)
        im = lit((255, 214, 60), w, h, 0.45, -0.35)
        return im, (150, 80, 10)
    if set_index == 7:  # boxwood and mahogany
        if black:
            im = lit((124, 44, 30), w, h, 0.3, -0.5)
            grain(im, seed, (70, 20, 12), 140, max(4, w // 12))
            return im, (50, 14, 8)
        im = lit((236, 200, 140), w, h, 0.25, -0.35)
        grain(im, seed, (190, 140, 80), 120, max(4, w // 12))
        return im, (120, 76, 34)
    im = lit((90, 90, 90) if black else (230, 230, 230), w, h)
    return im, (20, 20, 20)


def compose(mask, mat, edge, detail=None, outline_w=6, gloss=True):
    w, h = mask.size
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    # dark outline around the silhouette keeps pieces legible on every board
    ol = outline_of(mask, outline_w)
    im.paste(Image.new("RGBA", (w, h), edge + (255,)), (0, 0), ol)
    body = mat.copy()
    if body.getchannel("A").getextrema()[0] < 255:
        alpha = ImageChops.multiply(body.getchannel("A"), mask)
    else:
        alpha = mask
    if detail is not None:
        body.paste(Image.new("RGBA", (w, h), edge + (255,)), (0, 0), detail)
    im.paste(body, (0, 0), alpha)
    if body.getchannel("A").getextrema()[0] < 255:
        # keep the glass from showing the outline through it
        im = Image.alpha_composite(Image.new("RGBA", (w, h), (0, 0, 0, 0)), im)
    if gloss:
        g = Image.new("L", (w, h), 0)
        gd = ImageDraw.Draw(g)
        gd.rectangle((int(w * 0.26), 0, int(w * 0.34), h), fill=90)
        g = ImageChops.multiply(g.filter(ImageFilter.GaussianBlur(w * 0.03)), shrink(mask, outline_w))
        im.paste(Image.new("RGBA", (w, h), (255, 255, 255, 255)), (0, 0), g)
    return im


def place(piece_big, w, h, margin_bottom):
    """Scales the supersampled piece into w x h, standing on margin_bottom."""
    vis_h = h - margin_bottom
    bb = piece_big.getchannel("A").point(lambda v: 255 if v > 64 else 0).getbbox()
    if bb:
        # the ink, not the canvas, fills the rectangle: edge to edge, top to base line
        piece_big = piece_big.crop(bb)
    small = piece_big.resize((w, vis_h), Image.LANCZOS)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.paste(small, (0, 0))
    return out


def staunton_piece(set_index, black, kind, w, h, seed, margin=None):
    margin = base_margin(set_index, h) if margin is None else margin
    bw, bh = w * S, (h - margin) * S
    ow = max(4, int(bw * 0.035))
    inner_w, inner_h = bw - 2 * ow, bh - 2 * ow
    m = toy_mask(kind, inner_w, inner_h) if set_index == 6 else staunton_mask(kind, inner_w, inner_h)
    mask = Image.new("L", (bw, bh), 0)
    mask.paste(m, (ow, ow))
    mat, edge = material(set_index, black, bw, bh, seed)
    if set_index == 6:
        ow = int(ow * 1.4)
    # turned-wood collar lines belong to the classic shapes, not to the toys
    det = None if set_index == 6 else ImageChops.multiply(details(kind, bw, bh), shrink(mask, 1))
    im = compose(mask, mat, edge, det, ow)
    if set_index == 4:
        im = facets(im, mask, black)
    return place(im, w, h, margin)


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
def tile_piece(black, kind, w, h, seed):
    bw, bh = w * S, h * S
    im = Image.new("RGBA", (bw, bh), (0, 0, 0, 0))
    r = int(min(bw, bh) * 0.16)
    edge = D.mask_rounded(bw, bh, r)
    face = D.mask_rounded(bw - 10 * S // 2, bh - 12 * S // 2, r - 4)
    wood_base = (92, 52, 26) if black else (232, 196, 138)
    side = D.vgradient(bw, bh, D.shade(wood_base, -0.35), D.shade(wood_base, -0.55))
    D.fill_mask(im, edge, side)
    top = D.vgradient(face.width, face.height, D.shade(wood_base, 0.15), D.shade(wood_base, -0.1))
    grain(top, seed, D.shade(wood_base, -0.3), 120, max(6, bw // 10))
    D.fill_mask(im, face, top, (5 * S // 4, 3 * S // 4))
    ink = (246, 226, 180) if black else (70, 34, 14)
    g = D.fit_mask(D.glyph_mask(GLYPHS[kind], 400), face.width * 0.78, face.height * 0.8)
    gx = 5 * S // 4 + (face.width - g.width) // 2
    gy = 3 * S // 4 + (face.height - g.height) // 2
    # burnt-in symbol: a soft dark halo first, then the ink
    halo = Image.new("L", (bw, bh), 0)
    halo.paste(g, (gx, gy))
    halo = halo.filter(ImageFilter.GaussianBlur(S * 1.2)).point(lambda v: v * 0.5)
    im.paste(Image.new("RGBA", (bw, bh), D.shade(wood_base, -0.5) + (255,)), (0, 0), halo)
    D.fill_mask(im, g, ink, (gx, gy))
    return im.resize((w, h), Image.LANCZOS)


# ---------------------------------------------------------------- matryoshka dolls
def doll_piece(black, kind, w, h, seed):
    margin = base_margin(2, h)
    bw, bh = w * S, (h - margin) * S
    im = Image.new("RGBA", (bw, bh), (0, 0, 0, 0))
    # the light side wears ivory with red flowers, the dark side deep blue
    body_col = (34, 46, 124) if black else (246, 232, 204)
    trim = (248, 200, 70) if black else (210, 44, 40)
    edge = (14, 18, 56) if black else (120, 30, 24)
    ow = max(4, int(bw * 0.035))
    iw, ih = bw - 2 * ow, bh - 2 * ow
    mask = Image.new("L", (bw, bh), 0)
    md = ImageDraw.Draw(mask)
    head_r = iw * 0.3
    head_cy = ow + head_r + ih * 0.02
    body_top = head_cy + head_r * 0.55
    md.ellipse((ow + iw * 0.2, ow + ih * 0.02, ow + iw * 0.8, head_cy + head_r), fill=255)
    md.rounded_rectangle((ow, body_top, ow + iw, ow + ih), radius=int(iw * 0.45), fill=255)
    md.ellipse((ow + iw * 0.05, body_top - ih * 0.02, ow + iw * 0.95, body_top + ih * 0.45), fill=255)
    im.paste(Image.new("RGBA", (bw, bh), edge + (255,)), (0, 0), outline_of(mask, ow))
    im.paste(lit(body_col, bw, bh, 0.35, -0.35), (0, 0), mask)
    d = ImageDraw.Draw(im)
    # face
    fr = head_r * 0.7
    fcx, fcy = bw / 2, head_cy + head_r * 0.1
    d.ellipse((fcx - fr, fcy - fr * 0.95, fcx + fr, fcy + fr * 0.95), fill=(252, 226, 200), outline=edge,
              width=max(2, S))
    er = fr * 0.13
    for sx in (-1, 1):
        d.ellipse((fcx + sx * fr * 0.38 - er, fcy - fr * 0.15 - er, fcx + sx * fr * 0.38 + er, fcy - fr * 0.15 + er),
                  fill=(30, 20, 20))
        d.ellipse((fcx + sx * fr * 0.55 - er * 1.4, fcy + fr * 0.3 - er, fcx + sx * fr * 0.55 + er * 1.4,
                   fcy + fr * 0.3 + er), fill=(240, 120, 120))
    d.arc((fcx - fr * 0.25, fcy + fr * 0.15, fcx + fr * 0.25, fcy + fr * 0.5), 20, 160, fill=(180, 30, 40),
          width=max(2, S))
    # apron with the piece's emblem so every doll tells its rank at a glance
    ay0 = body_top + ih * 0.08
    d.ellipse((bw * 0.18, ay0, bw * 0.82, ow + ih - ih * 0.04), fill=(210, 216, 236) if black else (255, 250, 240),
              outline=trim, width=max(3, int(S * 1.5)))
    g = D.fit_mask(D.glyph_mask(GLYPHS[kind], 400), bw * 0.46, (ow + ih - ay0) * 0.62)
    gx, gy = int(bw / 2 - g.width / 2), int((ay0 + ow + ih) / 2 - g.height / 2)
    D.fill_mask(im, g, (170, 30, 30) if not black else (20, 28, 90), (gx, gy))
    # flowers on the shawl
    for fx in (0.2, 0.8):
        cx, cy, r = bw * fx, body_top + ih * 0.03, bw * 0.06
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=trim)
    return place(im, w, h, margin)


# ---------------------------------------------------------------- cats
CAT_HATS = {"king": "crown", "queen": "tiara", "rook": "tower", "bishop": "mitre", "knight": "plume",
            "pawn": None}


def cat_piece(black, kind, w, h, seed):
    margin = base_margin(5, h)
    bw, bh = w * S, (h - margin) * S
    fur = (46, 44, 52) if black else (250, 244, 234)
    edge = (10, 10, 14) if black else (120, 100, 86)
    inner_ear = (200, 120, 140) if not black else (120, 70, 90)
    eye = (250, 214, 60) if black else (70, 150, 90)
    ow = max(4, int(bw * 0.035))
    mask = Image.new("L", (bw, bh), 0)
    md = ImageDraw.Draw(mask)
    hat_h = bh * (0.2 if CAT_HATS[kind] else 0.04)
    # sitting body: a pear standing on its base
    body_top = hat_h + bh * 0.28
    md.ellipse((bw * 0.08, body_top, bw * 0.92, bh - ow), fill=255)
    md.rounded_rectangle((bw * 0.04, bh * 0.86, bw * 0.96, bh - ow), radius=int(bw * 0.1), fill=255)
    # head and ears
    hr = bw * 0.36
    hcx, hcy = bw / 2, hat_h + hr + bh * 0.03
    md.ellipse((hcx - hr, hcy - hr * 0.85, hcx + hr, hcy + hr * 0.85), fill=255)
    for sx in (-1, 1):
        md.polygon([(hcx + sx * hr * 0.95, hcy - hr * 0.1), (hcx + sx * hr * 0.85, hcy - hr * 1.25),
                    (hcx + sx * hr * 0.2, hcy - hr * 0.75)], fill=255)
    # the tail curls round the front
    tail = Image.new("L", (bw, bh), 0)
    ImageDraw.Draw(tail).arc((bw * 0.1, bh * 0.62, bw * 0.98, bh * 1.02), 190, 330, fill=255, width=int(bw * 0.09))
    mask = ImageChops.lighter(mask, tail)
    im = Image.new("RGBA", (bw, bh), (0, 0, 0, 0))
    im.paste(Image.new("RGBA", (bw, bh), edge + (255,)), (0, 0), outline_of(mask, ow))
    im.paste(lit(fur, bw, bh, 0.2, -0.3), (0, 0), mask)
    d = ImageDraw.Draw(im)
    for sx in (-1, 1):
        d.polygon([(hcx + sx * hr * 0.8, hcy - hr * 0.3), (hcx + sx * hr * 0.8, hcy - hr * 0.95),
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
            d.line([(hcx + sx * hr * 0.25, hcy + hr * dy), (hcx + sx * hr * 1.05, hcy + hr * (dy - 0.1))],
                   fill=edge if not black else (200, 200, 200), width=max(1, S // 2))
    # chest emblem of the rank
    g = D.fit_mask(D.glyph_mask(GLYPHS[kind], 400), bw * 0.42, bh * 0.26)
    gx, gy = int(bw / 2 - g.width / 2), int(body_top + (bh - body_top) * 0.42 - g.height / 2 + hr * 0.4)
    D.fill_mask(im, g, (200, 150, 40) if not black else (230, 190, 70), (gx, gy))
    hat(im, CAT_HATS[kind], hcx, hcy - hr * 0.8, bw * 0.5, hat_h + hr * 0.1, black)
    return place(im, w, h, margin)


def hat(im, kind, cx, bottom, width, height, black):
    if not kind:
        return
    d = ImageDraw.Draw(im)
    gold, dark = (242, 190, 60), (120, 80, 10)
    lw = max(2, int(width * 0.04))
    top = bottom - height
    if kind == "crown":
        pts = [(cx - width / 2, bottom), (cx - width / 2, top + height * 0.3), (cx - width / 4, top + height * 0.6),
               (cx, top), (cx + width / 4, top + height * 0.6), (cx + width / 2, top + height * 0.3),
               (cx + width / 2, bottom)]
        d.polygon(pts, fill=gold, outline=dark, width=lw)
        d.rectangle((cx - width * 0.06, top - height * 0.05, cx + width * 0.06, top + height * 0.25), fill=gold, outline=dark, width=lw)
    elif kind == "tiara":
        d.chord((cx - width / 2, top + height * 0.2, cx + width / 2, bottom + height * 0.8), 180, 360, fill=gold, outline=dark, width=lw)
        for fx in (-0.3, 0, 0.3):
            r = width * 0.08
            d.ellipse((cx + fx * width - r, top + height * 0.35 - r, cx + fx * width + r, top + height * 0.35 + r), fill=(220, 40, 80))
    elif kind == "tower":
        col = (150, 150, 160) if not black else (190, 190, 200)
        d.rectangle((cx - width * 0.4, top + height * 0.3, cx + width * 0.4, bottom), fill=col, outline=(60, 60, 70), width=lw)
        for fx in (-0.4, -0.07, 0.26):
            d.rectangle((cx + fx * width, top, cx + (fx + 0.14) * width, top + height * 0.35), fill=col, outline=(60, 60, 70), width=lw)
    elif kind == "mitre":
        col = (120, 60, 170)
        d.polygon([(cx - width * 0.35, bottom), (cx - width * 0.3, top + height * 0.4), (cx, top),
                   (cx + width * 0.3, top + height * 0.4), (cx + width * 0.35, bottom)], fill=col, outline=(40, 10, 60), width=lw)
        d.line([(cx, top + height * 0.2), (cx, bottom)], fill=gold, width=lw * 2)
    elif kind == "plume":
        d.rectangle((cx - width * 0.35, top + height * 0.55, cx + width * 0.35, bottom), fill=(170, 170, 180), outline=(60, 60, 70), width=lw)
        d.ellipse((cx - width * 0.1, top, cx + width * 0.45, top + height * 0.7), fill=(220, 40, 50), outline=(100, 10, 20), width=lw)


def piece_image(set_index, black, kind_index, seed):
    kind = KINDS[kind_index]
    w, h, _ = piece_size(set_index, black, kind_index)
    if set_index == 3:
        return tile_piece(black, kind, w, h, seed)
    if set_index == 2:
        return doll_piece(black, kind, w, h, seed)
    if set_index == 5:
        return cat_piece(black, kind, w, h, seed)
    return staunton_piece(set_index, black, kind, w, h, seed)

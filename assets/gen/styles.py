"""One drawing function per style of the table: f(w, h, opt, state) -> RGBA image.

Functions draw at whatever size they are given (the generator supersamples), so
every length below is a fraction of w or h."""
import math

from PIL import Image, ImageDraw, ImageFilter

import draw as D
import icons
import pieces
import portraits
import trophies
import boards

WHITE = (255, 255, 255)


def background(w, h, opt, state):
    """Dark walnut with a soft light in the middle and a faint chequer."""
    im = D.radial(w, h, (120, 78, 44), (44, 26, 14), 0.5, 0.42, 0.85)
    pieces.grain(im, 7, (34, 20, 10), 70, max(8, w // 40))
    chq = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(chq)
    sq = w // 8
    for r in range(h // sq + 1):
        for c in range(8):
            if (r + c) % 2 == 0:
                d.rectangle((c * sq, r * sq, (c + 1) * sq - 1, (r + 1) * sq - 1), fill=18)
    im.paste(Image.new("RGBA", (w, h), (255, 230, 190, 255)), (0, 0), chq)
    return im


def title(w, h, opt, state):
    im = D.canvas(w, h)
    ban = D.panel(w, int(h * 0.8), seed=3, radius=int(h * 0.16), border=int(h * 0.06))
    im.paste(ban, (0, int(h * 0.12)), ban)
    D.draw_text(im, "Vellumor", (w * 0.56, h * 0.45), w * 0.62, h * 0.42, int(h * 0.38), (92, 30, 24),
                stroke=max(2, int(h / 60)), stroke_fill=D.GOLD, path=D.SERIF_BOLD)
    icons.versus(im, (w * 0.15, h * 0.52), h * 0.5)
    D.draw_text(im, "C  H  E  S  S", (w * 0.56, h * 0.72), w * 0.4, h * 0.1, int(h * 0.09), D.RIM,
                path=D.LATIN_BOLD)
    return im


def logo(w, h, opt, state):
    """The maker's crest for the white logo screen: a knight in a gold ring over the name."""
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    r = h * 0.3
    cx, cy = w * 0.5, h * 0.34
    d.ellipse((cx - r * 1.08, cy - r * 1.08, cx + r * 1.08, cy + r * 1.08), fill=D.GOLD)
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(110, 34, 28))
    d.ellipse((cx - r * 0.9, cy - r * 0.9, cx + r * 0.9, cy + r * 0.9), outline=D.GOLD, width=max(2, int(h / 80)))
    D.paste_glyph(im, "\u265e", (cx, cy), r * 1.15, r * 1.2, (250, 236, 200), D.SYMBOLS)
    D.draw_text(im, "PARNUVO", (w / 2, h * 0.78), w * 0.92, h * 0.22, int(h * 0.2), (110, 34, 28),
                path=D.SERIF_BOLD)
    d.line([(w * 0.12, h * 0.9), (w * 0.88, h * 0.9)], fill=D.GOLD, width=max(2, int(h / 90)))
    D.draw_text(im, "G  A  M  E  S", (w / 2, h * 0.96), w * 0.5, h * 0.07, int(h * 0.065), D.RIM, path=D.LATIN_BOLD)
    return im


def tile(w, h, opt, state):
    """A menu card: coloured face, big icon, caption."""
    top, bottom = D.BUTTON_COLOURS[opt.get("colour", "blue")]
    if state == "pressed":
        top, bottom = D.shade(top, -0.25), D.shade(bottom, -0.25)
    im = D.canvas(w, h)
    r = int(min(w, h) * 0.14)
    pad = max(2, w // 40)
    m = D.mask_rounded(w - 2 * pad, h - 2 * pad, r)
    body = D.canvas(w - 2 * pad, h - 2 * pad)
    D.fill_mask(body, m, D.RIM_DARK)
    inner = D.mask_rounded(body.width - 2 * pad, body.height - 2 * pad, r - pad)
    D.fill_mask(body, inner, D.vgradient(inner.width, inner.height, top, bottom), (pad, pad))
    gloss = D.mask_rounded(inner.width - 2 * pad, inner.height // 2, r - pad).point(lambda v: v * 60 // 255)
    body.paste(Image.new("RGBA", gloss.size, WHITE + (255,)), (2 * pad, 2 * pad), gloss)
    im.paste(body, (pad, pad), body)
    isz = min(w * 0.5, h * 0.5)
    icons.icon(opt["icon"])(im, (w / 2, h * 0.4), isz)
    D.draw_text(im, opt.get("text", ""), (w / 2, h * 0.8), w * 0.86, h * 0.24, int(h * 0.15), WHITE,
                stroke=max(1, int(h / 50)), stroke_fill=D.shade(bottom, -0.5))
    return im


def button(w, h, opt, state):
    ic = icons.icon(opt["icon"]) if opt.get("icon") else None
    st = opt.get("state", state) if state == "normal" else state
    if not opt.get("text") and ic:
        im = D.button(w, h, "", opt.get("colour", "red"), st)
        ic(im, (w / 2, h / 2 + (2 if st == "pressed" else 0) * w / 150), min(w, h) * 0.55)
        return im
    return D.button(w, h, opt.get("text", ""), opt.get("colour", "red"), st, icon=ic)


def item_button(w, h, opt, state):
    """Item buttons keep their lower part free for the price label drawn by the game."""
    im = D.button(w, h, "", opt.get("colour", "blue"), state)
    dy = 2 * w / 176 if state == "pressed" else 0
    D.draw_text(im, opt["text"], (w / 2, h * 0.33 + dy), w * 0.8, h * 0.34, int(h * 0.3), WHITE,
                stroke=max(1, int(h / 40)), stroke_fill=(30, 30, 30))
    # a darker well for the price the game writes at (0, -16)
    well = D.canvas(w, h)
    ImageDraw.Draw(well).rounded_rectangle((w * 0.1, h * 0.55 + dy, w * 0.9, h * 0.85 + dy), radius=h * 0.1,
                                           fill=(0, 0, 0, 90))
    return Image.alpha_composite(im, well)


def panel(w, h, opt, state):
    return D.panel(w, h, seed=len(opt) + w, radius=int(max(12, min(w, h) * 0.07)), border=max(6, int(min(w, h) * 0.025)))


def invite_panel(w, h, opt, state):
    im = D.panel(w, h, seed=5, radius=int(w * 0.06), border=int(w * 0.02))
    icons.globe(im, (w / 2, h * 0.2), h * 0.2)
    D.draw_text(im, opt["text"], (w / 2, h * 0.5), w * 0.82, h * 0.4, int(h * 0.05), D.INK)
    return im


def banner(w, h, opt, state):
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    red, dark = (196, 48, 44), (110, 20, 20)
    # ribbon tails behind the band
    for side in (-1, 1):
        x0 = w / 2 + side * w * 0.42
        d.polygon([(x0, h * 0.3), (x0 + side * w * 0.08, h * 0.3), (x0 + side * w * 0.05, h * 0.55),
                   (x0 + side * w * 0.08, h * 0.8), (x0, h * 0.8)], fill=dark)
    d.rounded_rectangle((w * 0.06, h * 0.12, w * 0.94, h * 0.88), radius=h * 0.14, fill=red, outline=D.GOLD,
                        width=max(2, int(h / 40)))
    D.draw_text(im, opt["text"], (w / 2, h / 2), w * 0.8, h * 0.66, int(h * 0.24), WHITE,
                stroke=max(1, int(h / 60)), stroke_fill=dark)
    return im


def ring_art(w, h, opt, state):
    im = D.canvas(w, h)
    glow = D.radial(w, h, (255, 240, 170, 200), (255, 240, 170, 0), 0.5, 0.5, 0.5)
    im = Image.alpha_composite(im, glow)
    icons.ring(im, (w / 2, h * 0.55), w * 0.75)
    return im


def sparkle(w, h, opt, state):
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    d.polygon(D.star_points(w / 2, h / 2, w * 0.48, w * 0.1, 4, 0), fill=(255, 250, 210))
    d.polygon(D.star_points(w / 2, h / 2, w * 0.3, w * 0.06, 4, 45), fill=(255, 230, 140))
    return im.filter(ImageFilter.GaussianBlur(w / 180))


def bar(w, h, opt, state):
    """The match's top and bottom bands: dark wood with a gold edge facing the board.
    The top band ends in a light maple rail, where the online name plates (black
    text at y = +356, 18 points either side) are written."""
    top = opt["side"] == "top"
    im = D.vgradient(w, h, (70, 44, 24), (40, 24, 12)) if top else D.vgradient(w, h, (40, 24, 12), (70, 44, 24))
    pieces.grain(im, 11 if top else 12, (30, 18, 8), 70, max(6, w // 50))
    d = ImageDraw.Draw(im)
    lw = max(2, h // 40)
    if top:
        # design y 332..380 of a band centred at +398: pixels 100..148
        rail_top, rail_bottom = h // 2 - (380 - 398), h // 2 + (398 - 332)
        rail = D.vgradient(w, rail_bottom - rail_top, (236, 206, 160), (206, 168, 116))
        pieces.grain(rail, 13, (190, 150, 100), 90, 14)
        im.paste(rail, (0, rail_top))
        d.line([(0, rail_top), (w, rail_top)], fill=D.GOLD_DARK, width=lw)
    y = h - lw * 2 if top else lw
    d.line([(0, y), (w, y)], fill=D.GOLD, width=lw)
    if not top:
        # brass studs along the gold edge
        for k in range(9):
            x = w * (0.5 + (k - 4) * 0.12)
            sy = y + lw * 5
            r = lw * 1.6
            d.ellipse((x - r, sy - r, x + r, sy + r), fill=D.GOLD_DARK)
            d.ellipse((x - r * 0.6, sy - r * 0.7, x + r * 0.2, sy), fill=(250, 220, 140))
    return im


def player_box(w, h, opt, state):
    """A player's card: portrait well on one side, five captured-piece counters on the other."""
    im = D.panel(w, h, seed=9, radius=int(h * 0.18), border=max(4, int(h * 0.05)), shadow_on=False)
    d = ImageDraw.Draw(im)
    left = opt["portrait"] == "left"
    px = w / 2 + (-112 if left else 112) * w / 320.0
    py = h / 2 - 10 * h / 110.0
    r = 42 * w / 320.0
    d.rounded_rectangle((px - r, py - r, px + r, py + r), radius=r * 0.2, fill=(80, 56, 36))
    # counters: the game writes the numbers at (x, +20); the piece icon sits left of each
    white_pieces = opt["counts"] == "white"
    well = (60, 44, 34) if white_pieces else (250, 244, 228)
    x0 = -33 if left else -115
    s = w / 320.0
    d.rounded_rectangle((w / 2 + (x0 - 34) * s, h / 2 - 40 * s, w / 2 + (x0 + 4 * 44 + 12) * s, h / 2 - 2 * s),
                        radius=10 * s, fill=well)
    for k, ch in enumerate("\u265b\u265c\u265d\u265e\u265f"):
        cx = w / 2 + (x0 + 44 * k - 17) * s
        cy = h / 2 - 20 * s
        fill = (250, 250, 250) if white_pieces else (30, 30, 30)
        D.paste_glyph(im, ch, (cx, cy), 20 * s, 24 * s, fill, D.SYMBOLS,
                      outline=(20, 20, 20) if white_pieces else None, outline_w=max(1, int(s)))
    return im


def time_frame(w, h, opt, state):
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    d.rounded_rectangle((1, 1, w - 2, h - 2), radius=h * 0.45, fill=(24, 18, 14), outline=D.GOLD,
                        width=max(2, int(h / 14)))
    if opt.get("icon"):
        icons.icon(opt["icon"])(im, (h * 0.62, h / 2), h * 0.7)
    return im


def turn_ring(w, h, opt, state):
    im = D.canvas(w, h)
    glow = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(glow)
    d.rounded_rectangle((w * 0.04, h * 0.04, w * 0.96, h * 0.96), radius=w * 0.18, outline=255, width=int(w * 0.07))
    glow = glow.filter(ImageFilter.GaussianBlur(w * 0.02))
    im.paste(Image.new("RGBA", (w, h), (255, 214, 70, 255)), (0, 0), glow)
    d = ImageDraw.Draw(im)
    d.polygon([(w * 0.4, 0), (w * 0.6, 0), (w * 0.5, h * 0.1)], fill=(255, 240, 150))
    return im


def last_mark(w, h, opt, state):
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    d.rectangle((0, 0, w - 1, h - 1), fill=(255, 220, 60, 70))
    lw = max(3, int(w * 0.07))
    c = w * 0.3
    for (x, y, sx, sy) in ((0, 0, 1, 1), (w - 1, 0, -1, 1), (0, h - 1, 1, -1), (w - 1, h - 1, -1, -1)):
        d.line([(x, y + sy * c), (x, y), (x + sx * c, y)], fill=(255, 200, 30, 255), width=lw)
    return im


def check_glow(w, h, opt, state):
    """The square of a king in check: a red glow rising to a bright ring at its
    edge, dark edged for the red board; drawn under the king, which stays on top."""
    im = D.canvas(w, h)
    glow = Image.new("L", (w, h), 0)
    gd = ImageDraw.Draw(glow)
    steps = 12
    for k in range(steps):
        t = k / (steps - 1)
        inset = w * (0.04 + 0.30 * t)
        gd.rounded_rectangle((inset, inset, w - 1 - inset, h - 1 - inset), radius=w * 0.2, fill=int(40 + 120 * (1 - t)))
    glow = glow.filter(ImageFilter.GaussianBlur(w * 0.06))
    im.paste(Image.new("RGBA", (w, h), (232, 30, 24, 255)), (0, 0), glow)
    d = ImageDraw.Draw(im)
    lw = max(3, int(w * 0.08))
    edge = max(1, int(w * 0.025))
    d.rounded_rectangle((1, 1, w - 2, h - 2), radius=w * 0.2, outline=(70, 0, 0, 240), width=lw + 2 * edge)
    d.rounded_rectangle((1 + edge, 1 + edge, w - 2 - edge, h - 2 - edge), radius=w * 0.18,
                        outline=(255, 52, 40, 255), width=lw)
    return im


def danger(w, h, opt, state):
    """A square the piece would be attacked on: a red ring round its edge, dark
    edged so that it shows on the red board too; the square stays readable."""
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    lw = max(3, int(w * 0.09))
    edge = max(1, int(w * 0.025))
    box = (w * 0.06, h * 0.06, w * 0.94, h * 0.94)
    d.ellipse(box, outline=(70, 0, 0, 235), width=lw + 2 * edge)
    inner = (box[0] + edge, box[1] + edge, box[2] - edge, box[3] - edge)
    d.ellipse(inner, outline=(238, 36, 30, 245), width=lw)
    # a faint wash inside the ring, light enough to leave the square's colour
    wash = Image.new("L", (w, h), 0)
    ImageDraw.Draw(wash).ellipse(inner, fill=24)
    red = Image.new("RGBA", (w, h), (238, 36, 30, 255))
    under = D.canvas(w, h)
    under.paste(red, (0, 0), wash)
    return Image.alpha_composite(under, im)


def ad_space(w, h, opt, state):
    im = D.vgradient(w, h, (50, 32, 20), (30, 18, 10))
    d = ImageDraw.Draw(im)
    d.rectangle((0, 0, w - 1, h - 1), outline=(90, 60, 36), width=max(2, h // 30))
    for k in range(8):
        x = w * (0.1 + 0.8 * k / 7)
        D.paste_glyph(im, "\u265f\u265e\u265d\u265c\u265b\u265a\u265e\u265f"[k], (x, h / 2), h * 0.4, h * 0.5,
                      (86, 58, 36), D.SYMBOLS)
    return im


def spinner(w, h, opt, state):
    disc = D.canvas(w, h)
    # a dark disc keeps the spokes visible over light squares
    ImageDraw.Draw(disc).ellipse((1, 1, w - 2, h - 2), fill=(20, 14, 10, 150))
    spokes = D.canvas(w, h)
    d = ImageDraw.Draw(spokes)
    n = 12
    for i in range(n):
        a = 2 * math.pi * i / n
        r0, r1 = w * 0.22, w * 0.44
        alpha = int(60 + 195 * i / (n - 1))
        d.line([(w / 2 + r0 * math.cos(a), h / 2 + r0 * math.sin(a)),
                (w / 2 + r1 * math.cos(a), h / 2 + r1 * math.sin(a))], fill=(255, 255, 255, alpha),
               width=max(3, int(w * 0.08)))
    return Image.alpha_composite(disc, spokes)


def wordart(w, h, opt, state):
    top, bottom = D.BUTTON_COLOURS[opt.get("colour", "red")]
    text = opt["text"]
    m = Image.new("L", (w, h), 0)
    D.draw_text(m, text, (w / 2, h / 2), w * 0.94, h * 0.8, int(h * 0.7), 255, path=D.LATIN_BOLD)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ol = m.filter(ImageFilter.BoxBlur(max(2, h // 22))).point(lambda v: 255 if v > 10 else v * 20)
    D.fill_mask(out, ol, (255, 250, 235))
    ol2 = m.filter(ImageFilter.BoxBlur(max(1, h // 50))).point(lambda v: 255 if v > 10 else v * 20)
    D.fill_mask(out, ol2, D.shade(bottom, -0.5))
    D.fill_mask(out, m, D.vgradient(w, h, D.shade(top, 0.35), bottom))
    return D.shadow(out, ol, (0, max(2, h // 25)), max(2, h // 25), 120)


def notice_back(w, h, opt, state):
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    d.rounded_rectangle((2, 2, w - 3, h - 3), radius=h * 0.14, fill=(20, 14, 10, 200), outline=(222, 178, 74, 255),
                        width=max(2, int(h / 60)))
    return im


def clock(w, h, opt, state):
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    r = w * 0.4
    cx, cy = w / 2, h * 0.54
    for sx in (-1, 1):
        d.ellipse((cx + sx * r * 0.75 - r * 0.3, cy - r * 1.15 - r * 0.3 + r * 0.2,
                   cx + sx * r * 0.75 + r * 0.3, cy - r * 1.15 + r * 0.3 + r * 0.2), fill=(220, 50, 40),
                  outline=(90, 10, 10), width=max(2, int(w / 40)))
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(250, 248, 240), outline=(200, 40, 30), width=max(3, int(w * 0.07)))
    d.line([(cx, cy), (cx, cy - r * 0.65)], fill=(30, 30, 30), width=max(2, int(w * 0.05)))
    d.line([(cx, cy), (cx + r * 0.45, cy + r * 0.2)], fill=(30, 30, 30), width=max(2, int(w * 0.05)))
    return im


def slot_frame(w, h, opt, state):
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    lw = max(3, int(w * 0.05))
    d.rounded_rectangle((lw // 2, lw // 2, w - 1 - lw // 2, h - 1 - lw // 2), radius=w * 0.14,
                        fill=(236, 222, 190), outline=D.RIM, width=lw)
    d.rounded_rectangle((lw * 2, lw * 2, w - 1 - lw * 2, h - 1 - lw * 2), radius=w * 0.1,
                        outline=D.GOLD, width=max(1, lw // 2))
    return im


def close(w, h, opt, state):
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    r = min(w, h) * 0.42
    cx, cy = w / 2, h / 2 + (2 * w / 82 if state == "pressed" else 0)
    col = (200, 50, 44) if state != "pressed" else (150, 30, 28)
    d.ellipse((cx - r, cy - r + 2, cx + r, cy + r + 2), fill=(80, 16, 14))
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=col, outline=(250, 240, 220), width=max(2, int(w * 0.06)))
    a = r * 0.45
    lw = max(3, int(w * 0.1))
    d.line([(cx - a, cy - a), (cx + a, cy + a)], fill=WHITE, width=lw)
    d.line([(cx - a, cy + a), (cx + a, cy - a)], fill=WHITE, width=lw)
    return im


def round_icon(w, h, opt, state):
    top, bottom = D.BUTTON_COLOURS[opt.get("colour", "gold")]
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    r = min(w, h) * 0.46
    d.ellipse((w / 2 - r, h / 2 - r + 2, w / 2 + r, h / 2 + r + 2), fill=D.shade(bottom, -0.5))
    body = D.vgradient(w, h, top, bottom)
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).ellipse((w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r), fill=255)
    D.fill_mask(im, m, body)
    ImageDraw.Draw(im).ellipse((w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r), outline=(250, 240, 220),
                               width=max(2, int(w * 0.04)))
    icons.icon(opt["icon"])(im, (w / 2, h / 2), r * 1.2)
    return im


def result(w, h, opt, state):
    """The picture of a result: an emblem over the words on a ribbon."""
    im = D.canvas(w, h)
    text = opt["text"]
    if text == "YOU WIN":
        glow = D.radial(w, h, (255, 230, 120, 200), (255, 230, 120, 0), 0.5, 0.3, 0.35)
        im = Image.alpha_composite(im, glow)
        icons.trophy_icon(im, (w / 2, h * 0.3), h * 0.5)
        ribbon_col = "red"
    elif text == "YOU LOSE":
        king = pieces.staunton_piece(0, 1, "king", int(h * 0.24), int(h * 0.54), 5, margin=1)
        king = king.rotate(-78, resample=Image.BICUBIC, expand=True)  # the fallen king
        im.alpha_composite(king, (int(w / 2 - king.width / 2), int(h * 0.34 - king.height / 2)))
        ribbon_col = "grey"
    else:
        icons.versus(im, (w / 2, h * 0.3), h * 0.5)
        ribbon_col = "blue"
    top, bottom = D.BUTTON_COLOURS[ribbon_col]
    d = ImageDraw.Draw(im)
    y0, y1 = h * 0.58, h * 0.96
    for side in (-1, 1):
        x = w / 2 + side * w * 0.4
        d.polygon([(x, y0 + h * 0.06), (x + side * w * 0.1, y0 + h * 0.06), (x + side * w * 0.06, (y0 + y1) / 2 + h * 0.03),
                   (x + side * w * 0.1, y1 + h * 0.03), (x, y1 + h * 0.03)], fill=D.shade(bottom, -0.3))
    d.rounded_rectangle((w * 0.1, y0, w * 0.9, y1), radius=h * 0.06, fill=top, outline=D.GOLD, width=max(2, int(h / 50)))
    D.draw_text(im, text, (w / 2, (y0 + y1) / 2), w * 0.74, (y1 - y0) * 0.8, int(h * 0.26), WHITE,
                stroke=max(2, int(h / 50)), stroke_fill=D.shade(bottom, -0.5), path=D.LATIN_BOLD)
    return im


def player_card(w, h, opt, state):
    """The lobby's player frame. The game writes name, rating, wins, losses, level and rings."""
    im = D.panel(w, h, seed=21)
    s = w / 620.0
    cx, cy = w / 2, h / 2
    d = ImageDraw.Draw(im)
    # portrait well at (-243, -16)
    r = 44 * s
    d.rounded_rectangle((cx - 243 * s - r, cy + 16 * s - r, cx - 243 * s + r, cy + 16 * s + r), radius=8 * s,
                        fill=(80, 56, 36))
    # name plate behind the nickname at (-70, +65)
    d.rounded_rectangle((cx - 180 * s, cy - 65 * s - 18 * s, cx + 70 * s, cy - 65 * s + 18 * s), radius=8 * s,
                        fill=(236, 218, 180))
    # captions left of rating (+25, +20), wins (+35, -23), losses (+225, -23), level (+90, -68)
    cap = (120, 80, 50)
    D.paste_glyph(im, "\u2605", (cx - 45 * s, cy - 20 * s), 24 * s, 24 * s, D.GOLD_DARK, D.SYMBOLS)
    D.draw_text(im, "W", (cx - 15 * s, cy + 23 * s), 30 * s, 26 * s, int(24 * s), (40, 120, 40), path=D.LATIN_BOLD)
    D.draw_text(im, "L", (cx + 180 * s, cy + 23 * s), 30 * s, 26 * s, int(24 * s), (170, 40, 30), path=D.LATIN_BOLD)
    icons.trophy_icon(im, (cx + 35 * s, cy + 70 * s), 26 * s)
    d.line([(cx - 180 * s, cy + 0 * s), (cx + 290 * s, cy + 0 * s)], fill=cap, width=max(1, int(s)))
    return im


def tournament_card(w, h, opt, state):
    """The lobby's tournament frame: carousel window above, four info rows below."""
    im = D.panel(w, h, seed=22)
    s = w / 620.0
    cx, cy = w / 2, h / 2
    d = ImageDraw.Draw(im)
    # the carousel sits at +93 from this frame's centre
    d.rounded_rectangle((cx - 290 * s, cy - 170 * s, cx + 290 * s, cy - 5 * s), radius=14 * s, fill=(92, 62, 40))
    rows = [(-50, "\u2605"), (-82, "\u265a"), (-114, "\u2191"), (-146, None)]
    for dy, ch in rows:
        y = cy - dy * s
        d.rounded_rectangle((cx - 250 * s, y - 14 * s, cx + 280 * s, y + 14 * s), radius=6 * s, fill=(236, 220, 186))
        if ch:
            D.paste_glyph(im, ch, (cx - 228 * s, y), 22 * s, 22 * s, D.RIM, D.SYMBOLS)
        else:
            icons.ring(im, (cx - 228 * s, y), 28 * s)
    return im


def trophy_box(w, h, opt, state):
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    lw = max(2, int(w * 0.03))
    d.rounded_rectangle((lw, lw, w - 1 - lw, h - 1 - lw), radius=w * 0.12, fill=(250, 240, 214), outline=D.RIM,
                        width=lw * 2)
    spot = D.radial(w - 6 * lw, int(h * 0.6), (255, 255, 240), (236, 220, 186), 0.5, 0.5, 0.6)
    m = D.mask_rounded(spot.width, spot.height, int(w * 0.1))
    D.fill_mask(im, m, spot, (3 * lw, int(h * 0.12)))
    d.rounded_rectangle((w * 0.1, h * 0.76, w * 0.9, h * 0.9), radius=w * 0.05, fill=(222, 200, 160))
    return im


def lock(w, h, opt, state):
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    lw = max(4, int(w * 0.12))
    d.arc((w * 0.22, h * 0.06, w * 0.78, h * 0.6), 180, 360, fill=(120, 120, 130), width=lw)
    d.line([(w * 0.22 + lw / 2, h * 0.33), (w * 0.22 + lw / 2, h * 0.48)], fill=(120, 120, 130), width=lw)
    d.line([(w * 0.78 - lw / 2, h * 0.33), (w * 0.78 - lw / 2, h * 0.48)], fill=(120, 120, 130), width=lw)
    d.rounded_rectangle((w * 0.1, h * 0.44, w * 0.9, h * 0.95), radius=w * 0.1, fill=(210, 160, 60),
                        outline=(110, 70, 10), width=max(2, int(w * 0.04)))
    d.ellipse((w * 0.42, h * 0.6, w * 0.58, h * 0.74), fill=(70, 40, 10))
    d.rectangle((w * 0.47, h * 0.7, w * 0.53, h * 0.84), fill=(70, 40, 10))
    return im


def star(w, h, opt, state):
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    d.polygon(D.star_points(w / 2, h * 0.54, w * 0.48, w * 0.2), fill=(255, 210, 50), outline=(140, 90, 0))
    return im


def ribbon(w, h, opt, state):
    top, bottom = D.BUTTON_COLOURS[opt.get("colour", "red")]
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    notch = h * 0.3
    pts = [(0, 0), (w, 0), (w - notch, h / 2), (w, h), (0, h), (notch, h / 2)]
    d.polygon(pts, fill=bottom)
    d.polygon([(2, 2), (w - 3, 2), (w - notch - 2, h / 2), (w - 3, h - 3), (2, h - 3), (notch + 2, h / 2)], fill=top)
    D.draw_text(im, opt["text"], (w / 2, h / 2), w - 2.6 * notch, h * 0.7, int(h * 0.55), WHITE,
                stroke=max(1, int(h / 30)), stroke_fill=D.shade(bottom, -0.4))
    return im


def bracket(w, h, opt, state):
    """A bracket joint: two legs at +-span from the centre rising to a bar, one stem up the middle."""
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    s = w / (2 * opt["span"] + 6)
    lw = max(2, int(6 * s))
    lx, rx = w / 2 - opt["span"] * s, w / 2 + opt["span"] * s
    col = (236, 222, 190, 255)
    d.line([(lx, h), (lx, h / 2), (rx, h / 2), (rx, h)], fill=col, width=lw, joint="curve")
    d.line([(w / 2, h / 2), (w / 2, 0)], fill=col, width=lw)
    return im


def win_line(w, h, opt, state):
    """The winner's half of a joint: up from the winner, across, and up the stem."""
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    s = h / 64.0
    lw = max(3, int(8 * s))
    lx, rx = w / 2 + opt["left"] * s * (w / h) / (w / h), w / 2 + opt["right"] * s
    col = (255, 200, 40, 255)
    d.line([(lx, h), (lx, h / 2), (rx, h / 2), (rx, 0)], fill=col, width=lw, joint="curve")
    return im


def info_card(w, h, opt, state):
    """A bracket player's card: portrait at (-77, +29), name (+55, +55), rating (+60, 0),
    wins (-40, -53) and losses (+80, -53)."""
    im = D.panel(w, h, seed=31, radius=int(h * 0.12), border=max(5, int(h * 0.04)))
    s = w / 300.0
    cx, cy = w / 2, h / 2
    d = ImageDraw.Draw(im)
    r = 42 * s
    d.rounded_rectangle((cx - 77 * s - r, cy - 29 * s - r, cx - 77 * s + r, cy - 29 * s + r), radius=8 * s,
                        fill=(80, 56, 36))
    D.paste_glyph(im, "\u2605", (cx + 10 * s, cy), 22 * s, 22 * s, D.GOLD_DARK, D.SYMBOLS)
    D.draw_text(im, "W", (cx - 75 * s, cy + 53 * s), 24 * s, 24 * s, int(22 * s), (40, 120, 40), path=D.LATIN_BOLD)
    D.draw_text(im, "L", (cx + 45 * s, cy + 53 * s), 24 * s, 24 * s, int(22 * s), (170, 40, 30), path=D.LATIN_BOLD)
    return im


def vs_mark(w, h, opt, state):
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    d.ellipse((2, 2, w - 3, h - 3), fill=(196, 48, 44), outline=D.GOLD, width=max(2, int(w * 0.05)))
    D.draw_text(im, "VS", (w / 2, h / 2), w * 0.7, h * 0.6, int(h * 0.45), WHITE, stroke=max(1, int(w / 40)),
                stroke_fill=(90, 10, 10), path=D.LATIN_BOLD)
    return im


def _leaf(d, cx, cy, length, width, angle, fill):
    pts = []
    for k in range(16):
        t = 2 * math.pi * k / 16
        x, y = math.cos(t) * length / 2, math.sin(t) * width / 2
        pts.append((cx + x * math.cos(angle) - y * math.sin(angle), cy + x * math.sin(angle) + y * math.cos(angle)))
    d.polygon(pts, fill=fill)


def champion_panel(w, h, opt, state):
    """Trophy at (-13, +90), portrait at (-13, -56) in a laurel, prize text at (0, -150)."""
    im = D.canvas(w, h)
    glow = D.radial(w, h, (255, 220, 120, 230), (120, 60, 20, 0), 0.5, 0.45, 0.55)
    im = Image.alpha_composite(im, glow)
    panel_layer = D.canvas(w, h)
    d = ImageDraw.Draw(panel_layer)
    s = w / 420.0
    d.rounded_rectangle((w * 0.08, h * 0.07, w * 0.92, h * 0.95), radius=w * 0.08, fill=(60, 30, 16, 252),
                        outline=D.GOLD, width=max(3, int(5 * s)))
    im = Image.alpha_composite(im, panel_layer)
    d = ImageDraw.Draw(im)
    for k in range(12):
        a = 2 * math.pi * k / 12
        if math.sin(a) > 0.6:
            continue  # keep the bottom clear for the prize text
        d.polygon(D.star_points(w / 2 + math.cos(a) * w * 0.34, h * 0.5 + math.sin(a) * h * 0.34, 8 * s, 3 * s),
                  fill=(255, 230, 120))
    # the title on a ribbon across the top edge
    rb = (w * 0.2, 0, w * 0.8, h * 0.12)
    d.rounded_rectangle(rb, radius=h * 0.03, fill=(190, 40, 40), outline=D.GOLD, width=max(2, int(3 * s)))
    D.draw_text(im, "CHAMPION", (w / 2, h * 0.06), w * 0.5, h * 0.09, int(h * 0.075), (255, 240, 200),
                path=D.SERIF_BOLD)
    # laurel round the portrait at (-13, -56)
    pcx, pcy = w / 2 - 13 * s, h / 2 + 56 * s
    for side in (-1, 1):
        for k in range(7):
            t = math.radians(100 + k * 21)  # from the bottom up the left side (y down)
            if side > 0:
                t = math.pi - t
            x, y = pcx + 56 * s * math.cos(t), pcy + 56 * s * math.sin(t)
            # along the branch, tilted outwards
            _leaf(d, x, y, 24 * s, 10 * s, t + math.pi / 2 + side * 0.5, (110, 170, 60))
    return im


def practice_panel(w, h, opt, state):
    """Difficulty row at +75 (five buttons), side row at -132 with squares at -66 and +179."""
    im = D.panel(w, h, seed=41)
    s = w / 600.0
    cx, cy = w / 2, h / 2
    d = ImageDraw.Draw(im)
    d.rounded_rectangle((cx - 285 * s, cy - 75 * s - 70 * s, cx + 285 * s, cy - 75 * s + 70 * s), radius=14 * s,
                        fill=(236, 220, 186))
    icons.target(im, (cx, cy - 176 * s), 44 * s)
    for i, (x, ch, col, ol) in enumerate(((-66, "\u265a", (250, 250, 250), (30, 30, 30)),
                                          (179, "\u265a", (30, 30, 30), None))):
        bx, by = cx + x * s, cy + 132 * s
        d.rounded_rectangle((bx - 34 * s, by - 34 * s, bx + 34 * s, by + 34 * s), radius=8 * s, fill=WHITE,
                            outline=D.RIM, width=max(2, int(4 * s)))
        D.paste_glyph(im, ch, (bx - 80 * s, by), 60 * s, 60 * s, col, D.SYMBOLS, outline=(30, 30, 30),
                      outline_w=max(1, int(2 * s)))
    return im


def check_mark(w, h, opt, state):
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    lw = max(4, int(w * 0.16))
    pts = [(w * 0.14, h * 0.52), (w * 0.4, h * 0.8), (w * 0.88, h * 0.18)]
    d.line(pts, fill=(40, 20, 10), width=lw + 4, joint="curve")
    d.line(pts, fill=(60, 170, 60), width=lw, joint="curve")
    return im


def note(w, h, opt, state):
    """A record slot: date at (-50, +30), name at (-45, -10), its button at (+172, +8)."""
    im = D.panel(w, h, seed=51, radius=int(h * 0.16), border=max(4, int(h * 0.05)))
    s = w / 600.0
    d = ImageDraw.Draw(im)
    # A rule under each of the two texts (24-point labels centred there).
    for dy in (-30, 10):
        y = h / 2 + (dy + 15) * s
        d.line([(w * 0.08, y), (w * 0.66, y)], fill=(200, 180, 140), width=max(1, int(s)))
    D.paste_glyph(im, "\u265e", (w * 0.06, h / 2), 36 * s, 50 * s, D.RIM, D.SYMBOLS)
    return im


def note_buy(w, h, opt, state):
    im = D.panel(w, h, seed=52, radius=int(h * 0.16), border=max(4, int(h * 0.05)))
    d = ImageDraw.Draw(im)
    d.rounded_rectangle((w * 0.03, h * 0.14, w * 0.97, h * 0.86), radius=h * 0.12, outline=(160, 120, 70),
                        width=max(2, int(h / 40)))
    icons.ring(im, (w * 0.1, h / 2), h * 0.5)
    D.draw_text(im, "+ " + opt["text"], (w * 0.55, h / 2), w * 0.78, h * 0.5, int(h * 0.28), D.INK)
    return im


def media(w, h, opt, state):
    im = D.button(w, h, "", "wood", state)
    dy = 2 * w / 100 if state == "pressed" else 0
    icons.icon(opt["icon"])(im, (w / 2, h / 2 + dy - h * 0.03), h * 0.6)
    return im


def ring_box(w, h, opt, state):
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    d.rounded_rectangle((2, 2, w - 3, h - 3), radius=h * 0.45, fill=(250, 240, 214), outline=D.RIM,
                        width=max(2, int(h / 14)))
    icons.ring(im, (h * 0.55, h * 0.5), h * 0.72)
    return im


def _tab(im, box, text, active):
    d = ImageDraw.Draw(im)
    x0, y0, x1, y1 = box
    h = y1 - y0
    top, bottom = ((246, 236, 210), (226, 206, 166)) if active else ((150, 110, 70), (110, 76, 44))
    m = Image.new("L", im.size, 0)
    ImageDraw.Draw(m).rounded_rectangle(box, radius=h * 0.3, fill=255)
    D.fill_mask(im, m, D.vgradient(im.width, im.height, top, bottom))
    d.rounded_rectangle(box, radius=h * 0.3, outline=D.RIM_DARK, width=max(2, int(h / 20)))
    D.draw_text(im, text, ((x0 + x1) / 2, (y0 + y1) / 2), (x1 - x0) * 0.86, h * 0.6, int(h * 0.45),
                D.INK if active else (250, 240, 220))


def tab_bar(w, h, opt, state):
    """The shop's tab strip: the chess-set tab at the centre, the board tab at +210."""
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    d.rectangle((0, h * 0.78, w, h), fill=(236, 222, 190))
    d.line([(0, h * 0.78), (w, h * 0.78)], fill=D.RIM_DARK, width=max(2, int(h / 28)))
    labels = opt["text"].split("|")
    s = w / 640.0
    # tab buttons are drawn at +14 above this bar's centre, 190 x 60
    tabs = [(0, labels[0]), (210, labels[1])]
    for i, (x, text) in enumerate(tabs):
        active = i == opt["active"]
        hh = 70 * s if active else 60 * s
        cy = h / 2 - 14 * s
        box = (w / 2 + (x - 95) * s, cy - 30 * s, w / 2 + (x + 95) * s, cy - 30 * s + hh)
        if not active:
            _tab(im, box, text, False)
    for i, (x, text) in enumerate(tabs):
        if i == opt["active"]:
            cy = h / 2 - 14 * s
            _tab(im, (w / 2 + (x - 100) * s, cy - 34 * s, w / 2 + (x + 100) * s, h - 1), text, True)
    return im


def tab_button(w, h, opt, state):
    im = D.canvas(w, h)
    _tab(im, (1, 1, w - 2, h - 2), opt["text"], False)
    return im


def shelf(w, h, opt, state):
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    d.rounded_rectangle((0, h * 0.2, w - 1, h * 0.8), radius=h * 0.2, fill=(120, 78, 44), outline=(70, 42, 22),
                        width=max(2, int(h / 20)))
    d.line([(w * 0.02, h * 0.32), (w * 0.98, h * 0.32)], fill=(170, 120, 70), width=max(2, int(h / 18)))
    return im


def down_arrow(w, h, opt, state):
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    d.polygon([(w * 0.05, h * 0.05), (w * 0.95, h * 0.05), (w / 2, h * 0.95)], fill=(230, 60, 40),
              outline=(250, 240, 220), width=max(2, int(w / 16)))
    return im


def settings_panel(w, h, opt, state):
    """Effect slider at +90, music slider at -70, language row at -235 (from the centre)."""
    im = D.panel(w, h, seed=61)
    s = w / 600.0
    cx, cy = w / 2, h / 2
    d = ImageDraw.Draw(im)
    for dy, ic in ((90, icons.speaker_icon), (-70, icons.music_icon)):
        y = cy - dy * s
        d.rounded_rectangle((cx - 280 * s, y - 48 * s, cx + 280 * s, y + 48 * s), radius=16 * s, fill=(236, 220, 186))
        ic(im, (cx - 245 * s, y), 46 * s)
    d.rounded_rectangle((cx - 285 * s, cy + 235 * s - 56 * s, cx + 285 * s, cy + 235 * s + 56 * s), radius=16 * s,
                        fill=(236, 220, 186))
    icons.gear(im, (cx, cy - 250 * s), 64 * s)
    icons.globe(im, (cx, cy + 150 * s), 46 * s)
    return im


def slider(w, h, opt, state):
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    part = opt["part"]
    if part == "thumb":
        r = w * 0.46
        d.ellipse((w / 2 - r, h / 2 - r + 2, w / 2 + r, h / 2 + r + 2), fill=(60, 30, 10))
        D.fill_mask(im, D.mask_rounded(w, h, w // 2, int(w * 0.04)), D.vgradient(w, h, (255, 230, 150), (200, 140, 40)))
        d.ellipse((w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r), outline=(110, 70, 10), width=max(2, int(w / 16)))
        return im
    fill = (90, 60, 40) if part == "track" else (86, 170, 70)
    d.rounded_rectangle((1, 1, w - 2, h - 2), radius=h * 0.45, fill=fill, outline=(50, 30, 16), width=max(2, int(h / 8)))
    if part == "progress":
        d.rounded_rectangle((4, 3, w - 5, h * 0.45), radius=h * 0.2, fill=(150, 220, 120))
    return im


def help_tile(w, h, opt, state):
    """Five of these side by side make one panel: no side borders, and the parchment is
    mirrored about the middle, so each tile's right edge matches the next one's left."""
    im = D.canvas(w, h)
    half = D.vellum_fill(w // 2, h - int(h * 0.02), 71)
    body = D.canvas(w, half.height)
    body.paste(half, (0, 0))
    body.paste(half.transpose(Image.FLIP_LEFT_RIGHT), (w - half.width, 0))
    im.paste(body, (0, int(h * 0.01)))
    d = ImageDraw.Draw(im)
    band = int(h * 0.018)
    d.rectangle((0, 0, w, band), fill=D.RIM)
    d.rectangle((0, h - band, w, h), fill=D.RIM)
    d.line([(0, band * 1.8), (w, band * 1.8)], fill=D.GOLD, width=max(1, band // 4))
    d.line([(0, h - band * 1.8), (w, h - band * 1.8)], fill=D.GOLD, width=max(1, band // 4))
    return im


def arrow_button(w, h, opt, state):
    im = D.canvas(w, h)
    d = ImageDraw.Draw(im)
    dy = 2 * w / 77 if state == "pressed" else 0
    col = (86, 160, 70) if state != "pressed" else (50, 110, 40)
    r = min(w, h) * 0.46
    cx, cy = w / 2, h / 2 + dy
    d.ellipse((cx - r, h / 2 - r + 3, cx + r, h / 2 + r + 3), fill=(30, 60, 20))
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=col, outline=(250, 240, 220), width=max(2, int(w * 0.05)))
    sgn = 1 if opt["direction"] == "right" else -1
    d.polygon([(cx + sgn * r * 0.5, cy), (cx - sgn * r * 0.3, cy - r * 0.5), (cx - sgn * r * 0.3, cy + r * 0.5)],
              fill=WHITE)
    return im


def profile_panel(w, h, opt, state):
    """Portrait at (0, +104) between arrows, name field over x -117..215, y -21..47,
    gender boxes at (-60, -70) and (+185, -70), Set at (0, -170)."""
    im = D.panel(w, h, seed=81)
    s = w / 540.0
    cx, cy = w / 2, h / 2
    d = ImageDraw.Draw(im)
    r = 50 * s
    d.rounded_rectangle((cx - r, cy - 104 * s - r, cx + r, cy - 104 * s + r), radius=10 * s, fill=(80, 56, 36))
    d.rounded_rectangle((cx - 117 * s, cy - 47 * s, cx + 215 * s, cy + 21 * s), radius=10 * s, fill=WHITE,
                        outline=D.RIM, width=max(2, int(3 * s)))
    D.paste_glyph(im, "\u270e", (cx - 170 * s, cy - 13 * s), 44 * s, 44 * s, D.RIM, D.SYMBOLS)
    for x, ch, col in ((-60, "\u2642", (50, 100, 200)), (185, "\u2640", (210, 70, 120))):
        bx, by = cx + x * s, cy + 70 * s
        d.rounded_rectangle((bx - 34 * s, by - 34 * s, bx + 34 * s, by + 34 * s), radius=8 * s, fill=WHITE,
                            outline=D.RIM, width=max(2, int(4 * s)))
        D.paste_glyph(im, ch, (bx - 70 * s, by), 50 * s, 50 * s, col, D.SYMBOLS)
    return im


def level_button(w, h, opt, state):
    lv = opt["level"]
    colours = ["green", "teal", "blue", "purple", "red"]
    st = "selected" if state == "selected" else "normal"
    im = D.button(w, h, "", colours[lv], st, radius=int(w * 0.2))
    D.draw_text(im, str(lv + 1), (w / 2, h * 0.42), w * 0.6, h * 0.5, int(h * 0.46), WHITE,
                stroke=max(2, int(w / 36)), stroke_fill=(30, 30, 30), path=D.LATIN_BOLD)
    d = ImageDraw.Draw(im)
    n = lv + 1
    for k in range(n):
        x = w / 2 + (k - (n - 1) / 2) * w * 0.14
        d.polygon(D.star_points(x, h * 0.76, w * 0.065, w * 0.028), fill=(255, 220, 80), outline=(90, 60, 0))
    if state == "selected":
        d.rounded_rectangle((2, 2, w - 3, h - 3), radius=w * 0.2, outline=(255, 220, 60), width=max(3, int(w / 18)))
    return im


def piece(w, h, opt, state):
    return pieces.piece_image(opt["set"], opt["black"], opt["kind"], opt["set"] * 97 + opt["black"] * 13 + opt["kind"])


def shop_set(w, h, opt, state):
    """A shop card showing a set's white king and black queen on a cushion of its colours."""
    im = D.panel(w, h, seed=90 + opt["set"], radius=int(w * 0.1), border=max(4, int(w * 0.03)), shadow_on=False)
    s = opt["set"]
    # the figures drawn at the card's size, in the proportions they have on the board
    f = min(h * 0.76 / pieces.KIND_HEIGHT["king"], w * 0.44 / pieces.KIND_WIDTH["king"])
    for black, kind, x in ((0, 0, 0.32), (1, 1, 0.68)):
        name = pieces.KINDS[kind]
        fw = pieces.TILE if s == 3 else pieces.KIND_WIDTH[name]
        fh = pieces.TILE if s == 3 else pieces.KIND_HEIGHT[name]
        fig = pieces.figure(s, black, kind, max(1, int(fw * f)), max(1, int(fh * f)), s * 97 + black)
        im.alpha_composite(fig, (int(w * x - fig.width / 2), int(h * 0.88 - fig.height)))
    return im


def board(w, h, opt, state):
    return boards.board_image(opt["board"], w, h)


def shop_board(w, h, opt, state):
    im = D.panel(w, h, seed=70 + opt["board"], radius=int(w * 0.08), border=max(4, int(w * 0.025)), shadow_on=False)
    b = boards.board_image(opt["board"], 640, 656)
    bw = int(w * 0.8)
    small = b.resize((bw, int(bw * 656 / 640)), Image.LANCZOS)
    small = small.crop((0, 0, bw, min(small.height, int(h * 0.84))))
    im.alpha_composite(small, (int((w - bw) / 2), int(h * 0.08)))
    return im


def portrait(w, h, opt, state):
    return portraits.portrait(opt["who"], w, h)


def trophy(w, h, opt, state):
    return trophies.trophy(opt["index"], w, h)


STYLES = {name: fn for name, fn in list(globals().items()) if callable(fn) and not name.startswith("_")
          and fn.__module__ == __name__}
STYLES["ring"] = ring_art

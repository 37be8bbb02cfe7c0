"""Small symbols drawn with shapes or DejaVu glyphs: icon(name)(image, centre, size)."""
import math

from PIL import ImageDraw

import draw as D

WHITE = (255, 255, 255)


def _glyph(ch, colour=WHITE, path=D.SYMBOLS_BOLD, scale=1.0, outline=(0, 0, 0)):
    def f(im, c, s):
        D.paste_glyph(im, ch, c, s * scale, s * scale, colour, path, outline=outline,
                      outline_w=max(1, int(s / 28)))
    return f


def trophy_icon(im, c, s, colour=(246, 200, 70)):
    d = ImageDraw.Draw(im)
    x, y = c
    lw = max(2, int(s / 16))
    dark = (110, 70, 10)
    d.arc((x - s * 0.5, y - s * 0.42, x - s * 0.05, y + s * 0.05), 90, 270, fill=dark, width=lw * 2)
    d.arc((x + s * 0.05, y - s * 0.42, x + s * 0.5, y + s * 0.05), 270, 90, fill=dark, width=lw * 2)
    d.chord((x - s * 0.34, y - s * 0.7, x + s * 0.34, y + s * 0.1), 0, 180, fill=colour, outline=dark, width=lw)
    d.rectangle((x - s * 0.34, y - s * 0.45, x + s * 0.34, y - s * 0.3), fill=colour)
    d.line([(x - s * 0.34, y - s * 0.45), (x + s * 0.34, y - s * 0.45)], fill=dark, width=lw)
    d.rectangle((x - s * 0.07, y + s * 0.05, x + s * 0.07, y + s * 0.28), fill=colour, outline=dark, width=lw)
    d.rounded_rectangle((x - s * 0.28, y + s * 0.28, x + s * 0.28, y + s * 0.45), radius=lw, fill=colour,
                        outline=dark, width=lw)


def globe(im, c, s):
    d = ImageDraw.Draw(im)
    x, y = c
    r = s * 0.45
    lw = max(2, int(s / 16))
    d.ellipse((x - r, y - r, x + r, y + r), fill=(90, 170, 230), outline=WHITE, width=lw)
    d.ellipse((x - r * 0.45, y - r, x + r * 0.45, y + r), outline=WHITE, width=lw)
    d.line([(x, y - r), (x, y + r)], fill=WHITE, width=lw)
    d.line([(x - r, y), (x + r, y)], fill=WHITE, width=lw)
    d.arc((x - r * 0.95, y - r * 1.35, x + r * 0.95, y - r * 0.25), 30, 150, fill=WHITE, width=lw)
    d.arc((x - r * 0.95, y + r * 0.25, x + r * 0.95, y + r * 1.35), 210, 330, fill=WHITE, width=lw)


def versus(im, c, s):
    x, y = c
    D.paste_glyph(im, "\u2654", (x - s * 0.22, y), s * 0.62, s * 0.8, (250, 250, 250),
                  D.SYMBOLS, outline=(40, 30, 30), outline_w=max(1, int(s / 24)))
    D.paste_glyph(im, "\u265a", (x + s * 0.22, y), s * 0.62, s * 0.8, (30, 30, 30),
                  D.SYMBOLS, outline=(250, 250, 250), outline_w=max(1, int(s / 24)))


def target(im, c, s):
    d = ImageDraw.Draw(im)
    x, y = c
    for i, col in enumerate([(250, 250, 250), (220, 60, 50), (250, 250, 250), (220, 60, 50)]):
        r = s * 0.46 * (1 - i * 0.24)
        d.ellipse((x - r, y - r, x + r, y + r), fill=col)
    D.paste_glyph(im, "\u265f", (x, y - s * 0.05), s * 0.35, s * 0.35, (30, 30, 30), D.SYMBOLS)


def book(im, c, s):
    d = ImageDraw.Draw(im)
    x, y = c
    lw = max(2, int(s / 18))
    for side in (-1, 1):
        pts = [(x, y - s * 0.3), (x + side * s * 0.46, y - s * 0.38), (x + side * s * 0.46, y + s * 0.32),
               (x, y + s * 0.4)]
        d.polygon(pts, fill=(250, 244, 226), outline=(70, 40, 20), width=lw)
        for k in range(4):
            yy = y - s * 0.2 + k * s * 0.13
            d.line([(x + side * s * 0.08, yy), (x + side * s * 0.38, yy - s * 0.05)], fill=(150, 120, 90), width=lw // 2 + 1)


def gear(im, c, s):
    d = ImageDraw.Draw(im)
    x, y = c
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        r = s * (0.46 if (i % 4) in (0, 1) else 0.34)
        pts.append((x + r * math.cos(a), y + r * math.sin(a)))
    d.polygon(pts, fill=(235, 235, 240), outline=(60, 60, 70), width=max(1, int(s / 30)))
    r = s * 0.14
    d.ellipse((x - r, y - r, x + r, y + r), fill=(60, 60, 70))


def question(im, c, s):
    d = ImageDraw.Draw(im)
    x, y = c
    r = s * 0.45
    d.ellipse((x - r, y - r, x + r, y + r), fill=(250, 250, 250), outline=(60, 40, 80), width=max(2, int(s / 16)))
    D.draw_text(im, "?", (x, y), r * 1.4, r * 1.5, int(s * 0.7), (110, 60, 150), path=D.LATIN_BOLD)


def podium(im, c, s):
    d = ImageDraw.Draw(im)
    x, y = c
    lw = max(2, int(s / 20))
    cols = [(200, 200, 210), (246, 200, 70), (210, 140, 80)]
    for i, (dx, hh) in enumerate(((-0.3, 0.35), (0, 0.55), (0.3, 0.25))):
        d.rectangle((x + (dx - 0.15) * s, y + (0.42 - hh) * s, x + (dx + 0.15) * s, y + 0.42 * s),
                    fill=cols[i], outline=(60, 40, 20), width=lw)
    d.polygon(D.star_points(x, y - s * 0.3, s * 0.16, s * 0.07), fill=(255, 230, 90), outline=(120, 80, 0))


def key(im, c, s):
    d = ImageDraw.Draw(im)
    x, y = c
    lw = max(2, int(s / 10))
    col, dark = (250, 214, 90), (110, 70, 10)
    r = s * 0.2
    d.ellipse((x - s * 0.42, y - r, x - s * 0.42 + 2 * r, y + r), fill=col, outline=dark, width=max(1, lw // 2))
    d.line([(x - s * 0.05, y), (x + s * 0.45, y)], fill=dark, width=lw + 2)
    d.line([(x - s * 0.05, y), (x + s * 0.45, y)], fill=col, width=lw)
    for dx in (0.3, 0.42):
        d.line([(x + dx * s, y), (x + dx * s, y + s * 0.16)], fill=col, width=lw)


def medal(im, c, s):
    d = ImageDraw.Draw(im)
    x, y = c
    d.polygon([(x - s * 0.3, y - s * 0.48), (x - s * 0.08, y - s * 0.48), (x + s * 0.1, y), (x - s * 0.1, y)], fill=(220, 60, 60))
    d.polygon([(x + s * 0.3, y - s * 0.48), (x + s * 0.08, y - s * 0.48), (x - s * 0.1, y), (x + s * 0.1, y)], fill=(60, 100, 220))
    r = s * 0.27
    d.ellipse((x - r, y - r * 0.2, x + r, y + r * 1.8), fill=(246, 200, 70), outline=(120, 80, 0), width=max(2, int(s / 20)))
    d.polygon(D.star_points(x, y + r * 0.8, r * 0.6, r * 0.25), fill=(255, 240, 160))


def invite(im, c, s):
    d = ImageDraw.Draw(im)
    x, y = c
    for dx, col in ((-0.16, (250, 250, 250)), (0.16, (250, 230, 160))):
        cx = x + dx * s
        d.ellipse((cx - s * 0.13, y - s * 0.38, cx + s * 0.13, y - s * 0.12), fill=col, outline=(40, 40, 40), width=2)
        d.chord((cx - s * 0.24, y - s * 0.08, cx + s * 0.24, y + s * 0.5), 180, 360, fill=col, outline=(40, 40, 40), width=2)
    d.ellipse((x + s * 0.2, y + s * 0.08, x + s * 0.48, y + s * 0.36), fill=(80, 180, 80))
    D.draw_text(im, "+", (x + s * 0.34, y + s * 0.21), s * 0.3, s * 0.3, int(s * 0.3), WHITE, path=D.LATIN_BOLD)


def mail(im, c, s):
    d = ImageDraw.Draw(im)
    x, y = c
    lw = max(2, int(s / 18))
    box = (x - s * 0.44, y - s * 0.3, x + s * 0.44, y + s * 0.3)
    d.rectangle(box, fill=(250, 248, 240), outline=(60, 40, 80), width=lw)
    d.line([(box[0], box[1]), (x, y + s * 0.05), (box[2], box[1])], fill=(60, 40, 80), width=lw)


def exit_icon(im, c, s):
    d = ImageDraw.Draw(im)
    x, y = c
    lw = max(2, int(s / 12))
    d.rectangle((x - s * 0.4, y - s * 0.4, x + s * 0.05, y + s * 0.4), outline=WHITE, width=lw)
    d.line([(x - s * 0.15, y), (x + s * 0.42, y)], fill=WHITE, width=lw)
    d.polygon([(x + s * 0.46, y), (x + s * 0.24, y - s * 0.2), (x + s * 0.24, y + s * 0.2)], fill=WHITE)


def cart(im, c, s):
    d = ImageDraw.Draw(im)
    x, y = c
    lw = max(2, int(s / 12))
    d.line([(x - s * 0.46, y - s * 0.34), (x - s * 0.3, y - s * 0.34), (x - s * 0.16, y + s * 0.16),
            (x + s * 0.36, y + s * 0.16), (x + s * 0.44, y - s * 0.2), (x - s * 0.24, y - s * 0.2)],
           fill=WHITE, width=lw, joint="curve")
    for dx in (-0.1, 0.3):
        r = s * 0.08
        d.ellipse((x + dx * s - r, y + s * 0.3 - r, x + dx * s + r, y + s * 0.3 + r), fill=WHITE)


def share(im, c, s):
    d = ImageDraw.Draw(im)
    x, y = c
    pts = [(x + s * 0.25, y - s * 0.28), (x - s * 0.25, y), (x + s * 0.25, y + s * 0.28)]
    d.line([pts[0], pts[1], pts[2]], fill=WHITE, width=max(2, int(s / 12)))
    for px, py in pts:
        r = s * 0.13
        d.ellipse((px - r, py - r, px + r, py + r), fill=WHITE)


def back(im, c, s):
    d = ImageDraw.Draw(im)
    x, y = c
    d.polygon([(x - s * 0.45, y), (x - s * 0.05, y - s * 0.38), (x - s * 0.05, y - s * 0.16),
               (x + s * 0.45, y - s * 0.16), (x + s * 0.45, y + s * 0.16), (x - s * 0.05, y + s * 0.16),
               (x - s * 0.05, y + s * 0.38)], fill=WHITE, outline=(60, 30, 10))


def ring(im, c, s):
    d = ImageDraw.Draw(im)
    x, y = c
    r = s * 0.4
    lw = max(3, int(s * 0.16))
    d.ellipse((x - r, y - r * 0.8, x + r, y + r), outline=(120, 80, 0), width=lw + 2)
    d.ellipse((x - r + 1, y - r * 0.8 + 1, x + r - 1, y + r - 1), outline=(250, 210, 80), width=lw)
    d.polygon([(x, y - r * 1.25), (x - r * 0.35, y - r * 0.85), (x, y - r * 0.6), (x + r * 0.35, y - r * 0.85)],
              fill=(160, 230, 250), outline=(40, 110, 140))


def hourglass(im, c, s):
    d = ImageDraw.Draw(im)
    x, y = c
    lw = max(2, int(s / 14))
    d.polygon([(x - s * 0.3, y - s * 0.42), (x + s * 0.3, y - s * 0.42), (x, y), (x + s * 0.3, y + s * 0.42),
               (x - s * 0.3, y + s * 0.42), (x, y)], fill=(250, 230, 170), outline=(80, 50, 20))
    d.polygon([(x - s * 0.18, y + s * 0.38), (x + s * 0.18, y + s * 0.38), (x, y + s * 0.12)], fill=(210, 150, 60))
    d.line([(x - s * 0.36, y - s * 0.44), (x + s * 0.36, y - s * 0.44)], fill=(80, 50, 20), width=lw)
    d.line([(x - s * 0.36, y + s * 0.44), (x + s * 0.36, y + s * 0.44)], fill=(80, 50, 20), width=lw)


def speaker_icon(im, c, s):
    d = ImageDraw.Draw(im)
    x, y = c
    col = (112, 70, 36)
    d.rectangle((x - s * 0.42, y - s * 0.14, x - s * 0.22, y + s * 0.14), fill=col)
    d.polygon([(x - s * 0.24, y - s * 0.14), (x + s * 0.02, y - s * 0.38), (x + s * 0.02, y + s * 0.38),
               (x - s * 0.24, y + s * 0.14)], fill=col)
    lw = max(2, int(s / 14))
    for r in (0.2, 0.34):
        d.arc((x + s * 0.02 - s * r, y - s * r, x + s * 0.02 + s * r, y + s * r), -50, 50, fill=col, width=lw)


def music_icon(im, c, s):
    D.paste_glyph(im, "\u266b", c, s * 0.8, s * 0.9, (112, 70, 36), D.SYMBOLS)


def _tri(d, x, y, s, direction, col):
    if direction > 0:
        d.polygon([(x - s * 0.2, y - s * 0.28), (x + s * 0.2, y), (x - s * 0.2, y + s * 0.28)], fill=col)
    else:
        d.polygon([(x + s * 0.2, y - s * 0.28), (x - s * 0.2, y), (x + s * 0.2, y + s * 0.28)], fill=col)


def media(kind):
    def f(im, c, s):
        d = ImageDraw.Draw(im)
        x, y = c
        col = WHITE
        if kind == "first":
            d.rectangle((x - s * 0.38, y - s * 0.28, x - s * 0.3, y + s * 0.28), fill=col)
            _tri(d, x - s * 0.12, y, s, -1, col)
            _tri(d, x + s * 0.22, y, s, -1, col)
        elif kind == "prev":
            _tri(d, x, y, s, -1, col)
        elif kind == "next":
            _tri(d, x, y, s, 1, col)
        elif kind == "last":
            _tri(d, x - s * 0.22, y, s, 1, col)
            _tri(d, x + s * 0.12, y, s, 1, col)
            d.rectangle((x + s * 0.3, y - s * 0.28, x + s * 0.38, y + s * 0.28), fill=col)
        elif kind == "playpause":
            _tri(d, x - s * 0.2, y, s, 1, col)
            d.rectangle((x + s * 0.1, y - s * 0.28, x + s * 0.2, y + s * 0.28), fill=col)
            d.rectangle((x + s * 0.28, y - s * 0.28, x + s * 0.38, y + s * 0.28), fill=col)
        elif kind == "exit":
            exit_icon(im, c, s)
    return f


ICONS = {
    "globe": globe, "trophy": trophy_icon, "versus": versus, "target": target, "book": book,
    "gear": gear, "question": question, "podium": podium, "key": key, "medal": medal,
    "invite": invite, "mail": mail, "exit": exit_icon, "cart": cart, "share": share,
    "back": back, "ring": ring, "hourglass": hourglass,
    "first": media("first"), "prev": media("prev"), "playpause": media("playpause"),
    "next": media("next"), "last": media("last"),
    "speaker": _glyph("\u266a"), "music": _glyph("\u266b"),
}


def icon(name):
    return ICONS[name]

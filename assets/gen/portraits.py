"""The sixteen characters of the roster and the empty portrait 0, drawn as simple faces."""
from PIL import Image, ImageDraw

import draw as D

S = 4

# id: name, background, skin, hair colour, hair style, shirt, extras
CAST = {
    1: ("Pawn", (150, 200, 120), None, None, None, None, ["pawn"]),
    2: ("John", (90, 140, 210), (246, 208, 176), (110, 70, 40), "short", (40, 80, 160), []),
    3: ("Jennifer", (236, 150, 180), (250, 214, 190), (240, 200, 90), "long", (200, 40, 70), ["lips"]),
    4: ("Mika", (170, 150, 220), (250, 220, 196), (30, 26, 30), "bob", (250, 250, 250), ["blush"]),
    5: ("Alfredo", (236, 150, 70), (214, 164, 120), (170, 170, 170), "bald", (120, 30, 30), ["moustache"]),
    6: ("Akira", (210, 70, 60), (248, 214, 180), (20, 20, 24), "spiky", (30, 30, 30), ["headband"]),
    7: ("Julian", (70, 170, 160), (252, 220, 196), (200, 90, 40), "curly", (60, 120, 60), ["freckles"]),
    8: ("Chessking", (230, 190, 70), (236, 196, 160), (120, 70, 30), "short", (130, 30, 40), ["beard", "crown"]),
    9: ("Sheldor", (130, 150, 170), (248, 216, 190), (70, 50, 40), "side", (200, 60, 50), ["glasses"]),
    10: ("Momom", (250, 190, 150), (246, 210, 184), (200, 200, 206), "bun", (140, 90, 160), ["glasses", "pearls"]),
    11: ("Monarisa", (130, 120, 70), (232, 196, 150), (50, 34, 24), "veil", (60, 50, 30), ["smirk"]),
    12: ("Zhenya", (170, 210, 236), (252, 222, 204), (230, 190, 120), "short", (160, 40, 40), ["ushanka", "blush"]),
    13: ("Eviload", (60, 30, 80), (170, 160, 190), (30, 20, 40), "hood", (40, 20, 50), ["evil"]),
    14: ("Wangtao", (80, 160, 110), (240, 206, 160), (20, 20, 20), "topknot", (180, 40, 40), ["thin_moustache"]),
    15: ("Ashley", (246, 220, 90), (252, 220, 200), (240, 110, 170), "ponytail", (60, 170, 200), ["lips"]),
    16: ("Chessgood", (40, 50, 100), (236, 200, 170), (240, 240, 240), "bald", (70, 60, 140), ["long_beard", "wizard"]),
}


def _e(d, cx, cy, rx, ry, **kw):
    d.ellipse((cx - rx, cy - ry, cx + rx, cy + ry), **kw)


def portrait(who, w, h):
    W, H = w * S, h * S
    im = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    m = D.mask_rounded(W, H, int(W * 0.16))
    lw = max(2, W // 60)
    if who not in CAST:
        D.fill_mask(im, m, D.vgradient(W, H, (170, 170, 176), (110, 110, 118)))
        d = ImageDraw.Draw(im)
        _e(d, W / 2, H * 0.42, W * 0.2, H * 0.22, fill=(200, 200, 206))
        d.chord((W * 0.18, H * 0.66, W * 0.82, H * 1.2), 180, 360, fill=(200, 200, 206))
        D.draw_text(im, "?", (W / 2, H * 0.42), W * 0.3, H * 0.36, int(H * 0.3), (120, 120, 128), path=D.LATIN_BOLD)
        d.rounded_rectangle((lw, lw, W - 1 - lw, H - 1 - lw), radius=W * 0.15, outline=(240, 240, 240), width=lw * 2)
        return im.resize((w, h), Image.LANCZOS)
    name, bg, skin, hair, style, shirt, extras = CAST[who]
    D.fill_mask(im, m, D.radial(W, H, D.shade(bg, 0.35), D.shade(bg, -0.2), 0.5, 0.35, 0.8))
    d = ImageDraw.Draw(im)
    ink = (40, 26, 20)
    if "pawn" in extras:
        body = (250, 246, 236)
        d.rounded_rectangle((W * 0.2, H * 0.84, W * 0.8, H * 1.02), radius=W * 0.05, fill=body, outline=ink, width=lw)
        d.polygon([(W * 0.32, H * 0.86), (W * 0.4, H * 0.58), (W * 0.6, H * 0.58), (W * 0.68, H * 0.86)], fill=body, outline=ink)
        _e(d, W / 2, H * 0.58, W * 0.22, H * 0.05, fill=body, outline=ink, width=lw)
        _e(d, W / 2, H * 0.36, W * 0.22, H * 0.22, fill=body, outline=ink, width=lw)
        for sx in (-1, 1):
            _e(d, W / 2 + sx * W * 0.08, H * 0.34, W * 0.03, H * 0.04, fill=ink)
        d.arc((W * 0.4, H * 0.36, W * 0.6, H * 0.48), 20, 160, fill=ink, width=lw)
        _e(d, W * 0.36, H * 0.42, W * 0.04, H * 0.02, fill=(250, 160, 160))
        _e(d, W * 0.64, H * 0.42, W * 0.04, H * 0.02, fill=(250, 160, 160))
    else:
        cx, cy = W / 2, H * 0.47
        rx, ry = W * 0.22, H * 0.26
        if style == "hood":
            _e(d, cx, cy - H * 0.02, rx * 1.5, ry * 1.35, fill=hair)
        if style in ("long", "veil", "ponytail"):
            d.rounded_rectangle((cx - rx * 1.3, cy - ry * 1.05, cx + rx * 1.3, cy + ry * 1.45), radius=rx, fill=hair)
        if style == "ponytail":
            _e(d, cx + rx * 1.45, cy - ry * 0.2, rx * 0.45, ry * 0.75, fill=hair)
        # shoulders and neck
        d.chord((W * 0.08, H * 0.78, W * 0.92, H * 1.35), 180, 360, fill=shirt, outline=ink, width=lw)
        d.rectangle((cx - rx * 0.35, cy + ry * 0.6, cx + rx * 0.35, H * 0.84), fill=D.shade(skin, -0.1))
        # ears and face
        for sx in (-1, 1):
            _e(d, cx + sx * rx * 1.0, cy + ry * 0.05, rx * 0.2, ry * 0.2, fill=D.shade(skin, -0.08), outline=ink, width=lw // 2)
        round_face = 1.12 if who == 10 else 1.0
        _e(d, cx, cy, rx * round_face, ry, fill=skin, outline=ink, width=lw)
        # hair on top
        if style == "short":
            d.chord((cx - rx * 1.05, cy - ry * 1.12, cx + rx * 1.05, cy + ry * 0.2), 180, 360, fill=hair)
            d.polygon([(cx - rx, cy - ry * 0.45), (cx - rx * 0.2, cy - ry * 0.6), (cx + rx * 1.0, cy - ry * 0.4),
                       (cx + rx, cy - ry * 0.8), (cx - rx, cy - ry * 0.8)], fill=hair)
        elif style == "long":
            d.chord((cx - rx * 1.1, cy - ry * 1.15, cx + rx * 1.1, cy + ry * 0.3), 180, 360, fill=hair)
            d.polygon([(cx - rx * 1.05, cy - ry * 0.4), (cx, cy - ry * 0.9), (cx + rx * 0.2, cy - ry * 0.5),
                       (cx + rx * 1.05, cy - ry * 0.3), (cx + rx, cy - ry * 0.8)], fill=hair)
        elif style == "bob":
            d.chord((cx - rx * 1.2, cy - ry * 1.15, cx + rx * 1.2, cy + ry * 1.2), 180, 360, fill=hair)
            d.rectangle((cx - rx * 1.2, cy - ry * 0.2, cx - rx * 0.8, cy + ry * 0.7), fill=hair)
            d.rectangle((cx + rx * 0.8, cy - ry * 0.2, cx + rx * 1.2, cy + ry * 0.7), fill=hair)
            d.rectangle((cx - rx * 0.9, cy - ry * 0.8, cx + rx * 0.9, cy - ry * 0.35), fill=hair)
        elif style == "bald":
            for sx in (-1, 1):
                _e(d, cx + sx * rx * 0.9, cy - ry * 0.25, rx * 0.25, ry * 0.35, fill=hair)
        elif style == "spiky":
            pts = [(cx - rx * 1.1, cy - ry * 0.3)]
            for k in range(7):
                t = k / 6.0
                pts.append((cx - rx * 1.1 + t * rx * 2.2 - rx * 0.15, cy - ry * 1.45 + (k % 2) * ry * 0.5))
            pts += [(cx + rx * 1.1, cy - ry * 0.3), (cx, cy - ry * 0.65)]
            d.polygon(pts, fill=hair)
        elif style == "curly":
            for k in range(9):
                t = k / 8.0
                _e(d, cx - rx * 1.05 + t * rx * 2.1, cy - ry * 0.75 - abs(0.5 - t) * -ry * 0.3 - ry * 0.15,
                   rx * 0.32, ry * 0.3, fill=hair)
            for sx in (-1, 1):
                _e(d, cx + sx * rx * 1.05, cy - ry * 0.2, rx * 0.28, ry * 0.35, fill=hair)
        elif style == "side":
            d.chord((cx - rx * 1.05, cy - ry * 1.1, cx + rx * 1.05, cy + ry * 0.1), 180, 360, fill=hair)
            d.polygon([(cx - rx, cy - ry * 0.5), (cx + rx * 0.3, cy - ry * 0.7), (cx + rx, cy - ry * 0.45),
                       (cx + rx, cy - ry * 0.8), (cx - rx, cy - ry * 0.8)], fill=hair)
        elif style == "bun":
            _e(d, cx, cy - ry * 1.15, rx * 0.45, ry * 0.3, fill=hair, outline=D.shade(hair, -0.3), width=lw // 2)
            d.chord((cx - rx * 1.15, cy - ry * 1.05, cx + rx * 1.15, cy + ry * 0.4), 180, 360, fill=hair)
        elif style == "veil":
            d.chord((cx - rx * 1.12, cy - ry * 1.1, cx + rx * 1.12, cy + ry * 0.2), 180, 360, fill=hair)
            d.polygon([(cx, cy - ry * 0.95), (cx - rx * 0.9, cy - ry * 0.2), (cx - rx * 1.1, cy - ry * 0.6)], fill=hair)
            d.polygon([(cx, cy - ry * 0.95), (cx + rx * 0.9, cy - ry * 0.2), (cx + rx * 1.1, cy - ry * 0.6)], fill=hair)
        elif style == "hood":
            d.chord((cx - rx * 1.3, cy - ry * 1.3, cx + rx * 1.3, cy + ry * 0.1), 180, 360, fill=hair)
        elif style == "topknot":
            _e(d, cx, cy - ry * 1.2, rx * 0.3, ry * 0.25, fill=hair)
            d.chord((cx - rx * 1.05, cy - ry * 1.05, cx + rx * 1.05, cy + ry * 0.05), 180, 360, fill=hair)
        elif style == "ponytail":
            d.chord((cx - rx * 1.1, cy - ry * 1.12, cx + rx * 1.1, cy + ry * 0.2), 180, 360, fill=hair)
            d.polygon([(cx - rx, cy - ry * 0.45), (cx + rx * 0.6, cy - ry * 0.7), (cx + rx, cy - ry * 0.8),
                       (cx - rx, cy - ry * 0.8)], fill=hair)
        # eyes
        ey = cy - ry * 0.05
        for sx in (-1, 1):
            ex = cx + sx * rx * 0.42
            if "evil" in extras:
                d.polygon([(ex - rx * 0.22, ey - ry * 0.1), (ex + rx * 0.22, ey - ry * 0.1 + sx * ry * -0.0),
                           (ex, ey + ry * 0.1)], fill=(250, 230, 60))
                d.line([(ex - sx * rx * 0.3, ey - ry * 0.32), (ex + sx * rx * 0.25, ey - ry * 0.12)], fill=ink, width=lw * 2)
                continue
            _e(d, ex, ey, rx * 0.17, ry * 0.13, fill=(255, 255, 255), outline=ink, width=lw // 2)
            _e(d, ex, ey + ry * 0.02, rx * 0.09, ry * 0.09, fill=(60, 40, 30) if who != 12 else (60, 110, 170))
            d.line([(ex - rx * 0.2, ey - ry * 0.26), (ex + rx * 0.2, ey - ry * 0.28)], fill=D.shade(hair, -0.2), width=lw)
        # nose and mouth
        d.line([(cx, cy + ry * 0.05), (cx - rx * 0.08, cy + ry * 0.3), (cx + rx * 0.05, cy + ry * 0.32)],
               fill=D.shade(skin, -0.35), width=lw)
        if "smirk" in extras:
            d.arc((cx - rx * 0.35, cy + ry * 0.35, cx + rx * 0.35, cy + ry * 0.6), 10, 170, fill=(150, 70, 60), width=lw)
        elif "evil" in extras:
            d.line([(cx - rx * 0.4, cy + ry * 0.55), (cx, cy + ry * 0.48), (cx + rx * 0.4, cy + ry * 0.55)],
                   fill=ink, width=lw)
        else:
            d.chord((cx - rx * 0.4, cy + ry * 0.3, cx + rx * 0.4, cy + ry * 0.72), 0, 180,
                    fill=(200, 60, 70) if "lips" in extras else (160, 60, 50))
        if "blush" in extras:
            for sx in (-1, 1):
                _e(d, cx + sx * rx * 0.6, cy + ry * 0.3, rx * 0.16, ry * 0.08, fill=(246, 150, 150))
        if "freckles" in extras:
            for sx in (-1, 1):
                for k in range(3):
                    _e(d, cx + sx * rx * (0.45 + 0.12 * k), cy + ry * (0.22 + 0.05 * (k % 2)), lw * 0.6, lw * 0.6,
                       fill=(190, 110, 60))
        if "glasses" in extras:
            for sx in (-1, 1):
                _e(d, cx + sx * rx * 0.42, ey, rx * 0.3, ry * 0.2, outline=ink, width=lw)
            d.line([(cx - rx * 0.12, ey), (cx + rx * 0.12, ey)], fill=ink, width=lw)
        if "moustache" in extras:
            d.chord((cx - rx * 0.6, cy + ry * 0.2, cx, cy + ry * 0.55), 180, 360, fill=hair)
            d.chord((cx, cy + ry * 0.2, cx + rx * 0.6, cy + ry * 0.55), 180, 360, fill=hair)
        if "thin_moustache" in extras:
            d.line([(cx - rx * 0.5, cy + ry * 0.52), (cx - rx * 0.1, cy + ry * 0.36), (cx + rx * 0.1, cy + ry * 0.36),
                    (cx + rx * 0.5, cy + ry * 0.52)], fill=hair, width=lw)
        if "beard" in extras:
            d.chord((cx - rx * 1.0, cy - ry * 0.2, cx + rx * 1.0, cy + ry * 1.15), 10, 170, fill=hair)
            d.chord((cx - rx * 0.35, cy + ry * 0.32, cx + rx * 0.35, cy + ry * 0.62), 0, 180, fill=(160, 60, 50))
        if "long_beard" in extras:
            d.polygon([(cx - rx * 0.9, cy + ry * 0.3), (cx + rx * 0.9, cy + ry * 0.3), (cx, H * 0.98)], fill=hair,
                      outline=(200, 200, 200))
            d.chord((cx - rx * 0.6, cy + ry * 0.2, cx + rx * 0.6, cy + ry * 0.5), 180, 360, fill=hair)
        if "pearls" in extras:
            for k in range(9):
                t = k / 8.0
                _e(d, cx - rx * 0.9 + t * rx * 1.8, H * 0.82 + abs(t - 0.5) * -H * 0.05, lw * 1.3, lw * 1.3,
                   fill=(250, 250, 246), outline=(180, 180, 180))
        if "headband" in extras:
            d.rectangle((cx - rx * 1.02, cy - ry * 0.62, cx + rx * 1.02, cy - ry * 0.45), fill=(220, 30, 30))
            _e(d, cx, cy - ry * 0.53, rx * 0.12, ry * 0.08, fill=(255, 255, 255))
        if "crown" in extras:
            pts = [(cx - rx * 0.8, cy - ry * 0.75), (cx - rx * 0.85, cy - ry * 1.45), (cx - rx * 0.42, cy - ry * 1.05),
                   (cx, cy - ry * 1.55), (cx + rx * 0.42, cy - ry * 1.05), (cx + rx * 0.85, cy - ry * 1.45),
                   (cx + rx * 0.8, cy - ry * 0.75)]
            d.polygon(pts, fill=(250, 200, 50), outline=(120, 80, 0))
            _e(d, cx, cy - ry * 0.95, rx * 0.1, ry * 0.09, fill=(220, 30, 50))
        if "ushanka" in extras:
            hat = (120, 80, 50)
            d.chord((cx - rx * 1.2, cy - ry * 1.4, cx + rx * 1.2, cy - ry * 0.1), 180, 360, fill=hat, outline=ink, width=lw)
            d.rounded_rectangle((cx - rx * 1.25, cy - ry * 0.85, cx + rx * 1.25, cy - ry * 0.5), radius=rx * 0.15,
                                fill=(200, 170, 130), outline=ink, width=lw)
            for sx in (-1, 1):
                d.rounded_rectangle((cx + sx * rx * 1.05 - rx * 0.2, cy - ry * 0.6, cx + sx * rx * 1.05 + rx * 0.2, cy + ry * 0.35),
                                    radius=rx * 0.1, fill=(200, 170, 130), outline=ink, width=lw)
        if "wizard" in extras:
            d.polygon([(cx - rx * 1.2, cy - ry * 0.55), (cx + rx * 1.2, cy - ry * 0.55), (cx + rx * 0.2, -H * 0.02)],
                      fill=(70, 60, 160), outline=(230, 200, 80))
            for fx, fy in ((-0.3, -0.9), (0.3, -1.2), (0.05, -1.5)):
                d.polygon(D.star_points(cx + fx * rx, cy + fy * ry, rx * 0.13, rx * 0.05), fill=(250, 220, 90))
    d.rounded_rectangle((lw, lw, W - 1 - lw, H - 1 - lw), radius=W * 0.15, outline=(250, 244, 230), width=lw * 2)
    out = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    out.paste(im, (0, 0), m)
    return out.resize((w, h), Image.LANCZOS)

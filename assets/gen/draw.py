"""Drawing primitives shared by every style: fonts, gradients, panels, buttons, text."""
import math
import os
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

LATIN_BOLD = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"
LATIN = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"
SERIF_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"
SYMBOLS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
SYMBOLS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
NOTO_CJK_BOLD = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
DROID = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"
# Droid's fallback font lacks many Hangul syllables; Noto CJK has them all.
CJK = NOTO_CJK_BOLD if os.path.exists(NOTO_CJK_BOLD) else DROID

# One palette for the whole game: dark walnut, vellum, ink and gold.
INK = (58, 36, 22)
VELLUM = (246, 236, 210)
VELLUM_DARK = (226, 206, 166)
RIM = (112, 70, 36)
RIM_DARK = (70, 42, 22)
GOLD = (222, 178, 74)
GOLD_DARK = (150, 108, 34)
WHITE = (255, 255, 255)

BUTTON_COLOURS = {
    "red": ((196, 62, 58), (128, 30, 32)),
    "green": ((86, 160, 70), (40, 100, 38)),
    "blue": ((70, 128, 196), (34, 72, 136)),
    "gold": ((232, 186, 80), (168, 116, 32)),
    "wood": ((160, 104, 58), (98, 58, 28)),
    "teal": ((54, 150, 150), (24, 90, 96)),
    "purple": ((140, 86, 176), (82, 44, 118)),
    "grey": ((150, 150, 150), (96, 96, 96)),
}

_font_cache = {}


def font(path, size):
    key = (path, int(size))
    f = _font_cache.get(key)
    if f is None:
        f = ImageFont.truetype(path, max(1, int(size)))
        _font_cache[key] = f
    return f


def is_cjk(text):
    return any(ord(ch) >= 0x1100 for ch in text)


def text_font_path(text, bold=True):
    if is_cjk(text):
        return CJK
    return LATIN_BOLD if bold else LATIN


def rng_for(name):
    seed = 0
    for ch in name:
        seed = (seed * 131 + ord(ch)) % (2 ** 31)
    return random.Random(seed)


def canvas(w, h, colour=(0, 0, 0, 0)):
    return Image.new("RGBA", (int(w), int(h)), colour)


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    return tuple(int(round(lerp(c1[i], c2[i], t))) for i in range(len(c1)))


def shade(c, f):
    """f > 0 lightens towards white, f < 0 darkens towards black."""
    if f >= 0:
        return mix(c, (255, 255, 255), f)[:3]
    return mix(c, (0, 0, 0), -f)[:3]


def vgradient(w, h, top, bottom):
    col = Image.new("RGBA", (1, 256))
    for y in range(256):
        col.putpixel((0, y), mix(top, bottom, y / 255.0) + ((255,) if len(top) == 3 else ()))
    return col.resize((int(w), int(h)), Image.BILINEAR)


def hgradient(w, h, left, right):
    return vgradient(h, w, left, right).rotate(90, expand=True).transpose(Image.FLIP_TOP_BOTTOM)


def radial(w, h, inner, outer, cx=0.5, cy=0.5, radius=0.7):
    """A radial gradient; built small and scaled up, which is smooth enough."""
    sw, sh = 64, 64
    im = Image.new("RGBA", (sw, sh))
    px = im.load()
    for y in range(sh):
        for x in range(sw):
            d = math.hypot((x + 0.5) / sw - cx, (y + 0.5) / sh - cy) / radius
            px[x, y] = mix(inner, outer, min(1.0, d)) + ((255,) if len(inner) == 3 else ())
    return im.resize((int(w), int(h)), Image.BICUBIC)


def mask_rounded(w, h, r, inset=0):
    m = Image.new("L", (int(w), int(h)), 0)
    ImageDraw.Draw(m).rounded_rectangle(
        (inset, inset, w - 1 - inset, h - 1 - inset), radius=max(0, r - inset), fill=255)
    return m


def fill_mask(im, mask, fill, offset=(0, 0)):
    """Paints fill (a colour or an image of the mask's size) through mask onto im."""
    if isinstance(fill, tuple):
        layer = Image.new("RGBA", mask.size, fill + ((255,) if len(fill) == 3 else ()))
    else:
        layer = fill
    im.paste(layer, offset, mask_mul(layer, mask))


def mask_mul(layer, mask):
    if layer.mode == "RGBA":
        return ImageChops.multiply(layer.getchannel("A"), mask)
    return mask


def shadow(im, mask, offset=(0, 4), blur=6, alpha=110):
    sh = Image.new("L", im.size, 0)
    sh.paste(mask, offset)
    sh = sh.filter(ImageFilter.GaussianBlur(blur)).point(lambda v: v * alpha // 255)
    dark = Image.new("RGBA", im.size, (0, 0, 0, 255))
    under = Image.new("RGBA", im.size, (0, 0, 0, 0))
    under.paste(dark, (0, 0), sh)
    return Image.alpha_composite(under, im)


def noise_layer(w, h, scale, sigma, seed):
    """Smooth grey noise: gaussian noise at low resolution, scaled up. Seeded, so
    that every build draws the same pictures."""
    rng = random.Random(seed)
    sw, sh = max(2, int(w / scale)), max(2, int(h / scale))
    n = Image.new("L", (sw, sh))
    n.putdata([max(0, min(255, int(rng.gauss(128, sigma)))) for _ in range(sw * sh)])
    return n.resize((int(w), int(h)), Image.BICUBIC)


def text_size(text, fnt, spacing=4, stroke=0):
    d = ImageDraw.Draw(Image.new("L", (1, 1)))
    box = d.multiline_textbbox((0, 0), text, font=fnt, spacing=spacing, align="center",
                               stroke_width=stroke)
    return box[2] - box[0], box[3] - box[1], box


def draw_text(im, text, centre, max_w, max_h, size, fill, stroke=0, stroke_fill=None,
              path=None, spacing=None, min_size=8):
    """Draws text centred on centre, shrunk until it fits max_w x max_h."""
    if not text:
        return
    path = path or text_font_path(text)
    if path == DROID and stroke == 0:
        stroke = max(1, int(size / 28))  # the CJK font has no bold face
        stroke_fill = stroke_fill or fill
    s = int(size)
    while True:
        fnt = font(path, s)
        sp = spacing if spacing is not None else max(2, s // 6)
        tw, th, box = text_size(text, fnt, sp, stroke)
        if (tw <= max_w and th <= max_h) or s <= min_size:
            break
        s -= 1
    d = ImageDraw.Draw(im)
    x = centre[0] - tw / 2 - box[0]
    y = centre[1] - th / 2 - box[1]
    d.multiline_text((x, y), text, font=fnt, fill=fill, spacing=sp, align="center",
                     stroke_width=stroke, stroke_fill=stroke_fill if stroke else None)


def glyph_mask(ch, size, path=SYMBOLS):
    """The mask of one glyph, cropped to its ink."""
    fnt = font(path, size)
    box = fnt.getbbox(ch)
    w, h = box[2] - box[0] + 4, box[3] - box[1] + 4
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).text((2 - box[0], 2 - box[1]), ch, font=fnt, fill=255)
    bb = m.getbbox()
    return m.crop(bb) if bb else m


def fit_mask(m, w, h, keep_aspect=True):
    if keep_aspect:
        f = min(w / m.width, h / m.height)
        return m.resize((max(1, int(m.width * f)), max(1, int(m.height * f))), Image.LANCZOS)
    return m.resize((int(w), int(h)), Image.LANCZOS)


def paste_glyph(im, ch, centre, w, h, fill, path=SYMBOLS, outline=None, outline_w=0):
    m = fit_mask(glyph_mask(ch, 200, path), w, h)
    pos = (int(centre[0] - m.width / 2), int(centre[1] - m.height / 2))
    if outline and outline_w:
        big = Image.new("L", (m.width + outline_w * 2, m.height + outline_w * 2), 0)
        big.paste(m, (outline_w, outline_w))
        big = big.filter(ImageFilter.MaxFilter(outline_w * 2 + 1))
        fill_mask(im, big, outline, (pos[0] - outline_w, pos[1] - outline_w))
    fill_mask(im, m, fill, pos)


def vellum_fill(w, h, seed, base=VELLUM, dark=VELLUM_DARK):
    """Parchment: a soft vertical gradient with mottled fibres."""
    im = vgradient(w, h, shade(base, 0.25), base)
    n = noise_layer(w, h, 24, 60, seed)
    tint = Image.new("RGBA", (int(w), int(h)), dark + (255,))
    im.paste(tint, (0, 0), n.point(lambda v: max(0, v - 128) // 2))
    return im


def panel(w, h, seed=1, radius=26, rim=RIM, fill=None, border=10, shadow_on=True):
    """A vellum card with a walnut rim and a thin gold line: the house frame."""
    im = canvas(w, h)
    pad = 8 if shadow_on else 0
    ow, oh = w - 2 * pad, h - 2 * pad
    outer = mask_rounded(ow, oh, radius)
    body = canvas(ow, oh)
    fill_mask(body, outer, vgradient(ow, oh, shade(rim, 0.25), shade(rim, -0.25)))
    inner = mask_rounded(ow - 2 * border, oh - 2 * border, max(4, radius - border))
    fill_mask(body, inner, fill if fill is not None else vellum_fill(ow - 2 * border, oh - 2 * border, seed),
              (border, border))
    line = Image.new("L", (ow, oh), 0)
    ImageDraw.Draw(line).rounded_rectangle((border + 5, border + 5, ow - border - 6, oh - border - 6),
                                           radius=max(3, radius - border - 5), outline=255, width=2)
    fill_mask(body, line, GOLD)
    im.paste(body, (pad, pad), body)
    if shadow_on:
        m = Image.new("L", (w, h), 0)
        m.paste(outer, (pad, pad))
        im = shadow(im, m, (0, 3), pad // 2 + 1, 120)
    return im


def button(w, h, text, colour="red", state="normal", radius=None, size=None, icon=None,
           text_colour=WHITE):
    """A glossy pill button. state: normal, pressed, disabled, selected."""
    radius = radius if radius is not None else min(h // 2 - 2, 22)
    top, bottom = BUTTON_COLOURS.get(colour, BUTTON_COLOURS["red"])
    if state == "disabled":
        top, bottom = BUTTON_COLOURS["grey"]
        text_colour = (225, 225, 225)
    elif state == "pressed":
        top, bottom = shade(top, -0.25), shade(bottom, -0.25)
    elif state == "selected":
        top, bottom = shade(top, 0.15), shade(bottom, 0.1)
    im = canvas(w, h)
    dy = 2 if state == "pressed" else 0
    pad = 3
    bw, bh = w - 2 * pad, h - 2 * pad - 2
    base = mask_rounded(bw, bh, radius)
    # the dark lip under the button gives it depth; pressed buttons sink onto it
    lip = canvas(w, h)
    fill_mask(lip, base, shade(bottom, -0.45), (pad, pad + 2))
    im = Image.alpha_composite(im, lip)
    body = canvas(bw, bh)
    fill_mask(body, base, RIM_DARK)
    inner = mask_rounded(bw - 4, bh - 4, max(2, radius - 2))
    fill_mask(body, inner, vgradient(bw - 4, bh - 4, top, bottom), (2, 2))
    gloss = Image.new("L", (bw - 8, max(2, (bh - 8) // 2)), 0)
    ImageDraw.Draw(gloss).rounded_rectangle((0, 0, gloss.width - 1, gloss.height - 1),
                                            radius=max(2, radius - 4), fill=70)
    body.paste(Image.new("RGBA", gloss.size, (255, 255, 255, 255)), (4, 4), gloss)
    if state == "selected":
        ring = Image.new("L", (bw, bh), 0)
        ImageDraw.Draw(ring).rounded_rectangle((1, 1, bw - 2, bh - 2), radius=radius, outline=255, width=4)
        fill_mask(body, ring, GOLD)
    im.paste(body, (pad, pad + dy), body)
    cx, cy = w / 2, pad + dy + bh / 2
    tx_w = bw - 2 * max(8, radius // 2)
    if icon:
        isz = min(bh * 0.62, bw * 0.3)
        icon(im, (pad + 10 + isz / 2 + 4, cy), isz)
        cx += isz / 2 + 4
        tx_w -= isz + 10
    if text:
        draw_text(im, text, (cx, cy), tx_w, bh * 0.72, size or bh * 0.5, text_colour,
                  stroke=max(1, int(bh / 30)), stroke_fill=shade(bottom, -0.5))
    return im


def frames(draw_state, w, h, layout):
    """Lays out the looks of a button: v2 stacked (normal over pressed), h2 side by side,
    h2r side by side with the pressed look on the left, v3 disabled/normal/pressed stacked."""
    if layout == "v2":
        out = canvas(w, 2 * h)
        out.paste(draw_state("normal"), (0, 0))
        out.paste(draw_state("pressed"), (0, h))
    elif layout == "h2":
        out = canvas(2 * w, h)
        out.paste(draw_state("normal"), (0, 0))
        out.paste(draw_state("pressed"), (w, 0))
    elif layout == "h2r":
        out = canvas(2 * w, h)
        out.paste(draw_state("pressed"), (0, 0))
        out.paste(draw_state("normal"), (w, 0))
    elif layout == "v2s":  # normal over selected
        out = canvas(w, 2 * h)
        out.paste(draw_state("normal"), (0, 0))
        out.paste(draw_state("selected"), (0, h))
    elif layout == "v3":
        out = canvas(w, 3 * h)
        out.paste(draw_state("disabled"), (0, 0))
        out.paste(draw_state("normal"), (0, h))
        out.paste(draw_state("pressed"), (0, 2 * h))
    else:
        out = draw_state("normal")
    return out


def supersample(fn, w, h, s=2):
    """Runs fn(w*s, h*s) and scales the result down for clean anti-aliased edges."""
    big = fn(int(w * s), int(h * s))
    return big.resize((int(w), int(h)), Image.LANCZOS)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts

"""Twenty trophies: five shapes in the four metals of the levels (Junior bronze,
Senior silver, Amateur gold, Pro crystal), each with its number on the plinth."""
import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

import draw as D

S = 4
METALS = [((214, 140, 80), (120, 66, 30)), ((220, 224, 232), (110, 116, 130)),
          ((250, 206, 70), (150, 100, 10)), ((170, 226, 250), (40, 110, 170))]
GEMS = [(220, 40, 60), (40, 160, 90), (50, 100, 220), (170, 60, 200), (240, 150, 30)]


def trophy(index, w, h):
    W, H = w * S, h * S
    im = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    light, dark = METALS[index // 5]
    shape = index % 5
    gem = GEMS[(index * 3) % 5]
    d = ImageDraw.Draw(im)
    lw = max(2, W // 40)
    body = D.hgradient(W, H, D.shade(light, 0.45), dark)
    mask = Image.new("L", (W, H), 0)
    md = ImageDraw.Draw(mask)
    cx = W / 2
    # plinth, common to all
    md.rounded_rectangle((W * 0.18, H * 0.8, W * 0.82, H * 0.98), radius=W * 0.04, fill=255)
    md.rectangle((W * 0.28, H * 0.74, W * 0.72, H * 0.82), fill=255)
    if shape == 0:  # two-handled cup
        md.chord((W * 0.18, H * 0.0, W * 0.82, H * 0.56), 0, 180, fill=255)
        md.rectangle((W * 0.18, H * 0.06, W * 0.82, H * 0.28), fill=255)
        for sx in (-1, 1):
            md.arc((cx + sx * W * 0.3 - W * 0.16, H * 0.08, cx + sx * W * 0.3 + W * 0.16, H * 0.4),
                   -90 if sx > 0 else 90, 90 if sx > 0 else 270, fill=255, width=int(W * 0.06))
        md.polygon([(cx - W * 0.06, H * 0.5), (cx + W * 0.06, H * 0.5), (cx + W * 0.1, H * 0.75), (cx - W * 0.1, H * 0.75)], fill=255)
    elif shape == 1:  # tall goblet
        md.polygon([(W * 0.24, H * 0.02), (W * 0.76, H * 0.02), (W * 0.62, H * 0.38), (W * 0.38, H * 0.38)], fill=255)
        md.ellipse((W * 0.24, H * 0.0, W * 0.76, H * 0.06), fill=255)
        md.rectangle((cx - W * 0.04, H * 0.36, cx + W * 0.04, H * 0.7), fill=255)
        md.ellipse((cx - W * 0.1, H * 0.48, cx + W * 0.1, H * 0.56), fill=255)
        md.polygon([(cx - W * 0.04, H * 0.66), (cx + W * 0.04, H * 0.66), (cx + W * 0.2, H * 0.76), (cx - W * 0.2, H * 0.76)], fill=255)
    elif shape == 2:  # star on a column
        md.polygon(D.star_points(cx, H * 0.26, W * 0.42, W * 0.18), fill=255)
        md.rectangle((cx - W * 0.05, H * 0.4, cx + W * 0.05, H * 0.76), fill=255)
    elif shape == 3:  # king statuette
        g = D.fit_mask(D.glyph_mask("\u265a", 400), W * 0.7, H * 0.74)
        mask.paste(255, (int(cx - g.width / 2), int(H * 0.76 - g.height)), g)
    else:  # shield with a laurel
        pts = [(W * 0.2, H * 0.04), (W * 0.8, H * 0.04), (W * 0.8, H * 0.34), (cx, H * 0.62), (W * 0.2, H * 0.34)]
        md.polygon(pts, fill=255)
        md.rectangle((cx - W * 0.05, H * 0.58, cx + W * 0.05, H * 0.76), fill=255)
    outline = mask.filter(ImageFilter.BoxBlur(lw)).point(lambda v: 255 if v > 6 else 0)
    im.paste(Image.new("RGBA", (W, H), D.shade(dark, -0.5) + (255,)), (0, 0), outline)
    im.paste(body, (0, 0), mask)
    # shine, kept inside the metal
    shine = Image.new("L", (W, H), 0)
    ImageDraw.Draw(shine).line([(W * 0.36, H * 0.04), (W * 0.3, H * 0.34)], fill=150, width=lw * 2)
    im.paste(Image.new("RGBA", (W, H), (255, 255, 255, 255)), (0, 0), ImageChops.multiply(shine, mask))
    d = ImageDraw.Draw(im, "RGBA")
    # gem
    gy = {0: 0.24, 1: 0.18, 2: 0.26, 3: 0.5, 4: 0.28}[shape]
    r = W * 0.07
    d.polygon([(cx, H * gy - r), (cx + r, H * gy), (cx, H * gy + r), (cx - r, H * gy)], fill=gem,
              outline=(255, 255, 255))
    if shape == 4:
        for sx in (-1, 1):
            for k in range(4):
                a = math.radians(200 + k * 22) if sx < 0 else math.radians(-20 - k * 22)
                x = cx + sx * W * 0.18 + math.cos(a) * W * 0.05
                y = H * (0.44 - k * 0.08)
                d.ellipse((x - W * 0.04, y - H * 0.025, x + W * 0.04, y + H * 0.025), fill=(90, 150, 60))
    # the number plate
    d.rounded_rectangle((W * 0.3, H * 0.83, W * 0.7, H * 0.95), radius=W * 0.03, fill=(40, 28, 20))
    D.draw_text(im, str(index + 1), (cx, H * 0.89), W * 0.34, H * 0.1, int(H * 0.09), D.shade(light, 0.3),
                path=D.LATIN_BOLD)
    return im.resize((w, h), Image.LANCZOS)

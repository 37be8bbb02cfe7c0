#!/usr/bin/env python3
"""Generates every image, sound and font the game loads into one folder, with
a manifest of the names and a contact sheet for people to look at.

    generate.py --out build/res --sheet build/contact_sheet.png [--jobs N]
"""
import argparse
import multiprocessing
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

try:
    from PIL import Image, ImageDraw  # noqa: E402
except ImportError:
    sys.exit("the content generator needs Pillow: run scripts/install-deps.sh (python3-pil) "
             "and build with Debian's /usr/bin/python3")

import draw as D  # noqa: E402
import pieces  # noqa: E402
import sounds  # noqa: E402
import styles  # noqa: E402
import table  # noqa: E402

# Styles that draw at their exact size (pixel-exact grids, their own supersampling).
NATIVE = {"piece", "board", "portrait", "trophy", "background", "shop_board", "shop_set", "bar"}
SUPERSAMPLE = 2


def final_size(size, style, opt):
    """The size of the file: one look's size times the frames of its layout."""
    if style == "piece":
        w, h, _ = pieces.piece_size(opt["set"], opt["black"], opt["kind"])
        return w, h
    w, h = size
    layout = opt.get("frames")
    if layout in ("v2", "v2s"):
        return w, 2 * h
    if layout in ("h2", "h2r"):
        return 2 * w, h
    if layout == "v3":
        return w, 3 * h
    return w, h


def render(style, size, opt):
    fn = styles.STYLES[style]
    if style == "piece":
        return fn(0, 0, opt, "normal")
    w, h = size
    scale = 1 if style in NATIVE else SUPERSAMPLE

    def look(state):
        im = fn(w * scale, h * scale, opt, state)
        if scale != 1:
            im = im.resize((w, h), Image.LANCZOS)
        return im

    layout = opt.get("frames")
    if layout:
        return D.frames(look, w, h, layout)
    return look(opt.get("state", "normal"))


def image_job(args):
    name, size, style, opt, out = args
    im = render(style, size, opt)
    want = final_size(size, style, opt)
    if im.size != tuple(want):
        raise RuntimeError("%s: drew %dx%d, the table says %dx%d" % (name, im.size[0], im.size[1], want[0], want[1]))
    path = os.path.join(out, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    im.save(path, optimize=False, compress_level=6)
    return name


def sound_job(args):
    name, out = args
    path = os.path.join(out, "snd", name + ".ogg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    sounds.make(name, path)
    return "snd/%s.ogg" % name


def run_job(job):
    kind, args = job
    return image_job(args) if kind == "image" else sound_job(args)


def contact_sheet(out, names, path):
    cell_w, cell_h, thumb = 132, 150, 116
    cols = 12
    images = [n for n in names if n.endswith(".png")]
    rows = (len(images) + cols - 1) // cols
    # first a crowded middlegame in every set, at full size in pairs of two rows of four
    games_h = 2 * (700 // 2 + 66 + 24) + 8
    sheet = Image.new("RGBA", (cols * cell_w, rows * cell_h + 40 + games_h), (64, 64, 72, 255))
    d = ImageDraw.Draw(sheet)
    d.text((8, 10), "Vellumor content: %d images, %d other files" % (len(images), len(names) - len(images)),
           font=D.font(D.LATIN_BOLD, 18), fill=(255, 255, 255))
    small = D.font(D.LATIN, 10)
    for k in range(len(pieces.SET_NAMES)):
        g = pieces.middlegame_board(out, k, k % 6)
        g = g.resize((g.width // 2 + 60, g.height // 2 + 66), Image.LANCZOS)
        x, y = 8 + (k % 4) * (g.width + 10), 40 + (k // 4) * (g.height + 24)
        d.text((x, y), "%d %s on board %d" % (k + 1, pieces.SET_NAMES[k], k % 6 + 1), font=small, fill=(230, 230, 230))
        sheet.alpha_composite(g, (x, y + 14))
    for i, n in enumerate(images):
        x, y = (i % cols) * cell_w, (i // cols) * cell_h + 40 + games_h
        # chequer behind each image shows its transparency
        for cy in range(0, thumb, 12):
            for cx in range(0, thumb, 12):
                if (cx // 12 + cy // 12) % 2 == 0:
                    d.rectangle((x + 8 + cx, y + 4 + cy, x + 8 + cx + 11, y + 4 + cy + 11), fill=(84, 84, 94))
        im = Image.open(os.path.join(out, n)).convert("RGBA")
        f = min(thumb / im.width, thumb / im.height, 1.0)
        t = im.resize((max(1, int(im.width * f)), max(1, int(im.height * f))), Image.LANCZOS)
        sheet.alpha_composite(t, (x + 8 + (thumb - t.width) // 2, y + 4 + (thumb - t.height) // 2))
        label = n if len(n) <= 24 else "..." + n[-21:]
        d.text((x + 4, y + thumb + 8), label, font=small, fill=(230, 230, 230))
        d.text((x + 4, y + thumb + 20), "%dx%d" % im.size, font=small, fill=(170, 170, 180))
    sheet.save(path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--sheet")
    ap.add_argument("--font-list", help="write 'name system-file' for each copied font (the install links them)")
    ap.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    ap.add_argument("--only", help="generate only names containing this text (no manifest)")
    a = ap.parse_args()
    t0 = time.time()
    os.makedirs(a.out, exist_ok=True)
    jobs = [("image", (n, s, st, o, a.out)) for n, s, st, o, _ in table.expand()]
    jobs += [("sound", (n, a.out)) for n in table.SOUNDS]
    if a.only:
        jobs = [j for j in jobs if a.only in (j[1][0] if j[0] == "image" else "snd/%s.ogg" % j[1][0])]
    # slow jobs first so the pool ends together
    jobs.sort(key=lambda j: 0 if j[0] == "sound" or j[1][2] in ("board", "shop_board") else 1)
    names = None
    if a.jobs > 1:
        try:
            pool = multiprocessing.Pool(a.jobs)
        except OSError as e:  # no shared memory for the pool's locks: draw in this process
            print("warning: drawing in one process (%s)" % e)
        else:
            with pool:
                names = list(pool.imap_unordered(run_job, jobs))
    if names is None:
        names = [run_job(j) for j in jobs]
    if a.only:
        print("generated %d files" % len(names))
        return
    sources = []
    for name, choices in table.FONTS.items():
        src = next((p for p in choices if os.path.exists(p)), None)
        if src is None:
            raise RuntimeError("no font file for %s: install %s" % (name, " or ".join(choices)))
        if src != choices[0]:
            print("warning: %s falls back to %s" % (name, src))
        dst = os.path.join(a.out, name)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copyfile(src, dst)
        names.append(name)
        sources.append("%s %s\n" % (name, src))
    if a.font_list:
        with open(a.font_list, "w") as f:
            f.writelines(sources)
    names.sort()
    if len(set(names)) != len(names):
        raise RuntimeError("a name is generated twice")
    with open(os.path.join(a.out, "manifest.txt"), "w") as f:
        f.write("\n".join(names) + "\n")
    if a.sheet:
        contact_sheet(a.out, names, a.sheet)
    print("vellumor assets: %d files in %.1f s" % (len(names), time.time() - t0))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Composes screens from the generated images at the game's layout positions,
for looking at the art in place without running the game.

    preview.py --res build/res --out build/preview
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image  # noqa: E402

import draw as D  # noqa: E402
import pieces  # noqa: E402

W, H = 640, 960


class Screen:
    def __init__(self, res):
        self.res = res
        self.im = Image.new("RGBA", (W, H), (0, 0, 0, 255))

    def put(self, name, x, y, rect=None, scale=1.0, parent=None, alpha=255):
        """Draws image `name` centred at design point (x, y) from the screen centre
        (or from the centre of `parent`, an (x, y) already on screen)."""
        src = Image.open(name if os.path.isabs(name) else os.path.join(self.res, name)).convert("RGBA")
        if rect:
            rx, ry, rw, rh = rect
            src = src.crop((rx, ry, rx + rw, ry + rh))
        if scale != 1.0:
            src = src.resize((max(1, int(src.width * scale)), max(1, int(src.height * scale))), Image.LANCZOS)
        if alpha != 255:
            a = src.getchannel("A").point(lambda v: v * alpha // 255)
            src.putalpha(a)
        if parent:
            x, y = parent[0] + x, parent[1] + y
        px = int(round(W / 2 + x - src.width / 2))
        py = int(round(H / 2 - y - src.height / 2))
        self.im.alpha_composite(src, (px, py)) if px >= 0 and py >= 0 else self._clip(src, px, py)
        return (x, y)

    def _clip(self, src, px, py):
        layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
        layer.paste(src, (px, py))
        self.im = Image.alpha_composite(self.im, layer)

    def text(self, s, x, y, size=24, colour=(0, 0, 0)):
        D.draw_text(self.im, s, (W / 2 + x, H / 2 - y), 600, 200, size, colour, path=D.text_font_path(s, False))

    def save(self, path):
        self.im.convert("RGB").save(path)


START = ["rook", "knight", "bishop", "queen", "king", "bishop", "knight", "rook"]


def match(res, set_index, board_index, path, lang="us", select=None):
    s = Screen(res)
    s.put("game/bg_top.png", 0, 398)
    s.put("game/bg_bot.png", 0, -360)
    s.put("board/board%d.png" % (board_index + 1), 0, -12)
    box = s.put("game/1p_box1.png", -162, 421)
    s.put("photo/p3.png", -112, 10, parent=box)
    box2 = s.put("game/2p_box1.png", 162, 421)
    s.put("photo/p8.png", 112, 10, parent=box2)
    for k in range(5):
        s.text("0", -162 - 33 + 44 * k, 421 + 20, 18, (0, 0, 0))
        s.text("0", 162 - 115 + 44 * k, 421 + 20, 18, (255, 255, 255))
    t1 = s.put("game/time1.png", -115, 400)
    s.text("30", t1[0] + 62, t1[1], 24, (230, 30, 30))
    s.put("game/time2.png", 115, 400)
    s.text("00:15:00", 115, 400, 24, (255, 255, 255))
    s.put("game/turn.png", -274, 432)
    y_off = pieces.SET_TABLE[set_index][0]
    for r in range(8):
        for c in range(8):
            if r in (0, 7):
                kind = START[c]
            elif r in (1, 6):
                kind = "pawn"
            else:
                continue
            black = r < 2
            k = pieces.KINDS.index(kind)
            w, h, _ = pieces.piece_size(set_index, black, k)
            name = "chessman/%d_%d.png" % (2 * set_index + 1 + black, k + 1)
            scale = 1.2 if select == (r, c) else 1.0
            s.put(name, -255 + 73 * c, y_off - 74 * r, rect=(0, 0, w, h), scale=scale)
    s.put("game/%s/menu.png" % lang, -207, -350, rect=(0, 0, 215, 58))
    s.put("game/%s/item.png" % lang, 207, -350, rect=(0, 0, 215, 58))
    s.put("game/ad_none.png", 0, -430)
    s.save(path)


def title(res, path, lang="us"):
    s = Screen(res)
    s.put("menu/menu_bg.png", 0, 0)
    s.put("menu/title.png", 0, 375)
    grid = [("menu/%s/menu1.png" % lang, -200, 194), ("menu/%s/menu2.png" % lang, 0, 194),
            ("menu/%s/menu3.png" % lang, 200, 194), ("menu/%s/menu4.png" % lang, -200, 9),
            ("menu/%s/menu5.png" % lang, 0, 9), ("menu/%s/menu7.png" % lang, -200, -176),
            ("menu/menu_more.png", 0, -326), ("menu/menu9.png", 200, -176), ("menu/%s/help.png" % lang, 0, -176)]
    for n, x, y in grid:
        s.put(n, x, y)
    s.save(path)


def popups(res, path, lang="us"):
    """The in-match menu and the promotion choice over a board."""
    s = Screen(res)
    s.put("menu/menu_bg.png", 0, 0)
    p = s.put("menu/popup.png", 0, 150)
    s.put("game/popx.png", 220, 200, rect=(0, 0, 82, 81), parent=p)
    s.put("game/%s/menu1.png" % lang, 0, 140, rect=(0, 0, 190, 83), parent=p)
    s.put("game/%s/menu2.png" % lang, 0, 35, rect=(0, 0, 190, 83), parent=p)
    s.put("game/%s/menu3.png" % lang, 0, -70, rect=(0, 0, 190, 83), parent=p)
    s.put("wait/shop.png", 200, -160, parent=p)
    q = s.put("game/popup.png", 0, -250)
    s.text("Choose a piece", q[0], q[1] + 160, 24)
    for i, k in enumerate((1, 2, 3, 4)):
        x = (i - 1.5) * (110 + 5)
        s.put("game/prom_frame.png", x, 0, parent=q)
        s.put("chessman/1_%d.png" % (k + 1), x, 0, parent=q)
    s.save(path)


def lobby(res, path, lang="us"):
    s = Screen(res)
    s.put("menu/menu_bg.png", 0, 0)
    s.put("wait/back.png", -236, 438, rect=(0, 0, 152, 79))
    f = s.put("wait/frame1.png", 0, 294)
    rb = s.put("shop/myring.png", 180, 70, parent=f)
    s.text("1234", rb[0], rb[1] - 3)
    s.put("photo/p3.png", -243, -16, parent=f)
    s.text("Morvath", f[0] - 70, f[1] + 65)
    s.text("1000", f[0] + 25, f[1] + 20)
    s.text("12", f[0] + 35, f[1] - 23)
    s.text("3", f[0] + 225, f[1] - 23)
    s.text("1 lv", f[0] + 90, f[1] - 68)
    f2 = s.put("wait/frame2.png", 0, -53)
    s.text("Junior", f2[0] + 72, f2[1] - 50)
    s.text("Exchange Club tournament", f2[0] + 72, f2[1] - 82)
    s.text("0", f2[0] + 72, f2[1] - 114)
    s.text("10 Ring", f2[0] + 72, f2[1] - 146)
    for i, (x, sc, t) in enumerate(((-324, 0.8, 19), (-170, 0.9, 20), (0, 1.0, 1), (170, 0.9, 2), (324, 0.8, 3))):
        b = s.put("wait/box.png", x, 40, scale=sc)
        s.put("wait/trophy%d.png" % t if t <= 2 else "wait/lock.png", 0, 0, parent=b, scale=sc)
        if t == 1:
            for k in range(3):
                s.put("wait/star.png", -56 + 28 * k, -84, parent=b)
            s.put("wait/ing.png", 0, 100, parent=b)
    s.put("wait/%s/start.png" % lang, 0, -332, rect=(0, 87, 270, 87))
    s.put("wait/shop.png", 230, -296)
    s.save(path)


def shop(res, path, lang="us"):
    s = Screen(res)
    s.put("menu/menu_bg.png", 0, 0)
    s.put("wait/back.png", -236, 438, rect=(0, 0, 152, 79))
    s.put("shop/myring.png", 185, 445)
    s.put("shop/%s/tab2.png" % lang, 0, 325)
    s.put("shop/%s/tab3_s.png" % lang, 210, 339)
    s.put("shop/frame.png", 0, 119)
    s.put("shop/frame.png", 0, -46)
    for i in range(8):
        s.put("shop/chess%d.png" % (i + 1), -234 + 156 * (i % 4), 191 - 165 * (i // 4))
    s.put("shop/%s/equip.png" % lang, -235, 127)
    s.put("shop/%s/soldout.png" % lang, -235 + 156, 127)
    s.put("shop/arrow.png", -235 + 156 * 2, 272)
    e = s.put("shop/exp_pop.png", 0, -175)
    s.text("Matryoshka chess", e[0] - 170 + 100, e[1] + 53)
    s.text("Russian nesting/ed doll chess\nIt costs Ring 10000", e[0], e[1] - 30)
    s.put("shop/%s/preview.png" % lang, 210, -113, rect=(0, 0, 140, 65))
    s.put("shop/%s/bt_buy.png" % lang, 0, -324, rect=(0, 0, 237, 102))
    s.save(path)


def bracket(res, path, lang="us"):
    s = Screen(res)
    s.put("menu/menu_bg.png", 0, 0)
    s.put("wait/back.png", -236, 438, rect=(0, 0, 152, 79))
    s.put("tournament/%s/giveup.png" % lang, 236, 438, rect=(0, 0, 152, 79))
    s.put("tournament/line1.png", 0, 330)
    for x in (-160, 160):
        s.put("tournament/line2.png", x, 190)
    for x in (-240, -80, 80, 240):
        s.put("tournament/line3.png", x, 50)
    s.put("tournament/line3_1.png", -257, 50)
    img = Image.open(os.path.join(res, "tournament/line3_1.png")).transpose(Image.FLIP_LEFT_RIGHT)
    img.save("/tmp/_flip.png")
    s.put(os.path.abspath("/tmp/_flip.png"), -228 + 160, 50)
    s.put("tournament/line2_1.png", -202, 190)
    s.put("tournament/line1_1.png", -77, 330)
    ids = [3, 5, 6, 7, 9, 10, 11, 12]
    for k, i in enumerate(ids):
        s.put("photo/p%d.png" % i, -280 + 80 * k, -17)
    for k, i in enumerate((3, 6, 0, 0)):
        s.put("photo/p%d.png" % i, -240 + 160 * k, 123)
    s.put("photo/p3.png", -158, 263)
    s.put("photo/p0.png", 157, 263)
    s.put("photo/p0.png", 0, 403)
    a = s.put("tournament/info.png", -168, -182)
    s.put("photo/p3.png", -77, 29, parent=a)
    s.text("Morvath", a[0] + 55, a[1] + 55)
    s.text("1000", a[0] + 60, a[1])
    s.text("3", a[0] - 40, a[1] - 53)
    s.text("1", a[0] + 80, a[1] - 53)
    b = s.put("tournament/info.png", 168, -182)
    s.put("photo/p6.png", -77, 29, parent=b)
    s.text("Akira", b[0] + 55, b[1] + 55)
    s.put("tournament/vs.png", 0, -182)
    s.put("tournament/%s/play.png" % lang, 0, -338, rect=(0, 0, 453, 77))
    s.save(path)


def small_screens(res, path, lang="us"):
    """Practice, settings, help, records, profile and the attendance popup side by side."""
    shots = []
    s = Screen(res)
    s.put("menu/menu_bg.png", 0, 0)
    s.put("wait/back.png", -236, 438, rect=(0, 0, 152, 79))
    p = s.put("practice/practice.png", 0, 70)
    for i in range(5):
        s.put("practice/num%d.png" % (i + 1), -224 + 112 * i, 75, rect=(0, 110 if i == 2 else 0, 111, 110), parent=p)
    s.put("practice/check.png", -66, -132, parent=p)
    s.put("wait/%s/start.png" % lang, 0, -230, rect=(0, 87, 270, 87))
    shots.append(s.im)
    s = Screen(res)
    s.put("menu/menu_bg.png", 0, 0)
    s.put("wait/back.png", -236, 438, rect=(0, 0, 152, 79))
    p = s.put("setting/setting.png", 0, 0)
    for y in (90, -70):
        s.put("setting/sliderTrack.png", 0, y, parent=p)
        s.put("setting/sliderProgress.png", -100, y, rect=(0, 0, 200, 24), parent=p)
        s.put("setting/sliderThumb.png", 0, y, parent=p)
    s.put("setting/us2.png", -190, -235, parent=p)
    s.put("setting/kr1.png", 0, -235, parent=p)
    s.put("setting/jp1.png", 190, -235, parent=p)
    shots.append(s.im)
    s = Screen(res)
    s.put("menu/menu_bg.png", 0, 0)
    s.put("wait/back.png", -236, 438, rect=(0, 0, 152, 79))
    for x in (-256, -128, 0, 128, 256):
        s.put("help/help_popup.png", x, 10)
    s.text("-Chess is one of the world's most popular games,\nplayed by millions of people worldwide.", 0, 60, 24)
    s.text("1 / 6", 0, 10 - 312)
    s.put("help/arrow1.png", -236, 10 - 312, rect=(0, 0, 77, 85))
    s.put("help/arrow2.png", 236, 10 - 312, rect=(77, 0, 77, 85))
    shots.append(s.im)
    s = Screen(res)
    s.put("menu/menu_bg.png", 0, 0)
    s.put("wait/back.png", -236, 438, rect=(0, 0, 152, 79))
    s.put("shop/myring.png", 185, 445)
    for i in range(4):
        n = s.put("replay/note.png", 0, 307 - 123 * i)
        s.text("12 / 24 / 21 : 05", n[0] - 50, n[1] + 30)
        s.text("Practice Mode", n[0] - 45, n[1] - 10)
        s.put("replay/%s/play.png" % lang, 172, 8, rect=(0, 0, 118, 89), parent=n)
    s.put("replay/%s/note_buy.png" % lang, 0, 307 - 123 * 4)
    shots.append(s.im)
    s = Screen(res)
    s.put("menu/menu_bg.png", 0, 0)
    s.put("wait/back.png", -236, 438, rect=(0, 0, 152, 79))
    p = s.put("id/popup.png", 0, 0)
    s.put("photo/p4.png", 0, 104)
    s.put("help/arrow1.png", -136, 105, rect=(0, 0, 77, 85), parent=p)
    s.put("help/arrow2.png", 136, 105, rect=(77, 0, 77, 85), parent=p)
    s.put("practice/check.png", -60, -70, parent=p)
    s.put("id/%s/set.png" % lang, 0, -170, rect=(0, 0, 181, 91), parent=p)
    s.text("Morvath", 0, 13, 32)
    shots.append(s.im)
    s = Screen(res)
    s.put("menu/menu_bg.png", 0, 0)
    s.im.alpha_composite(Image.new("RGBA", (W, H), (0, 0, 0, 200)))
    s.put("attend/%s/attend.png" % lang, 0, 250)
    r = s.put("attend/ring.png", 0, 0)
    s.put("attend/effect.png", -100, 50, parent=r, scale=0.5)
    s.put("attend/effect.png", 15, -18, parent=r)
    s.put("attend/ok.png", 0, -250)
    shots.append(s.im)
    sheet = Image.new("RGB", (W * 3, H * 2))
    for i, im in enumerate(shots):
        sheet.paste(im.convert("RGB"), ((i % 3) * W, (i // 3) * H))
    sheet.save(path)


def more_popups(res, path, lang="us"):
    """Result, set preview, online-services menu and the invitation."""
    shots = []
    s = Screen(res)
    s.put("menu/menu_bg.png", 0, 0)
    p = s.put("menu/popup.png", 0, 0)
    s.put("game/popx.png", 220, 200, rect=(0, 0, 82, 81), parent=p)
    s.put("game/%s/save.png" % lang, 0, -163, rect=(0, 0, 168, 74), parent=p)
    s.put("game/share.png", -220, 200, parent=p)
    s.put("game/win.png", 0, 0, parent=p)
    shots.append(s.im)
    s = Screen(res)
    s.put("menu/menu_bg.png", 0, 0)
    p = s.put("shop/popup.png", 0, 0)
    for t in range(1, 7):
        s.put("chessman/%d_%d.png" % (11, t), -200 + 80 * (t - 1), 50, parent=p)
        s.put("chessman/%d_%d.png" % (12, t), -200 + 80 * (t - 1), -100, parent=p)
    s.put("game/popx.png", 250, 180, rect=(0, 0, 82, 81), parent=p)
    shots.append(s.im)
    s = Screen(res)
    s.put("menu/menu_bg.png", 0, 0)
    p = s.put("menu/popup.png", 0, 0)
    for n, x, y in (("menu/%s/popup_multi.png" % lang, -145, 85), ("menu/%s/popup_leader.png" % lang, 0, 85),
                    ("menu/%s/popup_achieve.png" % lang, 145, 85), ("menu/%s/popup_invit.png" % lang, -145, -85),
                    ("menu/%s/popup_mail.png" % lang, 0, -85), ("menu/popup_out.png", 145, -85)):
        s.put(n, x, y, parent=p)
    s.put("game/popx.png", 230, 200, rect=(0, 0, 82, 81), parent=p)
    shots.append(s.im)
    s = Screen(res)
    s.put("menu/menu_bg.png", 0, 0)
    p = s.put("menu/%s/with_google.png" % lang, 0, 0)
    s.put("menu/withgoogle_signin.png", -140, -250, parent=p, scale=0.9)
    s.put("menu/withgoogle_later.png", 140, -250, parent=p, scale=0.9)
    shots.append(s.im)
    s = Screen(res)
    s.put("menu/menu_bg.png", 0, 0)
    p = s.put("menu/popup.png", 0, 0)
    s.text("Do you want to quit\nthe game?", 0, 10, 30)
    s.put("game/popx.png", 230, 200, rect=(0, 0, 82, 81), parent=p)
    s.put("menu/ok.png", -100, -140, rect=(0, 0, 168, 74), parent=p)
    s.put("more/more.png", 100, -140, rect=(0, 0, 190, 74), parent=p)
    shots.append(s.im)
    s = Screen(res)
    s.put("menu/menu_bg.png", 0, 0)
    p = s.put("game/pop_back.png", 0, 150)
    s.put("game/clock.png", 24, 30, parent=p)
    s.put("game/timeout.png", 0, -72, parent=p)
    q = s.put("game/pop_back.png", 0, -200)
    s.put("game/checkmate.png", 0, 0, parent=q)
    s.put("game/item_pop.png", 0, -338)
    shots.append(s.im)
    sheet = Image.new("RGB", (W * 3, H * 2))
    for i, im in enumerate(shots):
        sheet.paste(im.convert("RGB"), ((i % 3) * W, (i // 3) * H))
    sheet.save(path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--res", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    for k in range(8):
        match(a.res, k, k % 6, os.path.join(a.out, "match_set%d.png" % (k + 1)), select=(6, 4) if k == 0 else None)
    for lang in ("us", "kr", "jp"):
        title(a.res, os.path.join(a.out, "title_%s.png" % lang), lang)
    popups(a.res, os.path.join(a.out, "popups.png"))
    lobby(a.res, os.path.join(a.out, "lobby.png"))
    shop(a.res, os.path.join(a.out, "shop.png"))
    bracket(a.res, os.path.join(a.out, "bracket.png"))
    small_screens(a.res, os.path.join(a.out, "screens_us.png"))
    small_screens(a.res, os.path.join(a.out, "screens_kr.png"), "kr")
    more_popups(a.res, os.path.join(a.out, "popups_us.png"))
    more_popups(a.res, os.path.join(a.out, "popups_jp.png"), "jp")


if __name__ == "__main__":
    main()

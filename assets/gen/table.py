"""Every image the game loads: one row per asset.

A row is (name, (w, h), style, options). For buttons, (w, h) is the size of one
look and `frames` says how the looks are laid out in the file (see draw.frames).
A name with "/us/" is localised: `text` then holds the English, Korean and
Japanese words, and the row yields one file in each of "us", "kr" and "jp"."""


def R(name, size, style, **opt):
    return (name, size, style, opt)


def T(en, ko, ja):
    return (en, ko, ja)


ROWS = [
    # ---- title screen
    R("menu/menu_bg.png", (640, 960), "background"),
    R("menu/title.png", (600, 200), "title"),
    R("logo/logo.png", (420, 240), "logo"),
    R("menu/us/menu1.png", (180, 170), "tile", icon="globe", colour="blue",
      text=T("Online", "온라인 대전", "オンライン対戦")),
    R("menu/us/menu2.png", (180, 170), "tile", icon="trophy", colour="gold",
      text=T("Tournament", "토너먼트", "トーナメント")),
    R("menu/us/menu3.png", (180, 170), "tile", icon="versus", colour="red",
      text=T("VS Mode", "2인 대전", "2人対戦")),
    R("menu/us/menu4.png", (180, 170), "tile", icon="target", colour="green",
      text=T("Practice", "연습 모드", "練習モード")),
    R("menu/us/menu5.png", (180, 170), "tile", icon="book", colour="wood",
      text=T("Records", "기보", "棋譜")),
    R("menu/us/menu7.png", (180, 170), "tile", icon="gear", colour="teal",
      text=T("Settings", "설정", "設定")),
    R("menu/us/help.png", (180, 170), "tile", icon="question", colour="purple",
      text=T("Help", "도움말", "ヘルプ")),
    R("menu/menu9.png", (180, 170), "tile", icon="podium", colour="blue", text="Online+"),
    R("menu/signin.png", (180, 170), "tile", icon="key", colour="grey", text="Sign in"),
    R("menu/menu_more.png", (300, 80), "button", colour="wood", text="More Games"),
    R("menu/popup.png", (540, 460), "panel"),
    R("menu/ok.png", (168, 74), "button", frames="v2", colour="green", text="OK"),
    R("more/more.png", (190, 74), "button", frames="v2", colour="blue", text="More"),
    R("menu/us/popup_multi.png", (130, 140), "tile", icon="versus", colour="blue",
      text=T("Multiplayer", "멀티플레이", "マルチプレイ")),
    R("menu/us/popup_leader.png", (130, 140), "tile", icon="podium", colour="gold",
      text=T("Leaderboards", "리더보드", "ランキング")),
    R("menu/us/popup_achieve.png", (130, 140), "tile", icon="medal", colour="green",
      text=T("Achievements", "업적", "実績")),
    R("menu/us/popup_invit.png", (130, 140), "tile", icon="invite", colour="teal",
      text=T("Invite", "친구 초대", "友達招待")),
    R("menu/us/popup_mail.png", (130, 140), "tile", icon="mail", colour="purple",
      text=T("Inbox", "초대함", "招待状")),
    R("menu/popup_out.png", (130, 140), "tile", icon="exit", colour="grey", text="Sign out"),
    R("menu/sign_in1.png", (300, 90), "button", colour="blue", text="Sign in", icon="key"),
    R("menu/sign_in2.png", (300, 90), "button", colour="blue", text="Sign in", icon="key", state="pressed"),
    R("menu/us/with_google.png", (560, 640), "invite_panel",
      text=T("Play online!\n\nSign in to challenge players\naround the world, climb the\nleaderboards and collect\nachievements.",
             "온라인으로 즐기세요!\n\n로그인하면 전 세계 플레이어와\n대국하고 리더보드와\n업적에 도전할 수 있습니다.",
             "オンラインで遊ぼう!\n\nログインすると世界中の\nプレイヤーと対局し、\nランキングと実績に\n挑戦できます。")),
    R("menu/withgoogle_signin.png", (240, 84), "button", colour="green", text="Sign in"),
    R("menu/withgoogle_later.png", (240, 84), "button", colour="grey", text="Later"),
    # the match left unfinished when the game last closed
    R("menu/us/continue.png", (200, 74), "button", frames="v2", colour="green",
      text=T("Continue", "이어하기", "続ける")),
    R("menu/us/leave.png", (200, 74), "button", frames="v2", colour="grey",
      text=T("Leave it", "그만두기", "やめる")),
    # ---- daily attendance
    R("attend/us/attend.png", (560, 180), "banner",
      text=T("Daily Attendance\nHere is your ring for today!", "출석 보상\n오늘의 링을 받으세요!",
             "出席ボーナス\n今日のリングをどうぞ!")),
    R("attend/ring.png", (260, 260), "ring"),
    R("attend/effect.png", (90, 90), "sparkle"),
    R("attend/ok.png", (200, 84), "button", colour="green", text="OK"),
    # ---- match
    R("game/bg_top.png", (640, 164), "bar", side="top"),
    R("game/bg_bot.png", (640, 240), "bar", side="bottom"),
    R("game/1p_box1.png", (320, 110), "player_box", portrait="left", counts="black"),
    R("game/1p_box2.png", (320, 110), "player_box", portrait="left", counts="white"),
    R("game/2p_box1.png", (320, 110), "player_box", portrait="right", counts="white"),
    R("game/2p_box2.png", (320, 110), "player_box", portrait="right", counts="black"),
    R("game/time1.png", (170, 44), "time_frame", icon="hourglass"),
    R("game/time2.png", (170, 44), "time_frame", icon=None),
    R("game/turn.png", (92, 92), "turn_ring"),
    R("game/last.png", (72, 72), "last_mark"),
    R("game/die.png", (70, 70), "danger"),
    R("game/check_mark.png", (72, 72), "check_glow"),
    R("game/us/menu.png", (215, 58), "button", frames="v2", colour="wood",
      text=T("Menu", "메뉴", "メニュー")),
    R("game/us/item.png", (215, 58), "button", frames="v2", colour="gold",
      text=T("Items", "아이템", "アイテム")),
    R("game/ad_none.png", (640, 100), "ad_space"),
    R("game/loading.png", (80, 80), "spinner"),
    R("game/timeout.png", (300, 70), "wordart", text="TIME OUT", colour="red"),
    R("game/pop_back.png", (460, 260), "notice_back"),
    R("game/check.png", (400, 110), "wordart", text="CHECK!", colour="red"),
    R("game/enpassant.png", (400, 110), "wordart", text="EN PASSANT", colour="blue"),
    R("game/castling.png", (400, 110), "wordart", text="CASTLING", colour="green"),
    R("game/checkmate.png", (420, 120), "wordart", text="CHECKMATE", colour="red"),
    R("game/stalemate.png", (420, 120), "wordart", text="STALEMATE", colour="purple"),
    R("game/clock.png", (100, 100), "clock"),
    R("game/popup.png", (520, 400), "panel"),
    R("game/prom_frame.png", (110, 160), "slot_frame"),
    R("game/popx.png", (82, 81), "close", frames="h2"),
    R("game/us/menu1.png", (190, 83), "button", frames="v2", colour="red",
      text=T("Give up", "기권", "投了")),
    R("game/us/menu2.png", (190, 83), "button", frames="v2", colour="purple",
      text=T("Help", "도움말", "ヘルプ")),
    R("game/us/menu3.png", (190, 83), "button", frames="v2", colour="teal",
      text=T("Settings", "설정", "設定")),
    R("wait/shop.png", (110, 110), "round_icon", icon="cart", colour="gold"),
    R("game/item_pop.png", (620, 150), "panel"),
    R("game/us/item1.png", (176, 73), "item_button", frames="v2", colour="blue",
      text=T("Undo", "무르기", "待った")),
    R("game/us/item2.png", (176, 73), "item_button", frames="v2", colour="green",
      text=T("Restart", "새 게임", "やり直し")),
    R("game/us/item3.png", (176, 73), "item_button", frames="v2", colour="purple",
      text=T("+3 min", "+3분", "+3分")),
    R("game/us/save.png", (168, 74), "button", frames="v2", colour="green",
      text=T("Save", "저장", "保存")),
    R("game/us/yes.png", (168, 74), "button", frames="v2", colour="green",
      text=T("Yes", "예", "はい")),
    R("game/us/no.png", (168, 74), "button", frames="v2", colour="grey",
      text=T("No", "아니요", "いいえ")),
    R("game/share.png", (80, 80), "round_icon", icon="share", colour="blue"),
    R("game/win.png", (400, 200), "result", text="YOU WIN", colour="gold"),
    R("game/lose.png", (400, 200), "result", text="YOU LOSE", colour="grey"),
    R("game/draw.png", (400, 200), "result", text="DRAW", colour="blue"),
    # ---- tournament lobby
    R("wait/back.png", (152, 79), "button", frames="v2", colour="wood", text="", icon="back"),
    R("wait/frame1.png", (620, 196), "player_card"),
    R("wait/frame2.png", (620, 360), "tournament_card"),
    R("wait/box.png", (150, 200), "trophy_box"),
    R("wait/lock.png", (90, 110), "lock"),
    R("wait/star.png", (28, 28), "star"),
    R("wait/ing.png", (120, 36), "ribbon", text="\u25b6 \u25b6 \u25b6", colour="red"),
    R("wait/us/start.png", (270, 87), "button", frames="v3", colour="green",
      text=T("Start", "시작", "スタート")),
    # ---- bracket
    R("tournament/us/play.png", (453, 77), "button", frames="v2", colour="green",
      text=T("Play", "대국 시작", "対局開始")),
    R("tournament/us/giveup.png", (152, 79), "button", frames="v2", colour="red",
      text=T("Give up", "기권", "棄権")),
    R("tournament/line1.png", (322, 64), "bracket", span=157.5),
    R("tournament/line2.png", (166, 64), "bracket", span=80),
    R("tournament/line3.png", (86, 64), "bracket", span=40),
    R("tournament/line1_1.png", (164, 64), "win_line", left=-79, right=79),
    R("tournament/line2_1.png", (86, 64), "win_line", left=-40, right=40),
    R("tournament/line3_1.png", (58, 64), "win_line", left=-25.5, right=14.5),
    R("tournament/info.png", (300, 170), "info_card"),
    R("tournament/vs.png", (80, 80), "vs_mark"),
    R("tournament/champion.png", (420, 420), "champion_panel"),
    # ---- practice
    R("practice/practice.png", (600, 420), "practice_panel"),
    R("practice/check.png", (64, 64), "check_mark"),
    # ---- records
    R("replay/note.png", (600, 115), "note"),
    R("replay/us/play.png", (118, 89), "button", frames="v2", colour="green",
      text=T("Play", "재생", "再生")),
    R("replay/us/save.png", (118, 89), "button", frames="v2", colour="blue",
      text=T("Save", "저장", "保存")),
    R("replay/us/note_buy.png", (600, 115), "note_buy",
      text=T("Buy a new note  (5000 Ring)", "새 노트 구매 (5000링)", "ノートを購入 (5000リング)")),
    R("replay/bt_gibo1.png", (101, 59), "media", frames="v2", icon="first"),
    R("replay/bt_gibo2.png", (101, 59), "media", frames="v2", icon="prev"),
    R("replay/bt_gibo3.png", (127, 59), "media", frames="v2", icon="playpause"),
    R("replay/bt_gibo4.png", (101, 59), "media", frames="v2", icon="next"),
    R("replay/bt_gibo5.png", (102, 59), "media", frames="v2", icon="last"),
    R("replay/bt_gibo6.png", (110, 59), "media", frames="v2", icon="exit"),
    # ---- shops
    R("shop/myring.png", (200, 56), "ring_box"),
    R("shop/us/tab2.png", (640, 84), "tab_bar", active=0,
      text=T("Chess Sets|Boards", "체스말|체스판", "駒|盤")),
    R("shop/us/tab3.png", (640, 84), "tab_bar", active=1,
      text=T("Chess Sets|Boards", "체스말|체스판", "駒|盤")),
    R("shop/us/tab2_s.png", (190, 60), "tab_button", text=T("Chess Sets", "체스말", "駒")),
    R("shop/us/tab3_s.png", (190, 60), "tab_button", text=T("Boards", "체스판", "盤")),
    R("shop/frame.png", (620, 56), "shelf"),
    R("shop/us/equip.png", (130, 40), "ribbon", colour="green",
      text=T("EQUIPPED", "장착중", "装備中")),
    R("shop/us/soldout.png", (130, 40), "ribbon", colour="red",
      text=T("SOLD OUT", "구매완료", "購入済み")),
    R("shop/arrow.png", (44, 32), "down_arrow"),
    R("shop/exp_pop.png", (600, 170), "panel"),
    R("shop/us/preview.png", (140, 65), "button", frames="v2", colour="blue",
      text=T("Preview", "미리보기", "プレビュー")),
    R("shop/us/bt_buy.png", (237, 102), "button", frames="v2", colour="gold",
      text=T("Buy", "구매", "購入"), icon="ring"),
    R("shop/us/bt_use.png", (237, 102), "button", frames="v2", colour="green",
      text=T("Use", "사용", "使用")),
    R("shop/popup.png", (580, 440), "panel"),
    # ---- settings
    R("setting/setting.png", (600, 640), "settings_panel"),
    R("setting/sliderTrack.png", (400, 24), "slider", part="track"),
    R("setting/sliderProgress.png", (400, 24), "slider", part="progress"),
    R("setting/sliderThumb.png", (48, 48), "slider", part="thumb"),
    R("setting/us1.png", (170, 80), "button", colour="grey", text="English"),
    R("setting/us2.png", (170, 80), "button", colour="blue", text="English", state="selected"),
    R("setting/kr1.png", (170, 80), "button", colour="grey", text="한국어"),
    R("setting/kr2.png", (170, 80), "button", colour="blue", text="한국어", state="selected"),
    R("setting/jp1.png", (170, 80), "button", colour="grey", text="日本語"),
    R("setting/jp2.png", (170, 80), "button", colour="blue", text="日本語", state="selected"),
    # ---- help and profile
    R("help/help_popup.png", (128, 780), "help_tile"),
    R("help/arrow1.png", (77, 85), "arrow_button", frames="h2", direction="left"),
    R("help/arrow2.png", (77, 85), "arrow_button", frames="h2r", direction="right"),
    R("id/popup.png", (540, 520), "profile_panel"),
    R("id/us/set.png", (181, 91), "button", frames="v2", colour="green",
      text=T("Set", "확인", "決定")),
]

# Numbered families.
for s in range(8):
    for black in (0, 1):
        for kind in range(6):
            ROWS.append(R("chessman/%d_%d.png" % (2 * s + 1 + black, kind + 1), None, "piece",
                          set=s, black=black, kind=kind))
    ROWS.append(R("shop/chess%d.png" % (s + 1), (140, 140), "shop_set", set=s))
BOARD_NAMES = ["black", "red", "yellow marble", "blue", "ice", "ebony"]
for b in range(6):
    ROWS.append(R("board/board%d.png" % (b + 1), (640, 656), "board", board=b))
    ROWS.append(R("shop/board%d.png" % (b + 1), (170, 140), "shop_board", board=b))
for p in range(17):
    ROWS.append(R("photo/p%d.png" % p, (76, 76), "portrait", who=p))
for t in range(20):
    ROWS.append(R("wait/trophy%d.png" % (t + 1), (100, 120), "trophy", index=t))
for n in range(5):
    ROWS.append(R("practice/num%d.png" % (n + 1), (111, 110), "level_button", frames="v2s", level=n))

LANGS = (("us", 0), ("kr", 1), ("jp", 2))

SOUNDS = ["buy", "castling", "check", "checkmate", "enpassant", "move", "promotion", "select",
          "select_4", "stalemate", "win", "main_bgm", "play_bgm"]

FONTS = {
    "fonts/arial.ttf": ("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",),
    # Korean and Japanese for every label: Noto CJK covers all of Hangul, kana and kanji
    "fonts/cjk.ttf": ("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                      "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"),
}


def expand():
    """Yields (file name, size, style, options, language index or None)."""
    for name, size, style, opt in ROWS:
        if "/us/" in name:
            for folder, li in LANGS:
                o = dict(opt)
                if isinstance(opt.get("text"), tuple):
                    o["text"] = opt["text"][li]
                yield name.replace("/us/", "/%s/" % folder), size, style, o, li
        else:
            yield name, size, style, opt, None

"""The menu, the lobby street with its venue fronts, the store map, and the buttons and panels of the
menu, the map alert and the grown-up overlays (rate, privacy, cross-promotion)."""

import math
import random

from pieces import icon, round_button, floor, ceiling_lights, store_wall
from svgkit import Svg, circle_d, poly_d, rounded_star_d, shade, n

PLACES = []


def place(rel, w, h):
    def wrap(fn):
        PLACES.append((rel, w, h, fn))
        return fn
    return wrap


def all_places():
    out = []
    for rel, w, h, fn in PLACES:
        s = Svg(w, h)
        fn(s)
        out.append((rel, s))
    return out


# --- shared bits -------------------------------------------------------------------------------------------------

def sky(s, w, h, top='#8fd3ff', bottom='#dff3ff', clouds=6, seed=3):
    s.rect(0, 0, w, h, '|%s|%s' % (top, bottom), 0, 'none', 0)
    rnd = random.Random(seed)
    for _ in range(clouds):
        x = rnd.uniform(0.05, 0.95) * w
        y = rnd.uniform(0.08, 0.35) * h
        cloud(s, x, y, rnd.uniform(0.8, 1.3))


def cloud(s, x, y, k=1.0):
    s.open('translate(%s %s) scale(%s)' % (n(x), n(y), n(k)))
    for cx, cy, r in ((-70, 10, 48), (-20, -16, 62), (44, -4, 54), (90, 16, 38)):
        s.circle(cx, cy, r, '#ffffff', 'none', 0)
    s.rect(-110, 10, 230, 46, '#ffffff', 23, 'none', 0)
    s.close()


def hills(s, w, base, col, amp=60, k=3, seed=1):
    rnd = random.Random(seed)
    pts = [(0, s.h)]
    steps = 24
    ph = rnd.uniform(0, 6)
    for i in range(steps + 1):
        x = w * i / steps
        pts.append((x, base - amp * (0.5 + 0.5 * math.sin(ph + k * math.pi * i / steps))))
    pts.append((w, s.h))
    s.path(poly_d(pts), '|%s|%s' % (shade(col, 1.1), shade(col, 0.9)), 'none', 0)


def panel(s, x, y, w, h, col='#fff7e6', edge='#f2a93b', r=48):
    s.rect(x + 8, y + 14, w, h, '#000000', r, 'none', 0, 'fill-opacity="0.18"')
    s.rect(x, y, w, h, col, r, edge, 12)


def pill_button(s, col, w=None, h=None):
    w = w or s.w
    h = h or s.h
    s.rect(8, 16, w - 16, h - 22, shade(col, 0.6), (h - 22) / 2, 'none', 0)
    s.rect(8, 6, w - 16, h - 22, '~' + col, (h - 22) / 2)
    s.rect(30, 16, w - 60, (h - 22) * 0.3, '#ffffff', (h - 22) * 0.15, 'none', 0, 'fill-opacity="0.35"')


def tick(s, cx, cy, k, col='#ffffff', line='#2e7d32'):
    d = 'M%s %sL%s %sL%s %s' % (n(cx - 40 * k), n(cy), n(cx - 10 * k), n(cy + 30 * k), n(cx + 45 * k), n(cy - 35 * k))
    s.line(d, line, 34 * k)
    s.line(d, col, 20 * k)


def cross(s, cx, cy, k, col='#ffffff', line='#b71c1c'):
    d = 'M%s %sL%s %sM%s %sL%s %s' % (n(cx - 32 * k), n(cy - 32 * k), n(cx + 32 * k), n(cy + 32 * k),
                                      n(cx + 32 * k), n(cy - 32 * k), n(cx - 32 * k), n(cy + 32 * k))
    s.line(d, line, 34 * k)
    s.line(d, col, 20 * k)


def speaker(s, cx, cy, k, col='#ffffff', line='#3a4a5a'):
    d = 'M%s %sL%s %sL%s %sL%s %sL%s %sL%s %sZ' % (
        n(cx - 50 * k), n(cy - 20 * k), n(cx - 20 * k), n(cy - 20 * k), n(cx + 15 * k), n(cy - 50 * k),
        n(cx + 15 * k), n(cy + 50 * k), n(cx - 20 * k), n(cy + 20 * k), n(cx - 50 * k), n(cy + 20 * k))
    s.path(d, col, line, 7 * k)
    for r in (30, 52):
        s.line('M%s %sA%s %s 0 0 1 %s %s' % (n(cx + 28 * k), n(cy - r * 0.7 * k), n(r * k), n(r * k),
                                             n(cx + 28 * k), n(cy + r * 0.7 * k)), col, 9 * k)


def awning(s, x, y, w, h, a, b, k=7):
    sw = w / k
    for i in range(k):
        s.rect(x + i * sw, y, sw, h, a if i % 2 == 0 else b, 0, 'none', 0)
    d = 'M%s %s' % (n(x), n(y + h))
    for i in range(k):
        d += 'Q%s %s %s %s' % (n(x + i * sw + sw / 2), n(y + h + 34), n(x + (i + 1) * sw), n(y + h))
    d += 'L%s %sZ' % (n(x), n(y + h))
    s.path(d, a, shade(a, 0.7), 5)
    s.rect(x - 6, y - 14, w + 12, 22, shade(b, 0.8), 10, 'none', 0)


# --- menu --------------------------------------------------------------------------------------------------------

@place('bg/bg_menu', 1920, 1080)
def bg_menu(s):
    sky(s, 1920, 1080, '#7fd0ff', '#e8f7ff', 5, 11)
    hills(s, 1920, 760, '#9ddc6c', 70, 2, 2)
    hills(s, 1920, 860, '#7cc957', 50, 3, 5)
    # the store in the distance, with its awning
    s.rect(560, 420, 800, 420, '~#fff1d6', 24, '#d08a3a', 10)
    awning(s, 540, 400, 840, 90, '#ff6b5a', '#ffffff', 9)
    for x in (620, 1100):
        s.rect(x, 560, 200, 180, '|#bfe8ff|#8ccff5', 14, '#5a8ab0', 8)
    s.rect(880, 580, 160, 260, '|#bfe8ff|#8ccff5', 14, '#5a8ab0', 8)
    for gx, name in ((660, 'prd_apple'), (720, 'prd_banana'), (1150, 'bak_bread'), (1210, 'dai_milk')):
        icon(s, name, gx, 690, 90)
    s.rect(0, 880, 1920, 200, '|#cfd8dc|#b0bec5', 0, 'none', 0)


@place('ui/logo', 900, 380)
def logo(s):
    # a shopping cart full of food with stars: the game's name is the picture
    s.path(rounded_star_d(120, 110, 70, 32), '~#ffd23a')
    s.path(rounded_star_d(790, 90, 60, 28), '~#ffd23a')
    s.path(rounded_star_d(820, 280, 44, 20), '~#4fc3f7')
    s.ellipse(450, 350, 300, 22, '#000000', 'none', 0, 0, 'fill-opacity="0.15"')
    for x, y, name, k in ((330, 130, 'prd_apple', 150), (450, 100, 'bak_bread', 170), (570, 130, 'dai_milk', 150),
                          (390, 170, 'prd_banana', 140), (520, 170, 'prd_carrot', 140)):
        icon(s, name, x, y, k)
    s.path('M170 120L250 120L300 300L650 300L710 170L270 170', 'none', '#b03030', 22)
    s.path('M255 190L700 190L655 290L300 290Z', '#e94a4a', '#b03030', 10)
    for x in (330, 420, 510, 600):
        s.line('M%d 200L%d 285' % (x, x - 8), '#ffffff', 8, 0.6)
    for x in (330, 620):
        s.circle(x, 330, 30, '~#3a4a5a')
        s.circle(x, 330, 10, '#cfd8dc', 'none', 0)


@place('ui/btn_play', 320, 320)
def btn_play(s):
    round_button(s, '#4cd964')
    s.path('M122 92L232 160L122 228Z', '#ffffff', '#1f8a3a', 10)


@place('ui/btn_sound_on', 150, 150)
def btn_sound_on(s):
    round_button(s, '#4fc3f7')
    speaker(s, 70, 75, 0.7)


@place('ui/btn_sound_off_overlay', 150, 150)
def btn_sound_off_overlay(s):
    s.line('M30 30L120 120', '#b71c1c', 26)
    s.line('M30 30L120 120', '#ff5252', 14)


@place('ui/btn_more_games', 150, 150)
def btn_more_games(s):
    round_button(s, '#ba68c8')
    for dx, dy in ((-24, -24), (24, -24), (-24, 24), (24, 24)):
        s.rect(75 + dx - 18, 75 + dy - 18, 36, 36, '#ffffff', 9, '#6a3a8a', 5)


@place('ui/btn_parents', 150, 150)
def btn_parents(s):
    # a padlock: for grown-ups
    round_button(s, '#90a4ae')
    s.path('M52 70L52 52A23 23 0 0 1 98 52L98 70', 'none', '#ffffff', 12)
    s.rect(40, 66, 70, 56, '#ffffff', 12, '#455a64', 6)
    s.circle(75, 92, 9, '#455a64', 'none', 0)


@place('ui/panel_parents', 1200, 800)
def panel_parents(s):
    panel(s, 20, 20, 1150, 750, '#f5f7fa', '#90a4ae')


@place('ui/btn_link', 360, 140)
def btn_link(s):
    pill_button(s, '#4fc3f7')
    # a page with lines: a document
    s.rect(40, 28, 64, 84, '#ffffff', 8, '#2a6a9a', 5)
    for y in (48, 64, 80, 96):
        s.line('M52 %dL92 %d' % (y, y), '#7aa8c8', 5)


@place('ui/btn_rate', 360, 140)
def btn_rate(s):
    pill_button(s, '#ffb300')
    for i in range(3):
        s.path(rounded_star_d(110 + i * 70, 64, 30, 14), '#ffffff', '#b06a00', 4)


@place('ui/btn_more_apps', 360, 140)
def btn_more_apps(s):
    pill_button(s, '#ba68c8')
    for i in range(3):
        s.rect(90 + i * 70, 36, 52, 52, '#ffffff', 12, '#6a3a8a', 5)


@place('ui/btn_back', 160, 160)
def btn_back(s):
    round_button(s, '#ff8a3c')
    s.path('M44 80L92 40L92 64L124 64L124 96L92 96L92 120Z', '#ffffff', '#c05a10', 6)


# --- lobby street ------------------------------------------------------------------------------------------------

@place('bg/bg_lobby_sky', 1920, 1080)
def bg_lobby_sky(s):
    sky(s, 1920, 1080, '#74c8ff', '#e6f6ff', 6, 7)
    hills(s, 1920, 820, '#a5dd7a', 60, 2, 9)
    # the pavement and the road at the street's heights, so wide screens see the street go on
    s.rect(0, 770, 1920, 130, '|#e8dcc8|#d6c6ac', 0, 'none', 0)
    s.rect(0, 900, 1920, 180, '|#7b8794|#626d78', 0, 'none', 0)
    for x in range(80, 1920, 320):
        s.rect(x, 980, 160, 18, '#ffffff', 9, 'none', 0, 'fill-opacity="0.85"')


@place('bg/bg_lobby_street', 4800, 1080)
def bg_lobby_street(s):
    # pavement, road and a low hedge; the venue fronts stand on the pavement
    hills(s, 4800, 700, '#8fd16a', 40, 8, 4)
    s.rect(0, 770, 4800, 130, '|#e8dcc8|#d6c6ac', 0, 'none', 0)
    for x in range(0, 4800, 160):
        s.line('M%d 770L%d 900' % (x, x - 20), '#000000', 3, 0.08)
    s.rect(0, 900, 4800, 180, '|#7b8794|#626d78', 0, 'none', 0)
    for x in range(80, 4800, 320):
        s.rect(x, 980, 160, 18, '#ffffff', 9, 'none', 0, 'fill-opacity="0.85"')
    for x in range(200, 4800, 560):
        # lamp posts and little trees between the venues
        s.rect(x - 8, 460, 16, 320, '#5a6a7a', 8, 'none', 0)
        s.circle(x, 455, 26, '~#fff3b0', '#c9a84a', 5)
        s.circle(x + 280, 700, 70, '~#6cc04a')
        s.rect(x + 270, 740, 20, 50, '#8d6e4a', 6, 'none', 0)


def venue(s, wall, roof, sign_col, door='#8ccff5', items=(), deco=None):
    w, h = s.w, s.h
    s.ellipse(w / 2, h - 14, w / 2 - 20, 14, '#000000', 'none', 0, 0, 'fill-opacity="0.15"')
    s.rect(30, 170, w - 60, h - 190, '~' + wall, 18)
    awning(s, 14, 150, w - 28, 70, roof, '#ffffff', 7)
    s.rect(60, 40, w - 120, 110, '~' + sign_col, 30)
    # the picture sign: what is inside
    xs = [w / 2] if len(items) == 1 else [w / 2 - 120 + 240 * i / max(1, len(items) - 1) for i in range(len(items))]
    for x, name in zip(xs, items):
        icon(s, name, x, 95, 100)
    # door and window
    s.rect(w / 2 - 90, h - 300, 180, 280, '|%s|%s' % (shade(door, 1.1), shade(door, 0.9)), 16, '#5a6a7a', 7)
    s.circle(w / 2 + 60, h - 160, 9, '#ffd23a', '#8a6a10', 3)
    s.rect(60, 280, 130, 150, '|#dff4ff|#a9dcf5', 14, '#5a6a7a', 6)
    s.rect(w - 190, 280, 130, 150, '|#dff4ff|#a9dcf5', 14, '#5a6a7a', 6)
    if deco:
        deco(s)


@place('lobby/venue_market', 560, 620)
def venue_market(s):
    def deco(s):
        # a map pin over the window: the big store with a map
        s.path('M125 300C95 300 80 322 80 342C80 372 125 410 125 410C125 410 170 372 170 342C170 322 155 300 125 300Z',
               '~#ff5252')
        s.circle(125, 340, 14, '#ffffff', 'none', 0)
        icon(s, 'prd_grapes', 435, 355, 110)
    venue(s, '#ffe0b2', '#4caf50', '#ffffff', items=('prd_apple', 'bak_bread', 'dai_milk'), deco=deco)


@place('lobby/venue_quickshop', 560, 620)
def venue_quickshop(s):
    def deco(s):
        # a running cart: quick shopping
        s.path('M80 320L100 320L115 390L175 390L185 345L105 345', 'none', '#b03030', 9)
        for x in (120, 170):
            s.circle(x, 405, 10, '#3a4a5a', 'none', 0)
        s.line('M60 350L40 350M66 372L36 372', '#ffffff', 7)
        icon(s, 'pan_cereal', 435, 355, 110)
    venue(s, '#fff59d', '#ff7043', '#ffffff', items=('pan_jam', 'pan_cereal'), deco=deco)


@place('lobby/venue_list', 560, 620)
def venue_list(s):
    def deco(s):
        s.rect(80, 295, 90, 125, '#ffffff', 8, '#8a6a4a', 5)
        for y in (320, 345, 370, 395):
            s.line('M95 %dL105 %d' % (y, y), '#4caf50', 6)
            s.line('M115 %dL155 %d' % (y, y), '#9e9e9e', 5)
        icon(s, 'pan_honey', 435, 355, 110)
    venue(s, '#e1bee7', '#7e57c2', '#ffffff', items=('pan_pasta', 'pan_honey'), deco=deco)


@place('lobby/venue_cashier', 560, 620)
def venue_cashier(s):
    def deco(s):
        s.rect(75, 320, 100, 70, '~#90a4ae', 10)
        s.rect(90, 300, 70, 26, '#263238', 6, 'none', 0)
        s.text('$', 125, 372, 34, '#ffffff', outline='#455a64')
        icon(s, 'dai_cheese', 435, 355, 110)
    venue(s, '#b3e5fc', '#0288d1', '#ffffff', items=('dai_cheese', 'bak_muffin'), deco=deco)


@place('lobby/venue_stockroom', 560, 620)
def venue_stockroom(s):
    def deco(s):
        for x, y in ((80, 350), (130, 350), (105, 305)):
            s.rect(x, y, 50, 45, '~#d7a05a', 6)
        icon(s, 'pan_beans', 435, 355, 110)
    venue(s, '#d7ccc8', '#8d6e63', '#ffffff', door='#bcaaa4', items=('pan_soup', 'pan_beans'), deco=deco)


@place('lobby/venue_cleanup', 560, 620)
def venue_cleanup(s):
    def deco(s):
        s.path('M85 320L165 320L155 415L95 415Z', '~#8bc34a')
        s.rect(78, 305, 94, 20, '#689f38', 8, 'none', 0)
        icon(s, 'rot_apple', 435, 355, 110)
    venue(s, '#dcedc8', '#689f38', '#ffffff', items=('rot_banana', 'rot_apple'), deco=deco)


@place('lobby/venue_kitchen', 560, 620)
def venue_kitchen(s):
    def deco(s):
        s.ellipse(125, 375, 55, 30, '~#78909c')
        s.rect(170, 365, 40, 12, '#455a64', 6, 'none', 0)
        for x in (105, 125, 145):
            s.line('M%d 330Q%d 315 %d 300' % (x, x + 10, x), '#ffffff', 6, 0.8)
        icon(s, 'prd_tomato', 435, 355, 110)
    venue(s, '#ffccbc', '#e53935', '#ffffff', items=('prd_tomato', 'prd_carrot', 'dai_eggs'), deco=deco)


@place('lobby/venue_bakery', 560, 620)
def venue_bakery(s):
    def deco(s):
        icon(s, 'bak_cake', 125, 355, 110)
        icon(s, 'bak_donut', 435, 355, 110)
    venue(s, '#fce4ec', '#ec407a', '#ffffff', items=('bak_croissant', 'bak_cookie', 'bak_cake'), deco=deco)


@place('lobby/gift_booth', 360, 420)
def gift_booth(s):
    s.rect(40, 120, 280, 280, '~#ffe082', 20)
    awning(s, 20, 100, 320, 50, '#ab47bc', '#ffffff', 5)
    # a wrapped present on the counter
    s.rect(120, 200, 120, 110, '~#ef5350', 10)
    s.rect(170, 200, 20, 110, '#ffd23a', 0, 'none', 0)
    s.rect(120, 240, 120, 20, '#ffd23a', 0, 'none', 0)
    s.ellipse(155, 190, 28, 18, '#ffd23a', '#b08a10', 4, -20)
    s.ellipse(205, 190, 28, 18, '#ffd23a', '#b08a10', 4, 20)


@place('lobby/info_desk', 420, 360)
def info_desk(s):
    s.rect(20, 180, 380, 160, '~#4fc3f7', 20)
    s.rect(0, 160, 420, 36, '#fff8e1', 14, '#b0a080', 5)
    s.circle(210, 80, 60, '~#ffffff', '#2a8ac0')
    s.rect(200, 70, 20, 50, '#2a8ac0', 6, 'none', 0)
    s.circle(210, 48, 11, '#2a8ac0', 'none', 0)


@place('lobby/more_apps_board', 420, 400)
def more_apps_board(s):
    s.rect(195, 230, 30, 170, '#8d6e4a', 8)
    s.rect(20, 20, 380, 240, '~#ba68c8', 24)
    for i, col in enumerate(('#ff7043', '#4fc3f7', '#9ccc65')):
        s.rect(50 + i * 115, 70, 95, 95, col, 20, shade(col, 0.6), 6)
        s.path(rounded_star_d(97 + i * 115, 117, 28, 13), '#ffffff', 'none', 0)
    for i in range(5):
        s.circle(110 + i * 50, 210, 12, '#ffffff', 'none', 0)


@place('lobby/more_games_sign', 300, 300)
def more_games_sign(s):
    s.rect(140, 160, 20, 140, '#8d6e4a', 6)
    s.rect(30, 30, 240, 150, '~#ffca28', 24)
    s.path('M110 70L200 105L110 140Z', '#ffffff', '#b08a10', 6)


@place('lobby/balloon', 160, 320)
def balloon(s):
    s.line('M80 190Q60 250 90 320', '#7a7a8a', 4)
    s.ellipse(80, 100, 70, 90, '~#ff5252')
    s.path('M70 186L90 186L80 200Z', '#d32f2f', 'none', 0)
    s.hl(55, 65, 20, 12, -30, 0.55)


# --- store map ---------------------------------------------------------------------------------------------------

@place('bg/bg_map_floor', 2400, 1080)
def bg_map_floor(s):
    s.rect(0, 0, 2400, 1080, '|#fff3e0|#ffe0b2', 0, 'none', 0)
    for x in range(0, 2400, 120):
        for y in range(0, 1080, 120):
            if (x // 120 + y // 120) % 2 == 0:
                s.rect(x, y, 120, 120, '#000000', 0, 'none', 0, 'fill-opacity="0.035"')
    s.rect(30, 30, 2340, 1020, 'none', 40, '#d8a868', 14)
    # The way in: a gap in the wall with a door mat under the you-are-here pin.
    s.rect(700, 1000, 300, 80, '#fff3e0', 0, 'none', 0)
    s.rect(720, 960, 260, 90, '~#7cc4f0', 24)
    for x in range(750, 960, 40):
        s.line('M%d 975L%d 1035' % (x, x), '#ffffff', 6, 0.6)
    # Two checkout counters at the right end, where the cart button leads.
    for y in (330, 680):
        checkout_counter(s, 1950, y)


def checkout_counter(s, x, y):
    s.rect(x, y + 40, 340, 200, '#000000', 30, 'none', 0, 'fill-opacity="0.08"')
    s.rect(x, y, 340, 200, '~#8fd0a8', 30, '#4c9a6a', 8)
    s.rect(x + 30, y + 60, 200, 90, '#5a5a6a', 16, '#3a3a48', 5)
    for k in range(5):
        s.line('M%d %dL%d %d' % (x + 60 + 36 * k, y + 70, x + 60 + 36 * k, y + 140), '#8a8a9a', 5)
    s.rect(x + 250, y + 40, 70, 90, '~#ffd23a', 14, '#c09010', 5)
    s.rect(x + 262, y + 54, 46, 26, '#e8fff0', 6, '#6a8a70', 3)
    s.circle(x + 285, y + 110, 10, '#4cd964', '#2a9a40', 3)
    icon(s, 'prd_apple', x + 90, y + 95, 70)
    icon(s, 'dai_milk', x + 170, y + 95, 70)


def lane(s, col, items):
    s.rect(20, 20, 380, 660, '~' + shade(col, 1.5), 30, shade(col, 0.7), 10)
    s.rect(40, 40, 340, 120, '~' + col, 24)
    icon(s, items[0], 210, 100, 110)
    for i, name in enumerate(items[1:]):
        y = 240 + i * 140
        s.rect(60, y - 55, 300, 110, '#ffffff', 20, shade(col, 0.8), 5, 'fill-opacity="0.8"')
        icon(s, name, 140, y, 90)
        icon(s, items[(i + 1) % len(items)], 280, y, 90)


@place('map/map_lane_produce', 420, 700)
def map_lane_produce(s):
    lane(s, '#4caf50', ['prd_apple', 'prd_banana', 'prd_carrot', 'prd_grapes'])


@place('map/map_lane_bakery', 420, 700)
def map_lane_bakery(s):
    lane(s, '#e08a3a', ['bak_bread', 'bak_croissant', 'bak_donut', 'bak_cake'])


@place('map/map_lane_dairy', 420, 700)
def map_lane_dairy(s):
    lane(s, '#3f8ae0', ['dai_milk', 'dai_cheese', 'dai_yogurt', 'dai_eggs'])


@place('map/map_marker', 160, 200)
def map_marker(s):
    s.ellipse(80, 188, 40, 10, '#000000', 'none', 0, 0, 'fill-opacity="0.2"')
    s.path('M80 186C80 186 20 120 20 76C20 40 48 14 80 14C112 14 140 40 140 76C140 120 80 186 80 186Z', '~#ff5252')
    s.circle(80, 76, 28, '#ffffff', 'none', 0)


@place('map/lane_done', 200, 200)
def lane_done(s):
    # Pinned on a lane whose share is already in the cart.
    s.circle(100, 108, 86, shade('#4cd964', 0.6), 'none', 0)
    s.circle(100, 100, 86, '~#4cd964', '#2e7d32', 8)
    tick(s, 100, 100, 1.3)


@place('map/btn_checkout', 260, 200)
def btn_checkout(s):
    s.rect(10, 20, 240, 170, shade('#4cd964', 0.6), 36, 'none', 0)
    s.rect(10, 10, 240, 170, '~#4cd964', 36)
    s.path('M50 60L70 60L88 130L180 130L196 80L80 80', 'none', '#ffffff', 12)
    for x in (98, 170):
        s.circle(x, 150, 12, '#ffffff', 'none', 0)


@place('ui/alert_panel', 900, 520)
def alert_panel(s):
    panel(s, 10, 10, 870, 490)


@place('ui/btn_yes', 240, 160)
def btn_yes(s):
    pill_button(s, '#4cd964')
    tick(s, 120, 70, 1.0)


@place('ui/btn_no', 240, 160)
def btn_no(s):
    pill_button(s, '#ff5252')
    cross(s, 120, 70, 1.0)


# --- overlays of the engine: rate, privacy, cross-promotion -----------------------------------------------------

@place('ui/rate_panel', 1000, 640)
def rate_panel(s):
    panel(s, 10, 10, 970, 610, '#fffdf5', '#ffb300')


@place('ui/rate_star', 140, 140)
def rate_star(s):
    s.path(rounded_star_d(70, 74, 62, 28), '~#ffd23a')


@place('ui/btn_ok', 280, 160)
def btn_ok(s):
    pill_button(s, '#4cd964')
    tick(s, 140, 70, 1.0)


@place('ui/btn_no_thanks', 280, 160)
def btn_no_thanks(s):
    pill_button(s, '#b0bec5')
    cross(s, 140, 70, 0.8, '#ffffff', '#607d8b')


@place('ui/btn_close', 120, 120)
def btn_close(s):
    s.circle(60, 64, 52, '#b71c1c', 'none', 0)
    s.circle(60, 60, 52, '~#ff5252')
    cross(s, 60, 60, 0.7)


@place('ui/privacy_panel', 1200, 760)
def privacy_panel(s):
    panel(s, 10, 10, 1170, 730, '#f5f7fa', '#4fc3f7')


@place('ui/btn_accept', 320, 160)
def btn_accept(s):
    pill_button(s, '#4cd964')
    tick(s, 160, 70, 1.0)


@place('ui/btn_doc_link', 320, 140)
def btn_doc_link(s):
    btn_link(s)


@place('ui/promo_slot_frame', 220, 220)
def promo_slot_frame(s):
    s.rect(10, 10, 200, 200, 'none', 36, '#ffffff', 14)
    s.rect(10, 10, 200, 200, 'none', 36, '#ba68c8', 6)


@place('ui/promo_popup_frame', 1100, 760)
def promo_popup_frame(s):
    panel(s, 10, 10, 1070, 730, '#fdf5ff', '#ba68c8')


@place('ui/btn_camera', 160, 160)
def btn_camera(s):
    round_button(s, '#78909c')
    s.rect(36, 58, 88, 62, '#ffffff', 12, '#37474f', 6)
    s.rect(58, 46, 40, 16, '#ffffff', 5, '#37474f', 5)
    s.circle(80, 89, 20, '#4fc3f7', '#37474f', 6)


@place('ui/btn_quiet', 160, 160)
def btn_quiet(s):
    round_button(s, '#4fc3f7')
    speaker(s, 70, 80, 0.6)
    s.line('M30 30L130 130', '#b71c1c', 14)

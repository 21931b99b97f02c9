"""Backgrounds, large pieces, UI, effects and money of the supermarket scenes."""

import math
import random

import groceries
from svgkit import Svg, circle_d, poly_d, rounded_star_d, shade, n, text_width

PIECES = []


def piece(rel, w, h):
    def wrap(fn):
        PIECES.append((rel, w, h, fn))
        return fn
    return wrap


def all_pieces():
    out = []
    for rel, w, h, fn in PIECES:
        s = Svg(w, h)
        fn(s)
        out.append((rel, s))
    for rel, w, h, fn, arg in VARIANTS:
        s = Svg(w, h)
        fn(s, arg)
        out.append((rel, s))
    return out


VARIANTS = []


def icon(s, name, x, y, size):
    """A grocery drawing placed as decoration, centred at (x, y)."""
    k = size / 256.0
    s.open('translate(%s %s) scale(%s)' % (n(x - size / 2), n(y - size / 2), n(k)))
    getattr(groceries, name)(s)
    s.close()


# --- shared scenery ---------------------------------------------------------------------------------------------

def floor(s, w, top, h, a='#e9dcc6', b='#dccbb0'):
    s.rect(0, top, w, h - top, '|%s|%s' % (a, b), 0, 'none', 0)
    tile = 120
    d = ''.join('M%d %dL%d %d' % (x, top, x + (x - w / 2) * 0.35, h) for x in range(0, w + 1, tile))
    d += ''.join('M0 %dL%d %d' % (y, w, y) for y in range(int(top) + 60, h, 90))
    s.line(d, '#000000', 3, 0.08)


def store_wall(s, w, h, col, stripe, top=0, bottom=None):
    bottom = bottom if bottom is not None else h
    s.rect(0, top, w, bottom - top, '|%s|%s' % (shade(col, 1.12), col), 0, 'none', 0)
    s.rect(0, top + 120, w, 26, stripe, 0, 'none', 0)
    s.rect(0, top + 154, w, 8, shade(stripe, 1.3), 0, 'none', 0)


def ceiling_lights(s, w, y, step=480):
    for x in range(step // 2, w, step):
        s.rect(x - 110, y, 220, 18, '#ffffff', 9, '#c9d3dc', 3)
        s.ellipse(x, y + 30, 140, 14, '#ffffff', 'none', 0, 0, 'fill-opacity="0.35"')


def counter(s, w, h, top, col='#f29b38', topcol='#fbe3c0'):
    s.rect(0, top, w, 40, topcol, 0, shade(topcol, 0.7), 6)
    s.rect(0, top + 40, w, h - top - 40, '|%s|%s' % (col, shade(col, 0.8)), 0, 'none', 0)
    s.line('M0 %dL%d %d' % (top + 40, w, top + 40), shade(col, 0.6), 6)
    for x in range(160, w, 320):
        s.rect(x - 120, top + 90, 240, h - top - 130, shade(col, 1.1), 16, shade(col, 0.7), 5)
        s.circle(x, top + 130, 9, shade(col, 0.6), 'none', 0)


def sign(s, x, y, w, h, col, word=None, ico=None):
    s.line('M%d %dL%d %dM%d %dL%d %d' % (x - w / 3, y - h / 2 - 60, x - w / 3, y - h / 2,
                                          x + w / 3, y - h / 2 - 60, x + w / 3, y - h / 2), '#8e98a4', 5)
    s.rect(x - w / 2, y - h / 2, w, h, '~' + col, 22)
    if ico:
        icon(s, ico, x - w / 2 + h / 2 + 6, y, h * 0.8)
    if word:
        tx = x + (h * 0.4 if ico else 0)
        size = min(h * 0.44, (w - (h if ico else 0) - 50) / max(1, len(word)) * 1.35)
        s.text(word, tx, y + size / 2, size, '#ffffff', outline=shade(col, 0.55))


# --- aisles -----------------------------------------------------------------------------------------------------

AISLES = {
    'produce': ('#bfe6a8', '#4caf50', '#8bc34a', 'FRUIT', 'prd_apple'),
    'bakery': ('#f8dcb4', '#e08a3a', '#d7a05a', 'BAKERY', 'bak_bread'),
    'dairy': ('#cfe6ff', '#3f8ae0', '#7ab0e8', 'DAIRY', 'dai_milk'),
    'pantry': ('#f6d0d6', '#d9486a', '#e88aa0', 'PANTRY', 'pan_jam'),
}
DECOR = ['#ff6b5a', '#ffd23a', '#4fc3f7', '#7bd36a', '#ba68c8', '#ff9a3c']


def shelving(s, w, top, bottom, frame, boards, divider=400, decor_row=None, seed=1):
    """A continuous shelf unit across the width with boards at the given y values."""
    s.rect(10, top, w - 20, bottom - top, '|%s|%s' % (shade(frame, 1.45), shade(frame, 1.25)), 18,
           shade(frame, 0.6), 8)
    for x in range(divider, w - 10, divider):
        s.rect(x - 9, top + 10, 18, bottom - top - 20, shade(frame, 0.9), 4, 'none', 0)
    if decor_row:
        # Back stock painted in the shelf's own tint, flat and outline-free, so it reads as part of the
        # shelving and never as a grocery to pick up.
        rnd = random.Random(seed)
        y = decor_row
        x = 40
        s.open('', 'fill="%s" fill-opacity="0.55"' % shade(frame, 1.05))
        while x < w - 90:
            bw = rnd.choice((50, 60, 70))
            bh = rnd.choice((70, 90, 110))
            if x % divider > divider - bw - 20 or x % divider < 16:
                x += 30
                continue
            tall = rnd.random() < 0.5
            hh = bh if tall else bh * 0.8
            rx = 8 if tall else bw * 0.3
            s.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s"/>' % (n(x), n(y - hh), n(bw), n(hh), n(rx)))
            x += bw + rnd.choice((6, 10, 14))
        s.close()
    for y in boards:
        s.rect(0, y, w, 30, '|%s|%s' % (shade(frame, 1.1), shade(frame, 0.85)), 8, shade(frame, 0.55), 5)
        s.rect(12, y + 30, w - 24, 12, '#000000', 4, 'none', 0, 'fill-opacity="0.12"')


def aisle_wall(s, aisle):
    wall, stripe, frame, word, ico = AISLES[aisle]
    w, h = s.w, s.h
    # Rack rows sit at y 170 and 340 (wall-local +370 / +200); items are 120 tall and stand on the racks'
    # shelf edges, which these boards carry.
    shelving(s, w, 30, 760, frame, (250, 420, 655), 400, 655, list(AISLES).index(aisle) + 1)
    # Low signs in the strip above the top row, so a grocery standing there never reaches into one.
    for x in range(480, w, 960):
        sign(s, x, 64, 380, 64, stripe, word, ico)


def aisle_back(s, aisle):
    wall, stripe, frame, word, ico = AISLES[aisle]
    w, h = s.w, s.h
    store_wall(s, w, h, wall, stripe, 0, 700)
    ceiling_lights(s, w, 30)
    for x in range(150, w, 640):
        s.rect(x, 260, 420, 440, shade(frame, 1.5), 14, shade(frame, 1.1), 5)
        for y in (360, 470, 580, 690):
            s.rect(x - 6, y, 432, 14, shade(frame, 1.25), 5, 'none', 0)
        rnd = random.Random(x)
        for y in (360, 470, 580):
            xx = x + 14
            while xx < x + 360:
                bw = rnd.choice((30, 40, 50))
                s.add('<rect x="%d" y="%d" width="%d" height="60" rx="6" fill="%s"/>'
                      % (xx, y - 60, bw, shade(rnd.choice(DECOR), 1.45)))
                xx += bw + 8
    floor(s, w, 700, h)


for _a in AISLES:
    VARIANTS.append(('bg/aisle_wall_' + _a, 3840, 1080, aisle_wall, _a))
    VARIANTS.append(('bg/aisle_back_' + _a, 3840, 1080, aisle_back, _a))


@piece('bg/bg_aisle_generic', 1920, 1080)
def bg_aisle_generic(s):
    aisle_back(s, 'produce')


# --- checkout backgrounds ---------------------------------------------------------------------------------------

def checkout_bg(s, theme):
    w, h = s.w, s.h
    wall, stripe, frame, word, ico = AISLES.get(theme, ('#fde7c4', '#ff8a3c', '#f0b060', None, None))
    store_wall(s, w, h, wall, stripe, 0, 760)
    ceiling_lights(s, w, 20)
    # A window onto the street, and a themed sign.
    s.rect(1180, 230, 560, 360, '|#aee3ff|#e3f6ff', 20, '#8e98a4', 10)
    s.line('M1460 230L1460 590M1180 410L1740 410', '#8e98a4', 8)
    s.ellipse(1300, 300, 60, 22, '#ffffff', 'none', 0)
    s.ellipse(1620, 340, 50, 18, '#ffffff', 'none', 0)
    if word:
        sign(s, 420, 300, 520, 120, stripe, word, ico)
    else:
        sign(s, 420, 300, 520, 120, stripe, 'SHOP', 'pan_cookiebox')
    floor(s, w, 760, h)
    counter(s, w, h, 700, '#5fb0e8', '#e3f1fb')


@piece('bg/bg_checkout_default', 1920, 1080)
def bg_checkout_default(s):
    checkout_bg(s, 'default')


for _a in AISLES:
    VARIANTS.append(('bg/bg_checkout_' + _a, 1920, 1080, checkout_bg, _a))


@piece('bg/bg_scanner', 1920, 1080)
def bg_scanner(s):
    w, h = s.w, s.h
    store_wall(s, w, h, '#d8f0e0', '#2fb37a', 0, 760)
    ceiling_lights(s, w, 20)
    sign(s, 1560, 90, 480, 90, '#2fb37a', 'SCAN', 'pan_cereal')
    # A window onto the street, as at the other checkouts.
    s.rect(120, 220, 300, 360, '|#aee3ff|#e3f6ff', 20, '#8e98a4', 10)
    s.line('M270 220L270 580M120 400L420 400', '#8e98a4', 8)
    s.ellipse(200, 290, 46, 18, '#ffffff', 'none', 0)
    s.ellipse(350, 470, 40, 15, '#ffffff', 'none', 0)
    floor(s, w, 760, h)
    counter(s, w, h, 640, '#3fb37f', '#e6f6ee')


@piece('bg/bg_bag_counter', 1920, 1080)
def bg_bag_counter(s):
    w, h = s.w, s.h
    store_wall(s, w, h, '#fff0c8', '#ffb02e', 0, 700)
    ceiling_lights(s, w, 20)
    s.rect(200, 180, 520, 320, '|#aee3ff|#e3f6ff', 20, '#8e98a4', 10)
    s.line('M460 180L460 500', '#8e98a4', 8)
    for i, c in enumerate(('#ff6b5a', '#4fc3f7', '#7bd36a', '#ffd23a', '#ba68c8')):
        s.path('M%d 80L%d 80L%d 150Z' % (1000 + i * 160, 1120 + i * 160, 1060 + i * 160), c, shade(c, 0.7), 4)
    s.line('M960 80L1800 80', '#8e98a4', 5)
    counter(s, w, h, 600, '#c98a4e', '#f3d7b0')


@piece('bg/bg_cash', 1920, 1080)
def bg_cash(s):
    w, h = s.w, s.h
    store_wall(s, w, h, '#e6e0ff', '#7e57c2', 0, 420)
    ceiling_lights(s, w, 20)
    sign(s, 960, 260, 440, 110, '#7e57c2', 'PAY', None)
    # A deep counter top seen from above: the money lies on it, the till stands at its right end.
    s.rect(0, 380, w, 560, '|#f6f1ff|#ddd3f3', 0, 'none', 0)
    s.line('M0 380L%d 380' % w, '#b9a8e0', 8)
    d = ''.join('M%d 380L%d 940' % (x, x + (x - w / 2) * 0.25) for x in range(0, w + 1, 240))
    s.line(d, '#7e57c2', 3, 0.08)
    s.rect(60, 440, 980, 460, '#c7b8ec', 40, '#a593d6', 6, 'fill-opacity="0.55"')
    s.rect(0, 940, w, h - 940, '|%s|%s' % ('#9575cd', shade('#9575cd', 0.8)), 0, 'none', 0)
    s.line('M0 940L%d 940' % w, shade('#9575cd', 0.6), 8)


@piece('bg/bg_storeroom', 1920, 1080)
def bg_storeroom(s):
    w, h = s.w, s.h
    s.rect(0, 0, w, 760, '|#d9c2a3|#c7aa86', 0, 'none', 0)
    d = ''.join('M0 %dL%d %d' % (y, w, y) for y in range(60, 760, 60))
    for row, y in enumerate(range(0, 760, 60)):
        d += ''.join('M%d %dL%d %d' % (x, y, x, y + 60) for x in range(60 * (row % 2), w, 120))
    s.line(d, '#a8875f', 4, 0.5)
    ceiling_lights(s, w, 20)
    floor(s, w, 760, h, '#bfc6cc', '#a9b2b9')
    rnd = random.Random(3)
    for x, y, bw, bh in ((60, 560, 240, 200), (300, 620, 180, 140), (90, 400, 180, 160), (1620, 580, 260, 180),
                         (1680, 440, 180, 140)):
        col = rnd.choice(('#d9a45a', '#c98f46', '#e0b06a'))
        s.rect(x, y, bw, bh, '~' + col, 8)
        s.rect(x + bw / 2 - 16, y, 32, bh, '#f3e2b8', 0, 'none', 0, 'fill-opacity="0.7"')
        s.path('M%d %dl20 -20l20 20' % (x + 30, y + 50), 'none', shade(col, 0.6), 5)


@piece('bg/restock_wall', 3840, 1080)
def restock_wall(s):
    w, h = s.w, s.h
    frame = '#b88a56'
    shelving(s, w, 60, 780, frame, (230, 450, 720), 400, 720, 5)
    # Empty places where the stock goes (wall-local slot positions, y up; slots are 120 and stand on boards).
    for x, y in ((-1650, 370), (-1250, 150), (-850, 370), (-450, 150), (300, 370), (700, 150), (1100, 370),
                 (1500, 150)):
        cx, cy = x + w / 2, h / 2 - y
        s.rect(cx - 70, cy - 70, 140, 140, '#ffffff', 18, '#8a6a44', 5,
               'fill-opacity="0.35" stroke-dasharray="16 12"')


# --- UI: common -------------------------------------------------------------------------------------------------

def round_button(s, col, r=None):
    w = s.w
    r = r or w / 2 - 8
    s.circle(w / 2, w / 2 + 5, r, shade(col, 0.6), 'none', 0)
    s.circle(w / 2, w / 2, r, '~' + col)
    s.hl(w / 2 - r * 0.35, w / 2 - r * 0.45, r * 0.35, r * 0.16, -20, 0.5)


@piece('ui/btn_home', 160, 160)
def btn_home(s):
    round_button(s, '#ff8a3c')
    s.path('M80 36L128 78L116 78L116 124L44 124L44 78L32 78Z', '#ffffff', '#c05a10', 6)
    s.rect(70, 94, 20, 30, '#ff8a3c', 4, 'none', 0)


@piece('ui/btn_round', 200, 200)
def btn_round(s):
    round_button(s, '#ffc62e')


def arrow_icon(s, left):
    d = 'M60 100L112 48L112 78L150 78L150 122L112 122L112 152Z'
    if not left:
        d = 'M140 100L88 48L88 78L50 78L50 122L88 122L88 152Z'
    s.path(d, '#ffffff', '#5a6a7a', 7)


@piece('ui/icon_arrow_left', 200, 200)
def icon_arrow_left(s):
    arrow_icon(s, True)


@piece('ui/icon_arrow_right', 200, 200)
def icon_arrow_right(s):
    arrow_icon(s, False)


@piece('ui/hand_pointer', 160, 160)
def hand_pointer(s):
    # Fingertip at the top centre (pivot there).
    s.path('M72 12C62 12 60 20 60 30L60 84L48 74C38 66 26 72 30 84L54 126C62 142 76 150 96 150L110 150'
           'C132 150 144 136 144 112L144 84C144 74 132 70 124 76C124 66 112 62 104 70C104 60 92 56 84 64L84 30'
           'C84 20 82 12 72 12Z', '~#ffffff', '#5a6a7a', 6)
    s.line('M104 70L104 96M124 76L124 100M84 64L84 92', '#8a9aaa', 4)
    s.rect(70, 140, 60, 14, '#4fc3f7', 6, '#2a8ac0', 4)


@piece('ui/sign_well_done', 800, 300)
def sign_well_done(s):
    s.path(rounded_star_d(70, 150, 60, 28), '~#ffd23a')
    s.path(rounded_star_d(730, 150, 60, 28), '~#ffd23a')
    s.rect(90, 50, 620, 200, '~#ff6b8a', 60)
    s.rect(110, 66, 580, 50, '#ffffff', 25, 'none', 0, 'fill-opacity="0.25"')
    s.text('WELL DONE!', 400, 186, 74, '#ffffff', 15, '#b0304c', 28)


# --- UI: aisles -------------------------------------------------------------------------------------------------

CART = '#e94a4a'


@piece('aisle/cart_back', 300, 180)
def cart_back(s):
    s.path('M20 20L280 20L256 140L44 140Z', '#f7c7c7', '#b03030', 6, 'fill-opacity="0.55"')
    d = ''.join('M%d 24L%d 136' % (x, 48 + (x - 24) * 0.82) for x in range(60, 260, 40))
    s.line(d, '#b03030', 4, 0.6)


@piece('aisle/cart_front', 300, 180)
def cart_front(s):
    s.path('M14 70L286 70L262 146L38 146Z', '~' + CART)
    s.line('M30 96L270 96M36 120L264 120', '#ffffff', 5, 0.6)
    s.line('M286 70L296 20', '#7a8894', 9)
    s.line('M288 20L300 20', '#333a44', 12)
    s.line('M52 146L60 158L244 158L250 146', '#7a8894', 7)
    for x in (70, 230):
        s.circle(x, 166, 13, '#333a44', '#111', 4)
        s.circle(x, 166, 5, '#c0c8d0', 'none', 0)


@piece('aisle/shelf_edge', 200, 40)
def shelf_edge(s):
    s.rect(4, 4, 192, 32, '|#ffffff|#dfe6ee', 8, '#8e98a4', 4)
    s.rect(70, 10, 60, 20, '#ffe14d', 5, '#c7a016', 3)


@piece('aisle/list_paper', 420, 520)
def list_paper(s):
    s.path('M20 20L400 20L400 480L360 500L320 480L280 500L240 480L200 500L160 480L120 500L80 480L40 500L20 480Z',
           '~#fffdf2', '#c9b98a', 6)
    s.line(''.join('M44 %dL376 %d' % (y, y) for y in range(120, 480, 60)), '#9ad0f0', 3)
    s.line('M70 40L70 480', '#ff8a8a', 3)
    s.rect(170, 4, 80, 34, '#cfd8dc', 6, '#8e98a4', 4)


@piece('aisle/list_entry_frame', 100, 100)
def list_entry_frame(s):
    s.rect(6, 6, 88, 88, '#ffffff', 16, '#9ad0f0', 5, 'fill-opacity="0.85"')


# --- scanner ----------------------------------------------------------------------------------------------------

@piece('scanner/cart_heap', 420, 200)
def cart_heap(s):
    s.path('M10 60L410 60L380 170L40 170Z', '~#e94a4a')
    s.path('M28 60Q210 20 392 60', 'none', '#b03030', 6)
    s.line('M30 96L390 96M38 130L382 130', '#ffffff', 5, 0.55)
    for x in (80, 340):
        s.circle(x, 182, 15, '#333a44', '#111', 4)


@piece('scanner/belt', 1500, 160)
def belt(s):
    s.rect(4, 20, 1492, 120, '#4a5360', 40, '#2a3038', 8)
    s.rect(24, 34, 1452, 72, '|#69737f|#555d68', 30, 'none', 0)
    s.line(''.join('M%d 40L%d 100' % (x, x - 16) for x in range(60, 1460, 70)), '#7d8792', 5)
    s.rect(0, 112, 1500, 40, '|#c0c8d0|#8e98a4', 14, '#5a6470', 5)


@piece('scanner/scanner', 300, 260)
def scanner(s):
    # A counter scanner: a tower with a glass window (the light pulses in the middle) and a flat glass base.
    s.rect(14, 176, 272, 74, '~#dfe6ee', 20, '#6a7884')
    s.rect(40, 190, 220, 26, '#2a3440', 10, '#1a2228', 4)
    s.line('M56 203L244 203', '#ff4d4d', 5, 0.7)
    s.path('M50 184L50 40Q50 14 76 14L224 14Q250 14 250 40L250 184Z', '~#3fb37f')
    s.rect(66, 90, 168, 80, '#1e2a30', 16, '#0e1a20', 5)
    s.rect(76, 100, 148, 24, '#ffffff', 10, 'none', 0, 'fill-opacity="0.12"')
    s.circle(96, 50, 11, '#7bff7b', '#2a8a2a', 3)
    s.circle(130, 50, 11, '#ffd23a', '#b08a10', 3)
    s.rect(160, 40, 66, 20, '#2a8a5a', 8, 'none', 0)
    s.hl(74, 36, 18, 6, 0, 0.5)


@piece('scanner/scanner_light', 160, 50)
def scanner_light(s):
    s.rect(6, 6, 148, 38, '#ff3b3b', 18, '#b01a1a', 4)
    s.rect(20, 12, 90, 10, '#ffffff', 5, 'none', 0, 'fill-opacity="0.6"')


@piece('scanner/scanner_laser', 280, 40)
def scanner_laser(s):
    s.rect(4, 14, 272, 12, '#ff2a2a', 6, 'none', 0, 'fill-opacity="0.85"')
    s.rect(0, 8, 280, 24, '#ff6a6a', 12, 'none', 0, 'fill-opacity="0.35"')
    s.rect(10, 18, 260, 4, '#ffffff', 2, 'none', 0)


@piece('scanner/display', 320, 110)
def display(s):
    s.rect(6, 6, 308, 98, '~#3f4a56', 20)
    s.rect(22, 20, 276, 70, '|#123828|#1e5a3c', 12, '#0a1a12', 4)
    s.rect(30, 26, 120, 10, '#ffffff', 5, 'none', 0, 'fill-opacity="0.15"')


@piece('scanner/btn_cash', 300, 300)
def btn_cash(s):
    round_button(s, '#6ccf5a', 140)
    s.rect(60, 100, 180, 96, '~#9be08a', 12, '#3a8a2a', 6)
    s.circle(150, 148, 28, 'none', '#3a8a2a', 5)
    s.text('$', 150, 166, 34, '#3a8a2a', 6)
    for x, y in ((88, 212), (132, 222), (176, 212)):
        s.circle(x, y, 26, '~#ffd23a')
        s.circle(x, y, 14, 'none', '#c7901a', 3)


@piece('scanner/btn_card', 300, 300)
def btn_card(s):
    round_button(s, '#4f9df5', 140)
    card_face(s, 50, 90, 200, 128)


def card_face(s, x, y, w, h):
    s.rect(x, y, w, h, '~#ff8a3c', h * 0.12, '#b05a10', 6)
    s.rect(x, y + h * 0.2, w, h * 0.16, '#333a44', 0, 'none', 0)
    s.rect(x + w * 0.1, y + h * 0.48, w * 0.2, h * 0.22, '#ffe14d', 6, '#c7a016', 3)
    s.line('M%s %sL%s %s' % (n(x + w * 0.4), n(y + h * 0.6), n(x + w * 0.88), n(y + h * 0.6)), '#ffffff', 7, 0.8)
    s.line('M%s %sL%s %s' % (n(x + w * 0.1), n(y + h * 0.84), n(x + w * 0.6), n(y + h * 0.84)), '#ffffff', 6, 0.6)
    s.circle(x + w * 0.78, y + h * 0.82, h * 0.09, '#ff4d4d', 'none', 0, 'fill-opacity="0.9"')
    s.circle(x + w * 0.87, y + h * 0.82, h * 0.09, '#ffd23a', 'none', 0, 'fill-opacity="0.9"')


@piece('scanner/credit_card', 220, 140)
def credit_card(s):
    card_face(s, 6, 6, 208, 128)


@piece('scanner/card_machine', 620, 760)
def card_machine(s):
    # Card slot on top (under the front lip), display, then a keypad of fingertip keys.
    s.rect(10, 10, 600, 740, '~#5a6878', 50)
    s.rect(40, 95, 540, 130, '|#123828|#1e5a3c', 16, '#0a1a12', 5)
    s.rect(30, 238, 560, 500, '#4a5664', 24, 'none', 0)
    s.hl(90, 130, 40, 10, 0, 0.25)


@piece('scanner/card_machine_front', 620, 760)
def card_machine_front(s):
    # The top lip in front of an inserted card, with the slot's dark mouth.
    s.path('M10 84L610 84L610 56Q610 10 560 10L60 10Q10 10 10 56Z', '~#5a6878')
    s.rect(150, 36, 320, 16, '#1a2028', 8, 'none', 0)


def key_face(s, col):
    w, h = s.w, s.h
    s.rect(4, 8, w - 8, h - 10, shade(col, 0.6), 18, 'none', 0)
    s.rect(4, 4, w - 8, h - 12, '~' + col, 18)
    s.rect(16, 12, w - 32, 12, '#ffffff', 6, 'none', 0, 'fill-opacity="0.45"')


def key_glyph(s, d, col, width):
    """A glyph drawn for a 90x70 face, centred on the real face."""
    k = min(s.w / 90.0, s.h / 70.0)
    s.open('translate(%s %s) scale(%s)' % (n((s.w - 90 * k) / 2), n((s.h - 70 * k) / 2), n(k)))
    s.line(d, col, width)
    s.close()


@piece('scanner/key', 130, 120)
def key(s):
    key_face(s, '#eef2f6')


@piece('scanner/btn_undo', 130, 120)
def btn_undo(s):
    key_face(s, '#ffc62e')
    key_glyph(s, 'M30 26L20 36L30 46M20 36L56 36Q70 36 70 48Q70 56 58 56', '#7a5a10', 6)


@piece('scanner/btn_clear', 130, 120)
def btn_clear(s):
    key_face(s, '#ff6b5a')
    key_glyph(s, 'M32 22L58 48M58 22L32 48', '#ffffff', 8)


@piece('scanner/btn_submit', 130, 250)
def btn_submit(s):
    key_face(s, '#5ac85a')
    key_glyph(s, 'M28 36L40 48L64 22', '#ffffff', 8)


# --- cashier ----------------------------------------------------------------------------------------------------

# Wider than the widest screen (21:9 is 2520 canvas units), so the belt always reaches both edges.
@piece('cashier/belt_long', 2640, 180)
def belt_long(s):
    w = s.w
    s.rect(0, 10, w, 150, '#4a5360', 0, 'none', 0)
    s.rect(0, 24, w, 96, '|#69737f|#555d68', 0, 'none', 0)
    s.line(''.join('M%d 30L%d 112' % (x, x - 20) for x in range(30, w + 20, 80)), '#7d8792', 5)
    s.rect(0, 120, w, 50, '|#c0c8d0|#8e98a4', 0, 'none', 0)
    s.line('M0 12L%d 12M0 120L%d 120M0 168L%d 168' % (w, w, w), '#2a3038', 6)


@piece('cashier/belt_rollers', 2640, 60)
def belt_rollers(s):
    w = s.w
    s.rect(0, 20, w, 20, '#3a424c', 0, 'none', 0)
    for x in range(40, w, 120):
        s.circle(x, 30, 24, '~#aab4be', '#4a5360', 5)
        s.line('M%d 14L%d 46M%d 30L%d 30' % (x, x, x - 16, x + 16), '#4a5360', 5)


@piece('cashier/scale_plate', 300, 120)
def scale_plate(s):
    s.rect(40, 60, 220, 54, '~#5a6878', 12)
    s.rect(100, 72, 100, 30, '|#123828|#1e5a3c', 8, '#0a1a12', 3)
    s.rect(6, 20, 288, 40, '~#dfe6ee', 18, '#7a8894')
    s.line('M30 32L270 32', '#ffffff', 5, 0.8)


@piece('cashier/selector_frame', 150, 150)
def selector_frame(s):
    s.rect(8, 12, 134, 134, '#8ec5e8', 28, 'none', 0)
    s.rect(8, 6, 134, 134, '~#ffffff', 28, '#4fa3d8', 7)


@piece('cashier/selector_glow', 190, 190)
def selector_glow(s):
    s.rect(6, 6, 178, 178, '#fff27a', 40, '#ffd23a', 10, 'fill-opacity="0.5"')
    s.rect(22, 22, 146, 146, '#ffffff', 30, 'none', 0, 'fill-opacity="0.5"')


def stamp(s, lifted):
    lift = 0 if not lifted else -14
    s.circle(60, 36 + lift, 28, '~#e94a4a')
    s.rect(48, 56 + lift, 24, 44, '~#c0c8d0', 6)
    s.rect(16, 98 + lift, 88, 30, '~#e94a4a', 10)
    s.rect(22, 128 + lift, 76, 18, '#7e57c2', 6, '#4a2a8a', 4)
    if lifted:
        s.ellipse(60, 152, 40, 6, '#000000', 'none', 0, 0, 'fill-opacity="0.18"')


@piece('cashier/stamp_rest', 120, 160)
def stamp_rest(s):
    stamp(s, False)


@piece('cashier/stamp_held', 120, 160)
def stamp_held(s):
    stamp(s, True)


@piece('cashier/register', 560, 470)
def register(s):
    # Display on top, two rows of five number keys, the total key's strip, the drawer the bags go on.
    s.path('M20 74Q20 54 40 54L520 54Q540 54 540 74L550 452Q550 466 534 466L26 466Q10 466 10 452Z', '~#ff8a3c')
    s.rect(100, 4, 360, 80, '~#5a6878', 16)
    s.rect(114, 12, 332, 64, '|#123828|#1e5a3c', 10, '#0a1a12', 4)
    s.rect(30, 90, 500, 192, '#ffd1a8', 18, '#c05a10', 5)
    s.rect(30, 286, 500, 94, '#ffd1a8', 14, '#c05a10', 5, 'fill-opacity="0.6"')
    s.rect(90, 384, 380, 76, '#e06a1c', 12, '#a04a10', 5)
    s.rect(240, 414, 80, 14, '#ffd1a8', 7, '#a04a10', 4)


@piece('cashier/reg_key', 90, 86)
def reg_key(s):
    key_face(s, '#fff6e0')


@piece('cashier/reg_key_total', 200, 86)
def reg_key_total(s):
    key_face(s, '#5ac85a')


@piece('cashier/plastic_bag', 300, 300)
def plastic_bag(s):
    s.path('M86 90Q80 30 118 30Q150 30 146 90M154 90Q150 30 182 30Q220 30 214 90', 'none', '#7ab0e8', 14)
    s.path('M40 90L260 90L276 270Q278 290 258 290L42 290Q22 290 24 270Z', '#e3f1fb', '#7ab0e8', 7,
           'fill-opacity="0.85"')
    s.path('M40 90L260 90', 'none', '#7ab0e8', 10)
    s.path(rounded_star_d(150, 190, 44, 20), '#ffd23a', '#c7a016', 5)
    s.line('M60 120L66 250', '#ffffff', 10, 0.7)


@piece('cashier/paper_bag', 170, 170)
def paper_bag(s):
    s.path('M24 40L146 40L156 158Q156 166 148 166L22 166Q14 166 14 158Z', '~#d9a45a')
    s.path('M24 40L40 22L130 22L146 40Z', '#f0c888', '#8a6a2a', 5)
    s.path('M24 40Q85 62 146 40', 'none', '#8a6a2a', 4)


@piece('cashier/price_tag_stamped', 110, 60)
def price_tag_stamped(s):
    s.path('M4 30L26 6L102 6Q106 6 106 10L106 50Q106 54 102 54L26 54Z', '~#ffe14d', '#c7901a', 5)
    s.circle(24, 30, 6, '#ffffff', '#c7901a', 3)
    s.circle(70, 30, 17, 'none', '#7e57c2', 4)
    s.line('M61 30L68 37L80 23', '#7e57c2', 5)


@piece('cashier/arrow_down', 90, 110)
def arrow_down(s):
    s.path('M28 6L62 6L62 54L84 54L45 104L6 54L28 54Z', '~#ffd23a', '#c77a16', 6)


# --- bag, restock, rotten, cash ---------------------------------------------------------------------------------

@piece('bag/bag_back', 420, 460)
def bag_back(s):
    s.path('M60 40L360 40L380 440L40 440Z', '#b07a3a', '#7a5020', 7)
    s.path('M74 54L346 54L356 210L64 210Z', '#6e4a20', 'none', 0)
    s.path('M60 40L360 40', 'none', '#d9a45a', 10)


@piece('bag/bag_front', 420, 460)
def bag_front(s):
    s.path('M48 200L372 200L386 430Q386 452 364 452L56 452Q34 452 34 430Z', '~#d9a45a')
    s.path('M46 200L374 200L376 236L44 236Z', '#f0c888', '#8a6a2a', 6)
    s.path('M84 218L336 218', 'none', '#c98a4e', 4)
    s.path(rounded_star_d(210, 330, 58, 26), '#ff6b8a', '#b0304c', 6)
    s.line('M66 230L60 420', '#ffffff', 10, 0.35)


@piece('restock/restock_tray', 1800, 200)
def restock_tray(s):
    s.rect(10, 40, 1780, 150, '~#4fb3ff', 30)
    s.rect(30, 56, 1740, 60, '#ffffff', 20, 'none', 0, 'fill-opacity="0.25"')
    for k in range(8):
        x = 900 - 770 + 220 * k
        s.rect(x - 70, 50, 140, 130, '#2e86d6', 22, 'none', 0, 'fill-opacity="0.35"')


@piece('rotten/bin_open', 260, 300)
def bin_open(s):
    s.path('M36 90L224 90L204 286Q202 296 190 296L70 296Q58 296 56 286Z', '~#5ac85a')
    for x in (90, 130, 170):
        s.line('M%d 120L%d 270' % (x, x + (x - 130) * 0.1), '#3a8a2a', 7)
    s.rect(20, 74, 220, 30, '~#4caf50', 14)
    s.path('M30 70L60 8Q64 0 74 2L236 40Q244 44 240 52L232 64Z', '~#66cc66')
    s.rect(120, 14, 60, 14, '#3a8a2a', 7, 'none', 0, 'transform="rotate(14 150 21)"')


@piece('cash/till_drawer', 620, 420)
def till_drawer(s):
    s.rect(10, 20, 600, 390, '~#9575cd', 30)
    s.rect(50, 60, 520, 220, '#4a3a6a', 18, '#2a1a4a', 5)
    for x in range(60, 560, 130):
        s.rect(x, 70, 120, 200, '#6a5a8a', 12, 'none', 0)
    s.rect(230, 320, 160, 30, '#ede7f6', 15, '#5a3a9a', 5)


# --- effects ----------------------------------------------------------------------------------------------------

@piece('fx/fx_star_white', 64, 64)
def fx_star_white(s):
    s.path(rounded_star_d(32, 34, 30, 13), '#ffffff', '#c9d3dc', 3)


@piece('fx/fx_star_yellow', 64, 64)
def fx_star_yellow(s):
    s.path(rounded_star_d(32, 34, 30, 13), '~#ffd23a', '#d89a10', 3)


@piece('fx/fx_sparkle', 64, 64)
def fx_sparkle(s):
    s.path('M32 2Q36 28 62 32Q36 36 32 62Q28 36 2 32Q28 28 32 2Z', '#fffbd0', '#ffd23a', 3)


@piece('fx/fx_heart', 64, 64)
def fx_heart(s):
    s.path('M32 58C8 42 2 30 4 20C6 8 20 2 32 16C44 2 58 8 60 20C62 30 56 42 32 58Z', '~#ff5a8a', '#c02a5a', 3)


@piece('fx/fx_steam', 64, 64)
def fx_steam(s):
    s.circle(32, 34, 26, '#ffffff', 'none', 0, 'fill-opacity="0.6"')


@piece('fx/fx_flour', 64, 64)
def fx_flour(s):
    s.circle(32, 32, 24, '#fffaf0', 'none', 0, 'fill-opacity="0.8"')


@piece('fx/chalk_dot', 32, 32)
def chalk_dot(s):
    s.circle(16, 16, 15, '#ffffff', 'none', 0)


CONFETTI = ['#ff5a5a', '#ffd23a', '#4fc3f7', '#7bd36a', '#ba68c8']


def confetti(s, k):
    col = CONFETTI[k]
    if k % 3 == 0:
        s.rect(12, 20, 40, 24, col, 5, shade(col, 0.7), 2)
    elif k % 3 == 1:
        s.circle(32, 32, 18, col, shade(col, 0.7), 2)
    else:
        s.path(poly_d([(32, 8), (56, 50), (8, 50)]), col, shade(col, 0.7), 2)


for _k in range(5):
    VARIANTS.append(('fx/confetti_%d' % (_k + 1), 64, 64, confetti, _k))


# --- money ------------------------------------------------------------------------------------------------------

def coin(s, label, col, small):
    w = s.w
    r = w / 2 - 10
    s.circle(w / 2, w / 2 + 6, r, shade(col, 0.6), 'none', 0)
    s.circle(w / 2, w / 2, r, '~' + col, shade(col, 0.55), 8)
    s.circle(w / 2, w / 2, r * 0.8, 'none', shade(col, 0.7), 6)
    size = r * (0.55 if len(label) < 3 else 0.42)
    s.text(label, w / 2, w / 2 + size / 2, size, shade(col, 0.45), size * 0.18)
    s.hl(w / 2 - r * 0.4, w / 2 - r * 0.5, r * 0.3, r * 0.12, -30, 0.5)


def note(s, label, col):
    s.rect(8, 8, 504, 244, '~' + col, 24)
    s.rect(30, 30, 460, 200, 'none', 16, shade(col, 0.6), 5)
    s.circle(260, 130, 70, shade(col, 1.3), shade(col, 0.6), 5)
    s.text('$' + label, 260, 160, 60, shade(col, 0.4), 11)
    for x in (80, 440):
        s.text(label, x, 94, 40, shade(col, 0.45), 8)
        s.text(label, x, 206, 40, shade(col, 0.45), 8)


MONEY = [('coin_5c', '5\u00a2', '#d9dee6'), ('coin_10c', '10\u00a2', '#e6ebf2'), ('coin_25c', '25\u00a2', '#cfd6de'),
         ('coin_1d', '$1', '#ffcc33')]
NOTES = [('note_1', '1', '#8fd98a'), ('note_5', '5', '#8ac8f0'), ('note_10', '10', '#f0c070'),
         ('note_20', '20', '#e89ad0')]
for _name, _label, _col in MONEY:
    VARIANTS.append(('money/' + _name, 220, 220, lambda s, a: coin(s, a[0], a[1], True), (_label, _col)))
for _name, _label, _col in NOTES:
    VARIANTS.append(('money/' + _name, 520, 260, lambda s, a: note(s, a[0], a[1]), (_label, _col)))

"""Toys of the two free-play rooms: the kitchen (fridge, stove, sink, chalkboard, window, fan) and the
bakery counter (display case, cakes and layers, flags, oven, orders, cupcakes, till). Picture folders
that a behaviour loads whole (magnets, cake layers, flags, orders) each hold only their own pictures."""

import math

from pieces import icon, round_button
from places import cloud, pill_button, speaker
from svgkit import Svg, circle_d, poly_d, rounded_star_d, shade, n

PROPS = []


def prop(rel, w, h):
    def wrap(fn):
        PROPS.append((rel, w, h, fn))
        return fn
    return wrap


def all_props():
    out = []
    for rel, w, h, fn in PROPS:
        s = Svg(w, h)
        fn(s)
        out.append((rel, s))
    return out


def room(s, wall, stripe, floor_col):
    w, h = s.w, s.h
    s.rect(0, 0, w, h, '|%s|%s' % (shade(wall, 1.1), wall), 0, 'none', 0)
    for x in range(0, w, 80):
        s.rect(x, 0, 40, h * 0.72, '#ffffff', 0, 'none', 0, 'fill-opacity="0.12"')
    s.rect(0, h * 0.72, w, h * 0.28, '|%s|%s' % (floor_col, shade(floor_col, 0.85)), 0, 'none', 0)
    for x in range(0, w + 1, 160):
        s.line('M%d %dL%d %d' % (x, h * 0.72, x + (x - w / 2) * 0.3, h), '#000000', 3, 0.08)
    s.rect(0, h * 0.72 - 16, w, 22, stripe, 0, 'none', 0)


# --- kitchen -------------------------------------------------------------------------------------------------------

@prop('bg/bg_kitchen', 1920, 1080)
def bg_kitchen(s):
    room(s, '#fff3c4', '#f4a259', '#e0c9a6')
    # tiles behind the counter
    for x in range(0, 1920, 90):
        for y in range(300, 700, 90):
            s.rect(x + 4, y + 4, 82, 82, '#ffffff', 10, 'none', 0, 'fill-opacity="0.35"')


@prop('bg/bg_bakery', 1920, 1080)
def bg_bakery(s):
    room(s, '#fde2e4', '#e56b8a', '#d9b99b')
    for x in range(60, 1920, 240):
        s.path(rounded_star_d(x, 120, 26, 12), '#ffffff', 'none', 0, 'fill-opacity="0.5"')


@prop('kitchen/fridge_body', 420, 820)
def fridge_body(s):
    s.rect(10, 10, 400, 800, '~#e3f2fd', 40, '#90a4ae', 8)
    s.line('M10 300L410 300', '#90a4ae', 6)


@prop('kitchen/fridge_inside', 360, 470)
def fridge_inside(s):
    s.rect(0, 0, 360, 470, '|#ffffff|#dbeefc', 20, '#90a4ae', 6)
    for y in (150, 310):
        s.rect(10, y, 340, 14, '#b3e5fc', 6, '#81b9d6', 3)


@prop('kitchen/fridge_door', 380, 490)
def fridge_door(s):
    s.rect(10, 10, 360, 470, '~#bbdefb', 36, '#78909c', 8)
    s.rect(320, 160, 26, 170, '#90a4ae', 12, '#607d8b', 4)


@prop('kitchen/freezer_door', 380, 280)
def freezer_door(s):
    s.rect(10, 10, 360, 260, '~#bbdefb', 36, '#78909c', 8)
    s.rect(320, 70, 26, 130, '#90a4ae', 12, '#607d8b', 4)
    s.path('M80 140L140 140M110 110L110 170M89 119L131 161M131 119L89 161', 'none', '#ffffff', 8)


@prop('kitchen/magnet_board', 300, 240)
def magnet_board(s):
    s.rect(10, 10, 280, 220, '#ffffff', 18, '#ffb74d', 10)


def magnet(s, draw):
    s.circle(60, 64, 52, '#000000', 'none', 0, 'fill-opacity="0.18"')
    draw(s)


@prop('stickers/magnets/mag_star', 120, 120)
def mag_star(s):
    magnet(s, lambda s: s.path(rounded_star_d(60, 60, 54, 25), '~#ffd23a'))


@prop('stickers/magnets/mag_heart', 120, 120)
def mag_heart(s):
    magnet(s, lambda s: s.path('M60 104C20 76 8 54 8 38C8 20 22 10 36 10C48 10 56 18 60 26C64 18 72 10 84 10'
                                'C98 10 112 20 112 38C112 54 100 76 60 104Z', '~#ff5c8a'))


@prop('stickers/magnets/mag_flower', 120, 120)
def mag_flower(s):
    def draw(s):
        for i in range(6):
            a = math.radians(i * 60)
            s.circle(60 + 30 * math.cos(a), 60 + 30 * math.sin(a), 24, '~#ba68c8')
        s.circle(60, 60, 22, '~#ffd23a')
    magnet(s, draw)


@prop('stickers/magnets/mag_car', 120, 120)
def mag_car(s):
    def draw(s):
        s.path('M10 76L14 56L36 50L50 32L86 32L100 50L110 56L110 76Z', '~#4fc3f7')
        s.rect(54, 38, 28, 16, '#e1f5fe', 4, '#2a8ac0', 3)
        for x in (34, 88):
            s.circle(x, 80, 14, '~#37474f')
    magnet(s, draw)


@prop('stickers/magnets/mag_fish', 120, 120)
def mag_fish(s):
    def draw(s):
        s.path('M14 60C30 30 70 26 92 54L112 36L112 84L92 66C70 94 30 90 14 60Z', '~#ff8a3c')
        s.circle(36, 54, 7, '#263238', 'none', 0)
    magnet(s, draw)


@prop('kitchen/stove', 620, 420)
def stove(s):
    s.rect(10, 40, 600, 370, '~#eceff1', 24, '#78909c', 8)
    s.rect(10, 10, 600, 60, '#546e7a', 18, '#37474f', 6)
    for x in (160, 460):
        s.ellipse(x, 40, 110, 20, '#263238', '#111111', 5)
    s.rect(70, 150, 480, 220, '|#455a64|#263238', 20, '#263238', 6)
    s.rect(100, 180, 420, 40, '#ffffff', 12, 'none', 0, 'fill-opacity="0.15"')


@prop('kitchen/knob', 120, 120)
def knob(s):
    s.circle(60, 64, 52, '#37474f', 'none', 0)
    s.circle(60, 60, 52, '~#ffffff', '#607d8b')
    s.rect(52, 14, 16, 46, '#e53935', 8, '#b71c1c', 3)


@prop('kitchen/flame', 200, 140)
def flame(s):
    for i, x in enumerate((40, 100, 160)):
        s.path('M%d 130C%d 100 %d 70 %d 20C%d 60 %d 100 %d 130Z' % (x - 24, x - 30, x - 10, x, x + 14, x + 30, x + 24),
               '~#ff7043', '#e64a19', 4)
        s.path('M%d 128C%d 110 %d 90 %d 70C%d 95 %d 110 %d 128Z' % (x - 10, x - 14, x - 4, x, x + 6, x + 14, x + 10),
               '#ffd23a', 'none', 0)


@prop('kitchen/pan', 380, 140)
def pan(s):
    s.rect(250, 52, 130, 30, '~#5d4037', 15)
    s.ellipse(130, 70, 124, 56, '~#455a64', '#263238')
    s.ellipse(130, 62, 100, 38, '#37474f', 'none', 0)


@prop('kitchen/pot', 320, 260)
def pot(s):
    s.rect(0, 90, 40, 26, '#455a64', 12)
    s.rect(280, 90, 40, 26, '#455a64', 12)
    s.path('M30 80L290 80L270 240Q160 262 50 240Z', '~#ef5350')
    s.ellipse(160, 80, 132, 26, '#b71c1c', '#7f1010', 6)


def soup(s, col, bubbles):
    s.ellipse(130, 40, 124, 30, '~' + col)
    for i in range(bubbles):
        s.circle(60 + i * 45, 36 + (i % 2) * 8, 10, shade(col, 1.3), 'none', 0)


@prop('kitchen/soup_empty', 260, 80)
def soup_empty(s):
    s.ellipse(130, 40, 124, 30, '#5d2020', 'none', 0, 0, 'fill-opacity="0.5"')


@prop('kitchen/soup_cooking', 260, 80)
def soup_cooking(s):
    soup(s, '#ffa726', 3)


@prop('kitchen/soup_ready', 260, 80)
def soup_ready(s):
    soup(s, '#ef6c00', 5)
    s.path(rounded_star_d(200, 30, 18, 8), '#ffffff', 'none', 0)


@prop('kitchen/spoon', 120, 300)
def spoon(s):
    s.rect(48, 100, 24, 190, '~#a1887f', 12)
    s.ellipse(60, 60, 42, 56, '~#bcaaa4')


@prop('kitchen/blender', 240, 420)
def blender(s):
    s.rect(40, 330, 160, 80, '~#546e7a', 18)
    s.circle(120, 370, 18, '#ff5252', '#b71c1c', 4)
    s.path('M50 320L190 320L210 40L30 40Z', '#e1f5fe', '#78909c', 8, 'fill-opacity="0.7"')
    s.rect(20, 20, 200, 34, '~#546e7a', 12)


@prop('kitchen/blender_juice', 180, 220)
def blender_juice(s):
    s.path('M10 10L170 10L150 210L30 210Z', '~#ff7043', 'none', 0)
    s.hl(60, 60, 20, 40, 0, 0.4)


@prop('kitchen/sink', 560, 300)
def sink(s):
    s.rect(10, 60, 540, 230, '~#eceff1', 24, '#78909c', 8)
    s.rect(60, 90, 440, 150, '|#b0bec5|#cfd8dc', 30, '#78909c', 6)
    s.path('M260 60L260 10L340 10L340 30', 'none', '#90a4ae', 22)


@prop('kitchen/plate', 240, 240)
def plate(s):
    s.circle(120, 124, 110, '#000000', 'none', 0, 'fill-opacity="0.12"')
    s.circle(120, 120, 110, '~#ffffff', '#90a4ae')
    s.circle(120, 120, 72, 'none', '#cfd8dc', 6)


@prop('kitchen/dirt_spot', 120, 100)
def dirt_spot(s):
    s.path('M20 50C10 20 50 10 60 24C80 6 112 20 100 46C118 70 90 96 66 80C40 96 6 80 20 50Z', '#8d6e4a', 'none', 0,
           'fill-opacity="0.8"')


@prop('kitchen/sponge', 180, 120)
def sponge(s):
    s.rect(10, 40, 160, 70, '~#ffd54f', 16)
    s.rect(10, 10, 160, 40, '~#66bb6a', 14)
    for x, y in ((50, 80), (90, 70), (130, 85)):
        s.circle(x, y, 7, '#e0a800', 'none', 0)


@prop('kitchen/bin_kitchen', 260, 340)
def bin_kitchen(s):
    s.path('M30 70L230 70L210 330L50 330Z', '~#66bb6a')
    s.rect(10, 40, 240, 40, '~#43a047', 16)
    s.rect(100, 14, 60, 32, 'none', 12, '#2e7d32', 10)
    for x in (90, 130, 170):
        s.line('M%d 110L%d 300' % (x, x - (x - 130) * 0.2), '#2e7d32', 8, 0.5)


@prop('kitchen/chalkboard', 720, 480)
def chalkboard(s):
    s.rect(10, 10, 700, 460, '#8d6e4a', 24, '#5d4037', 8)
    s.rect(40, 40, 640, 400, '|#37474f|#263238', 12, '#1b252b', 4)


@prop('kitchen/chalk_white', 120, 120)
def chalk_white(s):
    s.rect(20, 44, 80, 32, '~#ffffff', 14, '#9e9e9e', 5, 'transform="rotate(-30 60 60)"')


@prop('kitchen/chalk_pink', 120, 120)
def chalk_pink(s):
    s.rect(20, 44, 80, 32, '~#ff80ab', 14, '#c2185b', 5, 'transform="rotate(-30 60 60)"')


@prop('kitchen/eraser', 160, 120)
def eraser(s):
    s.rect(14, 50, 132, 56, '~#fff3e0', 12, '#8d6e4a', 5)
    s.rect(14, 20, 132, 40, '~#8d6e4a', 12)


@prop('kitchen/window_frame', 640, 460)
def window_frame(s):
    s.rect(10, 10, 620, 440, 'none', 20, '#ffffff', 24)
    s.line('M320 20L320 440M20 230L620 230', '#ffffff', 16)
    s.rect(10, 10, 620, 440, 'none', 20, '#b0a080', 6)


@prop('kitchen/sky', 600, 420)
def window_sky(s):
    s.rect(0, 0, 600, 420, '|#7fd0ff|#dff4ff', 0, 'none', 0)
    s.circle(480, 90, 50, '~#ffe066', '#f5b700', 4)


@prop('kitchen/cloud', 240, 140)
def kitchen_cloud(s):
    cloud(s, 120, 70, 0.9)


@prop('kitchen/fan_blades', 300, 300)
def fan_blades(s):
    for i in range(4):
        s.open('rotate(%d 150 150)' % (i * 90))
        s.ellipse(150, 80, 34, 70, '~#90caf9')
        s.close()
    s.circle(150, 150, 30, '~#546e7a')


@prop('kitchen/fan_shadow', 300, 300)
def fan_shadow(s):
    for i in range(4):
        s.open('rotate(%d 150 150)' % (i * 90))
        s.ellipse(150, 80, 34, 70, '#5d4037', 'none', 0, 0, 'fill-opacity="0.16"')
        s.close()


@prop('kitchen/light_switch', 120, 160)
def light_switch(s):
    s.rect(10, 10, 100, 140, '~#ffffff', 18, '#90a4ae', 6)
    s.rect(40, 40, 40, 80, '~#ffd23a', 10, '#b08a10', 4)


@prop('kitchen/dinner_bell', 180, 180)
def dinner_bell(s):
    s.ellipse(90, 160, 80, 14, '#8d6e4a', 'none', 0)
    s.path('M20 150Q20 50 90 46Q160 50 160 150Z', '~#ffd23a', '#b08a10')
    s.circle(90, 36, 14, '~#ffd23a', '#b08a10', 5)


@prop('kitchen/note_blank', 260, 220)
def note_blank(s):
    s.rect(10, 14, 240, 200, '~#fff59d', 10, '#c9b458', 5)
    s.circle(130, 22, 12, '~#ef5350')


# Pieces of the kitchen scene proper: the room in parts that stretch to any screen shape, the counter run, a
# three-burner cooker, a bin whose lid swings on its own, and small holders for the chalk and the sponge.

@prop('kitchen/wall', 480, 1080)
def kitchen_wall(s):
    s.rect(0, 0, 480, 1080, '|#fff6d5|#ffecb0', 0, 'none', 0)
    for x in (0, 240):
        s.rect(x + 60, 0, 120, 1080, '#ffffff', 0, 'none', 0, 'fill-opacity="0.18"')


@prop('kitchen/tiles', 960, 420)
def kitchen_tiles(s):
    s.rect(0, 0, 960, 420, '#e3f2fd', 0, 'none', 0)
    for x in range(0, 960, 96):
        for y in range(0, 420, 84):
            col = '#ffffff' if (x // 96 + y // 84) % 2 == 0 else '#bbdefb'
            s.rect(x + 4, y + 4, 88, 76, col, 10, 'none', 0)


@prop('kitchen/floor', 960, 320)
def kitchen_floor(s):
    s.rect(0, 0, 960, 320, '|#e6c79c|#c99e6b', 0, 'none', 0)
    s.rect(0, 0, 960, 18, '#f4a259', 0, 'none', 0)
    for i, y in enumerate(range(18, 320, 60)):
        s.line('M0 %dL960 %d' % (y, y), '#8d6e4a', 3, 0.3)
        for x in range(-120 + (i % 2) * 120, 960, 240):
            s.line('M%d %dL%d %d' % (x, y, x, y + 60), '#8d6e4a', 3, 0.25)


@prop('kitchen/frying_pan', 380, 140)
def frying_pan(s):
    # The handle points left so the pan leaves the burner to its right free for the pot.
    s.open('translate(380 0) scale(-1 1)')
    pan(s)
    s.close()


@prop('kitchen/note_doodle', 200, 160)
def note_doodle(s):
    # What the fridge note shows before any cake was made: a pencil heart.
    s.line('M100 140C40 100 20 70 40 44C58 22 88 30 100 56C112 30 142 22 160 44C180 70 160 100 100 140Z',
           '#e53950', 10)


@prop('kitchen/counter', 1560, 420)
def kitchen_counter(s):
    s.rect(0, 30, 1560, 390, '|#4db6ac|#26a69a', 0, '#00796b', 6)
    s.rect(0, 0, 1560, 40, '~#fff8e1', 12, '#bcaaa4', 6)
    for x in range(20, 1540, 250):
        s.rect(x, 70, 230, 310, '|#80cbc4|#4db6ac', 18, '#00796b', 6)
        s.circle(x + 200, 120, 12, '~#ffd23a', '#b08a10', 4)


@prop('kitchen/cooker', 520, 420)
def kitchen_cooker(s):
    s.rect(10, 30, 500, 380, '~#eceff1', 20, '#78909c', 8)
    s.rect(0, 0, 520, 46, '#455a64', 14, '#263238', 6)
    for x in (90, 260, 430):
        s.ellipse(x, 22, 72, 14, '#263238', '#111111', 5)
        s.ellipse(x, 22, 40, 7, 'none', '#90a4ae', 4)
    s.rect(30, 60, 460, 120, '#cfd8dc', 14, '#90a4ae', 5)
    s.rect(60, 200, 400, 180, '|#455a64|#263238', 18, '#263238', 6)
    s.rect(90, 224, 340, 34, '#ffffff', 12, 'none', 0, 'fill-opacity="0.18"')
    s.rect(180, 190, 160, 16, '~#b0bec5', 8, '#78909c', 4)


@prop('kitchen/bin_body', 240, 280)
def bin_body(s):
    s.path('M20 10L220 10L200 270L40 270Z', '~#66bb6a')
    for x in (80, 120, 160):
        s.line('M%d 50L%d 240' % (x, x - (x - 120) * 0.2), '#2e7d32', 8, 0.5)
    s.hl(70, 80, 18, 50, -8, 0.35)


@prop('kitchen/bin_lid', 260, 70)
def bin_lid(s):
    s.rect(100, 6, 60, 30, 'none', 12, '#2e7d32', 10)
    s.rect(6, 26, 248, 38, '~#43a047', 16)


@prop('kitchen/fan_rod', 40, 200)
def fan_rod(s):
    s.rect(12, 0, 16, 200, '~#78909c', 6)


@prop('kitchen/frame', 260, 300)
def portrait_frame(s):
    s.rect(6, 6, 248, 288, '~#ffcc80', 26, '#c77c1e', 8)
    s.rect(30, 30, 200, 240, '|#b3e5fc|#e1f5fe', 16, '#c77c1e', 5)


@prop('kitchen/ledge', 540, 50)
def chalk_ledge(s):
    s.rect(4, 8, 532, 36, '~#a1887f', 14, '#5d4037', 5)


@prop('kitchen/sponge_dish', 220, 90)
def sponge_dish(s):
    s.path('M10 20L210 20L190 80L30 80Z', '~#4fc3f7', '#0277bd', 5)
    for x in (60, 110, 160):
        s.circle(x, 50, 8, '#0277bd', 'none', 0, 'fill-opacity="0.4"')


@prop('kitchen/picker_strip', 420, 150)
def picker_strip(s):
    s.rect(6, 6, 408, 138, '~#fff3e0', 30, '#f4a259', 6)


# --- bakery --------------------------------------------------------------------------------------------------------

@prop('bakery/case_back', 1400, 520)
def case_back(s):
    s.rect(0, 0, 1400, 520, '|#fff8f0|#ffe9d6', 24, '#d7a86e', 8)
    for y in (180, 360):
        s.rect(20, y, 1360, 18, '#e0c097', 6, 'none', 0)


@prop('bakery/case_frame', 1400, 520)
def case_frame(s):
    s.rect(6, 6, 1388, 508, 'none', 24, '#c98b5a', 14)
    s.path('M40 40L260 40L120 300Z', '#ffffff', 'none', 0, 'fill-opacity="0.18"')


def pastry_extra(s, kind):
    if kind == 'eclair':
        s.rect(30, 100, 196, 70, '~#e0a060', 35)
        s.rect(36, 92, 184, 36, '~#6d3b1f', 18)
    elif kind == 'tart':
        s.path('M30 130L226 130L200 200L56 200Z', '~#e0a060')
        s.ellipse(128, 130, 98, 26, '~#ff5c8a')
        for x in (80, 128, 176):
            s.circle(x, 124, 16, '~#d81b60')
    else:
        s.ellipse(128, 100, 90, 40, '~#f48fb1')
        s.rect(46, 118, 164, 24, '#fff3e0', 12, '#c9a88a', 4)
        s.ellipse(128, 160, 90, 40, '~#f48fb1')


@prop('bakery/eclair', 256, 256)
def eclair(s):
    pastry_extra(s, 'eclair')


@prop('bakery/tart', 256, 256)
def tart(s):
    pastry_extra(s, 'tart')


@prop('bakery/macaron', 256, 256)
def macaron(s):
    pastry_extra(s, 'macaron')


@prop('bakery/box_open', 320, 240)
def box_open(s):
    s.path('M20 80L300 80L280 230L40 230Z', '~#ffccbc', '#d7836a')
    s.path('M20 80L60 20L260 20L300 80Z', '#ffe0d6', '#d7836a', 6)
    s.rect(130, 120, 60, 60, '#ffffff', 30, '#d7836a', 4)
    s.path(rounded_star_d(160, 150, 22, 10), '#ff8a80', 'none', 0)


@prop('bakery/cake_stand', 420, 200)
def cake_stand(s):
    s.rect(180, 60, 60, 120, '~#e0e0e0', 14, '#9e9e9e')
    s.ellipse(210, 180, 110, 18, '~#e0e0e0', '#9e9e9e')
    s.ellipse(210, 50, 200, 34, '~#ffffff', '#9e9e9e')


def layer(s, col, top):
    s.rect(6, 10, 188, 44, '~' + col, 14)
    s.path('M6 22Q30 40 50 22Q75 42 100 22Q125 42 150 22Q172 40 194 22L194 14L6 14Z', top, 'none', 0)


@prop('bakery/layers/layer_chocolate', 200, 60)
def layer_chocolate(s):
    layer(s, '#795548', '#4e342e')


@prop('bakery/layers/layer_strawberry', 200, 60)
def layer_strawberry(s):
    layer(s, '#f48fb1', '#ffffff')


@prop('bakery/layers/layer_vanilla', 200, 60)
def layer_vanilla(s):
    layer(s, '#ffe082', '#ffffff')


@prop('bakery/layers/layer_mint', 200, 60)
def layer_mint(s):
    layer(s, '#a5d6a7', '#5d4037')


@prop('bakery/flavour_tray', 640, 150)
def flavour_tray(s):
    # A wooden tray under the flavour strip, with a scalloped edge so it reads as something to slide.
    s.rect(8, 18, 624, 118, '|#ffe0b2|#ffcc80', 30, '#c98b5a', 8)
    for x in range(40, 620, 48):
        s.circle(x, 132, 14, '#ffb74d', 'none', 0)
    s.rect(28, 34, 584, 14, '#ffffff', 7, 'none', 0, 'fill-opacity="0.45"')


def flag(s, col, mark):
    s.path('M10 10L170 10L90 210Z', '~' + col)
    mark(s)


@prop('bakery/flags/flag_red', 180, 220)
def flag_red(s):
    flag(s, '#ef5350', lambda s: s.circle(90, 60, 22, '#ffffff', 'none', 0))


@prop('bakery/flags/flag_blue', 180, 220)
def flag_blue(s):
    flag(s, '#42a5f5', lambda s: s.path(rounded_star_d(90, 62, 26, 12), '#ffffff', 'none', 0))


@prop('bakery/flags/flag_yellow', 180, 220)
def flag_yellow(s):
    flag(s, '#ffca28', lambda s: s.path('M90 86C66 70 60 58 60 50C60 40 68 34 76 34C82 34 88 38 90 44C92 38 98 34 104 34'
                                        'C112 34 120 40 120 50C120 58 114 70 90 86Z', '#ffffff', 'none', 0))


@prop('bakery/bunting_string', 1200, 60)
def bunting_string(s):
    s.line('M0 10Q600 70 1200 10', '#8d6e4a', 8)


@prop('bakery/flag_box', 260, 200)
def flag_box(s):
    s.rect(20, 60, 220, 130, '~#8d6e4a', 16)
    for i, col in enumerate(('#ef5350', '#42a5f5', '#ffca28')):
        s.path('M%d 60L%d 10L%d 60Z' % (50 + i * 60, 80 + i * 60, 110 + i * 60), col, shade(col, 0.6), 4)


@prop('bakery/oven', 520, 520)
def oven(s):
    s.rect(10, 10, 500, 500, '~#b0bec5', 30, '#546e7a', 8)
    s.rect(60, 130, 400, 330, '|#37474f|#263238', 24, '#263238', 6)
    s.rect(90, 160, 340, 60, '#ffffff', 16, 'none', 0, 'fill-opacity="0.12"')
    s.rect(60, 40, 400, 60, '#78909c', 16, '#455a64', 4)


@prop('bakery/oven_glow', 400, 330)
def oven_glow(s):
    s.rect(0, 0, 400, 330, '|#ffb74d|#ff7043', 24, 'none', 0, 'fill-opacity="0.7"')


@prop('bakery/oven_knob', 100, 100)
def oven_knob(s):
    s.circle(50, 50, 42, '~#ffffff', '#607d8b')
    s.rect(44, 12, 12, 38, '#e53935', 6, '#b71c1c', 3)


@prop('bakery/speech_bubble', 320, 280)
def speech_bubble(s):
    s.path('M40 20L280 20Q310 20 310 50L310 190Q310 220 280 220L140 220L80 270L96 220L40 220Q10 220 10 190L10 50'
           'Q10 20 40 20Z', '#ffffff', '#90a4ae', 8)


def order(s, name):
    icon(s, name, 100, 100, 180)


@prop('bakery/orders/order_1', 200, 200)
def order_1(s):
    order(s, 'bak_croissant')


@prop('bakery/orders/order_2', 200, 200)
def order_2(s):
    order(s, 'bak_cookie')


@prop('bakery/orders/order_3', 200, 200)
def order_3(s):
    order(s, 'bak_cake')


@prop('bakery/orders/order_4', 200, 200)
def order_4(s):
    order(s, 'bak_muffin')


@prop('bakery/cupcake', 200, 220)
def cupcake(s):
    s.path('M40 110L160 110L140 210L60 210Z', '~#4fc3f7')
    for x in range(56, 150, 20):
        s.line('M%d 116L%d 204' % (x, x + 4), '#ffffff', 4, 0.5)
    s.ellipse(100, 100, 70, 30, '~#ffe0b2')


@prop('bakery/frosting', 200, 140)
def frosting(s):
    s.path('M20 110Q10 70 50 64Q50 24 100 20Q150 24 150 64Q190 70 180 110Z', '~#f8bbd0')
    s.circle(100, 22, 14, '~#e53935')


@prop('bakery/piping_bag', 200, 260)
def piping_bag(s):
    s.path('M30 20L170 20L110 230L90 230Z', '~#ffffff', '#90a4ae')
    s.path('M80 100L120 100L110 230L90 230Z', '#f8bbd0', 'none', 0)
    s.rect(88, 226, 24, 28, '#90a4ae', 6)


@prop('bakery/cookie_plate', 300, 120)
def cookie_plate(s):
    s.ellipse(150, 66, 140, 44, '~#ffffff', '#90a4ae')
    s.ellipse(150, 58, 100, 26, 'none', '#cfd8dc', 5)


@prop('bakery/flour_board', 520, 300)
def flour_board(s):
    s.rect(10, 20, 500, 260, '~#d7a86e', 30)
    for x, y in ((120, 110), (300, 90), (380, 190), (200, 200)):
        s.ellipse(x, y, 60, 26, '#ffffff', 'none', 0, 0, 'fill-opacity="0.55"')


@prop('bakery/handprint', 120, 140)
def handprint(s):
    s.ellipse(60, 90, 36, 40, '#ffffff', 'none', 0, 0, 'fill-opacity="0.85"')
    for i, (x, y) in enumerate(((24, 50), (42, 26), (62, 20), (82, 28), (102, 60))):
        s.ellipse(x, y, 11, 20, '#ffffff', 'none', 0, -30 + i * 15, 'fill-opacity="0.85"')


@prop('bakery/cloth', 240, 160)
def cloth(s):
    s.path('M20 30Q120 0 220 30L200 140Q120 160 40 140Z', '~#ef9a9a')
    for x in range(50, 220, 40):
        s.line('M%d 30L%d 140' % (x, x - 10), '#ffffff', 6, 0.6)


@prop('bakery/pie', 300, 160)
def pie(s):
    s.path('M20 80L280 80L250 150L50 150Z', '~#e0a060')
    s.ellipse(150, 80, 132, 36, '~#ffcc80')
    for x in range(60, 250, 40):
        s.line('M%d 56L%d 104' % (x, x + 20), '#e0a060', 10)


@prop('bakery/pie_stand', 420, 200)
def pie_stand(s):
    cake_stand(s)


@prop('bakery/till', 360, 320)
def till(s):
    s.rect(20, 150, 320, 160, '~#ff8a65', 24)
    s.rect(60, 40, 240, 120, '~#455a64', 18)
    s.rect(80, 60, 200, 60, '#b2ff59', 10, '#33691e', 4)
    for i in range(3):
        for j in range(2):
            s.rect(70 + i * 80, 190 + j * 50, 60, 36, '#ffffff', 10, '#bf360c', 4)


@prop('bakery/busy_sign', 260, 200)
def busy_sign(s):
    s.line('M60 10L130 60L200 10', '#8d6e4a', 6)
    s.rect(20, 60, 220, 130, '~#ff7043', 20)
    s.circle(130, 125, 40, '#ffffff', '#bf360c', 6)
    s.line('M130 125L130 98M130 125L150 138', '#bf360c', 7)


def recipe_page(s, names):
    s.rect(10, 10, 380, 500, '~#fffdf5', 16, '#c9b458', 6)
    for i, name in enumerate(names):
        icon(s, name, 110 + (i % 2) * 180, 120 + (i // 2) * 170, 140)


@prop('bakery/recipe_page_1', 400, 520)
def recipe_page_1(s):
    recipe_page(s, ['bak_cake', 'dai_eggs', 'dai_milk', 'dai_butter'])


@prop('bakery/recipe_page_2', 400, 520)
def recipe_page_2(s):
    recipe_page(s, ['bak_cookie', 'dai_butter', 'pan_honey', 'dai_eggs'])


@prop('bakery/recipe_page_3', 400, 520)
def recipe_page_3(s):
    recipe_page(s, ['bak_muffin', 'prd_banana', 'dai_milk', 'dai_eggs'])


@prop('bakery/recipe_page_4', 400, 520)
def recipe_page_4(s):
    recipe_page(s, ['bak_donut', 'pan_jam', 'dai_milk', 'dai_butter'])


@prop('ui/btn_prev', 160, 160)
def btn_prev(s):
    round_button(s, '#ffc62e')
    s.path('M50 80L102 40L102 120Z', '#ffffff', '#8a6a10', 7)


@prop('ui/btn_next', 160, 160)
def btn_next(s):
    round_button(s, '#ffc62e')
    s.path('M110 80L58 40L58 120Z', '#ffffff', '#8a6a10', 7)


@prop('bakery/reset_bell', 180, 180)
def reset_bell(s):
    dinner_bell(s)


@prop('bakery/quiet_sign', 220, 200)
def quiet_sign(s):
    s.rect(20, 20, 180, 160, '~#4fc3f7', 24)
    speaker(s, 100, 100, 0.8)
    s.line('M50 50L170 150', '#b71c1c', 14)

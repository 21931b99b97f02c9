"""The 34 groceries and 6 rotten variants, 256 x 256, centred on a transparent background."""

import math
import random

from svgkit import Svg, circle_d, poly_d, rounded_star_d, shade, n

BROWN = '#8a5a2b'
LEAF = '#5cc23c'


def stem_leaf(s, x, y, leaf=LEAF, stem=BROWN, droop=False):
    s.line('M%s %sQ%s %s %s %s' % (n(x), n(y + 14), n(x - 2), n(y - 8), n(x + 10), n(y - 26)), shade(stem, 0.6), 14)
    s.line('M%s %sQ%s %s %s %s' % (n(x), n(y + 14), n(x - 2), n(y - 8), n(x + 10), n(y - 26)), stem, 7)
    if droop:
        s.path('M%s %sQ%s %s %s %sQ%s %s %s %sZ' % (n(x + 8), n(y - 10), n(x + 40), n(y - 12), n(x + 52), n(y + 22),
                                                 n(x + 22), n(y + 18), n(x + 8), n(y - 10)), '~' + leaf)
    else:
        s.path('M%s %sQ%s %s %s %sQ%s %s %s %sZ' % (n(x + 8), n(y - 8), n(x + 30), n(y - 44), n(x + 70), n(y - 32),
                                                 n(x + 46), n(y + 2), n(x + 8), n(y - 8)), '~' + leaf)
        s.line('M%s %sQ%s %s %s %s' % (n(x + 12), n(y - 10), n(x + 36), n(y - 24), n(x + 60), n(y - 30)),
               shade(leaf, 0.65), 3)


def fly(s, x, y, k=1.0):
    s.ellipse(x - 7 * k, y - 8 * k, 9 * k, 6 * k, '#eef6ff', '#7a8a99', 2.5, -30, 'fill-opacity="0.9"')
    s.ellipse(x + 7 * k, y - 8 * k, 9 * k, 6 * k, '#eef6ff', '#7a8a99', 2.5, 30, 'fill-opacity="0.9"')
    s.ellipse(x, y, 7 * k, 9 * k, '#2d2d3a', '#111118', 2)


def stink(s, x, y, h=40):
    s.line('M%s %sq-10 %s 0 %s t0 %s' % (n(x), n(y), n(-h / 4), n(-h / 2), n(-h / 2)), '#7bbf3a', 6, 0.75)


# --- produce ----------------------------------------------------------------------------------------------------

def apple(s, body='#e8343a', leaf=LEAF, stem=BROWN, droop=False):
    s.path('M128 82C100 56 38 62 40 132C42 192 92 234 128 214C164 234 214 192 216 132C218 62 156 56 128 82Z',
           '~' + body)
    s.hl(88, 118, 18, 30, 20)
    stem_leaf(s, 128, 72, leaf, stem, droop)


def prd_apple(s):
    apple(s)


def banana_shape(s, body, tip, dx=0, dy=0, rot=0):
    s.open('translate(%d %d) rotate(%d 128 128)' % (dx, dy, rot))
    s.path('M58 70C40 150 100 214 214 198L220 182C136 180 92 132 84 68Z', '~' + body)
    s.path('M58 70L62 46L82 48L84 68Z', tip, shade(tip, 0.7))
    s.path('M214 198L226 196L220 182Z', shade(tip, 0.7), shade(tip, 0.5), 4)
    s.line('M70 88C72 140 112 180 176 190', '#ffffff', 6, 0.45)
    s.close()


def prd_banana(s):
    banana_shape(s, '#ffd93b', '#8d6e3a', 26, -10, -8)
    banana_shape(s, '#ffe14d', '#8d6e3a', -4, 8, 0)


def prd_carrot(s):
    s.open('rotate(-30 128 128)')
    for dx, r in ((-22, -28), (0, 0), (22, 28)):
        s.ellipse(128 + dx, 52, 14, 36, '~#4cbb3a', None, 5, r)
    s.path('M86 84Q128 62 170 84Q160 170 128 240Q96 170 86 84Z', '~#ff8a1f')
    for y, w in ((110, 22), (140, 18), (172, 12)):
        s.line('M%d %dl%d 0' % (128 - w - 8, y, w), '#d9620c', 5)
        s.line('M%d %dl%d 0' % (140, y + 12, w - 4), '#d9620c', 5)
    s.hl(108, 112, 8, 24, 8)
    s.close()


def tomato(s, body='#f03b30', leaf='#3fae36', spots=False):
    s.ellipse(128, 146, 96, 82, '~' + body)
    if spots:
        return
    s.hl(86, 118, 20, 28, 30)
    s.path(rounded_star_d(128, 70, 40, 14, 5, -90), '~' + leaf)
    s.line('M128 66Q126 46 138 36', shade(leaf, 0.6), 12)
    s.line('M128 66Q126 46 138 36', leaf, 6)


def prd_tomato(s):
    tomato(s)


def prd_broccoli(s):
    s.path('M106 228L112 150L90 120L110 116L128 136L146 116L166 120L144 150L150 228Q128 238 106 228Z', '~#9ad86a')
    for cx, cy, r in ((82, 120, 40), (174, 120, 40), (128, 96, 46), (96, 74, 36), (160, 74, 36), (128, 140, 34)):
        s.circle(cx, cy, r, '~#3a9e3a')
    for cx, cy in ((82, 110), (128, 84), (170, 108), (100, 66), (154, 64)):
        s.circle(cx - 8, cy - 8, 7, '#7ad06a', 'none', 0)
    s.line('M128 228L128 160', '#6aa84a', 4, 0.7)


def prd_grapes(s):
    s.line('M128 56Q130 36 146 26', shade(BROWN, 0.6), 13)
    s.line('M128 56Q130 36 146 26', BROWN, 6)
    s.path('M134 48Q170 20 206 40Q184 72 134 48Z', '~' + LEAF)
    rows = [(4, 78), (4, 116), (3, 152), (2, 186), (1, 216)]
    for count, y in rows:
        for i in range(count):
            x = 128 + (i - (count - 1) / 2) * 38
            s.circle(x, y, 24, '~#8e44c6')
            s.circle(x - 8, y - 8, 6, '#ffffff', 'none', 0, 'fill-opacity="0.6"')


def prd_pear(s):
    s.path('M128 58C104 58 100 84 98 108C96 130 52 146 54 190C56 224 92 238 128 236C164 238 200 224 202 190'
           'C204 146 160 130 158 108C156 84 152 58 128 58Z', '~#b6d93a')
    s.hl(92, 170, 16, 28, 15)
    s.line('M128 62Q126 40 140 26', shade(BROWN, 0.6), 13)
    s.line('M128 62Q126 40 140 26', BROWN, 6)
    s.path('M136 46Q160 16 196 30Q176 60 136 46Z', '~' + LEAF)


def prd_melon(s):
    # A watermelon slice: green rind, white band, red flesh with seeds.
    s.path('M24 96A104 104 0 0 0 232 96Z', '#3d9e3a')
    s.path('M36 96A92 92 0 0 0 220 96Z', '#d8f5b0', 'none', 0)
    s.path('M46 96A82 82 0 0 0 210 96Z', '~#ff4d5e', 'none', 0)
    s.path('M24 96A104 104 0 0 0 232 96Z', 'none', '#2a6e28', 6)
    for x, y, r in ((90, 126, -25), (128, 140, 0), (166, 126, 25), (108, 168, -12), (148, 168, 12), (128, 110, 0)):
        s.ellipse(x, y, 5, 9, '#2d2018', 'none', 0, r)
    s.path('M24 96A104 104 0 0 0 232 96', 'none', '#2a6e28', 6)
    s.line('M30 96L226 96', '#c43444', 6)


# --- bakery -----------------------------------------------------------------------------------------------------

def bread(s, crust='#d99a4e', mould=False):
    s.path('M34 196L34 130C34 76 80 60 128 60C176 60 222 76 222 130L222 196Q222 214 204 214L52 214Q34 214 34 196Z',
           '~' + crust)
    s.path('M46 196L46 134C46 90 84 76 128 76C172 76 210 90 210 134L210 196Q210 204 200 204L56 204Q46 204 46 196Z',
           '#f6dcae', 'none', 0, 'fill-opacity="0.45"')
    for x in (88, 128, 168):
        s.line('M%d 86Q%d 104 %d 120' % (x - 10, x + 4, x + 14), shade(crust, 0.7), 7)
    s.hl(78, 100, 26, 12, -15, 0.5)


def bak_bread(s):
    bread(s)


def bak_baguette(s):
    s.open('rotate(-35 128 128)')
    s.path('M22 128C22 100 60 96 128 96C196 96 234 100 234 128C234 156 196 160 128 160C60 160 22 156 22 128Z',
           '~#e0a552')
    for x in (62, 104, 146, 188):
        s.line('M%d 138L%d 112' % (x - 12, x + 18), '#b27332', 8)
        s.line('M%d 136L%d 114' % (x - 10, x + 14), '#f3d199', 3)
    s.hl(110, 108, 60, 6, 0, 0.45)
    s.close()


def bak_croissant(s):
    parts = [(40, 168, 24, 34, -50), (216, 168, 24, 34, 50), (68, 122, 32, 44, -30), (188, 122, 32, 44, 30),
             (128, 104, 42, 56, 0)]
    for cx, cy, rx, ry, r in parts:
        s.ellipse(cx, cy, rx, ry, '~#f0a83c', None, 6, r)
    for cx, cy, rx, ry, r in parts[2:]:
        s.hl(cx - rx * 0.3, cy - ry * 0.3, rx * 0.3, ry * 0.25, r - 30, 0.45)


def bak_muffin(s):
    s.path('M62 136L84 226L172 226L194 136Z', '~#4fb3ff')
    for x in (96, 116, 138, 160):
        s.line('M%d 144L%d 220' % (x - 6, x + 2 - (x - 128) / 10), '#2e86d6', 4)
    s.path('M48 140C40 100 70 60 128 58C186 60 216 100 208 140Q128 156 48 140Z', '~#b0703a')
    for x, y in ((92, 100), (128, 84), (162, 104), (110, 124), (150, 130), (80, 128), (182, 128)):
        s.ellipse(x, y, 8, 6, '#5a3418', 'none', 0)
    s.hl(92, 84, 22, 10, -20, 0.4)


def bak_donut(s):
    ring = 'M28 132a100 92 0 1 0 200 0a100 92 0 1 0 -200 0ZM96 128a32 26 0 1 1 64 0a32 26 0 1 1 -64 0Z'
    s.path(ring, '~#d8964c', None, 6, 'fill-rule="evenodd"')
    icing = ('M42 126C40 82 84 50 128 50C176 50 218 80 214 126C212 150 200 150 196 166C190 178 176 162 166 176'
             'C156 190 140 172 128 182C114 190 104 172 90 178C76 182 70 164 58 162C46 158 44 146 42 126Z'
             'M94 126a34 28 0 1 1 68 0a34 28 0 1 1 -68 0Z')
    s.path(icing, '~#ff7ab8', None, 6, 'fill-rule="evenodd"')
    rnd = random.Random(7)
    cols = ['#ffffff', '#ffe14d', '#4fc3ff', '#7bd36a', '#ff9a3c']
    for i in range(18):
        a = i * 20 + rnd.uniform(-6, 6)
        rr = rnd.uniform(54, 74)
        x = 128 + rr * 1.2 * math.cos(math.radians(a))
        y = 120 + rr * 0.85 * math.sin(math.radians(a))
        ang = rnd.uniform(0, 180)
        s.line('M%s %sl%s %s' % (n(x), n(y), n(10 * math.cos(math.radians(ang))), n(10 * math.sin(math.radians(ang)))),
               cols[i % len(cols)], 6)
    s.hl(78, 80, 22, 10, -30, 0.5)


def bak_cookie(s):
    s.path('M128 30C180 28 228 70 226 128C228 184 182 228 128 226C72 228 30 184 30 128C28 70 74 28 128 30Z',
           '~#e6b066')
    for x, y, r in ((92, 86, 13), (160, 82, 11), (120, 132, 14), (180, 140, 12), (84, 162, 12), (138, 186, 13),
                    (170, 196, 8), (64, 118, 8)):
        s.circle(x, y, r, '#6b3e1f', '#4a2912', 3)
    s.hl(84, 70, 22, 10, -35, 0.4)


def bak_cake(s):
    s.rect(30, 214, 196, 18, '#dfe6ee', 9)
    s.path('M44 150L44 206Q44 216 56 216L200 216Q212 216 212 206L212 150Z', '~#f7d9a6')
    s.rect(44, 174, 168, 12, '#ff7aa8', 0, 'none', 0)
    s.path('M62 102L62 150L194 150L194 102Z', '~#f7d9a6')
    s.path('M40 150Q40 138 52 138L204 138Q216 138 216 150Q216 166 200 160Q192 176 178 162Q166 176 152 162'
           'Q140 176 128 162Q116 176 104 162Q92 176 78 162Q64 176 56 160Q40 166 40 150Z', '~#ff8fb8')
    s.path('M58 98Q58 86 70 86L186 86Q198 86 198 98Q198 112 184 108Q174 120 162 108Q150 120 140 108Q128 120 116 108'
           'Q106 120 94 108Q82 120 72 108Q58 112 58 98Z', '~#ff8fb8')
    s.circle(128, 66, 16, '~#e0202c')
    s.line('M128 52Q130 36 144 30', '#3f8a2a', 5)
    s.hl(72, 124, 8, 14, 0, 0.4)


def bak_pretzel(s):
    d = ('M128 76C100 34 30 44 34 112C38 178 96 206 128 206C160 206 218 178 222 112C226 44 156 34 128 76Z'
         'M70 172C112 150 154 118 128 76M186 172C144 150 102 118 128 76')
    s.line(d, '#6e3b16', 38)
    s.line(d, '#c97a34', 26)
    s.line('M50 96C60 60 100 56 118 80M138 80C156 56 196 60 206 96', '#e6a55c', 7, 0.8)
    for x, y in ((56, 132), (84, 62), (170, 60), (200, 130), (112, 120), (146, 122), (100, 196), (160, 196),
                 (128, 154)):
        s.rect(x - 4, y - 3, 8, 6, '#ffffff', 2, 'none', 0)


# --- dairy ------------------------------------------------------------------------------------------------------

def dai_milk(s):
    s.path('M70 92L186 92L186 226Q186 234 178 234L78 234Q70 234 70 226Z', '~#ffffff', '#8fa7c0')
    s.path('M70 92L92 44L164 44L186 92Z', '#e9f1fa', '#8fa7c0')
    s.path('M92 44L128 92L164 44', 'none', '#8fa7c0', 5)
    s.rect(104, 22, 48, 22, '#4f8ff7', 4)
    s.rect(70, 132, 116, 66, '#4f8ff7', 0, 'none', 0)
    s.path('M128 140C118 156 112 166 112 174C112 184 120 190 128 190C136 190 144 184 144 174C144 166 138 156 128 140Z',
           '#ffffff', 'none', 0)
    s.ellipse(94, 114, 12, 8, '#333a44', 'none', 0)
    s.ellipse(164, 218, 12, 8, '#333a44', 'none', 0)
    s.ellipse(90, 214, 8, 6, '#333a44', 'none', 0)
    s.path('M70 92L186 92L186 226Q186 234 178 234L78 234Q70 234 70 226Z', 'none', '#8fa7c0', 6)


def cheese(s, body='#ffc933'):
    s.path('M24 178L24 128L196 62L232 128L232 178Q232 194 216 194L40 194Q24 194 24 178Z', '~' + body)
    s.path('M24 128L196 62L232 128Z', shade(body, 1.25))
    for x, y, rx, ry in ((70, 160, 16, 12), (140, 150, 20, 16), (200, 168, 12, 10), (110, 182, 9, 6),
                         (170, 112, 10, 6), (120, 124, 8, 5)):
        s.ellipse(x, y, rx, ry, shade(body, 0.78), 'none', 0)
    s.path('M24 178L24 128L196 62L232 128L232 178Q232 194 216 194L40 194Q24 194 24 178Z', 'none',
           shade(body, 0.6), 6)
    s.line('M24 128L232 128', shade(body, 0.6), 5)


def dai_cheese(s):
    cheese(s)


def dai_yogurt(s):
    s.path('M56 90L80 226Q82 234 92 234L164 234Q174 234 176 226L200 90Z', '~#ffffff', '#c9a5c6')
    s.path('M64 132L192 132L184 186L72 186Z', '#ffb3d1', 'none', 0)
    s.circle(128, 158, 16, '#f0304a', 'none', 0)
    s.path('M118 144L128 136L138 144', 'none', '#3fae36', 5)
    s.path('M56 90L80 226Q82 234 92 234L164 234Q174 234 176 226L200 90Z', 'none', '#c9a5c6', 6)
    s.path('M42 90Q42 74 58 74L198 74Q214 74 214 90Q214 100 198 100L58 100Q42 100 42 90Z', '~#d9dee6')
    s.path('M200 78Q226 60 236 80Q224 96 206 92Z', '#c5ccd6')
    s.hl(88, 170, 8, 30, 0, 0.6)


def dai_butter(s):
    s.ellipse(128, 196, 108, 32, '~#7fc4ff')
    s.path('M60 110L166 88L214 116L214 166L108 188L60 160Z', '~#ffe680')
    s.path('M60 110L166 88L214 116L108 138Z', '#fff3b0', '#c9a530')
    s.path('M108 138L108 188', 'none', '#c9a530', 5)
    s.path('M60 110L166 88L214 116L214 166L108 188L60 160Z', 'none', '#c9a530', 6)
    s.path('M80 112L170 94', 'none', '#ffffff', 5, 'stroke-opacity="0.7"')


def dai_eggs(s):
    for x, y in ((78, 118), (128, 110), (178, 118)):
        s.ellipse(x, y, 30, 38, '~#f5d7b4')
        s.hl(x - 10, y - 14, 7, 11, -15, 0.7)
    s.path('M26 136Q26 128 36 128L220 128Q230 128 230 136L216 212Q214 222 204 222L52 222Q42 222 40 212Z', '~#b9d5f0')
    for x in (78, 128, 178):
        s.path('M%d 136Q%d 176 %d 136' % (x - 34, x, x + 34), 'none', '#8fb2d4', 5)
    s.ellipse(128, 192, 40, 16, '#ffffff', '#8fb2d4', 4)
    s.ellipse(128, 192, 12, 9, '#ffd33b', 'none', 0)


def dai_cream(s):
    s.path('M96 64L160 64L160 86Q196 104 196 150L196 220Q196 234 182 234L74 234Q60 234 60 220L60 150Q60 104 96 86Z',
           '~#ffffff', '#c9a0b4')
    s.rect(92, 30, 72, 38, '~#ff7ab8', 8)
    s.rect(60, 132, 136, 84, '#ffc2d9', 0, 'none', 0)
    s.path('M84 206Q78 184 100 178Q94 158 116 154Q116 132 136 138Q158 134 156 156Q178 160 170 180Q186 198 166 206Z',
           '#ffffff', '#d0709a', 5)
    s.path('M104 184Q128 170 150 182M118 160Q132 152 144 160', 'none', '#d0709a', 4)
    s.path('M96 64L160 64L160 86Q196 104 196 150L196 220Q196 234 182 234L74 234Q60 234 60 220L60 150Q60 104 96 86Z',
           'none', '#a9b9c9', 6)
    s.hl(82, 126, 8, 20, 10, 0.7)


def dai_icecream(s):
    s.path('M82 128L128 240L174 128Z', '~#f0b260')
    def edge(t, right):
        return (174 - 46 * t, 128 + 112 * t) if right else (82 + 46 * t, 128 + 112 * t)
    for t in (0.0, 0.22, 0.44):
        for right in (False, True):
            a, b = edge(t, right), edge(t + 0.32, not right)
            s.line('M%s %sL%s %s' % (n(a[0]), n(a[1]), n(b[0]), n(b[1])), '#c98538', 4)
    s.path('M82 128L128 240L174 128Z', 'none', '#b87430', 6)
    s.circle(128, 112, 48, '~#8a5230')
    s.path('M78 124Q82 144 100 132Q112 148 128 134Q144 148 156 132Q174 144 178 124', 'none', '#6e3f22', 5)
    s.circle(128, 64, 44, '~#ff8fc2')
    s.path('M86 80Q92 96 108 86Q118 100 128 88Q140 100 150 86Q166 96 170 80', 'none', '#e0679e', 5)
    s.circle(128, 22, 13, '~#e0202c')
    s.hl(108, 50, 12, 8, -30, 0.6)
    s.hl(106, 100, 10, 6, -30, 0.35)


def dai_juice(s):
    s.path('M60 62L178 62L178 232L60 232Z', '~#ff9a2e')
    s.path('M178 62L206 44L206 212L178 232Z', '#e07a12', '#a85a0e')
    s.path('M60 62L88 44L206 44L178 62Z', '#ffc070', '#a85a0e')
    s.line('M160 52L176 6L196 10', '#ffffff', 12)
    s.line('M160 52L176 6L196 10', '#ff5fa2', 7)
    s.circle(119, 150, 42, '#ffd23a', '#e08a12', 5)
    for a in range(0, 360, 60):
        s.line('M119 150l%s %s' % (n(36 * math.cos(math.radians(a))), n(36 * math.sin(math.radians(a)))),
               '#fff2b0', 4)
    s.circle(119, 150, 8, '#fff2b0', 'none', 0)
    s.path('M120 100Q128 80 150 84Q144 102 120 100Z', LEAF, '#3d8a2a', 4)
    s.hl(76, 120, 6, 30, 0, 0.5)


# --- pantry -----------------------------------------------------------------------------------------------------

def pan_cereal(s):
    s.path('M62 34L176 34L176 232L62 232Z', '~#ff5a4a')
    s.path('M176 34L204 22L204 216L176 232Z', '#d83a2c', '#9a2a20')
    s.path('M62 34L90 22L204 22L176 34Z', '#ff8e80', '#9a2a20')
    s.rect(74, 48, 90, 34, '#ffe14d', 8)
    s.line('M88 66L150 66', '#ff5a4a', 8)
    s.path('M76 160Q76 212 119 212Q162 212 162 160Z', '#ffffff', '#8aa0b8', 5)
    for x, y in ((92, 154), (108, 146), (124, 154), (140, 146), (152, 156), (116, 160), (100, 162), (136, 160)):
        s.circle(x, y, 8, '#ffb13b', '#c77a16', 3)
    s.circle(140, 124, 12, '#ffe14d', '#c7a016', 3)
    s.path('M62 34L176 34L176 232L62 232Z', 'none', '#9a2a20', 6)


def pan_pasta(s):
    s.path('M56 40Q128 26 200 40L212 220Q128 236 44 220Z', '~#3f7fe8')
    s.path('M76 86Q128 76 180 86L184 190Q128 200 72 190Z', '#fff7dc', '#2b5bb0', 5)

    def bow(x, y, r):
        s.open('rotate(%d %d %d)' % (r, x, y))
        s.path('M%d %dL%d %dL%d %dL%d %dZ' % (x - 22, y - 14, x, y, x - 22, y + 14, x - 26, y),
               '#ffcc3a', '#c7901a', 3)
        s.path('M%d %dL%d %dL%d %dL%d %dZ' % (x + 22, y - 14, x, y, x + 22, y + 14, x + 26, y),
               '#ffcc3a', '#c7901a', 3)
        s.ellipse(x, y, 6, 8, '#f0b020', '#c7901a', 3)
        s.close()

    bow(106, 116, -10)
    bow(156, 122, 15)
    bow(124, 160, 5)
    s.rect(92, 44, 72, 22, '#ffe14d', 6)
    s.hl(66, 130, 6, 40, 0, 0.4)


def pan_rice(s):
    s.path('M76 74Q60 140 52 200Q50 232 86 234L170 234Q206 232 204 200Q196 140 180 74Z', '~#f4ead2', '#b8a27a')
    s.path('M76 74Q92 40 104 60Q116 30 128 56Q140 30 152 60Q164 40 180 74Z', '#f4ead2', '#b8a27a')
    s.rect(72, 64, 112, 16, '#e0503a', 8)
    s.path('M78 150Q128 120 178 150Z', '#ffffff', '#9aa0aa', 4)
    s.path('M74 150L182 150Q178 208 128 208Q78 208 74 150Z', '~#4f9df5')
    s.line('M86 170Q128 182 170 170', '#ffffff', 5, 0.6)
    for i, (x, y) in enumerate(((106, 142), (122, 136), (138, 136), (152, 142), (114, 146), (130, 144),
                                 (146, 146))):
        s.ellipse(x, y, 3.5, 6, '#ffffff', '#9aa0aa', 1.5, (i * 37) % 180)
    s.hl(84, 150, 7, 34, 5, 0.5)


def can(s, label, rim='#c8cfd8'):
    s.path('M62 58L194 58L194 214Q194 230 128 230Q62 230 62 214Z', '~' + rim)
    s.path('M62 88L194 88L194 196L62 196Z', '~' + label, shade(label, 0.6))
    s.ellipse(128, 58, 66, 18, '~#e8edf2', '#8e98a4')
    s.ellipse(128, 58, 50, 11, 'none', '#aab3be', 4)
    s.line('M62 74Q128 92 194 74M62 206Q128 224 194 206', '#9aa4b0', 4)
    s.hl(80, 140, 7, 40, 0, 0.5)


def pan_beans(s):
    can(s, '#3fb35a')
    s.ellipse(128, 142, 46, 34, '#ffffff', '#2d8a44', 4)
    for x, y, r in ((110, 134, -20), (136, 130, 15), (150, 150, -10), (120, 154, 25), (132, 146, 0)):
        s.ellipse(x, y, 11, 7, '#d4502c', '#8e2e14', 2.5, r)


def pan_soup(s):
    can(s, '#e63a3a')
    s.path('M88 138Q88 176 128 176Q168 176 168 138Z', '#ffffff', '#9a2424', 4)
    s.ellipse(128, 138, 40, 8, '#ff9a3c', '#9a2424', 3)
    for x in (110, 128, 146):
        s.line('M%d 126q-6 -8 0 -14t0 -14' % x, '#ffffff', 4)


def jar(s, content, lid, label):
    s.path('M70 86Q58 96 58 120L58 212Q58 232 80 232L176 232Q198 232 198 212L198 120Q198 96 186 86Z', '~' + content,
           shade(content, 0.55))
    s.rect(66, 52, 124, 40, '~' + lid, 10)
    s.rect(74, 130, 108, 72, '~' + label, 14, shade(label, 0.6), 4)
    s.hl(74, 140, 6, 40, 0, 0.55)


def pan_jam(s):
    jar(s, '#c81e3c', '#ffffff', '#fff2cf')
    s.path('M58 58Q60 40 80 40L176 40Q196 40 198 58L208 92Q196 84 184 94Q172 84 160 94Q148 84 136 94Q124 84 112 94'
           'Q100 84 88 94Q76 84 64 94Q52 86 48 92Z', '#ffffff', '#c22a3a', 5)
    for i in range(5):
        for j in range(2):
            s.rect(66 + i * 26 + j * 13, 46 + j * 16, 13, 14, '#ff5a6a', 0, 'none', 0, 'fill-opacity="0.8"')
    s.line('M60 84Q128 100 196 84', '#c22a3a', 6)
    s.path('M128 146C112 146 104 160 110 174C116 186 128 192 128 192C128 192 140 186 146 174C152 160 144 146 128 146Z',
           '#f0304a', '#a3142a', 3)
    s.path('M118 146L128 138L138 146', 'none', '#3fae36', 5)


def pan_honey(s):
    s.path('M80 84Q44 100 44 160Q44 232 128 232Q212 232 212 160Q212 100 176 84Z', '~#ffb31a', '#b3700a')
    s.rect(72, 50, 112, 34, '~#c98a3a', 10)
    s.path('M84 84Q88 104 98 100Q104 118 114 104Q122 126 132 104Q142 116 150 100Q162 108 170 84Z', '#ffc940', 'none',
           0)
    s.line('M84 84Q88 104 98 100Q104 118 114 104Q122 126 132 104Q142 116 150 100Q162 108 170 84', '#b3700a', 4)
    s.rect(86, 140, 84, 56, '#fff4d6', 12, '#b3700a', 4)
    s.path('M128 150L142 158L142 174L128 182L114 174L114 158Z', '#ffcc3a', '#b3700a', 3)
    s.line('M196 20L168 74', '#a0622c', 10)
    s.ellipse(166, 80, 14, 10, '#c98a3a', '#7a4a1c', 4, -60)
    s.hl(66, 146, 8, 28, 10, 0.55)


def pan_cookiebox(s):
    s.path('M40 100L216 100L216 220Q216 232 204 232L52 232Q40 232 40 220Z', '~#3fa9f5')
    for x, y in ((84, 96), (128, 86), (172, 96)):
        s.circle(x, y, 32, '~#e6b066')
        for dx, dy in ((-10, -6), (8, -12), (4, 8), (-12, 10)):
            s.circle(x + dx, y + dy, 4.5, '#6b3e1f', 'none', 0)
    s.path('M40 100L216 100L216 220Q216 232 204 232L52 232Q40 232 40 220Z', '~#3fa9f5')
    s.path('M32 106Q32 96 42 96L214 96Q224 96 224 106L224 118L32 118Z', '#2a7fd0', '#1d5c98')
    s.circle(128, 174, 36, '#e6b066', '#a0682c', 4)
    for dx, dy in ((-14, -10), (10, -16), (6, 10), (-16, 12), (18, 4)):
        s.circle(128 + dx, 174 + dy, 5, '#6b3e1f', 'none', 0)
    s.hl(60, 150, 6, 24, 0, 0.45)


def pan_crackers(s):
    for dx, dy, r in ((-24, 12, -14), (18, 4, 8), (0, -14, -3)):
        s.open('rotate(%d %d %d)' % (r, 128 + dx, 128 + dy))
        x, y = 128 + dx - 62, 128 + dy - 62
        s.rect(x, y, 124, 124, '~#f2c45a', 16)
        for i in range(3):
            for j in range(3):
                s.circle(x + 32 + i * 30, y + 32 + j * 30, 4.5, '#c98a24', 'none', 0)
        s.close()
    s.hl(92, 90, 18, 8, -20, 0.45)


def pan_peanut(s):
    jar(s, '#b36a2c', '#e63a3a', '#fff2cf')
    s.path('M104 166C98 146 116 140 124 150C132 158 138 152 146 150C160 146 166 164 156 176C148 184 138 176 130 180'
           'C120 186 108 184 104 166Z', '#e0b070', '#9a6a2c', 4)
    for x, y in ((116, 160), (128, 166), (146, 162)):
        s.circle(x, y, 2.5, '#9a6a2c', 'none', 0)


# --- rotten -----------------------------------------------------------------------------------------------------

def spots(s, pts, col='#5a4a2a', op=0.85):
    for x, y, r in pts:
        s.circle(x, y, r, col, 'none', 0, 'fill-opacity="%s"' % n(op))


def rot_apple(s):
    apple(s, '#a8743c', '#8a8a3a', '#5e3c1e', droop=True)
    spots(s, ((92, 150, 16), (160, 124, 12), (140, 182, 20), (180, 168, 9)))
    s.path('M100 196q10 6 20 0q10 6 20 0', 'none', '#5a3c1c', 4)
    fly(s, 200, 60)
    stink(s, 44, 90)


def rot_banana(s):
    banana_shape(s, '#8a6a2a', '#3a2a1a', 26, -10, -8)
    banana_shape(s, '#9a7a32', '#3a2a1a', -4, 8, 0)
    spots(s, ((84, 120, 9), (110, 160, 11), (150, 186, 8), (70, 96, 6), (176, 196, 7), (128, 176, 6)),
          '#2a1e10', 0.9)
    fly(s, 190, 70)
    stink(s, 200, 150)


def rot_tomato(s):
    tomato(s, '#a8503a', '#6e7a36', spots=True)
    s.path('M70 120q10 8 20 0M150 170q10 8 20 0M110 190q8 6 16 0', 'none', '#6a2a1a', 4)
    s.path(rounded_star_d(128, 70, 34, 12, 5, -80), '~#7a7a3a')
    for x, y, r in ((96, 160, 20), (170, 122, 16)):
        s.circle(x, y, r, '#c8d8b0', '#8aa070', 3)
        s.circle(x - 4, y - 4, r * 0.4, '#e8f0d8', 'none', 0)
    fly(s, 204, 56)
    stink(s, 40, 86)


def mould(s, pts):
    for x, y, r in pts:
        s.circle(x, y, r, '#8fbf5a', '#5e8a34', 3)
        s.circle(x - r * 0.3, y - r * 0.3, r * 0.35, '#c2e08a', 'none', 0)


def rot_bread(s):
    bread(s, '#b88a4e')
    mould(s, ((82, 170, 22), (104, 150, 14), (170, 110, 18), (186, 176, 14), (150, 190, 10)))
    fly(s, 206, 40)
    stink(s, 50, 56)


def rot_cheese(s):
    cheese(s, '#d6b040')
    mould(s, ((70, 150, 18), (92, 170, 12), (196, 150, 16), (176, 104, 11)))
    fly(s, 60, 60)
    stink(s, 216, 52, 36)


def rot_fish(s):
    body = 'M42 128C70 78 150 72 190 118L232 82L226 128L232 174L190 138C150 184 70 178 42 128Z'
    s.path(body, '~#9ab86a', '#5e7a3a')
    s.path('M110 96Q130 74 150 92Z', '#7e9e50', '#5e7a3a', 4)
    for x in (118, 140, 162):
        s.path('M%d 112q10 16 0 32' % x, 'none', '#6e8a44', 4)
    s.line('M66 112L80 126M80 112L66 126', '#3a4a24', 5)
    s.path('M50 142q8 6 16 0', 'none', '#3a4a24', 4)
    spots(s, ((100, 140, 8), (176, 126, 6), (130, 150, 6)), '#6a7a3a', 0.8)
    fly(s, 72, 56)
    fly(s, 176, 44, 0.85)
    stink(s, 120, 66, 34)
    s.line('M60 62q14 -16 28 0t28 0', '#444455', 2.5, 0.6, 'stroke-dasharray="4 6"')


GROCERIES = [
    'prd_apple', 'prd_banana', 'prd_carrot', 'prd_tomato', 'prd_broccoli', 'prd_grapes', 'prd_pear', 'prd_melon',
    'bak_bread', 'bak_baguette', 'bak_croissant', 'bak_muffin', 'bak_donut', 'bak_cookie', 'bak_cake', 'bak_pretzel',
    'dai_milk', 'dai_cheese', 'dai_yogurt', 'dai_butter', 'dai_eggs', 'dai_cream', 'dai_icecream', 'dai_juice',
    'pan_cereal', 'pan_pasta', 'pan_rice', 'pan_beans', 'pan_soup', 'pan_jam', 'pan_honey', 'pan_cookiebox',
    'pan_crackers', 'pan_peanut',
    'rot_apple', 'rot_banana', 'rot_tomato', 'rot_bread', 'rot_cheese', 'rot_fish',
]


def draw(name, size=256):
    s = Svg(size, size)
    if size != 256:
        s.open('scale(%s)' % n(size / 256.0))
    globals()[name](s)
    if size != 256:
        s.close()
    return s

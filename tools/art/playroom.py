"""Pictures of the physical free-play room: wall and floor, a counter, a toy car on its shelf, a cloud,
a crayon and a sheet of drawing paper."""

from pieces import counter, floor
from svgkit import Svg, shade

PLAYROOM = []


def piece(rel, w, h):
    def wrap(fn):
        PLAYROOM.append((rel, w, h, fn))
        return fn
    return wrap


def all_playroom():
    out = []
    for rel, w, h, fn in PLAYROOM:
        s = Svg(w, h)
        fn(s)
        out.append((rel, s))
    return out


@piece('playroom/room_bg', 1920, 1080)
def room_bg(s):
    s.rect(0, 0, 1920, 900, '|#fff4dc|#ffe3b8', 0, 'none', 0)
    for x in range(0, 1920, 160):
        s.rect(x, 0, 80, 900, '#ffffff', 0, 'none', 0, 'fill-opacity="0.25"')
    s.rect(0, 880, 1920, 20, '#c98a52', 0, 'none', 0)
    floor(s, 1920, 900, 1080, '#e7c79a', '#d4ad78')
    # a window with sky, where the cloud drifts
    s.rect(1130, 90, 620, 300, '|#8fd3ff|#cdeeff', 24, '#b07840', 14)
    s.line('M1440 90L1440 390M1130 240L1750 240', '#b07840', 10)


@piece('playroom/counter', 900, 300)
def play_counter(s):
    counter(s, 900, 300, 0, '#5fb3a9', '#fdf3e1')


@piece('playroom/shelf', 900, 40)
def shelf(s):
    s.rect(4, 4, 892, 32, '~#c98a52', 10, shade('#c98a52', 0.6), 5)


@piece('playroom/toy_car', 160, 100)
def toy_car(s):
    s.path('M14 70L14 52Q14 40 28 38L48 36L66 14Q70 10 78 10L112 10Q120 10 124 16L138 36Q150 38 150 52L150 70Z',
           '~#ff5a5a')
    s.rect(72, 18, 24, 20, '#cdeeff', 5, '#5a5a5a', 3)
    s.rect(102, 18, 22, 20, '#cdeeff', 5, '#5a5a5a', 3)
    for x in (44, 120):
        s.circle(x, 74, 18, '#3a3a3a')
        s.circle(x, 74, 7, '#d0d0d0', 'none', 0)
    s.hl(60, 46, 20, 6)


@piece('playroom/cloud', 220, 120)
def cloud(s):
    s.path('M40 100Q8 100 10 76Q12 54 40 54Q44 24 78 22Q104 20 118 40Q132 18 162 26Q190 34 186 62'
           'Q212 66 210 86Q208 104 184 104Z', '#ffffff', '#bcdcf0', 5)


@piece('playroom/crayon', 60, 200)
def crayon(s):
    s.path('M30 6L46 44L14 44Z', '#3a7bd5', shade('#3a7bd5', 0.6), 4)
    s.rect(12, 44, 36, 150, '~#3a7bd5', 6)
    s.rect(12, 80, 36, 14, '#ffffff', 0, 'none', 0, 'fill-opacity="0.6"')
    s.rect(12, 150, 36, 14, '#ffffff', 0, 'none', 0, 'fill-opacity="0.6"')


@piece('playroom/paper', 480, 340)
def paper(s):
    s.rect(8, 8, 464, 324, '#fffdf6', 10, '#c8b89a', 5)
    for y in range(60, 330, 44):
        s.line('M24 %dL456 %d' % (y, y), '#9ad0ff', 2, 0.5)

"""The game's characters: customers, cashiers, the clerk, the chef and the lobby helpers.
Every character is drawn from one kit (round head, big eyes, soft clothes) so they look like one family.
Where a tween swings an arm, the arm is a picture of its own (`<name>_arm`) with its shoulder at the
picture's top centre, so the arm's node can rotate around that pivot."""

import math

from svgkit import Svg, shade

PEOPLE = []

SKINS = ['#f6cfae', '#d9a27a', '#a8704a', '#f1c19a', '#8d5a3b']


def person(rel, w, h):
    def wrap(fn):
        PEOPLE.append((rel, w, h, fn))
        return fn
    return wrap


def all_people():
    out = []
    for rel, w, h, fn in PEOPLE:
        s = Svg(w, h)
        fn(s)
        out.append((rel, s))
    return out


# --- kit ---------------------------------------------------------------------------------------------------------

def head(s, cx, cy, r, skin, hair, style, smile=True, mouth_open=False):
    """A round friendly face; style is one of 'bob', 'bun', 'curly', 'short', 'pony', 'cap'."""
    if style == 'bob':
        s.path('M%d %d Q%d %d %d %d Q%d %d %d %d Z' % (cx - r * 1.12, cy + r * 0.55, cx, cy - r * 1.6,
                                                       cx + r * 1.12, cy + r * 0.55, cx, cy + r * 0.2,
                                                       cx - r * 1.12, cy + r * 0.55), '~' + hair)
    elif style == 'pony':
        s.ellipse(cx + r * 1.05, cy + r * 0.1, r * 0.35, r * 0.7, '~' + hair, rot=-20)
    elif style == 'curly':
        for i in range(9):
            ang = -170 + i * 20
            x = cx + r * 0.98 * math.cos(math.radians(ang))
            y = cy - r * 0.15 + r * 0.98 * math.sin(math.radians(ang))
            s.circle(x, y, r * 0.34, '~' + hair)
    elif style == 'bun':
        s.circle(cx, cy - r * 1.15, r * 0.42, '~' + hair)
    # ears and face
    s.circle(cx - r * 0.96, cy + r * 0.08, r * 0.2, skin)
    s.circle(cx + r * 0.96, cy + r * 0.08, r * 0.2, skin)
    s.circle(cx, cy, r, '~' + skin)
    # fringe
    if style in ('bob', 'bun', 'pony', 'short'):
        s.path('M%d %d Q%d %d %d %d Q%d %d %d %d Q%d %d %d %d Z'
               % (cx - r * 0.98, cy - r * 0.05, cx - r * 0.9, cy - r * 1.12, cx, cy - r * 1.02,
                  cx + r * 0.9, cy - r * 1.12, cx + r * 0.98, cy - r * 0.05,
                  cx + r * 0.2, cy - r * 0.78, cx - r * 0.98, cy - r * 0.05), '~' + hair)
    elif style == 'curly':
        s.path('M%d %d Q%d %d %d %d Q%d %d %d %d Z'
               % (cx - r * 0.95, cy - r * 0.2, cx, cy - r * 1.25, cx + r * 0.95, cy - r * 0.2,
                  cx, cy - r * 0.62, cx - r * 0.95, cy - r * 0.2), '~' + hair)
    elif style == 'cap':
        s.path('M%d %d Q%d %d %d %d Z' % (cx - r * 1.0, cy - r * 0.25, cx, cy - r * 1.45, cx + r * 1.0,
                                          cy - r * 0.25), '~' + hair)
        s.rect(cx - r * 0.2, cy - r * 0.42, r * 1.5, r * 0.22, shade(hair, 0.8), r * 0.1)
    # eyes with a shine, cheeks, smile
    for ex in (-0.36, 0.36):
        s.ellipse(cx + r * ex, cy + r * 0.05, r * 0.13, r * 0.17, '#2b2233', 'none', 0)
        s.circle(cx + r * ex + r * 0.04, cy - r * 0.02, r * 0.05, '#ffffff', 'none', 0)
    s.ellipse(cx - r * 0.58, cy + r * 0.38, r * 0.16, r * 0.1, '#ff8fa3', 'none', 0, 0, 'fill-opacity="0.6"')
    s.ellipse(cx + r * 0.58, cy + r * 0.38, r * 0.16, r * 0.1, '#ff8fa3', 'none', 0, 0, 'fill-opacity="0.6"')
    if mouth_open:
        s.ellipse(cx, cy + r * 0.48, r * 0.2, r * 0.16, '#a5303f', '#6b1f2a', r * 0.05)
    elif smile:
        s.line('M%d %d Q%d %d %d %d' % (cx - r * 0.3, cy + r * 0.4, cx, cy + r * 0.68, cx + r * 0.3, cy + r * 0.4),
               '#6b1f2a', r * 0.08)


def torso(s, cx, top, w, h, shirt, collar=None):
    s.path('M%d %d Q%d %d %d %d L%d %d Q%d %d %d %d L%d %d Q%d %d %d %d Z'
           % (cx - w * 0.38, top, cx, top - h * 0.06, cx + w * 0.38, top,
              cx + w * 0.5, top + h, cx, top + h * 1.06, cx - w * 0.5, top + h,
              cx - w * 0.38, top, cx - w * 0.45, top + h * 0.02, cx - w * 0.38, top), '~' + shirt)
    if collar:
        s.path('M%d %d L%d %d L%d %d Z' % (cx - w * 0.16, top - 2, cx, top + h * 0.18, cx + w * 0.16, top - 2),
               collar)


def arm(s, x, y, length, thick, sleeve, skin, angle=0):
    """An arm hanging from the shoulder at (x, y), rotated by angle degrees (0 = straight down)."""
    s.open('rotate(%d %d %d)' % (angle, x, y))
    s.rect(x - thick / 2, y - thick * 0.3, thick, length * 0.62, '~' + sleeve, thick / 2)
    s.rect(x - thick * 0.38, y + length * 0.5, thick * 0.76, length * 0.38, skin, thick * 0.38)
    s.circle(x, y + length * 0.9, thick * 0.42, '~' + skin)
    s.close()


def legs(s, cx, top, h, gap, thick, pants, shoes, skirt=False, skin=None):
    if skirt:
        for dx in (-gap, gap):
            s.rect(cx + dx - thick * 0.4, top, thick * 0.8, h * 0.95, skin, thick * 0.4)
    else:
        for dx in (-gap, gap):
            s.rect(cx + dx - thick / 2, top - 10, thick, h * 0.95, '~' + pants, thick * 0.4)
    for dx in (-gap, gap):
        s.ellipse(cx + dx * 1.15, top + h * 0.96, thick * 0.85, thick * 0.38, '~' + shoes)


def shadow(s, cx, y, rx):
    s.ellipse(cx, y, rx, rx * 0.12, '#000000', 'none', 0, 0, 'fill-opacity="0.14"')


# --- customers: full body, 600x1000, pivot bottom centre --------------------------------------------------------

def customer(s, skin, hair, style, shirt, pants, shoes, skirt=False, bag=None):
    cx = 300
    shadow(s, cx, 985, 170)
    legs(s, cx, 720, 260, 58, 74, pants, shoes, skirt, skin)
    if skirt:
        s.path('M%d 560 L%d 560 L%d 790 Q%d 810 %d 790 Z' % (cx - 120, cx + 120, cx + 170, cx, cx - 170), '~' + pants)
    arm(s, cx - 150, 440, 300, 62, shirt, skin, 14)
    arm(s, cx + 150, 440, 300, 62, shirt, skin, -14)
    torso(s, cx, 420, 300, 330 if not skirt else 200, shirt, shade(shirt, 1.4))
    if bag:
        s.path('M%d 700 Q%d 620 %d 700' % (cx + 150, cx + 190, cx + 230), 'none', shade(bag, 0.6), 10)
        s.rect(cx + 130, 700, 120, 130, '~' + bag, 18)
    s.rect(cx - 34, 370, 68, 70, skin, 20)
    head(s, cx, 260, 150, skin, hair, style)


@person('characters/customer_0', 600, 1000)
def customer_0(s):
    customer(s, SKINS[0], '#7a4a26', 'bob', '#4fb6e8', '#3d5a99', '#e8554e', bag='#f7c948')


@person('characters/customer_1', 600, 1000)
def customer_1(s):
    customer(s, SKINS[2], '#2b1d16', 'curly', '#f28cb8', '#8e5cc9', '#ffffff', skirt=True)


@person('characters/customer_1_mouth', 80, 60)
def customer_1_mouth(s):
    s.ellipse(40, 30, 30, 22, '#a5303f', '#6b1f2a', 6)
    s.ellipse(40, 40, 16, 8, '#ff8fa3', 'none', 0)


@person('characters/customer_2', 600, 1000)
def customer_2(s):
    customer(s, SKINS[1], '#e0b040', 'short', '#6ccf6a', '#f08a3c', '#4a4a6a')


# --- counter characters: upper body, 520x640, Body + Arm --------------------------------------------------------

def upper_body(s, skin, hair, style, shirt, apron=None):
    cx = 260
    torso(s, cx, 380, 360, 280, shirt, shade(shirt, 1.4))
    if apron:
        s.rect(cx - 110, 430, 220, 230, '~' + apron, 30)
        s.rect(cx - 60, 480, 120, 70, shade(apron, 0.9), 14)
    # the left arm stays on the body; the right one is its own picture
    arm(s, cx - 175, 400, 250, 66, shirt, skin, 18)
    s.rect(cx - 36, 330, 72, 70, skin, 20)
    head(s, cx, 220, 150, skin, hair, style)


def upper_arm(s, shirt, skin):
    # shoulder at the top centre of a 120x300 picture
    arm(s, 60, 30, 270, 66, shirt, skin, 0)


@person('characters/cashier_0', 520, 640)
def cashier_0(s):
    upper_body(s, SKINS[3], '#5a3320', 'pony', '#e8554e', '#ffffff')


@person('characters/cashier_0_arm', 120, 300)
def cashier_0_arm(s):
    upper_arm(s, '#e8554e', SKINS[3])


@person('characters/cashier_1', 520, 640)
def cashier_1(s):
    upper_body(s, SKINS[4], '#1d1410', 'short', '#3fa7d6', '#ffffff')


@person('characters/cashier_1_arm', 120, 300)
def cashier_1_arm(s):
    upper_arm(s, '#3fa7d6', SKINS[4])


@person('characters/clerk', 520, 640)
def clerk(s):
    upper_body(s, SKINS[1], '#2e8b57', 'cap', '#58b368', '#f2d16b')


@person('characters/clerk_arm', 120, 300)
def clerk_arm(s):
    upper_arm(s, '#58b368', SKINS[1])


@person('characters/guide_lady_arm', 120, 300)
def guide_lady_arm(s):
    upper_arm(s, '#f27aa8', '#f3c9a5')


# --- chef and lobby helpers ----------------------------------------------------------------------------------------

@person('characters/chef_portrait', 420, 520)
def chef_portrait(s):
    cx = 210
    torso(s, cx, 360, 320, 160, '#ffffff', '#e8554e')
    for y in (400, 450):
        s.circle(cx, y, 9, '#c9c9d6')
    s.rect(cx - 32, 300, 64, 70, SKINS[0], 20)
    head(s, cx, 220, 130, SKINS[0], '#8a5a34', 'short')
    s.path('M%d 240 Q%d 225 %d 250 Q%d 225 %d 240' % (cx - 60, cx - 30, cx, cx + 30, cx + 60), '#6b4225', None, 4)


@person('characters/chef_hat', 300, 240)
def chef_hat(s):
    for x, y, r in ((90, 110, 70), (150, 80, 80), (210, 110, 70)):
        s.circle(x, y, r, '~#ffffff', '#b9b9c9')
    s.rect(60, 140, 180, 80, '~#ffffff', 14, '#b9b9c9')


def bust(s, skin, hair, style, shirt):
    cx = 160
    torso(s, cx, 270, 260, 140, shirt, shade(shirt, 1.4))
    s.rect(cx - 28, 230, 56, 55, skin, 16)
    head(s, cx, 150, 110, skin, hair, style)


@person('characters/helper_0', 320, 420)
def helper_0(s):
    bust(s, SKINS[3], '#5a3320', 'pony', '#e8554e')


@person('characters/helper_1', 320, 420)
def helper_1(s):
    bust(s, SKINS[4], '#1d1410', 'short', '#3fa7d6')


@person('characters/helper_2', 320, 420)
def helper_2(s):
    bust(s, SKINS[1], '#b5651d', 'bun', '#9b6bd6')

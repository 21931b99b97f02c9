"""Small SVG drawing kit shared by the art generators: one outline style, soft gradient fills,
highlights, and a hand-made stroke font (the engine's SVG loader draws no <text>)."""

import math
import os

OUTLINE = 6  # outline width at 256 px


def hex_rgb(c):
    c = c.lstrip('#')
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(r, g, b):
    return '#%02x%02x%02x' % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def shade(c, f):
    """f < 1 darkens, f > 1 lightens towards white."""
    r, g, b = hex_rgb(c)
    if f <= 1:
        return rgb_hex(r * f, g * f, b * f)
    t = f - 1
    return rgb_hex(r + (255 - r) * t, g + (255 - g) * t, b + (255 - b) * t)


def n(v):
    s = ('%.1f' % v).rstrip('0').rstrip('.')
    return s if s != '-0' else '0'


class Svg:
    """Collects elements; fills named with a leading '~' become a soft radial gradient of that colour."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = {}
        self.body = []

    def paint(self, col):
        if col is None or col == 'none':
            return 'none'
        if col.startswith('~'):
            base = col[1:]
            gid = 'g' + base.lstrip('#')
            if gid not in self.defs:
                self.defs[gid] = ('<radialGradient id="%s" cx="0.38" cy="0.32" r="0.75">'
                                  '<stop offset="0" stop-color="%s"/><stop offset="0.55" stop-color="%s"/>'
                                  '<stop offset="1" stop-color="%s"/></radialGradient>'
                                  % (gid, shade(base, 1.35), base, shade(base, 0.86)))
            return 'url(#%s)' % gid
        if col.startswith('|'):
            # vertical linear gradient "|top|bottom"
            top, bottom = col[1:].split('|')
            gid = 'v' + top.lstrip('#') + bottom.lstrip('#')
            if gid not in self.defs:
                self.defs[gid] = ('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">'
                                  '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
                                  '</linearGradient>' % (gid, top, bottom))
            return 'url(#%s)' % gid
        return col

    @staticmethod
    def base_of(col):
        if col.startswith('~'):
            return col[1:]
        if col.startswith('|'):
            return col[1:].split('|')[1]
        return col

    def _style(self, fill, line, sw, extra):
        a = ['fill="%s"' % self.paint(fill)]
        if line is None and fill not in (None, 'none'):
            line = shade(self.base_of(fill), 0.6)
        if line and line != 'none' and sw:
            a.append('stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (line, n(sw)))
        if extra:
            a.append(extra)
        return ' '.join(a)

    def add(self, s):
        self.body.append(s)

    def path(self, d, fill, line=None, sw=OUTLINE, extra=''):
        self.add('<path d="%s" %s/>' % (d, self._style(fill, line, sw, extra)))

    def circle(self, cx, cy, r, fill, line=None, sw=OUTLINE, extra=''):
        self.add('<circle cx="%s" cy="%s" r="%s" %s/>' % (n(cx), n(cy), n(r), self._style(fill, line, sw, extra)))

    def ellipse(self, cx, cy, rx, ry, fill, line=None, sw=OUTLINE, rot=0, extra=''):
        t = ' transform="rotate(%s %s %s)"' % (n(rot), n(cx), n(cy)) if rot else ''
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s %s/>'
                 % (n(cx), n(cy), n(rx), n(ry), t, self._style(fill, line, sw, extra)))

    def rect(self, x, y, w, h, fill, rx=0, line=None, sw=OUTLINE, extra=''):
        self.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>'
                 % (n(x), n(y), n(w), n(h), n(rx), self._style(fill, line, sw, extra)))

    def line(self, d, col, sw, op=1.0, extra=''):
        o = ' stroke-opacity="%s"' % n(op) if op < 1 else ''
        self.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
                 'stroke-linejoin="round"%s %s/>' % (d, col, n(sw), o, extra))

    def hl(self, cx, cy, rx, ry, rot=-30, op=0.55):
        """White highlight."""
        self.ellipse(cx, cy, rx, ry, '#ffffff', 'none', 0, rot, 'fill-opacity="%s"' % n(op))

    def dark(self, d, op=0.14):
        """Soft shade (no outline)."""
        self.path(d, '#000000', 'none', 0, 'fill-opacity="%s"' % n(op))

    def group(self, transform, fn):
        self.add('<g transform="%s">' % transform)
        fn()
        self.add('</g>')

    def open(self, transform='', extra=''):
        t = ' transform="%s"' % transform if transform else ''
        self.add('<g%s%s>' % (t, (' ' + extra) if extra else ''))

    def close(self):
        self.add('</g>')

    def text(self, s, x, y, size, col, sw=None, outline=None, osw=None, anchor='middle', spacing=0.25):
        d = text_path(s, x, y, size, anchor, spacing)
        sw = sw if sw is not None else size * 0.16
        if outline:
            self.line(d, outline, osw if osw else sw * 1.9)
        self.line(d, col, sw)

    def render(self):
        defs = '<defs>%s</defs>' % ''.join(self.defs.values()) if self.defs else ''
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s%s</svg>\n'
                % (self.w, self.h, self.w, self.h, defs, ''.join(self.body)))


def circle_d(cx, cy, r):
    return 'M%s %sa%s %s 0 1 0 %s 0a%s %s 0 1 0 %s 0Z' % (n(cx - r), n(cy), n(r), n(r), n(2 * r), n(r), n(r), n(-2 * r))


def poly_d(pts, closed=True):
    s = 'M' + 'L'.join('%s %s' % (n(x), n(y)) for x, y in pts)
    return s + ('Z' if closed else '')


def star_pts(cx, cy, ro, ri, k=5, rot=-90):
    pts = []
    for i in range(2 * k):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180 / k)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_star_d(cx, cy, ro, ri, k=5, rot=-90):
    """Star with softened points (quadratic corners)."""
    pts = star_pts(cx, cy, ro, ri, k, rot)
    m = len(pts)
    d = ''
    for i in range(m):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % m]
        a = ((p0[0] + p1[0] * 3) / 4, (p0[1] + p1[1] * 3) / 4)
        b = ((p2[0] + p1[0] * 3) / 4, (p2[1] + p1[1] * 3) / 4)
        d += ('M' if i == 0 else 'L') + '%s %sQ%s %s %s %s' % (n(a[0]), n(a[1]), n(p1[0]), n(p1[1]), n(b[0]), n(b[1]))
    return d + 'Z'


# --- stroke font: glyphs on a 4 x 6 grid (y down), drawn as round-capped polylines --------------------------

def _ell(cx, cy, rx, ry, a0=0, a1=360, k=20):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / k)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / k))) for i in range(k + 1)]


GLYPHS = {
    'A': [[(0, 6), (2, 0), (4, 6)], [(0.7, 4), (3.3, 4)]],
    'B': [[(0, 3), (0, 0), (2.6, 0), (3.6, 0.8), (3.6, 2.2), (2.6, 3), (0, 3), (0, 6), (3, 6), (4, 5.1), (4, 3.9), (3, 3)]],
    'C': [_ell(2.2, 3, 2.2, 3, 40, 320)],
    'D': [[(0, 0), (0, 6), (2.2, 6), (4, 4.4), (4, 1.6), (2.2, 0), (0, 0)]],
    'E': [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    'F': [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    'G': [_ell(2.2, 3, 2.2, 3, 40, 350) + [(4.3, 3.3), (2.5, 3.3)]],
    'H': [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    'I': [[(2, 0), (2, 6)], [(1, 0), (3, 0)], [(1, 6), (3, 6)]],
    'J': [[(4, 0), (4, 4.6), (3, 6), (1, 6), (0, 4.8)]],
    'K': [[(0, 0), (0, 6)], [(4, 0), (0, 3.6)], [(1.4, 2.5), (4, 6)]],
    'L': [[(0, 0), (0, 6), (4, 6)]],
    'M': [[(0, 6), (0, 0), (2, 3.6), (4, 0), (4, 6)]],
    'N': [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    'O': [_ell(2, 3, 2.1, 3)],
    'P': [[(0, 6), (0, 0), (3, 0), (4, 0.9), (4, 2.1), (3, 3), (0, 3)]],
    'Q': [_ell(2, 3, 2.1, 3), [(2.6, 4.4), (4.2, 6.2)]],
    'R': [[(0, 6), (0, 0), (3, 0), (4, 0.9), (4, 2.1), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    'S': [[(4, 0.8), (3, 0), (1, 0), (0, 0.9), (0, 2.1), (1, 3), (3, 3), (4, 3.9), (4, 5.1), (3, 6), (1, 6), (0, 5.2)]],
    'T': [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    'U': [[(0, 0), (0, 4.6), (1, 6), (3, 6), (4, 4.6), (4, 0)]],
    'V': [[(0, 0), (2, 6), (4, 0)]],
    'W': [[(0, 0), (1, 6), (2, 2.4), (3, 6), (4, 0)]],
    'X': [[(0, 0), (4, 6)], [(4, 0), (0, 6)]],
    'Y': [[(0, 0), (2, 3), (4, 0)], [(2, 3), (2, 6)]],
    'Z': [[(0, 0), (4, 0), (0, 6), (4, 6)]],
    '!': [[(2, 0), (2, 4)], [(2, 5.9), (2, 5.95)]],
    '.': [[(2, 5.9), (2, 5.95)]],
    '$': [[(3.8, 1.2), (3, 0.6), (1, 0.6), (0.2, 1.4), (0.2, 2.3), (1, 3), (3, 3), (3.8, 3.7), (3.8, 4.6),
           (3, 5.4), (1, 5.4), (0.2, 4.8)], [(2, -0.3), (2, 6.3)]],
    '0': [_ell(2, 3, 1.9, 3)],
    '1': [[(0.9, 1.3), (2.3, 0), (2.3, 6)], [(0.9, 6), (3.7, 6)]],
    '2': [[(0.1, 1.3), (1, 0.1), (3, 0.1), (4, 1.1), (4, 2.2), (0, 6), (4, 6)]],
    '3': [[(0.2, 0.8), (1, 0), (3, 0), (4, 0.9), (4, 2), (3, 2.9), (1.6, 2.9)],
          [(3, 2.9), (4, 3.9), (4, 5.1), (3, 6), (1, 6), (0, 5.2)]],
    '4': [[(3, 6), (3, 0), (0, 4.2), (4, 4.2)]],
    '5': [[(3.9, 0), (0.5, 0), (0.2, 2.8), (1.2, 2.4), (3, 2.4), (4, 3.4), (4, 5), (3, 6), (1, 6), (0, 5.2)]],
    '6': [[(3.7, 0.5), (2.8, 0), (1.2, 0), (0, 1.6), (0, 4.8), (1, 6), (3, 6), (4, 5), (4, 3.8), (3, 2.9),
           (1, 2.9), (0, 3.9)]],
    '7': [[(0, 0), (4, 0), (1.5, 6)]],
    '8': [_ell(2, 1.45, 1.6, 1.45), _ell(2, 4.35, 1.95, 1.65)],
    '9': [[(4 - x, 6 - y) for x, y in [(3.7, 0.5), (2.8, 0), (1.2, 0), (0, 1.6), (0, 4.8), (1, 6), (3, 6),
                                        (4, 5), (4, 3.8), (3, 2.9), (1, 2.9), (0, 3.9)]]],
    '+': [[(2, 1.5), (2, 4.5)], [(0.5, 3), (3.5, 3)]],
    '\u00a2': [_ell(2.2, 3.6, 1.9, 2.2, 45, 315), [(2, 0.4), (2, 6.6)]],
    '=': [[(0.5, 2.2), (3.5, 2.2)], [(0.5, 3.8), (3.5, 3.8)]],
    '-': [[(0.7, 3), (3.3, 3)]],
    ' ': [],
}
NARROW = {'!': 0.4, '.': 0.4, 'I': 0.6, '1': 0.85, '\u00a2': 0.9}


def text_width(s, size, spacing=0.25):
    u = size / 6.0
    w = 0
    for ch in s:
        w += (NARROW.get(ch, 1.0) * 4 + spacing * 4) * u
    return w - spacing * 4 * u


def text_path(s, x, y, size, anchor='middle', spacing=0.25):
    """Path data of text whose cap height is `size`, baseline at y (grid bottom)."""
    u = size / 6.0
    w = text_width(s, size, spacing)
    cx = x - w / 2 if anchor == 'middle' else (x - w if anchor == 'end' else x)
    top = y - size
    d = []
    for ch in s.upper():
        nw = NARROW.get(ch, 1.0)
        off = (nw * 4 - 4) / 2 * u
        for stroke in GLYPHS.get(ch, []):
            d.append('M' + 'L'.join('%s %s' % (n(cx + off + px * u), n(top + py * u)) for px, py in stroke))
        cx += (nw * 4 + spacing * 4) * u
    return ''.join(d)


def write(root, rel, svg):
    path = os.path.join(root, rel + '.svg')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(svg.render())
    return rel

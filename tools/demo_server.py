#!/usr/bin/env python3
"""A local web server for the demo content: the cross-promotion lists and their icons, and the pages the
game's links point at (store pages, privacy policy, terms). Standard library only; listens on 127.0.0.1.

Usage: tools/demo_server.py [--port 8765]
Then start ./play.sh in another terminal: the menu shows the cross-promotion banner and popup."""

import argparse
import http.server
import json
import math
import struct
import zlib

# name -> (size, background colour, foreground colour, shape)
ICONS = {
    'app_a': (180, (242, 120, 75), (255, 244, 214), 'star'),
    'app_b': (180, (86, 168, 120), (255, 255, 255), 'apple'),
    'app_c': (180, (90, 130, 214), (255, 226, 90), 'car'),
    'app_a_big': (512, (242, 120, 75), (255, 244, 214), 'star'),
    'app_b_big': (512, (86, 168, 120), (255, 255, 255), 'apple'),
}


def inside(shape, x, y):
    """Whether a point of the unit square (-1..1) lies inside the icon's figure."""
    if shape == 'star':
        r = math.hypot(x, y)
        a = math.atan2(y, x)
        edge = 0.38 + 0.3 * (0.5 + 0.5 * math.cos(5 * a + math.pi / 2))
        return r < edge
    if shape == 'apple':
        body = math.hypot(x * 1.05 + 0.0, y - 0.1) < 0.55
        leaf = math.hypot(x - 0.15, y + 0.62) < 0.16
        return body or leaf
    if shape == 'car':
        body = -0.7 < x < 0.7 and -0.05 < y < 0.3
        roof = -0.35 < x < 0.35 and -0.35 < y <= -0.05
        wheel = math.hypot(x + 0.4, y - 0.35) < 0.17 or math.hypot(x - 0.4, y - 0.35) < 0.17
        return body or roof or wheel
    return False


def icon_png(size, bg, fg, shape):
    rows = []
    corner = size * 0.18
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            # Rounded square: transparent outside the corners.
            cx = min(px, size - 1 - px)
            cy = min(py, size - 1 - py)
            if cx < corner and cy < corner and math.hypot(corner - cx, corner - cy) > corner:
                row += bytes((0, 0, 0, 0))
                continue
            x = (px + 0.5) / size * 2 - 1
            y = (py + 0.5) / size * 2 - 1
            row += bytes(fg + (255,)) if inside(shape, x * 1.3, y * 1.3) else bytes(bg + (255,))
        rows.append(bytes(row))
    raw = b''.join(rows)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')


def lists(base):
    def icon(img, app, store=''):
        return {'img': base + '/crosspromo/img/' + img, 'url': base + '/apps/' + app + '.html' + store}
    android = {
        'banners': [icon('app_a.png?raw=1', 'app_a'), icon('app_b.png?raw=1', 'app_b'), icon('app_c.png', 'app_c')],
        'popups': [icon('app_a_big.png?raw=1', 'app_a'), icon('app_b_big.png?raw=1', 'app_b')],
    }
    amazon = {k: [dict(e, url=e['url'] + '?store=amazon') for e in v] for k, v in android.items()}
    return {'/crosspromo/android.json': android, '/crosspromo/amazon.json': amazon}


PAGE = '<!doctype html><meta charset="utf-8"><title>{0}</title><h1>{0}</h1><p>{1}</p>'
PAGES = {
    '/apps/index.html': ('More games', 'The maker\'s other games would be listed here.'),
    '/apps/rate.html': ('Rate the game', 'The store page where grown-ups rate the game.'),
    '/apps/app_a.html': ('Star Bakery', 'A demo store page.'),
    '/apps/app_b.html': ('Apple Orchard', 'A demo store page.'),
    '/apps/app_c.html': ('Little Cars', 'A demo store page.'),
    '/legal/privacy.html': ('Privacy policy', 'The demo privacy policy.'),
    '/legal/terms.html': ('Terms of service', 'The demo terms of service.'),
}


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = 'demo'
    files = {}

    def do_GET(self):
        path = self.path.split('?', 1)[0]
        found = self.files.get(path)
        if found is None:
            self.send_error(404)
            return
        kind, body = found
        self.send_response(200)
        self.send_header('Content-Type', kind)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--port', type=int, default=8765)
    args = parser.parse_args()
    base = 'http://127.0.0.1:%d' % args.port
    files = {}
    for name, (size, bg, fg, shape) in ICONS.items():
        files['/crosspromo/img/%s.png' % name] = ('image/png', icon_png(size, bg, fg, shape))
    for path, doc in lists(base).items():
        files[path] = ('application/json', json.dumps(doc).encode())
    for path, (title, text) in PAGES.items():
        files[path] = ('text/html; charset=utf-8', PAGE.format(title, text).encode())
    if args.port != 8765:
        print('note: the demo content expects port 8765')
    Handler.files = files
    server = http.server.ThreadingHTTPServer(('127.0.0.1', args.port), Handler)
    print('demo server on %s (%d files); Ctrl-C to stop' % (base, len(files)))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()

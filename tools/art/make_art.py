#!/usr/bin/env python3
"""Writes the supermarket pictures (SVG) into content/sprites/. Rerunnable; standard library only.
Usage: tools/art/make_art.py [content folder]   (default: the content folder of this repository)"""

import os
import sys

sys.dont_write_bytecode = True

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import groceries  # noqa: E402
import people  # noqa: E402
import pieces  # noqa: E402
import places  # noqa: E402
import playroom  # noqa: E402
import props  # noqa: E402
from svgkit import write  # noqa: E402


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'content')
    root = os.path.join(content, 'sprites')
    made = []
    for name in groceries.GROCERIES:
        made.append(write(root, 'grocery/' + name, groceries.draw(name)))
    for module in (pieces, people, places, playroom, props):
        for rel, svg in getattr(module, 'all_' + module.__name__)():
            made.append(write(root, rel, svg))
    print('make_art: %d pictures written to %s' % (len(made), os.path.normpath(root)))


if __name__ == '__main__':
    main()

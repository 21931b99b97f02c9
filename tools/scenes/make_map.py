#!/usr/bin/env python3
"""Writes the store map of the incremental trip (content/scenes/Map.json) and its three aisle scenes
(AisleProduce, AisleBakery, AisleDairy). Standard library only; rerunnable.
Usage: tools/scenes/make_map.py [content folder]

The aisles are the quick shop's scene (FreeShop.json) with the incremental mode in place of the free one,
eight racks of their own aisle, and a home button back to the map, so that the rack groceries look and
answer taps exactly as in the quick shop. Rerun it after FreeShop.json changes."""

import copy
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_scenes import (banner, button, chainer, home_button, image, node, obj,  # noqa: E402
                         pulse, scene, scene_start, segment, stretch, text, tween, write)

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content')

# --- Map -----------------------------------------------------------------------------------------------------

# The scroller opens on the floor's left end, so on a 16:9 screen floor x -1200..720 shows first: all three
# lanes fit in it, clear of the guide (bottom left) and the checkout button (top right).
LANES = [('Produce', 'produce', 'AisleProduce', -600), ('Bakery', 'bakery', 'AisleBakery', -90),
         ('Dairy', 'dairy', 'AisleDairy', 420)]
MAP = 'Canvas/Main/MapContent/MapBoard'
ALERT = 'Canvas/Main/Alert'


def wiggle(tid='tw_press'):
    return tween('TweenScale', tid, [segment('m_scale', [0.92, 0.92], 0.08), segment('m_scale', [1, 1], 0.12, 'OutBack')])


def lane(name, aisle, scene_id, x):
    path = MAP + '/Lane_' + name
    return node('Lane_' + name, pos=(x, -50), size=(420, 700), comps=[
        image('map/map_lane_' + aisle),
        {'type': 'QGRIncrementalMapAisle', 'm_sceneId': scene_id, 'm_aisleId': aisle, 'm_fullMark': path + '/Full'}],
        children=[node('Full', pos=(160, 300), size=(170, 170), active=False, comps=[image('map/lane_done', hit=False)])])


def map_scene():
    board = node('MapBoard', size=(2400, 1080), comps=[
        # First on its node: the checkout button's binding calls the first component.
        {'type': 'QGRIncrementalMap', 'm_alert': ALERT}, obj()],
        children=[lane(*l) for l in LANES])
    content = node('MapContent', size=(2400, 1080), comps=[{'type': 'UIScrollable', 'm_reference': 'Canvas/Main/MapContent/Floor'}],
                   children=[
                       node('Floor', size=(2400, 1080), comps=[image('bg/bg_map_floor')]),
                       board,
                       node('YouAreHere', pos=(-350, -400), size=(160, 200), comps=[image('map/map_marker'), {'type': 'UIDraggable'}]),
                   ])
    checkout = node('CheckoutButton', pos=(-170, -140), size=(260, 200), anchorMin=[1, 1], anchorMax=[1, 1],
                    comps=[image('map/btn_checkout'), button(MAP, 'SelectCashier'), pulse('amb_pulse', 1.05, 0.8),
                           chainer('amb_pulse')])
    guide = node('Guide', pos=(200, 0), size=(300, 500), anchorMin=[0, 0], anchorMax=[0, 0], pivot=[0.5, 0], comps=[
        obj(), {'type': 'QGRLadyMap'}, image('characters/guide_lady', hit=False),
        tween('TweenRotation', 'amb_wave', [segment('m_rotation', 4, 0.6, 'InOutQuad'), segment('m_rotation', -4, 0.6, 'InOutQuad')],
              loop=(-1, 'Yoyo')),
        chainer('amb_wave')])
    panel = node('Panel', size=(900, 520), comps=[image('ui/alert_panel')], children=[
        node('Title', pos=(0, 170), size=(800, 90), comps=[text('', 60)]),
        node('Icon', pos=(-300, 20), size=(220, 132), comps=[image('aisle/cart_back', hit=False)],
             children=[node('Front', size=(220, 132), comps=[image('aisle/cart_front', hit=False)])]),
        node('Desc', pos=(110, 20), size=(580, 220), comps=[text('', 36, bold=False)]),
        # The map only ever asks for yes, so yes sits in the middle.
        node('Yes', pos=(0, -160), size=(240, 160), comps=[image('ui/btn_yes'), button(ALERT, 'OnYes')]),
        node('No', pos=(280, -160), size=(240, 160), comps=[image('ui/btn_no'), button(ALERT, 'OnNo')]),
    ])
    alert = stretch('Alert', comps=[
        {'type': 'UIAlert', 'm_title': ALERT + '/Panel/Title', 'm_desc': ALERT + '/Panel/Desc',
         'm_buttonYes': ALERT + '/Panel/Yes', 'm_buttonNo': ALERT + '/Panel/No'}],
        # A tap beside the panel answers it too: small fingers miss the button.
        children=[stretch('Dim', comps=[{'type': 'Image', 'color': [0, 0, 0, 0.5]}, button(ALERT, 'OnYes')]), panel])
    main = [
        # The floor's colours past its ends on screens taller or wider than it.
        node('BackdropTop', size=(0, 0), anchorMin=[0, 0.5], anchorMax=[1, 1],
             comps=[{'type': 'Image', 'raycastTarget': False, 'color': [1, 0.953, 0.878, 1]}]),
        node('BackdropFloor', size=(0, 0), anchorMin=[0, 0], anchorMax=[1, 0.5],
             comps=[{'type': 'Image', 'raycastTarget': False, 'color': [1, 0.878, 0.698, 1]}]),
        content,
        checkout,
        guide,
        home_button('Lobby'),
        alert,
        scene_start(banner(True)),
    ]
    return scene('map', main)


# --- Aisles --------------------------------------------------------------------------------------------------

AISLES = {
    'produce': ['prd_apple', 'prd_banana', 'prd_carrot', 'prd_tomato', 'prd_broccoli', 'prd_grapes', 'prd_pear', 'prd_melon'],
    'bakery': ['bak_bread', 'bak_baguette', 'bak_croissant', 'bak_muffin', 'bak_donut', 'bak_cookie', 'bak_cake', 'bak_pretzel'],
    'dairy': ['dai_milk', 'dai_cheese', 'dai_yogurt', 'dai_butter', 'dai_eggs', 'dai_cream', 'dai_icecream', 'dai_juice'],
}
# Wall colour above and below the shelves, past the ends of the wall on very wide screens.
FLOOR = [0.863, 0.796, 0.69, 1]  # the bottom tile colour of the aisle floor
BACKDROPS = {'produce': ([0.8, 0.92, 0.76, 1], FLOOR), 'bakery': ([0.98, 0.88, 0.72, 1], FLOOR),
             'dairy': ([0.78, 0.88, 0.98, 1], FLOOR)}
COLUMNS = [-1500, -500, 500, 1500]
FREE_ONLY = ('m_isRandomMaxItem', 'm_randomMaxItem', 'm_ladyGoodJob', 'm_postGroceryMode', 'm_startSound',
             'm_delayShopSound')


def child(n, name):
    for c in n.get('children', []):
        if c.get('name') == name:
            return c
    raise SystemExit('make_map: FreeShop.json has no node %s under %s' % (name, n.get('name')))


def find(root, path):
    n = root
    for part in path.split('/'):
        n = child(n, part)
    return n


def comp(n, kind):
    for c in n.get('components', []):
        if c['type'] == kind:
            return c
    raise SystemExit('make_map: node %s has no %s' % (n.get('name'), kind))


def retarget(value, old, new):
    """Every string in a copied subtree that names a path under `old` now names the same path under `new`."""
    if isinstance(value, str):
        return new + value[len(old):] if value == old or value.startswith(old + '/') else value
    if isinstance(value, list):
        return [retarget(v, old, new) for v in value]
    if isinstance(value, dict):
        return {k: retarget(v, old, new) for k, v in value.items()}
    return value


def aisle_scene(free, aisle):
    data = copy.deepcopy(free)
    canvas = data['roots'][0]
    main = child(canvas, 'Main')
    mode_node = child(main, 'AisleMode')
    wall = child(mode_node, 'Wall')
    top, floor = BACKDROPS[aisle]
    comp(child(main, 'BackdropTop'), 'Image')['color'] = top
    comp(child(main, 'BackdropFloor'), 'Image')['color'] = floor
    comp(child(main, 'BackLayer'), 'Image')['sprite'] = 'sprites/bg/aisle_back_' + aisle
    comp(wall, 'Image')['sprite'] = 'sprites/bg/aisle_wall_' + aisle

    free_mode = comp(mode_node, 'QGRGroceryMode')
    mode = {k: v for k, v in free_mode.items() if k not in FREE_ONLY}
    mode.update({'type': 'QGRIncrementalMode', 'm_aisleId': aisle, 'm_maxItem': 5, 'm_isUsingUsingStoreSound': False,
                 'm_customFinishSound': ''})
    mode_node['components'] = [mode if c is free_mode else c for c in mode_node['components']]
    mode_node['children'] = [c for c in mode_node['children'] if c.get('name') != 'LadyGoodJob']

    # Rows as the quick shop has them (its first two racks), four columns of two.
    racks = [c for c in wall.get('children', []) if c['name'].startswith('Rack_')]
    row_a, row_b = racks[0]['pos'][1], racks[1]['pos'][1]
    others = [c for c in wall.get('children', []) if not c['name'].startswith('Rack_')]
    base = 'Canvas/Main/AisleMode/Wall/'
    new_racks = []
    for k, grocery in enumerate(AISLES[aisle]):
        rack = retarget(copy.deepcopy(racks[0]), base + racks[0]['name'], base + 'Rack_%d' % k)
        rack['name'] = 'Rack_%d' % k
        rack['pos'] = [COLUMNS[k // 2], row_a if k % 2 == 0 else row_b]
        comp(rack, 'QGRGroceryRack')['m_id'] = grocery
        item = child(rack, 'Item')
        comp(item, 'Image')['sprite'] = 'sprites/grocery/' + grocery
        new_racks.append(rack)
    wall['children'] = new_racks + others

    home = child(main, 'HomeButton')
    comp(home, 'PtdNavigatorScene')['m_navSceneEvs'][0]['m_sceneId'] = 'Map'
    start = child(main, 'SceneStart')
    start['components'] = [c for c in start['components'] if c['type'] != 'QGRBannerToggle'] + [banner(False)]

    for root in data['roots']:
        if root.get('name') == 'GameController':
            comp(root, 'PtdGameController')['m_screenId'] = 'aisle_' + aisle
    return data


def write_scene(path, data):
    """One line per node, like the hand-made scenes, so that diffs stay readable."""
    def emit(n, depth, out, last):
        pad = '  ' * depth
        kids = n.get('children')
        head = {k: v for k, v in n.items() if k != 'children'}
        line = json.dumps(head, separators=(', ', ': '))
        if kids:
            out.append(pad + line[:-1] + ', "children": [')
            for i, c in enumerate(kids):
                emit(c, depth + 1, out, i == len(kids) - 1)
            out.append(pad + ']}' + ('' if last else ','))
        else:
            out.append(pad + line + ('' if last else ','))
    out = ['{"roots": [']
    for i, r in enumerate(data['roots']):
        emit(r, 1, out, i == len(data['roots']) - 1)
    out.append(']}')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write('\n'.join(out) + '\n')


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else CONTENT
    scenes = os.path.join(content, 'scenes')
    write(os.path.join(scenes, 'Map.json'), map_scene())
    with open(os.path.join(scenes, 'FreeShop.json')) as f:
        free = json.load(f)
    for aisle in AISLES:
        write_scene(os.path.join(scenes, 'Aisle%s.json' % aisle.capitalize()), aisle_scene(free, aisle))
    print('make_map: Map and the produce, bakery and dairy aisles written to %s' % os.path.normpath(scenes))


if __name__ == '__main__':
    main()

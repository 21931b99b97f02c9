#!/usr/bin/env python3
"""Writes the character templates (templates/characters/customer_0..2, cashier_0..1) and places them in the
Scanner and Cashier scenes through a QGRCharsSelector, as the scene starter's first controller.
Rerunnable: the scenes' places, selector and starter list are rewritten, everything else kept.
Usage: tools/scenes/characters.py   (run from the repository root)"""
import json
import os

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content')


def timing(seconds):
    return {'m_duration': {'m_min': seconds, 'm_max': seconds}}


def idle_scale(tid, amount, seconds):
    return {'type': 'TweenScale', 'm_tweenData': {'m_id': tid}, 'm_type': 'Node',
            'm_scaleData': [{'m_scale': [1, 1 + amount], 'm_tween': {'m_tweenType': 'To', 'm_easeType': 'InOutQuad',
                                                                  'm_timeData': timing(seconds)}}],
            'm_loopData': {'m_loopCount': -1, 'm_loopType': 'Yoyo'}}


def chainer(*ids):
    return {'type': 'TweenChainer', 'm_tweenerType': 'Simultaneous', 'm_playOnCreate': list(ids)}


def picture(sprite):
    return {'type': 'Image', 'sprite': 'sprites/characters/' + sprite, 'raycastTarget': False}


def customer(i):
    # The shopper seen across the counter: a bust whose lower edge the belt hides; breathes slowly.
    return {'root': {'name': 'customer_%d' % i, 'size': [320, 420], 'pivot': [0.5, 0],
                     'components': [picture('helper_%d' % i), idle_scale('amb_idle', 0.015, 1.4), chainer('amb_idle')]}}


def cashier(i):
    # Upper body behind the counter, pivot at the bottom; the right arm swings from its shoulder.
    wave = {'type': 'TweenRotation', 'm_tweenData': {'m_id': 'idlecashier'}, 'm_type': 'Node',
            'm_rotationData': [{'m_rotation': 12, 'm_tween': {'m_tweenType': 'To', 'm_easeType': 'InOutQuad',
                                                              'm_timeData': timing(0.9)}}],
            'm_loopData': {'m_loopCount': -1, 'm_loopType': 'Yoyo'}}
    arm = {'name': 'Arm', 'pos': [175, -80], 'size': [120, 300], 'pivot': [0.5, 0.9],
           'components': [picture('cashier_%d_arm' % i), wave, chainer('idlecashier')]}
    return {'root': {'name': 'cashier_%d' % i, 'size': [520, 640], 'pivot': [0.5, 0],
                     'components': [picture('cashier_%d' % i), idle_scale('amb_blink', 0.01, 1.8), chainer('amb_blink')],
                     'children': [arm]}}


def write(rel, doc):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        json.dump(doc, f, indent=1)
        f.write('\n')


# A fixed 1920x1080 frame in the middle, so that figures keep their place behind the counter on every shape.
PLACE = {'size': [1920, 1080]}


def place_in(parent, name, before):
    kids = [c for c in parent.get('children', []) if c.get('name') != name]
    at = next((i for i, c in enumerate(kids) if c.get('name') == before), 0)
    kids.insert(at, dict(name=name, **PLACE))
    parent['children'] = kids


def patch(scene, cashier_place, fields):
    path = os.path.join(CONTENT, 'scenes', scene + '.json')
    doc = json.load(open(path))
    canvas = doc['roots'][0]
    main = next(c for c in canvas['children'] if c['name'] == 'Main')
    checkout = next(c for c in main['children'] if c['name'] == 'Checkout')
    place_in(main, 'CustomerPlace', 'Checkout')
    if cashier_place == 'Checkout/CashierPlace':
        place_in(checkout, 'CashierPlace', checkout['children'][0]['name'])
    else:
        place_in(main, 'CashierPlace', 'Checkout')
    selector = {'type': 'QGRCharsSelector',
                'm_customers': ['templates/characters/customer_%d' % i for i in range(3)],
                'm_cashiers': ['templates/characters/cashier_%d' % i for i in range(2)],
                'm_customerPlace': 'Canvas/Main/CustomerPlace', 'm_cashierPlace': 'Canvas/Main/' + cashier_place}
    selector.update(fields)
    kids = [c for c in canvas['children'] if c.get('name') != 'CharsSelector']
    at = next(i for i, c in enumerate(kids) if c.get('name') == 'SceneStarter')
    kids.insert(at, {'name': 'CharsSelector', 'components': [selector]})
    canvas['children'] = kids
    starter = next(c for c in kids if c.get('name') == 'SceneStarter')['components'][0]
    objs = [o for o in starter['m_sceneControllerObjs'] if o != 'Canvas/CharsSelector']
    starter['m_sceneControllerObjs'] = ['Canvas/CharsSelector'] + objs
    with open(path, 'w') as f:
        json.dump(doc, f, indent=1)
        f.write('\n')


for i in range(3):
    write('templates/characters/customer_%d.json' % i, customer(i))
for i in range(2):
    write('templates/characters/cashier_%d.json' % i, cashier(i))
# Heights put each figure's lower edge under the belt or at the top of the cabinets in front of it.
patch('Scanner', 'Checkout/CashierPlace', {'m_customerScale': 1.3, 'm_cashierScale': 0.7, 'm_customerX': -1500,
                                           'm_customerY': 430, 'm_cashierX': -300, 'm_cashierY': 405})
patch('Cashier', 'CashierPlace', {'m_customerScale': 1.3, 'm_cashierScale': 0.8, 'm_customerX': -1150,
                                  'm_customerY': 330, 'm_cashierX': -317, 'm_cashierY': 308})
print('characters: templates and the Scanner and Cashier places written')

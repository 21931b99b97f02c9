#!/usr/bin/env python3
"""Writes the cash-payment scene (content/scenes/Cash.json) and its money templates (content/templates/money/)
with the builders of make_scenes.py. Standard library only; rerunnable. Usage: tools/scenes/cash_scene.py [content folder]

The child drags every scattered note and coin into the open till drawer; the drawer counts them, closes with a
bounce and the trip goes on to the bag scene."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_scenes import (GLOBAL, INTERNAL, chainer, home_button, image, node, obj, recv, scene, scene_start,  # noqa: E402
                         banner, segment, send, sfx, stretch, tappable, tween, write)

COINS = ['coin_5c', 'coin_10c', 'coin_25c', 'coin_1d']
NOTES = ['note_1', 'note_5', 'note_10', 'note_20']
COIN_SIZE = (140, 140)   # at least 120 canvas units: a fingertip on a small tablet
NOTE_SIZE = (280, 140)


def wiggle(tid='tw_wiggle', deg=10):
    return tween('TweenRotation', tid, [segment('m_rotation', deg, 0.07), segment('m_rotation', -deg, 0.12),
                                        segment('m_rotation', 0, 0.08)])


def money_template(name):
    size = COIN_SIZE if name.startswith('coin') else NOTE_SIZE
    return {'root': node(name, size=size, comps=[
        image('money/' + name),
        obj(),
        {'type': 'PtdDraggable', 'm_beginDragSfx': sfx('coin'), 'm_parentRemains': False, 'm_siblingRemains': False},
        {'type': 'PtdCollider', 'm_colliders': [{'m_id': 'money', 'm_area': name + '/Hit'}]},
        # A tap that is not a drag still answers: a clink and a wiggle.
        tappable('money', 'ev_tap_money', sounds=('coin',), delay=0.3),
        {'type': 'PtdVisual', 'm_visualEvs': [dict(recv(INTERNAL, 'ev_tap_money'), m_data=[{'m_tweenId': 'tw_wiggle'}])]},
        wiggle(),
    ], children=[node('Hit', size=size)])}


def drawer():
    close = tween('TweenMove', 'tw_close', [segment('m_pos', [0, -40], 0.6, 'OutBounce', 'By'),
                                            segment('m_pos', [0, 0], 0.8, 'Linear', 'By')])
    bump = tween('TweenScale', 'tw_bump', [segment('m_scale', [1.04, 0.96], 0.08), segment('m_scale', [1, 1], 0.12, 'OutBack')])
    gulp = tween('TweenScale', 'tw_gulp', [segment('m_scale', [1.06, 1.06], 0.08), segment('m_scale', [1, 1], 0.15, 'OutQuad')])
    return node('Drawer', pos=(520, -200), size=(620, 420), comps=[
        image('cash/till_drawer'),
        obj(),
        {'type': 'PtdCollider', 'm_colliders': [{'m_id': 'drawer', 'm_area': 'Canvas/Main/Drawer/DrawerMouth'}],
         'm_collisionTriggers': [{'m_colliderId': 'money', 'm_otherColliderId': 'drawer',
                                  'm_senderEv': send('drawer', 'ev_money_in')}]},
        {'type': 'PtdDestroyer', 'm_destroyEvs': [dict(recv(INTERNAL, 'ev_money_in'), m_anchorFromCenter=[0, 0.2],
                                                       m_destroyTweenId='', m_onDestroyedEv=send('drawer', 'ev_money_stored'))]},
        {'type': 'PtdCounter', 'm_deltaEvs': [dict(recv(INTERNAL, 'ev_money_stored'), m_resetFirst=False, m_delta=1)],
         'm_hasMaxEv': True, 'm_maxCounter': 99, 'm_onExceedMaxEv': send('drawer', 'ev_all_paid')},
        {'type': 'PtdAudio', 'm_audioEvs': [dict(recv(INTERNAL, 'ev_money_stored'), m_sfxs=[sfx('coin')]),
                                            dict(recv(INTERNAL, 'ev_all_paid'), m_sfxs=[sfx('cashier_thanks')])]},
        tappable('drawer', 'ev_tap_drawer', sounds=('register_beep',), delay=0.4),
        {'type': 'PtdVisual', 'm_visualEvs': [
            dict(recv(INTERNAL, 'ev_all_paid'), m_data=[{'m_tweenId': 'tw_close'}], m_onDoneTweenEv=send('drawer', 'ev_closed')),
            dict(recv(INTERNAL, 'ev_money_stored'), m_data=[{'m_tweenId': 'tw_gulp'}]),
            dict(recv(INTERNAL, 'ev_tap_drawer'), m_data=[{'m_tweenId': 'tw_bump'}]),
        ]},
        close, bump, gulp,
        {'type': 'PtdNavigatorScene', 'm_navSceneEvs': [dict(recv(INTERNAL, 'ev_closed'), m_sceneId='bag')]},
    ], children=[node('DrawerMouth', pos=(0, 80), size=(520, 180))])


def till():
    """The register the drawer slides out of; a tap beeps and bumps it."""
    bump = tween('TweenScale', 'tw_bump', [segment('m_scale', [1.04, 0.96], 0.08), segment('m_scale', [1, 1], 0.12, 'OutBack')])
    return node('Till', pos=(520, 240), size=(500, 420), comps=[
        image('cashier/register'), obj(), tappable('till', 'ev_tap_till', sounds=('register_beep',), delay=0.4),
        {'type': 'PtdVisual', 'm_visualEvs': [dict(recv(INTERNAL, 'ev_tap_till'), m_data=[{'m_tweenId': 'tw_bump'}])]},
        bump])


def hint_hand():
    """A hand that keeps showing the way from the money to the drawer; it is only a picture, never in the way."""
    move = tween('TweenMove', 'amb_show', [segment('m_pos', [820, 120], 1.4, 'InOutQuad', 'By'),
                                           segment('m_pos', [0, 0], 0.5, 'Linear', 'By'),
                                           segment('m_pos', [-820, -120], 0.01, 'Linear', 'By')], loop=(-1, 'Restart'))
    fade = tween('TweenFade', 'amb_show', [segment('m_alpha', 0.9, 0.3), segment('m_alpha', 0.9, 1.1),
                                           segment('m_alpha', 0, 0.5), segment('m_alpha', 0, 0.01)],
                 target='Image', loop=(-1, 'Restart'))
    return node('Hand', pos=(-380, -300), size=(160, 160), comps=[image('ui/hand_pointer', hit=False), move, fade,
                                                                    chainer('amb_show')])


def cash():
    main = [
        stretch('Bg', comps=[image('bg/bg_cash', hit=False)]),
        stretch('Play'),
        node('NotesPlace', pos=(-420, -215), size=(820, 280)),
        node('CoinsPlace', pos=(-420, 10), size=(820, 170)),
        till(),
        drawer(),
        hint_hand(),
        home_button('Lobby'),
        scene_start(banner(False)),
    ]
    money = node('MoneyRandom', comps=[{
        'type': 'QGRMoneyRandom',
        'm_moneyTemplate': ['templates/money/' + n for n in COINS + NOTES],
        'm_moneyPlace': 'Canvas/Main/NotesPlace',
        'm_coinPlace': 'Canvas/Main/CoinsPlace',
        'm_counter': 'Canvas/Main/Drawer',
    }])
    data = scene('cash', main, controllers=['MoneyRandom'], play_root='Canvas/Main/Play')
    data['roots'].insert(1, money)
    return data


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content')
    write(os.path.join(content, 'scenes', 'Cash.json'), cash())
    for name in COINS + NOTES:
        write(os.path.join(content, 'templates', 'money', name + '.json'), money_template(name))
    print('cash_scene: Cash and %d money templates written to %s' % (len(COINS + NOTES), os.path.normpath(content)))


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""Writes the kitchen free-play scene (content/scenes/Kitchen.json) with the builders of make_scenes.py.
Standard library only; rerunnable. Usage: tools/scenes/make_kitchen.py [content folder]

Coordinates are canvas units of the 1920x1080 reference canvas, y up, in the space of Main/Play (centred).
Everything a child taps or drags is at least 120 units (80 px on a 1280x720 screen)."""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_scenes as ms  # noqa: E402
from make_scenes import (GLOBAL, INTERNAL, SIBLING, image, node, obj, recv, segment, send, sfx,  # noqa: E402
                         stretch, tween)

PLAY = 'Canvas/Main/Play'
BORDER = PLAY + '/PlayBorder'


def p(*parts):
    return '/'.join((PLAY,) + parts)


def tap(sender, event, sounds=('pop',), delay=0.3, **extra):
    c = {'type': 'PtdTappable', 'm_tapData': [dict(send(sender, event), m_sfxs=[sfx(s) for s in sounds])],
         'm_startIdx': 0, 'm_hasNextTapDelay': True, 'm_delayTapTime': delay}
    c.update(extra)
    return c


def taps(states, start=0, delay=0.3, **extra):
    """A tappable that steps through several states: [(sender, event, [sounds])]."""
    c = {'type': 'PtdTappable', 'm_startIdx': start, 'm_hasNextTapDelay': True, 'm_delayTapTime': delay,
         'm_tapData': [dict(send(s, e), m_sfxs=[sfx(x) for x in sounds]) for s, e, sounds in states]}
    c.update(extra)
    return c


def audio(*entries):
    """entries: (receiver, [sfx dicts])."""
    return {'type': 'PtdAudio', 'm_audioEvs': [dict(r, m_sfxs=list(sounds)) for r, sounds in entries]}


def visual(*entries):
    """entries: (receiver, [tween ids or (id, stop)])."""
    evs = []
    for r, ids in entries:
        data = []
        for t in ids:
            if isinstance(t, tuple):
                data.append({'m_tweenId': t[0], 'm_shouldStop': t[1]})
            else:
                data.append({'m_tweenId': t})
        evs.append(dict(r, m_data=data))
    return {'type': 'PtdVisual', 'm_visualEvs': evs}


def audio_visual(*entries):
    """entries: (receiver, tween id, [sfx dicts]). Played tweens are saved as "last_tween"."""
    return {'type': 'PtdAudioVisual',
            'm_audioVisualEvs': [dict(r, m_tween={'m_tweenId': t}, m_sfxs=list(sounds)) for r, t, sounds in entries]}


def color_tween(tid, segments, target='Image', other=None):
    data = {'m_id': tid}
    if other:
        data['m_otherTarget'] = other
    return {'type': 'TweenColor', 'm_tweenData': data, 'm_type': target, 'm_colorData': segments}


def press_bounce(tid='tw_press', k=0.88):
    """The small squash every tapped toy answers with."""
    return tween('TweenScale', tid, [segment('m_scale', [k, k], 0.07), segment('m_scale', [1, 1], 0.18, 'OutBack')])


def wiggle(tid='tw_wiggle', a=8):
    return tween('TweenRotation', tid, [segment('m_rotation', a, 0.08), segment('m_rotation', -a, 0.12),
                                        segment('m_rotation', 0, 0.1)])


def answer(sender, sound, tid='tw_wiggle', motion=None):
    """What a toy does when it is only tapped: a sound and a small motion, nothing else."""
    return [tap(sender, 'ev_tapped', (sound,)), visual((recv(INTERNAL, 'ev_tapped'), [tid])), motion or wiggle(tid)]


def particles(kind, sprites, template, total, ratio, start=None, stop=None, loop=False, area=None):
    c = {'type': 'PtdParticleController', 'm_type': kind, 'm_sprites': ['sprites/fx/' + s for s in sprites],
         'm_template': template, 'm_isLoop': loop, 'm_total': total, 'm_nativeSizeRatio': ratio}
    if start:
        c['m_onStartParticleEv'] = start
    if stop:
        c['m_onStopParticleEv'] = stop
    if area:
        c['m_area'] = area
    return c


def spark(name, size=40, sprite='fx/fx_sparkle'):
    """A particle template: hidden until the controller copies it."""
    return node(name, size=(size, size), comps=[image(sprite, hit=False)], active=False)


def hit_pad(color=(1, 1, 1, 0)):
    """An invisible picture that only gives the node its touch area."""
    return {'type': 'Image', 'color': list(color)}


# --- food --------------------------------------------------------------------------------------------------

FOODS = [
    # name, grocery sprite, x, width, height
    ('Tomato', 'prd_tomato', -570, 130, 130),
    ('Carrot', 'prd_carrot', -450, 130, 130),
    ('Eggs', 'dai_eggs', -325, 140, 140),
    ('Cheese', 'dai_cheese', -195, 140, 140),
    ('Bread', 'bak_bread', -60, 150, 150),
    ('Milk', 'dai_milk', 60, 120, 150),
]
COUNTER_TOP = -70


def food(name, sprite, x, w, h):
    me = p(name)
    y = COUNTER_TOP + h / 2 - 6
    return node(name, pos=(x, y), size=(w, h), comps=[
        image('grocery/' + sprite), obj(saveable=True),
        {'type': 'PtdDraggable', 'm_beginDragSfx': sfx('pop'), 'm_endDragSfx': sfx('item_drop'),
         'm_parentRemains': False, 'm_siblingRemains': False, 'm_isUsingBorder': True, 'm_border': BORDER},
        {'type': 'PtdGravityable', 'm_useOtherArea': True,
         'm_otherArea': {'m_reference': me, 'm_parent': me, 'm_id': 'foot', 'm_sizeMultiplier': [0.8, 0.15],
                         'm_anchor': 'Bottom'}},
        {'type': 'PtdLayerable', 'm_layerableArea': me + '/LayerFoot'},
        {'type': 'PtdCollider', 'm_colliders': [{'m_id': 'food', 'm_area': me + '/Hit'}]},
        {'type': 'PtdStickable', 'm_stickEvs': [dict(recv(INTERNAL, 'ev_into_pan'), m_centerToParent=True,
                                                     m_offset=[0, 15], m_duration=0.25,
                                                     m_onStickedEv=send('food', 'ev_in_pan'))]},
        {'type': 'PtdRespawnable', 'm_respawnTime': 1.2, 'm_hasRespawnPos': False, 'm_hasRespawnTween': False},
    ] + answer('foodtap', 'pop'), children=[
        node('LayerFoot', pos=(0, -h / 2 + 10), size=(round(w * 0.8), 20)),
        node('Hit', pos=(0, 0), size=(round(w * 0.6), round(h * 0.6))),
    ])


# --- cooking -----------------------------------------------------------------------------------------------

COOKER_X, COOKER_Y = 360, -280
BURNERS = [-170, 0, 170]  # burner x, relative to the cooker


def stove():
    me = p('Stove')
    knobs = []
    burners = []
    for k, bx in enumerate(BURNERS, start=1):
        flame = '%s/Burner_%d/Flame' % (me, k)
        burners.append(node('Burner_%d' % k, pos=(bx, 214), size=(150, 30), children=[
            node('Flame', pos=(0, 30), size=(220, 80), comps=[image('kitchen/flame', hit=False, color=[1, 1, 1, 0])])]))
        knobs.append(node('Knob_%d' % k, pos=(bx, 90), size=(120, 120), comps=[
            image('kitchen/knob'), obj(saveable=True),
            taps([('knob', 'ev_knob_off', ['click']), ('knob', 'ev_knob_on', ['click'])], m_isPuzzleable=True,
                 m_puzzleableIdx=1),
            audio_visual((recv(INTERNAL, 'ev_knob_on'), 'tw_on', []), (recv(INTERNAL, 'ev_knob_off'), 'tw_off', [])),
            tween('TweenRotation', 'tw_on', [segment('m_rotation', -90, 0.15, 'OutQuad')]),
            tween('TweenFade', 'tw_on', [segment('m_alpha', 1, 0.2)], target='Image', other=flame),
            tween('TweenRotation', 'tw_off', [segment('m_rotation', 0, 0.15, 'OutQuad')]),
            tween('TweenFade', 'tw_off', [segment('m_alpha', 0, 0.2)], target='Image', other=flame),
        ]))
    return node('Stove', pos=(COOKER_X, COOKER_Y), size=(520, 420), comps=[
        image('kitchen/cooker', hit=False), obj(),
        {'type': 'PtdPuzzleable', 'm_puzzleables': ['%s/Knob_%d' % (me, k) for k in (1, 2, 3)],
         'm_onSolvedEv': send('stove', 'ev_stove_hot')},
        audio((recv(INTERNAL, 'ev_stove_hot'), [sfx('great_job')])),
    ], children=burners + knobs + [
        # The ring of stars is an object of its own: the controller hides its node between shows.
        node('Ring', pos=(0, 250), size=(320, 320), comps=[
            obj(),
            {'type': 'PtdCircularParticleController',
             'm_sprites': ['sprites/fx/fx_star_yellow', 'sprites/fx/fx_star_white'],
             'm_colors': [[1, 0.7, 0.2, 1], [1, 1, 1, 1]], 'm_template': me + '/Ring/Star',
             'm_onStartParticleEv': [recv(SIBLING, 'ev_stove_hot', 'stove')],
             'm_onStopParticleEv': [recv(SIBLING, 'ev_knob_off', 'knob')],
             'm_area': me + '/Ring', 'm_total': 8, 'm_nativeSizeRatio': 0.5, 'm_speed': 2}],
            children=[spark('Star', 60, 'fx/fx_star_yellow')])])


def pan():
    me = p('Pan')
    bx = COOKER_X + BURNERS[1]
    # The pan's body sits on the middle burner; its handle reaches left over the first one.
    return node('Pan', pos=(bx - 47, COOKER_Y + 240), size=(300, 110), comps=[
        image('kitchen/frying_pan'), obj(),
        {'type': 'PtdCollider', 'm_colliders': [{'m_id': 'pan_in', 'm_area': me + '/Inside'}],
         'm_collisionTriggers': [{'m_colliderId': 'food', 'm_otherColliderId': 'pan_in', 'm_senderEv': send('pan', 'ev_into_pan')}]},
        audio((recv(SIBLING, 'ev_in_pan', 'food'), [sfx('sizzle', m_shouldUnique=True)])),
    ] + answer('pantap', 'pat', 'tw_jiggle', wiggle('tw_jiggle', 4)), children=[
        node('Inside', pos=(47, 8), size=(180, 60)),
        node('Reach', size=(300, 130), comps=[hit_pad()]),  # the flat pan is a fingertip tall too
        node('Steam', pos=(47, 70), size=(160, 120), comps=[
            obj(), particles('Dust', ['fx_steam'], me + '/Steam/Puff', 8, 0.5, start=recv(SIBLING, 'ev_in_pan', 'food'))],
            children=[spark('Puff', 60, 'fx/fx_steam')]),
    ])


def pot():
    me = p('Pot')
    bx = COOKER_X + BURNERS[2]
    soup = me + '/Soup'
    return node('Pot', pos=(bx, COOKER_Y + 290), size=(220, 180), comps=[
        image('kitchen/pot'), obj(saveable=True),
        tap('pot', 'empty', ('pour',)),
        {'type': 'PtdArrayable', 'm_target': soup,
         'm_keyData': [{'m_id': 'soup', 'm_valueData': [
             {'m_id': 'empty', 'm_sprite': 'sprites/kitchen/soup_empty'},
             {'m_id': 'cooking', 'm_sprite': 'sprites/kitchen/soup_cooking'},
             {'m_id': 'ready', 'm_sprite': 'sprites/kitchen/soup_ready'}]}],
         'm_defaultKeyId': 'soup', 'm_defaultValueId': 'empty', 'm_maxSize': 176,
         'm_valueEvs': [recv(GLOBAL, 'cooking', 'spoon'), recv(GLOBAL, 'ready', 'spoon'), recv(INTERNAL, 'empty')]},
        {'type': 'PtdRecordNumber', 'm_recordEvs': [dict(recv(GLOBAL, 'ready', 'spoon'), m_recordIds=['kitchen_meals'],
                                                         m_isTemporary=False,
                                                         m_onRecordedEv=send('pot', 'ev_meal_recorded'))]},
        {'type': 'PtdSaveRecord', 'm_shouldSaveEvs': recv(INTERNAL, 'ev_meal_recorded')},
        visual((recv(INTERNAL, 'empty'), ['tw_press'])),
        press_bounce(),
        tween('TweenRotation', 'tw_stir', [segment('m_rotation', 6, 0.12), segment('m_rotation', -6, 0.12),
                                           segment('m_rotation', 0, 0.1)], other=soup),
    ], children=[
        node('Soup', pos=(0, 36), size=(176, 54), comps=[image('kitchen/soup_empty', hit=False)]),
        node('SoupSteam', pos=(0, 110), size=(160, 140), comps=[
            obj(), particles('Dust', ['fx_steam'], me + '/SoupSteam/Puff', 6, 0.5, loop=True,
                             start=recv(GLOBAL, 'ready', 'spoon'), stop=recv(GLOBAL, 'empty', 'pot'))],
            children=[spark('Puff', 60, 'fx/fx_steam')]),
    ])


def spoon():
    return node('Spoon', pos=(COOKER_X + BURNERS[2] + 70, COOKER_Y + 340), size=(120, 220), comps=[
        image('kitchen/spoon'), obj(saveable=True),
        {'type': 'PtdDragStay', 'm_beginDragSfx': sfx('pop'), 'm_target': p('Pot'), 'm_onCollidingTweenId': 'tw_stir',
         'm_maxCount': 6, 'm_hasCounterEv': True, 'm_onIncrementedEv': send('spoon', 'cooking'),
         'm_hasExceedMaxEv': True, 'm_onExceedMaxEv': send('spoon', 'ready'),
         'm_hasResetCounterEv': True, 'm_onResetCounterEv': recv(GLOBAL, 'empty', 'pot'),
         'm_isUsingBorder': True, 'm_border': BORDER},
    ] + answer('spoontap', 'pat'))


def blender():
    me = p('Blender')
    juice = me + '/Jar/Juice'
    return node('Blender', pos=(-705, 350), size=(150, 262), comps=[
        image('kitchen/blender'), obj(saveable=True),
        {'type': 'PtdPressable', 'm_duration': 2.0, 'm_hasStartPressEv': True,
         'm_startPressEv': send('blender', 'ev_blend_start'), 'm_hasReleaseEv': True,
         'm_releaseEv': send('blender', 'ev_blend_stop'), 'm_hasExceedEv': True,
         'm_exceedDurationEv': send('blender', 'ev_smoothie'), 'm_isAdditive': True},
        audio((recv(INTERNAL, 'ev_blend_start'), [sfx('blender', m_loopCount=-1, m_shouldUnique=True)]),
              (recv(INTERNAL, 'ev_blend_stop'), [sfx('blender', m_shouldStop=True)]),
              (recv(INTERNAL, 'ev_smoothie'), [sfx('great_job')])),
        visual((recv(INTERNAL, 'ev_blend_start'), ['tw_shake']),
               (recv(INTERNAL, 'ev_blend_stop'), [('tw_shake', True), 'tw_level'])),
        audio_visual((recv(INTERNAL, 'ev_smoothie'), 'tw_full', [])),
        tween('TweenRotation', 'tw_shake', [segment('m_rotation', 3, 0.05), segment('m_rotation', -3, 0.05)],
              loop=(-1, 'Restart')),
        tween('TweenRotation', 'tw_level', [segment('m_rotation', 0, 0.05)]),
        tween('TweenScale', 'tw_full', [segment('m_scale', [1, 1], 0.6, 'OutQuad')], other=juice),
        color_tween('tw_full', [segment('m_color', [1, 0.5, 0.7, 1], 0.6)], other=juice),
    ], children=[
        # The jar's inside, from just above the motor base up to the lid; the juice grows from its bottom.
        node('Jar', pos=(0, 0), size=(150, 262), children=[
            node('Juice', pos=(0, -74), size=(96, 110), pivot=[0.5, 0], scale=[1, 0.1],
                 comps=[image('kitchen/blender_juice', hit=False, color=[1, 0.85, 0.4, 1])])]),
    ])


# --- fridge ------------------------------------------------------------------------------------------------

FRIDGE_X, FRIDGE_Y = -800, -130



def fridge():
    me = p('Fridge')
    note = me + '/Door/FridgeNote'
    layers = ['layer_chocolate', 'layer_strawberry', 'layer_vanilla', 'layer_mint']
    freezer = node('FreezerDoor', pos=(0, 232), size=(300, 220), comps=[
        image('kitchen/freezer_door'), obj(),
        {'type': 'PtdTapCloneable', 'm_clonedArea': me + '/FreezerDoor/Magnets'},
        {'type': 'PtdTapCloneableCore', 'm_tapCloneable': [me + '/FreezerDoor'], 'm_isAutoPlacement': False,
         'm_reference': me + '/FreezerDoor/Magnets/Magnet', 'm_spriteFolders': ['sprites/stickers/magnets'],
         'm_maxCount': 10,
         'm_cloneEvs': [dict(recv(GLOBAL, 'mag_', 'magnetpicker', starts_with=True), m_nativeSizeRatio=0, m_maxSize=90)],
         'm_undoEvs': [recv(GLOBAL, 'ev_undo_magnet', 'magnetundo')],
         'm_spriteSelectedEv': send('freezer', 'ev_magnet_chosen'), 'm_hasClonedEv': True,
         'm_clonedEv': send('freezer', 'ev_magnet_placed'), 'm_allReleasedEv': send('freezer', 'ev_magnets_full')},
        audio((recv(INTERNAL, 'ev_magnet_placed'), [sfx('click')]),
              (recv(INTERNAL, 'ev_magnets_full'), [sfx('great_job')])),
        # The door nods when a magnet is picked, and again when one is put on.
        visual((recv(INTERNAL, 'ev_magnet_chosen'), ['tw_nod']), (recv(INTERNAL, 'ev_magnet_placed'), ['tw_nod']),
               (recv(INTERNAL, 'ev_tapped'), ['tw_nod'])),
        tap('freezertap', 'ev_tapped', ('pat',), delay=0.2),
        tween('TweenScale', 'tw_nod', [segment('m_scale', [1.05, 1.05], 0.1), segment('m_scale', [1, 1], 0.2, 'OutBack')]),
    ], children=[node('Magnets', size=(300, 220), children=[
        node('Magnet', size=(90, 90), comps=[image('stickers/magnets/mag_star', hit=False)])])])
    door = node('Door', pos=(-150, -108), size=(300, 440), pivot=[0, 0.5], comps=[image('kitchen/fridge_door')],
                children=[node('FridgeNote', pos=(0, 60), size=(170, 150), comps=[
                    image('kitchen/note_blank', hit=False), obj(),
                    {'type': 'PtdTrackString', 'm_trackEvs': [{'m_recordId': 'last_flavour', 'm_isTemporary': False,
                                                               'm_onNotFoundEv': send('note', 'note_none')}]},
                    {'type': 'PtdArrayable', 'm_target': note + '/Picture',
                     'm_keyData': [{'m_id': 'note', 'm_valueData': [
                         {'m_id': l, 'm_sprite': 'sprites/bakery/layers/' + l} for l in layers] + [
                         {'m_id': 'note_none', 'm_sprite': 'sprites/kitchen/note_doodle'}]}],
                     'm_defaultKeyId': 'note', 'm_defaultValueId': 'note_none', 'm_maxSize': 120,
                     'm_valueEvs': [recv(INTERNAL, 'layer_', starts_with=True), recv(INTERNAL, 'note_none')]},
                ], children=[node('Picture', pos=(0, -6), size=(120, 96),
                                  comps=[image('kitchen/note_doodle', hit=False)])])])
    return node('Fridge', pos=(FRIDGE_X, FRIDGE_Y), size=(320, 700), comps=[
        image('kitchen/fridge_body'), obj(saveable=True),
        taps([('fridge', 'ev_fridge_closed', ['door_close']), ('fridge', 'ev_fridge_open', ['door_open'])], delay=0.4),
        audio_visual((recv(INTERNAL, 'ev_fridge_open'), 'tw_open', []), (recv(INTERNAL, 'ev_fridge_closed'), 'tw_close', [])),
        tween('TweenScale', 'tw_open', [segment('m_scale', [0.12, 1], 0.3, 'OutQuad')], other=me + '/Door'),
        tween('TweenFade', 'tw_open', [segment('m_alpha', 1, 0.2)], target='Image', other=me + '/Inside'),
        tween('TweenScale', 'tw_close', [segment('m_scale', [1, 1], 0.3, 'OutQuad')], other=me + '/Door'),
        tween('TweenFade', 'tw_close', [segment('m_alpha', 0, 0.2)], target='Image', other=me + '/Inside'),
    ], children=[
        node('Inside', pos=(0, -108), size=(280, 420), comps=[image('kitchen/fridge_inside', hit=False, color=[1, 1, 1, 0])],
             children=[node('Treat%d' % i, pos=pos, size=(100, 100), comps=[image('grocery/' + g, hit=False)])
                       for i, (g, pos) in enumerate((('dai_juice', (-60, 100)), ('dai_yogurt', (60, 100)),
                                                     ('prd_melon', (0, -70))))]),
        door, freezer,
    ])


def magnet_picker():
    """A window onto a strip of every magnet picture; the strip scrolls sideways under the window and a tap
    picks the magnet nearest the finger."""
    me = p('MagnetWindow', 'MagnetPicker')
    picked = recv(INTERNAL, 'mag_', starts_with=True)
    strip = node('MagnetPicker', size=(1100, 140), comps=[
        hit_pad(), obj(),
        {'type': 'PtdSelection', 'm_axis': 'Horizontal', 'm_limit': [-300, 0], 'm_reference': me + '/Magnet',
         'm_spriteFolder': 'sprites/stickers/magnets', 'm_maxSize': 110, 'm_hasSelectedEv': True,
         'm_senderId': 'magnetpicker'},
        # The strip puts every copy where the first one is; the stack lays them out in a row.
        {'type': 'PtdStackable', 'm_axis': 'Horizontal', 'm_direction': 1, 'm_spacing': 20, 'm_startPos': [-130, 0],
         'm_duration': 0.15},
        audio((picked, [sfx('pop')])),
    ], children=[node('Magnet', pos=(-130, 0), size=(120, 120), comps=[image('stickers/magnets/mag_star', hit=False)])])
    return node('MagnetWindow', pos=(-390, 150), size=(400, 140), comps=[image('kitchen/picker_strip', hit=False),
                                                                         {'type': 'UIMask'}], children=[strip])


def magnet_undo():
    # Sits outside the picture window, which clips touches to its own rectangle.
    return node('MagnetUndo', pos=(-120, 150), size=(120, 120), comps=[
        image('ui/btn_back'), obj(), tap('magnetundo', 'ev_undo_magnet', ('undo_button',)),
        visual((recv(INTERNAL, 'ev_undo_magnet'), ['tw_press'])), press_bounce()])


# --- the bin and the sparkle pool ----------------------------------------------------------------------------

def bin_():
    me = p('Bin')
    return node('Bin', pos=(-420, -372), size=(220, 270), comps=[
        image('kitchen/bin_body'), obj(),
        {'type': 'PtdCollider', 'm_colliders': [{'m_id': 'bin', 'm_area': me + '/Mouth'}],
         'm_collisionTriggers': [{'m_colliderId': 'food', 'm_otherColliderId': 'bin', 'm_senderEv': send('bin', 'ev_into_bin')}]},
        {'type': 'PtdDestroyer', 'm_destroyEvs': [dict(recv(INTERNAL, 'ev_into_bin'), m_anchorFromCenter=[0, 0.3],
                                                       m_destroyTweenId='', m_onDestroyedEv=send('bin', 'ev_eaten'))]},
        audio((recv(INTERNAL, 'ev_eaten'), [sfx('item_drop')])),
        {'type': 'PtdShowGameParticle', 'm_onShowGameParticleEvs': [recv(INTERNAL, 'ev_eaten')],
         'm_particleArea': me + '/Mouth', 'm_particleSfx': 'sparkle'},
        visual((recv(INTERNAL, 'ev_eaten'), ['tw_lid']), (recv(INTERNAL, 'ev_tapped'), ['tw_lid'])),
        tap('bintap', 'ev_tapped', ('pop',)),
        tween('TweenRotation', 'tw_lid', [segment('m_rotation', 20, 0.1), segment('m_rotation', 0, 0.2, 'OutBounce')],
              other=me + '/Lid'),
    ], children=[
        node('Mouth', pos=(0, 100), size=(200, 90)),
        # The lid hinges at its left end.
        node('Lid', pos=(-118, 150), size=(236, 64), pivot=[0, 0.5], comps=[image('kitchen/bin_lid', hit=False)]),
    ])


def fx_pool():
    return node('FX', size=(0, 0), comps=[obj()], children=[
        node('Burst_%d' % k, size=(200, 200), comps=[
            obj(), particles('Spread', ['fx_sparkle', 'fx_star_yellow'], p('FX', 'Burst_%d' % k, 'Spark'), 10, 0.4)],
            children=[spark('Spark', 50)]) for k in range(3)])


# --- cleaning and drawing ------------------------------------------------------------------------------------

SINK_X = 810
DIRT = [('Dirt_A1', 'Plate_A', (-28, 20)), ('Dirt_A2', 'Plate_A', (24, -24)),
        ('Dirt_B1', 'Plate_B', (-22, -18)), ('Dirt_B2', 'Plate_B', (26, 24))]


def sink():
    me = p('Sink')
    plates = []
    for plate, x in (('Plate_A', -66), ('Plate_B', 66)):
        spots = [node(d, pos=pos, size=(70, 58), comps=[
            image('kitchen/dirt_spot', hit=False), obj(),
            {'type': 'PtdDragCounterReceiver', 'm_evExceedCounter': send('dirt', 'ev_spot_clean'), 'm_maxCounter': 3},
            tween('TweenFade', 'tw_scrub', [segment('m_alpha', -0.33, 0.2, kind='By')], target='Image'),
        ]) for d, pl, pos in DIRT if pl == plate]
        plates.append(node(plate, pos=(x, 52), size=(140, 140), comps=[image('kitchen/plate', hit=False)], children=spots))
    return node('Sink', pos=(SINK_X, -112), size=(290, 156), comps=[
        image('kitchen/sink'), obj(),
        audio((recv(GLOBAL, 'ev_all_clean', 'sponge'), [sfx('great_job')])),
    ] + answer('sinktap', 'pour', 'tw_press', press_bounce(k=0.95)), children=plates + [
        node('Shine', pos=(0, 60), size=(300, 200), comps=[
            obj(), particles('Twinkle', ['fx_sparkle'], me + '/Shine/S', 10, 0.4,
                             start=recv(GLOBAL, 'ev_all_clean', 'sponge'))], children=[spark('S', 50)]),
    ])


def sponge_dish():
    me = p('SpongeDish')
    targets = [p('Sink', pl, d) for d, pl, _ in DIRT]
    return node('SpongeDish', pos=(SINK_X, 60), size=(200, 80), comps=[image('kitchen/sponge_dish', hit=False), obj()],
                children=[node('Sponge', pos=(0, 44), size=(160, 110), comps=[
                    image('kitchen/sponge'), obj(),
                    {'type': 'PtdDragCounter', 'm_beginDragSfx': sfx('pop'), 'm_onAllCounterDoneEv': send('sponge', 'ev_all_clean'),
                     'm_targets': targets, 'm_tweenCount': 'tw_scrub', 'm_sfxs': [sfx('squeak', m_shouldUnique=True)],
                     'm_snapBackDuration': 0.4, 'm_checkArea': me + '/Sponge/Tip',
                     'm_isUsingBorder': True, 'm_border': BORDER},
                ] + answer('spongetap', 'squish'), children=[node('Tip', pos=(0, -10), size=(120, 70)),
                                                              node('Reach', size=(160, 130), comps=[hit_pad()])])])


BOARD_X, BOARD_Y = 490, 352
BOARD_GREEN = [0.17, 0.30, 0.24, 1]


def chalkboard():
    me = p('Chalkboard')
    return node('Chalkboard', pos=(BOARD_X, BOARD_Y), size=(560, 370), comps=[
        image('kitchen/chalkboard', hit=False), obj(),
        {'type': 'PtdCanvas', 'm_canvasArea': me + '/Board', 'm_reference': me + '/Board/Dot', 'm_size': [18, 18],
         'm_maxCapacity': 600, 'm_isRecycleable': True},
    ], children=[node('Board', size=(500, 316), children=[
        node('Dot', size=(18, 18), comps=[image('fx/chalk_dot', hit=False)], active=False)])])


def chalk_tray():
    me = p('ChalkTray')
    items = [('Chalk_White', 'kitchen/chalk_white', -150, (120, 120), [1, 1, 1, 1]),
             ('Chalk_Pink', 'kitchen/chalk_pink', -10, (120, 120), [1, 0.6, 0.8, 1]),
             ('Eraser', 'kitchen/eraser', 150, (150, 120), BOARD_GREEN)]
    children = []
    for name, sprite, x, size, color in items:
        children.append(node(name, pos=(x, 66), size=size, comps=[
            image(sprite), obj(),
            {'type': 'PtdDragSnapBack', 'm_beginDragSfx': sfx('pop'), 'm_snapBackDuration': 0.35,
             'm_isUsingBorder': True, 'm_border': BORDER},
            {'type': 'PtdDrawer', 'm_drawArea': '%s/%s/Tip' % (me, name), 'm_color': color},
        ] + answer('chalktap', 'pop'), children=[node('Tip', pos=(-30, -12) if name != 'Eraser' else (0, -40), size=(12, 12) if name != 'Eraser'
                          else (40, 12))]))
    return node('ChalkTray', pos=(BOARD_X, BOARD_Y - 200), size=(540, 50), comps=[image('kitchen/ledge', hit=False), obj()],
                children=children)


# --- ambience, odd jobs, services ---------------------------------------------------------------------------

def window():
    me = p('Window')
    clouds = [node('Cloud%d' % i, pos=pos, size=size, comps=[image('kitchen/cloud', hit=False)])
              for i, (pos, size) in enumerate((((-140, 50), (150, 88)), ((40, -30), (110, 64)), ((190, 60), (130, 76))))]
    return node('Window', pos=(-390, 362), size=(400, 260), children=[
        node('Mask', size=(352, 216), comps=[{'type': 'UIMask'}], children=[
            node('Sky', size=(352, 216), comps=[image('kitchen/sky', hit=False)]),
            node('CloudPath', children=[node('P0', pos=(-400, 60), size=(4, 4)), node('P1', pos=(400, 60), size=(4, 4))]),
            node('Clouds', comps=[obj(), {'type': 'PtdMovable', 'm_pointReferences': [me + '/Mask/CloudPath/P0',
                                                                                     me + '/Mask/CloudPath/P1'],
                                          'm_speed': 0.05, 'm_shouldLoop': True}], children=clouds),
        ]),
        node('Frame', size=(400, 260), comps=[image('kitchen/window_frame', hit=False)]),
    ])


def ceiling_fan():
    me = p('CeilingFan')
    return node('CeilingFan', pos=(60, 440), size=(200, 200), children=[
        node('Rod', pos=(0, 220), size=(30, 440), comps=[image('kitchen/fan_rod', hit=False)]),
        node('FanShadow', pos=(14, -16), size=(200, 200), comps=[
            image('kitchen/fan_shadow', hit=False), obj(), {'type': 'PtdRotationMimic', 'm_mimicTarget': me + '/Blades'}]),
        node('Blades', size=(200, 200), comps=[
            image('kitchen/fan_blades', hit=False),
            tween('TweenRotation', 'amb_spin', [segment('m_rotation', -360, 2.0, kind='By')], loop=(-1, 'Restart')),
            ms.chainer('amb_spin')]),
    ])


def chef_portrait():
    me = p('ChefPortrait')
    return node('ChefPortrait', pos=(60, 196), size=(200, 230), comps=[
        image('kitchen/frame'), obj(),
        {'type': 'PtdTrackNumber', 'm_shouldTrackEvs': [recv(GLOBAL, 'ev_meal_recorded', 'pot')],
         'm_trackEvs': [{'m_recordId': 'kitchen_meals', 'm_isTemporary': False, 'm_threshold': 3,
                         'm_isRepeatable': True, 'm_onDoneEv': send('chef', 'ev_master_chef')}]},
        {'type': 'PtdActivator', 'm_objectType': 'Node',
         'm_visibilityEv': [dict(recv(INTERNAL, 'ev_master_chef'), m_flag=True, m_otherObject=me + '/Hat')]},
        tap('chef', 'ev_chef_hello', ('munch',)),
        visual((recv(INTERNAL, 'ev_chef_hello'), ['tw_wiggle'])), wiggle(),
    ], children=[
        node('Chef', pos=(0, -6), size=(156, 194), comps=[image('characters/chef_portrait', hit=False)]),
        node('Hat', pos=(0, 92), size=(120, 96), comps=[image('characters/chef_hat', hit=False)], active=False),
    ])


def light_switch():
    return node('LightSwitch', pos=(-120, 350), size=(120, 160), comps=[
        image('kitchen/light_switch'), obj(), tap('switch', 'ev_flip', ('click',)),
        visual((recv(INTERNAL, 'ev_flip'), ['tw_press'])), press_bounce()])


def dinner_bell():
    return node('DinnerBell', pos=(-878, 286), size=(140, 132), comps=[
        image('kitchen/dinner_bell'), obj(), tap('bell', 'ev_ring', ('bell',)),
        {'type': 'PtdAdCounter', 'm_incrementEvs': [recv(INTERNAL, 'ev_ring')]},
        visual((recv(INTERNAL, 'ev_ring'), ['tw_wiggle'])), wiggle(a=14)])


def corner_button(name, icon, x, y, comps):
    """A 180-unit touch area with a 130-unit icon."""
    return node(name, pos=(x, y), size=(180, 180), comps=[hit_pad(), obj()] + comps + [press_bounce()],
                children=[node('Icon', size=(130, 130), comps=[image(icon, hit=False)])])


def home_button():
    return corner_button('HomeButton', 'ui/btn_home', -870, 450, [
        tap('home', 'ev_home', ('pop',), delay=1.0), visual((recv(INTERNAL, 'ev_home'), ['tw_press'])),
        ms.navigator('ev_home', 'Lobby')])


def camera_button():
    return corner_button('CameraButton', 'ui/btn_camera', 0, 100, [
        tap('camera', 'ev_snap', ('camera_shutter',), delay=1.0),
        {'type': 'PtdScreenCapture', 'm_captureEvs': [recv(INTERNAL, 'ev_snap')], 'm_fileName': 'kitchen_'},
        visual((recv(INTERNAL, 'ev_snap'), ['tw_flash', 'tw_press'])),
        tween('TweenFade', 'tw_flash', [segment('m_alpha', 0.9, 0.05, delay=0.05), segment('m_alpha', 0, 0.35)],
              target='Image', other='Canvas/Main/Flash')])


def quiet_button():
    return corner_button('QuietButton', 'ui/btn_quiet', 0, -90, [
        tap('quiet', 'ev_quiet', ('pop',), delay=0.5),
        {'type': 'PtdStopAllSfx', 'm_onStopAllSfx': recv(INTERNAL, 'ev_quiet'), 'm_isFiltered': True,
         'm_filteredSounds': ['pop']},
        visual((recv(INTERNAL, 'ev_quiet'), ['tw_press']))])


def right_buttons():
    """The camera above the quiet button, kept together in the top-right corner."""
    return node('RightButtons', pos=(870, 360), size=(180, 370), children=[camera_button(), quiet_button()])


def pinned(edge, path, size):
    return {'m_anchoredPosition': edge, 'm_rect': path, 'm_defaultSize': size, 'm_screenDifferenceRatio': 0.02}


def night_overlay():
    n = stretch('NightOverlay', comps=[
        {'type': 'Image', 'color': [0.02, 0.03, 0.12, 0.45], 'raycastTarget': False}, obj(),
        {'type': 'PtdToggleActive', 'm_toggleEvs': [recv(GLOBAL, 'ev_flip', 'switch')]}])
    n['active'] = False
    return n


# --- the scene ---------------------------------------------------------------------------------------------

def kitchen():
    room = [
        stretch('Wall', comps=[image('kitchen/wall', hit=False)]),
        node('Tiles', pos=(320, 30), size=(1840, 200), comps=[image('kitchen/tiles', hit=False)]),
        # The floor reaches from the bottom edge of any screen up to just behind the counter's foot.
        node('FloorPicture', pos=(0, -210), size=(0, -420), anchorMin=[0, 0], anchorMax=[1, 0.5],
             comps=[image('kitchen/floor', hit=False)]),
        node('Counter', pos=(320, -280), size=(1840, 420), comps=[image('kitchen/counter', hit=False)]),
        node('CounterTop', pos=(320, COUNTER_TOP - 15), size=(1840, 30), comps=[
            obj(), {'type': 'PtdGroundable', 'm_groundArea': p('CounterTop', 'Strip')}],
            children=[node('Strip', size=(1840, 30))]),
        node('Floor', pos=(0, -510), size=(1920, 60), comps=[
            obj(), {'type': 'PtdGroundable', 'm_groundArea': p('Floor', 'Strip')}],
            children=[node('Strip', size=(1920, 60))]),
    ]
    play = [node('PlayBorder', size=(1840, 1020))] + room + [
        window(), ceiling_fan(), chef_portrait(), light_switch(), chalkboard(), chalk_tray(),
        fridge(), magnet_picker(), magnet_undo(), dinner_bell(), blender(),
        stove(), pan(), pot(), sink(), sponge_dish(), bin_(),
    ] + [food(*f) for f in FOODS] + [spoon(), fx_pool()]
    main = [
        stretch('Play', children=play),
        night_overlay(),
        stretch('Flash', comps=[{'type': 'Image', 'color': [1, 1, 1, 0], 'raycastTarget': False}]),
        home_button(), right_buttons(),
        ms.scene_start(ms.banner(False)),
    ]
    scene = ms.scene('kitchen', main, play_root=PLAY)
    roots = scene['roots']
    # Each corner button keeps to its side and to the top edge, from 4:3 to 20:9.
    mover = node('ObjectMover', comps=[{'type': 'PtdObjectMover', 'm_mainArea': 'Canvas/Main', 'm_objects': [
        pinned('left', 'Canvas/Main/HomeButton', 1920), pinned('top', 'Canvas/Main/HomeButton', 1080),
        pinned('right', 'Canvas/Main/RightButtons', 1920), pinned('top', 'Canvas/Main/RightButtons', 1080)]}])
    for r in roots:
        if r.get('name') == 'SceneStarter':
            r['components'][0]['m_sceneControllerObjs'] = ['GameController', 'ScreenController', 'ObjectMover']
        if r.get('name') == 'GameController':
            r['components'][0]['m_gameParticles'] = [p('FX', 'Burst_%d' % k) for k in range(3)]
    roots.insert(roots.index(next(r for r in roots if r.get('name') == 'ScreenController')) + 1, mover)
    return scene


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else ms.CONTENT
    ms.write(os.path.join(content, 'scenes', 'Kitchen.json'), kitchen())
    print('make_kitchen: Kitchen written to %s' % os.path.normpath(content))


if __name__ == '__main__':
    main()

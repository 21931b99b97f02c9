#!/usr/bin/env python3
"""Writes the bakery counter free-play scene (content/scenes/BakeryCounter.json) with the builders of
make_scenes.py. Standard library only; rerunnable. Usage: tools/scenes/make_bakery.py [content folder]

Coordinates are canvas units of the 1920x1080 reference canvas, y up; every node a child taps or drags is
at least 120 units (80 px on a 1280x720 screen)."""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_scenes as m  # noqa: E402
from make_scenes import GLOBAL, INTERNAL, SIBLING, node, obj, recv, send, sfx, segment, tween  # noqa: E402

PLAY = 'Canvas/Main/Play'


def p(*parts):
    return '/'.join((PLAY,) + parts)


def img(sprite, hit=True, **extra):
    return m.image(sprite, hit, **extra)


def clear_hit(w, h):
    """A transparent hit image: the node takes touches without drawing anything."""
    return {'type': 'Image', 'color': [1, 1, 1, 0]}


def tap_states(sender, events, sounds=('pop',), start=0, delay=0.3):
    return {'type': 'PtdTappable', 'm_tapData': [dict(send(sender, e), m_sfxs=[sfx(s) for s in sounds]) for e in events],
            'm_startIdx': start, 'm_hasNextTapDelay': delay > 0, 'm_delayTapTime': delay}


def audio(*entries):
    """entries: (receiver, [sound names or sfx dicts])"""
    return {'type': 'PtdAudio', 'm_audioEvs': [dict(r, m_sfxs=[s if isinstance(s, dict) else sfx(s) for s in sounds])
                                               for r, sounds in entries]}


def visual(*entries):
    """entries: (receiver, tween id[, done event])"""
    evs = []
    for e in entries:
        ev = dict(e[0], m_data=[{'m_tweenId': e[1]}])
        if len(e) > 2:
            ev['m_onDoneTweenEv'] = e[2]
        evs.append(ev)
    return {'type': 'PtdVisual', 'm_visualEvs': evs}


def squash(tid='tw_poke', k=1.12):
    """A quick squash and spring back: the motion of a poked toy."""
    return tween('TweenScale', tid, [segment('m_scale', [k, 2 - k], 0.08), segment('m_scale', [1, 1], 0.22, 'OutBack')])


def wiggle(tid='tw_poke', deg=8):
    return tween('TweenRotation', tid, [segment('m_rotation', deg, 0.07), segment('m_rotation', -deg, 0.12),
                                        segment('m_rotation', 0, 0.08)])


def poke(sender, sound='pop', motion=None):
    """A toy that answers a tap with a sound and a small motion, saving nothing of it."""
    return [tap_states(sender, ['ev_poke'], (sound,), delay=0.3), visual((recv(INTERNAL, 'ev_poke'), 'tw_poke')),
            motion or squash()]


def draggable(**extra):
    d = {'type': 'PtdDraggable', 'm_beginDragSfx': sfx('pop'), 'm_endDragSfx': sfx('item_drop'),
         'm_isUsingBorder': True, 'm_border': p('PlayBorder')}
    d.update(extra)
    return d


def collider(cid, area, triggers=()):
    c = {'type': 'PtdCollider', 'm_colliders': [{'m_id': cid, 'm_area': area}]}
    if triggers:
        c['m_collisionTriggers'] = [{'m_colliderId': a, 'm_otherColliderId': b, 'm_senderEv': ev} for a, b, ev in triggers]
    return c


def stackable(axis, direction, spacing, start, duration):
    return {'type': 'PtdStackable', 'm_axis': axis, 'm_direction': direction, 'm_spacing': spacing,
            'm_startPos': list(start), 'm_duration': duration}


def fade(tid, steps, other=None, loop=None):
    return tween('TweenFade', tid, [segment('m_alpha', a, t) for a, t in steps], target='Image', other=other, loop=loop)


# --- stacking layers, selection with containers, records --------------------------------------------------------

FLAVOUR_FROM = recv(GLOBAL, 'layer_', 'flavours', starts_with=True)


def cake_corner():
    strip = node('FlavourShelf', pos=(-100, -462), size=(10, 10), children=[
        node('FlavourStrip', pos=(0, 0), size=(640, 150), comps=[
            {'type': 'Image', 'sprite': 'sprites/bakery/flavour_tray'}, obj(),
            {'type': 'PtdSelectionWithContainer', 'm_axis': 'Horizontal', 'm_limit': [-160, 0],
             'm_reference': p('FlavourShelf', 'FlavourStrip', 'Flavour0'), 'm_spriteFolder': 'sprites/bakery/layers',
             'm_maxSize': 110, 'm_hasSelectedEv': True, 'm_senderId': 'flavours'},
            stackable('Horizontal', 1, 24, (-230, 0), 0.1)],
            children=[node('Flavour0', pos=(0, 0), size=(130, 110), children=[
                node('Picture', pos=(0, 0), size=(110, 33), comps=[img('bakery/layers/layer_chocolate', hit=False)])])]),
    ])
    cake = node('CakeStand', pos=(-100, -170), size=(300, 400), comps=[obj()], children=[
        node('Stand', pos=(0, -160), size=(340, 160), comps=[img('bakery/cake_stand', hit=False)]),
        node('Cake', pos=(0, 0), size=(270, 380), comps=[
            clear_hit(270, 380), obj(),
            {'type': 'PtdStackCloner', 'm_creamRef': p('CakeStand', 'Cake', 'Layers', 'L0'), 'm_maxItem': 6,
             'm_spriteFolder': 'sprites/bakery/layers', 'm_cloneEvs': [FLAVOUR_FROM],
             'm_creamContainer': p('CakeStand', 'Cake', 'Layers'), 'm_spacing': -12},
            {'type': 'PtdRecordString', 'm_recordEvs': [dict(FLAVOUR_FROM, m_recordIds=['last_flavour'], m_isTemporary=False)]},
            audio((FLAVOUR_FROM, ['squish']))] + poke('cake', 'pop', squash(k=1.05)),
            # The pile starts at the container's own place inside itself, so half the lift goes here.
            children=[node('Layers', pos=(0, -47), size=(10, 10), children=[
                node('L0', pos=(0, 0), size=(200, 60), comps=[img('bakery/layers/layer_chocolate', hit=False)])])]),
    ])
    return [cake, strip]


# --- cloning with a stacked layout -------------------------------------------------------------------------------

def bunting():
    b = node('Bunting', pos=(-60, 478), size=(1200, 70), comps=[
        obj(),
        {'type': 'PtdCloneable', 'm_reference': p('Bunting', 'Flags', 'F0'), 'm_cloneArea': p('Bunting', 'Flags'),
         'm_spriteFolders': ['sprites/bakery/flags'], 'm_maxCount': 7,
         'm_cloneEvs': [dict(recv(GLOBAL, 'flag_', 'flagbox', starts_with=True), m_nativeSizeRatio=0.5, m_maxSize=0)],
         'm_undoEvs': [recv(GLOBAL, 'ev_undo_flag', 'flagundo')], 'm_hasClonedEv': True,
         'm_clonedEv': send('bunting', 'ev_flag_up')}],
        children=[
            node('String', pos=(0, 14), size=(1240, 60), comps=[img('bakery/bunting_string', hit=False)]),
            node('Flags', pos=(0, 0), size=(10, 10), comps=[stackable('Horizontal', -1, -60, (540, -40), 0.2)],
                 children=[node('F0', pos=(0, 0), size=(90, 110), comps=[img('bakery/flags/flag_red', hit=False)])]),
        ])
    box = node('FlagBox', pos=(-690, 455), size=(150, 130), comps=[
        img('bakery/flag_box'), obj(),
        tap_states('flagbox', ['flag_red', 'flag_blue', 'flag_yellow'], start=2, delay=0.25),
        visual((recv(INTERNAL, 'flag_', starts_with=True), 'tw_poke')), squash()])
    undo = node('FlagUndo', pos=(-545, 455), size=(125, 125), comps=[
        img('ui/btn_back'), obj(), tap_states('flagundo', ['ev_undo_flag'], ('undo_button',), delay=0.25),
        visual((recv(INTERNAL, 'ev_undo_flag'), 'tw_poke')), wiggle()])
    return [b, box, undo]


# --- pooling, destruction by a customer, random orders, counters, text, temporary records ------------------------

def oven_corner():
    croissants = [node('Croissant_%d' % k, pos=(-90 + 90 * (k - 1), 0), size=(130, 130), active=False, comps=[
        img('grocery/bak_croissant'), obj(), draggable(),
        collider('pastry', p('Oven', 'Tray', 'Croissant_%d' % k, 'Hit'))] + poke('croissant'),
        children=[node('Hit', pos=(0, 0), size=(90, 90))]) for k in (1, 2, 3)]
    oven = node('Oven', pos=(200, 255), size=(260, 260), comps=[
        img('bakery/oven'), obj(saveable=True),
        tap_states('oven', ['ev_bake'], ('oven_ding',), delay=0.8),
        {'type': 'PtdPoolable', 'm_poolEvs': [recv(INTERNAL, 'ev_bake')],
         'm_items': [{'m_item': p('Oven', 'Tray', 'Croissant_%d' % k), 'm_onReleaseEv': send('oven', 'ev_croissant_out')}
                     for k in (1, 2, 3)],
         'm_hasRetainEv': True, 'm_retainEv': send('oven', 'ev_croissant_back'), 'm_showOnStart': False},
        visual((recv(INTERNAL, 'ev_bake'), 'tw_glow'), (recv(INTERNAL, 'ev_bake'), 'tw_poke')),
        fade('tw_glow', [(1, 0.3), (0.4, 0.3)], other=p('Oven', 'Glow'), loop=(3, 'Yoyo')),
        squash(k=1.06),
        audio((recv(INTERNAL, 'ev_bake'), [sfx('oven_tick', m_loopCount=2, m_shouldUnique=True)])),
        {'type': 'PtdTweensController',
         'm_tweensStopEvs': [dict(recv(GLOBAL, 'ev_oven_stop', 'ovenknob'), m_onStoppedEv=send('oven', 'ev_oven_cool'))],
         'm_tweenReset': 'tw_cool', 'm_StopSounds': True, 'm_soundsToStop': ['oven_tick'], 'm_tweensPriority': []},
        fade('tw_cool', [(0, 0.3)], other=p('Oven', 'Glow'))],
        children=[node('Glow', pos=(0, -10), size=(200, 150), comps=[img('bakery/oven_glow', hit=False, color=[1, 1, 1, 0])]),
                  node('Tray', pos=(0, -95), size=(10, 10), children=croissants)])
    knob = node('OvenKnob', pos=(200, 28), size=(125, 125), comps=[
        img('bakery/oven_knob'), obj(),
        {'type': 'PtdPressable', 'm_duration': 1.0, 'm_hasExceedEv': True,
         'm_exceedDurationEv': send('ovenknob', 'ev_oven_stop'), 'm_isAdditive': False,
         'm_hasStartPressEv': True, 'm_startPressEv': send('ovenknob', 'ev_knob_turn')},
        audio((recv(INTERNAL, 'ev_knob_turn'), ['click']), (recv(INTERNAL, 'ev_oven_stop'), ['swipe_done'])),
        visual((recv(INTERNAL, 'ev_knob_turn'), 'tw_poke')),
        tween('TweenRotation', 'tw_poke', [segment('m_rotation', -90, 0.9, 'InOutQuad'),
                                           segment('m_rotation', 0, 0.25, 'OutBack')])])
    return [oven, knob]


def customer_corner():
    customer = node('Customer', pos=(800, -262), size=(330, 550), comps=[
        clear_hit(0, 0), obj(),
        collider('mouth', p('Customer', 'Mouth'), [('pastry', 'mouth', send('customer', 'ev_eat'))]),
        {'type': 'PtdDestroyer', 'm_destroyEvs': [dict(recv(INTERNAL, 'ev_eat'), m_anchorFromCenter=[0, 0],
                                                       m_destroyTweenId='', m_onDestroyedEv=send('customer', 'ev_yum'))]},
        audio((recv(INTERNAL, 'ev_yum'), ['munch']), (recv(GLOBAL, 'ev_pie_given', 'pie'), ['great_job'])),
        {'type': 'PtdRecordNumber', 'm_recordEvs': [dict(recv(INTERNAL, 'ev_yum'), m_recordIds=['served_session'],
                                                         m_isTemporary=True,
                                                         m_onRecordedEv=send('customer', 'ev_served_recorded'))]},
        tap_states('customer', ['ev_hello'], ('squeak',), delay=0.5),
        visual((recv(INTERNAL, 'ev_yum'), 'tw_chew'), (recv(INTERNAL, 'ev_hello'), 'tw_chew')),
        tween('TweenScale', 'tw_chew', [segment('m_scale', [1.04, 0.96], 0.1)], other=p('Customer', 'Body'), loop=(3, 'Yoyo'))],
        children=[
            node('Body', pos=(0, 0), size=(330, 550), comps=[img('characters/customer_1', hit=False)]),
            node('Mouth', pos=(0, 118), size=(160, 120)),
            node('Hands', pos=(0, -80), size=(260, 140)),
        ])
    bubble = node('OrderBubble', pos=(800, 290), size=(240, 200), comps=[
        img('bakery/speech_bubble'), obj(),
        {'type': 'PtdRandomNumber', 'm_randomOnStart': True, 'm_minNumber': 1, 'm_maxNumber': 4,
         'm_randomNumberEvs': [dict(recv(GLOBAL, 'ev_yum', 'customer'),
                                    m_onRandomNumberEv={'m_senderId': 'bubble', 'm_eventId': 'order_',
                                                        'm_minNumber': 1, 'm_maxNumber': 4})]},
        {'type': 'PtdResourceLoadable',
         'm_onShouldLoadSpriteEv': [recv(INTERNAL, 'order_', starts_with=True), recv(INTERNAL, 'ev_startrandom', starts_with=True)],
         'm_targetImage': p('OrderBubble', 'Picture'), 'm_folderName': 'sprites/bakery/orders', 'm_fileNamePrefix': 'order_',
         'm_nativeSizeRatio': 0.5},
        tap_states('bubble', ['ev_poke'], ('pop',), delay=0.3), visual((recv(INTERNAL, 'ev_poke'), 'tw_poke')), squash()],
        children=[node('Picture', pos=(0, 15), size=(128, 128), comps=[img('bakery/orders/order_1', hit=False)])])
    till_texts = [dict(recv(INTERNAL, 'served_%d' % k), m_text='%d served' % k) for k in (1, 2, 3, 4)]
    till_texts.append(dict(recv(INTERNAL, 'ev_five_served'), m_text='Super baker!'))
    till = node('Till', pos=(520, 270), size=(230, 200), comps=[
        img('bakery/till'), obj(),
        {'type': 'PtdCounter',
         'm_deltaEvs': [dict(recv(GLOBAL, 'ev_yum', 'customer'), m_delta=1), dict(recv(GLOBAL, 'ev_pie_given', 'pie'), m_delta=1)],
         'm_hasCountEv': True, 'm_onCountedEv': send('till', 'served_'), 'm_hasMaxEv': True, 'm_maxCounter': 5,
         'm_onExceedMaxEv': send('till', 'ev_five_served')},
        {'type': 'PtdTextable', 'm_textEvs': till_texts, 'm_text': p('Till', 'Display', 'Text')},
        audio((recv(INTERNAL, 'ev_five_served'), [sfx('super_job', m_shouldUnique=True)]),
              (recv(INTERNAL, 'ev_ring'), ['register_beep'])),
        tap_states('till', ['ev_ring'], (), delay=0.3), visual((recv(INTERNAL, 'ev_ring'), 'tw_poke')), squash(k=1.06)],
        children=[node('Display', pos=(0, 40), size=(160, 50), children=[
            node('Text', pos=(0, 0), size=(160, 50), comps=[m.text('', 16, (0.1, 0.3, 0.15, 1))])])])
    celebration = node('Celebration', size=(0, 0), anchorMin=[0, 0], anchorMax=[1, 1], comps=[
        obj(),
        {'type': 'QGRConfettiController', 'm_sprites': ['sprites/fx/confetti_%d' % k for k in range(1, 6)],
         'm_template': p('Celebration', 'Area', 'Piece'), 'm_onStartConfettiEv': recv(GLOBAL, 'ev_five_served', 'till'),
         'm_onStopConfettiEv': recv(GLOBAL, 'ev_reset_all', 'resetbell'), 'm_area': p('Celebration', 'Area'), 'm_total': 30}],
        children=[node('Area', size=(0, 0), anchorMin=[0, 0], anchorMax=[1, 1], children=[
            node('Piece', size=(40, 40), comps=[img('fx/confetti_1', hit=False)])])])
    busy = node('BusySign', pos=(520, 118), size=(200, 100), comps=[
        obj(),
        {'type': 'PtdTrackNumber', 'm_shouldTrackEvs': [recv(GLOBAL, 'ev_served_recorded', 'customer')],
         'm_trackEvs': [{'m_recordId': 'served_session', 'm_isTemporary': True, 'm_threshold': 5, 'm_isRepeatable': True,
                         'm_onDoneEv': send('busysign', 'ev_busy')}]},
        {'type': 'PtdActivator', 'm_objectType': 'Node', 'm_visibilityEv': [
            dict(recv(INTERNAL, 'ev_busy'), m_flag=True, m_otherObject=p('BusySign', 'Sign')),
            dict(recv(GLOBAL, 'ev_reset_all', 'resetbell'), m_flag=False, m_otherObject=p('BusySign', 'Sign'))]}],
        children=[node('Sign', pos=(0, 0), size=(200, 100), active=False, comps=[img('bakery/busy_sign', hit=False)])])
    bell = node('ResetBell', pos=(815, 460), size=(140, 140), comps=[
        img('bakery/reset_bell'), obj(), tap_states('resetbell', ['ev_reset_all'], ('bell',), delay=0.5),
        {'type': 'PtdClearTemporaryRecord', 'm_clearTemporaryData': [
            {'m_clearEvs': recv(INTERNAL, 'ev_reset_all'), 'm_recordName': 'served_session', 'm_clearAllRecord': False}]},
        visual((recv(INTERNAL, 'ev_reset_all'), 'tw_poke')), wiggle(deg=12)])
    return [till, busy, customer, bubble, bell], celebration


# --- drop on a target, drag-collide, attach, scroll, align, stick and stack -------------------------------------

PASTRIES = [('Eclair', 'bakery/eclair'), ('Tart', 'bakery/tart'), ('Macaron', 'bakery/macaron'),
            ('Muffin', 'grocery/bak_muffin'), ('Donut', 'grocery/bak_donut')]
CUPCAKES = [('A', (310, -455)), ('B', (455, -455)), ('C', (600, -455))]


def case_and_box():
    case_path = ('DisplayCase', 'Window', 'Case')
    pastries = []
    for name, sprite in PASTRIES:
        pastries.append(node('Pastry_' + name, pos=(0, 0), size=(130, 130), comps=[
            img(sprite), obj(saveable=True),
            tap_states('pastry', ['ev_to_case', 'ev_to_box'], ('pop',), start=0, delay=0.3),
            {'type': 'PtdAttachable', 'm_attachEvs': [
                dict(recv(INTERNAL, 'ev_to_box'), m_parent=p('BakeryBox'), m_parentArea=p('BakeryBox', 'Inside'),
                     m_onAttachedEv=send('pastry', 'ev_boxed')),
                dict(recv(INTERNAL, 'ev_to_case'), m_parent=p('DisplayCase'), m_parentArea=p(*case_path, 'Shelf'),
                     m_onAttachedEv=send('pastry', 'ev_unboxed'))]},
            visual((recv(INTERNAL, 'ev_to_', starts_with=True), 'tw_poke')), squash()]))
    case = node('DisplayCase', pos=(-620, 205), size=(640, 300), comps=[img('bakery/case_frame', hit=False), obj()], children=[
        node('Window', pos=(0, -6), size=(600, 260), comps=[{'type': 'UIMask'}], children=[
            node('Case', pos=(0, 0), size=(1320, 270), comps=[
                img('bakery/case_back'),
                {'type': 'PtdScrollable', 'm_axis': 'Horizontal', 'm_limit': [-240, 0], 'm_isChildBlock': False}],
                children=[node('Shelf', pos=(0, -10), size=(10, 10), comps=[
                    stackable('Horizontal', 1, 40, (-220, 0), 0.2)], children=pastries)])])])
    box = node('BakeryBox', pos=(-650, -110), size=(560, 230), comps=[img('bakery/box_open', hit=False), obj()], children=[
        node('Inside', pos=(0, -15), size=(480, 140), comps=[{'type': 'PtdAllignable', 'm_duration': 0.15, 'm_spacing': 12}])])
    return [case, box]


def decorating():
    pie = node('PieStand', pos=(560, -250), size=(200, 100), comps=[img('bakery/pie_stand', hit=False), obj()], children=[
        node('Pie', pos=(0, 50), size=(200, 130), comps=[
            img('bakery/pie'), obj(),
            {'type': 'PtdDragDrop', 'm_dropTarget': p('Customer', 'Hands'), 'm_snapBackDuration': 0.3,
             'm_hasSuccessDropEv': True, 'm_successDropEv': send('pie', 'ev_pie_given'), 'm_hasFailDropEv': True,
             'm_failedDropEv': send('pie', 'ev_pie_missed'), 'm_snapBackOnSuccess': True, 'm_parentRemains': True,
             'm_beginDragSfx': sfx('pop')},
            audio((recv(INTERNAL, 'ev_pie_missed'), ['undo_button']))] + poke('pie_tap', 'pop', squash(k=1.08)))])
    piping = node('PipingHolder', pos=(400, -220), size=(10, 10), comps=[obj()], children=[
        node('PipingBag', pos=(0, 0), size=(130, 200), comps=[
            img('bakery/piping_bag'), obj(),
            {'type': 'PtdDragCol', 'm_dropTargets': [p('Cupcake_' + c, 'Top_' + c) for c, _ in CUPCAKES],
             'm_successDropEv': send('piping', 'ev_frost_'), 'm_snapBackDuration': 0.4,
             'm_snapBackEv': recv(GLOBAL, 'ev_frosted_', 'cupcake', starts_with=True),
             'm_checkArea': p('PipingHolder', 'PipingBag', 'Nozzle'), 'm_beginDragSfx': sfx('pop')}] + poke('piping_tap', 'squish'),
            children=[node('Nozzle', pos=(0, -80), size=(50, 50))])])
    cupcakes = []
    for c, pos in CUPCAKES:
        cupcakes.append(node('Cupcake_' + c, pos=pos, size=(150, 150), comps=[
            img('bakery/cupcake'), obj(saveable=True),
            {'type': 'PtdAudioVisual', 'm_audioVisualEvs': [
                dict(recv(GLOBAL, 'ev_frost_Top_' + c, 'piping'), m_tween={'m_tweenId': 'tw_frosted'}, m_sfxs=[sfx('squish')],
                     m_onDoneTweenEv=send('cupcake', 'ev_frosted_' + c)),
                dict(recv(GLOBAL, 'ev_reset_all', 'resetbell'), m_tween={'m_tweenId': 'tw_unfrost'})]},
            tween('TweenScale', 'tw_frosted', [segment('m_scale', [1, 1], 0.35, 'OutBack')],
                  other=p('Cupcake_' + c, 'Frosting')),
            tween('TweenScale', 'tw_unfrost', [segment('m_scale', [0, 0], 0.2)], other=p('Cupcake_' + c, 'Frosting')),
            tap_states('cupcake_tap', ['ev_poke'], ('squeak',), delay=0.3), visual((recv(INTERNAL, 'ev_poke'), 'tw_poke')),
            wiggle(deg=7)],
            children=[node('Frosting', pos=(0, 40), size=(130, 90), scale=[0, 0], comps=[img('bakery/frosting', hit=False)]),
                      node('Top_' + c, pos=(0, 40), size=(110, 80))]))
    plate = node('CookiePlate', pos=(170, -215), size=(260, 330), comps=[
        obj(), collider('plate', p('CookiePlate', 'Stack'), [('cookie', 'plate', send('plate', 'ev_on_plate'))]),
        audio((recv(SIBLING, 'ev_stacked', 'cookie'), ['item_drop']))],
        children=[node('Dish', pos=(0, -130), size=(280, 90), comps=[img('bakery/cookie_plate', hit=False)]),
                  node('Stack', pos=(0, 10), size=(220, 300), comps=[stackable('Vertical', 1, -70, (0, -110), 0.15)])])
    cookies = [node('Cookie_%d' % k, pos=pos, size=(130, 130), comps=[
        img('grocery/bak_cookie'), obj(saveable=True), draggable(),
        collider('cookie', p('Cookie_%d' % k, 'Hit')),
        {'type': 'PtdStickable', 'm_stickEvs': [dict(recv(INTERNAL, 'ev_on_plate'), m_centerToParent=False, m_offset=[0, 0],
                                                     m_duration=0.1, m_onStickedEv=send('cookie', 'ev_stacked'))]}]
        + poke('cookie_tap', 'squeak', wiggle()),
        children=[node('Hit', pos=(0, 0), size=(80, 80))])
        for k, pos in ((1, (400, -30)), (2, (540, -30)), (3, (-305, -110)), (4, (-305, -275)))]
    return [plate, pie] + cupcakes + [piping] + cookies


# --- stamps, sequences, stop sounds ------------------------------------------------------------------------------

def board_and_book():
    board = node('FlourBoard', pos=(-720, -410), size=(400, 220), comps=[
        img('bakery/flour_board'), obj(),
        {'type': 'PtdRenderer', 'm_reference': p('FlourBoard', 'Prints', 'Print0'), 'm_parentArea': p('FlourBoard', 'Prints'),
         'm_flushEvs': [recv(GLOBAL, 'ev_wipe', 'cloth')], 'm_hasRenderedEv': True, 'm_onRenderedEv': send('flour', 'ev_print')},
        audio((recv(INTERNAL, 'ev_print'), ['pat']))],
        children=[node('Prints', pos=(0, 0), size=(380, 200), children=[
            node('Print0', pos=(0, 0), size=(90, 100), active=False, comps=[img('bakery/handprint', hit=False)])]),
            node('Puff', pos=(0, 0), size=(300, 200), comps=[
                obj(), {'type': 'PtdParticleController', 'm_type': 'Splash', 'm_sprites': ['sprites/fx/fx_flour'],
                        'm_template': p('FlourBoard', 'Puff', 'P'), 'm_onStartParticleEv': recv(INTERNAL, 'ev_print'),
                        'm_total': 8, 'm_nativeSizeRatio': 0.4}],
                children=[node('P', size=(40, 40), comps=[img('fx/fx_flour', hit=False)])])])
    cloth = node('Cloth', pos=(-440, -300), size=(140, 140), comps=[
        img('bakery/cloth'), obj(), tap_states('cloth', ['ev_wipe'], ('squeak',), delay=0.3),
        visual((recv(INTERNAL, 'ev_wipe'), 'tw_poke')), wiggle(deg=14)])
    pages = [node('Page_%d' % k, pos=(0, 0), size=(340, 230), comps=[
        img('bakery/recipe_page_%d' % k, hit=False, color=[1, 1, 1, 0]), obj(),
        fade('tw_in', [(1, 0.25)]), fade('tw_out', [(0, 0.2)])]) for k in (1, 2, 3, 4)]
    book = node('RecipeBook', pos=(-120, 265), size=(340, 230), comps=[
        obj(),
        {'type': 'PtdSequential', 'm_sequences': [p('RecipeBook', 'Page_%d' % k) for k in (1, 2, 3, 4)],
         'm_startTweenId': 'tw_in', 'm_doneTweenId': 'tw_out',
         'm_nextEvs': [recv(SIBLING, 'ev_next_page', 'recipenext')], 'm_prevEvs': [recv(SIBLING, 'ev_prev_page', 'recipeprev')],
         'm_hasLastEv': True, 'm_onLastEv': send('recipe', 'ev_recipe_done')},
        audio((recv(INTERNAL, 'ev_recipe_done'), ['super_job']))],
        children=pages + [
            node('RecipePrev', pos=(-110, -190), size=(130, 130), comps=[
                img('ui/btn_prev'), obj(), tap_states('recipeprev', ['ev_prev_page'], ('pop',), delay=0.3),
                visual((recv(INTERNAL, 'ev_prev_page'), 'tw_poke')), squash()]),
            node('RecipeNext', pos=(110, -190), size=(130, 130), comps=[
                img('ui/btn_next'), obj(), tap_states('recipenext', ['ev_next_page'], ('pop',), delay=0.3),
                visual((recv(INTERNAL, 'ev_next_page'), 'tw_poke')), squash()]),
            node('Burst', pos=(0, 0), size=(500, 400), comps=[
                obj(), {'type': 'PtdParticleController', 'm_type': 'Confetti',
                        'm_sprites': ['sprites/fx/confetti_%d' % k for k in (1, 2, 3)],
                        'm_template': p('RecipeBook', 'Burst', 'Piece'), 'm_onStartParticleEv': recv(INTERNAL, 'ev_recipe_done'),
                        'm_area': p('RecipeBook', 'Burst'), 'm_total': 16, 'm_nativeSizeRatio': 0.6}],
                children=[node('Piece', size=(40, 40), comps=[img('fx/confetti_1', hit=False)])])])
    quiet = node('QuietSign', pos=(660, 460), size=(130, 130), comps=[
        img('bakery/quiet_sign'), obj(), tap_states('quiet', ['ev_quiet'], (), delay=0.3),
        {'type': 'QGRStopAllSfx', 'm_onStopAllSfx': recv(INTERNAL, 'ev_quiet'), 'm_isFiltered': True, 'm_filteredSounds': ['bell']},
        visual((recv(INTERNAL, 'ev_quiet'), 'tw_poke')), squash()])
    return [board, cloth, book, quiet]


def bakery():
    till_etc, celebration = customer_corner()
    play = [
        node('PlayBorder', pos=(0, 0), size=(1840, 1020)),
        m.stretch('Wall', comps=[img('bg/bg_bakery', hit=False)]),
    ] + bunting() + case_and_box() + board_and_book() + cake_corner() + oven_corner() + till_etc[:2] + \
        [till_etc[2]] + decorating() + [till_etc[3], till_etc[4], celebration]
    main = [m.stretch('Play', children=play), m.home_button('Lobby'), m.scene_start(m.banner(False))]
    return m.scene('bakery', main, play_root='Canvas/Main/Play')


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else m.CONTENT
    m.write(os.path.join(content, 'scenes', 'BakeryCounter.json'), bakery())
    print('make_bakery: BakeryCounter written to %s' % os.path.normpath(content))


if __name__ == '__main__':
    main()

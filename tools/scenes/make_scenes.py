#!/usr/bin/env python3
"""Writes the menu and lobby scenes (content/scenes/Menu.json, Lobby.json) from the small builders below.
Standard library only; rerunnable. Usage: tools/scenes/make_scenes.py [content folder]

Coordinates are canvas units of the 1920x1080 reference canvas, y up; every node a child taps or drags is
at least 120 units (80 px on a 1280x720 screen)."""

import json
import os
import sys

# --- builders ------------------------------------------------------------------------------------------------


def node(name, pos=None, size=None, comps=None, children=None, **extra):
    n = {'name': name}
    if pos is not None:
        n['pos'] = list(pos)
    if size is not None:
        n['size'] = list(size)
    n.update(extra)
    if comps:
        n['components'] = comps
    if children:
        n['children'] = children
    return n


def stretch(name, comps=None, children=None):
    return node(name, size=(0, 0), comps=comps, children=children, anchorMin=[0, 0], anchorMax=[1, 1])


def image(sprite, hit=True, **extra):
    c = {'type': 'Image', 'sprite': 'sprites/' + sprite}
    if not hit:
        c['raycastTarget'] = False
    c.update(extra)
    return c


def obj(saveable=False):
    return {'type': 'PtdObject', 'm_isSaveable': saveable}


def send(sender, event):
    return {'m_senderId': sender, 'm_eventId': event}


def recv(scope, event, sender='', starts_with=False):
    r = {'m_type': scope, 'm_eventId': event, 'm_senderId': sender}
    if starts_with:
        r['m_compareEvType'] = 'StartsWith'
    return r


INTERNAL, GLOBAL, SIBLING = 0, 1, 2


def sfx(name, **extra):
    d = {'m_sfxName': name}
    d.update(extra)
    return d


def tappable(sender, event, sounds=('pop',), delay=1.0):
    return {'type': 'PtdTappable', 'm_tapData': [dict(send(sender, event), m_sfxs=[sfx(s) for s in sounds])],
            'm_startIdx': 0, 'm_hasNextTapDelay': True, 'm_delayTapTime': delay}


def navigator(event, scene):
    return {'type': 'PtdNavigatorScene', 'm_navSceneEvs': [dict(recv(INTERNAL, event), m_sceneId=scene)]}


def segment(field, value, duration, ease='Linear', kind='To', delay=0.0):
    t = {'m_tweenType': kind, 'm_easeType': ease, 'm_timeData': {'m_duration': {'m_min': duration, 'm_max': duration}}}
    if delay:
        t['m_timeData']['m_delay'] = {'m_min': delay, 'm_max': delay}
    return {field: value, 'm_tween': t}


def tween(kind, tid, segments, target='Node', other=None, loop=None):
    field = {'TweenScale': 'm_scaleData', 'TweenMove': 'm_moveData', 'TweenRotation': 'm_rotationData',
             'TweenFade': 'm_fadeData'}[kind]
    data = {'m_id': tid}
    if other:
        data['m_otherTarget'] = other
    c = {'type': kind, 'm_tweenData': data, 'm_type': target, field: segments}
    if loop:
        c['m_loopData'] = {'m_loopCount': loop[0], 'm_loopType': loop[1]}
    return c


def chainer(*ids, kind='Simultaneous'):
    return {'type': 'TweenChainer', 'm_tweenerType': kind, 'm_playOnCreate': list(ids)}


def button(target, method, **arg):
    entry = {'target': target, 'method': method}
    entry.update(arg)
    return {'type': 'UiButton', 'onClick': [entry]}


def text(value, size, color=(0.25, 0.2, 0.45, 1), bold=True):
    return {'type': 'TextLabel', 'text': value, 'fontSize': size, 'bold': bold, 'color': list(color),
            'raycastTarget': False}


def home_button(scene):
    """The round home button in the top-left corner: a tap pops, then the scene saves and goes back."""
    return node('HomeButton', pos=(100, -100), size=(160, 160), anchorMin=[0, 1], anchorMax=[0, 1],
                comps=[image('ui/btn_home'), obj(), tappable('home', 'ev_home'), navigator('ev_home', scene)])


def scene_start(*extra):
    return node('SceneStart', size=(0, 0), comps=[obj(), {'type': 'PtdRandomNumber', 'm_randomOnStart': True,
                                                          'm_minNumber': 1, 'm_maxNumber': 1}] + list(extra))


def banner(show):
    return {'type': 'QGRBannerToggle', 'm_shouldToggleOnCreate': True, 'm_flag': show}


def scene(screen_id, main_children, controllers=(), extra_roots=(), play_root='Canvas/Main'):
    """The shared skeleton: a scaled canvas with Main, the starter, the game and screen controllers and the
    engine template."""
    ctl_paths = list(controllers) + ['GameController', 'ScreenController']
    roots = [
        node('Canvas', comps=[{'type': 'ScreenScaler', 'referenceResolution': [1920, 1080], 'screenMatchMode': 1}],
             children=[stretch('Main', children=main_children)] + list(extra_roots)),
        node('SceneStarter', comps=[{'type': 'SceneStarter', 'm_sceneControllerObjs': ctl_paths}]),
        node('GameController', comps=[{'type': 'PtdGameController', 'm_screenId': screen_id,
                                       'm_mainScreen': 'Canvas/Main', 'm_objectRoot': play_root,
                                       'm_layerGroup': play_root, 'm_gameParticles': []}]),
        node('ScreenController', comps=[{'type': 'PtdScreenController', 'm_mainScreenScaler': 'Canvas',
                                         'm_screenModeIphoneX': 1}]),
        {'template': 'templates/engine/Engine'},
    ]
    return {'roots': roots}


def screen_tweens():
    return [tween('TweenFade', 'onshowscreen', [segment('m_alpha', 1, 0.25)], target='CanvasGroup'),
            tween('TweenFade', 'onhidescreen', [segment('m_alpha', 0, 0.2)], target='CanvasGroup')]


def bob(tid='amb_bob', dy=12, t=1.2):
    return tween('TweenMove', tid, [segment('m_pos', [0, dy], t, 'InOutQuad', 'By')], loop=(-1, 'Yoyo'))


def pulse(tid='amb_pulse', k=1.08, t=0.7):
    return tween('TweenScale', tid, [segment('m_scale', [k, k], t, 'InOutQuad')], loop=(-1, 'Yoyo'))


# --- Menu ----------------------------------------------------------------------------------------------------

def menu():
    main_screen = node('ScreenMain', size=(0, 0), anchorMin=[0, 0], anchorMax=[1, 1],
                       comps=[{'type': 'AlphaGroup', 'alpha': 1},
                              {'type': 'CScreen', 'm_data': {'m_viewId': 'main', 'm_isDefault': True}}] + screen_tweens(),
                       children=[
                           node('Logo', pos=(0, 250), size=(900, 380), comps=[image('ui/logo', hit=False), bob(),
                                                                                chainer('amb_bob')]),
                           node('PlayButton', pos=(0, -170), size=(320, 320),
                                comps=[image('ui/btn_play'), button('Canvas/MenuController', 'ToGame'), pulse(),
                                       chainer('amb_pulse')]),
                           node('SoundButton', pos=(-130, 110), size=(150, 150), anchorMin=[1, 0], anchorMax=[1, 0],
                                comps=[image('ui/btn_sound_on'), button('Canvas/MenuController', 'ToggleSound')],
                                children=[stretch('SoundOff', comps=[image('ui/btn_sound_off_overlay', hit=False)])]),
                           node('MoreGamesButton', pos=(-310, 110), size=(150, 150), anchorMin=[1, 0], anchorMax=[1, 0],
                                comps=[image('ui/btn_more_games'), button('Canvas/MenuController', 'OnMoreGames1')]),
                           node('ParentsButton', pos=(130, 110), size=(150, 150), anchorMin=[0, 0], anchorMax=[0, 0],
                                comps=[image('ui/btn_parents'),
                                       {'type': 'ScreenNavigator',
                                        'm_data': {'m_viewId': 'parents', 'm_flag': True, 'm_sfx': sfx('pop')}}]),
                       ])
    parents = node('ScreenParents', size=(0, 0), anchorMin=[0, 0], anchorMax=[1, 1],
                   comps=[{'type': 'AlphaGroup', 'alpha': 0},
                          {'type': 'CScreen', 'm_data': {'m_viewId': 'parents', 'm_isDefault': False}}] + screen_tweens(),
                   children=[
                       node('Panel', size=(1200, 660), comps=[image('ui/panel_parents')], children=[
                           node('Title', pos=(0, 230), size=(1000, 100), comps=[text('For grown-ups', 64)]),
                           node('PrivacyLink', pos=(-300, 40), size=(360, 140),
                                comps=[image('ui/btn_link'),
                                       {'type': 'UrlButton', 'LinkAndroid': 'http://127.0.0.1:8765/legal/privacy.html',
                                        'LinkIOS': ''}],
                                children=[node('Label', pos=(50, 0), size=(240, 80), comps=[text('Privacy', 40, (1, 1, 1, 1))])]),
                           node('RateButton', pos=(300, 40), size=(360, 140),
                                comps=[image('ui/btn_rate'), obj(), tappable('rate', 'ev_rate'),
                                       {'type': 'PtdShowRateGame', 'm_shouldShowRateGame': [recv(INTERNAL, 'ev_rate')],
                                        'm_isCheckCounter': False}]),
                           node('MoreAppsButton', pos=(0, -170), size=(360, 140),
                                comps=[image('ui/btn_more_apps'), obj(), tappable('moreapps', 'ev_more'),
                                       {'type': 'PtdShowCrossPromoPopUp', 'm_shouldShowPopUp': [recv(INTERNAL, 'ev_more')]}]),
                       ]),
                       node('BackButton', pos=(100, -100), size=(160, 160), anchorMin=[0, 1], anchorMax=[0, 1],
                            comps=[image('ui/btn_back'),
                                   {'type': 'ScreenNavigator',
                                    'm_data': {'m_viewId': 'main', 'm_flag': True, 'm_sfx': sfx('pop')}}]),
                   ])
    main = [
        stretch('Bg', comps=[image('bg/bg_menu', hit=False)]),
        main_screen,
        parents,
        scene_start(banner(False)),
    ]
    particles = node('MenuParticles', size=(1800, 1000), comps=[{
        'type': 'PtdParticleController', 'm_type': 'Twinkle', 'm_sprites': ['sprites/fx/fx_star_white', 'sprites/fx/fx_star_yellow'],
        'm_template': 'Canvas/MenuParticles/Star', 'm_area': 'Canvas/MenuParticles', 'm_isLoop': True, 'm_total': 14,
        'm_nativeSizeRatio': 0.5}], children=[node('Star', size=(40, 40), comps=[image('fx/fx_star_white', hit=False)])])
    controller = node('MenuController', comps=[{'type': 'QGRMenu', 'm_soundOffBtn': 'Canvas/Main/ScreenMain/SoundButton/SoundOff',
                                                 'm_defaultPlayScene': 'Lobby', 'm_menuParticle': 'Canvas/MenuParticles'}])
    manager = node('ScreenManager', comps=[{'type': 'CScreenManager', 'm_transitionType': 'StepByStep', 'm_isStackable': False,
                                            'm_viewComponents': ['Canvas/Main/ScreenMain', 'Canvas/Main/ScreenParents',
                                                                 'Canvas/Main/ScreenMain/ParentsButton',
                                                                 'Canvas/Main/ScreenParents/BackButton'],
                                            'm_onShowTweenId': 'onshowscreen', 'm_onHideTweenId': 'onhidescreen'}])
    return scene('menu', main, controllers=['Canvas/MenuController', 'Canvas/ScreenManager'],
                 extra_roots=[particles, controller, manager])


# --- Lobby ---------------------------------------------------------------------------------------------------

VENUES = [
    ('Market', 'venue_market', 'Map'),
    ('QuickShop', 'venue_quickshop', 'FreeShop'),
    ('ShoppingList', 'venue_list', 'ListShop'),
    ('Cashier', 'venue_cashier', 'Cashier'),
    ('StockRoom', 'venue_stockroom', 'Restock'),
    ('CleanUp', 'venue_cleanup', 'Rotten'),
    ('Kitchen', 'venue_kitchen', 'Kitchen'),
    ('Bakery', 'venue_bakery', 'BakeryCounter'),
]
STRIP = 'Canvas/Main/Strip'


def lobby_gesture():
    return {'type': 'LobbyGestureHandler', 'm_container': STRIP}


def venue(i, name, sprite, target):
    x = -1720 + 520 * i
    if not os.path.exists(os.path.join(CONTENT, 'scenes', target + '.json')):
        # A venue whose game is not in the pack yet leads to the quick shop rather than nowhere.
        print('make_scenes: no scene %s yet, %s leads to FreeShop' % (target, name))
        target = 'FreeShop'
    comps = [image('lobby/' + sprite), obj(), tappable('venue', 'ev_tap'), lobby_gesture(),
             {'type': 'PtdVisual', 'm_visualEvs': [{**recv(INTERNAL, 'ev_tap'), 'm_data': [{'m_tweenId': 'tw_press'}],
                                                    'm_onDoneTweenEv': send('venue', 'ev_go')}]},
             tween('TweenScale', 'tw_press', [segment('m_scale', [0.92, 0.92], 0.08),
                                              segment('m_scale', [1, 1], 0.12, 'OutBack')])]
    if name == 'Cashier':
        comps.append({'type': 'QGRSelectCashier', 'm_aisleEv': recv(INTERNAL, 'ev_go'), 'm_aisleId': 'bakery'})
    comps.append(navigator('ev_go', target))
    return node('Venue_' + name, pos=(x, -40), size=(500, 560), comps=comps)


def lobby():
    gift_place = node('GiftPlace', pos=(-2190, 80), size=(10, 10), comps=[
        obj(), {'type': 'QGRGiftController', 'm_onCloneGiftEv': recv(GLOBAL, 'ev_gift_', 'gift', starts_with=True),
                'm_giftPlace': STRIP + '/GiftPlace', 'm_giftList': ['templates/gifts/balloon']},
        {'type': 'PtdAudio', 'm_audioEvs': [{**recv(GLOBAL, 'ev_gift_', 'gift', starts_with=True),
                                              'm_sfxs': [sfx('great_job')]}]}])
    strip_children = [venue(i, *v) for i, v in enumerate(VENUES)] + [
        node('GiftBooth', pos=(-2190, -180), size=(320, 380), comps=[
            image('lobby/gift_booth'), obj(), tappable('giftbooth', 'ev_want_gift'), lobby_gesture(),
            {'type': 'QGRAdsRewarded', 'm_shouldWatchEvs': [{**recv(INTERNAL, 'ev_want_gift'),
                                                              'm_onRewardedEv': send('gift', 'ev_gift_balloon')}]}]),
        gift_place,
        node('InfoDesk', pos=(2290, -250), size=(200, 200), comps=[
            image('lobby/info_desk'), obj(), lobby_gesture(),
            {'type': 'CustomerServiceController',
             'm_customerService': [STRIP + '/InfoDesk/Helper0', STRIP + '/InfoDesk/Helper1', STRIP + '/InfoDesk/Helper2'],
             'm_onRandomCustomerServiceEv': send('infodesk', 'ev_cs_off_')}],
            children=[node('Helper%d' % k, pos=(0, 150), size=(150, 200), comps=[image('characters/helper_%d' % k, hit=False)])
                      for k in range(3)]),
        node('MoreAppsBoard', pos=(620, 400), size=(300, 280), comps=[
            image('lobby/more_apps_board'), obj(), tappable('board', 'ev_more'),
            {'type': 'PtdShowCrossPromoPopUp', 'm_shouldShowPopUp': [recv(INTERNAL, 'ev_more')]}, lobby_gesture()]),
        node('MoreGamesSign', pos=(-940, 390), size=(220, 220), comps=[image('lobby/more_games_sign'), obj(),
                                                                       {'type': 'QGRMoreGames'}, lobby_gesture()]),
    ]
    # The strip's left end meets the left screen edge of a 16:9 screen at the start.
    strip = node('Strip', pos=(1440, 0), size=(4800, 1080), comps=[
        image('bg/bg_lobby_street'), obj(saveable=True),
        {'type': 'PtdDraggable', 'm_onlyHorizontalMove': True, 'm_parentRemains': True, 'm_siblingRemains': True,
         'm_innerLimitArea': 'Canvas/Main/ViewArea', 'm_isUsingBorder': False}], children=strip_children)
    main = [
        stretch('Sky', comps=[image('bg/bg_lobby_sky', hit=False)]),
        node('ViewArea', size=(0, 1080), anchorMin=[0, 0.5], anchorMax=[1, 0.5]),
        strip,
        home_button('Menu'),
        scene_start(
            {'type': 'QGRGroceryClean', 'm_onClearGroceryData': recv(INTERNAL, 'ev_startrandom1')},
            banner(True),
            {'type': 'PtdRateGameCounter', 'm_onAddCount': [recv(INTERNAL, 'ev_startrandom1')],
             'm_onExceedMaxEv': send('lobby', 'ev_rate_due')},
            {'type': 'PtdShowRateGame', 'm_shouldShowRateGame': [recv(INTERNAL, 'ev_rate_due')], 'm_isCheckCounter': True}),
    ]
    return scene('lobby', main)


def balloon_template():
    return {'root': node('balloon', size=(160, 320), comps=[
        image('lobby/balloon', hit=False), bob('amb_float', 30, 1.6), chainer('amb_float')])}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        json.dump(data, f, indent=1)
        f.write('\n')


CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content')


def main():
    global CONTENT
    if len(sys.argv) > 1:
        CONTENT = sys.argv[1]
    content = CONTENT
    write(os.path.join(content, 'scenes', 'Menu.json'), menu())
    write(os.path.join(content, 'scenes', 'Lobby.json'), lobby())
    write(os.path.join(content, 'templates', 'gifts', 'balloon.json'), balloon_template())
    print('make_scenes: Menu, Lobby and the balloon gift written to %s' % os.path.normpath(content))


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""Writes the overlay system templates of the demo content (systems/Rate, systems/Privacy, systems/Ads,
systems/CrossPromo) into content/systems/. Rerunnable; standard library only.
Usage: tools/system_templates.py   (run from the repository root)"""
import json
def img(color, **kw):
    d={"type":"Image","color":color}; d.update(kw); return d
def pic(name, **kw):
    return img([1,1,1,1], sprite="sprites/ui/"+name, **kw)
def text(t, size=48, color=[0.2,0.15,0.1,1], bold=False):
    return {"type":"TextLabel","text":t,"fontSize":size,"color":color,"bold":bold,"raycastTarget":False}
def node(name, comps=None, children=None, **kw):
    n={"name":name}
    n.update(kw)
    if comps: n["components"]=comps
    if children: n["children"]=children
    return n
def tween(kind, tid, target, data_key, data, **extra):
    d={"type":kind,"m_tweenData":{"m_id":tid},"m_type":target,data_key:data}
    d.update(extra); return d
def td(dur, ease=0):
    return {"m_tweenType":0,"m_easeType":ease,"m_timeData":{"m_duration":{"m_min":dur,"m_max":dur}}}
def press_tween(name):
    return tween("TweenScale","onpress"+name,2,"m_scaleData",[{"m_scale":[0.9,0.9],"m_tween":td(0.08)},{"m_scale":[1,1],"m_tween":td(0.1)}])
def button_label(t, size=52):
    return node("Label",[text(t,size,[1,1,1,1],True)],size=[0,0],anchorMin=[0,0],anchorMax=[1,1])

stretch=dict(size=[0,0],anchorMin=[0,0],anchorMax=[1,1])
# --- rate prompt ---
# The buttons are pictures that say what they do (stars, a cross); the words are for the grown-up beside them.
def rate_button(name, sprite, pos, size):
    return node(name,[pic(sprite),{"type":"UiButton","onClick":[{"target":"Rate","method":"OnButtonPress","argument":1,"string":name}]},press_tween(name)],
                pos=pos, size=size)
stars=[node("Star%d"%i,[pic("rate_star",raycastTarget=False)],pos=[-220+110*i,80],size=[110,110]) for i in range(5)]
rate={"root":node("Rate",[{"type":"RateGameManager","m_viewObj":"Rate/RateView","m_buttonClose":"Rate/RateView/Panel/close",
   "m_buttonYes":"Rate/RateView/Panel/ok","m_buttonNo":"Rate/RateView/Panel/no","m_showCounter":3,"m_checkCounterOnChangeScene":False,
   "m_rateGameUrlIOS":"","m_rateGameUrlAndroid":"http://127.0.0.1:8765/apps/rate.html","m_rateGameUrlAmazon":"http://127.0.0.1:8765/apps/rate.html?store=amazon"}],
  [node("RateView",[{"type":"AlphaGroup","alpha":0},
      tween("TweenFade","tw_show",1,"m_fadeData",[{"m_alpha":1,"m_tween":td(0.25)}]),
      tween("TweenFade","tw_hide",1,"m_fadeData",[{"m_alpha":0,"m_tween":td(0.2)}])],
     [node("Dim",[img([0,0,0,0.6])],**stretch),
      node("Panel",[pic("rate_panel")],
        [node("Question",[text("Do you enjoy the game?",56,bold=True)],pos=[0,210],size=[900,100])]+stars+
        [node("Hint",[text("Grown-ups: rate us in the store",36)],pos=[0,-30],size=[860,60]),
         rate_button("ok","btn_rate",[-190,-180],[360,140]),
         rate_button("no","btn_no_thanks",[200,-180],[245,140]),
         rate_button("close","btn_close",[440,260],[120,120])],
        size=[1000,640])],
     active=False, **stretch)], size=[0,0],anchorMin=[0,0],anchorMax=[1,1])}

# --- privacy panel ---
def pp_button(name, label, method, pos, sprite, size):
    path="Privacy/Content/Card/"+name
    b=lambda m: {"target":"Privacy","method":m,"argument":2,"node":path}
    # A document button's words sit right of its page icon.
    children=[node("Label",[text(label,38,[1,1,1,1],True)],pos=[50,4],size=[size[0]-130,size[1]-30])] if label else None
    return node(name,[pic(sprite),{"type":"UiButton","onClick":[b(method)],"onPointerDown":[b("OnButtonPressed")],"onPointerUp":[b("OnButtonUnpressed")]}],
                children,pos=pos,size=size)
privacy={"root":node("Privacy",[{"type":"PrivacyPolicyManager","m_privacyPolicyURL":"http://127.0.0.1:8765/legal/privacy.html",
    "m_termsOfServiceURL":"http://127.0.0.1:8765/legal/terms.html","m_appearDelay":1.0,"m_content":"Privacy/Content"}],
  [node("Dim",[img([0,0,0,0.7])],**stretch),
   node("Content",[{"type":"AlphaGroup","alpha":0},
       tween("TweenFade","tw_appear",1,"m_fadeData",[{"m_alpha":1,"m_tween":td(0.4)}]),
       tween("TweenFade","tw_disappear",1,"m_fadeData",[{"m_alpha":0,"m_tween":td(0.3)}])],
     [node("Card",[pic("privacy_panel"),tween("TweenScale","tw_appear",2,"m_scaleData",[{"m_scale":[1,1],"m_tween":td(0.4,23)}])],
       [node("Title",[text("Hello grown-ups!",68,bold=True)],pos=[0,250],size=[1000,100]),
        node("Text",[text("Before you play, please read and accept our privacy policy and terms of service.",40)],pos=[0,120],size=[1000,140]),
        pp_button("PP","Privacy Policy","PPClick",[-240,-40],"btn_doc_link",[420,150]),
        pp_button("TOS","Terms of Service","TOSClick",[240,-40],"btn_doc_link",[420,150]),
        pp_button("Accept","","AcceptClick",[0,-230],"btn_accept",[340,170])],
       size=[1200,760],scale=[0.8,0.8])],**stretch)],**stretch)}

ads={"root":node("Ads",[{"type":"AdSystem"}],[node("Interstitials",[{"type":"AdInterstitialManager"}]),node("Rewards",[{"type":"AdRewardManager"}])])}
for name,doc in [("Rate",rate),("Privacy",privacy),("Ads",ads)]:
    json.dump(doc,open("content/systems/%s.json"%name,"w"),indent=1)

# --- cross promotion ---
def slot(i):
    p="CrossPromo/Banner/Slot%d"%i
    shake1=tween("TweenRotation","tw_shake1",2,"m_rotationData",[{"m_rotation":10,"m_tween":td(0.08)},{"m_rotation":-10,"m_tween":td(0.16)},{"m_rotation":0,"m_tween":td(0.08)}])
    shake2=tween("TweenScale","tw_shake2",2,"m_scaleData",[{"m_scale":[1.15,1.15],"m_tween":td(0.15,2)},{"m_scale":[1,1],"m_tween":td(0.15)}])
    return node("Slot%d"%i,[{"type":"BannerIcon","m_image":p+"/Shake/Icon","m_placeHolder":p+"/Shake","m_adText":p+"/AdLabel"},
                            {"type":"UiButton","onClick":[{"target":p,"method":"OnPress"}]}],
        [node("Shake",[shake1,shake2],[node("Icon",[img([1,1,1,1],preserveAspect=True)],size=[80,80]),node("Frame",[pic("promo_slot_frame",raycastTarget=False)],size=[96,96])],size=[90,90]),
         node("AdLabel",[img([1,0.85,0.2,1],raycastTarget=False)],[node("Text",[text("Ad",18,[0.2,0.15,0.1,1],True)],size=[0,0],anchorMin=[0,0],anchorMax=[1,1])],pos=[30,-38],size=[36,20])],
        size=[90,90])
cross={"root":node("CrossPromo",[{"type":"CrossPromoManager","m_isActive":True,"m_jsonUrlIOS":"",
   "m_jsonUrlAndroid":"http://127.0.0.1:8765/crosspromo/android.json","m_jsonUrlAmazon":"http://127.0.0.1:8765/crosspromo/amazon.json",
   "m_loadJsonInterval":300,"m_banner":"CrossPromo/Banner","m_popup":"CrossPromo/Popup","m_indexSceneBanner":[0],"m_indexScenePopup":[0]}],
  [node("Banner",[img([0.25,0.45,0.75,0.9]),{"type":"CrossPromoBanner","m_position":3,"m_icons":["CrossPromo/Banner/Slot%d"%i for i in range(4)],"m_scaleSize":1,"m_offset":5}],
        [slot(i) for i in range(4)]),
   node("Popup",[{"type":"CrossPromoPopup","m_icon":"CrossPromo/Popup/Icon","m_closeButton":"CrossPromo/Popup/Close","m_scaleSize":1},{"type":"AlphaGroup","alpha":0}],
     [node("Dim",[img([0,0,0,0.6])],**stretch),
      node("Icon",[{"type":"PopupIcon","m_image":"CrossPromo/Popup/Icon/Image","m_placeHolder":"CrossPromo/Popup/Icon"},
                   {"type":"UiButton","onClick":[{"target":"CrossPromo/Popup/Icon","method":"OnPress"}]}],
           [node("Card",[pic("promo_popup_frame")],size=[600,600]),node("Image",[img([1,1,1,1],preserveAspect=True)],size=[500,500]),
            node("Frame",[pic("promo_slot_frame",raycastTarget=False)],size=[540,540])],size=[512,512]),
      node("Close",[pic("btn_close"),{"type":"UiButton","onClick":[{"target":"CrossPromo/Popup","method":"OnClose"}]}],size=[110,110])],
     **stretch)],**stretch)}
json.dump(cross,open("content/systems/CrossPromo.json","w"),indent=1)

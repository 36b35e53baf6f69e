/*
 * Defines in code the animator controllers of the screens, pop-ups, curtains, map and small
 * buttons. Clips are keyed tracks on child paths, an empty path being the animated object itself,
 * and a controller names them as states. Controllers made by Openable follow the "IsOpen" bool,
 * while Map and ContinueCount react to triggers; the others have no transitions, so their states
 * change by being played by name. Apart from Offer, each controller is built on first use and then
 * shared. Install registers the alpha property that the fades address.
 */
#include "game/scenes/ScreenAnimations.h"

#include "engine/animation/AnimatedProperty.h"
#include "engine/animation/AnimatorControllerBuilder.h"
#include "engine/animation/ClipBuilder.h"
#include "engine/setup/EngineSetup.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

namespace {

using engine::AnimatorController;
using engine::ClipBuilder;
using engine::ControllerRef;
using engine::Vector2;
using engine::Vector3;

// These two names must be the same in Install, which registers the setter, and in Fade, which
// writes tracks for it, so both use the constants.
constexpr std::string_view kGroup = "CanvasGroup";
constexpr std::string_view kAlpha = "alpha";

// A canvas group's alpha over the clip.
ClipBuilder& Fade(ClipBuilder& clip, std::string_view path, std::vector<engine::Keyframe<float>> keys) {
    return clip.Float(path, kGroup, kAlpha, keys);
}

// A uniform scale in the plane; z stays 1.
Vector3 S(float s) { return {s, s, 1}; }

// An "IsOpen" controller: hidden, opening and closing.
ControllerRef Openable(ClipBuilder hidden, ClipBuilder opening, ClipBuilder closing) {
    // Closing has no way back to Hidden: it rests on its last key, which must therefore leave the
    // object invisible, and goes straight to Opening when "IsOpen" turns true again. Clearing the
    // bool during Opening starts Closing without waiting for the clip's end.
    return AnimatorController::Build()
        .Bool("IsOpen")
        .State("Hidden", hidden)
        .State("Opening", opening)
        .State("Closing", closing)
        .Default("Hidden")
        .Transition("Hidden", "Opening")
        .When("IsOpen", true)
        .Transition("Opening", "Closing")
        .When("IsOpen", false)
        .Transition("Closing", "Opening")
        .When("IsOpen", true)
        .Done();
}

// A clip without tracks: the state exists so that it can be played by name, but it animates
// nothing itself.
ClipBuilder Still(float length = 0.1f) { return ClipBuilder(length); }

}  // namespace

// The engine's own types go in first, then the canvas group's alpha, which the fade tracks in this
// code look up by component and property name.
void ScreenAnimations::Install() {
    engine::InstallEngineTypes();
    engine::AnimatedProperty::RegisterFloat<engine::CanvasGroup>(kGroup, kAlpha,
                                                                 [](engine::CanvasGroup& g, float v) { g.SetAlpha(v); });
}

ControllerRef ScreenAnimations::Screen() {
    static const ControllerRef c = [] {
        // The fade in is complete at 80% of the time while the scale settles until the end.
        // Closing grows slightly to 1.02 instead of shrinking back, so the screen seems to pass
        // toward the viewer.
        const float t = kScreenSeconds;
        ClipBuilder hidden(0.1f), opening(t), closing(t);
        Fade(hidden, "", {{0, 0}});
        Fade(opening, "", {{0, 0}, {t * 0.8f, 1}});
        opening.Scale("AnimationHolder", {{0, S(0.97f)}, {t, S(1)}});
        Fade(closing, "", {{0, 1}, {t, 0}});
        closing.Scale("AnimationHolder", {{0, S(1)}, {t, S(1.02f)}});
        return Openable(hidden, opening, closing);
    }();
    return c;
}

ControllerRef ScreenAnimations::PopUp() {
    static const ControllerRef c = [] {
        // Opening overshoots to 1.06 at 70% of its time and settles at 1, with full alpha already
        // at 60%. The hidden clip holds the scale of 0.6 at which opening starts, so the first
        // frame does not jump.
        const float o = kPopUpOpenSeconds, x = kPopUpCloseSeconds;
        ClipBuilder hidden(0.1f), opening(o), closing(x);
        Fade(hidden, "", {{0, 0}});
        hidden.Scale("AnimationHolder", {{0, S(0.6f)}});
        Fade(opening, "", {{0, 0}, {o * 0.6f, 1}});
        opening.Scale("AnimationHolder", {{0, S(0.6f)}, {o * 0.7f, S(1.06f)}, {o, S(1)}});
        Fade(closing, "", {{0, 1}, {x, 0}});
        closing.Scale("AnimationHolder", {{0, S(1)}, {x, S(0.85f)}});
        return Openable(hidden, opening, closing);
    }();
    return c;
}

ControllerRef ScreenAnimations::TutorialPopUp() {
    static const ControllerRef c = [] {
        // The same course as PopUp with a gentler scale, applied to "CharacterPopUpHolder". The
        // fade is on the root, so whatever else the pop-up shows fades along without being scaled.
        const float o = kPopUpOpenSeconds, x = kPopUpCloseSeconds;
        ClipBuilder hidden(0.1f), opening(o), closing(x);
        Fade(hidden, "", {{0, 0}});
        hidden.Scale("CharacterPopUpHolder", {{0, S(0.7f)}});
        Fade(opening, "", {{0, 0}, {o * 0.6f, 1}});
        opening.Scale("CharacterPopUpHolder", {{0, S(0.7f)}, {o * 0.7f, S(1.05f)}, {o, S(1)}});
        Fade(closing, "", {{0, 1}, {x, 0}});
        closing.Scale("CharacterPopUpHolder", {{0, S(1)}, {x, S(0.9f)}});
        return Openable(hidden, opening, closing);
    }();
    return c;
}

namespace {

// The two halves of a curtain: closed at the middle, open beyond the screen's sides.
constexpr float kClosedX = ScreenAnimations::kCurtainHalfWidth / 2;
// The distance from closed to open is a half's full width plus 400 units, so a half of that width
// has cleared its closed place entirely, with 400 to spare.
constexpr float kOpenX = kClosedX + ScreenAnimations::kCurtainHalfWidth + 400;

// Moves both halves as mirror images: from and to are distances from the middle, negated for the
// left half. The halves stand still before start and after end, so start must not come after end.
void Halves(ClipBuilder& clip, float from, float to, float start, float end) {
    clip.AnchoredPosition("Left", {{start, {-from, 0}}, {end, {-to, 0}}});
    clip.AnchoredPosition("Right", {{start, {from, 0}}, {end, {to, 0}}});
}

// The halves meet at 70% of the time. The crest stays invisible until 60% and then fades and grows
// in until the end, so it appears as the gap closes and not over an open screen.
ClipBuilder Arriving() {
    const float t = ScreenAnimations::kCurtainArriveSeconds;
    ClipBuilder clip(t);
    Halves(clip, kOpenX, kClosedX, 0, t * 0.7f);
    Fade(clip, "Crest", {{0, 0}, {t * 0.6f, 0}, {t, 1}});
    clip.Scale("Crest", {{t * 0.6f, S(0.7f)}, {t, S(1)}});
    clip.Event(0, "PlayLoadingArriveSound");
    return clip;
}

// The crest goes first, gone at 0.25 seconds, while the halves start at 0.1 and take the rest of
// the clip. Those two times are absolute, so length has to be well above 0.25.
ClipBuilder Departing(float length) {
    ClipBuilder clip(length);
    Fade(clip, "Crest", {{0, 1}, {0.25f, 0}});
    Halves(clip, kClosedX, kOpenX, 0.1f, length);
    clip.Event(0, "PlayLoadingScreenDepartSound");
    return clip;
}

ClipBuilder CurtainEmpty() {
    ClipBuilder clip(0.1f);
    // Start and end are both 0 and the positions equal: this simply holds the halves at their open
    // place.
    Halves(clip, kOpenX, kOpenX, 0, 0);
    Fade(clip, "Crest", {{0, 0}});
    return clip;
}

}  // namespace

ControllerRef ScreenAnimations::MenuCurtain() {
    // Nothing leads from arriving to departing by itself; the curtain stays closed after arriving
    // until the departing state is played.
    static const ControllerRef c = AnimatorController::Build()
                                       .State("Empty", CurtainEmpty())
                                       .State("LoadingTransitionArriving", Arriving())
                                       .State("LoadingTransitionDepartingMain", Departing(kCurtainDepartSeconds))
                                       .Default("Empty")
                                       .Done();
    return c;
}

ControllerRef ScreenAnimations::LevelCurtain() {
    static const ControllerRef c = [] {
        // The start of play: the curtain opens on the picture, then "Ready" and "Go" pop up.
        const float t = kLevelStartSeconds;
        // Times here are absolute seconds, not shares of t, so kLevelStartSeconds must cover the
        // last key at 2.85 for "Go" to vanish.
        ClipBuilder start(t);
        Fade(start, "Crest", {{0, 1}, {0.3f, 1}, {0.55f, 0}});
        // The halves part from 0.35 to 1.15, with the sound at the same 0.35; the crest fades from
        // 0.3 to 0.55.
        Halves(start, kClosedX, kOpenX, 0.35f, 1.15f);
        start.Event(0.35f, "PlayLoadingScreenDepartSound");
        // Hidden until 1.1, just before the halves have finished, then up to 1.15, back to 1 and
        // gone at 1.95. "Go" starts growing at that same 1.95, so the two words never show
        // together.
        start.Scale("Ready", {{0, S(0)}, {1.1f, S(0)}, {1.35f, S(1.15f)}, {1.5f, S(1)}, {1.85f, S(1)}, {1.95f, S(0)}});
        start.Scale("Go", {{0, S(0)}, {1.95f, S(0)}, {2.2f, S(1.2f)}, {2.35f, S(1)}, {2.7f, S(1)}, {2.85f, S(0)}});
        start.Event(1.1f, "PlayCountDownSound");
        ClipBuilder empty = CurtainEmpty();
        // The other clips hold both words at scale 0, else a word could show over an open screen
        // or during arrival.
        empty.Scale("Ready", {{0, S(0)}});
        empty.Scale("Go", {{0, S(0)}});
        ClipBuilder arriving = Arriving();
        arriving.Scale("Ready", {{0, S(0)}});
        arriving.Scale("Go", {{0, S(0)}});
        return AnimatorController::Build()
            .State("Empty", empty)
            .State("LoadingTransitionArriving", arriving)
            .State("LoadingTransitionDeparting", start)
            .State("LoadingTransitionDepartingMain", Departing(kCurtainDepartSeconds))
            .Default("Empty")
            .Done();
    }();
    return c;
}

ControllerRef ScreenAnimations::LoadingScreen() {
    static const ControllerRef c = [] {
        const float a = kTipsArriveSeconds, d = kCurtainDepartSeconds;
        ClipBuilder empty(0.1f), arriving(a), departing(d);
        // The tip holder waits 320 units up, out of its resting place at -24. Arriving carries it
        // down past that to -44 at 80% of the time and lets it spring back by 20.
        empty.AnchoredPosition("TipHolder", {{0, {0, 320}}});
        // The crest is held at full alpha because this screen has no clip that fades it in.
        Fade(empty, "LoadingHolder/Curtain/Crest", {{0, 1}});
        Fade(empty, "BarHolder", {{0, 0}});
        arriving.AnchoredPosition("TipHolder", {{0, {0, 320}}, {a * 0.8f, {0, -44}}, {a, {0, -24}}});
        Fade(arriving, "BarHolder", {{0, 0}, {a, 1}});
        // The tips leave within 60% and the bar within 50% of the curtain's departing time, so
        // both are gone before that time is over.
        departing.AnchoredPosition("TipHolder", {{0, {0, -24}}, {d * 0.6f, {0, 320}}});
        Fade(departing, "BarHolder", {{0, 1}, {d * 0.5f, 0}});
        return AnimatorController::Build()
            .State("Empty", empty)
            .State("LoadingTransitionTipsArriving", arriving)
            .State("LoadingTransitionTipsDeparting", departing)
            .Default("Empty")
            .Done();
    }();
    return c;
}

ControllerRef ScreenAnimations::ModeIcon() {
    static const ControllerRef c = [] {
        // Grows from 0.2 past full size to 1.12 and settles at 1. The default "Empty" state has no
        // clip, so the icon keeps its built size until "First" is played.
        ClipBuilder first(0.6f);
        first.Scale("", {{0, S(0.2f)}, {0.35f, S(1.12f)}, {0.6f, S(1)}});
        return AnimatorController::Build().State("Empty").State("First", first).Default("Empty").Done();
    }();
    return c;
}

namespace {

// Each clip sets both children, so exactly one face is active whichever state came before. A small
// growth from 0.9 to 1 answers the press. The first name given is the default state.
ControllerRef TwoFaces(const char* on, const char* off) {
    ClipBuilder onClip(0.15f), offClip(0.15f);
    onClip.Active("On", {{0, true}}).Active("Off", {{0, false}});
    offClip.Active("On", {{0, false}}).Active("Off", {{0, true}});
    onClip.Scale("", {{0, S(0.9f)}, {0.15f, S(1)}});
    offClip.Scale("", {{0, S(0.9f)}, {0.15f, S(1)}});
    return AnimatorController::Build().State(on, onClip).State(off, offClip).Default(on).Done();
}

}  // namespace

ControllerRef ScreenAnimations::Switch() {
    static const ControllerRef c = TwoFaces("ToggleSwitchON", "ToggleSwitchOFF");
    return c;
}

ControllerRef ScreenAnimations::SwitchButton() {
    static const ControllerRef c = TwoFaces("ToggleButtonON", "ToggleButtonOFF");
    return c;
}

ControllerRef ScreenAnimations::Map() {
    static const ControllerRef c = [] {
        // The two views lie side by side, 2600 units apart, and slide together: toward the levels
        // both move left, toward the worlds both move right.
        const float t = 0.6f, away = 2600;
        ClipBuilder idle(0.1f), toLevels(t), toWorlds(t), visible(0.3f);
        idle.AnchoredPosition("WorldsView", {{0, {0, 0}}}).AnchoredPosition("LevelsView", {{0, {away, 0}}});
        toLevels.AnchoredPosition("WorldsView", {{0, {0, 0}}, {t, {-away, 0}}});
        toLevels.AnchoredPosition("LevelsView", {{0, {away, 0}}, {t, {0, 0}}});
        // Level cards refuse clicks from the first moment of the slide and accept them again at
        // its last, so a card cannot be picked while it moves.
        toLevels.Event(0, "SetCanClickOnLevelFalse").Event(t, "SetCanClickOnLevelTrue");
        // The scroll bars change over halfway, at 0.3 of 0.6 seconds, in both directions.
        toLevels.Event(t * 0.5f, "SwapScrollBarsWorldToLevel");
        toWorlds.AnchoredPosition("WorldsView", {{0, {-away, 0}}, {t, {0, 0}}});
        toWorlds.AnchoredPosition("LevelsView", {{0, {0, 0}}, {t, {away, 0}}});
        toWorlds.Event(t * 0.5f, "SwapScrollBarsLevelToWorld");
        // The worlds view is switched off once it has slid away, so its cards take no presses
        // under the levels view (and the levels strips know their ad cell stands in the list).
        idle.Active("WorldsView", {{0, true}});
        // The key at t comes with the end of the slide; switching the view off sooner would make
        // it vanish while still in sight. The idle and return clips switch it on from their first
        // key.
        toLevels.Active("WorldsView", {{0, true}, {t, false}});
        toWorlds.Active("WorldsView", {{0, true}});
        // Played as the settings close, over whichever view shows: it moves neither view.
        Fade(visible, "LevelsView", {{0, 0}, {0.3f, 1}});
        // The "Worlds" trigger starts the way back from any state. The other states have no
        // transition into them and are played by name.
        return AnimatorController::Build()
            .Trigger("Worlds")
            .State("WorldsIdle", idle)
            .State("WorldsToLevels", toLevels)
            .State("LevelsToWorlds", toWorlds)
            .State("WorldSelectedLevelSelectionVisible", visible)
            .Default("WorldsIdle")
            .AnyTransition("LevelsToWorlds")
            .When("Worlds")
            .Done();
    }();
    return c;
}

ControllerRef ScreenAnimations::MapBackground() {
    static const ControllerRef c = [] {
        // The slides last 0.6 seconds like those of Map, so the overlay finishes darkening, from
        // 0.4 to 0.58, just as the levels view arrives, if both are started together.
        ClipBuilder idle(0.1f), toLevels(0.6f), toWorlds(0.6f);
        idle.Alpha("Overlay", engine::animated::kImage, {{0, 0.4f}});
        toLevels.Alpha("Overlay", engine::animated::kImage, {{0, 0.4f}, {0.6f, 0.58f}});
        toWorlds.Alpha("Overlay", engine::animated::kImage, {{0, 0.58f}, {0.6f, 0.4f}});
        return AnimatorController::Build()
            .State("BackgroundIdle", idle)
            .State("BackgroundWorldsToLevels", toLevels)
            .State("BackgroundLevelsToWorlds", toWorlds)
            .Default("BackgroundIdle")
            .Done();
    }();
    return c;
}

ControllerRef ScreenAnimations::BackButton() {
    static const ControllerRef c = [] {
        // Show ends at scale 1 and hide at 0, where the button then stays; hide begins at 1, so it
        // is meant to follow a completed show.
        ClipBuilder hidden(0.1f), show(0.3f), hide(0.3f);
        hidden.Scale("", {{0, S(0)}});
        show.Scale("", {{0, S(0)}, {0.2f, S(1.1f)}, {0.3f, S(1)}});
        hide.Scale("", {{0, S(1)}, {0.3f, S(0)}});
        return AnimatorController::Build()
            .State("BackButtonHidden", hidden)
            .State("BackButtonShow", show)
            .State("BackButtonHide", hide)
            .Default("BackButtonHidden")
            .Done();
    }();
    return c;
}

ControllerRef ScreenAnimations::Splash() {
    static const ControllerRef c = [] {
        ClipBuilder idle(4.0f), off(0.4f);
        // A slow breathing of 2.5%; the first and last keys are equal, so the loop has no visible
        // seam.
        idle.Loop().Scale("Logo", {{0, S(1)}, {2.0f, S(1.025f)}, {4.0f, S(1)}});
        off.Scale("Logo", {{0, S(1)}, {0.4f, S(0)}});
        return AnimatorController::Build().State("SplashIdle", idle).State("SplashOff", off).Default("SplashIdle").Done();
    }();
    return c;
}

namespace {

// The map's cards move their "Art" only: the strips scale the cards themselves.
ClipBuilder Shake(float length) {
    // Swings that lessen from 6 to 3 and end at 0, leaving the art straight. Keys are shares of
    // the length: with 0.4 seconds they fall 0.08 apart.
    ClipBuilder clip(length);
    clip.Rotation("Art", {{0, 0}, {length * 0.2f, -6}, {length * 0.4f, 6}, {length * 0.6f, -4}, {length * 0.8f, 3}, {length, 0}});
    return clip;
}

// The peak comes at 40% of the length, so a pop of 0.3 seconds is largest at 0.12 and has the
// remaining 0.18 to settle.
ClipBuilder Pop(float length, float peak = 1.08f) {
    ClipBuilder clip(length);
    clip.Scale("Art", {{0, S(1)}, {length * 0.4f, S(peak)}, {length, S(1)}});
    return clip;
}

}  // namespace

ControllerRef ScreenAnimations::LevelCard() {
    static const ControllerRef c = [] {
        // In order: the lock swells to 1.3, shrinks to nothing at 0.6, the holders swap at that
        // moment, and the whole art pops until 1.0. The lock must be at 0 when its holder is
        // switched off, or it would blink out.
        ClipBuilder unlock(1.0f);
        unlock.Scale("Art/Face/LockedHolder/Lock", {{0, S(1)}, {0.3f, S(1.3f)}, {0.6f, S(0)}});
        unlock.Active("Art/Face/LockedHolder", {{0, true}, {0.6f, false}}).Active("Art/Face/UnlockedHolder", {{0, false}, {0.6f, true}});
        unlock.Scale("Art", {{0.6f, S(1)}, {0.8f, S(1.08f)}, {1.0f, S(1)}});
        return AnimatorController::Build()
            .State("Empty")
            .State("LevelLockedIdle", Still())
            .State("LevelUnlockedIdle", Still())
            .State("LevelUnlockedFiveStarsIdle", Still())
            .State("LevelLockedClick", Shake(0.4f))
            .State("LevelUnlockedClick", Pop(0.3f))
            .State("LevelLockedUnlocked", unlock)
            .Default("Empty")
            .Done();
    }();
    return c;
}

ControllerRef ScreenAnimations::WorldCard() {
    static const ControllerRef c = [] {
        // As on the level card, the swap comes at 0.6 and the pop follows, but the lock has no
        // scale track of its own here.
        ClipBuilder unlock(1.0f);
        unlock.Active("Art/Face/LockedElementsHolder", {{0, true}, {0.6f, false}});
        unlock.Active("Art/Face/UnlockedElementsHolder", {{0, false}, {0.6f, true}});
        unlock.Scale("Art", {{0.6f, S(1)}, {0.8f, S(1.06f)}, {1.0f, S(1)}});
        return AnimatorController::Build()
            .State("Empty")
            .State("WorldLockedIdle", Still())
            .State("WorldUnlockedIdle", Still())
            .State("WorldLockedClick", Shake(0.4f))
            .State("WorldLockedUnlocked", unlock)
            .Default("Empty")
            .Done();
    }();
    return c;
}

namespace {

// The text pops in within 0.4 seconds while it drifts by rise, and begins to fade at 75% of the
// length: at 1.95 of 2.6 for "+Coins". The pop's times are fixed, so length must be over 0.4.
ControllerRef Rise(const char* state, float length, float rise) {
    ClipBuilder clip(length);
    clip.AnchoredPosition("", {{0, {0, 0}}, {length, {0, rise}}});
    Fade(clip, "", {{0, 0}, {0.2f, 1}, {length * 0.75f, 1}, {length, 0}});
    clip.Scale("", {{0, S(0.5f)}, {0.25f, S(1.1f)}, {0.4f, S(1)}});
    return AnimatorController::Build().State("Empty").State(state, clip).Default("Empty").Done();
}

}  // namespace

ControllerRef ScreenAnimations::PlusCoins() {
    static const ControllerRef c = Rise("+Coins", 2.6f, 90);
    return c;
}

ControllerRef ScreenAnimations::MinusCoins() {
    // A negative rise makes the spent amount sink by 70 units, and the shorter clip starts its
    // fade at 1.2 seconds.
    static const ControllerRef c = Rise("-Coins", 1.6f, -70);
    return c;
}

ControllerRef ScreenAnimations::HintButton() {
    static const ControllerRef c = [] {
        // One beat in the first half of the loop, then a rest: the equal keys at 0.6 and 1.2 hold
        // the scale at 1.
        ClipBuilder active(1.2f);
        active.Loop().Scale("", {{0, S(1)}, {0.3f, S(1.12f)}, {0.6f, S(1)}, {1.2f, S(1)}});
        return AnimatorController::Build()
            .State("HintButtonIdle", Still())
            .State("HintButtonActive", active)
            .State("HintButtonInactive", Still())
            .Default("HintButtonIdle")
            .Done();
    }();
    return c;
}

ControllerRef ScreenAnimations::HintMarker() {
    static const ControllerRef c = [] {
        ClipBuilder active(1.0f), idle(0.1f);
        active.Loop().Scale("", {{0, S(1)}, {0.5f, S(1.15f)}, {1.0f, S(1)}});
        // Sets the scale back to 1, since the active loop can be left in the middle of a beat.
        idle.Scale("", {{0, S(1)}});
        return AnimatorController::Build().State("HintIdle", idle).State("HintActive", active).Default("HintIdle").Done();
    }();
    return c;
}

ControllerRef ScreenAnimations::ContinueCount() {
    static const ControllerRef c = [] {
        // Three dips to 0.9, one for each second of the count, each back at full size on the whole
        // second.
        ClipBuilder counting(3.0f);
        counting.Scale("", {{0, S(1)}, {0.5f, S(0.9f)}, {1.0f, S(1)}, {1.5f, S(0.9f)}, {2.0f, S(1)}, {2.5f, S(0.9f)}, {3.0f, S(1)}});
        counting.Event(0, "PauseCountDownSound");
        // The trigger and the state share the name "Counting". The trigger starts the count from
        // any state, and when the clip has run out the button returns to idle by itself.
        return AnimatorController::Build()
            .Trigger("Counting")
            .State("StartButtonIdle", Still())
            .State("Counting", counting)
            .Default("StartButtonIdle")
            .AnyTransition("Counting")
            .When("Counting")
            .Transition("Counting", "StartButtonIdle")
            .OnExit()
            .Done();
    }();
    return c;
}

ControllerRef ScreenAnimations::FinishButton() {
    static const ControllerRef c = [] {
        // A lambda gives each of the three states its own copy of one clip, so the buttons arrive
        // alike and with the same sound event; just the state names differ.
        auto arriving = [] {
            ClipBuilder clip(0.45f);
            clip.Scale("", {{0, S(0)}, {0.3f, S(1.15f)}, {0.45f, S(1)}});
            clip.Event(0, "ButtonArriveLevelFinish");
            return clip;
        };
        return AnimatorController::Build()
            .State("Idle", Still())
            .State("FinishPopupContinueButtonArriving", arriving())
            .State("FinishPopupRetryButtonArriving", arriving())
            .State("FinishPopupHomeButtonArriving", arriving())
            .Default("Idle")
            .Done();
    }();
    return c;
}

// Not kept in a static as the others are: the departing state's name comes from the caller, and a
// static would hold on to the first one. Each call builds a new controller, so a caller that wants
// to share one must keep it.
ControllerRef ScreenAnimations::Offer(const char* departState) {
    ClipBuilder depart(0.4f), arrive(0.4f);
    depart.Scale("", {{0, S(1)}, {0.15f, S(1.1f)}, {0.4f, S(0)}});
    arrive.Scale("", {{0, S(0)}, {0.3f, S(1.1f)}, {0.4f, S(1)}});
    return AnimatorController::Build().State("Idle", Still()).State("Arriving", arrive).State(departState, depart).Default("Idle").Done();
}

ControllerRef ScreenAnimations::StoryPanel() {
    static const ControllerRef c = [] {
        // Hiding takes 0.5 seconds, as long as the gameplay panel's showing, so the two cross-fade
        // when started together. The panel ends transparent but is not switched off here.
        ClipBuilder state(0.1f), hide(0.5f);
        Fade(state, "", {{0, 1}});
        Fade(hide, "", {{0, 1}, {0.5f, 0}});
        return AnimatorController::Build().State("StoryState", state).State("HideStoryPanel", hide).Default("StoryState").Done();
    }();
    return c;
}

ControllerRef ScreenAnimations::GameplayPanel() {
    static const ControllerRef c = [] {
        // "StoryState" fades the panel out and "ShowGameplayPanel" brings it back; the idle clip
        // has no alpha track.
        ClipBuilder story(0.3f), show(0.5f);
        Fade(story, "", {{0, 1}, {0.3f, 0}});
        Fade(show, "", {{0, 0}, {0.5f, 1}});
        return AnimatorController::Build()
            .State("Idle", Still())
            .State("StoryState", story)
            .State("ShowGameplayPanel", show)
            .Default("Idle")
            .Done();
    }();
    return c;
}

ControllerRef ScreenAnimations::HitPopUp() {
    static const ControllerRef c = [] {
        // One clip shape for five states that differ in drift alone: {120, -80} carries the pop-up
        // right and down. It stays opaque until 0.7 and fades over the last 0.3.
        auto hit = [](Vector2 drift) {
            ClipBuilder clip(1.0f);
            clip.AnchoredPosition("", {{0, {0, 0}}, {1.0f, {drift.x, drift.y}}});
            clip.Scale("", {{0, S(0.4f)}, {0.2f, S(1.15f)}, {0.35f, S(1)}});
            Fade(clip, "", {{0, 1}, {0.7f, 1}, {1.0f, 0}});
            // The event sits on the last key, when alpha has reached 0, so a handler that moves
            // the object does so unseen.
            clip.Event(1.0f, "MissAndHitEndAnimationTransformPosition");
            return clip;
        };
        return AnimatorController::Build()
            .State("Empty")
            .State("ObjectCorrectHit", hit({0, 120}))
            .State("ObjectCorrectHitRightUp", hit({120, 100}))
            .State("ObjectCorrectHitRightDown", hit({120, -80}))
            .State("ObjectCorrectHitLeftUp", hit({-120, 100}))
            .State("ObjectCorrectHitLeftDown", hit({-120, -80}))
            .Default("Empty")
            .Done();
    }();
    return c;
}

ControllerRef ScreenAnimations::MissMarker() {
    static const ControllerRef c = [] {
        ClipBuilder miss(0.7f);
        miss.Scale("", {{0, S(0.3f)}, {0.15f, S(1.2f)}, {0.3f, S(1)}});
        Fade(miss, "", {{0, 1}, {0.45f, 1}, {0.7f, 0}});
        // The same event name as for a hit, again at the moment the marker has become invisible.
        miss.Event(0.7f, "MissAndHitEndAnimationTransformPosition");
        return AnimatorController::Build().State("Empty").State("ObjectMiss", miss).Default("Empty").Done();
    }();
    return c;
}

ControllerRef ScreenAnimations::TimerAlert() {
    static const ControllerRef c = [] {
        ClipBuilder alert(1.0f);
        // The beat ends at 0.5 and the clip lasts 1.0, so the clock pulses once a second with half
        // a second of rest.
        alert.Loop().Scale("", {{0, S(1)}, {0.25f, S(1.15f)}, {0.5f, S(1)}});
        return AnimatorController::Build().State("Empty").State("TimerEndAlert", alert).Default("Empty").Done();
    }();
    return c;
}

ControllerRef ScreenAnimations::StarPop() {
    static const ControllerRef c = [] {
        ClipBuilder fill(0.5f);
        // The star pops from 0.3 to 1.25 and settles at 1, with its sound at the first key.
        fill.Scale("", {{0, S(0.3f)}, {0.3f, S(1.25f)}, {0.5f, S(1)}});
        fill.Event(0, "StarsArriveSound");
        return AnimatorController::Build().State("Empty").State("StarFill", fill).Default("Empty").Done();
    }();
    return c;
}

ControllerRef ScreenAnimations::LanguageButton() {
    static const ControllerRef c = [] {
        // Both clips set "Selected" explicitly, so the mark is right whichever state was played
        // before; "LanguageOFF" is the default, which leaves a new button unmarked.
        ClipBuilder on(0.1f), off(0.1f);
        on.Active("Selected", {{0, true}});
        off.Active("Selected", {{0, false}});
        return AnimatorController::Build().State("LanguageOFF", off).State("LanguageON", on).Default("LanguageOFF").Done();
    }();
    return c;
}

}  // namespace game

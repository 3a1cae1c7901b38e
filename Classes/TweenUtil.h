#pragma once
// Every reusable animation of the game. The wrappers run a timed chain of actions on a node;
// the effects build their own sprites, particles or labels on the layer they are given, play
// their sound, animate, and take themselves away again, so that nothing of theirs is left on
// the layer once they are over. Durations are seconds, positions points in the layer's space.
#include <string>

#include "engine/base/Callback.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class Action;
class BubbleSprite;
class IntervalAction;
class MoveTo;
class Node;
class NumberLabelSprite;
class ParticleSystem;

class TweenUtil : public Ref {
public:
    // Tags of the nodes of the boss entrance, removed together by bossEnterEffectEnd.
    static constexpr int kBossShadeTag = 10001;
    static constexpr int kBossHaloTag = 10002;
    static constexpr int kBossPictureTag = 10003;
    static constexpr int kBossRingTag = 10004;
    static constexpr float kEffectLifetime = 5.0f;   // seconds an effect node stays unless said

    // The receiver of the effects' end-of-action callbacks; made on first use, never destroyed.
    static TweenUtil* Instance();
    void removeCallbackHandler(Node* node);   // takes the node off its parent
    void bossEnterEffectEnd(Node* node);      // takes the boss entrance's nodes off `node`

    // Uniform in [0, 1) from the C library's 48-bit generator.
    static float random01();

    // ---- wrappers ----
    static void runActionRemove(Node* node, float delay);   // delay < 0 means 1 s
    static void toScale(Node* node, float d, float s);
    static void toScaleOut(Node* node, float d1, float s1, float d2, float s2, Callback<> callback = {});
    static void toJump(Node* node, float d, Vec2 point, float height, int jumps, Callback<> callback = {});
    static void toJumpBy(Node* node, float d, Vec2 offset, float height, int jumps);
    static void toJumpFadeOut(Node* node, float d, Vec2 point, float height, int jumps);
    static void toMove(Node* node, float d, Vec2 point);
    static void toMove(Node* node, float d, Vec2 point, Callback<Node*> callback);
    static void toMove(Node* node, float d, Vec2 point, float delay, Callback<Node*> callback);
    // To b in d, a pause of d, back to a in d.
    static void MoveBy(Node* node, float d, Vec2 a, Vec2 b);
    static void toFadeOut(Node* node, float d);
    static void toRepeatFadeOut(Node* node, float d, int times, Callback<Node*> callback = {});
    static void toRepeatForeverFadeOut(Node* node, float d);
    static void toEaseOut(Node* node, float d, Vec2 point, float delay);
    static void toEaseOut(Node* node, float d, Vec2 point, float delay, Callback<Node*> callback);
    static void toSkew(Node* node, float d, float angle);
    static void SkeweForever(Node* node, float d, float angle, float pause, int tag);
    static void scaleForever(Node* node, float s1, float s2, float d, int tag);
    static void toRepeatRotate(Node* node, float d, int tag);   // half a turn every d
    static void toRepeatRotate(Node* node, const std::string& imageFile, float x, float y, float d, int tag,
                               float scale);
    static void Shake(Node* node, float d, float strength);

    // ---- effects ----
    static void particleEffect(Node* layer, Vec2 point);
    static void scoreAway(Node* layer, int score, float unused, Vec2 point);
    static void collGoldEff(Node* layer, Vec2 from, Vec2 to, float d, Callback<> callback);
    static void conEffect(Node* layer, Vec2 point, int count);
    static void linkEffect(Node* layer, Vec2 point, int count);
    // backgroundFile null or empty: the text floats alone and goes after 5 s; otherwise it sits
    // on a panel (replacing the layer's child with `tag`) that goes after `lifetime`.
    static void floatMsg(Node* layer, Vec2 point, const std::string& text, const char* backgroundFile, int tag,
                         float lifetime, float fontSize, Color3 color, Color3 outlineColor);
    static void collKeyEff(Node* layer, const std::string& frameName, Vec2 from, Size screen);
    static void bombEffect(Node* layer, Vec2 point);
    static void lightningEffect(Node* layer, Vec2 point);
    // 2 s: a shade, a turning halo, a ring and the boss's picture coming in; then the callback.
    static void bossEnterEffectStart(Node* layer, BubbleSprite* boss, Callback<> callback);
    static void bossSpitBallEffect(Node* layer, Vec2 point);
    static void bossSpitBallSkillEffect(Node* layer, Vec2 point);
    static void seaWaveAmi(Node* layer, Vec2 from, Vec2 to, float d, Callback<> callback);
    static void addHpEffect(Node* layer, Vec2 point, Callback<> callback, float delay);
    static void reduceHpEffect(Node* layer, Vec2 point, Callback<> callback, float delay);
    // Snow over the node's screen, beneath every dialog opened over it (just under the
    // dialogs' hosts).
    static constexpr int kSnowZOrder = 998;
    static void snowy(Node* node);
    // The marker of a guide (null when no guide has that id) and, when the guide has a text,
    // its pulsing text panel. Widgets are nodes, so this serves them too.
    static Node* showFreshGuide(Node* node, int guideId, float dx, float dy);

    // The banner levels: 0 when nothing is shown.
    static int conLevel(int count);    // 2..10
    static int linkLevel(int count);   // 1..5
    // Where a floating score shows for a burst at `point`; false when it is not shown at all.
    static bool scoreAwayPosition(Vec2 point, Vec2& shownAt);
    // How far a floating score covering `box` (the layer's space) moves, up or down, to stay
    // clear of those still showing and below the head-up display; it is counted as showing from
    // now on. False when there is no such place (the score is not to be shown).
    static bool clearOfShownScores(Rect box, Vec2& shift);
    // Whether clearOfShownScores would find a place for `box` now (nothing is counted).
    static bool roomForScore(Rect box);
    // Forgets every floating score counted as showing (a new level scene, a test's fresh layer).
    static void forgetShownScores();

    // ---- the pieces of the burst effects (EffectPool runs them on nodes it reuses) ----
    static constexpr const char* kBurstParticles = "res/animis/bubbledel.plist";
    // Gone from its parent after `delay` seconds (runActionRemove's action).
    static Action* removeAfter(float delay);
    // A floating score's rise and fade.
    static IntervalAction* scoreRise();
    // MoveBy's motion: to b in d, a pause of d, back to a in d; `out` and `back`, when given,
    // are set to its two moves.
    static IntervalAction* moveAndBack(float d, Vec2 a, Vec2 b, MoveTo** out = nullptr, MoveTo** back = nullptr);
    // toJumpFadeOut's motion for a node that jumps where it stands.
    static IntervalAction* jumpInPlaceFadeOut(float d, float height, int jumps);
    // A floating score's label for the score; null when its pictures are not loaded.
    static NumberLabelSprite* makeScoreLabel(int score);
    // The box a floating score's label covers while it rises, shown at `at`, from its digits'
    // box and its size (NumberLabelSprite::digitsBox, contentSize).
    static Rect scoreBox(Vec2 at, Rect digits, Size size);
    // scoreAway's label shown at `at` (where scoreAwayPosition put it): moved clear of the
    // scores showing, added to the layer, rising with `rise` and gone with `removal` (both made
    // when null). False, and nothing added, when there is no free place.
    static bool showScore(Node* layer, NumberLabelSprite* label, Vec2 at, Action* rise, Action* removal);
    // Whether a burst at the point makes particles.
    static bool makesParticles(Vec2 point);
    // particleEffect's emitter started at the point and added to the layer.
    static void startParticles(Node* layer, ParticleSystem* particles, Vec2 point);

private:
    TweenUtil() = default;
};

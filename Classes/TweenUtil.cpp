/*
 * Runs ready-made actions on nodes and builds the short-lived pictures, labels and particles of
 * the game's effects. The simple wrappers start an action on a node the caller owns; the effects
 * add their own node to a layer, animate it and arrange its removal, either by a separate timed
 * action or at the end of its own sequence. Score labels share one list of occupied places, which
 * makes a new score step aside or be dropped. The boss entrance is a pair: the start adds tagged
 * children and the end finds them again by those tags.
 */
#include "TweenUtil.h"

#include "PopLayerFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "BubbleSprite.h"
#include "GameAudioEngine.h"
#include "NumberLabelSprite.h"
#include "Session.h"
#include "ShakeAction.h"
#include "StaticData.h"
#include "Util.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/resources/AnimationCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSlice.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr float kGuideMargin = 4;   // a guide hint keeps this far from the screen edges

// Bound to the singleton, which is not deleted here, so a callback still waiting inside an action
// keeps a valid target.
Callback<Node*> removeSelf() { return Callback<Node*>(TweenUtil::Instance(), &TweenUtil::removeCallbackHandler); }

Size screenSize() {
    Session* session = Session::sharedSession();
    return {session->getScreenWidth(), session->getScreenHeight()};
}

// A frame sprite at a point, added to the layer; null (and a log line from the cache) when the
// frame is not loaded.
Sprite* addFrameSprite(Node* layer, const char* frameName, Vec2 at, int z = 0, int tag = Node::kNoTag) {
    // Tested before the sprite is made, so a null layer costs no frame lookup and no log line.
    if (!layer) return nullptr;
    Sprite* sprite = Sprite::createWithFrameName(frameName);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    layer->addChild(sprite, z, tag);
    return sprite;
}

// The little endless wobble of the banners: left-up, right-up.
void jiggle(Node* node) {
    // The two moves cancel across but add up in height, so the node also drifts up 4 units every
    // 0.4 seconds for as long as it lives.
    node->runAction(Forever::create(Sequence::create(
        {::MoveBy::create(0.2f, {-2, 2}), ::MoveBy::create(0.2f, {2, 2})})));
}

// Half a turn every d, the same way round.
IntervalAction* halfTurns(float d) {
    return Sequence::create({RotateBy::create(d, 180), RotateBy::create(d, 180)});
}

// The cached animation `name` replayed with another delay per frame (delay < 0 keeps the
// cached one) and loop count; null (logged) when the cache lacks it.
Animation* cachedAnimation(const char* name, float delay, unsigned loops) {
    Animation* cached = AnimationCache::instance().animation(name);
    if (!cached) {
        logLine("TweenUtil: no animation %s", name);
        return nullptr;
    }
    // A new Animation is built from the cached frames, so the cached entry keeps its own delay and
    // loop count for other users. A delay of 0 is used as given; only a negative one means the
    // cached delay.
    return Animation::create(cached->frames(), delay < 0 ? cached->delayPerFrame() : delay, loops);
}

const char* fontName() { return StaticData::sharedStaticData()->stringFromKey("frankfurter"); }

}  // namespace

TweenUtil* TweenUtil::Instance() {
    static TweenUtil* instance = new TweenUtil;
    return instance;
}

void TweenUtil::removeCallbackHandler(Node* node) {
    if (node) node->removeFromParent(true);
}

void TweenUtil::bossEnterEffectEnd(Node* node) {
    if (!node) return;
    // A tag with no child is passed over, so a picture that failed to load, or a second call, does
    // no harm to the rest.
    for (int tag : {kBossShadeTag, kBossRingTag, kBossPictureTag, kBossHaloTag}) {
        if (Node* child = node->childByTag(tag)) node->removeChild(child, true);
    }
}

float TweenUtil::random01() {
    // The largest draws round up to 1.0 in float; they stay just below it, so every draw is in
    // [0, 1) and the draws below keep the values they always had.
    const float x = static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0);
    // For example, 2147483647 / 2147483648 is about 0.9999999995, which rounds to 1.0 as a float.
    return std::min(x, std::nextafter(1.0f, 0.0f));
}

// ---- wrappers ---------------------------------------------------------------------------

Action* TweenUtil::removeAfter(float delay) {
    // A negative delay stands for one second; 0 is kept as it is.
    if (delay < 0) delay = 1.0f;
    return Sequence::create({Delay::create(delay), CallBack::create(removeSelf())});
}

void TweenUtil::runActionRemove(Node* node, float delay) {
    // This runs beside the node's other actions, not after them. The delay therefore has to cover
    // the longest of them, or the effect is cut short; endless actions rely on it to end at all.
    if (node) node->runAction(removeAfter(delay));
}

void TweenUtil::toScale(Node* node, float d, float s) {
    if (node) node->runAction(ScaleTo::create(d, s));
}

void TweenUtil::toScaleOut(Node* node, float d1, float s1, float d2, float s2, Callback<> callback) {
    if (!node) return;
    // The callback comes after the final fade, at d1 + d2 + 0.2 seconds. The node is then
    // transparent but still in the tree, since nothing here removes it.
    std::vector<FiniteTimeAction*> steps = {ScaleTo::create(d1, s1), ScaleTo::create(d2, s2), FadeOut::create(0.2f)};
    if (callback) steps.push_back(CallBack::create(callback));
    node->runAction(Sequence::create(steps));
}

void TweenUtil::toJump(Node* node, float d, Vec2 point, float height, int jumps, Callback<> callback) {
    if (!node) return;
    std::vector<FiniteTimeAction*> steps = {JumpTo::create(d, point, height, jumps)};
    if (callback) steps.push_back(CallBack::create(callback));
    node->runAction(Sequence::create(steps));
}

void TweenUtil::toJumpBy(Node* node, float d, Vec2 offset, float height, int jumps) {
    if (node) node->runAction(JumpBy::create(d, offset, height, jumps));
}

void TweenUtil::toJumpFadeOut(Node* node, float d, Vec2 point, float height, int jumps) {
    if (!node) return;
    // Jump and fade both last d. The removal is timed from the same start, so a d longer than
    // kEffectLifetime would not be played to its end.
    node->runAction(Parallel::create({JumpTo::create(d, point, height, jumps), FadeOut::create(d)}));
    runActionRemove(node, kEffectLifetime);
}

IntervalAction* TweenUtil::jumpInPlaceFadeOut(float d, float height, int jumps) {
    // A jump to where the node stands is a jump by nothing.
    return Parallel::create({JumpBy::create(d, {0, 0}, height, jumps), FadeOut::create(d)});
}

void TweenUtil::toMove(Node* node, float d, Vec2 point) {
    if (node) node->runAction(MoveTo::create(d, point));
}

void TweenUtil::toMove(Node* node, float d, Vec2 point, Callback<Node*> callback) {
    if (node) node->runAction(Sequence::create({MoveTo::create(d, point), CallBack::create(callback)}));
}

void TweenUtil::toMove(Node* node, float d, Vec2 point, float delay, Callback<Node*> callback) {
    if (!node) return;
    // The delay falls between the arrival and the callback, whereas in toEaseOut it comes before
    // the move.
    node->runAction(Sequence::create({MoveTo::create(d, point), Delay::create(delay), CallBack::create(callback)}));
}

// Lasts 3 * d: the way to b, a wait of the same length, and the way to a. The first move starts
// wherever the node stands, so it ends where it began only if it stood at a. The optional pointers
// hand out the two inner moves, which remain part of the returned sequence.
IntervalAction* TweenUtil::moveAndBack(float d, Vec2 a, Vec2 b, MoveTo** out, MoveTo** back) {
    MoveTo* there = MoveTo::create(d, b);
    MoveTo* home = MoveTo::create(d, a);
    if (out) *out = there;
    if (back) *back = home;
    return Sequence::create({there, Delay::create(d), home});
}

void TweenUtil::MoveBy(Node* node, float d, Vec2 a, Vec2 b) {
    if (node) node->runAction(moveAndBack(d, a, b));
}

void TweenUtil::toFadeOut(Node* node, float d) {
    if (node) node->runAction(FadeOut::create(d));
}

void TweenUtil::toRepeatFadeOut(Node* node, float d, int times, Callback<Node*> callback) {
    if (!node) return;
    auto* blink = Sequence::create({FadeOut::create(d), FadeIn::create(0.1f)});
    // A negative count must become 0 before the cast, since -1 as unsigned would mean over four
    // billion blinks. With d = 0.3 and 3 times, the callback comes after 1.2 seconds.
    std::vector<FiniteTimeAction*> steps = {Repeat::create(blink, static_cast<unsigned>(std::max(times, 0)))};
    if (callback) steps.push_back(CallBack::create(callback));
    node->runAction(Sequence::create(steps));
}

void TweenUtil::toRepeatForeverFadeOut(Node* node, float d) {
    if (!node) return;
    node->runAction(Forever::create(
        Sequence::create({FadeOut::create(d), FadeIn::create(0.1f), Delay::create(1.0f)})));
}

void TweenUtil::toEaseOut(Node* node, float d, Vec2 point, float delay) {
    if (!node) return;
    // The back-out ease runs a little past the point and then settles on it.
    node->runAction(Sequence::create({Delay::create(delay), BackOutEase::create(MoveTo::create(d, point))}));
}

void TweenUtil::toEaseOut(Node* node, float d, Vec2 point, float delay, Callback<Node*> callback) {
    if (!node) return;
    node->runAction(Sequence::create(
        {Delay::create(delay), BackOutEase::create(MoveTo::create(d, point)), CallBack::create(callback)}));
}

void TweenUtil::toSkew(Node* node, float d, float angle) {
    if (!node) return;
    // The return is an absolute skew of 0, not the opposite of the first step, so a skew the node
    // had before is lost.
    node->runAction(Sequence::create({SkewBy::create(d, 0, angle), SkewTo::create(d, 0, 0)}));
}

void TweenUtil::SkeweForever(Node* node, float d, float angle, float pause, int tag) {
    if (!node) return;
    // Each round ends at an absolute skew of 0, so no error builds up over many rounds. The tag is
    // set before the action runs, so a caller can find and stop it by that tag.
    Action* action = Forever::create(
        Sequence::create({SkewBy::create(d, 0, angle), SkewTo::create(d, 0, 0), Delay::create(pause)}));
    action->setTag(tag);
    node->runAction(action);
}

void TweenUtil::scaleForever(Node* node, float s1, float s2, float d, int tag) {
    if (!node) return;
    // Both scales are absolute: the node's own scale serves only as the start of the first step
    // and is not restored.
    Action* action = Forever::create(Sequence::create({ScaleTo::create(d, s1), ScaleTo::create(d, s2)}));
    action->setTag(tag);
    node->runAction(action);
}

void TweenUtil::toRepeatRotate(Node* node, float d, int tag) {
    if (!node) return;
    // A full turn takes 2 * d, because d is the time of half a turn.
    Action* action = Forever::create(halfTurns(d));
    action->setTag(tag);
    node->runAction(action);
}

void TweenUtil::toRepeatRotate(Node* node, const std::string& imageFile, float x, float y, float d, int tag,
                               float scale) {
    if (!node) return;
    Sprite* sprite = Sprite::createWithFile(imageFile);
    if (!sprite) {
        logLine("TweenUtil: cannot load %s", imageFile.c_str());
        return;
    }
    sprite->setPosition(x, y);
    sprite->setScale(scale);
    // The same tag marks the sprite among the node's children and, through the next call, the
    // rotation among the sprite's actions.
    node->addChild(sprite, 0, tag);
    toRepeatRotate(sprite, d, tag);
}

void TweenUtil::Shake(Node* node, float d, float strength) {
    if (node) node->runAction(ShakeAction::create(d, strength));
}

// ---- effects ----------------------------------------------------------------------------

bool TweenUtil::makesParticles(Vec2 point) { return point.y <= 800; }   // not above the screen

// Both pointers must be valid; particleEffect tests them before calling. Emission stops after half
// a second and the system then removes itself, so no timed removal is added.
void TweenUtil::startParticles(Node* layer, ParticleSystem* particles, Vec2 point) {
    particles->setPosition(point);
    particles->setDuration(0.5f);
    particles->setAutoRemoveOnFinish(true);
    layer->addChild(particles, 0, 1);
}

void TweenUtil::particleEffect(Node* layer, Vec2 point) {
    if (!layer || !makesParticles(point)) return;
    if (ParticleSystem* particles = ParticleSystem::create(kBurstParticles)) startParticles(layer, particles, point);
}

// On false, shownAt is left untouched. The limits themselves are not moved: x = 100 and x = 540
// stay, while (60, 800) becomes (210, 650) and (560, 300) becomes (410, 300).
bool TweenUtil::scoreAwayPosition(Vec2 p, Vec2& shownAt) {
    if (p.y > 900) return false;
    // Pulled inwards, away from the edges and the top bar.
    if (p.x < 100) {
        p.x += 150;
    } else if (p.x > 540) {
        p.x -= 150;
    }
    if (p.y > 750) p.y -= 150;
    shownAt = p;
    return true;
}

namespace {
// The floating scores still on screen: a new one steps up or down out of their way, so a big
// drop shows a stack of readable numbers instead of one string of digits.
struct ShownScore {
    Rect box;                 // in the layer's space
    std::uint64_t untilFrame;
};
constexpr std::uint64_t kScoreShownFrames = 48;   // the label's rise and fade, 0.8 s
constexpr float kScoreTopMargin = 100;             // the head-up display's height and a little
// Entries do not record their layer, so boxes from different layers are compared as if they shared
// one space.
std::vector<ShownScore>& shownScores() {
    static std::vector<ShownScore> shown;
    return shown;
}
}  // namespace

// Only the record of places is emptied. Labels still on screen stay there, but new scores no
// longer avoid them.
void TweenUtil::forgetShownScores() { shownScores().clear(); }

namespace {
// clearOfShownScores, counting the place found as showing when `count` is set.
bool placeAmongShownScores(Rect box, Vec2& shift, bool count) {
    const std::uint64_t now = Director::instance().frameCount();
    std::vector<ShownScore>& shown = shownScores();
    // Gone, or left from a run the director has been reset since.
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [now](const ShownScore& s) { return s.untilFrame < now || s.untilFrame > now + kScoreShownFrames; }),
                shown.end());
    // The 2 extra units keep neighbours from touching, which would count as a collision. A box 40
    // high moves in steps of 42.
    const float step = box.size.height + 2;
    // Not up into the head-up display at the top; a score that would reach into it starts low
    // enough not to.
    const float highest = screenSize().height - kScoreTopMargin;
    // Zero or negative: with highest at 860, a box reaching up to 880 starts 20 lower, and one
    // ending at 700 starts where it is.
    const float base = std::min(0.0f, highest - box.maxY());
    // The new score only moves up or down: of those shown, only the ones beside it across can be
    // in its way (Rect::intersects, touching edges count), and for those only their heights.
    static std::vector<std::pair<float, float>> across;
    // The vector is static to reuse its memory between calls, so it has to be emptied first, and
    // two calls must not run at the same time.
    across.clear();
    for (const ShownScore& s : shown)
        if (!(s.box.maxX() < box.minX() || box.maxX() < s.box.minX())) across.emplace_back(s.box.minY(), s.box.maxY());
    // Sixteen tries reach from 8 steps up to 7 steps down. Places nearer to the starting height
    // come first, so a score stays as close to its bubble as it can.
    for (int k = 0; k < 16; ++k) {
        // 0, up one, down one, up two, ...
        const Vec2 tried{0, base + (k % 2 ? 1.0f : -1.0f) * float((k + 1) / 2) * step};
        const Rect moved(box.origin.x, box.origin.y + tried.y, box.size.width, box.size.height);
        // A place outside the permitted height is skipped, not the end of the search, because the
        // next try lies on the other side.
        if (moved.maxY() > highest || moved.minY() < 0) continue;
        const float low = moved.minY(), high = moved.maxY();
        if (std::any_of(across.begin(), across.end(), [&](const auto& s) { return !(s.second < low || high < s.first); }))
            continue;
        // The moved box is stored, not the requested one, since later scores must avoid where the
        // label really is.
        if (count) shown.push_back({moved, now + kScoreShownFrames});
        // Written only on success; on false the caller's value is unchanged.
        shift = tried;
        return true;
    }
    return false;
}
}  // namespace

// Success also reserves the place, so call this only for a score that will be shown.
bool TweenUtil::clearOfShownScores(Rect box, Vec2& shift) { return placeAmongShownScores(box, shift, true); }

// Only asks and reserves nothing: a later score may still take the place. Expired entries are
// dropped from the list all the same.
bool TweenUtil::roomForScore(Rect box) {
    Vec2 shift;
    return placeAmongShownScores(box, shift, false);
}

// Here `at` is the label's centre and `digits` lies within the label. For a centre of (200, 300),
// a size of 60 by 40 and digits at (5, 4) measuring 50 by 30, the box starts at (175, 284) and
// measures 50 by 34.
Rect TweenUtil::scoreBox(Vec2 at, Rect digits, Size size) {
    // The box the digits cover while the label rises (4 units), in the layer's space.
    return Rect(at.x - size.width / 2 + digits.minX(), at.y - size.height / 2 + digits.minY(), digits.size.width,
                digits.size.height + 4);
}

NumberLabelSprite* TweenUtil::makeScoreLabel(int score) {
    return NumberLabelSprite::create(StaticData::sharedStaticData()->stringFromKey("ct"), "ss_%d.png", score, 0);
}

IntervalAction* TweenUtil::scoreRise() {
    // The leading :: is needed because TweenUtil::MoveBy hides the action class here. The moves
    // climb 4 units, which scoreBox adds to the height, and the total of 0.8 seconds is what
    // kScoreShownFrames stands for; change them together.
    return Sequence::create({::MoveBy::create(0.3f, {-2, 2}), ::MoveBy::create(0.3f, {2, 2}), FadeOut::create(0.2f)});
}

// The label must not be null. On false it has not been added to the layer and neither action has
// been started. A null rise or removal selects the standard one, and both run at once, so the
// removal must not come before the rise has ended.
bool TweenUtil::showScore(Node* layer, NumberLabelSprite* label, Vec2 at, Action* rise, Action* removal) {
    const Rect box = scoreBox(at, label->digitsBox(), label->contentSize());
    // A big drop scores more bubbles than there is room for: those without a free place are
    // counted on the display only.
    Vec2 shift;
    if (!clearOfShownScores(box, shift)) return false;
    label->setPosition(at + shift);
    layer->addChild(label);
    label->runAction(rise ? rise : scoreRise());
    label->runAction(removal ? removal : removeAfter(kEffectLifetime));
    return true;
}

void TweenUtil::scoreAway(Node* layer, int score, float, Vec2 point) {
    Vec2 at;
    // The position is checked before the label is made, so no label is built for a point that is
    // too high.
    if (!layer || !scoreAwayPosition(point, at)) return;
    if (NumberLabelSprite* label = makeScoreLabel(score)) showScore(layer, label, at, nullptr, nullptr);
}

void TweenUtil::collGoldEff(Node* layer, Vec2 from, Vec2 to, float d, Callback<> callback) {
    Sprite* coin = addFrameSprite(layer, "gold.png", from);
    if (!coin) return;
    // Three turns anticlockwise on the way.
    std::vector<FiniteTimeAction*> spin = {RotateBy::create(d, -1080)};
    if (callback) spin.push_back(CallBack::create(callback));
    // The spin and the flight both last d, so the callback at the end of the spin coincides with
    // the arrival. If the coin's frame is missing, the callback does not run.
    coin->runAction(Sequence::create(spin));
    // Half the distances are added as absolute values, so the control point is never left of or
    // below the start. From (400, 300) to (200, 500) it is (500, 400), and the coin first swings
    // right.
    Vec2 control(from.x + std::fabs(from.x - to.x) / 2, from.y + std::fabs(from.y - to.y) / 2);
    coin->runAction(BezierTo::create(d, BezierPath{from, control, to}));
    runActionRemove(coin, kEffectLifetime);
}

int TweenUtil::conLevel(int count) {
    // Level 0 means no effect. Counts from 2 to 10 are their own level, and 12 gives 10.
    if (count <= 1) return 0;
    return std::min(count, 10);
}

void TweenUtil::conEffect(Node* layer, Vec2 point, int count) {
    int level = conLevel(count);
    if (!layer || level == 0) return;
    GameAudioEngine* audio = GameAudioEngine::sharedEngine();
    // Sounds stop at the fifth while pictures go on to level 10, so levels 5 to 10 share the
    // default sound.
    switch (level) {
    case 2: audio->soundCon2(); break;
    case 3: audio->soundCon3(); break;
    case 4: audio->soundCon4(); break;
    default: audio->soundCon5(); break;
    }
    Vec2 at;
    // A point above 800 is replaced by a random height from 600 up to 700. The column ignores the
    // exact x: the left half gives 120 to 260, the right half 220 to 360.
    at.y = point.y > 800 ? 600 + 100 * random01() : point.y;
    at.x = point.x < screenSize().width / 2 ? 120 + 140 * random01() : 220 + 140 * random01();
    char frame[32];
    std::snprintf(frame, sizeof frame, "con%d.png", level);
    Sprite* banner = addFrameSprite(layer, frame, at);
    if (!banner) return;
    banner->setScale(0.2f);
    banner->runAction(Sequence::create({ScaleTo::create(0.4f, 2.0f), ScaleTo::create(0.3f, 1.0f), FadeOut::create(1.5f)}));
    jiggle(banner);
    // The wobble never ends by itself, so the banner needs this timed removal even though its
    // scale and fade sequence is finite.
    runActionRemove(banner, kEffectLifetime);
}

// Groups of 4 or fewer get nothing; 5 gives level 1, 6 and 7 give 2, 8 and 9 give 3, 10 and 11
// give 4, and 12 or more give 5. The result selects both the sound and the picture.
int TweenUtil::linkLevel(int count) {
    if (count <= 4) return 0;
    if (count == 5) return 1;
    if (count <= 7) return 2;
    if (count <= 9) return 3;
    if (count <= 11) return 4;
    return 5;
}

void TweenUtil::linkEffect(Node* layer, Vec2, int count) {
    int level = linkLevel(count);
    if (!layer || level == 0) return;
    GameAudioEngine* audio = GameAudioEngine::sharedEngine();
    switch (level) {
    case 1: audio->soundLink1(); break;
    case 2: audio->soundLink2(); break;
    case 3: audio->soundLink3(); break;
    case 4: audio->soundLink4(); break;
    default: audio->soundLink5(); break;
    }
    char frame[32];
    std::snprintf(frame, sizeof frame, "link%d.png", level);
    Size screen = screenSize();
    // The point passed in is not used: the banner always appears in the middle of the screen.
    Sprite* banner = addFrameSprite(layer, frame, {screen.width / 2, screen.height / 2});
    if (!banner) return;
    banner->setScale(0.2f);
    banner->runAction(Sequence::create({ScaleTo::create(0.3f, 1.6f), ScaleTo::create(0.3f, 0.5f), FadeOut::create(0.8f)}));
    jiggle(banner);
    runActionRemove(banner, kEffectLifetime);
}

void TweenUtil::floatMsg(Node* layer, Vec2 point, const std::string& text, const char* backgroundFile, int tag,
                         float lifetime, float fontSize, Color3 color, Color3 outlineColor) {
    if (!layer) return;
    Label* label = Label::create(text, fontName(), fontSize);
    if (!label) return;
    label->setColor(color);
    label->setOutline(outlineColor, 1);

    Size screen = screenSize();
    Vec2 at = point;
    // A point in the lower half is moved a further 40 to 80 units down, and one in the left half
    // is put at x from 220 to 260. Other coordinates are kept.
    if (at.y < screen.height / 2) at.y -= 40 + 40 * random01();
    if (at.x < screen.width / 2) at.x = 220 + 40 * random01();

    Node* shown = label;
    float removeAfter = kEffectLifetime;
    // With a background, the text sits on a panel that carries `tag` and lives for `lifetime`.
    // Without one, the bare label gets neither and stays for kEffectLifetime, so several such
    // messages can be on screen together.
    if (backgroundFile && *backgroundFile) {
        NineSlice* panel = NineSlice::create(backgroundFile);
        if (!panel) return;
        Size text = label->contentSize();
        // The panel is sized from the label, leaving 20 units at each side and 10 above and below,
        // so colour, outline and text must be set before this.
        panel->setPreferredSize({text.width + 40, text.height + 20});
        Size size = panel->contentSize();
        label->setPosition(size.width / 2, size.height / 2 + 5);
        panel->addChild(label);
        // The fade below runs on the panel alone; cascading makes the label inside fade with it.
        panel->setCascadesOpacity(true);
        // A message with the same tag is replaced rather than covered, so only the newest one
        // shows.
        if (Node* old = layer->childByTag(tag)) layer->removeChild(old, true);
        panel->setPosition(at);
        layer->addChild(panel, 0, tag);
        shown = panel;
        removeAfter = lifetime;
    } else {
        label->setPosition(at);
        layer->addChild(label);
    }
    // The message needs 2.8 seconds to vanish; a shorter lifetime removes it while still visible.
    shown->runAction(Sequence::create({Delay::create(1.0f), FadeOut::create(1.8f)}));
    jiggle(shown);
    runActionRemove(shown, removeAfter);
}

void TweenUtil::collKeyEff(Node* layer, const std::string& frameName, Vec2 from, Size screen) {
    if (!layer) return;
    Vec2 centre(screen.width / 2, screen.height / 2);
    if (Sprite* halo = addFrameSprite(layer, "ww2.png", centre)) {
        halo->setOpacity(0);
        halo->setScale(0.1f);
        // The halo waits for the key's 0.2 second flight, grows while its opacity is still 0, and
        // only then fades in at nearly full size.
        halo->runAction(Sequence::create({Delay::create(0.2f), ScaleTo::create(0.1f, 0.9f), FadeIn::create(0.2f)}));
        halo->runAction(Forever::create(halfTurns(4.0f)));
        runActionRemove(halo, 4.0f);
    }
    if (Sprite* key = addFrameSprite(layer, frameName.c_str(), from)) {
        key->setScale(0.1f);
        key->runAction(ScaleTo::create(0.2f, 1.5f));
        // The control point is halfway between the ends, so the path is a straight line.
        key->runAction(BezierTo::create(0.2f, BezierPath{from, from + (centre - from) / 2, centre}));
        runActionRemove(key, 4.0f);
    }
}

void TweenUtil::bombEffect(Node* layer, Vec2 point) {
    if (!layer) return;
    GameAudioEngine::sharedEngine()->soundBomb();
    // The parent is shaken, not the layer, so the layer's siblings move too. A layer without a
    // parent gets the blast without the shaking.
    if (Node* scene = layer->parent()) Shake(scene, 0.3f, 10);
    Sprite* blast = addFrameSprite(layer, "010001.png", point, 1);
    if (!blast) return;
    std::vector<FiniteTimeAction*> steps;
    // If the animation is not cached, the first frame stands still and just fades, and the removal
    // below still applies.
    if (Animation* animation = cachedAnimation("bomb", 0.12f, 1)) steps.push_back(FrameAnimation::create(animation));
    steps.push_back(FadeOut::create(0.2f));
    blast->runAction(Sequence::create(steps));
    runActionRemove(blast, kEffectLifetime);
}

void TweenUtil::lightningEffect(Node* layer, Vec2 point) {
    if (!layer) return;
    GameAudioEngine::sharedEngine()->soundBomb();
    // Only the height of the point is used, and at most 650; the bolt is centred across the layer.
    Vec2 at(layer->contentSize().width / 2, std::min(point.y, 650.0f));
    Sprite* bolt = addFrameSprite(layer, "lightning_1.png", at, 1);
    if (!bolt) return;
    std::vector<FiniteTimeAction*> steps;
    if (Animation* animation = cachedAnimation("lightning", 0.1f, 3)) steps.push_back(FrameAnimation::create(animation));
    steps.push_back(FadeOut::create(0.2f));
    bolt->runAction(Sequence::create(steps));
    runActionRemove(bolt, kEffectLifetime);
}

void TweenUtil::bossEnterEffectStart(Node* layer, BubbleSprite* boss, Callback<> callback) {
    if (!layer) return;
    Size size = layer->contentSize();
    Vec2 centre(size.width / 2, size.height / 2 + 20);

    if (ColorLayer* shade = ColorLayer::create(Color4(0, 0, 0, 127), size.width, size.height)) {
        // Makes the position refer to the anchor set on the next line, so the shade is centred
        // like the other pictures.
        shade->setPositionsByCorner(false);
        shade->setAnchorPoint({0.5f, 0.5f});
        shade->setPosition(centre);
        layer->addChild(shade, 0, kBossShadeTag);
    }
    if (Sprite* halo = addFrameSprite(layer, "ww.png", centre, 0, kBossHaloTag)) {
        halo->setOpacity(0);
        halo->setScale(0.1f);
        halo->runAction(Sequence::create({Delay::create(0.2f), ScaleTo::create(0.1f, 1.0f), FadeIn::create(0.2f)}));
        halo->runAction(Forever::create(halfTurns(4.0f)));
    }
    if (Sprite* ring = addFrameSprite(layer, "boss_quan.png", centre, 0, kBossRingTag)) {
        ring->setOpacity(0);
        ring->runAction(FadeIn::create(0.2f));
    }
    if (boss) {
        char frame[32];
        // The frame is chosen by the numeric bubble type: type 7 would use "7.png".
        std::snprintf(frame, sizeof frame, "%d.png", static_cast<int>(boss->getBubbleType()));
        if (Sprite* picture = Sprite::createWithFrameName(frame)) {
            picture->setScale(1.0f);
            // A full width left of the edge hides the picture completely until it slides in.
            picture->setPosition(-picture->contentSize().width, size.height / 2);
            layer->addChild(picture, 1000, kBossPictureTag);
            picture->runAction(Sequence::create({Delay::create(0.55f), MoveTo::create(0.2f, centre)}));
        }
    }
    std::vector<FiniteTimeAction*> steps = {
        Delay::create(2.0f), CallBack::create(Callback<Node*>(Instance(), &TweenUtil::bossEnterEffectEnd))};
    if (callback) steps.push_back(CallBack::create(callback));
    // The sequence runs on the layer, so it completes even if a picture could not be made. The
    // clearing step comes before the callback, which therefore finds the entrance's children gone.
    layer->runAction(Sequence::create(steps));
}

namespace {
void spitPuff(Node* layer, Vec2 point, const char* frame) {
    Sprite* puff = addFrameSprite(layer, frame, point);
    if (!puff) return;
    puff->setScale(0.1f);
    // The puff removes itself as the last step, after 0.8 seconds, so no separate timer is needed.
    puff->runAction(Sequence::create({ScaleTo::create(0.4f, 1.5f), FadeOut::create(0.4f), CallBack::create(removeSelf())}));
}

// The heart climbs by `rise` times its own height: a picture 30 high with a rise of 2 moves up 60.
// One number serves as both z-order and tag.
void hpEffect(Node* layer, Vec2 point, const char* frame, int zAndTag, float rise, Callback<> callback, float delay) {
    Sprite* heart = addFrameSprite(layer, frame, point, zAndTag, zAndTag);
    if (!heart) {
        // The caller's flow goes on even without the picture.
        if (callback) callback();
        return;
    }
    float height = heart->contentSize().height;
    std::vector<FiniteTimeAction*> steps = {
        Delay::create(std::max(delay, 0.0f)),
        Parallel::create({FadeOut::create(0.6f), ::MoveBy::create(0.6f, {0, rise * height})})};
    // The callback precedes the removal, so the heart is still in the tree when it runs.
    if (callback) steps.push_back(CallBack::create(callback));
    steps.push_back(CallBack::create(removeSelf()));
    heart->runAction(Sequence::create(steps));
}
}  // namespace

void TweenUtil::bossSpitBallEffect(Node* layer, Vec2 point) { spitPuff(layer, point, "bossSep_ef.png"); }
void TweenUtil::bossSpitBallSkillEffect(Node* layer, Vec2 point) { spitPuff(layer, point, "bossSep_ef1.png"); }

void TweenUtil::seaWaveAmi(Node* layer, Vec2 from, Vec2 to, float d, Callback<> callback) {
    Sprite* wave = addFrameSprite(layer, "seaWave_1.png", from);
    // As with the hearts, a missing picture runs the callback immediately so that whatever waits
    // for the wave can continue.
    if (!wave) {
        if (callback) callback();
        return;
    }
    if (Animation* animation = cachedAnimation("seaWave", -1, 1)) {
        // The animation plays one loop because Forever repeats it. It goes on until the end of the
        // move removes the wave.
        wave->runAction(Forever::create(FrameAnimation::create(animation)));
    }
    std::vector<FiniteTimeAction*> steps = {MoveTo::create(d, to)};
    if (callback) steps.push_back(CallBack::create(callback));
    steps.push_back(CallBack::create(removeSelf()));
    wave->runAction(Sequence::create(steps));
}

void TweenUtil::addHpEffect(Node* layer, Vec2 point, Callback<> callback, float delay) {
    // The two heart effects use different numbers, so a gained and a lost heart can be told apart
    // by tag; the lost one climbs twice as many heights.
    hpEffect(layer, point, "add_hp.png", 10000, 2, callback, delay);
}

void TweenUtil::reduceHpEffect(Node* layer, Vec2 point, Callback<> callback, float delay) {
    hpEffect(layer, point, "reduce_hp.png", 10001, 4, callback, delay);
}

static_assert(TweenUtil::kSnowZOrder < PopLayerFactory::kModalZOrder, "snow falls beneath the dialogs");

void TweenUtil::snowy(Node* node) {
    if (!node) return;
    SnowEmitter* snow = SnowEmitter::create();
    if (!snow) return;
    Size screen = screenSize();
    snow->setLife(3);
    snow->setLifeVariance(1);
    snow->setGravity({0, -10});
    snow->setSpeed(2);
    snow->setSpeedVariance(10);
    snow->setAngleVariance(360);
    // The current colour is read and changed in part, so the components not assigned keep the
    // emitter's own values. The variance below is treated the same way.
    ParticleColor start = snow->config().startColor;
    start.r = start.g = start.b = 0.9f;   // alpha as it was
    snow->setStartColor(start);
    ParticleColor variance = snow->config().startColorVariance;
    variance.b = 0.1f;
    snow->setStartColorVariance(variance);
    // Life must be set before this. Emitting the total over one average life keeps the number of
    // flakes near the maximum: 300 particles living 3 seconds give 100 per second.
    snow->setEmissionRate(static_cast<float>(snow->totalParticles()) / snow->config().life);
    snow->setTextureFile("res/bg/snow.png");
    snow->setPosition(screen.width, screen.height + 15);
    snow->setPositionVariance({screen.width, screen.height});
    // No removal is arranged: the snow falls until the node or the caller takes it away.
    node->addChild(snow, kSnowZOrder);
}

// Returns only the marker, or null if there is no such guide or marker. The text panel is a
// separate child of the node with tag 200, so removing the marker leaves the panel in place. The
// offsets dx and dy move the panel, not the marker.
Node* TweenUtil::showFreshGuide(Node* node, int guideId, float dx, float dy) {
    if (!node) return nullptr;
    const PromptGuide* guide = Session::sharedSession()->getPromptGuide(guideId);
    if (!guide) return nullptr;
    Sprite* marker = Util::createFreshForSprite(guide);
    if (!marker) return nullptr;
    node->addChild(marker, 100, 103);

    if (!guide->strDesc.empty()) {
        NineSlice* panel = NineSlice::create("res/bg/fresh_bg.png");
        Label* label = Label::create(guide->strDesc, fontName(), 30);
        if (panel && label) {
            label->setColor({107, 63, 1});
            // A text wider than the screen wraps onto more lines, and the panel is kept on the
            // screen, so the whole hint can be read.
            const float screenWidth = Session::sharedSession()->getScreenWidth();
            // On a screen 640 wide the text may take 612; with the panel's 20 units of padding
            // that makes 632, which just fits between the margins.
            const float widest = screenWidth - 2 * kGuideMargin - 20;
            if (label->contentSize().width > widest) label->setDimensions({widest, 0});
            // Measured after any wrapping, because the panel has to take the height of all lines.
            Size text = label->contentSize();
            panel->setPreferredSize({text.width + 20, text.height + 20});
            Size size = panel->contentSize();
            label->setPosition(size.width / 2, size.height / 2 + 5);
            panel->addChild(label);
            // The pulse stays at or below scale 1, the size at which the panel was measured, so
            // the text does not outgrow it.
            scaleForever(label, 0.9f, 1.0f, 3.0f, 200);
            Vec2 at(static_cast<float>(guide->x + guide->offsetX) + dx, static_cast<float>(guide->y + guide->offsetY) + dy);
            // The screen limits apply in world space, while the panel is placed in the node's
            // space, so the point is converted, limited and converted back.
            Vec2 world = node->convertToWorldSpace(at);
            const float half = size.width / 2;
            // The inner maximum keeps the upper limit from falling below the lower one, which
            // std::clamp does not allow. On a 640 screen a panel 200 wide keeps its centre within
            // 104 to 536; one too wide to fit is held at the left margin.
            world.x = std::clamp(world.x, kGuideMargin + half, std::max(kGuideMargin + half, screenWidth - kGuideMargin - half));
            // Only x is taken back; the height remains as the guide gives it.
            at.x = node->convertToNodeSpace(world).x;
            panel->setPosition(at.x, at.y);
            node->addChild(panel, 99, 200);
        }
    }
    return marker;
}

/*
 * Builds the cannon and the prop slots, turns a tap on a slot into spending one prop, and keeps
 * counts and locks in step with the save. A tap passes usePropCallBack, which checks the lock and
 * the state of the level, and goes on to one of three handlers; each spends through useProp and
 * starts its effect on the GameScene only if that succeeded. Prop events come back through OnEvent
 * and refresh the slots. An index into props doubles as the tag of a slot's menu items, so the
 * order of props must not change after init.
 */
#include "GameJumpLayer.h"

#include <cstdio>
#include <string>

#include "BubbleTypeUtil.h"
#include "EventServer.h"
#include "GameAudioEngine.h"
#include "GameScene.h"
#include "Session.h"
#include "StaticData.h"
#include "StrengthData.h"
#include "TweenUtil.h"
#include "WriteData.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

namespace {
constexpr char kGunFile[] = "res/bg/qiang.png";
constexpr char kPlateFile[] = "res/bg/pj_bg.png";
constexpr char kGuideArrow[] = "res/bg/jiantou.png";
constexpr float kCountFontSize = 16;   // inside its 20-wide badge
constexpr float kTurnBackTime = 0.1f;   // seconds
constexpr float kAimTurnTime = 0.05f;   // seconds

GameAudioEngine* audio() { return GameAudioEngine::sharedEngine(); }

// The kind's number is the frame's name: kind 3 gives "3.png". The buffer has room for the longest
// int, 11 characters, plus ".png" and the terminator.
std::string frameOfKind(int kind) {
    char name[24];
    std::snprintf(name, sizeof name, "%d.png", kind);
    return name;
}

// The guide that introduces a prop kind, 0 for kinds without one.
int guideForProp(int kind) {
    switch (kind) {
        case BubbleSteel: return 27;
        case BubbleBomb: return 24;
        case BubbleEnergy: return 25;
        case BubbleWave: return 26;
        default: return 0;
    }
}
}  // namespace

GameJumpLayer* GameJumpLayer::create() { return initAndAutorelease(new GameJumpLayer()); }

GameJumpLayer::~GameJumpLayer() {
    // init registers this object for prop events; left registered, it would be called after its
    // memory is gone.
    if (EventServer* server = EventServer::Instance()) server->unregisterEventAll(this);
}

bool GameJumpLayer::init() {
    if (!BaseLayer::init()) return false;
    rotatingCount = 0;
    const Vec2 origin = Director::instance().visibleOrigin();
    panelLayer = Layer::create();
    panelLayer->setContentSize({480, 100});
    panelLayer->setPosition({0, 10});
    // Above the cannon's plate, which is wider than the gap between the slots beside it.
    addChild(panelLayer, kPanelZ);

    gunSprite = Sprite::createWithFile(kGunFile);
    if (gunSprite) {
        // The anchor sits 8% up the picture, so a rotation swings the barrel about its base and
        // not its middle.
        gunSprite->setAnchorPoint({0.5f, 0.08f});
        // A provisional place at mid-screen: the layer has no parent scene yet, and
        // onEnterFinished sets the final x from it.
        gunSprite->setPosition({gameState_->getScreenWidth() / 2 + 6, origin.y + 75});
        addChild(gunSprite);
    }
    if (Sprite* plate = Sprite::createWithFile(kPlateFile)) {
        plate->setAnchorPoint({0.5f, 0.08f});
        plate->setPosition({panelLayer->contentSize().width / 2, origin.y + 20});
        addChild(plate);
    }
    lightSprite = Sprite::createWithFrameName("g1.png");
    // As a child of the cannon the light turns with it, and its position is in the cannon
    // picture's own coordinates: centred, 15 above the top. It stays hidden until resetShootSelf
    // or showLightSprite shows it.
    if (lightSprite && gunSprite) {
        lightSprite->setVisible(false);
        const Size g = gunSprite->contentSize();
        lightSprite->setPosition({g.width / 2 - 2, g.height + 15});
        gunSprite->addChild(lightSprite, -1, kLightTag);
    }

    StrengthData* boosters = StrengthData::sharedStaticData();
    const std::vector<PropItem>& panel = gameState_->getGameConfig().propPanel;
    const std::string font = StaticData::sharedStaticData()->stringFromKey("frankfurter");
    for (std::size_t i = 0; i < panel.size(); ++i) {
        const PropItem& item = panel[i];
        const int x = item.positionX;
        const int y = item.positionY;
        const BubbleType kind = BubbleType(item.type);
        // Only the picture changes for a kind with a strength effect. The slot keeps the plain
        // kind, which is the one looked up in the save and spent.
        const BubbleType picture = boosters->haveStrengthEffect(kind) ? BubbleTypeUtil::getStrengthColor(kind) : kind;
        PropNum slot;
        slot.kind = kind;

        Sprite* bgNormal = Sprite::createWithFrameName("prop_bg.png");
        Sprite* bgSelected = Sprite::createWithFrameName("prop_bg.png");
        if (bgNormal && bgSelected) {
            ImageItem* background = ImageItem::create(bgNormal, bgSelected, nullptr,
                                                      makeCallback(this, &GameJumpLayer::usePropCallBack));
            // The background and the icon are separate menu items with the same tag and callback,
            // so a tap on either one uses slot i.
            background->setTag(int(i));
            Menu* menu = Menu::create({background});
            menu->setPosition({float(x), float(y)});
            panelLayer->addChild(menu);
        }
        const Vec2 iconAt = iconPosition(x, y);
        Sprite* iconNormal = Sprite::createWithFrameName(frameOfKind(picture));
        Sprite* iconSelected = Sprite::createWithFrameName(frameOfKind(picture));
        if (iconNormal && iconSelected) {
            ImageItem* icon = ImageItem::create(iconNormal, iconSelected, nullptr,
                                                makeCallback(this, &GameJumpLayer::usePropCallBack));
            icon->setTag(int(i));
            Menu* menu = Menu::create({icon});
            menu->setPosition(iconAt);
            panelLayer->addChild(menu, kIconMenuZ, kIconMenuZ + int(i));
            // The normal picture is kept because it is the one that rotateProp wobbles.
            slot.propIcon = iconNormal;
        }
        slot.lockSprite = Sprite::createWithFrameName("red_lock.png");
        if (slot.lockSprite) {
            slot.lockSprite->setPosition(iconAt);
            panelLayer->addChild(slot.lockSprite, kBadgeZ, kLockTag);
        }
        slot.dotSprite = Sprite::createWithFrameName("dot_bg.png");
        if (slot.dotSprite) {
            slot.dotSprite->setPosition({float(x + 20), float(y + 35)});
            panelLayer->addChild(slot.dotSprite, kBadgeZ, kDotTag);
        }
        slot.countLabel = Label::create("0", font, kCountFontSize);
        if (slot.countLabel) {
            slot.countLabel->setColor({255, 255, 255});
            slot.countLabel->setPosition({float(x + 21), float(y + 36)});
            panelLayer->addChild(slot.countLabel, kBadgeZ, kCountTag);
        }
        // Pushed even when some pictures could not be made, so that props[i] still matches the
        // items tagged i.
        props.push_back(slot);
    }
    // Replaces the placeholder "0" in the labels and sets the locks from the save before the first
    // event arrives.
    updatePropNum();
    EventHandlerHelper<2>::registerEvent(EventServer::EVENT_PROP);
    return true;
}

void GameJumpLayer::onEnterFinished() {
    BaseLayer::onEnterFinished();
    if (GameScene* game = scene(); game && gunSprite)
        gunSprite->setPosition({game->getShootStartX(), Director::instance().visibleOrigin().y + 75});
}

// Null while the layer has no parent or the parent is not a GameScene, so callers check it.
GameScene* GameJumpLayer::scene() const { return dynamic_cast<GameScene*>(parent()); }

void GameJumpLayer::updatePropNum() {
    WriteData* save = WriteData::instance();
    for (PropNum& slot : props) {
        if (slot.lockSprite) slot.lockSprite->setVisible(!save->isActiveProp(slot.kind));
        slot.count = save->getPropNum(slot.kind);
        if (slot.countLabel) slot.countLabel->setString(std::string(1, PropNum::countText(slot.count)));
    }
}

void GameJumpLayer::usePropCallBack(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item || item->tag() < 0 || std::size_t(item->tag()) >= props.size()) return;
    // A copy, because useProp refreshes the entries of props while the handlers still hold this
    // slot.
    const PropNum slot = props[std::size_t(item->tag())];
    if (!WriteData::instance()->isActiveProp(slot.kind)) {
        audio()->soundMenuUnable();
        return;
    }
    GameScene* game = scene();
    // Props work only in a ready level, with no shot under way and the outcome still open.
    if (!game || !game->getIsReady() || game->getIsShoot() || game->isDecided()) {
        audio()->soundMenuUnable();
        return;
    }
    game->removeGuide();
    // Energy and wave act on the field at once; the other kinds become a bubble through
    // createPropBubble.
    if (slot.kind == BubbleEnergy) usePropEnergy(sender, slot);
    else if (slot.kind == BubbleWave) waveCallBack(sender, slot);
    else usePropBubble(sender, slot);
}

// The scene is asked before the save is charged, so a prop it refuses costs nothing. True means
// the prop is paid for and the scene told, and the caller must then start the effect.
bool GameJumpLayer::useProp(BubbleType kind, int n) {
    GameScene* game = scene();
    if (!game) return false;
    if (!game->canUserPropBubble(kind)) return false;
    if (!WriteData::instance()->deductPropNum(kind, n, true)) return false;
    audio()->soundMenu1();
    updatePropNum();
    game->UserPropBubble(kind, n);
    return true;
}

void GameJumpLayer::usePropBubble(Ref*, const PropNum& slot) {
    // No null check is needed here: useProp returns true only after it has found the scene.
    if (useProp(slot.kind, 1)) scene()->createPropBubble(slot.kind);
}

void GameJumpLayer::usePropEnergy(Ref*, const PropNum&) {
    if (useProp(BubbleEnergy, 1)) scene()->deepSeaBomb();
}

void GameJumpLayer::waveCallBack(Ref*, const PropNum&) {
    if (useProp(BubbleWave, 1)) scene()->waveBall();
}

void GameJumpLayer::OnEvent(Int2Type<2>, void* data, int) {
    // Done before the checks below, so the slots are refreshed even when the event carries no
    // data.
    updatePropNum();
    const auto* change = static_cast<const SavePropChange*>(data);
    GameScene* game = scene();
    if (!change || !game) return;
    const int guide = guideForProp(change->bubbleType);
    // Only the step from locked to unlocked brings up a guide; a change in an already active prop
    // does not.
    if (guide != 0 && !change->oldActive && change->newActive) game->addGuide(guide, kGuideArrow);
}

void GameJumpLayer::showLightSprite(bool visible) {
    if (lightSprite) lightSprite->setVisible(visible);
}

int GameJumpLayer::lightFrameNumber(BubbleType kind) {
    // Kinds up to 8 and BubbleBlackStone have a light of their own, so kind 5 shows "g5.png"; the
    // rest share "g9.png".
    if (int(kind) <= 8 || kind == BubbleBlackStone) return int(kind);
    return 9;
}

void GameJumpLayer::resetShootSelf(BubbleType kind) {
    if (lightSprite) {
        char name[16];
        std::snprintf(name, sizeof name, "g%d.png", lightFrameNumber(kind));
        lightSprite->setFrameName(name);
        lightSprite->setVisible(true);
    }
    if (gunSprite) {
        // A turn still running would go on setting the rotation against the new one.
        gunSprite->stopAllActions();
        gunSprite->runAction(RotateTo::create(kTurnBackTime, 0));
    }
}

void GameJumpLayer::shootSelfAnimation(float angle) {
    if (!gunSprite) return;
    gunSprite->stopAllActions();   // aiming wins over a turn back still under way
    gunSprite->setRotation(angle);
}

void GameJumpLayer::shootSelfAnimation(float angle, Callback<Node*> callback) {
    if (!gunSprite) return;
    gunSprite->stopAllActions();   // a new turn replaces one still under way
    // The callback runs only once the turn is complete. Another turn or a reset before then stops
    // the whole sequence, and the callback with it.
    if (callback) gunSprite->runAction(Sequence::create({RotateTo::create(kAimTurnTime, angle), CallBack::create(callback)}));
    else gunSprite->runAction(RotateTo::create(kAimTurnTime, angle));
}

void GameJumpLayer::showPropLight() {
    std::vector<int> active;
    WriteData* save = WriteData::instance();
    for (std::size_t i = 0; i < props.size(); ++i)
        if (save->isActiveProp(props[i].kind)) active.push_back(int(i));
    // Comparing counts makes repeated calls cheap: with three active props the first call starts
    // three wobbles and sets the count to 3, and later calls do nothing until the number changes.
    if (active.size() != rotatingCount) {
        rotateProp(active);
        rotatingCount = unsigned(active.size());
    }
}

void GameJumpLayer::rotateProp(const std::vector<int>& slots) {
    for (int i : slots) {
        if (i < 0 || std::size_t(i) >= props.size()) continue;
        Sprite* icon = props[std::size_t(i)].propIcon;
        // The tag check keeps a second wobble from being stacked on an icon that has one: when a
        // fourth prop joins three, only the fourth starts.
        if (icon && !icon->actionByTag(kWobbleTag)) TweenUtil::SkeweForever(icon, 0.5f, 10, 0.1f, kWobbleTag);
    }
}

void GameJumpLayer::stopAllRotateProps() {
    if (rotatingCount == 0) return;
    for (PropNum& slot : props) {
        if (!slot.propIcon) continue;
        slot.propIcon->setRotation(0);
        slot.propIcon->stopActionByTag(kWobbleTag);
        slot.propIcon->setScale(1.0f);
        slot.propIcon->setSkewX(0);   // a wobble stopped half-way would leave the icon slanted
        slot.propIcon->setSkewY(0);
    }
    // Back to zero, so that the next showPropLight sees a difference and starts the wobbles again.
    rotatingCount = 0;
}

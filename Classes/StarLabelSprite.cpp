/*
 * Draws each slot as an empty picture that stays visible with a filled picture above it that is
 * shown or hidden. create stores the settings and init then builds the slots through AddStar.
 * setValue compares the new count with the held one and passes just the slots that differ to
 * Active, which animates them or sets them at once.
 */
#include "StarLabelSprite.h"

#include "engine/actions/Actions.h"

StarLabelSprite* StarLabelSprite::create(const std::string& backgroundFile, int slotCount,
                                         const std::string& fullFrame, const std::string& emptyFrame,
                                         int slotOffsetX) {
    auto* label = new StarLabelSprite;
    label->slotCount = slotCount;
    label->fullFrame = fullFrame;
    label->emptyFrame = emptyFrame;
    label->slotOffsetX = slotOffsetX;
    // The settings above must be stored first, because init reads them. On failure the label is
    // not yet in the autorelease pool, so it is deleted directly.
    if (!label->initWithFile(backgroundFile) || !label->init()) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool StarLabelSprite::init() {
    // Sprite's own set-up may run init before the slot settings are known: build once.
    if (!fullSprites.empty()) return true;
    int wanted = slotCount;
    for (int i = 0; i < wanted; ++i) AddStar();
    // AddStar adds nothing when a picture is missing, so the count is set to the slots really
    // built and setValue clamps to that.
    slotCount = static_cast<int>(fullSprites.size());
    return true;
}

void StarLabelSprite::AddStar() {
    float n = static_cast<float>(fullSprites.size());
    Sprite* empty = Sprite::createWithFrameName(emptyFrame);
    Sprite* full = Sprite::createWithFrameName(fullFrame);
    if (!empty || !full) return;
    Size e = empty->contentSize();
    // With offset 10 and width 40, slot 0 is centred at 10 + 0 + 20 = 30 and slot 2 at 10 + 80 +
    // 20 = 110.
    Vec2 place(static_cast<float>(slotOffsetX) + n * e.width + e.width / 2, e.height / 2);
    empty->setPosition(place);
    addChild(empty);
    full->setPosition(place);
    full->setVisible(false);
    addChild(full, kFilledZOrder, static_cast<int>(fullSprites.size()));
    fullSprites.push_back(full);
    // A slot added after init raises the count too, otherwise setValue could not reach it.
    if (static_cast<int>(fullSprites.size()) > slotCount) slotCount = static_cast<int>(fullSprites.size());
}

Vec2 StarLabelSprite::slotHome(int index) const {
    if (index < 0 || index >= static_cast<int>(fullSprites.size())) return {};
    Size s = fullSprites[index]->contentSize();
    return {static_cast<float>(slotOffsetX) + static_cast<float>(index) * s.width + s.width / 2, s.height / 2};
}

void StarLabelSprite::setValue(int count, bool animate) {
    if (count > slotCount) count = slotCount;
    if (count < 0) count = 0;
    if (count == value) return;
    // Going from 3 to 5 fills slots 3 and 4; going back empties the same two. Slots outside the
    // range keep their state and any running animation.
    if (count < value) {
        for (int i = count; i < value; ++i) Active(i, false, animate);
    } else {
        for (int i = value; i < count; ++i) Active(i, true, animate);
    }
    value = count;
}

void StarLabelSprite::Active(int index, bool on, bool animate) {
    if (index < 0 || index >= static_cast<int>(fullSprites.size())) return;
    Sprite* slot = fullSprites[index];
    Vec2 home = slotHome(index);
    float h = slot->contentSize().height;
    // For a height of 40 this is 20 - 80 = -60, two heights under the slot's home.
    Vec2 below(home.x, h / 2 - 2 * h);
    // An unfinished animation would otherwise go on moving the slot, and its closing callback
    // could hide a slot just filled.
    slot->stopAllActions();

    if (on && animate) {
        slot->setVisible(true);
        slot->setScale(2.0f);
        slot->setOpacity(0);
        slot->setPosition(below);
        // Runs beside the move below: 0.2 s of fading plus 0.2 s of shrinking end together with
        // the 0.4 s move.
        slot->runAction(Sequence::create({FadeIn::create(0.2f), ScaleTo::create(0.2f, 1.0f)}));
        slot->runAction(Sequence::create(
            {MoveTo::create(0.4f, home),
             CallBack::create(Callback<Node*>(this, &StarLabelSprite::addHPCallbackHandler))}));
    } else if (on) {
        // Resets everything, since an emptied slot ends at double scale, fully faded and below the
        // row.
        slot->setVisible(true);
        slot->setScale(1.0f);
        slot->setOpacity(255);
        slot->setPosition(home);
    } else if (animate && isRunning()) {
        slot->setVisible(true);
        slot->setScale(1.0f);
        slot->setOpacity(1);
        slot->setPosition(home);
        slot->runAction(Sequence::create(
            {ScaleTo::create(0.2f, 2.0f), FadeOut::create(0.2f),
             CallBack::create(Callback<Node*>(this, &StarLabelSprite::reduceHPCallbackHandler))}));
        slot->runAction(MoveTo::create(0.4f, below));
    } else {
        slot->setVisible(false);
    }
}

void StarLabelSprite::addHPCallbackHandler(Node* node) {
    if (node) node->setVisible(true);
}

void StarLabelSprite::reduceHPCallbackHandler(Node* node) {
    if (node) node->setVisible(false);
}

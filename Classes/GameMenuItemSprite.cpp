/*
 * Builds image buttons that swell to 1.2 while pressed and shrink back on release. The create
 * variants all end in the four-argument one, and both scale changes run as one tagged action.
 */
#include "GameMenuItemSprite.h"

#include "engine/actions/Actions.h"

GameMenuItemSprite* GameMenuItemSprite::create(Node* normal, Node* selectedImage, Node* disabled) {
    return create(normal, selectedImage, disabled, Callback<Ref*>());
}

GameMenuItemSprite* GameMenuItemSprite::create(Node* normal, Node* selectedImage, Callback<Ref*> handler) {
    return create(normal, selectedImage, nullptr, handler);
}

GameMenuItemSprite* GameMenuItemSprite::create(Node* normal, Node* selectedImage, Node* disabled,
                                               Callback<Ref*> handler) {
    auto* item = new GameMenuItemSprite;
    // A failed item is not yet autoreleased, so it is deleted directly. A good one is
    // autoreleased, so the caller has to add it to a parent or retain it.
    if (!item->initWithImages(normal, selectedImage, disabled, handler)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

void GameMenuItemSprite::runPressScale(float scale) {
    // One press action at a time: a quick tap must not leave the grow and the shrink fighting.
    stopActionByTag(kPressActionTag);
    Action* action = ScaleTo::create(0.1f, scale);
    action->setTag(kPressActionTag);
    runAction(action);
}

void GameMenuItemSprite::selected() {
    ImageItem::selected();
    runPressScale(1.2f);
}

void GameMenuItemSprite::unselected() {
    ImageItem::unselected();
    runPressScale(1.0f);
}

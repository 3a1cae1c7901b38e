/*
 * Runs the press effect as a tagged scale action, started when a touch highlights the button and
 * reversed when it ends or is cancelled.
 */
#include "UIGameMenuButton.h"

#include "engine/actions/Actions.h"

UIGameMenuButton* UIGameMenuButton::create() { return initAndAutorelease(new UIGameMenuButton); }

void UIGameMenuButton::runPressScale(float scale) {
    // Only one scale may run at a time, so a quick release replaces the growth midway.
    stopActionByTag(kPressActionTag);
    Action* action = ScaleTo::create(0.1f, scale);
    action->setTag(kPressActionTag);
    runAction(action);
}

void UIGameMenuButton::handleTouchBegan(const Touch& touch) {
    Button::handleTouchBegan(touch);
    if (isHighlighted()) runPressScale(1.1f);
}

void UIGameMenuButton::handleTouchEnded(const Touch& touch) {
    runPressScale(1.0f);
    Button::handleTouchEnded(touch);
}

void UIGameMenuButton::handleTouchCancelled(const Touch& touch) {
    // A touch taken over (by a scroll view) must not leave the button enlarged.
    runPressScale(1.0f);
    Button::handleTouchCancelled(touch);
}

/*
 * Shows one short message at a time on the running scene and builds the texts for it. show() finds
 * or makes a holder node by its tag, lets TweenUtil::floatMsg fill it, then fits the panel to the
 * screen; shown() follows the same two tags back down to the label. Nothing is stored here, so
 * what is on screen is known only from the scene's children.
 */
#include "Notice.h"

#include <algorithm>
#include <cstdio>

#include "ChapterStrengthLayer.h"
#include "StaticData.h"
#include "TopLayer.h"
#include "TweenUtil.h"
#include "WriteData.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

namespace {
constexpr char kPanelFile[] = "res/bg/fresh_bg.png";
constexpr float kFontSize = 24;
constexpr float kMargin = 24;   // points left free beside the panel
const Color3 kTextColor{107, 63, 1};
const Color3 kOutlineColor{203, 62, 13};

// A missing key becomes "", since building a std::string from null is undefined; show() then
// ignores the empty line.
std::string text(const char* key) {
    const char* found = StaticData::sharedStaticData()->stringFromKey(key);
    return found ? found : "";
}
}  // namespace

void Notice::show(const std::string& line) {
    Scene* scene = Director::instance().runningScene();
    if (!scene || line.empty()) return;
    Node* holder = scene->childByTag(kHolderTag);
    if (!holder) {
        holder = Node::create();
        scene->addChild(holder, kHolderZ, kHolderTag);
    }
    const Size screen = Director::instance().visibleSize();
    // The middle of the screen: floatMsg leaves a point there where it is (no random offset).
    TweenUtil::floatMsg(holder, {screen.width / 2, screen.height / 2}, line, kPanelFile, kPanelTag, kLifetime, kFontSize,
                        kTextColor, kOutlineColor);
    // A long line is made smaller to stay inside the screen's width.
    if (Node* panel = holder->childByTag(kPanelTag)) {
        const float width = panel->contentSize().width;
        // Only ever shrinks: with a 640 point screen and a 770 point panel the scale is 616 / 770
        // = 0.8, while a narrower panel stays at 1. The width test avoids dividing by zero.
        if (width > 0) panel->setScale(std::min(1.0f, (screen.width - kMargin) / width));
    }
}

std::string Notice::shown() {
    Scene* scene = Director::instance().runningScene();
    Node* holder = scene ? scene->childByTag(kHolderTag) : nullptr;
    Node* panel = holder ? holder->childByTag(kPanelTag) : nullptr;
    if (!panel) return "";
    for (Node* child : panel->children())
        if (auto* label = dynamic_cast<Label*>(child)) return label->string();
    return "";
}

std::string Notice::noLives() {
    return ChapterStrengthLayer::fillTexts(text("noLives"), {TopLayer::countdownText(TopLayer::secondsToNextLife())});
}

std::string Notice::notEnoughGold() { return text("notEnoughGold"); }

std::string Notice::spinTaken() {
    const int seconds = WriteData::instance()->secondsToNextFreeDraw();
    char wait[32];
    // Whole minutes, rounded down: 5025 seconds give 5025 / 3600 = 1 and 83 % 60 = 23, so "1:23";
    // the last 59 seconds read "0:00".
    std::snprintf(wait, sizeof wait, "%d:%.2d", seconds / 3600, seconds / 60 % 60);
    return ChapterStrengthLayer::fillTexts(text("spinTaken"), {wait});
}

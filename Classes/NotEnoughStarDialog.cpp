#include "NotEnoughStarDialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Session.h"
#include "StaticData.h"
#include "Util.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSlice.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

namespace {
constexpr char kPanelFile[] = "res/bg/402X340_bg.png";
constexpr int kButtonPriority = -9999;
constexpr float kFontSize = 30;
constexpr float kBorder = 22;   // the panel's frame and a little air inside it
constexpr float kGap = 10;

}  // namespace

NotEnoughStarDialog* NotEnoughStarDialog::create() { return initAndAutorelease(new NotEnoughStarDialog()); }

bool NotEnoughStarDialog::onCreate() {
    panel = NineSlice::create(kPanelFile);
    if (!panel) return false;
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition({session->getScreenWidth() / 2, session->getScreenHeight() / 2 + 20});
    addChild(panel);
    const Size p = panel->contentSize();
    if (Menu* close = Util::createMenuByFrameName("closeBtn.png", "closeBtn.png",
                                                  makeCallback(this, &NotEnoughStarDialog::closeCallBackHandler),
                                                  kButtonPriority)) {
        close->setPosition({p.width - 30, p.height - 20});
        panel->addChild(close);
    }
    star = Sprite::createWithFrameName("Star.png");
    if (star) {
        star->setPosition({p.width / 2 + 140, p.height / 2 + 90});
        panel->addChild(star);
    }
    messageLabel = Label::create("", StaticData::sharedStaticData()->stringFromKey("frankfurter"), kFontSize);
    if (messageLabel) {
        messageLabel->setColor({204, 0, 255});
        messageLabel->setPosition({p.width / 2 - 30, p.height / 2 + 90});
        panel->addChild(messageLabel);
    }
    setStarNum(0);
    return true;
}

void NotEnoughStarDialog::setStarNum(int n) {
    if (!messageLabel) return;
    const char* format = StaticData::sharedStaticData()->stringFromKey("notEnoughStar");
    // The format comes from a data file: the count fills its first "%d" only.
    messageLabel->setFontSize(kFontSize);
    messageLabel->setString(Util::fillFormat(format ? format : "", 'd', {std::to_string(n)}, true));
    // The message keeps its place left of the star and fits, on up to two lines, between the
    // panel's frame and the star.
    const Size p = panel->contentSize();
    const float centre = messageLabel->position().x;
    const float starLeft = star ? star->position().x - star->contentSize().width / 2 : p.width - kBorder;
    Util::fitLabel(messageLabel, 2 * std::min(centre - kBorder, starLeft - kGap - centre), 2, 16);
}

/*
 * Draws a box with a tick over it from up to five child pictures and flips the tick on each
 * release. The state lives in selected_, and the highlight and bright flags come from the widget.
 * A change to one of them leads to refresh(), which shows at most one box and one tick picture.
 */
#include "engine/ui/CheckBox.h"

#include "engine/scene/Sprite.h"

CheckBox* CheckBox::create(const std::string& box, const std::string& boxPressed, const std::string& tick,
                           const std::string& boxDisabled, const std::string& tickDisabled, TextureSource source) {
    CheckBox* check = new CheckBox;
    if (check->init() && check->loadTextures(box, boxPressed, tick, boxDisabled, tickDisabled, source)) {
        check->autorelease();
        return check;
    }
    delete check;
    return nullptr;
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

bool CheckBox::loadTextures(const std::string& box, const std::string& boxPressed, const std::string& tick,
                            const std::string& boxDisabled, const std::string& tickDisabled, TextureSource source) {
    // Each entry holds a reference to a member pointer, so assigning slot.sprite fills the member.
    // Ticks get z 1 to draw above the boxes at z 0.
    struct Slot {
        Sprite*& sprite;
        const std::string& name;
        int z;
    } slots[] = {{box_, box, 0}, {boxPressed_, boxPressed, 0}, {boxDisabled_, boxDisabled, 0},
                 {tick_, tick, 1}, {tickDisabled_, tickDisabled, 1}};
    for (Slot& slot : slots) {
        if (slot.name.empty()) continue;
        slot.sprite = makeWidgetPicture(slot.name, source);
        if (!slot.sprite) return false;
        addChild(slot.sprite, slot.z);
    }
    // The box is the one picture that must be given, since the widget takes its size from it.
    if (!box_) return false;
    setContentSize(box_->contentSize());
    refresh();
    return true;
}

void CheckBox::setSelected(bool selected) {
    selected_ = selected;
    refresh();
}

Sprite* CheckBox::boxShown() const {
    if (!bright_ && boxDisabled_) return boxDisabled_;
    if (bright_ && highlighted_ && boxPressed_) return boxPressed_;
    return box_;
}

Sprite* CheckBox::tickShown() const {
    if (!selected_) return nullptr;
    if (!bright_ && tickDisabled_) return tickDisabled_;
    return tick_;
}

void CheckBox::refresh() {
    Size size = contentSize();
    Sprite* box = boxShown();
    Sprite* tick = tickShown();
    for (Sprite* picture : {box_, boxPressed_, boxDisabled_, tick_, tickDisabled_}) {
        if (!picture) continue;
        picture->setPosition(size.width / 2, size.height / 2);
        // tick is null while unselected, but null pictures were skipped above, so it then matches
        // nothing and both ticks are hidden.
        picture->setVisible(picture == box || picture == tick);
    }
}

void CheckBox::onReleased() {
    // The state flips before the listener runs, so isSelected() already agrees with the reported
    // event.
    setSelected(!selected_);
    if (events_) events_(this, selected_ ? CheckBoxEvent::Selected : CheckBoxEvent::Unselected);
}

/*
 * Keeps up to three pictures as children of one widget and shows one at a time. Loading a picture,
 * setting the title and the highlight and bright hooks in the header all end in refresh(), which
 * takes the choice from shownPicture() and sets visibility and position. A load that finds no
 * picture returns false before its slot is touched.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

Sprite* makeWidgetPicture(const std::string& name, TextureSource source) {
    return source == TextureSource::File ? Sprite::createWithFile(name) : Sprite::createWithFrameName(name);
}

Button* Button::create() { return initAndAutorelease(new Button); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureSource source) {
    Button* button = new Button;
    // autorelease() is called only once every named picture has loaded; until then the button is
    // deleted directly on failure and the caller gets null.
    if (button->init() && button->loadTextures(normal, pressed, disabled, source)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureSource source) {
    bool ok = loadNormal(normal, source);
    // The load stands left of && so that it runs even after an earlier failure; one missing
    // picture does not stop the others from loading.
    if (!pressed.empty()) ok = loadPressed(pressed, source) && ok;
    if (!disabled.empty()) ok = loadDisabled(disabled, source) && ok;
    return ok;
}

bool Button::load(Sprite*& slot, const std::string& name, TextureSource source, int z) {
    Sprite* picture = makeWidgetPicture(name, source);
    if (!picture) return false;
    if (slot) removeChild(slot);
    slot = picture;
    addChild(picture, z);
    // slot refers to the member itself, so this holds only when the normal picture was just
    // assigned. The size has to be set before refresh(), which centres everything on it.
    if (slot == normal_) setContentSize(picture->contentSize());
    refresh();
    return true;
}

bool Button::loadNormal(const std::string& name, TextureSource source) { return load(normal_, name, source, 0); }
bool Button::loadPressed(const std::string& name, TextureSource source) { return load(pressed_, name, source, 0); }
bool Button::loadDisabled(const std::string& name, TextureSource source) { return load(disabled_, name, source, 0); }

void Button::setTitle(const std::string& text, const std::string& fontName, float fontSize) {
    if (!title_) {
        title_ = Label::create(text, fontName, fontSize);
        if (!title_) return;
        addChild(title_, 1);
    } else {
        title_->setFontName(fontName);
        title_->setFontSize(fontSize);
        title_->setString(text);
    }
    refresh();
}

Sprite* Button::shownPicture() const {
    // When not bright, the highlight is ignored: without a disabled picture the normal one shows,
    // even while pressed.
    if (!bright_ && disabled_) return disabled_;
    if (bright_ && highlighted_ && pressed_) return pressed_;
    return normal_;
}

void Button::refresh() {
    Size size = contentSize();
    Vec2 centre(size.width / 2, size.height / 2);
    Sprite* shown = shownPicture();
    for (Sprite* picture : {normal_, pressed_, disabled_}) {
        if (!picture) continue;
        picture->setPosition(centre);
        picture->setVisible(picture == shown);
    }
    if (title_) title_->setPosition(centre);
}

#pragma once
// A button with normal, pressed and disabled pictures (files or sprite frames). Pressed shows
// while a finger is on it; not bright shows the disabled picture. The pictures are centred in
// the button, whose size is the normal picture's. An optional title label sits on top.
#include <string>

#include "engine/ui/Widget.h"

class Label;
class Sprite;

enum class TextureSource { File, Frame };

class Button : public Widget {
public:
    static Button* create();
    // Empty names leave that picture out (the normal one is shown instead).
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureSource source = TextureSource::File);
    bool init() override;

    // False (and nothing changed for that picture) when a named picture cannot be found.
    bool loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureSource source = TextureSource::File);
    bool loadNormal(const std::string& name, TextureSource source = TextureSource::File);
    bool loadPressed(const std::string& name, TextureSource source = TextureSource::File);
    bool loadDisabled(const std::string& name, TextureSource source = TextureSource::File);

    void setTitle(const std::string& text, const std::string& fontName = "", float fontSize = 24);
    Label* titleLabel() const { return title_; }

    // The picture showing now (for tests and tools).
    Sprite* shownPicture() const;

protected:
    Button() = default;
    bool load(Sprite*& slot, const std::string& name, TextureSource source, int z);
    void refresh();
    void onHighlightChanged() override { refresh(); }
    void onBrightChanged() override { refresh(); }

    Sprite* normal_ = nullptr;    // children
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
    Label* title_ = nullptr;
};

// Loads a picture child by file or frame name; null when it cannot be found.
Sprite* makeWidgetPicture(const std::string& name, TextureSource source);

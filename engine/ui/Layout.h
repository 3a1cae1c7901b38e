#pragma once
// A rectangular panel: an optional background picture, a size, touches on or off (on, it
// swallows touches over itself), clipping of its children to its rectangle, and either free
// placement or a vertical linear arrangement of its children from the top down, each with
// its margin and horizontal gravity. Positioned by its lower left corner.
#include <string>

#include "engine/ui/Button.h"

enum class LayoutType { Absolute, Vertical };

class Layout : public Widget {
public:
    static Layout* create();
    static Layout* create(Size size);
    bool init() override;

    // Stretched over the whole layout when `stretch`; otherwise centred at its own size.
    bool setBackgroundImage(const std::string& name, TextureSource source = TextureSource::File, bool stretch = true);
    Sprite* backgroundImage() const { return background_; }

    virtual void setLayoutType(LayoutType type);
    virtual LayoutType layoutType() const { return type_; }
    void setClippingEnabled(bool clip) { clipping_ = clip; }
    bool isClippingEnabled() const { return clipping_; }

    void setContentSize(Size size) override;
    void addChild(Node* child, int z, int tag) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;

    // Places the children now (it also happens before drawing when something changed).
    void doLayout();
    void requestLayout() { dirty_ = true; }

    void visit(Renderer& renderer, const Transform& parentWorld) override;

protected:
    Layout() = default;
    void placeBackground();

    Sprite* background_ = nullptr;  // a child below everything
    bool stretchBackground_ = true;
    LayoutType type_ = LayoutType::Absolute;
    bool clipping_ = false;
    bool dirty_ = false;
};

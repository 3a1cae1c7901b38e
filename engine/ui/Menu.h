#pragma once
// Menus: a node holding menu items that takes touches at its own priority (default -128) while it
// is running, and swallows the touches it claims. A touch that begins on an enabled, visible item
// selects it; moving onto another item moves the selection; lifting activates the item under it.
#include <initializer_list>
#include <vector>

#include "engine/base/Callback.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"

class MenuItem : public Node {
public:
    // The callback gets the item itself.
    bool initWithCallback(Callback<Ref*> callback);
    void setCallback(Callback<Ref*> callback) { callback_ = callback; }

    virtual void selected();       // the touch is on it
    virtual void unselected();     // the touch left it or ended
    virtual void activate();       // the touch ended on it: runs the callback when enabled
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Rect rect() const;             // in the parent's (the menu's) space

protected:
    Callback<Ref*> callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// An item shown by image nodes (any node: sprites, labels): the normal one, the one shown while
// selected and the one shown while disabled (both optional: the normal one stands in).
class ImageItem : public MenuItem {
public:
    static ImageItem* create(Node* normal, Node* selectedImage = nullptr, Node* disabled = nullptr,
                             Callback<Ref*> callback = {});
    bool initWithImages(Node* normal, Node* selectedImage, Node* disabled, Callback<Ref*> callback);

    Node* normalImage() const { return normal_; }
    Node* selectedImage() const { return selectedImage_; }
    Node* disabledImage() const { return disabled_; }
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImages();
    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

// Two (or more) items shown one at a time; activating moves to the next one, then runs the callback.
class ToggleItem : public MenuItem {
public:
    static ToggleItem* create(MenuItem* first, MenuItem* second, Callback<Ref*> callback = {});
    bool initWithItems(const std::vector<MenuItem*>& items, Callback<Ref*> callback);

    std::size_t selectedIndex() const { return index_; }
    void setSelectedIndex(std::size_t index);
    MenuItem* selectedItem() const;
    const std::vector<MenuItem*>& items() const { return items_; }

    void selected() override;
    void unselected() override;
    void activate() override;
    void setEnabled(bool enabled) override;

private:
    std::vector<MenuItem*> items_;   // children, also listed here
    std::size_t index_ = 0;
};

class Menu : public Node, public TouchHandler {
public:
    static constexpr int kDefaultPriority = -128;
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    bool init() override;
    ~Menu() override;

    void addItem(MenuItem* item);                 // keeps the item's z and tag
    void addItem(MenuItem* item, int z, int tag);
    void setTouchPriority(int priority);
    int touchPriority() const { return priority_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }  // a disabled menu claims no touch
    bool isEnabled() const { return enabled_; }
    // Lays the items out in a row / column centred on the menu's origin, `padding` points apart.
    void alignItemsHorizontally(float padding = 5);
    void alignItemsVertically(float padding = 5);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;

private:
    MenuItem* itemAt(Vec2 worldPoint) const;
    int priority_ = kDefaultPriority;
    bool enabled_ = true;
    bool registered_ = false;
    MenuItem* active_ = nullptr;
    int touchId_ = -1;
};

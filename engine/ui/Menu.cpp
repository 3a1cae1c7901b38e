/*
 * Turns touches into item selection and activation. The menu registers with the director's touch
 * dispatcher between onEnter() and onExit(), and follows one touch at a time through touchId_,
 * with active_ as the item now under it. itemAt() decides what is hit at the beginning, on each
 * move and at the end. Items keep their own selected and enabled flags; image items redraw from
 * these, and toggle items pass them to the items they hold.
 */
#include "engine/ui/Menu.h"

#include "engine/ui/ButtonPresses.h"

#include "engine/base/Director.h"

namespace {
TouchDispatcher& dispatcher() { return Director::instance().touchDispatcher(); }

// A node counts as shown only if it and all its ancestors are visible, so a menu inside a hidden
// panel claims no touch.
bool shownOnScreen(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}
}  // namespace

// ---------------- MenuItem ----------------
bool MenuItem::initWithCallback(Callback<Ref*> callback) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    callback_ = callback;
    return true;
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }
void MenuItem::activate() {
    // An item without a callback does nothing here and is not counted as a press.
    if (!enabled_ || !callback_) return;
    ButtonPresses::add();
    callback_(this);
}

Rect MenuItem::rect() const { return boundingBox(); }

// ---------------- ImageItem ----------------
ImageItem* ImageItem::create(Node* normal, Node* selectedImage, Node* disabled, Callback<Ref*> callback) {
    auto* item = new ImageItem;
    if (item->initWithImages(normal, selectedImage, disabled, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool ImageItem::initWithImages(Node* normal, Node* selectedImage, Node* disabled, Callback<Ref*> callback) {
    if (!normal || !initWithCallback(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selectedImage);
    setDisabledImage(disabled);
    return true;
}

void ImageItem::replaceImage(Node*& slot, Node* image) {
    // Setting the same node again must stop here, since the code below would remove it with
    // cleanup and then add it back.
    if (slot == image) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        // With the anchor and position at zero, the image's lower left corner falls on the item's
        // own, so picture and touch rectangle line up.
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image);
    }
    updateImages();
}

void ImageItem::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    if (normal_) setContentSize(normal_->contentSize());
}
void ImageItem::setSelectedImage(Node* image) { replaceImage(selectedImage_, image); }
void ImageItem::setDisabledImage(Node* image) { replaceImage(disabled_, image); }

void ImageItem::updateImages() {
    // Exactly one image shows: disabled > selected > normal, the normal one standing in for a
    // missing one.
    Node* shown = normal_;
    // The selected image needs an enabled item; a disabled item without its own image shows the
    // normal one even while selected.
    if (!enabled_ && disabled_) shown = disabled_;
    else if (enabled_ && selected_ && selectedImage_) shown = selectedImage_;
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setVisible(image == shown);
}

void ImageItem::selected() {
    // The base call stores the flag first because updateImages() reads it.
    MenuItem::selected();
    updateImages();
}
void ImageItem::unselected() {
    MenuItem::unselected();
    updateImages();
}
void ImageItem::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

// ---------------- ToggleItem ----------------
ToggleItem* ToggleItem::create(MenuItem* first, MenuItem* second, Callback<Ref*> callback) {
    auto* item = new ToggleItem;
    std::vector<MenuItem*> items;
    // Nulls are dropped, so one item is enough for a toggle; with none, initWithItems() fails and
    // the result is null.
    if (first) items.push_back(first);
    if (second) items.push_back(second);
    if (item->initWithItems(items, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool ToggleItem::initWithItems(const std::vector<MenuItem*>& items, Callback<Ref*> callback) {
    if (items.empty() || !initWithCallback(callback)) return false;
    for (MenuItem* item : items) {
        item->setAnchorPoint({0, 0});
        item->setPosition(0, 0);
        addChild(item);
        items_.push_back(item);
    }
    setSelectedIndex(0);
    return true;
}

void ToggleItem::setSelectedIndex(std::size_t index) {
    // An index out of range is ignored and the current item stays.
    if (index >= items_.size()) return;
    index_ = index;
    for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->setVisible(i == index_);
    // The size follows the item shown, and with it the area that Menu::itemAt() tests.
    setContentSize(items_[index_]->contentSize());
}

MenuItem* ToggleItem::selectedItem() const { return items_.empty() ? nullptr : items_[index_]; }

void ToggleItem::selected() {
    MenuItem::selected();
    if (MenuItem* item = selectedItem()) item->selected();
}
void ToggleItem::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = selectedItem()) item->unselected();
}
void ToggleItem::activate() {
    if (!enabled_) return;
    // The index moves before the callback runs, so the callback reads the new state. With two
    // items, index 1 goes to (1 + 1) % 2 = 0. The modulo relies on initWithItems() refusing an
    // empty list.
    setSelectedIndex((index_ + 1) % items_.size());
    MenuItem::activate();
}
void ToggleItem::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (MenuItem* item : items_) item->setEnabled(enabled);
}

// ---------------- Menu ----------------
Menu* Menu::create() { return initAndAutorelease(new Menu); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    Menu* menu = create();
    for (MenuItem* item : items)
        if (item) menu->addItem(item);
    return menu;
}

bool Menu::init() {
    if (!Node::init()) return false;
    // The menu covers the screen; its origin is where items at (0, 0) sit.
    setContentSize(Director::instance().designSize());
    return true;
}

Menu::~Menu() {
    // Covers a menu destroyed while still registered, which would leave the dispatcher with a
    // dangling pointer.
    if (registered_) dispatcher().removeHandler(this);
}

void Menu::addItem(MenuItem* item) { addChild(item); }
void Menu::addItem(MenuItem* item, int z, int tag) { addChild(item, z, tag); }

void Menu::setTouchPriority(int priority) {
    priority_ = priority;
    // Outside the scene the priority is only stored, and onEnter() uses it when registering.
    if (registered_) dispatcher().addHandler(this, priority_, true);
}

void Menu::onEnter() {
    Node::onEnter();
    dispatcher().addHandler(this, priority_, true);
    registered_ = true;
}

void Menu::onExit() {
    if (registered_) {
        dispatcher().removeHandler(this);
        registered_ = false;
    }
    if (active_) {
        active_->unselected();
        active_ = nullptr;
    }
    // Forgetting the touch matters for the next entry: touchBegan() refuses new touches while
    // touchId_ is 0 or more.
    touchId_ = -1;
    Node::onExit();
}

MenuItem* Menu::itemAt(Vec2 worldPoint) const {
    // Items on top (drawn last) first.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // The point is brought into the item's own space, so it is compared with the unscaled
        // content size. Disabled and hidden items were skipped, so an enabled item beneath one can
        // still be hit.
        Vec2 local = item->convertToNodeSpace(worldPoint);
        if (Rect({0, 0}, item->contentSize()).contains(local)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(const Touch& touch) {
    // A second finger is refused while the first is being followed.
    if (!enabled_ || touchId_ >= 0 || !running_ || !shownOnScreen(this)) return false;
    MenuItem* item = itemAt(touch.location);
    if (!item) return false;
    active_ = item;
    touchId_ = touch.id;
    item->selected();
    return true;
}

void Menu::touchMoved(const Touch& touch) {
    if (touch.id != touchId_) return;
    MenuItem* item = itemAt(touch.location);
    if (item == active_) return;
    if (active_) active_->unselected();
    // This may become null when the finger leaves all items. The touch stays claimed, so sliding
    // back onto an item selects it again.
    active_ = item;
    if (active_) active_->selected();
}

void Menu::touchEnded(const Touch& touch) {
    if (touch.id != touchId_) return;
    // The touch state is cleared before the callback can run: if that removes the menu, onExit()
    // finds no active item. After activate() only the retained item is used, not the menu's
    // members.
    touchId_ = -1;
    MenuItem* item = active_;
    active_ = nullptr;
    if (!item) return;
    item->retain();  // the callback may remove the menu and its items
    // Unselecting comes before activating, so that a toggle item unselects the item still shown
    // and not the one it moves to.
    item->unselected();
    // Only a release on the item itself counts (the end may come without a move before it).
    if (itemAt(touch.location) == item) item->activate();
    item->release();
}

void Menu::touchCancelled(const Touch& touch) {
    if (touch.id != touchId_) return;
    touchId_ = -1;
    // A cancelled touch ends the selection without activating the item.
    if (active_) active_->unselected();
    active_ = nullptr;
}

void Menu::alignItemsHorizontally(float padding) {
    // Starting at -padding cancels the one gap too many added in the loop. Widths 40 and 60 with
    // padding 5 give 105, so x starts at -52.5 and the items are placed at -32.5 and 22.5. These
    // are centres, which fits the middle anchor that items get by default.
    float width = -padding;
    for (Node* child : children_) width += child->contentSize().width * child->scaleX() + padding;
    float x = -width / 2;
    for (Node* child : children_) {
        float w = child->contentSize().width * child->scaleX();
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::alignItemsVertically(float padding) {
    float height = -padding;
    for (Node* child : children_) height += child->contentSize().height * child->scaleY() + padding;
    // The column runs from the top down. Heights 20 and 30 with padding 10 total 60, so y starts
    // at 30 and the items are placed at 20 and -15.
    float y = height / 2;
    for (Node* child : children_) {
        float h = child->contentSize().height * child->scaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

#pragma once
// Shows and removes dialogs. A dialog goes onto a full-screen host layer above the screen it was
// opened from (darkened and touch-blocking when modal), plays its entrance animation, and is
// listed as open until it is taken down again.
//
// Who has the screen: the host of the top-most modal dialog is the touch dispatcher's modal
// root, so it alone receives new touches (its own buttons keep their priorities among
// themselves); nothing beneath it, another dialog's buttons included, reacts. Every host keeps
// running while the screen beneath is held (see Node::holds), so a dialog over a paused level
// still animates and counts.
#include <vector>

class Dialog;
class Node;

// Entrance animation of a dialog.
enum Mode : int {
    ModeNone = 0,
    ModeScaleIn = 3,     // scale from 0 to 1 in 0.2 s
    ModeSlideDown = 5,   // from (0, screen height) to (0, 0) in 0.3 s
};

class PopLayerFactory {
public:
    using enum Mode;

    static constexpr int kModalZOrder = 999;
    static constexpr int kModalTag = 9999;
    static constexpr int kPlainZOrder = 1000;
    static constexpr int kPlainTag = 10000;
    static constexpr int kDefaultTouchPriority = -1000;

    // Hosts the dialog on `host` (or on the host's parent, when it has one). A null host or
    // dialog, or a dialog that is already open, changes nothing.
    static void addPopUp(Node* host, Dialog* dialog, int mode, bool modal, float opacity, int touchPriority);
    static void addPopUp(Node* host, Dialog* dialog);   // no animation, modal, 0.5, -1000

    // Takes an open dialog down (its onDestory runs once); the mode is not used.
    static void removePopUp(Dialog* dialog, int mode);
    static void removePopUp(Dialog* dialog);
    // Takes every open dialog down, the first opened first.
    static void removeAllPopUp();

    static bool isPopUp(const Dialog* dialog);
    static bool isPopUping();
    // The open dialogs, in the order they were opened.
    static const std::vector<Dialog*>& openDialogs() { return _dialogs; }

private:
    PopLayerFactory() = delete;
    static std::vector<Dialog*> _dialogs;   // not owned: the scene graph holds them
};

#pragma once
// A menu button made of images that grows a little while the finger is on it.
#include "engine/ui/Menu.h"

class GameMenuItemSprite : public ImageItem {
public:
    static constexpr int kPressActionTag = 1253;   // the growth and shrink actions

    static GameMenuItemSprite* create(Node* normal, Node* selectedImage, Node* disabled);
    static GameMenuItemSprite* create(Node* normal, Node* selectedImage, Callback<Ref*> handler);
    static GameMenuItemSprite* create(Node* normal, Node* selectedImage, Node* disabled,
                                      Callback<Ref*> handler);

    void selected() override;     // then scales to 1.2 in 0.1 s
    void unselected() override;   // then scales back to 1.0 in 0.1 s

protected:
    GameMenuItemSprite() = default;
    void runPressScale(float scale);
};

#pragma once
// The home screen (the chapter map). While a home scene exists anywhere on the scene stack the
// session says so. This form holds the map's background; the chapter buttons, the side bar and
// the top bar are built on it by the home map.
#include "BaseScene.h"

class HomeScene : public BaseScene {
public:
    static HomeScene* create();
    bool init() override;
    ~HomeScene() override;

    void initDisplayView();

protected:
    HomeScene();
};

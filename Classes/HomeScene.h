#pragma once
// The home screen: the scrolling chapter map, the settings button, the side bar with the
// lottery and the top bar. While a home scene exists anywhere on the scene stack the session
// says so.
#include <string>

#include "BaseScene.h"

class HomeBackgroundLayer;
class Ref;

class HomeScene : public BaseScene {
public:
    static constexpr int kMapTag = 1;
    static constexpr int kMenuPriority = -128;

    static HomeScene* create();
    bool init() override;
    ~HomeScene() override;

    void initDisplayView();
    void setttingCallBack(Ref* sender);
    HomeBackgroundLayer* getMapLayer() const { return mapLayer; }
    static std::string getTargetPlatform();

protected:
    HomeScene();
    HomeBackgroundLayer* mapLayer = nullptr;   // a child
};

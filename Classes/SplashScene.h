#pragma once
// The first scene: one picture while the sprite sheets load. About a second after it is on
// stage it starts the menu music, sends the login report and opens level 1 on the very first
// launch, otherwise the level grid of the player's current chapter.
#include <string>

#include "BaseScene.h"

class SplashScene : public BaseScene {
public:
    static constexpr float kRouteDelay = 1.0f;   // seconds after the entry transition

    // A plain scene holding a new splash as its only child.
    static Scene* scene();
    static SplashScene* create();
    bool init() override;
    void onEnterFinished() override;

    void initUserInfo() {}
    void enterMainScene(float dt);
    void loginStatistics();
    // The platform's name for an engine platform code ("Linux", "Android", ..., "unknown").
    static std::string getTargetPlatform(int platformCode);
    static std::string getTargetPlatform();

protected:
    SplashScene() = default;
};

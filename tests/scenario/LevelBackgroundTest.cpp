#include "GameApplication.h"
#include "LevelScene.h"

using leveltest::LevelScene;

// Going to the background is one of the level's reasons to stand still, released on return.
TEST_F(LevelScene, BackgroundHoldsTheLevelForItsOwnReason) {
    startLevel();
    playUntilGo();
    GameApplication app;
    app.enteredBackground();
    EXPECT_EQ(scene->holds().reasons(), (std::vector<std::string>{"in the background"}));
    EXPECT_TRUE(scene->getIsPause());
    app.enteringForeground();
    EXPECT_FALSE(scene->getIsPause());
}

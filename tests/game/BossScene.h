#pragma once
// A level scene (see ShotScene) set up for the boss, the key and the prompts: a chapter of its
// own whose boss record each test fills in, empty prompt lists, no prompt seen yet, and the
// pictures these screens name.
#include <algorithm>

#include "../scenario/ShotScene.h"
#include "AlertDialog.h"
#include "Boss.h"
#include "ChapterDataToJson.h"
#include "PopLayerFactory.h"
#include "StrengthData.h"
#include "WriteData.h"

inline void registerGoalFrames() {
    registerBubbleFrames();
    if (SpriteFrameCache::instance().hasFrame("101.png")) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 52, 52, 32, SDL_PIXELFORMAT_RGBA32);
    Texture* texture = TextureCache::instance().add("res/img/goal-test.png", surface);
    const char* names[] = {"40.png", "101.png", "201.png", "fresh_1.png", "topBar_boss_hp.png", "Know.png", "ww2.png",
                           "prompt_901.png", "prompt_902.png", "prompt_903.png", "prompt_904.png"};
    for (const char* name : names)
        SpriteFrameCache::instance().addFrame(name, SpriteFrame::create(texture, Rect(0, 0, 52, 52)));
    TextureCache::instance().add("res/bg/hp_hover.png", SDL_CreateRGBSurfaceWithFormat(0, 200, 20, 32, SDL_PIXELFORMAT_RGBA32));
    TextureCache::instance().add("res/bg/jiantou.png", SDL_CreateRGBSurfaceWithFormat(0, 40, 60, 32, SDL_PIXELFORMAT_RGBA32));
}

// The boss record of the test chapter (made on first use, at the front so that the last
// chapter of the configuration stays the last).
inline BossData& testBossData(int chapter) {
    ChapterDataToJson* chapters = ChapterDataToJson::Instance();
    if (!chapters->getChapterData(chapter)) {
        ChapterData made;
        made.largeID = chapter;
        std::vector<ChapterData>& all = chapters->getChapterDataArray();
        all.insert(all.begin(), made);
    }
    return chapters->getChapterData(chapter)->boss;
}

class BossScene : public ShotScene {
protected:
    static constexpr int kChapter = 77;
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        registerGoalFrames();
        PopLayerFactory::removeAllPopUp();
        StrengthData::sharedStaticData()->clearStrengthEffect();
        // A save of its own: an earlier test may have left the gold at its cap.
        *WriteData::instance() = WriteData();
        WriteData::instance()->init();
        Session* session = Session::sharedSession();
        session->getGameConfig().promptData = PromptData{};
        session->selectedLargeLevel = kChapter;
        testBossData(kChapter) = BossData{};
        ShotScene::SetUp();
    }
    void TearDown() override {
        PopLayerFactory::removeAllPopUp();
        ShotScene::TearDown();
    }

    static BossData& boss() { return testBossData(kChapter); }
    static void seconds(float s) { Director::instance().runFrames(int(s * 60 + 0.5f)); }

    int countKind(BubbleType kind) const {
        int n = 0;
        for (BubbleSprite* b : board->getAllBalls())
            if (b && b->getBubbleType() == kind) ++n;
        return n;
    }
    // The open dialogs of the factory that are alert dialogs.
    static std::vector<AlertDialog*> alerts() {
        std::vector<AlertDialog*> out;
        for (Dialog* d : PopLayerFactory::openDialogs())
            if (auto* a = dynamic_cast<AlertDialog*>(d)) out.push_back(a);
        return out;
    }
};

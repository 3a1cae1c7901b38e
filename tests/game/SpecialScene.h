#pragma once
// The level scene of the shot tests, with the pictures the special kinds add (the key, a boss,
// the ice and down effects), the booster store emptied, and helpers to find what a turn left.
#include <gtest/gtest.h>

#include <SDL.h>

#include "../scenario/ShotScene.h"
#include "BubbleTypeUtil.h"
#include "GameCenterMarkLayer.h"
#include "GameMarkLayer.h"
#include "Session.h"
#include "StrengthData.h"
#include "engine/scene/Label.h"

inline void registerSpecialFrames() {
    if (SpriteFrameCache::instance().hasFrame("40.png")) return;
    // Board bubbles share the board's atlas, so their frames come from its picture.
    Texture* texture = TextureCache::instance().get("res/img/balls.png");
    ASSERT_NE(texture, nullptr);
    for (const char* name : {"36.png", "37.png", "38.png", "40.png", "101.png", "201.png", "down_eff.png", "seaWave_1.png"})
        SpriteFrameCache::instance().addFrame(name, SpriteFrame::create(texture, Rect(0, 0, 52, 52)));
    TextureCache::instance().add("res/bg/ice_ef.png", SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
}

class SpecialScene : public ShotScene {
protected:
    static constexpr float kShootX = 246;
    static inline const Vec2 kStraightUp{kShootX, 500};  // meets (1, 5) of a top row, lands in (2, 5)

    void SetUp() override {
        StrengthData::sharedStaticData()->clearStrengthEffect();
        ShotScene::SetUp();
        registerSpecialFrames();
        AudioService::instance().clearRecords();
    }
    void TearDown() override {
        StrengthData::sharedStaticData()->clearStrengthEffect();
        ShotScene::TearDown();
    }

    // Fresh scene and booster store for one case of a table.
    void restart() {
        TearDown();
        SetUp();
    }

    void setEffect(StrengthEffect effect, int value) {
        StrengthData::sharedStaticData()->clearStrengthEffect();
        if (value != 0) StrengthData::sharedStaticData()->addStrengthEffect(effect, value);
    }

    // The board as text again, in the same shape as makeBoard's input.
    std::vector<std::string> boardRows(unsigned rows) const {
        std::vector<std::string> out;
        for (unsigned r = 1; r <= rows; ++r) {
            std::string line;
            for (unsigned c = 1; c <= 9; ++c) {
                if (c > 1) line += ' ';
                int kind = kindAt(r, c);
                line += kind ? std::to_string(kind) : ".";
            }
            out.push_back(line);
        }
        return out;
    }

    // The booster tip floating on the head-up display: the "strenthTip" text at size 28.
    int steelTips() const {
        const std::string tip = Session::sharedSession()->getString("strenthTip");
        int n = 0;
        for (Node* child : scene->getMarkLayer()->children()) {
            auto* label = dynamic_cast<Label*>(child);
            if (label && label->string() == tip && label->fontSize() == 28) ++n;
        }
        return n;
    }

    // Bubbles on the props-bar layer, where the shooter's bubbles live.
    int shooterBubbles() const {
        int n = 0;
        for (Node* child : scene->getJumpLayer()->children())
            if (dynamic_cast<BubbleSprite*>(child)) ++n;
        return n;
    }

    void runSeconds(float seconds) { Director::instance().runFrames(int(seconds * 60 + 0.5f)); }
};

#pragma once
// The effects' tests: in-memory frames and animations for every picture the effects name, the
// string table of tests/fixtures/kit, a layer to play on and the audio recorder.
#include <string>
#include <vector>

#include "KitFixture.h"
#include "StaticData.h"
#include "TweenUtil.h"
#include "WriteData.h"
#include "engine/audio/AudioService.h"
#include "engine/resources/AnimationCache.h"
#include "engine/scene/Layer.h"

class TweenTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        savedPaths = FileUtil::instance().searchPaths();
        FileUtil::instance().addSearchPathFront(ORBFLICK_FIXTURES "/kit");
        StaticData::sharedStaticData()->load(ORBFLICK_FIXTURES "/kit/resConfig.txt");
        AudioService::instance().useRecorder();
        WriteData::instance()->x_soundFlag = 1;
        addPicture("test/ct.png", 120, 40);
        for (int d = 0; d <= 9; ++d) addFrame("ss_" + std::to_string(d) + ".png", 16, 24);
        for (int n = 2; n <= 10; ++n) addFrame("con" + std::to_string(n) + ".png", 80, 40);
        for (int n = 1; n <= 5; ++n) addFrame("link" + std::to_string(n) + ".png", 120, 50);
        for (const char* name : {"gold.png", "ww.png", "ww2.png", "boss_quan.png", "key.png", "010001.png",
                                 "010002.png", "lightning_1.png", "lightning_2.png", "bossSep_ef.png",
                                 "bossSep_ef1.png", "seaWave_1.png", "seaWave_2.png", "add_hp.png",
                                 "reduce_hp.png"})
            addFrame(name, 40, 30);
        AnimationCache::instance().addFromFrames("bomb", {"010001.png", "010002.png"}, 0.3f);
        AnimationCache::instance().addFromFrames("lightning", {"lightning_1.png", "lightning_2.png"}, 0.3f);
        AnimationCache::instance().addFromFrames("seaWave", {"seaWave_1.png", "seaWave_2.png"}, 0.3f);
        TweenUtil::forgetShownScores();   // scores floated by earlier tests of this process
        layer = Layer::create();
        scene->addChild(layer);
        AudioService::instance().clearRecords();
    }
    void TearDown() override {
        FileUtil::instance().setResourceRoot(savedPaths.front());
        for (std::size_t i = 1; i < savedPaths.size(); ++i) FileUtil::instance().addSearchPath(savedPaths[i]);
        StaticData::sharedStaticData()->init();   // the game's own strings again
        KitTest::TearDown();
    }

    // The files of the sound effects played so far, without the folder.
    static std::vector<std::string> soundsPlayed() {
        std::vector<std::string> files;
        for (const AudioRecord& r : AudioService::instance().plays())
            if (r.op == AudioRecord::Op::PlayEffect) files.push_back(r.file.substr(r.file.rfind('/') + 1));
        return files;
    }
    // The name of the frame a child shows ("" when it is no sprite).
    static std::string frameOf(Node* node);

    static int framesFor(float seconds) { return static_cast<int>(seconds * 60 + 0.5f); }

    Layer* layer = nullptr;
    std::vector<std::string> savedPaths;
};

#include "engine/scene/Sprite.h"

inline std::string TweenTest::frameOf(Node* node) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    return sprite && sprite->displayFrame() ? sprite->displayFrame()->name() : std::string();
}

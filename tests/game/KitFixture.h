#pragma once
// A fresh headless director with a running scene for the presentation kit's tests.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Director.h"
#include "engine/scene/Scene.h"

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance().reset();
        srand48(7);
        scene = Scene::create();
        Director::instance().runWithScene(scene);
        Director::instance().mainLoopStep();   // the scene enters
    }
    void TearDown() override { Director::instance().reset(); }

    static void frames(int n) { Director::instance().runFrames(n); }
    // A tap: down, then up, each dispatched in its own frame.
    static void tap(Vec2 at) {
        Director::instance().queueTouch(TouchPhase::Began, at);
        frames(1);
        Director::instance().queueTouch(TouchPhase::Ended, at);
        frames(1);
    }

    Scene* scene = nullptr;
};

// A plain node of a given size, standing in for a picture.
inline Node* boxNode(float w, float h) {
    Node* node = Node::create();
    node->setContentSize({w, h});
    return node;
}

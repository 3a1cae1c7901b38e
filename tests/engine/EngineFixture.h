#pragma once
// A fresh headless director for every test, with a running scene to hang nodes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/scene/Scene.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance().reset();
        scene = Scene::create();
        Director::instance().runWithScene(scene);
        Director::instance().mainLoopStep();  // frame 0: the scene enters
    }
    void TearDown() override { Director::instance().reset(); }

    static void frames(int n) { Director::instance().runFrames(n); }

    Scene* scene = nullptr;
};

// A node that writes what happens to it into a shared journal.
class JournalNode : public Node {
public:
    static JournalNode* create(std::vector<std::string>* journal, std::string name) {
        auto* n = new JournalNode;
        n->journal_ = journal;
        n->setName(std::move(name));
        n->autorelease();
        return n;
    }
    void onEnter() override { note("enter"); Node::onEnter(); }
    void onEnterFinished() override { note("enterFinished"); Node::onEnterFinished(); }
    void onExitStarting() override { note("exitStarting"); Node::onExitStarting(); }
    void onExit() override { note("exit"); Node::onExit(); }
    void note(const std::string& what) { journal_->push_back(name() + "." + what); }

private:
    std::vector<std::string>* journal_ = nullptr;
};

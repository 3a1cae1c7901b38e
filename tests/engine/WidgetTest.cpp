/*
 * Checks widgets through made-up touches: which of them takes a touch, what it reports and shows,
 * and where layouts and scrolling put things. The fixture builds a new scene per test and sends
 * touches straight to the dispatcher; a WidgetGroup, served at its own priority, looks for the
 * widget under the finger, and that widget's listener fills recorder_. The pictures are 100 x 40
 * and a button's position is its centre, which the coordinates below are worked out from. Movement
 * over time needs frames, so the scrolling tests also step the director, 60 frames to a second.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/base/Director.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

namespace {
void picture(const std::string& name, int w, int h) {
    // The cache may outlast a test, so a picture made for an earlier one is used again.
    if (TextureCache::instance().has(name)) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, 0xffffffff);
    TextureCache::instance().add(name, s);
}

struct Recorder {
    std::vector<WidgetTouch> events;
    std::vector<CheckBoxEvent> checks;
    void onTouch(Widget*, WidgetTouch event) { events.push_back(event); }
    void onCheck(CheckBox*, CheckBoxEvent event) { checks.push_back(event); }
};

// Claims every touch at its priority and counts them.
class CatchAll : public Layer {
public:
    static CatchAll* create(int priority) {
        CatchAll* layer = new CatchAll;
        layer->init();
        layer->setTouchPriority(priority);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool touchBegan(const Touch&) override {
        ++began;
        return true;
    }
    int began = 0;
};

class WidgetTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance().reset();
        for (const char* name : {"w:normal", "w:pressed", "w:disabled", "w:box", "w:boxOn", "w:tick", "w:boxOff",
                                 "w:tickOff"}) {
            picture(name, 100, 40);
        }
        scene_ = Scene::create();
        Director::instance().runWithScene(scene_);
        Director::instance().mainLoopStep();
    }
    // Runs while recorder_ still exists, which the listeners of the test's widgets point to.
    void TearDown() override { Director::instance().reset(); }
    // Delivered during the call, so a test can check the outcome without running a frame.
    void touch(TouchPhase phase, Vec2 at) { Director::instance().touchDispatcher().dispatch(phase, at); }
    void tap(Vec2 at) {
        touch(TouchPhase::Began, at);
        touch(TouchPhase::Ended, at);
    }
    // At {240, 400} the button covers x 190 to 290 and y 380 to 420. The group holds it; the
    // returned pointer is only for looking at it.
    Button* button(WidgetGroup* group, Vec2 at) {
        Button* b = Button::create("w:normal", "w:pressed", "w:disabled");
        b->setPosition(at);
        b->setTouchListener(makeCallback(&recorder_, &Recorder::onTouch));
        group->addChild(b);
        return b;
    }
    Scene* scene_ = nullptr;
    Recorder recorder_;
};
}  // namespace

TEST_F(WidgetTouchTest, ButtonPressesReleasesAndShowsItsPictures) {
    WidgetGroup* group = WidgetGroup::create(-128);
    scene_->addChild(group);
    Button* b = button(group, {240, 400});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->contentSize(), Size(100, 40));
    // Kept to compare by address: the pictures are separate sprites that are shown and hidden, not
    // one sprite whose image changes.
    Sprite* normal = b->shownPicture();

    touch(TouchPhase::Began, {250, 405});
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_NE(b->shownPicture(), normal) << "pressed picture while held";
    touch(TouchPhase::Moved, {260, 410});
    touch(TouchPhase::Ended, {260, 410});
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_EQ(b->shownPicture(), normal);
    EXPECT_EQ(recorder_.events, (std::vector<WidgetTouch>{WidgetTouch::Began, WidgetTouch::Moved, WidgetTouch::Ended}));

    recorder_.events.clear();
    touch(TouchPhase::Began, {240, 400});
    touch(TouchPhase::Moved, {240, 460});  // off the button
    EXPECT_FALSE(b->isHighlighted()) << "not pressed while the finger is off it";
    touch(TouchPhase::Ended, {240, 460});
    // Lifting 40 above the top edge at y 420 ends the touch as Cancelled, so a listener that acts
    // on Ended is not triggered.
    EXPECT_EQ(recorder_.events, (std::vector<WidgetTouch>{WidgetTouch::Began, WidgetTouch::Moved, WidgetTouch::Cancelled}));

    b->setBright(false);
    EXPECT_TRUE(b->shownPicture()->isVisible());
    EXPECT_NE(b->shownPicture(), normal) << "not bright shows the disabled picture";
    for (Node* child : b->children()) EXPECT_EQ(child->isVisible(), child == b->shownPicture());
}

TEST_F(WidgetTouchTest, WhatCannotTakeATouchLetsItThrough) {
    // Served after the group at -128, so it counts the touches the group left alone.
    CatchAll* below = CatchAll::create(0);
    scene_->addChild(below);
    WidgetGroup* group = WidgetGroup::create(-128);
    scene_->addChild(group);
    // A plain node between group and button: its visibility and position must count for the button
    // although it is no widget.
    Node* holder = Node::create();
    group->addChild(holder);
    Button* b = Button::create("w:normal");
    b->setPosition(240, 400);
    b->setTouchListener(makeCallback(&recorder_, &Recorder::onTouch));
    holder->addChild(b);

    struct Case {
        const char* name;
        void (*change)(Button*, Node*);
        Vec2 at;
        bool buttonGetsIt;
    } cases[] = {
        {"enabled, on it", [](Button*, Node*) {}, {240, 400}, true},
        {"beside it", [](Button*, Node*) {}, {240, 430}, false},
        {"disabled", [](Button* b, Node*) { b->setEnabled(false); }, {240, 400}, false},
        {"touch off", [](Button* b, Node*) { b->setTouchEnabled(false); }, {240, 400}, false},
        {"parent hidden", [](Button*, Node* h) { h->setVisible(false); }, {240, 400}, false},
        {"moved by its parent", [](Button*, Node* h) { h->setPosition(100, 0); }, {340, 400}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One button serves all the cases, so what the case before changed is put back first;
        // otherwise the button would still be disabled in the touch off case.
        b->setEnabled(true);
        b->setTouchEnabled(true);
        holder->setVisible(true);
        holder->setPosition(0, 0);
        c.change(b, holder);
        recorder_.events.clear();
        below->began = 0;
        // With the holder moved by 100 the button's centre is at x 340. In the case beside it, y
        // 430 is 10 above the button's edge.
        tap(c.at);
        EXPECT_EQ(!recorder_.events.empty(), c.buttonGetsIt);
        EXPECT_EQ(below->began, c.buttonGetsIt ? 0 : 1) << "the group swallows only what its widgets take";
    }
}

TEST_F(WidgetTouchTest, GroupPriorityDecidesOverDrawingOrder) {
    WidgetGroup* dialog = WidgetGroup::create(-9999);
    WidgetGroup* hud = WidgetGroup::create(-128);
    scene_->addChild(dialog);
    scene_->addChild(hud);  // drawn on top, but served later
    Button* dialogButton = button(dialog, {240, 400});
    Button* hudButton = button(hud, {240, 400});
    // Both buttons lie at this point. The group at -9999 is asked before the one at -128 and
    // swallows what its button takes.
    touch(TouchPhase::Began, {240, 400});
    EXPECT_TRUE(dialogButton->isHighlighted());
    EXPECT_FALSE(hudButton->isHighlighted());
    touch(TouchPhase::Ended, {240, 400});

    // Within one group the top-most widget wins.
    Button* top = button(dialog, {250, 400});
    // x 245 is inside both of the dialog's buttons, 190 to 290 and 200 to 300; the one added last
    // is on top.
    touch(TouchPhase::Began, {245, 400});
    EXPECT_TRUE(top->isHighlighted());
    EXPECT_FALSE(dialogButton->isHighlighted());
    touch(TouchPhase::Cancelled, {245, 400});
    EXPECT_FALSE(top->isHighlighted());
}

TEST_F(WidgetTouchTest, CheckBoxTogglesAndReports) {
    WidgetGroup* group = WidgetGroup::create();
    scene_->addChild(group);
    CheckBox* box = CheckBox::create("w:box", "w:boxOn", "w:tick", "w:boxOff", "w:tickOff");
    ASSERT_NE(box, nullptr);
    box->setPosition(100, 100);
    box->setEventListener(makeCallback(&recorder_, &Recorder::onCheck));
    group->addChild(box);
    // Null until the box is first selected. After an unselect that sprite stays and is only
    // hidden, which is why the test keeps a pointer to it below.
    EXPECT_EQ(box->tickShown(), nullptr);
    Sprite* plainBox = box->boxShown();

    touch(TouchPhase::Began, {100, 100});
    EXPECT_NE(box->boxShown(), plainBox) << "pressed box while held";
    touch(TouchPhase::Ended, {100, 100});
    EXPECT_TRUE(box->isSelected());
    ASSERT_NE(box->tickShown(), nullptr);
    EXPECT_TRUE(box->tickShown()->isVisible());
    Sprite* tick = box->tickShown();
    tap({100, 100});
    EXPECT_FALSE(box->isSelected());
    EXPECT_FALSE(tick->isVisible());
    touch(TouchPhase::Began, {100, 100});
    touch(TouchPhase::Ended, {100, 300});  // released elsewhere: no change
    EXPECT_FALSE(box->isSelected());
    box->setSelected(true);  // silently
    box->setBright(false);
    EXPECT_NE(box->tickShown(), tick) << "the disabled tick";
    EXPECT_NE(box->boxShown(), plainBox);
    EXPECT_EQ(recorder_.checks, (std::vector<CheckBoxEvent>{CheckBoxEvent::Selected, CheckBoxEvent::Unselected}));
}

TEST_F(WidgetTouchTest, VerticalLayoutStacksFromTheTopAndATouchableLayoutSwallows) {
    WidgetGroup* group = WidgetGroup::create();
    scene_->addChild(group);
    Button* under = button(group, {240, 400});
    Layout* panel = Layout::create(Size(300, 400));
    panel->setPosition(90, 200);
    EXPECT_TRUE(panel->setBackgroundImage("w:normal"));
    EXPECT_EQ(panel->backgroundImage()->scaleX(), 3.0f) << "the background covers the panel";
    panel->setLayoutType(LayoutType::Vertical);
    group->addChild(panel);
    Button* first = Button::create("w:normal");
    first->setLayoutMargin({10, 20, 0, 5});
    Button* second = Button::create("w:normal");
    second->setLayoutGravity(LayoutGravity::CenterHorizontal);
    Sprite* plain = Sprite::createWithFile("w:tick");
    panel->addChild(first);
    panel->addChild(second);
    panel->addChild(plain);
    panel->doLayout();
    // Rows are placed downwards from the panel's height of 400, and a position is a row's centre.
    // The first has a margin of 20 above it and half its own 40: y 360. Its left margin of 10 plus
    // half of 100 gives x 60.
    EXPECT_EQ(first->position(), Vec2(10 + 50, 400 - 20 - 20));
    // The first row's 40 and its lower margin of 5 come off before the second: 400 - 65 - 20 =
    // 315, centred at half of 300.
    EXPECT_EQ(second->position(), Vec2(150, 400 - 20 - 40 - 5 - 20));
    EXPECT_EQ(plain->position(), Vec2(50, 400 - 20 - 40 - 5 - 40 - 20));

    // The tap falls on the panel but on none of its rows, so the panel's own touch setting
    // decides.
    tap({240, 400});
    EXPECT_FALSE(recorder_.events.empty()) << "a panel without touches lets them through";
    recorder_.events.clear();
    panel->setTouchEnabled(true);
    tap({240, 400});
    EXPECT_TRUE(recorder_.events.empty()) << "a touchable panel takes touches over it";
    (void)under;
}

TEST_F(WidgetTouchTest, ScrollViewDragsBouncesAndScrollsOverTime) {
    WidgetGroup* group = WidgetGroup::create();
    scene_->addChild(group);
    ScrollView* view = ScrollView::create(Size(200, 300));
    view->setPosition(100, 100);
    view->setInnerContainerSize(Size(100, 900));  // narrower than the view: widened
    group->addChild(view);
    EXPECT_EQ(view->innerContainerSize(), Size(200, 900));
    view->jumpToTop();
    // The container's y runs from 300 - 900 = -600, with its top in view, to 0, with its bottom in
    // view.
    EXPECT_EQ(view->innerContainerPosition(), Vec2(0, -600)) << "the container's top at the view's top";
    EXPECT_EQ(view->percentVertical(), 0);

    // A drag up shows more of the lower part.
    touch(TouchPhase::Began, {200, 200});
    touch(TouchPhase::Moved, {200, 300});
    touch(TouchPhase::Ended, {200, 300});
    // The content follows the finger one to one: -600 + 100.
    EXPECT_EQ(view->innerContainerPosition().y, -500);

    // Without bounce the ends hold; with it, an over-drag gives way and springs back.
    view->jumpToTop();
    touch(TouchPhase::Began, {200, 300});
    touch(TouchPhase::Moved, {200, 200});
    EXPECT_EQ(view->innerContainerPosition().y, -600);
    touch(TouchPhase::Ended, {200, 200});
    view->setBounceEnabled(true);
    touch(TouchPhase::Began, {200, 300});
    touch(TouchPhase::Moved, {200, 200});
    EXPECT_EQ(view->innerContainerPosition().y, -650) << "half speed past the end";
    touch(TouchPhase::Ended, {200, 200});
    Director::instance().runFrames(18);  // 0.3 s
    EXPECT_FLOAT_EQ(view->innerContainerPosition().y, -600);

    view->scrollToPercentVertical(50, 0.5f, false);
    Director::instance().runFrames(15);
    // Half of the 600 range puts the target at -300, so 15 of the 30 frames bring it from -600 to
    // -450.
    EXPECT_NEAR(view->innerContainerPosition().y, -450, 0.5f) << "half way after half the time";
    Director::instance().runFrames(15);
    EXPECT_FLOAT_EQ(view->innerContainerPosition().y, -300);
    EXPECT_FALSE(view->isScrolling());
    EXPECT_FLOAT_EQ(view->percentVertical(), 50);

    // A list: rows stack from the top of the inner container.
    view->setLayoutType(LayoutType::Vertical);
    Button* row0 = Button::create("w:normal");
    Button* row1 = Button::create("w:normal");
    view->addChild(row0);
    view->addChild(row1);
    // Children given to the view live in the inner container, so that is what gets laid out, from
    // its own height of 900 and not the view's 300.
    view->innerContainer()->doLayout();
    EXPECT_EQ(row0->position(), Vec2(50, 900 - 20));
    EXPECT_EQ(row1->position(), Vec2(50, 900 - 60));
}

TEST_F(WidgetTouchTest, ButtonsInAScrollViewGiveWayToScrollingAndClipping) {
    WidgetGroup* group = WidgetGroup::create();
    scene_->addChild(group);
    ScrollView* view = ScrollView::create(Size(200, 300));
    view->setPosition(100, 100);
    view->setInnerContainerSize(Size(200, 900));
    group->addChild(view);
    view->jumpToTop();
    Button* inside = Button::create("w:normal");
    inside->setPosition(100, 850);  // near the container's top: at y 100+850-600 = 350 on screen
    inside->setTouchListener(makeCallback(&recorder_, &Recorder::onTouch));
    view->addChild(inside);
    Button* hidden = Button::create("w:normal");
    hidden->setPosition(100, 100);  // 100+100-600: below the view, clipped away
    hidden->setTouchListener(makeCallback(&recorder_, &Recorder::onTouch));
    view->addChild(hidden);
    EXPECT_EQ(inside->parent(), view->innerContainer());

    tap({200, 350});
    EXPECT_EQ(recorder_.events, (std::vector<WidgetTouch>{WidgetTouch::Began, WidgetTouch::Ended}));

    recorder_.events.clear();
    touch(TouchPhase::Began, {200, 350});
    touch(TouchPhase::Moved, {200, 354});  // a wobble is still a press
    // 4 units do not count as scrolling, so the button keeps the touch and gets the Moved.
    EXPECT_TRUE(inside->isHighlighted());
    touch(TouchPhase::Moved, {200, 330});  // a scroll
    // The finger is now 20 from where it went down and the view takes the touch over: the button
    // gets one Cancelled, and neither the later Moved nor the Ended.
    EXPECT_FALSE(inside->isHighlighted());
    touch(TouchPhase::Moved, {200, 300});
    touch(TouchPhase::Ended, {200, 300});
    EXPECT_EQ(recorder_.events, (std::vector<WidgetTouch>{WidgetTouch::Began, WidgetTouch::Moved, WidgetTouch::Cancelled}));
    EXPECT_EQ(view->innerContainerPosition().y, -600) << "at the top already: dragging down holds";

    recorder_.events.clear();
    // The point is the centre of the hidden button, at y -400, so it is the clipping that rules it
    // out.
    EXPECT_EQ(group->widgetAt({200, 100 + 100 - 600}), nullptr) << "outside the view: clipped away";
    // At the bottom the container's y is 0, which brings that button to y 100 + 100.
    view->jumpToBottom();
    EXPECT_EQ(group->widgetAt({200, 200}), hidden) << "scrolled into view";
}

TEST_F(WidgetTouchTest, AFlickGlidesOnAndSlowsDownWithinTheEnds) {
    WidgetGroup* group = WidgetGroup::create();
    scene_->addChild(group);
    ScrollView* view = ScrollView::create(Size(200, 300));
    view->setPosition(100, 100);
    view->setInnerContainerSize(Size(200, 3000));
    group->addChild(view);
    view->jumpToTop();
    Director& director = Director::instance();
    // Three frames of 30 units each: 1800 units per second.
    Vec2 at(200, 150);
    // Queued and stepped rather than dispatched directly, so that a frame's time passes between
    // the moves and the drag has a speed.
    director.queueTouch(TouchPhase::Began, at);
    director.mainLoopStep();
    for (int i = 0; i < 3; ++i) {
        at.y += 30;
        director.queueTouch(TouchPhase::Moved, at);
        director.mainLoopStep();
    }
    float released = view->innerContainerPosition().y;
    // The top end is 300 - 3000 = -2700, and three moves of 30 add 90.
    EXPECT_FLOAT_EQ(released, -2700 + 90);
    director.queueTouch(TouchPhase::Ended, at);
    director.mainLoopStep();
    EXPECT_TRUE(view->isGliding());
    director.runFrames(30);
    float halfSecond = view->innerContainerPosition().y;
    // Full speed would cover about 900 in these 30 frames, so 200 leaves wide room for the
    // slowing.
    EXPECT_GT(halfSecond - released, 200) << "glides on after the finger left";
    director.runFrames(120);
    EXPECT_FALSE(view->isGliding());
    float stopped = view->innerContainerPosition().y;
    // The second stretch lasts 120 frames against the first one's 30, yet it must cover less.
    EXPECT_LT(stopped - halfSecond, halfSecond - released) << "slowing down";
    EXPECT_LE(stopped, 0);

    // A finger that rests before lifting does not fling; a glide never passes the end.
    view->jumpToBottom();
    director.queueTouch(TouchPhase::Began, {200, 300});
    director.mainLoopStep();
    director.queueTouch(TouchPhase::Moved, {200, 200});
    director.mainLoopStep();
    // 0.2 s of rest with the finger still down; the fast move of 100 before it must no longer
    // count when the finger lifts.
    director.runFrames(12);
    director.queueTouch(TouchPhase::Ended, {200, 200});
    director.mainLoopStep();
    EXPECT_FALSE(view->isGliding());
    view->jumpToTop();
    director.queueTouch(TouchPhase::Began, {200, 100});
    director.mainLoopStep();
    director.queueTouch(TouchPhase::Moved, {200, 350});
    director.mainLoopStep();
    director.queueTouch(TouchPhase::Ended, {200, 350});
    director.mainLoopStep();
    director.runFrames(200);
    // After a fling of 250 in a single frame and 200 frames to glide, the container must still lie
    // between the top end at -2700 and the bottom end at 0.
    EXPECT_GE(view->innerContainerPosition().y, -2700);
    EXPECT_LE(view->innerContainerPosition().y, 0);
}

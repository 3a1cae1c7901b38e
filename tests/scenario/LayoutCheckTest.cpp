// Every screen and dialog, reached the way a player reaches it (the same runs as
// scripts/screenshots, and the settings, the notice, the booster dialog and the success dialog
// with two kinds of reward), at four window sizes, checked on its node tree and its drawn
// pixels: every text inside the screen and inside the panel that holds it, no two buttons of
// one screen or dialog on top of each other, no text hidden by what is drawn above it, text
// against what is behind it at a contrast of 3:1 or more, and nine-slice panels without a
// row or column of bare pixels inside them.
#include "../game/MetaFixture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ChapterScene.h"
#include "Dialog.h"
#include "ExitDialog.h"
#include "FailDialog.h"
#include "GameApplication.h"
#include "GameCenterMarkLayer.h"
#include "GameDriver.h"
#include "GameMarkLayer.h"
#include "GameScene.h"
#include "HomeBackgroundLayer.h"
#include "HomeScene.h"
#include "HostBridge.h"
#include "LotteryScene.h"
#include "NumberLabelSprite.h"
#include "PopLayerFactory.h"
#include "SettingDialog.h"
#include "StarLabelSprite.h"
#include "SuccessDialog.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/NineSlice.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Menu.h"

using metatest::MetaTest;

// A box in failure messages (found by gtest through Rect's own, the global, namespace).
static std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "[" << r.minX() << ".." << r.maxX() << " x " << r.minY() << ".." << r.maxY() << "]";
}

namespace {
struct Window {
    int width, height;
};

// ---- what is on the screen ----

bool shown(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        if (!n->isVisible()) return false;
    return node->displayedOpacity() > 8;
}

Rect worldBox(const Node* node, Rect local) { return node->worldTransform().applyRect(local); }
Rect worldBox(const Node* node) {
    return worldBox(node, Rect(0, 0, node->contentSize().width, node->contentSize().height));
}

float overlapArea(const Rect& a, const Rect& b) {
    const float w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    const float h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    return w > 0 && h > 0 ? w * h : 0;
}

bool contains(const Rect& outer, const Rect& inner, float slack = 1) {
    return inner.minX() >= outer.minX() - slack && inner.maxX() <= outer.maxX() + slack &&
           inner.minY() >= outer.minY() - slack && inner.maxY() <= outer.maxY() + slack;
}

// What of the world a node can show through the clipping layouts (scroll views) it is in.
Rect clipOf(const Node* node, Rect screen) {
    for (const Node* up = node->parent(); up; up = up->parent())
        if (const auto* layout = dynamic_cast<const Layout*>(up); layout && layout->isClippingEnabled()) {
            const Rect box = worldBox(up);
            const float x0 = std::max(screen.minX(), box.minX()), x1 = std::min(screen.maxX(), box.maxX());
            const float y0 = std::max(screen.minY(), box.minY()), y1 = std::min(screen.maxY(), box.maxY());
            screen = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
        }
    return screen;
}
bool clipped(const Node* node) {
    for (const Node* up = node->parent(); up; up = up->parent())
        if (const auto* layout = dynamic_cast<const Layout*>(up); layout && layout->isClippingEnabled()) return true;
    return false;
}

// A text: a label, or a number drawn in digit pictures.
struct Text {
    Node* node;
    Label* label;   // null for digit pictures
    Rect box;       // world, where the text is drawn
};

std::string describe(const Node* node) {
    std::ostringstream out;
    if (const auto* label = dynamic_cast<const Label*>(node)) {
        out << "label \"" << label->string() << "\"";
    } else if (const auto* number = dynamic_cast<const NumberLabelSprite*>(node)) {
        out << "number " << number->getValue() << " (" << number->getDigitFormat() << ")";
    } else if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
        const SpriteFrame* frame = sprite->displayFrame();
        out << "picture " << (frame && !frame->name().empty() ? frame->name() : std::string("(file)"));
    } else {
        out << "node";
    }
    if (!node->name().empty()) out << " '" << node->name() << "'";
    const Node* owner = node->parent();
    while (owner && !dynamic_cast<const Dialog*>(owner) && !dynamic_cast<const Layer*>(owner)) owner = owner->parent();
    if (owner) out << " in " << typeid(*owner).name();
    return out.str();
}

bool isButton(const Node* node) {
    if (!dynamic_cast<const MenuItem*>(node) && !dynamic_cast<const Button*>(node)) return false;
    for (const Node* up = node->parent(); up; up = up->parent())
        if (dynamic_cast<const MenuItem*>(up) || dynamic_cast<const Button*>(up)) return false;   // a part of one
    return true;
}

// Labels and digit numbers in drawing order, with the pictures that hold them.
void collect(Node* node, std::vector<Text>& texts, std::vector<Node*>& buttons, std::vector<NineSlice*>& panels) {
    if (!node->isVisible()) return;
    if (shown(node)) {
        if (auto* label = dynamic_cast<Label*>(node)) {
            if (!label->string().empty()) texts.push_back({node, label, worldBox(node)});
        } else if (auto* number = dynamic_cast<NumberLabelSprite*>(node)) {
            const Rect digits = number->digitsBox();
            if (digits.size.width > 0) texts.push_back({node, nullptr, worldBox(node, digits)});
        }
        if (isButton(node)) buttons.push_back(node);
        if (auto* slice = dynamic_cast<NineSlice*>(node); slice && node->displayedOpacity() > 200) panels.push_back(slice);
    }
    for (Node* child : node->children()) collect(child, texts, buttons, panels);
}

// The picture a text stands on: the nearest enclosing sprite or nine-slice whose box holds
// the text's centre (the transparent bases of digit and slot rows do not count).
const Node* holderOf(const Text& text) {
    const Vec2 centre{text.box.midX(), text.box.midY()};
    for (const Node* up = text.node->parent(); up; up = up->parent()) {
        if (dynamic_cast<const NumberLabelSprite*>(up) || dynamic_cast<const StarLabelSprite*>(up)) continue;
        if (!dynamic_cast<const Sprite*>(up) && !dynamic_cast<const NineSlice*>(up)) continue;
        const Rect box = worldBox(up);
        if (box.size.width * box.size.height <= text.box.size.width * text.box.size.height) continue;
        if (box.contains(centre)) return up;
    }
    return nullptr;
}

// Every node's place in the drawing order (children below z 0 first, then the node, then the rest).
void drawOrder(const Node* node, std::map<const Node*, int>& order) {
    const auto& children = node->children();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) drawOrder(children[i], order);
    order[node] = int(order.size());
    for (; i < children.size(); ++i) drawOrder(children[i], order);
}

// A dialog's buttons are compared with each other, the screen's with the screen's.
const Node* ownerOf(const Node* node) {
    for (const Node* up = node->parent(); up; up = up->parent())
        if (dynamic_cast<const Dialog*>(up)) return up;
    return nullptr;
}

// ---- pixels ----

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* at(int x, int y) const { return rgba.data() + (std::size_t(y) * width + x) * 4; }
};

double channel(double c) {
    c /= 255;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(double r, double g, double b) { return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b); }
double contrast(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }

class LayoutCheck : public MetaTest, public ::testing::WithParamInterface<Window> {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        if (IsSkipped()) return;
        useWindow();
    }
    void TearDown() override {
        app_.reset();
        driver_.reset();
        HostBridge::setExitHandler(nullptr);
        Director::instance().setRenderer(nullptr);
        MetaTest::TearDown();
    }

    // After a restart: the window's design size, and a renderer drawing its pixels.
    void useWindow() {
        const Window window = GetParam();
        Director& director = Director::instance();
        director.setWindowSize(Size(float(window.width), float(window.height)));
        director.setDesignWidth(480);
        Session::sharedSession()->setScreenHeight(director.designSize().height);
        scale_ = float(window.width) / 480;
        renderer_.reset(SdlRenderer::createSoftware(window.width, window.height));
        ASSERT_NE(renderer_, nullptr);
        renderer_->setViewport(SDL_Rect{0, 0, window.width, window.height}, scale_);
    }

    float screenHeight() const { return Director::instance().designSize().height; }

    // A fresh start for the next screen, as a new launch of the player would be.
    void freshStart() {
        app_.reset();
        driver_.reset();
        restart();
        useWindow();
    }

    // The game as the headless player runs it: launched with these settings, then `frames`
    // frames with the given taps (design units) and back-key presses on their frames.
    struct Tap {
        int frame;
        Vec2 at;
    };
    void play(int level, bool bot, int frames, std::vector<Tap> taps = {}, int backAt = -1,
              const std::function<bool()>& until = {}) {
        DriverSettings settings;
        settings.saveDir = dir;
        settings.hasClock = true;
        settings.clock = 1767225600;
        settings.clockFollowsFrames = true;
        settings.level = level;
        settings.autoplay = bot;
        settings.endWithLevel = true;
        settings.runsItsFrames = true;
        driver_ = std::make_unique<GameDriver>();
        std::string error;
        ASSERT_TRUE(driver_->start(settings, error)) << error;
        app_ = driver_->makeApplication(nullptr);
        ASSERT_NE(app_, nullptr);
        HostBridge::setExitHandler(nullptr);
        ASSERT_TRUE(app_->launched());
        Director& director = Director::instance();
        for (int frame = 0; frame < frames && !director.ended(); ++frame) {
            for (const Tap& tap : taps) {
                if (tap.frame == frame) director.queueTouch(TouchPhase::Began, tap.at);
                if (tap.frame + 1 == frame) director.queueTouch(TouchPhase::Ended, tap.at);
            }
            if (frame == backAt) HostBridge::requestExit();
            driver_->beforeFrame();
            director.mainLoopStep();
            if (driver_->finished() || (until && until())) break;
        }
    }
    void settle(int frames) { Director::instance().runFrames(frames); }

    // The running scene drawn, or only `alone` (by itself, on a see-through surface).
    Pixels draw(Node* alone = nullptr) {
        Scene* scene = Director::instance().runningScene();
        renderer_->beginFrame(Color4(0, 0, 0, alone ? 0 : 255));
        if (auto* label = dynamic_cast<Label*>(alone)) {
            label->draw(*renderer_, label->worldTransform(), label->displayedOpacity() / 255.0f);
        } else if (auto* slice = dynamic_cast<NineSlice*>(alone)) {
            slice->draw(*renderer_, slice->worldTransform(), slice->displayedOpacity() / 255.0f);
        } else if (alone) {
            alone->visit(*renderer_, alone->parent() ? alone->parent()->worldTransform() : Transform::identity());
        } else if (scene) {
            scene->visit(*renderer_, Transform::identity());
        }
        renderer_->endFrame();
        SDL_Surface* surface = renderer_->surface();
        Pixels out;
        out.width = surface->w;
        out.height = surface->h;
        out.rgba.resize(std::size_t(surface->w) * surface->h * 4);
        for (int y = 0; y < surface->h; ++y)
            std::copy_n(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch, surface->w * 4,
                        out.rgba.data() + std::size_t(y) * surface->w * 4);
        return out;
    }

    // The pixel rectangle a design rectangle covers, cut to the output.
    void pixelBox(const Rect& r, int& x0, int& y0, int& x1, int& y1) const {
        const Window window = GetParam();
        x0 = std::max(0, int(std::floor(r.minX() * scale_)));
        x1 = std::min(window.width, int(std::ceil(r.maxX() * scale_)));
        y0 = std::max(0, int(std::floor(window.height - r.maxY() * scale_)));
        y1 = std::min(window.height, int(std::ceil(window.height - r.minY() * scale_)));
    }

    // Every check on the screen now showing; each fault names the screen, the node and the figures.
    // The picture of a screen faults were found in is kept for the developer to look at; with
    // ORBFLICK_LAYOUT_PICTURES=DIR every screen's is, in DIR.
    void check(const std::string& screen) {
        const bool failedBefore = HasNonfatalFailure();
        checkScreen(screen);
        const char* keep = std::getenv("ORBFLICK_LAYOUT_PICTURES");
        const bool failed = HasNonfatalFailure() && !failedBefore;
        if (!failed && !(keep && *keep)) return;
        const Window window = GetParam();
        std::string name = screen + "-" + std::to_string(window.width) + "x" + std::to_string(window.height) + ".png";
        std::replace(name.begin(), name.end(), ' ', '-');
        std::replace(name.begin(), name.end(), ',', '-');
        const std::string path = keep && *keep ? std::string(keep) + "/" + name : ::testing::TempDir() + "orbflick-layout-" + name;
        draw();
        if (renderer_->savePng(path) && failed) ADD_FAILURE() << "the screen with these faults: " << path;
    }
    void checkScreen(const std::string& screen) {
        Scene* scene = Director::instance().runningScene();
        ASSERT_NE(scene, nullptr) << screen;
        const Window window = GetParam();
        const std::string where = screen + " at " + std::to_string(window.width) + "x" + std::to_string(window.height);
        std::vector<Text> texts;
        std::vector<Node*> buttons;
        std::vector<NineSlice*> panels;
        collect(scene, texts, buttons, panels);
        const Rect screenBox(0, 0, 480, screenHeight());
        // What a scroll view has moved out of sight is not on the screen; what it cuts at its
        // edges is scrolling, not layout.
        auto inSight = [&](const Node* node, const Rect& box) {
            const Rect sight = clipOf(node, screenBox);
            return overlapArea(sight, box) > 0 && (!clipped(node) || contains(sight, box, 0.5f));
        };
        texts.erase(std::remove_if(texts.begin(), texts.end(), [&](const Text& t) { return !inSight(t.node, t.box); }),
                    texts.end());
        buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                     [&](const Node* b) { return !inSight(b, worldBox(b)); }),
                      buttons.end());

        for (const Text& text : texts) {
            if (!contains(screenBox, text.box, 0.5f))
                ADD_FAILURE() << where << ": " << describe(text.node) << " at " << text.box << " leaves the screen "
                              << screenBox;
            if (const Node* holder = holderOf(text); holder && !contains(worldBox(holder), text.box))
                ADD_FAILURE() << where << ": " << describe(text.node) << " at " << text.box << " runs out of "
                              << describe(holder) << " at " << worldBox(holder);
        }
        // A floating score of the level (on its effects layer).
        auto floating = [](const Node* node) {
            for (const Node* up = node->parent(); up; up = up->parent())
                if (dynamic_cast<const GameCenterMarkLayer*>(up)) return true;
            return false;
        };
        // Two texts of one screen or dialog on top of each other read as neither (the level's
        // floating scores, which pass under hints on their way, only among themselves).
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                if (ownerOf(texts[i].node) == ownerOf(texts[j].node) && floating(texts[i].node) == floating(texts[j].node) &&
                    overlapArea(texts[i].box, texts[j].box) > 1)
                    ADD_FAILURE() << where << ": texts run into each other: " << describe(texts[i].node) << " at "
                                  << texts[i].box << " and " << describe(texts[j].node) << " at " << texts[j].box;
        for (const Node* button : buttons)
            if (!contains(screenBox, worldBox(button), 0.5f))
                ADD_FAILURE() << where << ": " << describe(button) << " at " << worldBox(button) << " leaves the screen "
                              << screenBox;
        for (std::size_t i = 0; i < buttons.size(); ++i)
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                if (ownerOf(buttons[i]) != ownerOf(buttons[j])) continue;
                const Rect a = worldBox(buttons[i]), b = worldBox(buttons[j]);
                // One inside the other: a button drawn in layers (a slot and its icon).
                if (contains(a, b, 0) || contains(b, a, 0)) continue;
                if (overlapArea(a, b) > 1)
                    ADD_FAILURE() << where << ": buttons overlap: " << describe(buttons[i]) << " at " << a << " and "
                                  << describe(buttons[j]) << " at " << b;
            }

        // What is drawn beneath the dialog on top is its backdrop's business, not this screen's.
        std::map<const Node*, int> order;
        drawOrder(scene, order);
        const Node* topHost = nullptr;
        if (!PopLayerFactory::openDialogs().empty()) topHost = PopLayerFactory::openDialogs().back()->parent();
        auto beneathTop = [&](const Node* node) {
            if (!topHost || !order.count(topHost)) return false;
            for (const Node* up = node; up; up = up->parent())
                if (up == topHost) return false;
            return order[node] < order[topHost];
        };

        // The level's floating scores rise and fade within a second, under hints and through
        // other effects: they are judged by their boxes (above: clear of each other; here: of
        // the head-up display at the top).
        auto* level = dynamic_cast<GameScene*>(scene);
        const Sprite* hud = level && level->getMarkLayer() ? level->getMarkLayer()->getTitleSprite() : nullptr;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (!floating(texts[i].node)) continue;
            if (hud && overlapArea(texts[i].box, worldBox(hud)) > 0)
                ADD_FAILURE() << where << ": " << describe(texts[i].node) << " at " << texts[i].box
                              << " rises under the head-up display at " << worldBox(hud);
        }

        const Pixels whole = draw();
        for (const Text& text : texts) {
            // A text fading in or out, or under the top dialog, is not judged by its pixels.
            if (text.node->displayedOpacity() < 200 || beneathTop(text.node) || floating(text.node)) continue;
            // Where the text draws by itself, and what the screen shows there without it.
            const Pixels mask = draw(text.node);
            text.node->setVisible(false);
            const Pixels without = draw();
            text.node->setVisible(true);
            int x0, y0, x1, y1;
            pixelBox(text.box, x0, y0, x1, y1);
            long glyphs = 0, seen = 0;
            double r = 0, g = 0, b = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    if (mask.at(x, y)[3] < 160) continue;
                    ++glyphs;
                    const std::uint8_t* with = whole.at(x, y);
                    const std::uint8_t* behind = without.at(x, y);
                    if (std::abs(with[0] - behind[0]) + std::abs(with[1] - behind[1]) + std::abs(with[2] - behind[2]) > 12)
                        ++seen;
                    r += behind[0], g += behind[1], b += behind[2];
                }
            if (glyphs == 0) continue;
            if (seen < glyphs * 0.75)
                ADD_FAILURE() << where << ": " << describe(text.node) << " at " << text.box << " is hidden: "
                              << (100 * (glyphs - seen) / glyphs) << "% of its pixels do not show";
            if (!text.label) continue;
            const Color3 ink = text.label->color();
            const double lInk = luminance(ink.r, ink.g, ink.b);
            // An outlined text stands on its own outline.
            double lBack = luminance(r / glyphs, g / glyphs, b / glyphs);
            if (text.label->outlineThickness() > 0) continue;
            const double ratio = contrast(lInk, lBack);
            if (ratio < 3)
                ADD_FAILURE() << where << ": " << describe(text.node) << " at " << text.box << " has a contrast of "
                              << ratio << ":1 against what is behind it (text " << int(ink.r) << "," << int(ink.g)
                              << "," << int(ink.b) << ", behind " << int(r / glyphs) << "," << int(g / glyphs) << ","
                              << int(b / glyphs) << ")";
        }

        for (NineSlice* panel : panels) {
            const Pixels alone = draw(panel);
            int x0, y0, x1, y1;
            pixelBox(worldBox(panel), x0, y0, x1, y1);
            // Inside the outermost pixel of each side, every row and column holds some panel.
            auto bare = [&](int fixed, bool row) {
                const int from = row ? x0 + 2 : y0 + 2, to = row ? x1 - 2 : y1 - 2;
                for (int k = from; k < to; ++k)
                    if ((row ? alone.at(k, fixed) : alone.at(fixed, k))[3] > 0) return false;
                return to > from;
            };
            for (int y = y0 + 2; y < y1 - 2; ++y)
                if (bare(y, true)) {
                    ADD_FAILURE() << where << ": " << describe(panel) << " at " << worldBox(panel)
                                  << " has a bare pixel row at y " << y;
                    break;
                }
            for (int x = x0 + 2; x < x1 - 2; ++x)
                if (bare(x, false)) {
                    ADD_FAILURE() << where << ": " << describe(panel) << " at " << worldBox(panel)
                                  << " has a bare pixel column at x " << x;
                    break;
                }
        }
    }

    // A player who has seen every prompt and guide but `except` (so nothing else holds the board).
    static void seeEveryPrompt(int except = 0) {
        const PromptData& prompts = Session::sharedSession()->getGameConfig().promptData;
        WriteData* data = WriteData::instance();
        auto seeAll = [data, except](const auto& list) {
            for (const auto& prompt : list)
                if (prompt.id != except) data->addPrompt(prompt.id, false);
        };
        seeAll(prompts.promptProps);
        seeAll(prompts.promptNewBalls);
        seeAll(prompts.promptShootBalls);
        seeAll(prompts.promptGuides);
        data->saveInfo();
    }

    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<GameDriver> driver_;
    std::unique_ptr<Application> app_;
    float scale_ = 1;
};
}  // namespace

TEST_P(LayoutCheck, TheLevelScreenAndItsDialogs) {
    // A first launch: the splash, then level 1 with its key prompt and, once it is answered,
    // the first hint; then pause.
    play(0, false, 20);
    check("splash");
    freshStart();
    play(1, false, 150);
    check("prompt");
    const float h = screenHeight();
    freshStart();
    play(1, false, 200, {{101, {240, h / 2 - 155}}});
    check("hint");
    freshStart();
    play(1, false, 500, {{101, {240, h / 2 - 155}}, {400, {450, h - 38}}});
    check("pause");
    // The swap hint, whose arrow points at the waiting bubble.
    freshStart();
    seeEveryPrompt(22);
    play(1, false, 200);
    check("swap hint");
    // The bot a moment into level 1 (a 6-digit best score on record), and the boss of chapter 1.
    freshStart();
    if (smallChapterInfo* record = WriteData::instance()->getsmallChapterInfo(1)) record->m_maxScore = 999999;
    WriteData::instance()->saveInfo();
    play(1, true, 200);
    check("level");
    freshStart();
    play(9, true, 650);
    check("boss");
    // A player who does not play loses.
    freshStart();
    seeEveryPrompt();
    play(1, false, 5000, {}, -1, [] { return metatest::openDialog<FailDialog>() != nullptr; });
    ASSERT_NE(metatest::openDialog<FailDialog>(), nullptr);
    settle(60);
    check("failure");
}

TEST_P(LayoutCheck, TheSuccessDialogWithEachKindOfReward) {
    // Level 1 won by the bot: a life and gold.
    play(1, true, 900);
    ASSERT_NE(metatest::openDialog<SuccessDialog>(), nullptr);
    check("success, gold");
    // A first three-star win of a later level: gold and two props.
    freshStart();
    progressTo(97, 3, 11);
    seeEveryPrompt();
    play(97, false, 60);
    auto* scene = running<GameScene>();
    ASSERT_NE(scene, nullptr);
    Session* session = Session::sharedSession();
    session->oldStarNum = 0;
    session->newStarNum = 3;
    if (smallChapterInfo* record = WriteData::instance()->getsmallChapterInfo(97)) {
        record->m_todayStarNum = 3;
        record->m_curScore = 123456;
    }
    scene->popUpSuccessDailog();
    settle(600);
    ASSERT_NE(metatest::openDialog<SuccessDialog>(), nullptr);
    check("success, props");
}

TEST_P(LayoutCheck, TheChapterScreensAndTheirDialogs) {
    // A later launch opens the level grid; its booster button the booster dialog.
    progressTo(1, 0, 1);
    play(0, false, 240);
    ASSERT_NE(running<ChapterScene>(), nullptr);
    check("grid");
    freshStart();
    progressTo(1, 0, 1);
    play(0, false, 400, {{240, {422, 52}}});
    check("boosters");
    // The grid's back arrow leads home; there the wheel opens the lottery, the gear the
    // settings, the back key the exit question, and a chapter short of stars the notice.
    freshStart();
    progressTo(1, 0, 1);
    play(0, false, 400, {{200, {70, 60}}});
    ASSERT_NE(running<HomeScene>(), nullptr);
    check("home");
    freshStart();
    progressTo(1, 0, 1);
    play(0, false, 700, {{200, {70, 60}}, {500, {150, 50}}});
    check("lottery");
    freshStart();
    progressTo(1, 0, 1);
    play(0, false, 650, {{200, {70, 60}}, {500, {430, 40}}});
    ASSERT_NE(metatest::openDialog<SettingDialog>(), nullptr);
    check("settings");
    freshStart();
    progressTo(1, 0, 1);
    play(0, false, 400, {{200, {70, 60}}}, 300);
    ASSERT_NE(ExitDialog::openDialog(), nullptr);
    check("exit");
    freshStart();
    progressTo(10, 0, 1);
    play(0, false, 400, {{200, {70, 60}}});
    auto* home = running<HomeScene>();
    ASSERT_NE(home, nullptr);
    home->getMapLayer()->enterChapterSence(2);
    settle(60);
    ASSERT_NE(home->getMapLayer()->getNotice(), nullptr);
    check("notice");
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutCheck,
                         ::testing::Values(Window{480, 800}, Window{360, 600}, Window{540, 900}, Window{480, 1040}),
                         [](const ::testing::TestParamInfo<Window>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

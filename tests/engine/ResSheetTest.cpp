/*
 * Exercises sprite sheets on the way from property list text to cached frames, and from there to
 * sprites and animations. Most tests write a small picture and its sheet under a scratch resource
 * root, load the sheet through the frame cache by its relative path, and check what the frame,
 * texture and animation caches then hand out. Those caches are shared by the whole process, so the
 * fixture empties them around each test. The last test needs neither files nor caches and parses
 * strings directly. Where a load is meant to fail, logging is switched quiet around it and back on
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ResTestFiles.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/SpriteSheet.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace {
// Both arguments go in unescaped. `keys` is raw XML, so that a test can leave out, repeat or
// mistype single entries, while `name` has to do without characters such as < and &.
std::string frameXml(const std::string& name, const std::string& keys) {
    return "<key>" + name + "</key><dict>" + keys + "</dict>";
}
// `texture` is the complete key and value, not just a file name: an empty string gives a sheet
// with no texture entry, and a wrongly typed value can be put in as well. `frames` is one or more
// frameXml() results joined together.
std::string sheetXml(const std::string& texture, const std::string& frames) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + texture +
           "<key>frames</key><dict>" + frames + "</dict></dict></plist>";
}
// A 4 x 4 rectangle at the origin, small enough for the pictures it is used with. Keys appended
// after it override its own, because the last value of a repeated key counts.
const char* kRect = "<key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
                    "<key>width</key><integer>4</integer><key>height</key><integer>4</integer>";

class ResSheet : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory is named after the running test and scratchDir() wipes it first, so files
        // of an earlier run cannot leak in. The path ends in a slash, which is why the tests
        // append "res/..." directly.
        dir_ = scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Needs dir_ to be set. From here on relative names such as "res/img/s.plist" resolve
        // inside the scratch directory.
        guard_ = std::make_unique<ResourceRootGuard>(dir_);
        // Two tests use the name res/img/s.plist. Without the clearing, what one of them left in
        // the cache could answer for the other.
        SpriteFrameCache::instance().clear();
        AnimationCache::instance().clear();
        TextureCache::instance().clear();
    }
    // The pool is drained last, once the caches have given up their references, so objects a test
    // created do not linger into the next one. The scratch root is still in force here.
    void TearDown() override {
        SpriteFrameCache::instance().clear();
        AnimationCache::instance().clear();
        TextureCache::instance().clear();
        AutoreleasePool::instance().drain();
    }
    std::string dir_;
    // Held by pointer because the root is known only in SetUp. It is destroyed with the fixture,
    // after TearDown, and that brings the former search paths back.
    std::unique_ptr<ResourceRootGuard> guard_;
};
}  // namespace

TEST_F(ResSheet, RegistersFramesWithRectOffsetAndOriginalSize) {
    // The 64 x 32 size decides which frames fit: 2.png covers x 32 to 48 and y 8 to 20 and is
    // inside, while outside.png starts at x 60 with width 8 and would end at 68. The unknown key
    // "extra" in 2.png must not disturb the reading.
    writePng(dir_ + "res/img/balls.png", 64, 32, 0x00ff00ff, 0xff0000ff);
    writeText(dir_ + "res/img/balls.plist",
              sheetXml("<key>texture</key><string>balls.png</string>",
                       frameXml("1.png", kRect) +
                           frameXml("2.png",
                                    "<key>x</key><integer>32</integer><key>y</key><integer>8</integer>"
                                    "<key>width</key><integer>16</integer><key>height</key><integer>12</integer>"
                                    "<key>offsetX</key><real>2.5</real><key>offsetY</key><real>-1</real>"
                                    "<key>sourceWidth</key><integer>30</integer>"
                                    "<key>sourceHeight</key><integer>20</integer><key>extra</key><string>x</string>") +
                           frameXml("outside.png",
                                    "<key>x</key><integer>60</integer><key>y</key><integer>0</integer>"
                                    "<key>width</key><integer>8</integer><key>height</key><integer>8</integer>")));
    SpriteFrameCache& frames = SpriteFrameCache::instance();
    // Quiet mode does not keep lines from the capture: the one line counted below is logged while
    // quiet is on.
    logCaptureBegin();
    logSetQuiet(true);
    // A frame that does not fit costs only itself. The sheet still loads, and its other frames are
    // registered.
    ASSERT_TRUE(frames.addSheet("res/img/balls.plist"));
    logSetQuiet(false);
    auto log = logCaptureEnd();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("outside.png"), std::string::npos) << "a frame outside the picture is reported";
    EXPECT_FALSE(frames.hasFrame("outside.png"));

    SpriteFrame* one = frames.frame("1.png");
    SpriteFrame* two = frames.frame("2.png");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(one->texture(), TextureCache::instance().get("res/img/balls.png")) << "picture found beside the sheet";
    EXPECT_EQ(one->texture(), two->texture());
    EXPECT_EQ(one->originalSize(), Size(4, 4)) << "the original size defaults to the rectangle's";
    EXPECT_EQ(two->rect(), Rect(32, 8, 16, 12));
    EXPECT_EQ(two->offset(), Vec2(2.5f, -1));
    EXPECT_EQ(two->originalSize(), Size(30, 20));
    EXPECT_EQ(two->name(), "2.png");
    EXPECT_EQ(frames.frame("3.png"), nullptr);

    // The pointer is compared, not just the contents: loading again must not swap the frame
    // objects that sprites and animations already refer to.
    EXPECT_TRUE(frames.addSheet("res/img/balls.plist")) << "a second load is harmless";
    EXPECT_EQ(frames.frame("2.png"), two);

    Sprite* sprite = Sprite::createWithFrameName("2.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->contentSize(), Size(30, 20)) << "a sprite is as large as the untrimmed picture";
    logSetQuiet(true);
    EXPECT_EQ(Sprite::createWithFrameName("3.png"), nullptr);
    EXPECT_FALSE(sprite->setFrameName("3.png"));
    logSetQuiet(false);
    EXPECT_EQ(sprite->displayFrame(), two) << "a failed change keeps the frame";
    // The content size follows the new frame, from 30 x 20 down to 4 x 4.
    EXPECT_TRUE(sprite->setFrameName("1.png"));
    EXPECT_EQ(sprite->contentSize(), Size(4, 4));
}

TEST_F(ResSheet, BadSheetsAreRefusedWithoutRegisteringAnything) {
    // The picture exists and is large enough for kRect, so apart from the case that names another
    // picture, a refusal comes from the sheet's text alone.
    writePng(dir_ + "res/img/s.png", 8, 8, 0xffffffff, 0xffffffff);
    const std::string texture = "<key>texture</key><string>s.png</string>";
    // `name` labels a failure through SCOPED_TRACE, `xml` becomes the sheet file. Unlike a frame
    // outside the picture, which is merely skipped, a frame with a missing width or a width of 0
    // makes the whole sheet fail.
    struct Case {
        const char* name;
        std::string xml;
    } cases[] = {
        {"no texture", sheetXml("", frameXml("a.png", kRect))},
        {"missing picture", sheetXml("<key>texture</key><string>none.png</string>", frameXml("a.png", kRect))},
        {"no rectangle width", sheetXml(texture, frameXml("a.png", "<key>x</key><integer>0</integer>"
                                                                   "<key>y</key><integer>0</integer>"
                                                                   "<key>height</key><integer>4</integer>"))},
        {"empty rectangle", sheetXml(texture, frameXml("a.png", "<key>x</key><integer>0</integer>"
                                                                "<key>y</key><integer>0</integer><key>width</key>"
                                                                "<integer>0</integer><key>height</key><integer>4</integer>"))},
        {"not a property list", "texture=s.png"},
        {"no frames", "<plist><dict>" + texture + "</dict></plist>"},
    };
    logSetQuiet(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteFrameCache::instance().clear();   // each case read afresh, not taken as the last one's failure
        writeText(dir_ + "res/img/s.plist", c.xml);
        EXPECT_FALSE(SpriteFrameCache::instance().addSheet("res/img/s.plist"));
        EXPECT_EQ(SpriteFrameCache::instance().frameCount(), 0u);
    }
    // Here there is no file at all, as opposed to one that cannot be used.
    EXPECT_FALSE(SpriteFrameCache::instance().addSheet("res/img/missing.plist"));
    logSetQuiet(false);
}

// Screens ask for their sheets each time they open: a damaged or missing one is read and
// reported once, not at every screen, and tried again once the cache is cleared or the name
// finds another file.
TEST_F(ResSheet, AFailedSheetIsReportedOnceUntilItCanBeFoundAfresh) {
    writePng(dir_ + "res/img/s.png", 8, 8, 0xffffffff, 0xffffffff);
    writeText(dir_ + "res/img/s.plist", "not a property list");
    SpriteFrameCache& frames = SpriteFrameCache::instance();
    logCaptureBegin();
    logSetQuiet(true);
    // Six failing calls, three for each name, must leave just one log line per name.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(frames.addSheet("res/img/s.plist"));
        EXPECT_FALSE(frames.addSheet("res/img/missing.plist"));
    }
    logSetQuiet(false);
    std::vector<std::string> lines = logCaptureEnd();
    // Counts the captured lines that contain `file`. The two names can be told apart this way
    // because "missing.plist" does not contain "s.plist".
    auto mentions = [&](const char* file) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(file) != std::string::npos; });
    };
    EXPECT_EQ(mentions("s.plist"), 1);
    EXPECT_EQ(mentions("missing.plist"), 1);

    // The same name under another resource root is another file: read at once.
    std::string other = scratchDir("sheet-other-root");
    // The cache is deliberately not cleared before this part: the failure remembered for the first
    // root must not stand in the way of the second.
    writePng(other + "res/img/s.png", 8, 8, 0xffffffff, 0xffffffff);
    writeText(other + "res/img/s.plist", sheetXml("<key>texture</key><string>s.png</string>", frameXml("a.png", kRect)));
    {
        // The inner guard ends with this block and puts the fixture's root back, so the mended
        // sheet below is again looked for under dir_.
        ResourceRootGuard otherRoot(other);
        EXPECT_TRUE(frames.addSheet("res/img/s.plist"));
        EXPECT_TRUE(frames.hasFrame("a.png"));
    }
    // Mended in place: read again once the cache is cleared.
    frames.clear();
    // The frame is now b.png instead of a.png, so finding it proves that the new text was read and
    // nothing left from the other root.
    writeText(dir_ + "res/img/s.plist", sheetXml("<key>texture</key><string>s.png</string>", frameXml("b.png", kRect)));
    EXPECT_TRUE(frames.addSheet("res/img/s.plist"));
    EXPECT_TRUE(frames.hasFrame("b.png"));
}

TEST_F(ResSheet, AnimationsAreBuiltFromNamedFrames) {
    // Two 4 x 4 frames side by side fill the 8 x 4 picture: (i - 1) * 4 gives x 0 and 4. The
    // second ends exactly on the right edge, which still counts as inside.
    writePng(dir_ + "res/img/fx.png", 8, 4, 0xffffffff, 0xffffffff);
    std::string frames;
    for (int i = 1; i <= 2; ++i) {
        frames += frameXml("lightning_" + std::to_string(i) + ".png",
                           "<key>x</key><integer>" + std::to_string((i - 1) * 4) +
                               "</integer><key>y</key><integer>0</integer><key>width</key><integer>4</integer>"
                               "<key>height</key><integer>4</integer>");
    }
    writeText(dir_ + "res/img/fx.plist", sheetXml("<key>texture</key><string>fx.png</string>", frames));
    ASSERT_TRUE(SpriteFrameCache::instance().addSheet("res/img/fx.plist"));
    AnimationCache& animations = AnimationCache::instance();
    // The names are looked up among the registered frames, so the sheet has to be loaded first.
    ASSERT_TRUE(animations.addFromFrames("lightning", {"lightning_1.png", "lightning_2.png"}, 0.1f));
    Animation* lightning = animations.animation("lightning");
    ASSERT_NE(lightning, nullptr);
    ASSERT_EQ(lightning->frames().size(), 2u);
    // The animation shares the cache's frame object and has no copy of its own.
    EXPECT_EQ(lightning->frames()[1], SpriteFrameCache::instance().frame("lightning_2.png"));
    EXPECT_FLOAT_EQ(lightning->delayPerFrame(), 0.1f);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(animations.animation("lightning"), lightning) << "the cache keeps its animations alive";

    // Played on a sprite: 0.1 s per frame at 60 frames per second, then the first frame again.
    Director& director = Director::instance();
    director.reset();
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithFrameName("lightning_1.png");
    scene->addChild(sprite);
    director.runWithScene(scene);
    // runWithScene() only takes effect with the next step. Taking that step before the action
    // starts keeps it out of the tick count below.
    director.mainLoopStep();
    // Restoring is a setting of the animation, not of the action, and is made before the action is
    // created from it.
    lightning->setRestoresOriginalFrame(true);
    sprite->runAction(FrameAnimation::create(lightning));
    // Each frame lasts 6 ticks, and the checks fall in mid-frame, clear of the rounding at its
    // borders: tick 3 is 0.05 s, in the first frame; tick 9 is 0.15 s, in the second; tick 15 is
    // 0.25 s, past the end at 0.2 s.
    director.runFrames(3);
    EXPECT_EQ(sprite->displayFrame()->name(), "lightning_1.png");
    director.runFrames(6);
    EXPECT_EQ(sprite->displayFrame()->name(), "lightning_2.png");
    director.runFrames(6);
    EXPECT_EQ(sprite->displayFrame()->name(), "lightning_1.png") << "restored when done";
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    // The fixture does not reset the director, so the test lets go of its scene itself.
    director.reset();

    logSetQuiet(true);
    // One unknown name refuses the whole animation instead of shortening it, and an empty list is
    // refused too. Neither leaves an entry behind.
    EXPECT_FALSE(animations.addFromFrames("broken", {"lightning_1.png", "lightning_9.png"}, 0.1f));
    EXPECT_FALSE(animations.addFromFrames("empty", {}, 0.1f));
    logSetQuiet(false);
    EXPECT_FALSE(animations.has("broken"));
    EXPECT_FALSE(animations.has("empty"));
}

// A sheet is read straight from its property list's tokens, as the list itself reads: a key given
// twice counts with its last value, a frame named twice is the last one in the first one's place,
// keys the sheet does not know are passed over whatever their values.
TEST(ResSheetReading, FramesAreReadAsTheirPropertyListGivesThem) {
    // The "meta" value is nested so that the reader has to skip it as a whole and find the second
    // "texture" after it. The second a.png replaces the first entirely: the earlier sourceWidth of
    // 9 is not merged in, so the rectangle's 5 counts.
    const std::string xml =
        sheetXml("<key>texture</key><string>old.png</string><key>meta</key><dict><key>k</key><array><dict/>"
                 "<integer>1</integer></array></dict><key>texture</key><string>s.png</string>",
                 frameXml("a.png", std::string(kRect) + "<key>x</key><integer>3</integer><key>sourceWidth</key>"
                                                        "<string>9</string><key>note</key><array><string>n</string></array>") +
                     frameXml("b.png", std::string(kRect) + "<key>offsetX</key><true/><key>sourceHeight</key><dict/>") +
                     frameXml("a.png", "<key>x</key><real>1.5</real><key>y</key><integer>2</integer><key>width</key>"
                                       "<integer>5</integer><key>height</key><integer>6</integer>") +
                     frameXml("c.png", kRect));
    SpriteSheet sheet;
    std::string error;
    ASSERT_TRUE(SpriteSheet::parse(xml, sheet, error)) << error;
    EXPECT_EQ(sheet.texture, "s.png");
    // Four entries make three frames, as the repeated a.png takes over index 0 and is not
    // appended.
    ASSERT_EQ(sheet.frames.size(), 3u);
    EXPECT_EQ(sheet.frames[0].name, "a.png");
    EXPECT_EQ(sheet.frames[1].name, "b.png");
    EXPECT_EQ(sheet.frames[2].name, "c.png");
    const SheetFrameRecord& a = sheet.frames[0];
    EXPECT_EQ(a.x, 1);   // the last a.png, its real cut to whole pixels
    EXPECT_EQ(a.y, 2);
    EXPECT_EQ(a.width, 5);
    EXPECT_EQ(a.sourceWidth, 5) << "the last a.png gives no original size: its rectangle's";
    const SheetFrameRecord& b = sheet.frames[1];
    EXPECT_EQ(b.offsetX, 1) << "a boolean reads as 0 or 1";
    EXPECT_EQ(b.sourceHeight, 4) << "a <dict> is no number: the rectangle's height";

    // The first a.png alone: its x given twice (the last counts) and its width as a string.
    SpriteSheet first;
    ASSERT_TRUE(SpriteSheet::parse(sheetXml("<key>texture</key><string>s.png</string>",
                                            frameXml("a.png", std::string(kRect) + "<key>x</key><integer>3</integer>"
                                                                                   "<key>sourceWidth</key><string>9</string>")),
                                   first, error))
        << error;
    ASSERT_EQ(first.frames.size(), 1u);
    EXPECT_EQ(first.frames[0].x, 3);
    EXPECT_EQ(first.frames[0].sourceWidth, 9);

    // `said` is a part of the expected error text. A value of the wrong type is reported as if its
    // key were missing. The rectangle is stricter than the original size: a <string> serves as
    // sourceWidth above, but x given as a <string> is refused.
    const struct {
        std::string xml;
        const char* said;
    } bad[] = {
        {"<plist><array/></plist>", "a sheet is a <dict>"},
        {sheetXml("<key>texture</key><dict/>", frameXml("a.png", kRect)), "no \"texture\""},
        {"<plist><dict><key>texture</key><string>s.png</string><key>frames</key><array/></dict></plist>",
         "no \"frames\" <dict>"},
        {sheetXml("<key>texture</key><string>s.png</string>", "<key>a.png</key><string>x</string>"),
         "frame \"a.png\" has no \"x\""},
        {sheetXml("<key>texture</key><string>s.png</string>",
                  frameXml("a.png", "<key>x</key><string>0</string><key>y</key><integer>0</integer><key>width</key>"
                                    "<integer>4</integer><key>height</key><integer>4</integer>")),
         "frame \"a.png\" has no \"x\""},
        {sheetXml("<key>texture</key><string>s.png</string>", frameXml("a.png", kRect) + "<key>b.png</key>"),
         "key \"b.png\" has no value"},
    };
    // `sheet` and `error` are reused from the successful parse above, so a failing parse has to
    // supply its own message.
    for (const auto& c : bad) {
        EXPECT_FALSE(SpriteSheet::parse(c.xml, sheet, error)) << c.xml;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.xml << ": " << error;
    }
}

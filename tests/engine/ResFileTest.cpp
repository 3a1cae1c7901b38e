/*
 * Checks the resource layer from the bottom up: finding and reading files, turning pictures into
 * cached textures, and parsing property lists. The file and texture tests build a small tree in a
 * scratch directory and make it the resource root through a guard, so names resolve there. Log
 * output is muted around steps meant to fail and turned on again afterwards, because the switch is
 * shared by the whole process.
 */
#include <gtest/gtest.h>

#include "ResTestFiles.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtil.h"
#include "engine/resources/Plist.h"
#include "engine/resources/TextureCache.h"

TEST(ResFileUtil, SearchPathsAreTriedInOrder) {
    std::string dir = scratchDir("search");
    writeText(dir + "first/data/a.txt", "first");
    writeText(dir + "second/data/a.txt", "second");
    // The length is given because the text holds a zero byte; without it the string would end
    // after the b.
    writeText(dir + "second/data/b.txt", std::string("b\0\r\n", 4));
    ResourceRootGuard guard(dir + "second");
    FileUtil& files = FileUtil::instance();
    // Goes ahead of the root set by the guard. The file a.txt exists in both places and must come
    // from first, while b.txt is missing there and is found in second.
    files.addSearchPathFront(dir + "first");

    EXPECT_EQ(files.readText("data/a.txt"), "first");
    EXPECT_EQ(files.fullPath("data/b.txt"), dir + "second/data/b.txt");
    std::string bytes;
    ASSERT_TRUE(files.readFile("data/b.txt", bytes));
    EXPECT_EQ(bytes, std::string("b\0\r\n", 4)) << "read in binary mode, whole";

    logSetQuiet(true);
    EXPECT_FALSE(files.exists("data/missing.txt"));
    EXPECT_FALSE(files.readFile("data/missing.txt", bytes));
    EXPECT_FALSE(files.exists("data")) << "a directory is not a file";
    logSetQuiet(false);
    EXPECT_TRUE(files.exists(dir + "first/data/a.txt")) << "absolute names are taken as they are";
}

TEST(ResFileUtil, WritableDirectoryIsCreatedAndUsed) {
    // Neither nested nor save is made by the test, and the missing slash at the end is deliberate:
    // the stored directory must come back with one.
    std::string dir = scratchDir("writable") + "nested/save";
    FileUtil& files = FileUtil::instance();
    ASSERT_TRUE(files.setWritableDir(dir));
    EXPECT_EQ(files.writableDir(), dir + "/");
    ASSERT_TRUE(FileUtil::writeFile(files.writablePath("writeData.txt"), "{}"));
    // The bare name is in no resource root, so it can only be found through the writable
    // directory.
    EXPECT_EQ(files.readText("writeData.txt"), "{}") << "the writable directory is searched last";
    logSetQuiet(true);
    // Linux lets nobody create directories under /proc, so this fails even for root.
    EXPECT_FALSE(files.setWritableDir("/proc/no-such-place/x"));
    logSetQuiet(false);
    EXPECT_EQ(files.writableDir(), dir + "/") << "a failed change keeps the old directory";
}

TEST(ResTextureCache, LoadsOnceWithoutAWindowAndKnowsSizes) {
    std::string dir = scratchDir("textures");
    writePng(dir + "res/bg/a.png", 7, 5, 0x336699ff, 0xff0000ff);
    ResourceRootGuard guard(dir);
    TextureCache& cache = TextureCache::instance();
    Texture* texture = cache.get("res/bg/a.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 7);
    EXPECT_EQ(texture->height(), 5);
    // The same pointer shows that the second call was answered from the cache.
    EXPECT_EQ(cache.get("res/bg/a.png"), texture);
    // The JPEG is made on the spot. Its compression changes colours slightly, so only the size is
    // compared.
    SDL_Surface* photo = SDL_CreateRGBSurfaceWithFormat(0, 16, 9, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(photo, nullptr, SDL_MapRGB(photo->format, 200, 100, 50));
    ASSERT_EQ(IMG_SaveJPG(photo, (dir + "res/bg/photo.jpg").c_str(), 90), 0) << IMG_GetError();
    SDL_FreeSurface(photo);
    Texture* jpeg = cache.get("res/bg/photo.jpg");
    ASSERT_NE(jpeg, nullptr) << "JPEG pictures load too";
    EXPECT_EQ(jpeg->width(), 16);
    EXPECT_EQ(jpeg->height(), 9);
    logSetQuiet(true);
    EXPECT_EQ(cache.get("res/bg/none.png"), nullptr);
    // This file exists but cannot be decoded, unlike the missing one before it; both must give
    // null.
    writeText(dir + "res/bg/broken.png", "not a picture");
    EXPECT_EQ(cache.get("res/bg/broken.png"), nullptr);
    logSetQuiet(false);
    cache.remove("res/bg/a.png");
    EXPECT_FALSE(cache.has("res/bg/a.png"));
}

TEST(ResPlist, ReadsValuesAndRejectsMalformedDocuments) {
    PlistValue root;
    std::string error;
    ASSERT_TRUE(PlistValue::parse(
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>name</key><string>snow</string><key>n</key><integer>-3</integer>"
        "<key>r</key><real>0.25</real><key>on</key><true/><key>list</key><array><integer>1</integer>"
        "<string>two</string></array><key>inner</key><dict><key>k</key><false/></dict></dict></plist>",
        root, error))
        << error;
    EXPECT_EQ(root["name"].text(), "snow");
    EXPECT_EQ(root["n"].number(), -3);
    EXPECT_DOUBLE_EQ(root["r"].number(), 0.25);
    EXPECT_TRUE(root["on"].boolean());
    ASSERT_EQ(root["list"].items().size(), 2u);
    EXPECT_EQ(root["list"].items()[1].text(), "two");
    // The argument is the fallback. Passing true proves that the false comes from the document and
    // not from a missing key.
    EXPECT_FALSE(root["inner"]["k"].boolean(true));
    // Looking up an unknown key gives a value that answers with the fallback instead of failing.
    EXPECT_EQ(root["absent"].number(7), 7);
    // Keys keep the order of the document; they are not sorted.
    EXPECT_EQ(root.keys(), (std::vector<std::string>{"name", "n", "r", "on", "list", "inner"}));

    // What XML allows around the values: a document type, comments, entities, character data
    // sections, layout; a key given twice counts with its last value, in its first place.
    ASSERT_TRUE(PlistValue::parse("\xef\xbb\xbf<?xml version=\"1.0\"?>\n<!DOCTYPE plist PUBLIC \"-//x//y\" \"z.dtd\">\n"
                                  "<!-- made by hand -->\n<plist version=\"1.0\">\n  <dict>\n"
                                  "    <key>a &amp; b</key> <string>&lt;&#233;&#x41;&gt;</string>\n"
                                  "    <key>raw</key><string><![CDATA[<not/> & an element]]></string>\n"
                                  "    <key>n</key><integer>1</integer><key>big</key><real>-2.5e3</real>\n"
                                  "    <key>n</key><integer>2</integer><!-- the last counts -->\n"
                                  "    <key>empty</key><string/><key>hex</key><integer>0x10</integer>\n"
                                  "  </dict>\n</plist>\n",
                                  root, error))
        << error;
    // The character 233 becomes the two UTF-8 bytes c3 a9, and 0x41 is A. The literal is split
    // because A is a hex digit and would otherwise be read as part of the escape before it.
    EXPECT_EQ(root["a & b"].text(), "<\xc3\xa9" "A>");
    EXPECT_EQ(root["raw"].text(), "<not/> & an element");
    EXPECT_EQ(root["n"].number(), 2);
    EXPECT_EQ(root["big"].number(), -2500);
    // An empty element is still a string, not an absent value.
    EXPECT_EQ(root["empty"].kind(), PlistValue::Kind::String);
    EXPECT_EQ(root["hex"].number(), 16) << "numbers as strtod reads them";
    // The second n replaced the value but not the position, so n stays ahead of big. Nothing from
    // the first document is left, although root was used again.
    EXPECT_EQ(root.keys(), (std::vector<std::string>{"a & b", "raw", "n", "big", "empty", "hex"}));

    // 300 arrays inside each other go past the limit of 256. The tags are balanced, so depth is
    // the only thing wrong.
    std::string nested;
    for (int i = 0; i < 300; ++i) nested += "<array>";
    for (int i = 0; i < 300; ++i) nested += "</array>";
    // Pairs a document with a piece of the message it must cause. Where only a line number is
    // given, the rest of the wording is left open. The document with line breaks has its bad
    // number on the fourth line, which shows that lines are counted.
    const struct {
        std::string xml;
        const char* said;
    } bad[] = {
        {"", "line 1"},                                                             // nothing at all
        {"<plist><dict><key>a</key></dict></plist>", "key \"a\" has no value"},
        {"<plist><dict><key>a</key><key>b</key></dict></plist>", "key \"a\" has no value"},
        {"<plist><dict><string>x</string></dict></plist>", "expected <key> in <dict>, found <string>"},
        {"<plist><dict><key>a</key><integer>1x</integer></dict></plist>", "bad number \"1x\""},
        {"<plist><dict><key>a</key><real></real></dict></plist>", "bad number \"\""},
        {"<plist><dict><key>a</key><date>1</date></dict></plist>", "unknown element <date>"},
        {"<i/>", "unknown element <i>"},   // its end still comes after the refusal
        {"<plist><dict><key>a</key><string>x</string>", "line 1"},                  // unterminated
        {"<plist><dict></array></plist>", "line 1"},                                // mismatched
        {"<plist></plist>", "empty property list"},
        {"<plist><dict/><dict/></plist>", "more than one value in <plist>"},
        {"<plist><array><key>a</key></array></plist>", "a <key> outside a <dict>"},
        {"<plist><string>a<b/></string></plist>", "an element <b> inside a value"},
        {"<plist><true>x<dict/></true></plist>", "an element <dict> inside a value"},
        {"<plist><dict/></plist>junk", "line 1"},
        {"<plist>\n<dict>\n<key>a</key>\n<integer>one</integer></dict></plist>", "line 4: bad number"},
        {"<plist>" + nested + "</plist>", "nested more than 256 deep"},
    };
    // Both checks print the document, since the loop gives no other hint which case failed.
    for (const auto& c : bad) {
        EXPECT_FALSE(PlistValue::parse(c.xml, root, error)) << c.xml;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.xml << ": " << error;
    }
}

// The real player, headless, against a copy of the shipped resources in which one data file is
// cut short or has bytes flipped. It must start or stop by itself (no crash, no sanitizer
// report, no hang), name the file when its reader cannot take it, and leave a save that reads
// completely.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FileCSV.h"
#include "GameConfig.h"
#include "JsonUtil.h"
#include "LeveMapData.h"
#include "SubChapterData.h"
#include "Table.h"
#include "WriteData.h"
#include "engine/resources/SpriteSheet.h"
#include "tests/support/PlayerProcess.h"
#include "tests/support/TextFiles.h"

namespace fs = std::filesystem;

using testfiles::makeTempDir;

namespace {

const std::string kSource = ORBFLICK_SOURCE_DIR;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}


// Whether the game's own reader takes the bytes as the file they replace.
bool readable(const std::string& name, const std::string& bytes) {
    if (name == "data/gameConfig.txt") {
        GameConfig config;
        return JsonUtil::readJsonStr(bytes.c_str(), config);
    }
    if (name == "data/resConfig.txt") {
        Table::tagTable table;
        return table.Parse(bytes.c_str()) && table.GetValueType() == Table::TYPE_OBJECT;
    }
    FileCSV table;
    table.ParseText(bytes.data(), bytes.size());
    if (name == "data/chapterConfig.csv") {
        std::vector<SubChapterData> rows;
        return table.GetTable(rows, 1);
    }
    if (name == "data/mapBubble.csv") {
        std::vector<LeveMapData> rows;
        return table.GetTable(rows, 1);
    }
    SpriteSheet sheet;
    std::string error;
    return SpriteSheet::parse(bytes, sheet, error);
}

// A resource root holding the shipped data/ and res/, with `name` replaced by `bytes`. Only the
// folders on the way to the damaged file are made; everything else links to the shipped copy.
fs::path damagedRoot(const std::string& name, const std::string& bytes) {
    fs::path root = makeTempDir("baddata");
    fs::path target = root / name;
    for (const char* top : {"data", "res"}) {
        fs::path from = fs::path(kSource) / top;
        if (name.rfind(std::string(top) + "/", 0) != 0) {
            fs::create_directory_symlink(from, root / top);
            continue;
        }
        // Mirror the folders leading to the file, linking every other entry.
        fs::path rel = fs::relative(target, root);
        fs::path shipped = kSource, made = root;
        for (auto part = rel.begin(); std::next(part) != rel.end(); ++part) {
            shipped /= *part;
            made /= *part;
            fs::create_directory(made);
            fs::path next = *std::next(part);  // made as a folder or written, never linked
            for (const fs::directory_entry& entry : fs::directory_iterator(shipped))
                if (entry.path().filename() != next) fs::create_symlink(entry.path(), made / entry.path().filename());
        }
    }
    if (fs::is_symlink(target) || fs::is_symlink(target.parent_path())) return fs::path();  // never write through
    writeFile(target, bytes);
    return root;
}

// The player with `args` (into level 1 with the bot unless told otherwise), its output and how
// it ended; killed after 90 s.
player::Run runPlayer(const fs::path& root, const fs::path& saveDir,
                      std::vector<std::string> args = {"--level", "1", "--autoplay"}) {
    std::vector<std::string> all = {"--headless", "--clock", "1766491200", "--resources", root.string(),
                                    "--save-dir", saveDir.string()};
    all.insert(all.end(), args.begin(), args.end());
    return player::run(all, saveDir, saveDir / "player.out");
}

// The damaged versions of a file: cut at ten places, and four times with bytes flipped.
std::vector<std::pair<std::string, std::string>> damagedVersions(const std::string& bytes) {
    std::vector<std::pair<std::string, std::string>> out;
    for (int k = 0; k < 10; ++k) {
        size_t at = bytes.size() * size_t(k) / 10;
        out.push_back({"cut at byte " + std::to_string(at), bytes.substr(0, at)});
    }
    std::mt19937 random(18);
    for (int v = 0; v < 4; ++v) {
        std::string flipped = bytes;
        int flips = v == 0 ? 1 : 8 * v;
        std::string where;
        for (int f = 0; f < flips; ++f) {
            size_t at = random() % bytes.size();
            flipped[at] = char(flipped[at] ^ (1 << (random() % 8)));
            if (f < 3) where += " " + std::to_string(at);
        }
        out.push_back({std::to_string(flips) + " bits flipped (at" + where + (flips > 3 ? " ...)" : ")"), flipped});
    }
    return out;
}

class BadData : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        if (!player::built()) return;
        // A save from an undamaged run, the state every damaged run starts from.
        goodSaveDir = new fs::path(makeTempDir("goodsave"));
        player::Run clean = runPlayer(kSource, *goodSaveDir);
        ASSERT_TRUE(clean.exited && clean.status <= 1) << clean.output;
    }
    static void TearDownTestSuite() {
        if (goodSaveDir) fs::remove_all(*goodSaveDir);
        delete goodSaveDir;
        goodSaveDir = nullptr;
    }
    static fs::path* goodSaveDir;
};
fs::path* BadData::goodSaveDir = nullptr;

TEST_P(BadData, ThePlayerStartsOrStopsCleanlyAndKeepsAReadableSave) {
    if (!player::built()) GTEST_SKIP() << "the desktop player is not built";
    ASSERT_NE(goodSaveDir, nullptr);
    const std::string name = GetParam();
    const std::string shipped = readFile(fs::path(kSource) / name);
    ASSERT_FALSE(shipped.empty()) << name;
    const std::string fileName = fs::path(name).filename().string();
    const std::string goodSave = readFile(*goodSaveDir / WriteData::kFileName);
    ASSERT_FALSE(goodSave.empty());

    for (const auto& [what, bytes] : damagedVersions(shipped)) {
        SCOPED_TRACE(name + ", " + what);
        fs::path root = damagedRoot(name, bytes);
        ASSERT_FALSE(root.empty());
        fs::path saveDir = makeTempDir("badsave");
        writeFile(saveDir / WriteData::kFileName, goodSave);
        player::Run run = runPlayer(root, saveDir);

        EXPECT_FALSE(run.hung) << run.output;
        EXPECT_TRUE(run.exited) << "ended by signal " << run.status << "\n" << run.output;
        EXPECT_TRUE(run.status == 0 || run.status == 1) << "exit status " << run.status << "\n" << run.output;
        if (!readable(name, bytes))
            EXPECT_NE(run.output.find(fileName), std::string::npos)
                << "the file could not be read, and the player did not say so:\n" << run.output;

        std::string save = readFile(saveDir / WriteData::kFileName);
        WriteData loaded;
        EXPECT_TRUE(JsonUtil::readJsonStr(save.c_str(), loaded)) << "the save no longer reads:\n" << save;
        fs::remove_all(root);
        fs::remove_all(saveDir);
        if (HasFailure()) break;  // one damaged version shown in full is enough
    }
}

// Files that are well formed but say nothing, or say something no level can be, and JSON nested
// far deeper than any of the game's files: refused at start naming the file and line, or read
// without recursion and refused with one line, never a crash or a level "won" at once.
TEST(HostileData, FilesThatSayNothingOrNestWithoutEndAreRefusedByName) {
    if (!player::built()) GTEST_SKIP() << "the desktop player is not built";
    const std::string maps = readFile(fs::path(kSource) / "data/mapBubble.csv");
    std::vector<std::string> mapLines;
    std::istringstream in(maps);
    for (std::string line; std::getline(in, line);) mapLines.push_back(line);
    ASSERT_GT(mapLines.size(), 4u);
    auto mapsWith = [&](size_t line, const std::string& row) {
        std::string text;
        for (size_t i = 0; i < mapLines.size(); ++i) text += (i + 1 == line ? row : mapLines[i]) + "\n";
        return text;
    };
    const std::string deep = "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    struct Case {
        const char* what;
        std::string file;  // under the resource root, or "save" for the save file
        std::string bytes;
        int status;        // -1: 0 or 1 (the game plays on or ends its level)
        std::string said;
    };
    const Case cases[] = {
        {"empty level table", "data/chapterConfig.csv", "", 1, "data/chapterConfig.csv:1: the file is empty"},
        {"level table header only", "data/chapterConfig.csv",
         "smallID,largeID,strengthItems,twoStarScore,twoStarGold,twoStarProps,threeStarScore,threeStarGold,"
         "threeStarProps\n",
         1, "data/chapterConfig.csv:2: no rows after the header"},
        {"garbage level table", "data/chapterConfig.csv", "\x7f\x45LF\x02\x01\nnot,a,level\n", 1,
         "data/chapterConfig.csv:2: 3 cells where a row has 9"},
        {"level row of words", "data/chapterConfig.csv", "head\nsome,words,in,nine,cells,of,a,level,row\n", 1,
         "data/chapterConfig.csv:2: smallID is 0"},
        {"map with absurd lines", "data/mapBubble.csv", mapsWith(3, "2,2000000000,,\"1,2,3,\""), 1,
         "data/mapBubble.csv:3: lines is 2000000000"},
        {"map with negative lines", "data/mapBubble.csv", mapsWith(2, "1,-3,,\"1,2,3,\""), 1,
         "data/mapBubble.csv:2: lines is -3"},
        {"empty map record", "data/mapBubble.csv", mapsWith(4, "3,7,,"), 1, "data/mapBubble.csv:4: the map holds no bubbles"},
        {"header-only map table", "data/mapBubble.csv", mapLines[0] + "\n", 1, "data/mapBubble.csv:2: no rows"},
        {"nested configuration", "data/gameConfig.txt", deep, -1, "gameConfig.txt: JSON nested deeper than 64"},
        {"nested string table", "data/resConfig.txt", deep, -1, "JSON nested deeper than 64"},
        {"nested save", "save", deep, -1, "JSON nested deeper than 64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool save = c.file == "save";
        fs::path root = save ? fs::path(kSource) : damagedRoot(c.file, c.bytes);
        ASSERT_FALSE(root.empty());
        fs::path saveDir = makeTempDir("hostile");
        if (save) writeFile(saveDir / WriteData::kFileName, c.bytes);
        player::Run run = runPlayer(root, saveDir, {"--frames", "30"});
        EXPECT_FALSE(run.hung) << run.output;
        EXPECT_TRUE(run.exited) << "ended by signal " << run.status << "\n" << run.output;
        if (c.status >= 0)
            EXPECT_EQ(run.status, c.status) << run.output;
        else
            EXPECT_TRUE(run.status == 0 || run.status == 1) << "exit status " << run.status << "\n" << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << "expected \"" << c.said << "\" in:\n" << run.output;
        if (!save) fs::remove_all(root);
        fs::remove_all(saveDir);
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedFiles, BadData,
                         ::testing::Values("data/gameConfig.txt", "data/chapterConfig.csv", "data/mapBubble.csv",
                                           "data/resConfig.txt", "res/img/balls.plist", "res/img/ui.plist"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = fs::path(info.param).filename().string();
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace

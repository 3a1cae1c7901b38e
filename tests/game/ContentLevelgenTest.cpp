// The level generator (tools/levelgen) run as the content team runs it: the shipped tables are
// exactly what it makes from the shipped design, its output depends only on design and seed,
// levels marked hand-edited survive a regeneration, and a faulty design stops it with an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Both roots are macros that the build must define, so the paths in these tests do not hang on the
// folder the test process starts in.
const fs::path kSource = ORBFLICK_SOURCE_DIR;
const fs::path kTool = fs::path(ORBFLICK_BINARY_DIR) / "levelgen";

// Binary mode keeps the bytes as they are, so sizes and text compare exactly. A file that cannot
// be opened gives an empty string, not an error, so the tests check the tool's exit status first.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before the tool
// is run. A file already there is replaced.
void writeAll(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// getline drops the line feed, and a final one adds no entry: "a\nb\n" and "a\nb" both give two
// lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);) out.push_back(l);
    return out;
}

// A fresh folder for one test.
fs::path scratch(const std::string& name) {
    // Clearing the folder first keeps output of an earlier run from satisfying a check. Two
    // folders in use at once need different names.
    fs::path dir = fs::path(ORBFLICK_BINARY_DIR) / "levelgen_test" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The paths are quoted for the shell, but extra is not, so "--seed 7" arrives as two arguments.
// The result is the raw status of std::system: compare it with 0 and read no exit code from it.
int run(const fs::path& design, const fs::path& out, const std::string& extra = "") {
    std::string cmd = "\"" + kTool.string() + "\" --design \"" + design.string() + "\" --out \"" + out.string() + "\" " +
                      extra + " >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

// The folder must exist already; copy_file throws if a copy fails, which fails the test.
void copyShippedTables(const fs::path& dir) {
    for (const char* f : {"mapBubble.csv", "chapterConfig.csv"}) {
        fs::copy_file(kSource / "data" / f, dir / f, fs::copy_options::overwrite_existing);
    }
}

class Levelgen : public ::testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running, so the bodies can take the tool for
    // granted.
    void SetUp() override {
        if (!fs::exists(kTool)) GTEST_SKIP() << "levelgen is not built (content tools off)";
    }
    const fs::path design = kSource / "tools/levelgen/design.txt";
};
}  // namespace

TEST_F(Levelgen, ShippedTablesAreWhatTheShippedDesignMakes) {
    fs::path dir = scratch("shipped");
    copyShippedTables(dir);  // hand-edited levels are taken from here
    ASSERT_EQ(run(design, dir), 0);
    for (const char* f : {"mapBubble.csv", "chapterConfig.csv"}) {
        std::vector<std::string> made = lines(readAll(dir / f)), shippedRows = lines(readAll(kSource / "data" / f));
        EXPECT_EQ(made.size(), shippedRows.size()) << f;
        // The loop runs to the shorter table and stops at the first difference, since one changed
        // row often means many. Row 0 is the header, so in mapBubble.csv row i is level i.
        for (size_t i = 0; i < std::min(made.size(), shippedRows.size()); ++i) {
            if (made[i] != shippedRows[i]) {
                ADD_FAILURE() << "data/" << f << " row " << i << " is not what levelgen makes (run it and commit)";
                break;
            }
        }
        // lines() cannot tell whether the last line ends in a line feed; comparing the byte counts
        // catches that.
        EXPECT_EQ(readAll(dir / f).size(), readAll(kSource / "data" / f).size()) << f;
    }
}

TEST_F(Levelgen, OutputDependsOnlyOnDesignAndSeed) {
    // Each run gets its own empty folder, so no run can pick up tables that another one wrote.
    fs::path a = scratch("seed_a"), b = scratch("seed_b"), other = scratch("seed_other");
    ASSERT_EQ(run(design, a, "--seed 7"), 0);
    ASSERT_EQ(run(design, b, "--seed 7"), 0);
    ASSERT_EQ(run(design, other, "--seed 8"), 0);
    std::string mapA = readAll(a / "mapBubble.csv");
    EXPECT_EQ(mapA, readAll(b / "mapBubble.csv"));
    EXPECT_EQ(readAll(a / "chapterConfig.csv"), readAll(b / "chapterConfig.csv"));
    std::string mapOther = readAll(other / "mapBubble.csv");
    EXPECT_NE(mapA, mapOther);
    EXPECT_EQ(lines(mapA).size(), 109u);  // header and 108 levels
    EXPECT_EQ(lines(mapOther).size(), 109u);
}

TEST_F(Levelgen, HandEditedLevelsStayAsEdited) {
    fs::path dir = scratch("hand");
    copyShippedTables(dir);
    // Edit level 5 in both tables by hand.
    std::vector<std::string> maps = lines(readAll(dir / "mapBubble.csv"));
    std::vector<std::string> levels = lines(readAll(dir / "chapterConfig.csv"));
    // With the header at index 0, index 5 is level 5. The last cell holds 18 kinds, two rows of
    // nine, with the key (40) in the top row.
    maps[5] = "5,5,\"4,4,\",\"1,1,40,1,1,2,2,2,2,3,3,3,3,3,3,3,3,3,\"";
    levels[5] = "5,1,,1234,1,,5678,2,";
    std::string mapText, levelText;
    for (const std::string& l : maps) mapText += l + "\n";
    for (const std::string& l : levels) levelText += l + "\n";
    writeAll(dir / "mapBubble.csv", mapText);
    writeAll(dir / "chapterConfig.csv", levelText);
    fs::path handDesign = dir / "design.txt";
    // The line feed in front keeps "hand 5" on a line of its own even if the design does not end
    // with one.
    writeAll(handDesign, readAll(design) + "\nhand 5\n");

    // The output folder is also where the edited tables lie, so the tool finds level 5 there
    // before it writes.
    ASSERT_EQ(run(handDesign, dir), 0);
    std::vector<std::string> outMaps = lines(readAll(dir / "mapBubble.csv"));
    std::vector<std::string> outLevels = lines(readAll(dir / "chapterConfig.csv"));
    std::vector<std::string> shippedMaps = lines(readAll(kSource / "data/mapBubble.csv"));
    ASSERT_EQ(outMaps.size(), shippedMaps.size());
    EXPECT_EQ(outMaps[5], maps[5]);
    EXPECT_EQ(outLevels[5], levels[5]);
    // Every other level is generated as before.
    for (size_t i = 0; i < outMaps.size(); ++i) {
        // Comparing with the shipped rows shows that taking level 5 by hand does not shift what is
        // generated for the levels after it.
        if (i != 5) {
            EXPECT_EQ(outMaps[i], shippedMaps[i]) << "row " << i;
        }
    }
}

TEST_F(Levelgen, FaultyDesignsStopWithAnErrorAndWriteNothing) {
    struct Case {
        const char* name;
        const char* design;
    };
    // Naming Case in the first element fixes the type of the list; the plain braces after it
    // convert to it.
    for (Case c : {Case{"unknown_line", "seed 1\nchapter 1 colours=3\nfrobnicate 3\n"},
                   {"unknown_key", "chapter 1 colours=3 speed=9\n"},
                   {"no_colours", "chapter 1 rows=6-8\n"},
                   {"too_few_rows", "chapter 1 colours=3 rows=4-6\n"},
                   {"chapter_gap", "chapter 1 colours=3\nchapter 3 colours=3\n"},
                   {"hand_level_missing", "chapter 1 colours=3\nhand 4\n"},
                   {"no_chapters", "seed 4\n"}}) {
        fs::path dir = scratch(std::string("faulty_") + c.name);
        writeAll(dir / "design.txt", c.design);
        // This folder is not created here, so a table found in it can only come from the tool.
        fs::path out = dir / "out";
        EXPECT_NE(run(dir / "design.txt", out), 0) << c.name;
        EXPECT_FALSE(fs::exists(out / "mapBubble.csv")) << c.name;
    }
}

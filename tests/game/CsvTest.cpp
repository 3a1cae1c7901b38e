// CSV tables: the cell reader, the writer's quoting, records by column position.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FileCSV.h"
#include "SubChapterData.h"
#include "engine/resources/FileUtil.h"

namespace {

using Rows = std::vector<FileCSV::Row>;

// The length is passed along with the pointer, so a text may hold a NUL and the reader itself
// decides where to stop.
Rows parse(const std::string& text) {
    FileCSV table;
    table.ParseText(text.c_str(), text.size());
    return table.rows;
}

TEST(CsvRead, Cells) {
    struct Case {
        const char* what;
        // A std::string, not a plain pointer, because one case carries a NUL inside its 9 bytes; a
        // literal alone would be cut there.
        std::string text;
        Rows rows;
    };
    const Case cases[] = {
        {"plain", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        {"no final line feed", "a,b", {{"a", "b"}}},
        {"carriage returns dropped", "a\r,b\r\n", {{"a", "b"}}},
        {"leading blank dropped, trailing kept", " b,a \n", {{"b", "a "}}},
        {"tab before a cell dropped", "\tx\n", {{"x"}}},
        {"doubled quote inside quotes", "\"x\"\"y\"\n", {{"x\"y"}}},
        {"comma inside quotes", "\"a,b\",c\n", {{"a,b", "c"}}},
        {"line break inside quotes", "\"a\nb\",c\n", {{"a\nb", "c"}}},
        {"text before the opening quote dropped", "ab\"cd\"\n", {{"cd"}}},
        {"text after the closing quote kept", "\"cd\"ef\n", {{"cdef"}}},
        {"blank kept inside quotes", "\" a \"\n", {{" a "}}},
        {"empty cells", ",,\n", {{"", "", ""}}},
        {"trailing comma on the last line creates no cell", "a,", {{"a"}}},
        {"blank line in the middle is a one-cell row", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"two final line feeds add a one-cell row", "a\n\n", {{"a"}, {""}}},
        {"reading stops at a NUL", std::string("a,b\n\0c,d\n", 9), {{"a", "b"}}},
        {"rows of different lengths", "a\nb,c,d\n", {{"a"}, {"b", "c", "d"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.text), c.rows) << c.what;
    }
}

TEST(CsvRead, LongCellsAreReadWhole) {
    std::string longCell(2000, 'x');
    // The odd character marks position 1024, so text lost, doubled or shifted around there shows
    // up as a difference.
    longCell[1023] = 'y';
    EXPECT_EQ(parse(longCell + "," + longCell + "\n"), (Rows{{longCell, longCell}}));
    // The quoted form is checked too, here ended by the end of the text and not by a line feed.
    EXPECT_EQ(parse("\"" + longCell + "\""), (Rows{{longCell}}));
}

TEST(CsvWrite, QuotesOnlyWhereNeeded) {
    FileCSV table;
    // Blank, quote, comma, tab and line feed bring on quoting; a carriage return does not. The
    // empty last cell leaves a comma at the end of the line, and the row without cells becomes a
    // blank line.
    table.rows = {{"plain", "a b", "x\"y", "1,2", "tab\there", "line\nbreak", "cr\r", ""}, {}, {"z"}};
    EXPECT_EQ(table.ToText(),
              "plain,\"a b\",\"x\"\"y\",\"1,2\",\"tab\there\",\"line\nbreak\",cr\r,\n\nz\n");
}

TEST(CsvWrite, RoundTripsThroughAFile) {
    std::string path = std::string(ORBFLICK_BINARY_DIR) + "/csv_round_trip.csv";
    // The cells cover what quoting must preserve: blanks at either end, quotes, commas, line
    // breaks, a cell of nothing but quotes and an empty first cell.
    Rows rows = {{"a b", "q\"uote", "\"\"", "1,2,3,", " lead", "trail "},
                 {std::string(2000, 'w'), "multi\nline\ncell", "x"},
                 {"", "only"}};
    {
        // The inner block ends the table's life before the file is read back; the write happens in
        // its destructor, not in Update.
        FileCSV table(path.c_str());
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                ASSERT_TRUE(table.Update(r, c, rows[r][c].c_str()));
            }
        }
        EXPECT_TRUE(table.modified);
    }  // written as the table goes away
    FileCSV back;
    ASSERT_TRUE(back.ReadFile(path.c_str()));
    EXPECT_EQ(back.rows, rows);
    // Reading sets the file name but leaves modified false, so a table that was just read does not
    // count as changed.
    EXPECT_FALSE(back.modified);
    EXPECT_EQ(back.fileName, path);
}

TEST(CsvTable, UpdateGrowsTheTable) {
    FileCSV table;
    // A null text is refused, and the table and its modified flag stay as they were.
    EXPECT_FALSE(table.Update(0, 0, nullptr));
    EXPECT_FALSE(table.modified);
    // Writing to row 2, column 1 of an empty table first adds rows 0 and 1 without cells, then
    // pads row 2 with an empty cell 0.
    EXPECT_TRUE(table.Update(2, 1, "v"));
    EXPECT_EQ(table.rows, (Rows{{}, {}, {"", "v"}}));
    EXPECT_TRUE(table.modified);
    table.modified = false;  // nowhere to write
}

TEST(CsvRecords, RowsToRecords) {
    FileCSV table;
    // A record takes nine cells by position, so the tenth, "extra", is ignored. Number lists read
    // the same with or without a comma at the end: "30,33," and "30,1" both give two numbers.
    table.rows = parse("header\n1,2,\"30,33,\",1000,10,\"30,1\",2000,20,,extra\n7,1,7,0,0,,0,0,\n");
    std::vector<SubChapterData> out;
    ASSERT_TRUE(table.GetTable(out, 1));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].smallID, 1);
    EXPECT_EQ(out[0].largeID, 2);
    EXPECT_EQ(out[0].strengthItems, (std::vector<int>{30, 33}));
    EXPECT_EQ(out[0].twoStarProps, (std::vector<int>{30, 1}));
    EXPECT_EQ(out[0].threeStarGold, 20);
    EXPECT_TRUE(out[0].threeStarProps.empty());
    // A list of one number needs no quotes, as it holds no comma.
    EXPECT_EQ(out[1].strengthItems, (std::vector<int>{7}));

    std::vector<SubChapterData> none;
    EXPECT_TRUE(table.GetTable(none, 3));  // past the end: nothing read
    EXPECT_TRUE(none.empty());
}

TEST(CsvRecords, ShortRowOrBlankLineStopsTheRead) {
    // The second record is bad in both texts: four cells in the first, a blank line, read as one
    // cell, in the second. The good record after it must not be read either.
    for (std::string text : {std::string("h\n1,1,,5,5,,6,6,\n2,1,,5\n3,1,,5,5,,6,6,\n"),
                             std::string("h\n1,1,,5,5,,6,6,\n\n3,1,,5,5,,6,6,\n")}) {
        FileCSV table;
        table.ParseText(text.c_str(), text.size());
        std::vector<SubChapterData> out;
        EXPECT_FALSE(table.GetTable(out, 1)) << text;
        ASSERT_EQ(out.size(), 1u) << text;  // records before the failing row stay
        EXPECT_EQ(out[0].smallID, 1);
    }
}

// A fault is reported by the file's line, which a quoted cell holding line breaks moves on.
TEST(CsvRecords, CheckNamesTheLineOfTheFirstFault) {
    std::string dir = testing::TempDir();
    struct Case {
        const char* text;
        const char* error;  // empty: the table passes
    };
    const Case cases[] = {
        {"h\n1,1,,5,5,,6,6,\n2,1,\"4,\n5,\",5,5,,6,6,\n", ""},
        {"h\n1,1,,5,5,,6,6,\n2,1,\"4,\n5,\",5,5,,6,6,\n0,1,,5,5,,6,6,\n", "t.csv:5: smallID is 0"},
        {"h\n1,1,\"a\n\nb\"\n", "t.csv:2: 3 cells where a row has 9"},
        {"h\n1,1,,5,5,,6,6,\n\n", "t.csv:3: 1 cells where a row has 9"},
        {"", "t.csv:1: the file is empty"},
        {"h\n", "t.csv:2: no rows after the header"},
        {"h", "t.csv:2: no rows after the header"},
    };
    for (const Case& c : cases) {
        // Binary mode writes the line feeds unchanged. Each case overwrites the same file, which
        // must be closed before the check reads it.
        FILE* f = std::fopen((dir + "t.csv").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(c.text, f);
        std::fclose(f);
        std::string error;
        // An empty string means the row is good; other text becomes the end of the error, after
        // the path and line.
        auto fault = [](const SubChapterData& row) {
            return row.smallID < 1 ? "smallID is " + std::to_string(row.smallID) : std::string();
        };
        bool passes = FileCSV::CheckCsvFile<SubChapterData>((dir + "t.csv").c_str(), 1, fault, error);
        EXPECT_EQ(passes, *c.error == '\0') << c.text;
        if (!passes) {
            EXPECT_EQ(error, dir + c.error) << c.text;
        }
    }
}

TEST(CsvRecords, WriteAndReadBackRecords) {
    std::string path = std::string(ORBFLICK_BINARY_DIR) + "/csv_records.csv";
    SubChapterData a;
    a.smallID = 1;
    a.largeID = 1;
    a.strengthItems = {30, 33};
    a.twoStarScore = 1000;
    a.threeStarProps = {30, 1, 31, 2};
    SubChapterData b;
    b.smallID = 2;
    b.largeID = 3;
    b.twoStarProps = {7};
    std::vector<SubChapterData> records = {a, b};
    // The 1 asks for one row ahead of the records, which is why the raw table has three rows for
    // two records.
    ASSERT_TRUE(FileCSV::WriteCsvFile(path.c_str(), records, 1));

    FileCSV raw;
    ASSERT_TRUE(raw.ReadFile(path.c_str()));
    ASSERT_EQ(raw.rows.size(), 3u);
    EXPECT_EQ(raw.rows[0], FileCSV::Row{""});  // the header row is written empty
    // The writer puts a comma after each number of a list, the last included, and the reader
    // accepts that.
    EXPECT_EQ(raw.rows[1][2], "30,33,");

    std::vector<SubChapterData> back;
    ASSERT_TRUE(FileCSV::ReadCsvFile(path.c_str(), back, 1));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].strengthItems, a.strengthItems);
    EXPECT_EQ(back[0].threeStarProps, a.threeStarProps);
    EXPECT_EQ(back[0].twoStarScore, 1000);
    EXPECT_EQ(back[1].largeID, 3);
    EXPECT_EQ(back[1].twoStarProps, b.twoStarProps);
    EXPECT_TRUE(back[1].strengthItems.empty());

    EXPECT_FALSE(FileCSV::ReadCsvFile("no/such.csv", back, 1));
    EXPECT_FALSE(FileCSV::ReadCsvFile("", back, 1));
    // The writer does not create a missing folder; it reports failure.
    EXPECT_FALSE(FileCSV::WriteCsvFile((std::string(ORBFLICK_BINARY_DIR) + "/no_dir/x.csv").c_str(), records, 0));
}

}  // namespace

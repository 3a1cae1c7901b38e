// A CSV text read into cells and into both record kinds the game keeps in CSV files (small
// levels and level maps). The cells must survive writing and reading back.
#include "FileCSV.h"
#include "FuzzInput.h"
#include "LeveMapData.h"
#include "SubChapterData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FileCSV table;
    table.ParseText(reinterpret_cast<const char*>(data), size);
    std::vector<SubChapterData> levels;
    table.GetTable(levels, 1);
    std::vector<LeveMapData> maps;
    table.GetTable(maps, 1);

    FileCSV again;
    std::string text = table.ToText();
    again.ParseText(text.data(), text.size());
    FUZZ_CHECK(again.rows == table.rows);
    table.modified = false;
    again.modified = false;
    return 0;
}

// The variant table parsing arbitrary text; what it holds must print as JSON it can read back
// to the same text.
#include "FuzzInput.h"
#include "Table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text = fuzzText(data, size);
    Table::tagTable table;
    if (!table.Parse(text.c_str())) return 0;
    std::string printed = table.toString();
    // A text holding nothing (true, false or null alone) prints as nothing, which is no JSON.
    if (table.GetValueType() == Table::TYPE_NONE) {
        FUZZ_CHECK(printed.empty());
        return 0;
    }
    Table::tagTable again;
    FUZZ_CHECK(again.Parse(printed.c_str()));
    FUZZ_CHECK(again.toString() == printed);
    Table::tagTable copy(table);
    FUZZ_CHECK(copy.toString() == printed);
    return 0;
}

/*
 * Turns comma-separated text into rows of string cells and back. ParseText walks the text once,
 * gathering a cell in pending and storing it at each separator, while rowLines records where rows
 * begin for error messages. Update marks the table modified, and a table still marked when
 * destroyed is written to fileName.
 */
#include "FileCSV.h"

#include "JsonUtil.h"
#include "engine/resources/FileUtil.h"

FileCSV::FileCSV(const char* path) : fileName(path ? path : "") {}

FileCSV::~FileCSV() {
    if (modified) {
        WriteFile();
    }
}

// On an empty table, Update(2, 1, "x") makes rows 0 and 1 without cells and row 2 with two cells;
// GetRecord refuses the rows without cells.
bool FileCSV::Update(size_t row, size_t column, const char* text) {
    if (text == nullptr) {
        return false;
    }
    if (rows.size() <= row) {
        rows.resize(row + 1);
    }
    if (rows[row].size() <= column) {
        rows[row].resize(column + 1);
    }
    rows[row][column] = text;
    modified = true;
    return true;
}

namespace {

// Cell (r, c), created with every missing row and cell before it.
std::string& cellAt(std::vector<FileCSV::Row>& rows, size_t r, size_t c) {
    if (rows.size() <= r) {
        rows.resize(r + 1);
    }
    if (rows[r].size() <= c) {
        rows[r].resize(c + 1);
    }
    return rows[r][c];
}

}  // namespace

void FileCSV::ParseText(const char* text, size_t length) {
    rows.clear();
    rowLines.assign(1, 1);
    size_t line = 1;  // of the text, counting line breaks inside quoted cells too
    size_t r = 0, c = 0;
    int quotes = 0;       // quote characters seen in the current cell
    std::string pending;  // characters of the current cell not yet stored
    for (size_t i = 0; i < length && text[i] != '\0'; ++i) {
        char ch = text[i];
        switch (ch) {
            case '\r':
                break;
            case '"':
                ++quotes;
                // The count's parity tells whether the cell is inside quotes. For "a""b" the first
                // quote opens, the second closes, the third reopens and adds one quote character,
                // and the fourth closes, giving a"b.
                if (quotes == 1) {
                    pending.clear();  // text before the opening quote is dropped
                } else if (quotes % 2 == 1) {
                    pending += '"';  // the second of a doubled quote
                }
                break;
            case ',':
            case '\n':
                if (ch == '\n') {
                    ++line;
                }
                if (quotes % 2 == 1) {
                    pending += ch;
                    break;
                }
                // Runs for an empty cell too, so a,,b gives three cells.
                cellAt(rows, r, c) += pending;
                pending.clear();
                quotes = 0;
                if (ch == ',') {
                    ++c;
                } else {
                    ++r;
                    c = 0;
                    rowLines.push_back(line);
                }
                break;
            case ' ':
            case '\t':
                // Blanks after a closing quote are kept, because the quote count is no longer 0.
                if (quotes == 0 && pending.empty()) {
                    break;  // leading blank of an unquoted cell
                }
                pending += ch;
                break;
            default:
                pending += ch;
                break;
        }
    }
    if (!pending.empty()) {
        cellAt(rows, r, c) += pending;
    }
    // A final line break has pushed the start of a row that never came; this trims it.
    rowLines.resize(rows.size());
}

size_t FileCSV::lineOfRow(size_t row) const {
    if (row < rowLines.size()) {
        return rowLines[row];
    }
    return rowLines.empty() ? row + 1 : rowLines.back() + (row - (rowLines.size() - 1));
}

bool FileCSV::ReadFile(const char* path) {
    std::string text;
    if (!JsonUtil::readWholeFile(path, text)) {
        return false;
    }
    ParseText(text.c_str(), text.size());
    // Later writes go back to this path. A failed read returns earlier and leaves the table as it
    // was.
    fileName = path;
    modified = false;
    return true;
}

std::string FileCSV::ToText() const {
    std::string out;
    for (const Row& row : rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c > 0) {
                out += ',';
            }
            const std::string& cell = row[c];
            // Blanks force quotes because ParseText would drop leading ones from an unquoted cell.
            if (cell.find_first_of("\t\n \",") == std::string::npos) {
                out += cell;
                continue;
            }
            out += '"';
            for (char ch : cell) {
                if (ch == '"') {
                    out += '"';
                }
                out += ch;
            }
            out += '"';
        }
        // A row without cells becomes a blank line, which reads back as one empty cell.
        out += '\n';
    }
    return out;
}

// Leaves modified set, so the destructor would write again; WriteCsvFile clears the flag itself
// for that reason.
bool FileCSV::WriteFile() const {
    if (fileName.empty()) {
        return false;
    }
    return FileUtil::writeFile(fileName, ToText());
}

#pragma once
// A comma-separated table in memory, and typed records read from and written to its rows.
//
// Records are bound by position through their field list (TForEach.h): field N is column N - 1.
// Reading: carriage returns are dropped everywhere; a cell may be quoted, and then holds commas
// and line breaks, with a doubled quote for one quote; leading blanks of an unquoted cell are
// dropped, trailing ones kept; a final line break adds no row, but a blank line is a row with one
// empty cell. Writing quotes a cell that holds a tab, line feed, space, quote or comma.
#include <string>
#include <vector>

#include "StringUtil.h"
#include "TForEach.h"

class FileCSV {
public:
    using Row = std::vector<std::string>;

    // An empty table named `path` (empty if null); the file is not read.
    explicit FileCSV(const char* path = nullptr);
    // Writes the table to its file when it was modified.
    ~FileCSV();
    FileCSV(const FileCSV&) = delete;
    FileCSV& operator=(const FileCSV&) = delete;

    // Sets cell (row, column), growing the table as needed; false for a null text.
    bool Update(size_t row, size_t column, const char* text);

    // The record in row `r`; false for a row without cells or one too short for the record.
    template <BoundRecord T>
    bool GetRecord(size_t r, T& record) const {
        if (r >= rows.size() || rows[r].empty()) {
            return false;
        }
        StringUtil::TStrToNumber reader{rows[r]};
        return forEachField(record, reader);
    }

    // Records from rows `startRow` to the last, appended to `out`. Stops with false at a row
    // without cells or one too short for the record; records before it stay in `out`.
    template <BoundRecord T>
    bool GetTable(std::vector<T>& out, size_t startRow) const {
        for (size_t r = startRow; r < rows.size(); ++r) {
            T record{};
            if (!GetRecord(r, record)) {
                return false;
            }
            out.push_back(std::move(record));
        }
        return true;
    }

    // Whether the file at `path` holds at least one record from `startRow` on, every row of it
    // reading completely as a T that `rowFault` finds nothing wrong with (it returns what is wrong,
    // or an empty text). Otherwise `error` is "path:line: what is wrong", the first fault found.
    template <BoundRecord T, class RowFault>
    static bool CheckCsvFile(const char* path, size_t startRow, RowFault rowFault, std::string& error) {
        FileCSV table;
        if (!table.ReadFile(path)) {
            error = std::string(path) + ": cannot be read";
            return false;
        }
        if (table.rows.size() <= startRow) {
            error = std::string(path) + ":" + std::to_string(table.lineOfRow(table.rows.size())) +
                    (table.rows.empty() ? ": the file is empty" : ": no rows after the header");
            return false;
        }
        const size_t columns = fieldCount<T>;
        for (size_t r = startRow; r < table.rows.size(); ++r) {
            T record{};
            std::string fault;
            if (!table.GetRecord(r, record)) {
                fault = std::to_string(table.rows[r].size()) + " cells where a row has " + std::to_string(columns);
            } else {
                fault = rowFault(record);
            }
            if (!fault.empty()) {
                error = std::string(path) + ":" + std::to_string(table.lineOfRow(r)) + ": " + fault;
                return false;
            }
        }
        return true;
    }

    // Record i into row startRow + i, one cell per field.
    template <BoundRecord T>
    bool UpdateTable(const std::vector<T>& records, size_t startRow) {
        for (size_t i = 0; i < records.size(); ++i) {
            Row cells;
            StringUtil::TNumberToStr writer{cells};
            if (!forEachField(records[i], writer)) {
                return false;
            }
            if (cells.empty()) {
                Update(startRow + i, 0, "");
            }
            for (size_t c = 0; c < cells.size(); ++c) {
                Update(startRow + i, c, cells[c].c_str());
            }
        }
        if (rows.size() < startRow) {
            rows.resize(startRow);  // rows before the start exist, empty
            modified = true;
        }
        return true;
    }

    // Reads a file (resource search path) and its records from `startRow`.
    template <BoundRecord T>
    static bool ReadCsvFile(const char* path, std::vector<T>& out, size_t startRow) {
        FileCSV table;
        if (!table.ReadFile(path)) {
            return false;
        }
        return table.GetTable(out, startRow);
    }

    // Writes records from `startRow` into a new file at `path` (used unchanged).
    template <BoundRecord T>
    static bool WriteCsvFile(const char* path, const std::vector<T>& records, size_t startRow) {
        FileCSV table(path);
        if (!table.UpdateTable(records, startRow)) {
            table.modified = false;
            return false;
        }
        bool ok = !table.modified || table.WriteFile();
        table.modified = false;
        return ok;
    }

    // Replaces the cells with those of the text (up to its end or a NUL byte).
    void ParseText(const char* text, size_t length);
    // Reads the whole file into fresh cells, names the table after it and clears `modified`.
    bool ReadFile(const char* path);
    // Writes the cells to `fileName`; false on any short write.
    bool WriteFile() const;
    // The text form WriteFile produces.
    std::string ToText() const;

    // The line of the text (from 1) where row `row` begins, as ParseText found it; past the
    // parsed rows, or for rows made by Update, the lines are counted on one per row.
    size_t lineOfRow(size_t row) const;

    std::vector<Row> rows;
    std::vector<size_t> rowLines;  // ParseText's start line of each row
    std::string fileName;
    bool modified = false;
};

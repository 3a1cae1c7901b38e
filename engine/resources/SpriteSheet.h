#pragma once
// The contents of a sprite-sheet .plist: which picture, and the named rectangles in it.
#include <string>
#include <vector>

struct SheetFrameRecord {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  // rectangle in the picture, pixels, origin top-left
    float offsetX = 0, offsetY = 0;           // centre offset of the trimmed rect, pixels, y up
    int sourceWidth = 0, sourceHeight = 0;    // untrimmed size, pixels
};

struct SpriteSheet {
    std::string texture;                  // picture name as written in the sheet
    std::vector<SheetFrameRecord> frames;  // in document order (a repeated name: the last one, in the first's place)

    // Reads a sheet from the XML of its property list, straight from the document's tokens (no
    // tree of values is built); false with `error` set when it is not a property list, a required
    // key is missing or a rectangle is empty.
    static bool parse(const std::string& xml, SpriteSheet& out, std::string& error);
};

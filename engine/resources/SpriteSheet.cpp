#include "engine/resources/SpriteSheet.h"

#include "engine/resources/Plist.h"

#include <cmath>

namespace {
// A pixel measure as a whole number; false for NaN and for values no picture can have.
bool pixels(double value, int& out) {
    if (!std::isfinite(value) || value < -1e8 || value > 1e8) return false;
    out = int(value);
    return true;
}
}  // namespace

bool SpriteSheet::read(const PlistValue& root, SpriteSheet& out, std::string& error) {
    out = SpriteSheet();
    if (!root.isDict()) {
        error = "a sheet is a <dict>";
        return false;
    }
    out.texture = root["texture"].text();
    if (out.texture.empty()) {
        error = "no \"texture\"";
        return false;
    }
    const PlistValue& frames = root["frames"];
    if (!frames.isDict()) {
        error = "no \"frames\" <dict>";
        return false;
    }
    for (const std::string& name : frames.keys()) {
        const PlistValue& entry = frames[name];
        for (const char* key : {"x", "y", "width", "height"}) {
            if (entry[key].kind() != PlistValue::Kind::Integer && entry[key].kind() != PlistValue::Kind::Real) {
                error = "frame \"" + name + "\" has no \"" + key + "\"";
                return false;
            }
        }
        SheetFrameRecord frame;
        frame.name = name;
        bool sized = pixels(entry["x"].number(), frame.x) && pixels(entry["y"].number(), frame.y) &&
                     pixels(entry["width"].number(), frame.width) &&
                     pixels(entry["height"].number(), frame.height);
        if (!sized || frame.width <= 0 || frame.height <= 0 || frame.x < 0 || frame.y < 0) {
            error = "frame \"" + name + "\" has an empty or negative rectangle";
            return false;
        }
        double offsetX = entry["offsetX"].number(), offsetY = entry["offsetY"].number();
        if (!pixels(entry["sourceWidth"].number(frame.width), frame.sourceWidth) ||
            !pixels(entry["sourceHeight"].number(frame.height), frame.sourceHeight) ||
            !std::isfinite(offsetX) || !std::isfinite(offsetY) || std::fabs(offsetX) > 1e8 ||
            std::fabs(offsetY) > 1e8) {
            error = "frame \"" + name + "\" has a size or offset out of range";
            return false;
        }
        frame.offsetX = float(offsetX);
        frame.offsetY = float(offsetY);
        out.frames.push_back(frame);
    }
    return true;
}

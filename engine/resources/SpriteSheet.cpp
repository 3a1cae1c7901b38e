#include "engine/resources/SpriteSheet.h"

#include "engine/resources/Plist.h"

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
        frame.x = int(entry["x"].number());
        frame.y = int(entry["y"].number());
        frame.width = int(entry["width"].number());
        frame.height = int(entry["height"].number());
        if (frame.width <= 0 || frame.height <= 0 || frame.x < 0 || frame.y < 0) {
            error = "frame \"" + name + "\" has an empty or negative rectangle";
            return false;
        }
        frame.offsetX = float(entry["offsetX"].number());
        frame.offsetY = float(entry["offsetY"].number());
        frame.sourceWidth = int(entry["sourceWidth"].number(frame.width));
        frame.sourceHeight = int(entry["sourceHeight"].number(frame.height));
        out.frames.push_back(frame);
    }
    return true;
}

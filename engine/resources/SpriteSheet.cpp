#include "engine/resources/SpriteSheet.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/resources/Plist.h"

namespace {
// A pixel measure as a whole number; false for NaN and for values no picture can have.
bool pixels(double value, int& out) {
    if (!std::isfinite(value) || value < -1e8 || value > 1e8) return false;
    out = int(value);
    return true;
}

using Kind = PlistToken::Kind;

// The keys of a frame's <dict> that a sheet reads, in the order of `kFrameKeys`.
enum FrameKey { X, Y, Width, Height, OffsetX, OffsetY, SourceWidth, SourceHeight, kFrameKeyCount };
constexpr const char* kFrameKeys[kFrameKeyCount] = {"x",       "y",       "width",       "height",
                                                    "offsetX", "offsetY", "sourceWidth", "sourceHeight"};

// One frame: `entry` is the token its value starts at (a <dict> unless the sheet is damaged).
bool readFrame(const PlistDocument& doc, std::size_t entry, SheetFrameRecord& frame, std::string& error) {
    // Where each key's value starts (0: missing); a repeated key: the last one counts.
    std::size_t at[kFrameKeyCount] = {};
    if (doc.tokens[entry].kind == Kind::DictBegin) {
        for (std::size_t i = entry + 1; doc.tokens[i].kind != Kind::DictEnd; i = doc.skip(i + 1)) {
            const std::string_view key = doc.text(doc.tokens[i]);
            for (int k = 0; k < kFrameKeyCount; ++k)
                if (key == kFrameKeys[k]) at[k] = i + 1;
        }
    }
    // A value as the property list's own reading of it: a number, a string parsed, 0/1.
    auto value = [&](int key, double fallback) {
        if (!at[key]) return fallback;
        const PlistToken& token = doc.tokens[at[key]];
        if (token.kind == Kind::Integer || token.kind == Kind::Real) return token.number;
        return PlistValue::from(doc, at[key]).number(fallback);
    };
    for (int key : {X, Y, Width, Height}) {
        const Kind kind = at[key] ? doc.tokens[at[key]].kind : Kind::DictEnd;
        if (kind != Kind::Integer && kind != Kind::Real) {
            error = "frame \"" + frame.name + "\" has no \"" + kFrameKeys[key] + "\"";
            return false;
        }
    }
    bool sized = pixels(value(X, 0), frame.x) && pixels(value(Y, 0), frame.y) && pixels(value(Width, 0), frame.width) &&
                 pixels(value(Height, 0), frame.height);
    if (!sized || frame.width <= 0 || frame.height <= 0 || frame.x < 0 || frame.y < 0) {
        error = "frame \"" + frame.name + "\" has an empty or negative rectangle";
        return false;
    }
    double offsetX = value(OffsetX, 0), offsetY = value(OffsetY, 0);
    if (!pixels(value(SourceWidth, frame.width), frame.sourceWidth) ||
        !pixels(value(SourceHeight, frame.height), frame.sourceHeight) || !std::isfinite(offsetX) ||
        !std::isfinite(offsetY) || std::fabs(offsetX) > 1e8 || std::fabs(offsetY) > 1e8) {
        error = "frame \"" + frame.name + "\" has a size or offset out of range";
        return false;
    }
    frame.offsetX = float(offsetX);
    frame.offsetY = float(offsetY);
    return true;
}

// A name given twice: the last frame of that name, in the first one's place.
void keepLastOfEachName(std::vector<SheetFrameRecord>& frames) {
    std::vector<std::size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return frames[a].name < frames[b].name; });
    std::vector<bool> dropped(frames.size(), false);
    bool any = false;
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (frames[order[i]].name != frames[order[i - 1]].name) continue;
        // order[i] is later in the document than order[i - 1] (a stable sort).
        frames[order[i - 1]] = frames[order[i]];
        dropped[order[i]] = true;
        order[i] = order[i - 1];   // a third of the name lands in the first one's place too
        any = true;
    }
    if (!any) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (dropped[i]) continue;
        if (kept != i) frames[kept] = std::move(frames[i]);
        ++kept;
    }
    frames.resize(kept);
}
}  // namespace

bool SpriteSheet::parse(const std::string& xml, SpriteSheet& out, std::string& error) {
    out = SpriteSheet();
    PlistDocument doc;
    if (!PlistDocument::read(xml, doc, error)) return false;
    if (doc.tokens[0].kind != Kind::DictBegin) {
        error = "a sheet is a <dict>";
        return false;
    }
    std::size_t texture = 0, frames = 0;   // where their values start (0: missing; the last one counts)
    for (std::size_t i = 1; doc.tokens[i].kind != Kind::DictEnd; i = doc.skip(i + 1)) {
        const std::string_view key = doc.text(doc.tokens[i]);
        if (key == "texture") texture = i + 1;
        else if (key == "frames") frames = i + 1;
    }
    if (texture) out.texture = PlistValue::from(doc, texture).text();
    if (out.texture.empty()) {
        error = "no \"texture\"";
        return false;
    }
    if (!frames || doc.tokens[frames].kind != Kind::DictBegin) {
        error = "no \"frames\" <dict>";
        return false;
    }
    for (std::size_t i = frames + 1; doc.tokens[i].kind != Kind::DictEnd; i = doc.skip(i + 1)) {
        SheetFrameRecord frame;
        frame.name = doc.text(doc.tokens[i]);
        if (!readFrame(doc, i + 1, frame, error)) return false;
        out.frames.push_back(std::move(frame));
    }
    keepLastOfEachName(out.frames);
    return true;
}

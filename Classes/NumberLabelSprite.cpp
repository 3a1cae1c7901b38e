#include "NumberLabelSprite.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/SpriteFrame.h"

namespace {
// True when the format holds exactly one integer conversion ("%d" or "%i", no flags, width or
// length) and nothing else but literal text and "%%": anything else would make the digit frame
// names from the wrong arguments.
bool isDigitFormat(const std::string& format) {
    int conversions = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (i + 1 >= format.size()) return false;
        char c = format[++i];
        if (c == '%') continue;
        if (c != 'd' && c != 'i') return false;
        ++conversions;
    }
    return conversions == 1;
}

}  // namespace

// The ten digits of a format: their frame names, made once for every label that uses it, and
// the frames the cache gave for them, kept until the cache's frames change (scores are shown
// many times a second, each digit a frame).
struct NumberLabelSprite::DigitFrames {
    std::array<std::string, 10> names;
    std::array<SpriteFrame*, 10> frames{};
    std::uint64_t generation = 0;
    bool looked = false;

    // The frame of digit d, or null (and a log line, as Sprite::setFrameName gives) when the
    // cache has none of that name.
    SpriteFrame* frame(int d) {
        SpriteFrameCache& cache = SpriteFrameCache::instance();
        if (!looked || generation != cache.generation()) {
            for (std::size_t k = 0; k < frames.size(); ++k) frames[k] = cache.frame(names[k]);
            generation = cache.generation();
            looked = true;
        }
        SpriteFrame* found = frames[std::size_t(d)];
        if (!found) logLine("no sprite frame %s", names[std::size_t(d)].c_str());
        return found;
    }
};

namespace {
NumberLabelSprite::DigitFrames& digitFramesOf(const std::string& format) {
    static std::unordered_map<std::string, NumberLabelSprite::DigitFrames> known;
    auto [entry, added] = known.try_emplace(format);
    if (added) {
        for (int d = 0; d <= 9; ++d) {
            char frameName[NumberLabelSprite::kMaxFormatLength + 16];
            std::snprintf(frameName, sizeof frameName, format.c_str(), d);
            entry->second.names[std::size_t(d)] = frameName;
        }
    }
    return entry->second;
}
}  // namespace

NumberLabelSprite* NumberLabelSprite::create(const std::string& backgroundFile, const std::string& digitFormat,
                                             int digitSpacing) {
    auto* label = new NumberLabelSprite;
    if (!label->initWithBackground(backgroundFile, digitFormat, digitSpacing)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

NumberLabelSprite* NumberLabelSprite::create(const std::string& backgroundFile, const std::string& digitFormat,
                                             int value, int digitSpacing) {
    NumberLabelSprite* label = create(backgroundFile, digitFormat, digitSpacing);
    if (label) label->setValue(value);
    return label;
}

bool NumberLabelSprite::init() { return true; }

bool NumberLabelSprite::initWithBackground(const std::string& backgroundFile, const std::string& format,
                                           int spacing) {
    if (!initWithFile(backgroundFile)) return false;
    digitFormat = format.substr(0, kMaxFormatLength);
    if (!isDigitFormat(digitFormat)) {
        logLine("NumberLabelSprite: digit format \"%s\" needs exactly one %%d", digitFormat.c_str());
        digitFormat.clear();
    }
    digitSpacing = spacing;
    value = 0;
    return init();
}

void NumberLabelSprite::setValue(int v) {
    value = v;
    updateLabelDisplay();
}

void NumberLabelSprite::updateLabelDisplay() {
    if (value < 0 || digitFormat.empty()) {
        removeAllChildren(true);
        digitSprites.clear();
        return;
    }

    int digits[12];   // least significant first
    int count = 0;
    int rest = value;
    do {
        digits[count++] = rest % 10;
        rest /= 10;
    } while (rest > 0);

    if (!digitFrames) digitFrames = &digitFramesOf(digitFormat);

    // Scores change many times a second and floating scores' labels are reused: the digit
    // sprites of the last value are kept and show the new digits, the surplus ones (the last,
    // least significant) go and missing ones are added after the others, so the children stay
    // in the order of the digits, as if made anew.
    const bool own = children().size() == digitSprites.size() &&
                     std::equal(digitSprites.begin(), digitSprites.end(), children().begin());
    if (!own) {
        removeAllChildren(true);
        digitSprites.clear();
    }
    while (int(digitSprites.size()) > count) {
        removeChild(digitSprites.back(), true);
        digitSprites.pop_back();
    }

    // Most significant first, each tagged with its place (0 = units).
    Sprite* sprites[12];
    int shown = 0;
    float total = 0;
    for (int place = count; place-- > 0;) {
        SpriteFrame* frame = digitFrames->frame(digits[place]);
        const std::size_t at = std::size_t(count - 1 - place);
        Sprite* digit = nullptr;
        if (at < digitSprites.size()) {
            digit = digitSprites[at];
            digit->setTag(place);
            if (!frame) {
                digit->setVisible(false);
                continue;
            }
            digit->setDisplayFrame(frame);
            digit->setOpacity(255);
        } else {
            digit = Sprite::createWithFrame(frame);
            if (!digit) continue;
            addChild(digit, 0, place);
            digitSprites.push_back(digit);
        }
        digit->setVisible(false);
        sprites[shown++] = digit;
        total += digit->contentSize().width - static_cast<float>(digitSpacing);
    }

    Size background = contentSize();
    float x = (background.width - total) / 2;
    for (Sprite* digit : std::span<Sprite*>(sprites, std::size_t(shown))) {
        float advance = digit->contentSize().width - static_cast<float>(digitSpacing);
        digit->setPosition(x + advance / 2, background.height / 2);
        digit->setVisible(true);
        x += advance;
    }
}

void NumberLabelSprite::setOpacity(unsigned char opacity) {
    Sprite::setOpacity(opacity);
    for (Node* child : children()) child->setOpacity(opacity);
}

Rect NumberLabelSprite::digitsBox() const {
    Rect box;
    bool any = false;
    for (const Sprite* digit : digitSprites) {
        const Rect r = digit->localTransform().applyRect(Rect(0, 0, digit->contentSize().width, digit->contentSize().height));
        if (!any) {
            box = r;
            any = true;
            continue;
        }
        const float x0 = std::min(box.minX(), r.minX()), y0 = std::min(box.minY(), r.minY());
        const float x1 = std::max(box.maxX(), r.maxX()), y1 = std::max(box.maxY(), r.maxY());
        box = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    return box;
}

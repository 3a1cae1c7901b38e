#include "NumberLabelSprite.h"

#include <cstdio>
#include <vector>

#include "engine/base/Log.h"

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
    removeAllChildren(true);
    if (value < 0 || digitFormat.empty()) return;

    std::vector<int> digits;   // least significant first
    int rest = value;
    do {
        digits.push_back(rest % 10);
        rest /= 10;
    } while (rest > 0);

    // Most significant first, each tagged with its place (0 = units).
    std::vector<Sprite*> sprites;
    float total = 0;
    for (std::size_t place = digits.size(); place-- > 0;) {
        char frameName[kMaxFormatLength + 16];
        std::snprintf(frameName, sizeof frameName, digitFormat.c_str(), digits[place]);
        Sprite* digit = Sprite::createWithFrameName(frameName);
        if (!digit) continue;
        digit->setVisible(false);
        addChild(digit, 0, static_cast<int>(place));
        sprites.push_back(digit);
        total += digit->contentSize().width - static_cast<float>(digitSpacing);
    }

    Size background = contentSize();
    float x = (background.width - total) / 2;
    for (Sprite* digit : sprites) {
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

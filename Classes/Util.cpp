/*
 * Gathers stateless helpers for text, compressed data, buttons, guide markers and fitting nodes to
 * a space. The text filler and the inflater work on plain memory, and the inflated buffer belongs
 * to the caller. The button builders turn null names into empty strings and return null when a
 * piece cannot be made, so callers must check the result. The last two helpers change a node in
 * place from its measured size.
 */
#include "Util.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <zlib.h>

#include "GameConfig.h"
#include "GameMenuItemSprite.h"
#include "UIGameMenuButton.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/resources/AnimationCache.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

char* Util::itoa(int value, char* buffer, int /*base*/) {
    // The longest result, "-2147483648", has 11 characters, which with the terminator fills
    // exactly 12 bytes.
    std::snprintf(buffer, 12, "%d", value);
    return buffer;
}

std::string Util::fillFormat(const std::string& format, char mark, const std::vector<std::string>& values,
                             bool keepSurplus) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            // With mark 'd' and the single value "3", "%d/%d 100%%" becomes "3/ 100%", or "3/%d
            // 100%" when keepSurplus is set. A surplus placeholder that is kept falls through and
            // is copied one character at a time.
            if (format[i + 1] == mark && (next < values.size() || !keepSurplus)) {
                if (next < values.size()) out += values[next++];
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

unsigned char* Util::ungzip(const unsigned char* bytes, size_t length, size_t* outLength) {
    if (outLength != nullptr) {
        *outLength = 0;
    }
    if (bytes == nullptr || length == 0) {
        return nullptr;
    }
    z_stream stream;
    // The zeroed fields make zlib use its default allocator and see no input yet while it
    // initialises.
    std::memset(&stream, 0, sizeof stream);
    // 15 window bits plus 32: detect a gzip or a zlib header.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        return nullptr;
    }
    // The first guess is four times the input, between 4096 bytes and the cap: 1000 bytes of input
    // get 4096, 10000 get 40000.
    size_t capacity = length * 4 < 4096 ? 4096 : length * 4;
    if (capacity > kMaxInflatedSize) {
        capacity = kMaxInflatedSize;
    }
    unsigned char* out = static_cast<unsigned char*>(std::malloc(capacity));
    if (out == nullptr) {
        inflateEnd(&stream);
        return nullptr;
    }
    stream.next_in = const_cast<Bytef*>(bytes);
    stream.avail_in = static_cast<uInt>(length);
    size_t produced = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        // Room is added only once the buffer is full, so inflate is never called without output
        // space. The size doubles up to the cap; a stream still unfinished there leaves the loop
        // with a status other than Z_STREAM_END and is refused below.
        if (produced == capacity) {
            if (capacity >= kMaxInflatedSize) {
                break;  // would exceed the cap
            }
            size_t bigger = capacity * 2 > kMaxInflatedSize ? kMaxInflatedSize : capacity * 2;
            unsigned char* grown = static_cast<unsigned char*>(std::realloc(out, bigger));
            // A failed realloc leaves the old block valid, so `out` is kept and freed after the
            // loop.
            if (grown == nullptr) {
                break;
            }
            out = grown;
            capacity = bigger;
        }
        // The output pointer is worked out afresh each round because realloc may have moved the
        // buffer.
        stream.next_out = out + produced;
        stream.avail_out = static_cast<uInt>(capacity - produced);
        status = inflate(&stream, Z_NO_FLUSH);
        produced = capacity - stream.avail_out;
        if (status != Z_OK && status != Z_STREAM_END) {
            break;  // corrupt data, or Z_BUF_ERROR: the input ended before the stream did
        }
    }
    inflateEnd(&stream);
    // Every early exit from the loop ends up here, so a partial result is never handed out and
    // outLength keeps the 0 set at the start.
    if (status != Z_STREAM_END) {
        std::free(out);
        return nullptr;
    }
    if (outLength != nullptr) {
        *outLength = produced;
    }
    return out;
}

Menu* Util::createMenuByFrameName(const char* normalFrame, const char* pressedFrame,
                                  Callback<Ref*> handler, int touchPriority) {
    Sprite* normal = Sprite::createWithFrameName(normalFrame ? normalFrame : "");
    Sprite* pressed = Sprite::createWithFrameName(pressedFrame ? pressedFrame : "");
    if (normal == nullptr || pressed == nullptr) {
        return nullptr;
    }
    GameMenuItemSprite* item = GameMenuItemSprite::create(normal, pressed, handler);
    if (item == nullptr) {
        return nullptr;
    }
    Menu* menu = Menu::create({item});
    if (menu != nullptr) {
        menu->setTouchPriority(touchPriority);
    }
    return menu;
}

ToggleItem* Util::createToggleMenuItemByFrameName(const char* firstFrame, const char* secondFrame,
                                                  Callback<Ref*> handler) {
    MenuItem* states[2] = {nullptr, nullptr};
    const char* frames[2] = {firstFrame ? firstFrame : "", secondFrame ? secondFrame : ""};
    // Each state gets two separate sprites of the same frame, one for normal and one for pressed,
    // so pressing does not change the picture.
    for (int i = 0; i < 2; ++i) {
        Sprite* normal = Sprite::createWithFrameName(frames[i]);
        Sprite* pressed = Sprite::createWithFrameName(frames[i]);
        if (normal == nullptr || pressed == nullptr) {
            return nullptr;
        }
        states[i] = ImageItem::create(normal, pressed);
    }
    return ToggleItem::create(states[0], states[1], handler);
}

UIGameMenuButton* Util::createUIMenu(const char* normal, const char* pressed, const char* disabled,
                                     Callback<Widget*, WidgetTouch> listener, TextureSource source) {
    UIGameMenuButton* button = UIGameMenuButton::create();
    if (button == nullptr ||
        !button->loadTextures(normal ? normal : "", pressed ? pressed : "", disabled ? disabled : "", source)) {
        return nullptr;
    }
    button->setTouchListener(listener);
    button->setEnabled(true);
    button->setTouchEnabled(true);
    return button;
}

Sprite* Util::createFreshForSprite(const PromptGuide* guide) {
    if (guide == nullptr) {
        return nullptr;
    }
    Sprite* sprite = Sprite::createWithFrameName("fresh_1.png");
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->setPosition(static_cast<float>(guide->x), static_cast<float>(guide->y));
    // The marker holds the guide's own address, so the guide must outlive any use of it through
    // the sprite.
    sprite->setUserData(const_cast<PromptGuide*>(guide));
    // A missing animation is only logged; the marker is still returned, showing its still frame.
    if (Animation* animation = AnimationCache::instance().animation("fresh")) {
        sprite->runAction(Forever::create(FrameAnimation::create(animation)));
    } else {
        logLine("no animation fresh for the guide marker");
    }
    return sprite;
}

void Util::fitLabel(Label* label, float maxWidth, int maxLines, float minFontSize) {
    if (!label || maxWidth <= 0) return;
    maxLines = std::max(1, maxLines);
    // Wrapped text keeps a fixed width; the lines it takes tell whether it fits.
    label->setDimensions(maxLines > 1 ? Size(maxWidth, 0) : Size());
    auto fits = [&] {
        // Half a unit of slack keeps a small rounding excess in the measured width from shrinking
        // the text.
        return label->contentSize().width <= maxWidth + 0.5f && int(label->lines().size()) <= maxLines;
    };
    float size = label->fontSize();
    while (!fits() && size > minFontSize) {
        // The size drops by 1 a step and stops exactly at the minimum: from 15.5 with a minimum of
        // 14 it tries 14.5, then 14.
        size = std::max(minFontSize, size - 1);
        label->setFontSize(size);
    }
    if (fits()) return;
    // Still too long at the smallest size: cut whole UTF-8 characters off the end.
    std::string text = label->string();
    // `text` never contains the ellipsis, so each round removes one more real character and
    // measures the rest with the ellipsis added. If nothing fits, the label ends up showing the
    // ellipsis alone.
    while (!text.empty() && !fits()) {
        // One character: its continuation bytes (10xxxxxx), then its first byte.
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
        if (!text.empty()) text.pop_back();
        label->setString(text + "\xE2\x80\xA6");
    }
}

void Util::coverScreen(Node* picture) {
    if (!picture) return;
    const Size own = picture->contentSize();
    if (own.width <= 0 || own.height <= 0) return;
    const Size screen = Director::instance().designSize();
    // The larger ratio wins, so both sides are covered and the proportions stay: a 640x960 picture
    // on a 640x1136 screen is scaled by about 1.18 and overhangs at the sides. The 1.0 is the
    // floor that prevents shrinking.
    picture->setScale(std::max({1.0f, screen.width / own.width, screen.height / own.height}));
}

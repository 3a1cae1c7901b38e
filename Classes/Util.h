#pragma once
// Small stateless helpers: numbers as text, inflating compressed replies, unique appends, and
// the game's standard menu buttons built from sprite-frame names.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Callback.h"

class Label;
class Node;
class Menu;
class Ref;
class Sprite;
class ToggleItem;
class UIGameMenuButton;
struct PromptGuide;
class Widget;
enum class TextureSource;
enum class WidgetTouch;

class Util {
public:
    // Decimal text of `value` in `buffer` (at least 12 bytes); `base` is ignored. Returns buffer.
    static char* itoa(int value, char* buffer, int base);

    // A text from a data file with its placeholders filled; never handed to printf. Each "%"
    // followed by `mark` takes the next of `values`; "%%" is a single "%"; anything else stays as
    // it is. A placeholder left over once the values run out is dropped, or kept as it stands
    // when `keepSurplus` is set.
    static std::string fillFormat(const std::string& format, char mark, const std::vector<std::string>& values,
                                  bool keepSurplus);

    // The most bytes ungzip produces; a stream that inflates to more is refused.
    static constexpr size_t kMaxInflatedSize = 4u * 1024u * 1024u;

    // Inflates a gzip or zlib stream (the header is detected). Returns a buffer from malloc that
    // the caller frees, and its length in `outLength`; null (and 0) for a broken, truncated or
    // oversized stream.
    static unsigned char* ungzip(const unsigned char* bytes, size_t length, size_t* outLength);

    // Appends `item` unless the vector already holds it; true if appended.
    template <class T>
    static bool push(std::vector<T*>& items, T* item) {
        if (std::find(items.begin(), items.end(), item) != items.end()) {
            return false;
        }
        items.push_back(item);
        return true;
    }

    // A menu of one growing image button made of two sprite frames, taking touches at
    // `touchPriority`. Null when a frame is missing.
    static Menu* createMenuByFrameName(const char* normalFrame, const char* pressedFrame,
                                       Callback<Ref*> handler, int touchPriority);
    // A two-state toggle item; each state shows its own frame, also while pressed. Null when a
    // frame is missing.
    static ToggleItem* createToggleMenuItemByFrameName(const char* firstFrame, const char* secondFrame,
                                                       Callback<Ref*> handler);
    // An enabled growing widget button with normal, pressed and disabled pictures (files or
    // sprite frames, as `source` says) and the touch listener. Null when a picture is missing.
    static UIGameMenuButton* createUIMenu(const char* normal, const char* pressed, const char* disabled,
                                          Callback<Widget*, WidgetTouch> listener, TextureSource source);
    // The "new" marker of a guide: a sprite of frame "fresh_1.png" at the guide's position,
    // keeping the guide as its user data and playing the cached animation "fresh" forever.
    // Null for a null guide or a missing frame.
    static Sprite* createFreshForSprite(const PromptGuide* guide);

    // Fits a label's text into a place `maxWidth` wide: on one line, or wrapped on up to
    // `maxLines` lines, at the largest font size up to its own that fits, but not below
    // `minFontSize`; a text that fits nowhere even then is cut short with an ellipsis.
    static void fitLabel(Label* label, float maxWidth, int maxLines = 1, float minFontSize = 14);

    // Grows a full-screen picture centred on the screen (never shrinks it) so that it covers the
    // whole design size: a window taller than the picture shows no bare strips above and below.
    static void coverScreen(Node* picture);
};

/*
 * Turns a string into one texture whenever the text or its style changes, and draws that texture
 * at the node's size. The setters store their value and call render, which resolves the font name
 * to a file, takes an open font from a cache keyed by path and pixel size, splits the text into
 * lines, sets the content size and paints the lines onto a surface. Open fonts and mapped files
 * are shared between labels, so a font's settings must be put back after use.
 */
#include "engine/scene/Label.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/render/DrawHelpers.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/FileUtil.h"

namespace {
bool fileExists(const std::string& path) {
    struct stat st;
    // A directory of that name does not count.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Open fonts, kept until closeFonts (the font library's shutdown); the map is never destroyed.
std::map<std::pair<std::string, int>, TTF_Font*>& openFonts() {
    static auto& fonts = *new std::map<std::pair<std::string, int>, TTF_Font*>;
    return fonts;
}

// Each font file mapped once: every size of it is opened from memory rather than from the file,
// which the font library reads in many small seeks and reads per size (a dialog opening fonts at
// a few sizes took 26-30 ms a frame). Kept, like the open fonts made from it, for the life of the
// process; only the pages the font library reads are ever in memory.
struct FontFile {
    const void* bytes = nullptr;
    std::size_t size = 0;
};

const FontFile* mappedFont(const std::string& path) {
    static auto& files = *new std::map<std::string, FontFile>;
    auto found = files.find(path);
    if (found == files.end()) {
        // An entry is stored even when mapping fails: the file is not mapped again, and openFont
        // goes by its path instead.
        FontFile file;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        // An empty file cannot be mapped, and a size below 1 << 30 fits the int that openFont
        // passes on.
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size < (off_t(1) << 30)) {
            void* at = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (at != MAP_FAILED) file = FontFile{at, std::size_t(st.st_size)};
        }
        // The mapping outlives the descriptor, so this can be closed at once.
        if (fd >= 0) ::close(fd);
        found = files.emplace(path, file).first;
    }
    return found->second.bytes ? &found->second : nullptr;
}

TTF_Font* openFont(const std::string& path, int size) {
    auto& fonts = openFonts();
    auto key = std::make_pair(path, size);
    auto found = fonts.find(key);
    if (found != fonts.end()) return found->second;
    // A failed start returns before anything is cached, so the next call tries again.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logLine("no font rendering: %s", TTF_GetError());
        return nullptr;
    }
    const FontFile* file = mappedFont(path);
    // The 1 makes the font close its SDL_RWops along with itself. The mapped bytes are not freed
    // by that, and must stay valid while the font is open.
    TTF_Font* font = file ? TTF_OpenFontRW(SDL_RWFromConstMem(file->bytes, int(file->size)), 1, size)
                          : TTF_OpenFont(path.c_str(), size);
    if (!font) logLine("cannot open font %s: %s", path.c_str(), TTF_GetError());
    // A null font is stored too, so a file that cannot be opened is logged once for each size and
    // not tried again until closeFonts.
    fonts[key] = font;
    return font;
}

int textWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    // Text that cannot be measured counts as 0 wide, so layoutLines takes it as fitting.
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Splits at line breaks, then wraps each paragraph at `width` pixels (0 = no wrapping) at
// spaces; a single word wider than the width stays whole on its line.
std::vector<std::string> layoutLines(TTF_Font* font, const std::string& text, int width) {
    // Empty text gives one empty line, and a line break at the very end adds an empty line after
    // it.
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (width <= 0 || textWidth(font, paragraph) <= width) {
            lines.push_back(paragraph);
        } else {
            // Words are added while the line still fits. With words 40 wide, spaces 10 and a width
            // of 100, two words make 90 and stay together; a third would make 140, so it starts
            // the next line.
            std::string line;
            size_t at = 0;
            while (at <= paragraph.size()) {
                size_t space = paragraph.find(' ', at);
                std::string word = paragraph.substr(at, space == std::string::npos ? std::string::npos : space - at);
                std::string candidate = line.empty() ? word : line + " " + word;
                // The test for an empty line keeps a first word that is too wide from pushing an
                // empty line ahead of itself.
                if (!line.empty() && textWidth(font, candidate) > width) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                if (space == std::string::npos) break;
                at = space + 1;
            }
            lines.push_back(line);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}
}  // namespace

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                     TextAlign align, VerticalAlign verticalAlign) {
    Label* label = new Label;
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->setAnchorPoint({0.5f, 0.5f});
    // The fields are set directly, not through the setters, so the text is rendered once instead
    // of after each value.
    label->text_ = text;
    label->fontName_ = fontName;
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->align_ = align;
    label->verticalAlign_ = verticalAlign;
    label->render();
    label->autorelease();
    return label;
}

// Defined here because the header only forward-declares Texture, and the unique_ptr needs the
// whole type to delete it.
Label::~Label() = default;

void Label::closeFonts() {
    auto& fonts = openFonts();
    // Fonts may only be closed while the library is running; after that the pointers are just
    // dropped. The mapped files stay, ready for fonts opened later.
    if (TTF_WasInit()) {
        for (auto& entry : fonts)
            if (entry.second) TTF_CloseFont(entry.second);
    }
    fonts.clear();
}

std::string Label::resolveFont(const std::string& fontName) {
    if (!fontName.empty()) {
        FileUtil& files = FileUtil::instance();
        // The first candidate that exists wins: the name as given, then with the folder and
        // ".ttf", then with the folder alone.
        for (const std::string& candidate : {fontName, "res/fonts/" + fontName + ".ttf", "res/fonts/" + fontName}) {
            std::string path = files.fullPath(candidate);
            if (!path.empty()) return path;
        }
        std::string system = "/usr/share/fonts/truetype/dejavu/" + fontName + ".ttf";
        if (fileExists(system)) return system;
    }
    return kFallbackFont;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setFontName(const std::string& fontName) {
    fontName_ = fontName;
    render();
}

void Label::setFontSize(float size) {
    fontSize_ = size;
    render();
}

void Label::setDimensions(Size dimensions) {
    dimensions_ = dimensions;
    render();
}

void Label::setAlignment(TextAlign align) {
    align_ = align;
    render();
}

void Label::setVerticalAlignment(VerticalAlign align) {
    verticalAlign_ = align;
    render();
}

void Label::setOutline(Color3 color, int thickness) {
    outlineColor_ = color;
    // A negative thickness counts as no outline.
    outline_ = std::max(0, thickness);
    render();
}

void Label::setColor(Color3 color) {
    if (color == color_) return;
    // The colour is part of the rendered pixels, so a new one needs a new texture; it must be
    // stored before render reads it.
    Node::setColor(color);
    render();
}

void Label::render() {
    // The old texture goes first, so each early return below leaves a label that draws nothing.
    texture_.reset();
    lines_.clear();
    // Rendered at the screen's pixel density, so text stays sharp in a window larger than the
    // design; sizes are reported in points.
    float k = std::max(1.0f, Director::instance().contentScale());
    // A font size of 12 at a scale of 2 opens the font at 24 pixels. The minimum of 1 covers sizes
    // that round to zero or less.
    int pixelSize = std::max(1, int(std::lround(fontSize_ * k)));
    int outline = int(std::lround(float(outline_) * k));
    TTF_Font* font = openFont(resolveFont(fontName_), pixelSize);
    if (!font) font = openFont(kFallbackFont, pixelSize);
    if (!font) {
        setContentSize(dimensions_);
        return;
    }
    lines_ = layoutLines(font, text_, int(dimensions_.width * k));
    int lineSkip = TTF_FontLineSkip(font);
    int textW = 0;
    for (const std::string& line : lines_) textW = std::max(textW, textWidth(font, line));
    // The outline adds to both sides: text 100 pixels wide with a 3 pixel outline needs 106.
    int blockW = text_.empty() ? 0 : textW + 2 * outline;
    int blockH = text_.empty() ? 0 : int(lines_.size()) * lineSkip + 2 * outline;
    int boxW = dimensions_.width > 0 ? int(std::ceil(dimensions_.width * k)) : blockW;
    int boxH = dimensions_.height > 0 ? int(std::ceil(dimensions_.height * k)) : blockH;
    Size size(float(boxW) / k, float(boxH) / k);
    // A fixed side is reported exactly as set, free of the rounding up to whole pixels: 101 points
    // at a scale of 1.5 take 152 pixels, which would come back as 101.33.
    if (dimensions_.width > 0) size.width = dimensions_.width;
    if (dimensions_.height > 0) size.height = dimensions_.height;
    setContentSize(size);
    if (text_.empty() || boxW <= 0 || boxH <= 0) return;

    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, boxW, boxH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas) return;
    SDL_FillRect(canvas, nullptr, 0);
    int top = 0;
    // In a box 100 high, a block of 60 starts at 20 when centred and at 40 at the bottom. A block
    // taller than the box gets a negative start, and the blit clips it.
    if (verticalAlign_ == VerticalAlign::Center) top = (boxH - blockH) / 2;
    if (verticalAlign_ == VerticalAlign::Bottom) top = boxH - blockH;
    SDL_Color ink{color_.r, color_.g, color_.b, 255};
    SDL_Color rim{outlineColor_.r, outlineColor_.g, outlineColor_.b, 255};
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].empty()) continue;
        int w = textWidth(font, lines_[i]) + 2 * outline;
        int x = 0;
        if (align_ == TextAlign::Center) x = (boxW - w) / 2;
        if (align_ == TextAlign::Right) x = boxW - w;
        int y = top + int(i) * lineSkip;
        if (outline > 0) {
            TTF_SetFontOutline(font, outline);
            SDL_Surface* ring = TTF_RenderUTF8_Blended(font, lines_[i].c_str(), rim);
            // The font is shared through the cache, so an outline left on would change the glyphs
            // drawn next and the widths measured by textWidth.
            TTF_SetFontOutline(font, 0);
            if (ring) {
                // The first layer is copied as it is: blending onto the empty canvas would
                // darken the anti-aliased edges.
                SDL_SetSurfaceBlendMode(ring, SDL_BLENDMODE_NONE);
                SDL_Rect at{x, y, ring->w, ring->h};
                SDL_BlitSurface(ring, nullptr, canvas, &at);
                SDL_FreeSurface(ring);
            }
        }
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, lines_[i].c_str(), ink);
        if (glyphs) {
            // Over an outline the glyphs must blend, or their transparent surroundings would erase
            // the ring.
            if (outline == 0) SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
            // The outlined image extends past the plain glyphs on each side, so the fill is moved
            // in by the outline's width to sit in its middle.
            SDL_Rect at{x + outline, y + outline, glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs, nullptr, canvas, &at);
            SDL_FreeSurface(glyphs);
        }
    }
    texture_.reset(Texture::fromSurface(canvas, "text:" + text_));
}

void Label::draw(Renderer& renderer, const Transform& world, float opacity) {
    if (!texture_) return;
    // The source is in pixels and the target in points, so the extra pixel density is scaled away
    // here. The tint is white because the text already has its colour; only the opacity is
    // applied.
    Rect source(0, 0, float(texture_->width()), float(texture_->height()));
    Size size = contentSize();
    renderer.drawTexture(*texture_, source, false, world, Rect(0, 0, size.width, size.height),
                         tintOf(Color3::White, opacity));
}

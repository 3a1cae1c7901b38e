#pragma once
// A line or block of text drawn with a TrueType font. The text is laid out and rendered as soon
// as it changes, so its width and height are known before it is ever drawn. The font is looked
// up by name (a .ttf resource, "res/fonts/NAME.ttf", or a system DejaVu face) and falls back to
// DejaVu Sans. The node's colour is the text colour.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

class Texture;

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Center, Bottom };

class Label : public Node {
public:
    static constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // `dimensions` 0 x 0 = as large as the text; a width wraps lines at that width; a height
    // fixes the box, with the text placed by the vertical alignment. `fontSize` in points.
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         Size dimensions = Size(), TextAlign align = TextAlign::Center,
                         VerticalAlign verticalAlign = VerticalAlign::Top);
    ~Label() override;

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& fontName() const { return fontName_; }
    void setFontSize(float size);
    float fontSize() const { return fontSize_; }
    void setDimensions(Size dimensions);
    Size dimensions() const { return dimensions_; }
    void setAlignment(TextAlign align);
    TextAlign alignment() const { return align_; }
    void setVerticalAlignment(VerticalAlign align);
    VerticalAlign verticalAlignment() const { return verticalAlign_; }
    // An outline `thickness` pixels wide around every glyph; 0 removes it.
    void setOutline(Color3 color, int thickness);
    int outlineThickness() const { return outline_; }
    void setColor(Color3 color) override;

    // The laid-out lines (after wrapping).
    const std::vector<std::string>& lines() const { return lines_; }
    // The rendered text, or null for an empty string.
    Texture* texture() const { return texture_.get(); }

    // The font file a name resolves to.
    static std::string resolveFont(const std::string& fontName);
    // Closes every font opened so far; a host calls it before shutting the font library down,
    // so that a later start opens them afresh (labels keep their rendered text).
    static void closeFonts();

    void draw(Renderer& renderer, const Transform& world, float opacity) override;

protected:
    Label() = default;
    void render();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextAlign align_ = TextAlign::Center;
    VerticalAlign verticalAlign_ = VerticalAlign::Top;
    Color3 outlineColor_{0, 0, 0};
    int outline_ = 0;
    std::vector<std::string> lines_;
    std::unique_ptr<Texture> texture_;
};

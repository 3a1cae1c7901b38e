// A small software painter for the asset baker: a float RGBA picture, anti-aliased shapes from
// signed distances, gradients, text from SDL2_ttf, and PNG / JPEG output through SDL2_image.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

Color rgb(int hex, float alpha = 1.0f);
Color mix(Color a, Color b, float t);
Color lighten(Color c, float t);  // towards white
Color darken(Color c, float t);   // towards black
Color withAlpha(Color c, float a);

// Signed distance (pixels, negative inside) and paint (colour at a point) callbacks.
using Sdf = std::function<float(float x, float y)>;
using Paint = std::function<Color(float x, float y)>;

Paint solid(Color c);
Paint linearY(float y0, Color c0, float y1, Color c1);  // vertical gradient
Paint linear(float x0, float y0, Color c0, float x1, float y1, Color c1);
Paint radial(float cx, float cy, float r, Color inner, Color outer);

// Distance functions. All return pixels, negative inside.
namespace shape {
float circle(float x, float y, float cx, float cy, float r);
float box(float x, float y, float cx, float cy, float hw, float hh, float radius);
float segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth);
float polygon(float x, float y, const std::vector<float>& pts);  // x0,y0,x1,y1,...
float ellipse(float x, float y, float cx, float cy, float rx, float ry);
std::vector<float> star(float cx, float cy, float outer, float inner, int points, float rotDeg);
std::vector<float> regular(float cx, float cy, float r, int sides, float rotDeg);
std::vector<float> heart(float cx, float cy, float size);
}  // namespace shape

// Coverage mask (0..1 per pixel), used for text and effects.
struct Mask {
    int w = 0, h = 0;
    std::vector<float> v;
    float at(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0.f : v[y * w + x]; }
};
Mask dilate(const Mask& m, int radius);
Mask blur(const Mask& m, int radius);

class Canvas {
public:
    Canvas() = default;
    Canvas(int w, int h);
    int width() const { return w_; }
    int height() const { return h_; }

    // Source-over blend of a straight colour with the given coverage.
    void blend(int x, int y, Color c, float coverage);
    Color get(int x, int y) const;  // straight colour
    void set(int x, int y, Color c);

    // Fills the area where sdf < 0 (anti-aliased) inside the bounding box, painted by paint.
    void fill(const Sdf& sdf, const Paint& paint, float x0, float y0, float x1, float y1);
    void fill(const Sdf& sdf, const Paint& paint) { fill(sdf, paint, 0, 0, (float)w_, (float)h_); }
    // Strokes the outline |sdf| < width/2.
    void stroke(const Sdf& sdf, float width, const Paint& paint);
    void fillMask(const Mask& m, int ox, int oy, const Paint& paint, float opacity = 1.0f);
    // Draws another canvas at (ox, oy), scaled by s (bilinear when scaling).
    void draw(const Canvas& src, float ox, float oy, float s = 1.0f, float opacity = 1.0f);
    Mask alphaMask() const;
    void clear(Color c);

    bool savePng(const std::string& path) const;
    bool saveJpg(const std::string& path, int quality) const;

private:
    int w_ = 0, h_ = 0;
    std::vector<float> px_;  // premultiplied RGBA
};

// Text. Fonts are DejaVu (bold by default); sizes in points as SDL2_ttf takes them.
bool textInit();
void textQuit();
Mask textMask(const std::string& utf8, int pt, bool bold = true);

struct TextStyle {
    int pt = 24;
    Color top{1, 1, 1, 1};     // fill, a vertical gradient over the glyph box
    Color bottom{1, 1, 1, 1};
    Color outline{0, 0, 0, 0};
    int outlineWidth = 0;
    Color shadow{0, 0, 0, 0};
    int shadowDy = 0;
    bool bold = true;
};
// Draws text centred at (cx, cy).
void drawText(Canvas& c, const std::string& utf8, float cx, float cy, const TextStyle& st);
// A canvas just big enough for the styled text.
Canvas textPicture(const std::string& utf8, const TextStyle& st, int padX = 2, int padY = 2);
// Largest point size (≤ pt) at which the text fits in maxWidth pixels.
int fitText(const std::string& utf8, int pt, int maxWidth, bool bold = true);

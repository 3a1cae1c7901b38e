/*
 * Paints in software on a float RGBA buffer and hands the result to SDL2_image as PNG or JPEG.
 * Shapes are signed distance functions: fill turns the distance at each pixel centre into
 * coverage, asks the paint for a colour there and passes both to blend, which clips and
 * composites. Text takes another route: SDL2_ttf renders it, the alpha becomes a Mask, and
 * fillMask paints that mask through the same blend. Pixels are stored premultiplied, while Color
 * values passed in and out are straight. Text needs a successful textInit first, since the fonts
 * live in a cache shared by the text functions until textQuit.
 */
#include "Canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace {
float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

// Reads hex as 0xRRGGBB: 0xFF8000 gives r = 1, g = 128/255 (about 0.5) and b = 0. Bits above the
// low 24 are ignored, so alpha comes only from the second argument.
Color rgb(int hex, float alpha) {
    return Color{((hex >> 16) & 255) / 255.f, ((hex >> 8) & 255) / 255.f, (hex & 255) / 255.f, alpha};
}
// Does not clamp t; the gradient paints clamp it before calling.
Color mix(Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The white target copies c.a, so mixing changes the colour and leaves the opacity alone.
Color lighten(Color c, float t) { return mix(c, Color{1, 1, 1, c.a}, t); }
Color darken(Color c, float t) { return mix(c, Color{0, 0, 0, c.a}, t); }
Color withAlpha(Color c, float a) { return Color{c.r, c.g, c.b, a}; }

Paint solid(Color c) {
    return [c](float, float) { return c; };
}
// Holds c0 before y0 and c1 after y1. The two positions must differ, because their difference is
// the divisor.
Paint linearY(float y0, Color c0, float y1, Color c1) {
    return [=](float, float y) { return mix(c0, c1, clamp01((y - y0) / (y1 - y0))); };
}
// Projects the point onto the line from (x0, y0) to (x1, y1), so the colour is constant across
// that line. Dividing by the squared length makes the result 0 at the start and 1 at the end.
Paint linear(float x0, float y0, Color c0, float x1, float y1, Color c1) {
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    return [=](float x, float y) { return mix(c0, c1, clamp01(((x - x0) * dx + (y - y0) * dy) / len2)); };
}
Paint radial(float cx, float cy, float r, Color inner, Color outer) {
    return [=](float x, float y) { return mix(inner, outer, clamp01(std::hypot(x - cx, y - cy) / r)); };
}

namespace shape {
float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// Measures from a box shrunk by radius, then subtracts radius to round the corners. The hypot term
// works outside that inner box, the min term inside it. With hw 10, hh 5 and radius 2 the centre
// gives max(-8, -3) - 2 = -5, the distance to the nearest side.
float box(float x, float y, float cx, float cy, float hw, float hh, float radius) {
    float qx = std::fabs(x - cx) - hw + radius, qy = std::fabs(y - cy) - hh + radius;
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.f) - radius;
}

float segment(float x, float y, float ax, float ay, float bx, float by, float hw) {
    float pax = x - ax, pay = y - ay, bax = bx - ax, bay = by - ay;
    float l2 = bax * bax + bay * bay;
    // h is the nearest point along the segment, clamped to its ends, which gives round caps. A
    // zero-length segment uses h = 0 and becomes a disc of radius hw.
    float h = l2 > 0 ? clamp01((pax * bax + pay * bay) / l2) : 0.f;
    return std::hypot(pax - bax * h, pay - bay * h) - hw;
}

// Keeps the smallest squared distance to an edge and takes the root once at the end. The sign
// starts positive (outside) and flips at each edge crossed, so either winding order works. An
// empty list returns a large positive distance and paints nothing.
float polygon(float x, float y, const std::vector<float>& v) {
    size_t n = v.size() / 2;
    float d = 1e9f, s = 1.f;
    for (size_t i = 0, j = n - 1; i < n; j = i, i++) {
        float ex = v[2 * j] - v[2 * i], ey = v[2 * j + 1] - v[2 * i + 1];
        float wx = x - v[2 * i], wy = y - v[2 * i + 1];
        float l2 = ex * ex + ey * ey;
        float h = l2 > 0 ? clamp01((wx * ex + wy * ey) / l2) : 0.f;
        float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        // The comparisons are half-open (>= at one end, < at the other), so a vertex shared by two
        // edges is not counted twice. All three true or all three false means the edge, going up
        // or down, is crossed.
        bool c1 = y >= v[2 * i + 1], c2 = y < v[2 * j + 1], c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    // Good enough for anti-aliasing: scaled distance times the smaller radius.
    float k = std::hypot((x - cx) / rx, (y - cy) / ry);
    // Exact on the outline, but short along the longer axis: with rx 20 and ry 10, a point 2
    // pixels beyond the right end has k = 1.1 and returns 1.
    return (k - 1.f) * std::min(rx, ry);
}

std::vector<float> star(float cx, float cy, float outer, float inner, int points, float rotDeg) {
    std::vector<float> v;
    for (int i = 0; i < points * 2; i++) {
        // Y grows downwards, so the -90 degrees puts the first tip at the top when rotDeg is 0.
        // Tips and notches alternate: 5 points give 10 vertices, 36 degrees apart.
        float a = (rotDeg - 90.f) * float(M_PI) / 180.f + i * float(M_PI) / points;
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back(cx + r * std::cos(a));
        v.push_back(cy + r * std::sin(a));
    }
    return v;
}

std::vector<float> regular(float cx, float cy, float r, int sides, float rotDeg) {
    std::vector<float> v;
    for (int i = 0; i < sides; i++) {
        float a = (rotDeg - 90.f) * float(M_PI) / 180.f + i * 2.f * float(M_PI) / sides;
        v.push_back(cx + r * std::cos(a));
        v.push_back(cy + r * std::sin(a));
    }
    return v;
}

std::vector<float> heart(float cx, float cy, float size) {
    std::vector<float> v;
    for (int i = 0; i < 64; i++) {
        float t = i * 2.f * float(M_PI) / 64;
        // hx runs from -16 to 16, so dividing by 34 makes the heart slightly narrower than size:
        // size 34 is 32 pixels wide.
        float hx = 16 * std::pow(std::sin(t), 3.f);
        float hy = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        v.push_back(cx + hx * size / 34.f);
        // The curve has y upwards, hence the subtraction. It reaches from -17 to about 12, and
        // adding 2.5 centres that span on cy.
        v.push_back(cy - (hy + 2.5f) * size / 34.f);
    }
    return v;
}
}  // namespace shape

// Takes the strongest weighted neighbour within a disc, so the mask grows by about r pixels. The
// result keeps the input size, so the caller must leave an empty margin for the growth, as
// drawText does.
Mask dilate(const Mask& m, int r) {
    Mask o{m.w, m.h, std::vector<float>(m.v.size(), 0.f)};
    for (int y = 0; y < m.h; y++)
        for (int x = 0; x < m.w; x++) {
            float best = 0;
            for (int dy = -r; dy <= r; dy++)
                for (int dx = -r; dx <= r; dx++) {
                    float d = std::sqrt(float(dx * dx + dy * dy));
                    if (d > r + 0.5f) continue;
                    // Softens the rim of the disc: with r = 2, offset (2, 0) weighs 0.5, (1, 1)
                    // weighs 1, and (2, 2) lies at 2.83 and is skipped above.
                    float w = clamp01(r + 0.5f - d);
                    best = std::max(best, m.at(x + dx, y + dy) * w);
                }
            o.v[y * m.w + x] = best;
        }
    return o;
}

// Box blur in two passes, rows into t and then columns of t into o, which costs far less than
// averaging the full square. Pixels outside the mask count as 0 while the divisor stays 2r + 1, so
// shapes touching the border fade there.
Mask blur(const Mask& m, int r) {
    Mask t{m.w, m.h, std::vector<float>(m.v.size(), 0.f)}, o = t;
    float n = float(2 * r + 1);
    for (int y = 0; y < m.h; y++)
        for (int x = 0; x < m.w; x++) {
            float s = 0;
            for (int d = -r; d <= r; d++) s += m.at(x + d, y);
            t.v[y * m.w + x] = s / n;
        }
    for (int y = 0; y < m.h; y++)
        for (int x = 0; x < m.w; x++) {
            float s = 0;
            for (int d = -r; d <= r; d++) s += t.at(x, y + d);
            o.v[y * m.w + x] = s / n;
        }
    return o;
}

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * h * 4, 0.f) {}

// Clips to the canvas, so callers may pass coordinates outside it.
void Canvas::blend(int x, int y, Color c, float cov) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float a = clamp01(c.a * cov);
    if (a <= 0) return;
    float* p = &px_[(size_t(y) * w_ + x) * 4];
    // Only the incoming colour is multiplied by a, as the stored one already is. Half-covered
    // white over opaque black gives 0.5 in each channel and alpha 0.5 + 1 * 0.5 = 1.
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

Color Canvas::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return Color{0, 0, 0, 0};
    const float* p = &px_[(size_t(y) * w_ + x) * 4];
    // An empty pixel has no colour to recover, and dividing by its alpha would be a division by
    // zero.
    if (p[3] <= 0) return Color{0, 0, 0, 0};
    return Color{p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

// Overwrites instead of blending, so it can also make a pixel transparent again.
void Canvas::set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float* p = &px_[(size_t(y) * w_ + x) * 4];
    p[0] = c.r * c.a;
    p[1] = c.g * c.a;
    p[2] = c.b * c.a;
    p[3] = c.a;
}

void Canvas::fill(const Sdf& sdf, const Paint& paint, float x0, float y0, float x1, float y1) {
    // The box is widened by a pixel and cut to the canvas, so the soft edge just outside the given
    // bounds is still painted.
    int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
    int ix1 = std::min(w_, int(std::ceil(x1)) + 1), iy1 = std::min(h_, int(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; y++)
        for (int x = ix0; x < ix1; x++) {
            float px = x + 0.5f, py = y + 0.5f;
            // The edge is one pixel wide: distance -0.5 gives full coverage, 0 gives half and 0.5
            // gives none.
            float cov = clamp01(0.5f - sdf(px, py));
            if (cov > 0) blend(x, y, paint(px, py), cov);
        }
}

void Canvas::stroke(const Sdf& sdf, float width, const Paint& paint) {
    float hw = width * 0.5f;
    // Turns the outline into a band: with width 4, distances of -2 and 2 both become 0, its two
    // edges. The whole canvas is scanned, as half of the band lies outside the shape.
    fill([&](float x, float y) { return std::fabs(sdf(x, y)) - hw; }, paint);
}

void Canvas::fillMask(const Mask& m, int ox, int oy, const Paint& paint, float opacity) {
    for (int y = 0; y < m.h; y++)
        for (int x = 0; x < m.w; x++) {
            float cov = m.v[y * m.w + x] * opacity;
            // The paint receives canvas coordinates, not mask coordinates, so gradients must be
            // laid out with the offset included.
            if (cov > 0) blend(ox + x, oy + y, paint(ox + x + 0.5f, oy + y + 0.5f), cov);
        }
}

void Canvas::draw(const Canvas& src, float ox, float oy, float s, float opacity) {
    int dw = int(std::ceil(src.w_ * s)), dh = int(std::ceil(src.h_ * s));
    int bx = int(std::floor(ox)), by = int(std::floor(oy));
    // The extra row and column catch the part that a fractional offset pushes into the next pixel.
    for (int y = 0; y < dh + 1; y++)
        for (int x = 0; x < dw + 1; x++) {
            int tx = bx + x, ty = by + y;
            if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
            // Sample the premultiplied source at the pixel centre (bilinear).
            float sx = (tx + 0.5f - ox) / s - 0.5f, sy = (ty + 0.5f - oy) / s - 0.5f;
            if (sx < -1 || sy < -1 || sx > src.w_ || sy > src.h_) continue;
            int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            float fx = sx - x0, fy = sy - y0;
            float acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; k++) {
                int xx = x0 + (k & 1), yy = y0 + (k >> 1);
                float w = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
                // A neighbour outside the source adds nothing, which fades the border. At scale 2
                // and offset 0 the first column samples -0.25 and keeps 0.75 of its weight.
                if (xx < 0 || yy < 0 || xx >= src.w_ || yy >= src.h_) continue;
                const float* p = &src.px_[(size_t(yy) * src.w_ + xx) * 4];
                for (int c = 0; c < 4; c++) acc[c] += p[c] * w;
            }
            float a = acc[3] * opacity;
            if (a <= 0) continue;
            float* d = &px_[(size_t(ty) * w_ + tx) * 4];
            // The samples are already premultiplied, so only opacity is applied to them here.
            for (int c = 0; c < 3; c++) d[c] = acc[c] * opacity + d[c] * (1 - a);
            d[3] = a + d[3] * (1 - a);
        }
}

Mask Canvas::alphaMask() const {
    Mask m{w_, h_, std::vector<float>(size_t(w_) * h_)};
    for (size_t i = 0; i < m.v.size(); i++) m.v[i] = px_[i * 4 + 3];
    return m;
}

void Canvas::clear(Color c) {
    for (int y = 0; y < h_; y++)
        for (int x = 0; x < w_; x++) set(x, y, c);
}

namespace {
// Undoes the premultiplication and rounds to 8 bits. Returns null if SDL cannot create the
// surface; otherwise the caller must free it.
SDL_Surface* toSurface(const std::vector<float>& px, int w, int h, bool opaque) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < h; y++) {
        Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; x++) {
            const float* p = &px[(size_t(y) * w + x) * 4];
            float a = p[3];
            float r = a > 0 ? p[0] / a : 0, g = a > 0 ? p[1] / a : 0, b = a > 0 ? p[2] / a : 0;
            auto q = [](float v) { return Uint8(std::lround(clamp01(v) * 255.f)); };
            if (opaque) {
                // Flatten onto black; backgrounds are drawn opaque anyway.
                Uint32 v = (Uint32(q(r * a)) << 16) | (Uint32(q(g * a)) << 8) | q(b * a);
                // This format is a packed 32-bit value in native byte order, so it is written as
                // one integer. RGBA32 below is defined by byte order and is written byte by byte.
                std::memcpy(row + x * 4, &v, 4);
            } else {
                row[x * 4 + 0] = a > 0 ? q(r) : 0;
                row[x * 4 + 1] = a > 0 ? q(g) : 0;
                row[x * 4 + 2] = a > 0 ? q(b) : 0;
                row[x * 4 + 3] = q(a);
            }
        }
    }
    return s;
}
}  // namespace

bool Canvas::savePng(const std::string& path) const {
    SDL_Surface* s = toSurface(px_, w_, h_, false);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool Canvas::saveJpg(const std::string& path, int quality) const {
    SDL_Surface* s = toSurface(px_, w_, h_, true);
    if (!s) return false;
    bool ok = IMG_SaveJPG(s, path.c_str(), quality) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// --- text ---------------------------------------------------------------------------------

namespace {
std::map<std::pair<int, bool>, TTF_Font*> g_fonts;
const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Opens each size and weight once. A failed open is cached as null too, so its message is printed
// only once, and callers must check the result.
TTF_Font* font(int pt, bool bold) {
    auto key = std::make_pair(pt, bold);
    auto it = g_fonts.find(key);
    if (it != g_fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(bold ? kBold : kRegular, pt);
    if (!f) std::fprintf(stderr, "assetbaker: cannot open font: %s\n", TTF_GetError());
    g_fonts[key] = f;
    return f;
}
}  // namespace

// Opening one bold font here makes a missing font file show up at the start; the regular face is
// not tried.
bool textInit() { return TTF_Init() == 0 && font(20, true) != nullptr; }

// Fonts must be closed before TTF_Quit, and clearing the map keeps later calls from finding closed
// ones.
void textQuit() {
    for (auto& [k, f] : g_fonts)
        if (f) TTF_CloseFont(f);
    g_fonts.clear();
    TTF_Quit();
}

// Returns an empty mask (w = 0) for empty text or any failure, which drawText tests for. The
// conversion fixes the byte order, so that byte 3 is the alpha, which holds the glyph coverage.
Mask textMask(const std::string& utf8, int pt, bool bold) {
    TTF_Font* f = font(pt, bold);
    Mask m;
    if (!f || utf8.empty()) return m;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return m;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return m;
    m.w = c->w;
    m.h = c->h;
    m.v.resize(size_t(m.w) * m.h);
    for (int y = 0; y < m.h; y++) {
        const Uint8* row = static_cast<const Uint8*>(c->pixels) + y * c->pitch;
        for (int x = 0; x < m.w; x++) m.v[y * m.w + x] = row[x * 4 + 3] / 255.f;
    }
    SDL_FreeSurface(c);
    return m;
}

// Steps down one point at a time and stops at 8 even if the text is still too wide; a starting
// size of 8 or less comes back unchanged. The width excludes any outline, so callers using one
// must allow for it.
int fitText(const std::string& utf8, int pt, int maxWidth, bool bold) {
    while (pt > 8) {
        int w = 0, h = 0;
        TTF_Font* f = font(pt, bold);
        if (f && TTF_SizeUTF8(f, utf8.c_str(), &w, &h) == 0 && w <= maxWidth) return pt;
        pt--;
    }
    return pt;
}

void drawText(Canvas& c, const std::string& utf8, float cx, float cy, const TextStyle& st) {
    Mask m = textMask(utf8, st.pt, st.bold);
    if (m.w == 0) return;
    // Leaves room for dilate to grow the glyphs by the outline width, plus one empty pixel.
    int pad = st.outlineWidth + 1;
    Mask padded{m.w + 2 * pad, m.h + 2 * pad, {}};
    padded.v.assign(size_t(padded.w) * padded.h, 0.f);
    for (int y = 0; y < m.h; y++)
        for (int x = 0; x < m.w; x++) padded.v[(y + pad) * padded.w + x + pad] = m.v[y * m.w + x];
    int ox = int(std::lround(cx - padded.w / 2.f)), oy = int(std::lround(cy - padded.h / 2.f));
    // The glyph box of DejaVu leaves room for descenders; centre on the cap height instead.
    oy += st.pt / 12;
    Mask outline = st.outlineWidth > 0 ? dilate(padded, st.outlineWidth) : Mask{};
    if (st.shadow.a > 0) {
        // The shadow follows the outlined shape when there is one. Shadow, outline and fill are
        // painted in that order, each covering part of the one before.
        const Mask& sm = st.outlineWidth > 0 ? outline : padded;
        c.fillMask(sm, ox, oy + st.shadowDy, solid(st.shadow));
    }
    if (st.outlineWidth > 0) c.fillMask(outline, ox, oy, solid(st.outline));
    float top = float(oy + pad), bottom = float(oy + pad + m.h);
    // The gradient runs over the middle 60 percent of the glyph box: at a height of 40 it starts 8
    // pixels down and ends 8 pixels above the bottom.
    c.fillMask(padded, ox, oy, linearY(top + m.h * 0.2f, st.top, bottom - m.h * 0.2f, st.bottom));
}

Canvas textPicture(const std::string& utf8, const TextStyle& st, int padX, int padY) {
    Mask m = textMask(utf8, st.pt, st.bold);
    int w = m.w + 2 * (st.outlineWidth + padX), h = m.h + 2 * (st.outlineWidth + padY) + st.shadowDy;
    // Trim the empty descender band of the font box a little.
    h -= st.pt / 6;
    // With an empty mask the size comes from the padding alone, so at least one pixel is kept and
    // the picture stays transparent.
    Canvas c(std::max(w, 1), std::max(h, 1));
    // Subtracting pt / 12 cancels the downward shift inside drawText, and half of shadowDy moves
    // the text up to leave space for the shadow below.
    drawText(c, utf8, w / 2.f, h / 2.f - st.shadowDy / 2.f - st.pt / 12.f, st);
    return c;
}

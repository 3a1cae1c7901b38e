// Picture files under res/bg: full-screen backgrounds, the chapter map, panels (nine-slice
// friendly: fixed corners, flat edges and centre), bars, the cannon, the lottery wheel.
#include "Baker.h"

#include <algorithm>
#include <cstdint>

namespace {
// A linear congruential generator that relies on unsigned wrap-around at 32 bits, so a seed gives
// the same sequence on every run. The upper 24 bits fit a float exactly, which keeps next() in 0
// to just below 1. Seed 9 gives about 0.24 first.
struct Rand {
    uint32_t s;
    float next() {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1u << 24);
    }
};

const Color kEdge = rgb(0x5D3A1A);

// A panel whose corners carry all the detail; edges and middle are uniform so it stretches cleanly.
Canvas ninePanel(int w, int h, float radius, Color fill, Color border, Color inner) {
    Canvas c(w, h);
    float cx = w / 2.f, cy = h / 2.f;
    // Fills paint where the shape function is negative. Each box is inset further (1, 4, 11, 14)
    // and its radius shrinks by the same amount, so the rims stay concentric: 3 units of dark
    // outline, 7 of border, 3 of inner line. The radius must therefore be above 13. The curved
    // part ends radius + 1 units from the edge, 35 for a radius of 34, and slice insets must not
    // be smaller.
    c.fill([=](float x, float y) { return shape::box(x, y, cx, cy, cx - 1, cy - 1, radius); }, solid(darken(border, 0.35f)));
    c.fill([=](float x, float y) { return shape::box(x, y, cx, cy, cx - 4, cy - 4, radius - 3); }, solid(border));
    c.fill([=](float x, float y) { return shape::box(x, y, cx, cy, cx - 11, cy - 11, radius - 10); }, solid(inner));
    c.fill([=](float x, float y) { return shape::box(x, y, cx, cy, cx - 14, cy - 14, radius - 13); }, solid(fill));
    return c;
}

Canvas gradientScreen(Color top, Color bottom) {
    Canvas c(480, 800);
    // A shape that is -1 everywhere covers the whole canvas. Here y runs downwards, so top is the
    // colour at y = 0.
    c.fill([](float, float) { return -1.f; }, linearY(0, top, 800, bottom));
    return c;
}

// Scatters n soft spots with opacity from 0.15 to 0.5 that fades to a fifth of that outwards. Each
// spot takes four numbers in a fixed order (x, y, radius, opacity), so adding or dropping a draw
// changes all the later spots. The last four arguments of the fill are the spot's bounding box
// with a margin of 2.
void bokeh(Canvas& c, uint32_t seed, int n, Color col, float rmin, float rmax) {
    Rand r{seed};
    for (int i = 0; i < n; i++) {
        float x0 = r.next() * c.width(), y0 = r.next() * c.height(), rr = rmin + r.next() * (rmax - rmin);
        float a = 0.15f + 0.35f * r.next();
        c.fill([=](float x, float y) { return shape::circle(x, y, x0, y0, rr); }, radial(x0 - rr * 0.3f, y0 - rr * 0.3f, rr * 1.3f, withAlpha(col, a), withAlpha(col, a * 0.2f)),
               x0 - rr - 2, y0 - rr - 2, x0 + rr + 2, y0 + rr + 2);
    }
}

// Five overlapping puffs, offset and sized in units of s. The max() cuts each one off below cy +
// 0.7 s, which gives the cloud a flat base: with cy = 150 and s = 34 it lies at y = 173.8. The
// widest puff reaches 1.8 s sideways, inside the 2.5 s box; larger offsets need a larger box.
void cloudShape(Canvas& c, float cx, float cy, float s, float alpha) {
    for (auto [dx, dy, r] : {std::tuple{0.f, 0.f, 1.f}, {-1.1f, 0.35f, 0.7f}, {1.1f, 0.3f, 0.75f}, {0.5f, -0.45f, 0.7f}, {-0.5f, -0.3f, 0.6f}})
        c.fill([=](float x, float y) { return std::max(shape::circle(x, y, cx + dx * s, cy + dy * s, r * s), y - (cy + 0.7f * s)); },
               linearY(cy - s, rgb(0xFFFFFF, alpha), cy + s, rgb(0xE3F2FD, alpha)), cx - 2.5f * s, cy - 1.6f * s, cx + 2.5f * s, cy + s);
}

// Curve height minus y is negative below the curve, so everything down to the bottom edge is
// filled. The second, faster sine keeps the ridge from looking regular, and the ridge stays within
// 1.4 amp of base: 518 to 602 for base 560 and amp 30.
void hills(Canvas& c, float base, float amp, float freq, float phase, Color top, Color bottom) {
    c.fill([=](float x, float y) { return (base + amp * std::sin(x * freq + phase) + amp * 0.4f * std::sin(x * freq * 2.3f)) - y; },
           linearY(base - amp, top, float(c.height()), bottom));
}

Canvas gameBackground() {
    Canvas c = gradientScreen(rgb(0x0B3D5C), rgb(0x062438));
    // A faint honeycomb, the board's own grid, fading out towards the bottom.
    for (int row = 0; row < 20; row++)
        for (int col = 0; col < 11; col++) {
            // Odd rows move half a column (24.75) to the right, which makes the cells interlock.
            float x0 = col * 49.5f + (row % 2 ? 24.75f : 0), y0 = row * 46.f + 10;
            // The last row has y0 = 884, just short of 900, so the opacity falls from about 0.08
            // to almost 0 without turning negative. More rows would need a larger divisor.
            float a = 0.08f * (1.f - y0 / 900.f);
            auto hex = shape::regular(x0, y0, 26, 6, 0);
            c.fill([hex](float x, float y) { return std::fabs(shape::polygon(x, y, hex)) - 0.8f; }, solid(rgb(0x80DEEA, a)),
                   x0 - 28, y0 - 28, x0 + 28, y0 + 28);
        }
    bokeh(c, 42, 26, rgb(0x80DEEA), 6, 26);
    // Light from above.
    c.fill([](float, float) { return -1.f; }, [](float x, float y) {
        // Distance from the middle of the top edge, scaled so that 1 lies 300 units to the side or
        // 420 down. Opacity falls evenly with it: 210 units straight down gives d = 0.5 and an
        // opacity of 0.11.
        float d = std::hypot((x - 240) / 300.f, y / 420.f);
        return rgb(0xB2EBF2, 0.22f * std::max(0.f, 1.f - d));
    });
    // The shooter's deck at the bottom.
    c.fill([](float, float y) { return 690 - y; }, linearY(690, rgb(0x0D5C7A), 800, rgb(0x04263A)));
    // Painted after the deck so that it covers the deck's upper edge, from 689.5 to 692.5.
    c.fill([](float, float y) { return std::fabs(y - 691) - 1.5f; }, solid(rgb(0x4DD0E1, 0.7f)));
    return c;
}

// The menu and the splash share this scene, with the lettering added for the splash alone.
// Painting goes from back to front, so the order of the calls decides what covers what.
Canvas mainBackground(bool splash) {
    Canvas c = gradientScreen(rgb(0x4FC3F7), rgb(0xE1F5FE));
    c.fill([](float x, float y) { return shape::circle(x, y, 380, 120, 60); }, radial(380, 120, 60, rgb(0xFFFDE7), rgb(0xFFEE58)));
    c.fill([](float x, float y) { return shape::circle(x, y, 380, 120, 110); }, radial(380, 120, 110, rgb(0xFFF59D, 0.5f), rgb(0xFFF59D, 0.f)));
    cloudShape(c, 110, 150, 34, 0.95f);
    cloudShape(c, 300, 250, 26, 0.85f);
    cloudShape(c, 70, 330, 20, 0.75f);
    // The ridges must be painted from the farthest to the nearest, since each one fills down to
    // the bottom edge and would hide a nearer ridge painted before it.
    hills(c, 560, 30, 0.012f, 0.5f, rgb(0x9CCC65), rgb(0x689F38));
    hills(c, 620, 24, 0.017f, 2.1f, rgb(0x7CB342), rgb(0x33691E));
    hills(c, 700, 18, 0.021f, 4.0f, rgb(0x558B2F), rgb(0x1B5E20));
    // Bubbles floating up over the meadow.
    Rand r{9};
    for (int i = 0; i < 14; i++) {
        // next() stays below 1, so the product already truncates to 0 to 7 and the colour is 1 to
        // 8. The first draw from seed 9, about 0.24, gives 1.9, hence colour 2.
        int colour = 1 + int(r.next() * 8) % 8;
        float s = 0.5f + r.next() * 0.7f;
        Canvas ball = plainBubble(colour, 50);
        c.draw(ball, 20 + r.next() * 420, 380 + r.next() * 360, s, 0.85f);
    }
    // The lettering comes last so that no bubble drifts across it.
    if (splash) {
        TextStyle st;
        st.pt = 76;
        st.top = rgb(0xFFF59D);
        st.bottom = rgb(0xFF6F00);
        st.outline = rgb(0x4E2600);
        st.outlineWidth = 6;
        st.shadow = Color{0, 0, 0, 0.35f};
        st.shadowDy = 6;
        drawText(c, "Orbflick", 240, 300, st);
        TextStyle sub;
        sub.pt = 24;
        sub.top = sub.bottom = rgb(0xFFFFFF);
        sub.outline = rgb(0x01579B);
        sub.outlineWidth = 3;
        drawText(c, "pop, drop and chase the key", 240, 370, sub);
    }
    return c;
}

// Where the twelve chapter buttons sit on the map (origin bottom left), chapter 1 at the bottom.
constexpr int kMapH = 2400;
// Each chapter is 185 units above the one before, and a sine swings it up to 125 to either side of
// the middle. Chapter 2 lands at (354, 355) and chapter 12 at a height of 2205, still inside the
// 2400 of the map. The result counts y upwards, so drawing code has to turn it into kMapH - y.
std::pair<float, float> chapterSpot(int chapter) {
    float y = 170.f + (chapter - 1) * 185.f;
    float x = 240.f + 125.f * std::sin((chapter - 1) * 1.15f);
    return {std::round(x), std::round(y)};
}

Canvas mapBackground() {
    Canvas c(480, kMapH);
    // Twelve lands from the meadow at the bottom to the sky castle at the top.
    const int lands[12][2] = {{0x9CCC65, 0x689F38}, {0xFFE082, 0xFFB74D}, {0x81C784, 0x2E7D32}, {0x4DD0E1, 0x00838F},
                              {0xE0E0E0, 0x90A4AE}, {0xFFAB91, 0xD84315}, {0xCE93D8, 0x7B1FA2}, {0xA5D6A7, 0x00695C},
                              {0xFFF59D, 0xF9A825}, {0x90CAF9, 0x1565C0}, {0xBCAAA4, 0x5D4037}, {0xB39DDB, 0x311B92}};
    c.fill([](float, float) { return -1.f; }, [&](float, float y) {
        float fromBottom = kMapH - y;
        // One land per 185 units, the spacing of the chapters. At 148 above the bottom, 148 / 185
        // - 0.3 = 0.5, halfway from the first land to the second. From about 2090 upwards both
        // indices are 11 and the last colour stays plain.
        float band = std::max(0.f, fromBottom / 185.f - 0.3f);
        int i = std::clamp(int(std::floor(band)), 0, 11), j = std::min(11, i + 1);
        float t = std::clamp(band - std::floor(band), 0.f, 1.f);
        // Smoothstep flattens the blend at both ends, so no crease shows where one pair of lands
        // hands over to the next.
        t = t * t * (3 - 2 * t);
        return mix(mix(rgb(lands[i][0]), rgb(lands[i][1]), 0.35f), mix(rgb(lands[j][0]), rgb(lands[j][1]), 0.35f), t);
    });
    Rand r{77};
    // Scenery: trees, pines, rocks and flowers, by land, kept clear of the path's middle band.
    for (int i = 0; i < 110; i++) {
        // All three numbers are drawn before the test against the path, so a skipped item uses up
        // as many as a painted one and the later scenery does not depend on the skip.
        float x0 = r.next() * 480, y0 = r.next() * kMapH, s = 7 + r.next() * 9;
        int land = std::clamp(int((kMapH - y0) / 185.f - 0.3f), 0, 11);
        // The curve of chapterSpot for heights between chapters: (height - 170) / 185 is the
        // chapter number minus 1. A height of 355 gives 1 and x = 354, the spot of chapter 2. Both
        // formulas must change together.
        float pathX = 240.f + 125.f * std::sin(((kMapH - y0 - 170.f) / 185.f) * 1.15f);
        // 70 is the radius of a pad, 54, plus the largest scenery size, just under 16.
        if (std::fabs(x0 - pathX) < 70) continue;
        Color leaf = darken(rgb(lands[land][1]), 0.2f);
        int kind = (land + i) % 4;
        if (kind == 0 || kind == 1) {  // a round tree or a pine on a trunk
            // The trunk is painted before the crown, which hides its upper part. It ends 1.4 s
            // below the centre, so 0.4 s shows under a round crown and 0.8 s under a pine.
            c.fill([=](float x, float y) { return shape::box(x, y, x0, y0 + s * 0.9f, s * 0.16f, s * 0.5f, 1); }, solid(rgb(0x5D4037)),
                   x0 - s, y0, x0 + s, y0 + 2 * s);
            if (kind == 0)
                c.fill([=](float x, float y) { return shape::circle(x, y, x0, y0, s); },
                       radial(x0 - s * 0.3f, y0 - s * 0.4f, s * 1.5f, lighten(leaf, 0.35f), leaf), x0 - s - 2, y0 - s - 2, x0 + s + 2, y0 + s + 2);
            else {
                std::vector<float> pine = {x0, y0 - s * 1.3f, x0 + s * 0.8f, y0 + s * 0.6f, x0 - s * 0.8f, y0 + s * 0.6f};
                c.fill([pine](float x, float y) { return shape::polygon(x, y, pine); }, linearY(y0 - s, lighten(leaf, 0.25f), y0 + s, leaf),
                       x0 - s, y0 - 2 * s, x0 + s, y0 + s);
            }
        } else if (kind == 2) {  // a rock
            c.fill([=](float x, float y) { return shape::ellipse(x, y, x0, y0, s * 0.9f, s * 0.55f); },
                   linearY(y0 - s, rgb(0xCFD8DC), y0 + s, rgb(0x78909C)), x0 - s - 2, y0 - s, x0 + s + 2, y0 + s);
        } else {  // a few flowers
            const int petals[3] = {0xFFFFFF, 0xFFEB3B, 0xF48FB1};
            for (int k = 0; k < 3; k++) {
                float fx = x0 + (k - 1) * 7.f, fy = y0 + (k % 2) * 5.f;
                // Starting the colour at i + k gives the three flowers of a group three different
                // colours, in an order that varies between groups.
                c.fill([=](float x, float y) { return shape::circle(x, y, fx, fy, 2.8f); }, solid(rgb(petals[(i + k) % 3])), fx - 4, fy - 4, fx + 4, fy + 4);
            }
        }
    }
    // Low clouds, under the path and the pads.
    for (int i = 0; i < 8; i++) cloudShape(c, 60 + r.next() * 360, r.next() * kMapH, 18 + r.next() * 14, 0.6f);
    // The path joining the chapters.
    std::vector<std::pair<float, float>> pts;
    for (int ch = 1; ch <= 12; ch++) {
        auto [x, y] = chapterSpot(ch);
        // From here on the spots are in canvas coordinates, with y downwards, and chapter 1 comes
        // first.
        pts.push_back({x, kMapH - y});
    }
    for (size_t i = 1; i < pts.size(); i++) {
        auto a = pts[i - 1], b = pts[i];
        for (int k = 0; k < 14; k++) {
            // Dots sit in the middle of 14 equal parts, from t = 0.036 to 0.964, so none falls
            // exactly on a chapter's spot.
            float t = (k + 0.5f) / 14.f;
            // The sideways bow is 0 at both ends and 40 at the middle, so each stretch still meets
            // its two pads. Odd and even stretches bow to opposite sides.
            float bend = 40.f * std::sin(t * float(M_PI)) * ((i % 2) ? 1 : -1);
            float x0 = a.first + (b.first - a.first) * t + bend, y0 = a.second + (b.second - a.second) * t;
            c.fill([=](float x, float y) { return shape::circle(x, y, x0, y0, 6); }, solid(rgb(0xFFF8E1, 0.95f)), x0 - 8, y0 - 8, x0 + 8, y0 + 8);
            c.fill([=](float x, float y) { return std::fabs(shape::circle(x, y, x0, y0, 6)) - 0.8f; }, solid(rgb(0x5D4037, 0.6f)), x0 - 8, y0 - 8, x0 + 8, y0 + 8);
        }
    }
    // A stone pad under each chapter button.
    for (auto [x0, y0] : pts) {
        // Pads come after the dots to cover the ends of the path. The pad also hides most of its
        // own shadow: 30 units below the centre it is about 45 wide to each side against the
        // shadow's 58, which leaves 13 showing left and right.
        c.fill([=](float x, float y) { return shape::ellipse(x, y, x0, y0 + 30, 58, 18); }, solid(rgb(0x000000, 0.25f)), x0 - 60, y0 + 10, x0 + 60, y0 + 50);
        c.fill([=](float x, float y) { return shape::circle(x, y, x0, y0, 54); }, radial(x0 - 15, y0 - 15, 70, rgb(0xFFF8E1), rgb(0xBCAAA4)), x0 - 56, y0 - 56, x0 + 56, y0 + 56);
    }
    return c;
}

Canvas title() {
    Canvas c(480, 96);
    c.fill([](float, float y) { return std::max(y - 88, -1.f); }, linearY(0, rgb(0x1565C0), 88, rgb(0x0D47A1)));
    // The gold strip spans y = 84 to 92 across the lower edge of the blue bar. The recesses end at
    // y = 82, just above it.
    c.fill([](float, float y) { return std::max(std::fabs(y - 88) - 4, -1.f); }, solid(rgb(0xFFCA28)));
    c.fill([](float, float y) { return std::max(std::fabs(y - 93) - 2, -1.f); }, solid(rgb(0x000000, 0.3f)));
    // Recesses behind the gold, best score, level and score.
    for (auto [cx, hw] : {std::pair{47.f, 44.f}, {131.f, 48.f}, {240.f, 50.f}, {350.f, 50.f}})
        c.fill([=](float x, float y) { return shape::box(x, y, cx, 46, hw, 36, 12); }, solid(rgb(0x000000, 0.22f)));
    c.fill([](float x, float y) { return shape::ellipse(x, y, 240, 10, 230, 10); }, solid(rgb(0xFFFFFF, 0.12f)));
    return c;
}

Canvas levelPlate() {
    Canvas c(100, 64);
    c.fill([](float x, float y) { return shape::box(x, y, 50, 32, 48, 30, 16); }, solid(rgb(0xE65100)));
    c.fill([](float x, float y) { return shape::box(x, y, 50, 32, 44, 26, 13); }, linearY(6, rgb(0xFFCC80), 58, rgb(0xFB8C00)));
    return c;
}

Canvas warnOverlay() {
    Canvas c(480, 800);
    c.fill([](float, float) { return -1.f; }, [](float x, float y) {
        // Both values are 0 in the middle area (x from 90 to 390, y from 100 to 700) and reach 1
        // at the picture's edges, so the centre stays clear. Squaring d keeps the inner rim soft:
        // at x = 45 and mid height d is 0.5 and the opacity 0.14, a quarter of the full 0.55.
        float dx = std::max(0.f, std::fabs(x - 240) - 150) / 90.f, dy = std::max(0.f, std::fabs(y - 400) - 300) / 100.f;
        float d = std::min(1.f, std::hypot(dx, dy));
        return rgb(0xFF1744, 0.55f * d * d);
    });
    return c;
}

Canvas successPanel() {
    Canvas c(420, 440);
    c.fill([](float x, float y) { return shape::box(x, y, 210, 220, 208, 218, 36); }, solid(rgb(0xB26A00)));
    c.fill([](float x, float y) { return shape::box(x, y, 210, 220, 202, 212, 32); }, linearY(0, rgb(0xFFF59D), 440, rgb(0xFFCA28)));
    c.fill([](float x, float y) { return shape::box(x, y, 210, 230, 186, 186, 24); }, solid(rgb(0xFFFDE7, 0.8f)));
    // A trophy cup watermark in the middle, between the stars above and the score below.
    Color w = rgb(0xFFD54F, 0.55f);
    c.fill([](float x, float y) {
        // max() with 110 - y keeps only the lower half of the circle. The parts below are joined
        // with min() into one shape, so the translucent colour is applied in a single fill and
        // overlaps do not stand out. Cup, stem and foot overlap by 2 to 3 units in height, which
        // leaves no gaps.
        float cup = std::max(shape::circle(x, y, 210, 110, 62), 110.f - y);
        cup = std::min(cup, shape::box(x, y, 210, 110, 66, 5, 2));
        float stem = shape::box(x, y, 210, 192, 10, 22, 3);
        float foot = shape::box(x, y, 210, 220, 44, 9, 4);
        float handles = std::min(std::fabs(shape::circle(x, y, 146, 132, 20)) - 5, std::fabs(shape::circle(x, y, 274, 132, 20)) - 5);
        return std::min(std::min(cup, stem), std::min(foot, handles));
    }, solid(w));
    auto st = shape::star(210, 136, 26, 11, 5, 0);
    c.fill([st](float x, float y) { return shape::polygon(x, y, st); }, solid(rgb(0xFFFDE7, 0.9f)));
    return c;
}

Canvas bannerPlate() {
    Canvas c(440, 120);
    c.fill([](float x, float y) { return shape::ellipse(x, y, 220, 62, 216, 56); }, solid(rgb(0x8D4A00)));
    // The inner ellipse sits 2 units higher than the outer one, so the brown rim is 4 wide at the
    // top and 8 at the bottom and looks like thickness.
    c.fill([](float x, float y) { return shape::ellipse(x, y, 220, 60, 210, 50); }, linearY(10, rgb(0xFFE082), 110, rgb(0xFF8F00)));
    return c;
}

Canvas raysPicture(int size, int count, Color col) {
    Canvas c(size, size);
    float m = size / 2.f;
    c.fill([=](float x, float y) {
        // Turns the angle into a position counted in rays, with the middle of a ray at each whole
        // number. A quarter to either side is lit, so rays and gaps are equally wide: 20 rays
        // stand 18 degrees apart and are 9 wide. count must be a whole number, or the pattern
        // would break where atan2 jumps from pi to -pi.
        float a = std::atan2(y - m, x - m) * count / (2 * float(M_PI));
        float frac = std::fabs(a - std::round(a));
        return frac < 0.25f ? shape::circle(x, y, m, m, m - 1) : 1.f;
    }, [=](float x, float y) { return withAlpha(col, col.a * std::max(0.f, 1.f - std::hypot(x - m, y - m) / m)); });
    return c;
}

// Both states use the same casing and the same channel inset by 3, so the full bar lines up
// exactly over the empty one.
Canvas hpBar(bool full) {
    Canvas c(380, 24);
    c.fill([](float x, float y) { return shape::box(x, y, 190, 12, 189, 11, 11); }, solid(rgb(0x212121)));
    if (full)
        c.fill([](float x, float y) { return shape::box(x, y, 190, 12, 186, 8, 8); }, linearY(4, rgb(0xFF8A80), 20, rgb(0xC62828)));
    else
        c.fill([](float x, float y) { return shape::box(x, y, 190, 12, 186, 8, 8); }, solid(rgb(0x424242)));
    if (full) c.fill([](float x, float y) { return shape::box(x, y, 190, 8, 180, 2, 2); }, solid(rgb(0xFFFFFF, 0.4f)));
    return c;
}

Canvas frost() {
    Canvas c(320, 534);
    c.fill([](float, float) { return -1.f; }, [](float x, float y) {
        // The same edge fade as in warnOverlay, but linear: a middle area of 180 by 400 stays
        // clear and the opacity grows to 0.75 at the edges.
        float dx = std::max(0.f, std::fabs(x - 160) - 90) / 70.f, dy = std::max(0.f, std::fabs(y - 267) - 200) / 67.f;
        float d = std::min(1.f, std::hypot(dx, dy));
        return rgb(0xE1F5FE, 0.75f * d);
    });
    Rand r{3};
    for (int i = 0; i < 40; i++) {
        float x0 = r.next() * 320, y0 = r.next() * 534;
        // Distance to the nearest edge, measured in widths of the frosted border (70 at the sides,
        // 67 at top and bottom). Above 1 the point is in the clear middle and gets no crystal; x0
        // = 35 at mid height gives 0.5 and is kept.
        float edge = std::min(std::min(x0, 320 - x0) / 70.f, std::min(y0, 534 - y0) / 67.f);
        if (edge > 1) continue;
        float s = 4 + r.next() * 9;
        for (int k = 0; k < 3; k++) {
            // Strokes are 60 degrees apart, but each adds its own random turn of up to 1 radian,
            // so the crystals come out irregular.
            float a = k * float(M_PI) / 3 + r.next();
            c.fill([=](float x, float y) {
                return shape::segment(x, y, x0 - std::cos(a) * s, y0 - std::sin(a) * s, x0 + std::cos(a) * s, y0 + std::sin(a) * s, 0.9f);
            }, solid(rgb(0xFFFFFF, 0.9f)), x0 - s - 2, y0 - s - 2, x0 + s + 2, y0 + s + 2);
        }
    }
    return c;
}

Canvas tutorialArrow() {
    Canvas c(72, 92);
    // The outline runs from the tip at the bottom (36, 90) round the head and shaft, so the arrow
    // points down. It keeps 2 units clear of the top and bottom edges because the dark fill grows
    // it by 2.
    std::vector<float> a = {36, 90, 4, 52, 24, 52, 24, 2, 48, 2, 48, 52, 68, 52};
    c.fill([a](float x, float y) { return shape::polygon(x, y, a) - 2.f; }, solid(rgb(0x5D3A1A)));
    c.fill([a](float x, float y) { return shape::polygon(x, y, a); }, linearY(2, rgb(0xFFF59D), 90, rgb(0xFF9800)));
    return c;
}

Canvas pointer() {
    Canvas c(72, 240);
    // The hub is at the exact middle of the 72 by 240 picture, so turning the picture about its
    // centre swings the needle round the hub. The lower half stays empty for that reason, and the
    // hub covers the needle's blunt end.
    float hx = 36, hy = 120;
    std::vector<float> a = {hx, 10, hx + 16, hy - 10, hx - 16, hy - 10};
    c.fill([a](float x, float y) { return shape::polygon(x, y, a) - 2.5f; }, solid(rgb(0x7F0000)));
    c.fill([a](float x, float y) { return shape::polygon(x, y, a); }, linear(hx - 16, 0, rgb(0xFF8A80), hx + 16, 0, rgb(0xC62828)));
    c.fill([=](float x, float y) { return shape::circle(x, y, hx, hy, 26); }, solid(rgb(0xB26A00)));
    c.fill([=](float x, float y) { return shape::circle(x, y, hx, hy, 22); }, radial(hx - 6, hy - 6, 28, rgb(0xFFF59D), rgb(0xFFA000)));
    return c;
}

Canvas glow(int size, Color col) {
    Canvas c(size, size);
    float m = size / 2.f;
    c.fill([=](float x, float y) { return shape::circle(x, y, m, m, m - 1); }, radial(m, m, m, withAlpha(col, 0.9f), withAlpha(col, 0.f)));
    // The rays are made at the same size, so drawing them at (0, 0) puts both centres together.
    Canvas r = raysPicture(size, 18, withAlpha(lighten(col, 0.5f), 0.8f));
    c.draw(r, 0, 0);
    return c;
}

Canvas wheel() {
    // The pointer and the draw button sit about 37 units below the picture's middle, so the
    // wheel's centre is there and a banner fills the space above it.
    const int W = 420, H = 500;
    Canvas c(W, H);
    // With R = 208 and cy = 287 the wheel spans y = 79 to 495. Its shadow, 4 lower, just fits the
    // height of 500, and the banner ends at y = 66 above it.
    const float m = W / 2.f, cx = m, cy = H / 2.f + 37, R = m - 2;
    const int cols[8] = {0xEF5350, 0xFFCA28, 0x42A5F5, 0x66BB6A, 0xFFA726, 0xAB47BC, 0x26C6DA, 0xEC407A};
    c.fill([=](float x, float y) { return shape::circle(x, y, cx, cy + 4, R); }, solid(rgb(0x000000, 0.3f)));
    c.fill([=](float x, float y) { return shape::circle(x, y, cx, cy, R); }, linearY(cy - R, rgb(0xFFE082), cy + R, rgb(0xE65100)));
    // Eight sectors of 45 degrees, the first starting at the top and running clockwise.
    for (int i = 0; i < 8; i++) {
        c.fill([=](float x, float y) {
            // Swapping the arguments of atan2 moves zero to the top, and adding a full turn makes
            // the left half positive. A point straight to the right has 90 degrees and falls in
            // sector 2, one straight to the left 270 and sector 6. Other sectors return 1, which
            // is outside the shape.
            float a = std::atan2(x - cx, -(y - cy));  // 0 at the top, clockwise
            if (a < 0) a += 2 * float(M_PI);
            int sector = int(a / (float(M_PI) / 4));
            return sector == i ? shape::circle(x, y, cx, cy, R - 22) : 1.f;
        }, radial(cx, cy, R - 22, lighten(rgb(cols[i]), 0.45f), rgb(cols[i])));
    }
    for (int i = 0; i < 8; i++) {
        float a = i * float(M_PI) / 4;
        // The white spokes lie on the borders between sectors and cover their seams, so they come
        // after all eight.
        c.fill([=](float x, float y) { return shape::segment(x, y, cx, cy, cx + std::sin(a) * (R - 22), cy - std::cos(a) * (R - 22), 1.6f); },
               solid(rgb(0xFFFFFF, 0.9f)));
    }
    for (int i = 0; i < 24; i++) {
        float a = i * float(M_PI) / 12;
        // Bulbs sit every 15 degrees at a radius of 198, within the rim left between the sectors
        // (186) and the wheel's edge (208).
        float bx = cx + std::sin(a) * (R - 10), by = cy - std::cos(a) * (R - 10);
        c.fill([=](float x, float y) { return shape::circle(x, y, bx, by, 5); }, radial(bx - 1, by - 1, 6, rgb(0xFFFFFF), rgb(0xFFF176)));
    }
    // The banner over the wheel.
    const float by = 40;
    for (float sx : {-1.f, 1.f}) {
        // sx mirrors one tail to the other side. The point at 152 between the two at 170 cuts the
        // notch, and the inner end at 120 disappears under the banner, which reaches 135 and is
        // painted afterwards.
        std::vector<float> tail = {cx + sx * 120, by - 18, cx + sx * 170, by - 18, cx + sx * 152, by + 2, cx + sx * 170, by + 22, cx + sx * 120, by + 22};
        c.fill([tail](float x, float y) { return shape::polygon(x, y, tail); }, solid(rgb(0x8E1C1C)));
    }
    c.fill([=](float x, float y) { return shape::box(x, y, cx, by, 135, 26, 8); }, solid(rgb(0x7F0000)));
    c.fill([=](float x, float y) { return shape::box(x, y, cx, by, 131, 22, 6); }, linearY(by - 22, rgb(0xFF8A80), by + 22, rgb(0xC62828)));
    TextStyle st;
    st.pt = 28;
    st.top = rgb(0xFFFDE7);
    st.bottom = rgb(0xFFE082);
    st.outline = rgb(0x4E0000);
    st.outlineWidth = 3;
    drawText(c, "Daily Spin", cx, by, st);
    return c;
}

Canvas platform() {
    Canvas c(220, 100);
    c.fill([](float x, float y) { return shape::ellipse(x, y, 110, 62, 106, 34); }, solid(rgb(0x000000, 0.35f)));
    c.fill([](float x, float y) { return shape::ellipse(x, y, 110, 56, 104, 32); }, linearY(24, rgb(0x8D6E63), 88, rgb(0x3E2723)));
    c.fill([](float x, float y) { return shape::ellipse(x, y, 110, 50, 84, 22); }, linearY(28, rgb(0xBCAAA4), 72, rgb(0x6D4C41)));
    return c;
}

Canvas cannon() {
    Canvas c(72, 116);
    // Barrel pointing up; the pivot (anchor 0.5, 0.08) is near the bottom.
    c.fill([](float x, float y) { return shape::box(x, y, 36, 52, 18, 46, 8); }, solid(rgb(0x263238)));
    c.fill([](float x, float y) { return shape::box(x, y, 36, 52, 15, 43, 6); }, linear(21, 0, rgb(0x90A4AE), 51, 0, rgb(0x37474F)));
    c.fill([](float x, float y) { return shape::box(x, y, 36, 12, 22, 7, 4); }, solid(rgb(0xFFCA28)));
    c.fill([](float x, float y) { return shape::box(x, y, 36, 12, 19, 4, 3); }, solid(rgb(0xFFF59D)));
    // The ball covers the barrel's lower end. The pivot, 8 percent of 116 up from the bottom, is
    // at about y = 107, inside the ball, so the ball seems to stay put while the barrel turns.
    c.fill([](float x, float y) { return shape::circle(x, y, 36, 100, 16); }, radial(30, 94, 22, rgb(0xB0BEC5), rgb(0x37474F)));
    c.fill([](float x, float y) { return shape::box(x, y, 28, 55, 3, 36, 2); }, solid(rgb(0xFFFFFF, 0.35f)));
    return c;
}

Canvas snowflakePicture() {
    Canvas c(24, 24);
    c.fill([](float x, float y) { return shape::circle(x, y, 12, 12, 11.5f); }, radial(12, 12, 11.5f, rgb(0xFFFFFF, 0.95f), rgb(0xFFFFFF, 0.f)));
    // Three strokes through the centre, 60 degrees apart, make the six arms.
    for (int k = 0; k < 3; k++) {
        float a = k * float(M_PI) / 3;
        c.fill([=](float x, float y) {
            return shape::segment(x, y, 12 - std::cos(a) * 9, 12 - std::sin(a) * 9, 12 + std::cos(a) * 9, 12 + std::sin(a) * 9, 0.9f);
        }, solid(rgb(0xFFFFFF)));
    }
    return c;
}
}  // namespace

// Pictures saved as .jpg cannot hold transparency, so their canvases are filled from edge to edge
// first; those with clear areas must be .png.
void bakeBackgrounds(Bake& b) {
    b.picture("res/bg/game_bg.jpg", gameBackground());
    b.picture("res/bg/main_bg.jpg", mainBackground(false));
    b.picture("res/bg/splash.jpg", mainBackground(true));
    b.picture("res/bg/map_bg.jpg", mapBackground());
    b.picture("res/bg/432X264_bg.png", ninePanel(432, 264, 34, rgb(0xFFF3D6), rgb(0xA1662F), rgb(0xFFE0A3)));
    b.picture("res/bg/402X340_bg.png", ninePanel(402, 340, 34, rgb(0xE3F2FD), rgb(0x1565C0), rgb(0xBBDEFB)));
    b.picture("res/bg/qhbg.png", ninePanel(120, 120, 34, rgb(0xFFF3D6), rgb(0x7B4A8E), rgb(0xE1BEE7)));
    b.picture("res/bg/fresh_bg.png", [] {
        // The hint bubble: a thin edge, so that it still reads when stretched small.
        Canvas c(60, 60);
        c.fill([](float x, float y) { return shape::box(x, y, 30, 30, 29, 29, 16); }, solid(rgb(0xB26A00)));
        c.fill([](float x, float y) { return shape::box(x, y, 30, 30, 26, 26, 13); }, solid(rgb(0xFFFDE7)));
        return c;
    }());
    b.picture("res/bg/title.png", title());
    b.picture("res/bg/level_bg.png", levelPlate());
    b.picture("res/bg/warnLine.png", [] {
        // The still line is the first frame of the warning animation.
        Canvas c(480, 16);
        c.fill([](float x, float y) {
            float u = std::fmod(x, 36.f);
            // The pattern repeats every 36 units, with 24 of dash and 12 of gap. The value is the
            // distance to the nearest dash end, negative inside a dash: u = 6 gives -6 and u = 30
            // gives 6. max() then limits the dash to a strip 5 units high.
            float dash = u < 24 ? -std::min(u, 24 - u) : std::min(u - 24, 36 - u);
            return std::max(std::fabs(y - 8) - 2.5f, dash);
        }, solid(rgb(0xFF8A80, 0.85f)));
        return c;
    }());
    b.picture("res/bg/warnBg.png", warnOverlay());
    b.picture("res/bg/yewllowbg.png", successPanel());
    b.picture("res/bg/tg_bg.png", bannerPlate());
    b.picture("res/bg/hg.png", raysPicture(440, 20, rgb(0xFFF59D, 0.85f)));
    b.picture("res/bg/jl_bg.png", ninePanel(360, 110, 24, rgb(0xFFF8E1), rgb(0xB26A00), rgb(0xFFE082)));
    b.picture("res/bg/hp.png", [] {
        Canvas c(40, 36);
        auto h = shape::heart(20, 18, 34);
        // Subtracting 2 grows the heart by 2 units all round, and the second fill leaves that much
        // showing as a dark outline.
        c.fill([h](float x, float y) { return shape::polygon(x, y, h) - 2; }, solid(rgb(0x7F0000)));
        c.fill([h](float x, float y) { return shape::polygon(x, y, h); }, linearY(2, rgb(0xFF8A80), 34, rgb(0xD50000)));
        return c;
    }());
    b.picture("res/bg/hp_default.png", hpBar(false));
    b.picture("res/bg/hp_hover.png", hpBar(true));
    b.picture("res/bg/ice_ef.png", frost());
    b.picture("res/bg/jiantou.png", tutorialArrow());
    b.picture("res/bg/jt.png", pointer());
    b.picture("res/bg/l_sunnly.png", glow(300, rgb(0xFFEE58)));
    b.picture("res/bg/lottery_bg.png", wheel());
    b.picture("res/bg/pj_bg.png", platform());
    b.picture("res/bg/qiang.png", cannon());
    b.picture("res/bg/snow.png", snowflakePicture());
    b.picture("res/bg/ct.png", Canvas(130, 30));  // transparent: digit and slot labels are built on it
}

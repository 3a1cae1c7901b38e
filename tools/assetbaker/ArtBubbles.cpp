// Bubbles: eight glossy colours, each with its own symbol so that colour-blind players can tell
// them apart, the split and dye variants, every special kind, props and their boosted forms,
// the key, and the twelve bosses with their idle animations.
#include "Baker.h"

#include <algorithm>
#include <cstdio>

namespace {
// A board frame is 50 px square, so its centre is at 25 and a ball of radius 23.5 leaves 1.5 px
// free on every side. The offsets in the drawing functions below are mostly plain pixels chosen
// for this size, so changing it means redrawing them as well.
constexpr int kBall = 50;  // frame size of a board bubble
constexpr float kR = 23.5f;
// These two strings name the sheets. The same string has to go to sheet(), to frame() and, for
// bosses, into the Animation, which is why they are shared constants.
const char* kBalls = "res/img/balls";
const char* kBoss = "res/img/boss";

// Row order is the colour number minus one, and it must stay in step with the switch in
// drawSymbol: row 0 says heart and case 1 draws one, row 7 says cross and the default branch draws
// it. The slices in colourful() follow this order too.
const BubbleColour kColours[8] = {
    {0xE53935, "red", "heart"},      {0x1565C0, "blue", "drop"},     {0xFDD835, "yellow", "star"},
    {0x43A047, "green", "triangle"}, {0x7B1FA2, "purple", "moon"},   {0xFB8C00, "orange", "diamond"},
    {0x4DD0E1, "cyan", "square"},    {0xF48FB1, "pink", "cross"},
};

// Frame names are the bare number without padding, so 7 gives "7.png" and 42 gives "42.png".
std::string num(int v) { return std::to_string(v) + ".png"; }

// A glossy sphere of the given base colour.
void ball(Canvas& c, float cx, float cy, float r, Color base, float gloss = 1.0f, float bodyAlpha = 1.0f) {
    // bodyAlpha thins just the body tones. The rim light, outline and highlights keep their own
    // alpha, so a see-through bubble still has a crisp edge.
    Color hi = withAlpha(lighten(base, 0.45f), bodyAlpha), lo = withAlpha(darken(base, 0.42f), bodyAlpha);
    Color mid = withAlpha(base, bodyAlpha);
    // The shading is centred up and to the left of the ball's middle, which puts the light source
    // at the upper left.
    float lx = cx - 0.35f * r, ly = cy - 0.4f * r;
    c.fill([=](float x, float y) { return shape::circle(x, y, cx, cy, r); },
           [=](float x, float y) {
               // t is 0 at the light centre. The far lower right edge is about 1.53 r away, which
               // gives t = 1.06, so the min() below is needed to keep the last mix from running
               // past lo.
               float t = std::hypot(x - lx, y - ly) / (1.45f * r);
               // Both halves of the ramp yield mid at t = 0.45, so there is no visible seam where
               // they meet.
               return t < 0.45f ? mix(hi, mid, t / 0.45f) : mix(mid, lo, std::min(1.f, (t - 0.45f) / 0.55f));
           });
    // Light bounced from below.
    c.fill([=](float x, float y) {
        // Shapes are signed distances, negative inside: max() intersects and a negated shape cuts
        // away. Here a ball-sized disc shifted up and left is cut from a slightly smaller one,
        // leaving a crescent at the lower right. At r = 23.5 the shift is 5.5 px and the crescent
        // about 3 px thick. Below r = 10.7 the shift is under 2.5 px and nothing is left, so the
        // small balls of splitBubble and pearl have no rim light.
        return std::max(shape::circle(x, y, cx, cy, r - 2.5f), -shape::circle(x, y, cx - 0.12f * r, cy - 0.2f * r, r));
    }, solid(withAlpha(lighten(base, 0.5f), 0.35f * gloss)));
    c.stroke([=](float x, float y) { return shape::circle(x, y, cx, cy, r - 0.6f); }, 1.4f,
             solid(withAlpha(darken(base, 0.6f), 0.9f)));
    if (gloss > 0) {
        // The main highlight sits above the centre and fades downwards; the small dot drawn after
        // it, at the opposite side, suggests a second reflection. Both scale with r, so they keep
        // their place on a ball of a different size.
        float ex = cx - 0.3f * r, ey = cy - 0.52f * r;
        c.fill([=](float x, float y) { return shape::ellipse(x, y, ex, ey, 0.48f * r, 0.26f * r); },
               linearY(ey - 0.26f * r, Color{1, 1, 1, 0.85f * gloss}, ey + 0.26f * r, Color{1, 1, 1, 0.05f}));
        c.fill([=](float x, float y) { return shape::circle(x, y, cx + 0.42f * r, cy + 0.38f * r, 0.09f * r); },
               solid(Color{1, 1, 1, 0.5f * gloss}));
    }
}

// Fills a shape with a light fill and a dark edge, the way every symbol is drawn.
void emblem(Canvas& c, const Sdf& sdf, Color fill, Color edge, float edgeWidth = 2.0f) {
    // Subtracting edgeWidth from the distance grows the shape outwards by that much. The fill is
    // then painted over it at true size, so the edge lies wholly outside the shape and the order
    // of the two calls matters.
    c.fill([&](float x, float y) { return sdf(x, y) - edgeWidth; }, solid(edge));
    c.fill(sdf, solid(fill));
}

// Marks a boosted bubble. Callers draw it last so that neither body nor symbol covers it. With the
// centre at 25 and r = 23.5 the badge centre lands 16 px out and up, at (41, 9); side = -1 mirrors
// it to (9, 9).
void goldRing(Canvas& c, float cx, float cy, float r, float side = 1.f) {
    c.stroke([=](float x, float y) { return shape::circle(x, y, cx, cy, r - 1.8f); }, 3.2f,
             linearY(cy - r, rgb(0xFFF59D), cy + r, rgb(0xF57F17)));
    // Small star badge at the top (right unless told otherwise): the boosted mark.
    auto st = shape::star(cx + side * r * 0.68f, cy - r * 0.68f, 8.5f, 4.0f, 5, 0);
    emblem(c, [st](float x, float y) { return shape::polygon(x, y, st); }, rgb(0xFFEB3B), rgb(0xBF360C), 1.4f);
}
}  // namespace

// Colours count from 1. The mask wraps other values instead of reading outside the table: 1 gives
// row 0, 8 gives row 7, 9 gives row 0 again and 0 gives row 7.
const BubbleColour& bubbleColour(int colour) { return kColours[(colour - 1) & 7]; }

// Draws the symbol of colour 1 to 8 centred on (cx, cy), with its proportions given as fractions
// of r so that one definition serves all bubble sizes. The number is not wrapped here as it is in
// bubbleColour; whatever is not 1 to 7 gets the cross.
void drawSymbol(Canvas& c, int colour, float cx, float cy, float r, Color fill, Color edge) {
    float s = r;
    // Each case builds its outline and stores it in sdf, which is used after the switch. The point
    // lists are local to their case, so the lambdas must capture them by value.
    Sdf sdf;
    switch (colour) {
        case 1: {
            auto h = shape::heart(cx, cy + 0.02f * s, 1.05f * s);
            sdf = [h](float x, float y) { return shape::polygon(x, y, h); };
            break;
        }
        case 2: {
            // The drop is a triangle joined to a circle by min(). At the height of the triangle's
            // base the circle is 0.39 s wide to each side and the base 0.36 s, so the base corners
            // stay hidden inside the circle and the outline has no steps.
            std::vector<float> tri = {cx, cy - 0.62f * s, cx - 0.36f * s, cy + 0.05f * s, cx + 0.36f * s, cy + 0.05f * s};
            sdf = [=](float x, float y) {
                return std::min(shape::circle(x, y, cx, cy + 0.2f * s, 0.42f * s), shape::polygon(x, y, tri));
            };
            break;
        }
        case 3: {
            auto st = shape::star(cx, cy + 0.05f * s, 0.62f * s, 0.27f * s, 5, 0);
            sdf = [st](float x, float y) { return shape::polygon(x, y, st); };
            break;
        }
        case 4: {
            auto t = shape::regular(cx, cy + 0.1f * s, 0.58f * s, 3, 0);
            // Growing the triangle by 1.5 softens its sharp corners. The amount is in pixels, not
            // a share of s, so it weighs more on a small symbol.
            sdf = [t](float x, float y) { return shape::polygon(x, y, t) - 1.5f; };
            break;
        }
        case 5:
            // The moon is a disc with a second disc cut out towards the upper right. The cut
            // reaches past the first disc's edge, so the crescent is open on that side and
            // thickest at the lower left, at about 0.4 s.
            sdf = [=](float x, float y) {
                return std::max(shape::circle(x, y, cx, cy, 0.52f * s),
                                -shape::circle(x, y, cx + 0.26f * s, cy - 0.14f * s, 0.42f * s));
            };
            break;
        case 6: {
            std::vector<float> d = {cx, cy - 0.6f * s, cx + 0.42f * s, cy, cx, cy + 0.6f * s, cx - 0.42f * s, cy};
            sdf = [d](float x, float y) { return shape::polygon(x, y, d); };
            break;
        }
        case 7:
            sdf = [=](float x, float y) { return shape::box(x, y, cx, cy, 0.4f * s, 0.4f * s, 0.08f * s); };
            break;
        default:
            sdf = [=](float x, float y) {
                return std::min(shape::box(x, y, cx, cy, 0.5f * s, 0.16f * s, 0.05f * s),
                                shape::box(x, y, cx, cy, 0.16f * s, 0.5f * s, 0.05f * s));
            };
            break;
    }
    // The edge scales with the symbol but does not go below 1.2 px, which takes effect under s =
    // 15. The 13.5 symbol of a split bubble would get 1.08 and is raised to 1.2; the 18.3 symbol
    // of a plain one gets 1.47.
    emblem(c, sdf, fill, edge, std::max(1.2f, s * 0.08f));
}

// The one bubble here that can be drawn at any size: the radius keeps the 23.5 to 50 ratio of the
// board frame, so size 100 gives r = 47. The symbol sits one pixel low, as it does on the split
// and dye variants.
Canvas plainBubble(int colour, int size) {
    Canvas c(size, size);
    float r = size * kR / kBall, m = size / 2.f;
    Color base = rgb(bubbleColour(colour).base);
    ball(c, m, m, r, base);
    drawSymbol(c, colour, m, m + 1, r * 0.78f, Color{1, 1, 1, 0.95f}, darken(base, 0.55f));
    return c;
}

namespace {
// Centre of a board frame in both directions, 25. It holds for frames of kBall only; the coin and
// the bosses work out their own centres.
const float M = kBall / 2.f;

Canvas splitBubble(int colour) {
    Canvas c(kBall, kBall);
    Color base = rgb(bubbleColour(colour).base);
    // Angles are in degrees and y grows downwards, so -150 and -30 are the upper left and upper
    // right and 90 is straight down.
    const float ang[3] = {-150, -30, 90};
    for (float a : ang) {
        float rad = a * float(M_PI) / 180.f;
        // A centre 15.5 px out plus a radius of 8 reaches 23.5, exactly kR, so the cluster takes
        // up the same room as a plain ball.
        ball(c, M + std::cos(rad) * 15.5f, M + std::sin(rad) * 15.5f, 8.0f, base, 0.8f);
    }
    // Drawn after the three small balls so that it covers their inner parts. With a radius of 17.5
    // it leaves up to 6 px of each one showing.
    ball(c, M, M, 17.5f, base);
    drawSymbol(c, colour, M, M + 1, 13.5f, Color{1, 1, 1, 0.95f}, darken(base, 0.55f));
    return c;
}

Canvas dyeBubble(int colour) {
    Canvas c(kBall, kBall);
    Color base = rgb(bubbleColour(colour).base);
    // The shell is neutral grey; the colour comes from the splash and the symbol, which sets a dye
    // bubble apart from a plain one of the same colour.
    ball(c, M, M, kR, rgb(0xECEFF1), 1.0f);
    // A paint splash with drips.
    std::vector<float> blob;
    for (int i = 0; i < 72; i++) {
        float t = i * 2.f * float(M_PI) / 72;
        // Two sine ripples on a radius of 15 keep the blob between about 11.9 and 18.2 px, inside
        // the ball. Both use whole multiples of t, 5 and 11, so the last point meets the first
        // without a jump.
        float r = 15.f * (1.f + 0.16f * std::sin(5 * t + 0.6f) + 0.05f * std::sin(11 * t));
        blob.push_back(M + r * std::cos(t));
        blob.push_back(M + 1 + r * std::sin(t));
    }
    c.fill([&](float x, float y) { return shape::polygon(x, y, blob); },
           linearY(M - 15, lighten(base, 0.15f), M + 15, darken(base, 0.15f)));
    for (float dx : {-9.f, 3.f, 11.f})
        c.fill([=](float x, float y) { return shape::circle(x, y, M + dx, M + 17.f + std::fabs(dx) * 0.1f, 2.6f); },
               solid(darken(base, 0.1f)));
    drawSymbol(c, colour, M, M + 1, 14.5f, Color{1, 1, 1, 0.95f}, darken(base, 0.55f));
    return c;
}

Canvas colourful() {
    Canvas c(kBall, kBall);
    ball(c, M, M, kR, rgb(0x9E9E9E));
    for (int i = 0; i < 8; i++) {
        // Slice 0 starts at -90 degrees, the top, and since y grows downwards the slices run
        // clockwise, 45 degrees each, in the order of kColours.
        float a0 = i * float(M_PI) / 4 - float(M_PI) / 2, a1 = a0 + float(M_PI) / 4;
        // At 0.82 alpha the shading of the grey ball beneath still shows through, so the pie looks
        // round.
        Color col = rgb(kColours[i].base, 0.82f);
        c.fill([=](float x, float y) {
            float a = std::atan2(y - M, x - M);
            // atan2 returns -pi to pi while a0 climbs to 5/4 pi for the last slice, so d can be as
            // low as -9/4 pi. That takes two full turns to bring above zero, hence a loop and not
            // a single addition.
            float d = a - a0;
            while (d < 0) d += 2 * float(M_PI);
            bool in = d <= (a1 - a0);
            // Outside the slice a constant positive distance means "not covered"; inside it the
            // disc decides, held 1.5 px short of the ball's edge.
            return in ? shape::circle(x, y, M, M, kR - 1.5f) : 1.f;
        }, solid(col));
    }
    // Gloss over the pie.
    c.fill([](float x, float y) { return shape::ellipse(x, y, M - 7, M - 12, 11, 6); },
           linearY(M - 18, Color{1, 1, 1, 0.8f}, M - 6, Color{1, 1, 1, 0.05f}));
    auto st = shape::star(M, M + 1, 9.5f, 3.8f, 4, 0);
    emblem(c, [st](float x, float y) { return shape::polygon(x, y, st); }, rgb(0xffffff), rgb(0x37474F), 1.5f);
    c.stroke([](float x, float y) { return shape::circle(x, y, M, M, kR - 0.6f); }, 1.4f, solid(rgb(0x37474F)));
    return c;
}

Canvas rainbow(bool strong) {
    Canvas c(kBall, kBall);
    ball(c, M, M, kR, rgb(0xF3E5F5));
    const int bands[6] = {0xE53935, 0xFB8C00, 0xFDD835, 0x43A047, 0x1E88E5, 0x8E24AA};
    for (int i = 0; i < 6; i++) {
        // Radii run from 17 for the outermost red band down to 4 in steps of 2.6. Each band is 2.7
        // px wide, so neighbours overlap by 0.1 and no gap shows between them.
        float rr = 17.f - i * 2.6f;
        c.fill([=](float x, float y) {
            float d = std::fabs(shape::circle(x, y, M, M + 7, rr)) - 1.35f;
            // Keeps the part above y = M + 7, the common centre of the rings, which turns full
            // rings into arches.
            return std::max(d, y - (M + 7));
        }, solid(rgb(bands[i], 0.95f)));
    }
    c.fill([](float x, float y) { return shape::ellipse(x, y, M - 7, M - 12, 10, 5); },
           solid(Color{1, 1, 1, 0.55f}));
    c.stroke([](float x, float y) { return shape::circle(x, y, M, M, kR - 0.6f); }, 1.4f, solid(rgb(0x6A1B9A)));
    if (strong) goldRing(c, M, M, kR);
    return c;
}

Canvas wood() {
    Canvas c(kBall, kBall);
    Color base = rgb(0x9C6B3C);
    ball(c, M, M, kR, base, 0.45f);
    for (int i = 0; i < 4; i++) {
        float rx = 4.f + i * 4.5f, ry = 2.5f + i * 3.2f;
        c.fill([=](float x, float y) {
            // abs() of a distance minus a width turns a filled shape into a ring along its
            // outline. The max() with the smaller circle clips the widest grain ring where it
            // nears the edge of the ball.
            return std::max(std::fabs(shape::ellipse(x, y, M + 4, M + 3, rx, ry)) - 0.9f, shape::circle(x, y, M, M, kR - 2));
        }, solid(rgb(0x5D3A1A, 0.75f)));
    }
    c.fill([](float x, float y) { return shape::segment(x, y, M - 16, M - 6, M - 4, M - 12, 0.9f); },
           solid(rgb(0x5D3A1A, 0.6f)));
    return c;
}

// The black version is a separate look with a purple glow in the cracks and a crystal facet in
// place of the pebbles, not a boosted form, so it gets no gold ring.
Canvas stone(bool black) {
    Canvas c(kBall, kBall);
    Color base = black ? rgb(0x263238) : rgb(0x8D939C);
    ball(c, M, M, kR, base, black ? 0.7f : 0.35f);
    Color crack = black ? rgb(0x7E57C2, 0.9f) : rgb(0x4E545C, 0.9f);
    // Offsets from the centre, as start and end points. Segments share the points (-4, -2) and (4,
    // 8), so they join into one branching crack; move a shared point in each row that uses it.
    const float segs[][4] = {{-14, -8, -4, -2}, {-4, -2, 2, -12}, {-4, -2, 4, 8}, {4, 8, 15, 6}, {4, 8, 0, 18}};
    for (auto& s : segs)
        c.fill([&](float x, float y) { return shape::segment(x, y, M + s[0], M + s[1], M + s[2], M + s[3], 1.0f); },
               solid(crack));
    if (black) {
        auto facet = shape::regular(M - 6, M - 8, 6, 6, 0);
        c.fill([&](float x, float y) { return shape::polygon(x, y, facet); }, solid(rgb(0xB39DDB, 0.45f)));
    } else {
        for (auto [dx, dy] : {std::pair{-10.f, 9.f}, {9.f, -9.f}, {12.f, 12.f}, {-2.f, 14.f}})
            c.fill([=](float x, float y) { return shape::circle(x, y, M + dx, M + dy, 1.3f); }, solid(rgb(0x5F656D)));
    }
    return c;
}

// Draws six arms 60 degrees apart, each with two twigs that leave it at 55 percent of its length,
// turned 0.8 radians (about 46 degrees) to either side. w sets the thickness of the arms, and the
// twigs get 80 percent of it.
void snowflake(Canvas& c, float cx, float cy, float r, Color col, float w) {
    for (int i = 0; i < 6; i++) {
        float a = i * float(M_PI) / 3;
        float ex = cx + std::cos(a) * r, ey = cy + std::sin(a) * r;
        c.fill([=](float x, float y) { return shape::segment(x, y, cx, cy, ex, ey, w); }, solid(col));
        for (float side : {-1.f, 1.f}) {
            float bx = cx + std::cos(a) * r * 0.55f, by = cy + std::sin(a) * r * 0.55f;
            float b2 = a + side * 0.8f;
            c.fill([=](float x, float y) {
                return shape::segment(x, y, bx, by, bx + std::cos(b2) * r * 0.35f, by + std::sin(b2) * r * 0.35f, w * 0.8f);
            }, solid(col));
        }
    }
}

Canvas ice(bool strong) {
    Canvas c(kBall, kBall);
    ball(c, M, M, kR, rgb(0x81D4FA), 1.0f, 0.92f);
    // The whole flake is laid down wide and dark first, then narrow and white. Outlining each arm
    // by itself would paint dark edges across the white arms already drawn, most visibly at the
    // centre.
    snowflake(c, M, M + 1, 13.5f, rgb(0x01579B), 2.4f);
    snowflake(c, M, M + 1, 13.5f, rgb(0xFFFFFF), 1.3f);
    if (strong) goldRing(c, M, M, kR);
    return c;
}

Canvas steel(bool strong) {
    Canvas c(kBall, kBall);
    Color base = rgb(0x90A4AE);
    ball(c, M, M, kR, base);
    // Brushed bands.
    for (int i = -2; i <= 2; i++)
        c.fill([=](float x, float y) {
            return std::max(std::fabs(y - (M + i * 7.f)) - 0.6f, shape::circle(x, y, M, M, kR - 3));
        }, solid(Color{1, 1, 1, 0.18f}));
    std::vector<float> arrow = {M, M - 16, M + 10, M - 4, M + 4, M - 4, M + 4, M + 14,
                                M - 4, M + 14, M - 4, M - 4, M - 10, M - 4};
    emblem(c, [arrow](float x, float y) { return shape::polygon(x, y, arrow); }, rgb(0xECEFF1), rgb(0x263238), 1.8f);
    if (strong) goldRing(c, M, M, kR);
    return c;
}

Canvas bomb(bool strong) {
    Canvas c(kBall, kBall);
    Color base = strong ? rgb(0xC62828) : rgb(0x37474F);
    // The body is smaller than a normal ball and pushed down to make room for the fuse: its centre
    // is at y = 30, its top at 11.5, and 1.5 px stay free below. Cap, cord and spark all hang on
    // top, so they follow the body.
    float r = 18.5f, cy = kBall - r - 1.5f, top = cy - r;
    ball(c, M - 1, cy, r, base);
    // Cap, cord and spark on top, drawn over the body so they read at board size.
    c.fill([=](float x, float y) { return shape::box(x, y, M + 6, top + 1, 5, 3.5f, 1.5f); },
           linearY(top - 3, rgb(0xCFD8DC), top + 5, rgb(0x455A64)));
    c.fill([=](float x, float y) {
        return std::min(shape::segment(x, y, M + 7, top - 2, M + 11, top - 7, 1.5f),
                        shape::segment(x, y, M + 11, top - 7, M + 16, top - 8, 1.5f));
    }, solid(rgb(0x8D6E63)));
    auto sp = shape::star(M + 18, top - 8, 6.f, 2.4f, 8, 0);
    c.fill([&](float x, float y) { return shape::polygon(x, y, sp); }, radial(M + 18, top - 8, 6.f, rgb(0xFFFDE7), rgb(0xFF6F00)));
    // The spark sits at the upper right, where the badge would normally go, so the badge moves to
    // the left. The ring is centred on the frame and not on the lowered body, which keeps it the
    // same as on the other boosted bubbles.
    if (strong) goldRing(c, M, M, kR, -1.f);
    return c;
}

Canvas question() {
    Canvas c(kBall, kBall);
    ball(c, M, M, kR, rgb(0xB0BEC5));
    TextStyle st;
    st.pt = 31;
    st.top = rgb(0x4A148C);
    st.bottom = rgb(0x311B92);
    st.outline = rgb(0xFFFFFF);
    st.outlineWidth = 2;
    drawText(c, "?", M, M + 1, st);
    return c;
}

Canvas water() {
    Canvas c(kBall, kBall);
    ball(c, M, M, kR, rgb(0x4FC3F7), 1.0f, 0.5f);
    for (int i = 0; i < 2; i++)
        c.fill([=](float x, float y) {
            float wy = M + 3 + i * 7 + 2.2f * std::sin((x - M) * 0.45f);
            return std::max(std::fabs(y - wy) - 1.3f, shape::circle(x, y, M, M, kR - 4));
        }, solid(rgb(0xE1F5FE, 0.95f)));
    for (auto [dx, dy, rr] : {std::tuple{-6.f, -6.f, 3.5f}, {5.f, -11.f, 2.2f}, {8.f, -3.f, 1.6f}})
        c.stroke([=](float x, float y) { return shape::circle(x, y, M + dx, M + dy, rr); }, 1.2f, solid(rgb(0xFFFFFF, 0.9f)));
    return c;
}

// Everything but the outer rim line scales with the radius, as the coin is drawn at several sizes
// through coinPicture. The max() calls hold the thin lines at 1 px or more: at size 34 r is 15.6,
// the inner ring gets 1.25 px and the star edge is raised from 0.94 to 1.
Canvas coinFace(int size) {
    Canvas c(size, size);
    float m = size / 2.f, r = size * 0.46f;
    c.fill([=](float x, float y) { return shape::circle(x, y, m, m, r); }, linearY(m - r, rgb(0xFFE082), m + r, rgb(0xFF8F00)));
    c.stroke([=](float x, float y) { return shape::circle(x, y, m, m, r - 0.7f); }, 1.4f, solid(rgb(0x8D5B00)));
    c.stroke([=](float x, float y) { return shape::circle(x, y, m, m, r * 0.72f); }, std::max(1.0f, r * 0.08f), solid(rgb(0xC77700)));
    auto st = shape::star(m, m + r * 0.03f, r * 0.5f, r * 0.22f, 5, 0);
    emblem(c, [st](float x, float y) { return shape::polygon(x, y, st); }, rgb(0xFFF8E1), rgb(0xB26A00), std::max(1.f, r * 0.06f));
    c.fill([=](float x, float y) { return shape::ellipse(x, y, m - r * 0.35f, m - r * 0.5f, r * 0.35f, r * 0.16f); },
           solid(Color{1, 1, 1, 0.55f}));
    return c;
}

Canvas goldBubble() {
    Canvas c(kBall, kBall);
    ball(c, M, M, kR, rgb(0xFFF8E1), 1.0f, 0.55f);
    // Half of 34 is 17, so the coin is centred across the bubble and sits one pixel low.
    c.draw(coinFace(34), M - 17, M - 16);
    return c;
}

Canvas energy() {
    Canvas c(kBall, kBall);
    ball(c, M, M, kR, rgb(0x0D47A1));
    std::vector<float> bolt = {M + 3, M - 17, M - 9, M + 2, M - 1, M + 2, M - 4, M + 17, M + 9, M - 3, M + 1, M - 3};
    emblem(c, [bolt](float x, float y) { return shape::polygon(x, y, bolt); }, rgb(0xFFEB3B), rgb(0xE65100), 1.6f);
    return c;
}

Canvas wave(bool strong) {
    Canvas c(kBall, kBall);
    ball(c, M, M, kR, rgb(0x00838F));
    for (int i = -1; i <= 1; i++)
        c.fill([=](float x, float y) {
            // The phase term i shifts each of the three lines by one radian, about 2.6 px, so they
            // do not run exactly parallel as in water().
            float wy = M + i * 8.f + 3.f * std::sin((x - M) * 0.38f + i);
            return std::max(std::fabs(y - wy) - 1.9f, shape::circle(x, y, M, M, kR - 5));
        }, solid(rgb(0xFFFFFF, 0.95f)));
    if (strong) goldRing(c, M, M, kR);
    return c;
}

Canvas pearl() {
    Canvas c(kBall, kBall);
    ball(c, M, M, kR, rgb(0xF8BBD0), 1.0f);
    ball(c, M, M, 9.f, rgb(0xFFFFFF), 1.0f);
    return c;
}

Canvas starBubble() {
    Canvas c(kBall, kBall);
    ball(c, M, M, kR, rgb(0xFFF9C4), 1.0f, 0.6f);
    auto st = shape::star(M, M + 1.5f, 17.f, 7.f, 5, 0);
    emblem(c, [st](float x, float y) { return shape::polygon(x, y, st); }, rgb(0xFFD600), rgb(0xE65100), 1.8f);
    c.fill([](float x, float y) { return shape::ellipse(x, y, M - 3, M - 5, 5, 2.5f); }, solid(Color{1, 1, 1, 0.7f}));
    return c;
}

Canvas key() {
    Canvas c(kBall, kBall);
    // There is no ball under the key, just a glow that fades to fully clear at the radius of a
    // normal bubble.
    c.fill([](float x, float y) { return shape::circle(x, y, M, M, kR); }, radial(M, M, kR, rgb(0xFFF59D, 0.55f), rgb(0xFFF59D, 0.0f)));
    Color gold0 = rgb(0xFFE082), gold1 = rgb(0xF9A825), edge = rgb(0x7A4B00);
    // The key lies diagonally: bow at the upper left, bit at the lower right.
    float bx = M - 9, by = M - 9;
    // Bow, shaft and two teeth are joined with min() into one distance, so the edge drawn from it
    // runs round the whole key and not across the joints. The bow is a ring with a 4.5 px hole,
    // which the 1.6 px edge narrows to 2.9.
    Sdf k = [=](float x, float y) {
        float bow = std::fabs(shape::circle(x, y, bx, by, 7.5f)) - 3.0f;
        float shaft = shape::segment(x, y, bx + 5, by + 5, M + 14, M + 14, 2.6f);
        float t1 = shape::segment(x, y, M + 8, M + 8, M + 13, M + 3, 2.2f);
        float t2 = shape::segment(x, y, M + 13, M + 13, M + 18, M + 8, 2.2f);
        return std::min(std::min(bow, shaft), std::min(t1, t2));
    };
    // These are the same two steps as in emblem, written out here because the key is filled with a
    // gradient and emblem takes a flat colour.
    c.fill([&](float x, float y) { return k(x, y) - 1.6f; }, solid(edge));
    c.fill(k, linear(M - 16, M - 16, gold0, M + 16, M + 16, gold1));
    c.fill([=](float x, float y) { return shape::circle(x, y, bx - 3, by - 3, 1.8f); }, solid(Color{1, 1, 1, 0.8f}));
    return c;
}

Canvas down() {
    Canvas c(kBall, kBall);
    ball(c, M, M, kR, rgb(0x5C6BC0));
    for (float oy : {-7.f, 4.f}) {
        Sdf ch = [=](float x, float y) {
            // Both strokes meet at the lower middle point, so each chevron points down. The pair
            // is 11 px apart.
            return std::min(shape::segment(x, y, M - 9, M + oy - 4, M, M + oy + 5, 2.3f),
                            shape::segment(x, y, M + 9, M + oy - 4, M, M + oy + 5, 2.3f));
        };
        emblem(c, ch, rgb(0xFFFFFF), rgb(0x1A237E), 1.3f);
    }
    return c;
}

Canvas scoreBubble() {
    Canvas c(kBall, kBall);
    ball(c, M, M, kR, rgb(0xFFCC80));
    TextStyle st;
    st.pt = 14;
    st.top = rgb(0xFFFFFF);
    st.bottom = rgb(0xFFF3E0);
    st.outline = rgb(0xBF360C);
    st.outlineWidth = 2;
    drawText(c, "100", M, M + 1, st);
    return c;
}

// --- bosses ---------------------------------------------------------------------------------

struct BossLook {
    int body;
    int eyes;      // 1, 2 or 3
    int headgear;  // 0 horns, 1 ears, 2 antennae, 3 crown, 4 spikes, 5 leaf, 6 flame, 7 halo, 8 fins, 9 hat, 10 mohawk, 11 ram horns
    int mouth;     // 0 smile, 1 fangs, 2 grin, 3 round
    int marks;     // 0 none, 1 spots, 2 stripes, 3 belly
};
// The row number is the boss index: row 0 becomes boss 101 and row 11 boss 1201. Reordering rows
// changes which boss gets which look, and bossPicture also tests for index 11 directly to give the
// last one red pupils.
const BossLook kBossLooks[12] = {
    {0x66BB6A, 2, 2, 0, 1},  {0x42A5F5, 1, 8, 3, 3},  {0xEF5350, 2, 0, 1, 0},  {0xFFCA28, 2, 3, 2, 3},
    {0xAB47BC, 3, 4, 1, 1},  {0x26A69A, 2, 5, 0, 2},  {0xFF7043, 2, 6, 2, 0},  {0x78909C, 1, 11, 1, 2},
    {0xEC407A, 2, 1, 3, 1},  {0x5C6BC0, 3, 9, 0, 3},  {0x8D6E63, 2, 10, 2, 2}, {0x212121, 2, 7, 1, 0},
};

// pose: 0 rest, 1 squash, 2 blink, 3 roar
Canvas bossPicture(int index, int pose) {
    // index must be 0 to 11; it is not checked. The picture is built from back to front: headgear,
    // body, marks, gloss, eyes, brows, mouth. Nearly all of it is placed from cx, cy and top, so a
    // pose that changes those moves the parts along.
    const BossLook& L = kBossLooks[index];
    const int S = 100;
    Canvas c(S, S);
    Color body = rgb(L.body), dark = darken(body, 0.5f);
    float cx = 50, cy = 57, rx = 39, ry = 37;
    // The squash lowers the centre by 3 and shortens the half height by 3, so the bottom stays at
    // 94 in both poses (57 + 37 and 60 + 34) while the top drops from 20 to 26. Change cy and ry
    // together or the boss will seem to hop.
    if (pose == 1) {
        rx = 41;
        ry = 34;
        cy = 60;
    }
    if (pose == 3) ry = 38.5f;
    float top = cy - ry;
    // Headgear behind the body.
    auto fillE = [&](const Sdf& s, Color f) { emblem(c, s, f, darken(f, 0.55f), 1.6f); };
    switch (L.headgear) {
        case 0:
            for (float sx : {-1.f, 1.f}) {
                std::vector<float> h = {cx + sx * 16, top + 10, cx + sx * 30, top - 8, cx + sx * 28, top + 14};
                fillE([h](float x, float y) { return shape::polygon(x, y, h); }, rgb(0xFFF3E0));
            }
            break;
        case 1:
            for (float sx : {-1.f, 1.f})
                fillE([=](float x, float y) { return shape::ellipse(x, y, cx + sx * 24, top + 4, 9, 13); }, lighten(body, 0.15f));
            break;
        case 2:
            for (float sx : {-1.f, 1.f}) {
                c.fill([=](float x, float y) { return shape::segment(x, y, cx + sx * 8, top + 6, cx + sx * 18, top - 12, 1.6f); }, solid(dark));
                fillE([=](float x, float y) { return shape::circle(x, y, cx + sx * 18, top - 12, 5); }, rgb(0xFFEB3B));
            }
            break;
        case 3: {
            std::vector<float> cr = {cx - 20, top + 8, cx - 22, top - 12, cx - 10, top - 2, cx, top - 16,
                                     cx + 10, top - 2, cx + 22, top - 12, cx + 20, top + 8};
            fillE([cr](float x, float y) { return shape::polygon(x, y, cr); }, rgb(0xFFD54F));
            break;
        }
        case 4:
            for (int i = -2; i <= 2; i++) {
                float bx = cx + i * 13;
                // Spikes are 14 px wide and 13 apart, so their feet overlap slightly. The middle
                // tip is 10 px above top, and each step outwards lowers the tip by 3, to 7 and
                // then 4.
                std::vector<float> sp = {bx - 7, top + 10, bx, top - 10 + std::abs(i) * 3, bx + 7, top + 10};
                fillE([sp](float x, float y) { return shape::polygon(x, y, sp); }, lighten(body, 0.25f));
            }
            break;
        case 5:
            c.fill([=](float x, float y) { return shape::segment(x, y, cx, top + 4, cx + 2, top - 6, 1.5f); }, solid(rgb(0x4E342E)));
            fillE([=](float x, float y) { return shape::ellipse(x, y, cx + 11, top - 9, 11, 5); }, rgb(0x7CB342));
            break;
        case 6: {
            std::vector<float> f;
            for (int i = 0; i < 40; i++) {
                float t = i * 2.f * float(M_PI) / 40;
                // Up is where sin(t) is negative, so the max() lets just the upper half flare and
                // leaves the lower half at radius 16. Straight up the ripple is at its lowest and
                // gives 18.2; about 36 degrees to either side it gives 20.5, which forms the
                // tongues.
                float rr = 16 * (1 + 0.35f * std::max(0.f, -std::sin(t)) * (0.7f + 0.3f * std::sin(5 * t)));
                f.push_back(cx + rr * std::cos(t) * 0.9f);
                f.push_back(top + 2 + rr * std::sin(t) * 1.1f);
            }
            c.fill([f](float x, float y) { return shape::polygon(x, y, f); }, linearY(top - 16, rgb(0xFFEB3B), top + 10, rgb(0xE65100)));
            break;
        }
        case 7:
            // The ring's lower edge is 1 px above the body's top, so it hovers there and is not
            // hidden when the body is painted.
            c.stroke([=](float x, float y) { return shape::ellipse(x, y, cx, top - 6, 20, 5); }, 3.f, solid(rgb(0xFFD54F)));
            break;
        case 8:
            for (float sx : {-1.f, 1.f}) {
                std::vector<float> fin = {cx + sx * 36, cy - 4, cx + sx * 47, cy - 20, cx + sx * 45, cy + 8};
                fillE([fin](float x, float y) { return shape::polygon(x, y, fin); }, lighten(body, 0.3f));
            }
            fillE([=](float x, float y) { return shape::ellipse(x, y, cx, top + 1, 7, 10); }, lighten(body, 0.3f));
            break;
        case 9:
            fillE([=](float x, float y) {
                return std::min(shape::box(x, y, cx, top - 6, 14, 11, 2), shape::box(x, y, cx, top + 5, 24, 3, 2));
            }, rgb(0x37474F));
            c.fill([=](float x, float y) { return shape::box(x, y, cx, top + 1, 14, 2, 0); }, solid(rgb(0xE53935)));
            break;
        case 10:
            for (int i = -2; i <= 2; i++)
                fillE([=](float x, float y) { return shape::ellipse(x, y, cx + i * 6.f, top - 4 + std::abs(i) * 3.f, 3.5f, 11); },
                      rgb(0xFF4081));
            break;
        default:
            for (float sx : {-1.f, 1.f})
                c.fill([=](float x, float y) {
                    return std::fabs(shape::circle(x, y, cx + sx * 30, top + 12, 10)) - 3.6f;
                }, solid(rgb(0xD7CCC8)));
            break;
    }
    // Body: an ellipse with the sphere shading.
    Color hi = lighten(body, 0.4f), lo = darken(body, 0.4f);
    c.fill([=](float x, float y) { return shape::ellipse(x, y, cx, cy, rx, ry); },
           [=](float x, float y) {
               // The same two-part ramp as in ball(), but over a fixed 70 px, so the tones do not
               // stretch when a pose changes the ellipse.
               float t = std::hypot(x - (cx - 14), y - (cy - 16)) / 70.f;
               return t < 0.4f ? mix(hi, body, t / 0.4f) : mix(body, lo, std::min(1.f, (t - 0.4f) / 0.6f));
           });
    c.stroke([=](float x, float y) { return shape::ellipse(x, y, cx, cy, rx - 0.8f, ry - 0.8f); }, 2.0f, solid(dark));
    if (L.marks == 1)
        for (auto [dx, dy, r] : {std::tuple{-24.f, 8.f, 4.f}, {26.f, 2.f, 3.f}, {20.f, 20.f, 4.5f}, {-16.f, 24.f, 3.f}})
            c.fill([=](float x, float y) { return shape::circle(x, y, cx + dx, cy + dy, r); }, solid(darken(body, 0.25f)));
    if (L.marks == 2)
        for (int i = 0; i < 3; i++)
            c.fill([=](float x, float y) {
                // The squared term bends the stripes: 30 px from the middle a stripe lies 3.6 px
                // lower than at its centre. The max() below trims the ends 3 px inside the body's
                // outline.
                float d = std::fabs(y - (cy + 14 + i * 7) - 0.004f * (x - cx) * (x - cx)) - 1.8f;
                return std::max(d, shape::ellipse(x, y, cx, cy, rx - 3, ry - 3));
            }, solid(darken(body, 0.25f)));
    if (L.marks == 3)
        c.fill([=](float x, float y) { return shape::ellipse(x, y, cx, cy + 20, 20, 13); }, solid(lighten(body, 0.45f)));
    // Gloss.
    c.fill([=](float x, float y) { return shape::ellipse(x, y, cx - 16, cy - 22, 14, 7); }, solid(Color{1, 1, 1, 0.4f}));
    // Eyes.
    std::vector<float> ex;
    if (L.eyes == 1) ex = {cx};
    if (L.eyes == 2) ex = {cx - 14, cx + 14};
    if (L.eyes == 3) ex = {cx - 18, cx, cx + 18};
    float er = L.eyes == 1 ? 13.f : (L.eyes == 3 ? 7.5f : 10.f);
    float ey = cy - 8;
    for (float x0 : ex) {
        // The middle one of three eyes sits 6 px higher. Comparing floats for equality works here
        // because the list holds cx itself, not a computed value.
        float ey0 = (L.eyes == 3 && x0 == cx) ? ey - 6 : ey;
        if (pose == 2) {
            c.fill([=](float x, float y) {
                // A closed eye is the lower arc of a ring whose centre lies above the eye. With er
                // = 10 the centre is 6 px up, the arc's lowest point 4 px below the eye's middle,
                // and everything higher than half a pixel above that middle is cut off. The
                // continue then skips white, pupil and glint.
                return std::max(std::fabs(shape::circle(x, y, x0, ey0 - er * 0.6f, er)) - 1.6f, ey0 - er * 0.6f - y + er * 0.55f);
            }, solid(darken(body, 0.7f)));
            continue;
        }
        // When squashed the eyes narrow to 65 percent of their height, and the pupil with them, so
        // that it does not poke out of the white.
        float open = pose == 1 ? 0.65f : 1.0f;
        c.fill([=](float x, float y) { return shape::ellipse(x, y, x0, ey0, er, er * open); }, solid(rgb(0xFFFFFF)));
        c.stroke([=](float x, float y) { return shape::ellipse(x, y, x0, ey0, er, er * open); }, 1.5f, solid(darken(body, 0.7f)));
        float pr = er * 0.5f;
        c.fill([=](float x, float y) { return shape::ellipse(x, y, x0 + er * 0.15f, ey0 + er * 0.1f, pr, pr * open); },
               solid(index == 11 ? rgb(0xE53935) : rgb(0x212121)));
        c.fill([=](float x, float y) { return shape::circle(x, y, x0 - er * 0.1f, ey0 - er * 0.25f * open, pr * 0.35f); },
               solid(rgb(0xFFFFFF)));
    }
    // Angry brows for the fanged ones.
    if (L.mouth == 1)
        for (float x0 : ex) {
            // The sign turns the slant inwards: for an eye left of centre the outer end goes up 3
            // and the inner end down 3, and the right side mirrors it. An eye exactly at the
            // centre gets a level brow.
            float s = x0 < cx ? 1.f : (x0 > cx ? -1.f : 0.f);
            c.fill([=](float x, float y) {
                return shape::segment(x, y, x0 - er, ey - er - 4 - s * 3, x0 + er, ey - er - 4 + s * 3, 2.0f);
            }, solid(darken(body, 0.7f)));
        }
    // Mouth.
    float my = cy + 15;
    Color mouthC = rgb(0x4A0E0E);
    // The roar replaces whatever mouth the boss normally has, so it must be tested before the
    // other kinds. A round mouth takes the same path with a smaller opening, 6 by 5 instead of 12
    // by 9.
    if (pose == 3 || L.mouth == 3) {
        float h = pose == 3 ? 9.f : 5.f;
        c.fill([=](float x, float y) { return shape::ellipse(x, y, cx, my + 1, pose == 3 ? 12.f : 6.f, h); }, solid(mouthC));
        c.fill([=](float x, float y) {
            return std::max(shape::ellipse(x, y, cx, my + h - 1, 6, 3), shape::ellipse(x, y, cx, my + 1, 12, h));
        }, solid(rgb(0xE57373)));
    } else if (L.mouth == 0) {
        c.fill([=](float x, float y) {
            // A ring of radius 14 whose centre is 10 px above my, with everything higher than my -
            // 4 removed. What remains is the bottom of the ring, curving up at both ends.
            return std::max(std::fabs(shape::circle(x, y, cx, my - 10, 14)) - 1.8f, (my - 4) - y);
        }, solid(mouthC));
    } else {
        c.fill([=](float x, float y) {
            // The lower half of an ellipse: a flat upper lip at my - 2 and the deepest point at my
            // + 7. The fangs hang from that lip and end at my + 5, inside the mouth.
            return std::max(shape::ellipse(x, y, cx, my - 2, 16, 9), (my - 2) - y);
        }, solid(mouthC));
        if (L.mouth == 1)
            for (float sx : {-1.f, 1.f}) {
                std::vector<float> f = {cx + sx * 10, my - 2, cx + sx * 4, my - 2, cx + sx * 7, my + 5};
                c.fill([f](float x, float y) { return shape::polygon(x, y, f); }, solid(rgb(0xFFFFFF)));
            }
        else
            c.fill([=](float x, float y) {
                // The row of teeth is clipped with the same ellipse as the mouth, so its corners
                // follow the curve of the opening.
                return std::max(shape::box(x, y, cx, my, 13, 2.2f, 0), shape::ellipse(x, y, cx, my - 2, 16, 9));
            }, solid(rgb(0xFFFFFF)));
    }
    return c;
}
}  // namespace

// The frame numbers are a layout to keep: 1 to 8 plain, 9 to 16 split and 17 to 24 dye, so colour
// 3 has 3, 11 and 19. Special kinds follow from 25 to 42. A boosted form has the number of its
// normal form plus 30, as with rainbow 26 and 56 or wave 37 and 67, which is why there are gaps
// after 42.
void bakeBubbles(Bake& b) {
    b.sheet(kBalls, 512);
    for (int k = 1; k <= 8; k++) {
        b.frame(kBalls, num(k), plainBubble(k, kBall));
        b.frame(kBalls, num(k + 8), splitBubble(k));
        b.frame(kBalls, num(k + 16), dyeBubble(k));
    }
    b.frame(kBalls, num(25), colourful());
    b.frame(kBalls, num(26), rainbow(false));
    b.frame(kBalls, num(27), wood());
    b.frame(kBalls, num(28), stone(false));
    b.frame(kBalls, num(29), ice(false));
    b.frame(kBalls, num(30), steel(false));
    b.frame(kBalls, num(31), bomb(false));
    b.frame(kBalls, num(32), question());
    b.frame(kBalls, num(33), water());
    b.frame(kBalls, num(34), goldBubble());
    b.frame(kBalls, num(35), stone(true));
    b.frame(kBalls, num(36), energy());
    b.frame(kBalls, num(37), wave(false));
    b.frame(kBalls, num(38), pearl());
    b.frame(kBalls, num(39), starBubble());
    b.frame(kBalls, num(40), key());
    b.frame(kBalls, num(41), down());
    b.frame(kBalls, num(42), scoreBubble());
    b.frame(kBalls, num(56), rainbow(true));
    b.frame(kBalls, num(59), ice(true));
    b.frame(kBalls, num(60), steel(true));
    b.frame(kBalls, num(61), bomb(true));
    b.frame(kBalls, num(67), wave(true));
}

void bakeBosses(Bake& b) {
    b.sheet(kBoss, 1024);
    for (int i = 0; i < 12; i++) {
        // Boss 0 becomes 101, boss 1 becomes 201, and so on to 1201. The number serves as the
        // still picture's name, the animation's name and the prefix of the animation frames.
        int kind = (i + 1) * 100 + 1;
        b.frame(kBoss, num(kind), bossPicture(i, 0));
        Animation a{std::to_string(kind), kBoss, {}};
        // Rest, squash, rest, blink: a slow breathing idle at 0.3 s a frame; every fourth cycle roars.
        const int poses[4] = {0, 1, 2, 3};
        // Frame names count from 1 and poses from 0, hence f - 1. Frame 1 is the rest pose again,
        // so the same picture is stored both as "101.png" and as "101_1.png".
        for (int f = 1; f <= 4; f++) {
            std::string name = std::to_string(kind) + "_" + std::to_string(f) + ".png";
            b.frame(kBoss, name, bossPicture(i, poses[f - 1]));
        }
        // Ten steps built from four stored pictures: rest fills every second place, the blink
        // comes sixth and the roar last. The names are put together again here and must match
        // those given to frame() above.
        for (int f : {1, 2, 1, 2, 1, 3, 1, 2, 1, 4}) a.elements.push_back(std::to_string(kind) + "_" + std::to_string(f) + ".png");
        b.animations.push_back(a);
    }
}

// Makes the coin available outside this file, since coinFace is in the unnamed namespace. The coin
// inside the gold bubble is thus the same drawing.
Canvas coinPicture(int size) { return coinFace(size); }

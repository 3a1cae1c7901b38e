// Effect frames and animations: the warning line, the bomb blast, lightning, the sea wave, the
// "new" marker, the spinning draw button, halos, flashes, the boss spit puffs, the life badges, and
// the burst particle description.
#include "Baker.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {
// Both the sheet key for every frame baked here and the sheet named in every Animation, so frames
// and animations stay matched through this one constant.
const char* kFx = "res/animis/effects";

// Each drawing function seeds its own copy from the frame number, so frames differ from one
// another but do not depend on the order in which they are baked. Adding or removing a next() call
// shifts every later value in that function and changes the picture.
struct Rand {  // a small fixed generator: the same pictures on every run
    uint32_t s;
    float next() {
        // Unsigned overflow wraps, which gives the modulo 2^32 this kind of generator relies on.
        s = s * 1664525u + 1013904223u;
        // Dropping the low 8 bits discards the least random part and leaves 24 bits, which a float
        // holds exactly, so the result is at least 0 and stays below 1.
        return float(s >> 8) / float(1u << 24);
    }
};

// Shapes here are distance functions, negative inside and positive outside. Glow runs 0.35, 0.65,
// 1.0, 0.65 over frames 1 to 4, a pulse that closes when the frames repeat.
Canvas warnLineFrame(int f) {
    Canvas c(480, 16);
    float glow = f == 1 ? 0.35f : (f == 3 ? 1.0f : 0.65f);
    c.fill([](float, float y) { return std::fabs(y - 8) - 7; }, solid(rgb(0xFF1744, 0.25f * glow)));
    // Four steps of 9 make 36, exactly one dash period, so going from frame 4 back to frame 1
    // continues the movement without a jump.
    float shift = (f - 1) * 9.f;
    c.fill([=](float x, float y) {
        float d = std::fabs(y - 8) - 2.5f;
        float u = std::fmod(x + shift, 36.f);
        // Of each 36 pixel period the first 24 are dash and the last 12 gap. For example u = 12
        // gives -12, the middle of a dash, and u = 30 gives 6, the middle of a gap.
        float dash = u < 24 ? -std::min(u, 24 - u) : std::min(u - 24, 36 - u);
        // The larger of two distances is the intersection: a pixel must lie in the 5 pixel band
        // and in a dash.
        return std::max(d, dash);
    }, solid(mix(rgb(0xFF5252), rgb(0xFFFF8D), glow * 0.5f)));
    return c;
}

// Layers go from back to front: smoke, fire ball, sparks. All three draw on one generator, so the
// smoke test also affects the ragged edge of the ball.
Canvas blastFrame(int f) {  // f = 1..8
    const int S = 160;
    Canvas c(S, S);
    float t = (f - 1) / 7.f, m = S / 2.f;
    // The square root makes the blast jump out and then slow down: the radius is 18 in frame 1,
    // about 40 in frame 2 and 76 in frame 8.
    float r = 18 + 58 * std::sqrt(t);
    Rand rnd{uint32_t(7 + f)};
    // Smoke.
    if (t > 0.3f)
        for (int i = 0; i < 9; i++) {
            // Nine steps of 0.7 radians come to about one full turn, so the puffs surround the
            // centre, between half and the full blast radius away from it.
            float a = i * 0.7f + rnd.next(), d = r * (0.5f + 0.5f * rnd.next());
            float pr = 12 + 14 * t;
            c.fill([=](float x, float y) { return shape::circle(x, y, m + std::cos(a) * d, m + std::sin(a) * d, pr); },
                   solid(rgb(0x616161, 0.45f * (1.f - t * 0.6f))));
        }
    // Fire ball with a ragged edge.
    std::vector<float> ball;
    for (int i = 0; i < 48; i++) {
        float a = i * 2 * float(M_PI) / 48;
        // Each corner lies between 0.85 and 1.1 of the radius. The corners go into one flat list
        // as x, y pairs, the form shape::polygon reads.
        float rr = r * (0.85f + 0.25f * rnd.next());
        ball.push_back(m + std::cos(a) * rr);
        ball.push_back(m + std::sin(a) * rr);
    }
    Color outer = mix(rgb(0xFF6F00), rgb(0xB71C1C), t), inner = mix(rgb(0xFFFDE7), rgb(0xFFB300), t);
    // Opaque through frame 5, then fading: about 0.97 in frame 6, 0.65 in frame 7 and 0.33 in
    // frame 8. The sparks use the same alpha.
    float alpha = t < 0.7f ? 1.f : 1.f - (t - 0.7f) / 0.45f;
    // The ratio is capped at 1 because the ragged corners reach past r, where the mix would
    // otherwise run beyond the outer colour.
    c.fill([&](float x, float y) { return shape::polygon(x, y, ball); },
           [=](float x, float y) { return withAlpha(mix(inner, outer, std::min(1.f, std::hypot(x - m, y - m) / r)), alpha); });
    // Sparks flying out.
    for (int i = 0; i < 12; i++) {
        float a = i * 2 * float(M_PI) / 12 + rnd.next() * 0.4f, d0 = r * 0.9f, d1 = r * 1.1f + 10;
        c.fill([=](float x, float y) {
            return shape::segment(x, y, m + std::cos(a) * d0, m + std::sin(a) * d0, m + std::cos(a) * d1, m + std::sin(a) * d1, 1.6f);
        }, solid(rgb(0xFFEB3B, alpha)));
    }
    return c;
}

// Each frame is a fresh pair of random paths, not a movement of the previous one, which gives the
// flicker.
Canvas lightningFrame(int f) {
    const int W = 480, H = 140;
    Canvas c(W, H);
    Rand rnd{uint32_t(101 + f * 17)};
    for (int bolt = 0; bolt < 2; bolt++) {
        std::vector<std::pair<float, float>> pts;
        float y = H / 2.f + (rnd.next() - 0.5f) * 30;
        // The step divides the width evenly, so the 21 points run from edge to edge, with the last
        // one at x = 480.
        for (int x = 0; x <= W; x += 24) {
            pts.push_back({float(x), y});
            // A random walk of up to 23 pixels per step. The clamp keeps points 16 pixels from the
            // top and bottom, more than the widest glow value of 11.2.
            y = std::clamp(y + (rnd.next() - 0.5f) * 46, 16.f, H - 16.f);
        }
        float w = bolt == 0 ? 3.2f : 1.8f;
        // The whole blue glow is drawn before the white core. With both in one pass, the glow of
        // the next segment would cover the core of the previous one.
        for (int pass = 0; pass < 2; pass++) {
            Color col = pass == 0 ? rgb(0x80D8FF, 0.45f) : rgb(0xFFFFFF, 0.95f);
            float ww = pass == 0 ? w * 3.5f : w;
            for (size_t i = 1; i < pts.size(); i++) {
                auto a = pts[i - 1], b = pts[i];
                // The last four arguments are a box around the segment. It is padded by the stroke
                // value plus 2, so the glow and its soft edge are not cut off.
                c.fill([=](float x, float yy) { return shape::segment(x, yy, a.first, a.second, b.first, b.second, ww); }, solid(col),
                       std::min(a.first, b.first) - ww - 2, std::min(a.second, b.second) - ww - 2,
                       std::max(a.first, b.first) + ww + 2, std::max(a.second, b.second) + ww + 2);
            }
        }
    }
    return c;
}

Canvas seaWaveFrame(int f) {
    const int W = 480, H = 230;
    Canvas c(W, H);
    // A quarter turn per frame, so four frames complete the cycle and the wave loops.
    float ph = (f - 1) * float(M_PI) / 2;
    // Height of the water edge at x, with k lowering the curve. The slow term moves a quarter
    // period per frame, while the fast one moves half a period and so flips sign. With k = 0 and
    // amp 16 the edge stays between y = 16 and y = 64.
    auto crest = [=](float x, float k, float amp) { return 40 + k + amp * std::sin(x * 0.028f + ph) + 8 * std::sin(x * 0.071f - ph * 2); };
    // Since y grows downwards, crest minus y is negative below the curve, which fills the water.
    // It is a vertical distance, not the shortest one.
    c.fill([=](float x, float y) { return crest(x, 0, 16) - y; }, linearY(20, rgb(0x4FC3F7), float(H), rgb(0x01579B)));
    c.fill([=](float x, float y) { return crest(x, 34, 12) - y; }, linearY(60, rgb(0x29B6F6, 0.8f), float(H), rgb(0x0277BD, 0.9f)));
    // Foam along the crest.
    c.fill([=](float x, float y) { return std::fabs(y - crest(x, 0, 16)) - 4.5f; }, solid(rgb(0xFFFFFF, 0.95f)));
    Rand rnd{uint32_t(5 + f)};
    for (int i = 0; i < 16; i++) {
        // Drops sit 4 to 18 pixels above the crest of the same frame, with radii from 2 to 6.
        float x0 = rnd.next() * W, y0 = crest(x0, 0, 16) - 4 - rnd.next() * 14, r = 2 + rnd.next() * 4;
        c.fill([=](float x, float y) { return shape::circle(x, y, x0, y0, r); }, solid(rgb(0xFFFFFF, 0.85f)));
    }
    return c;
}

Canvas freshFrame(int f) {
    const int S = 84;
    Canvas c(S, S);
    // Dividing by 4 rather than 3 keeps t at 0, 0.25, 0.5 and 0.75. A value of 1 would repeat the
    // arrow position of frame 1 and make the loop stall.
    float m = S / 2.f, t = (f - 1) / 4.f;
    float r = 14 + 24 * t;
    // The ring grows from radius 14 to 32 while its stroke thins from 6.5 to 2.75 and its alpha
    // falls from 1 to 0.4.
    c.stroke([=](float x, float y) { return shape::circle(x, y, m, m, r); }, 5.f * (1 - t) + 1.5f, solid(rgb(0xFFEB3B, 1.f - t * 0.8f)));
    c.fill([=](float x, float y) { return shape::circle(x, y, m, m, 10); }, radial(m, m, 10, rgb(0xFFFFFF), rgb(0xFFC107)));
    // A pointer arrow coming from the lower right.
    float k = 4 * std::sin(t * 2 * float(M_PI));
    // Four corners as x, y pairs. The first is the tip, nearest the centre, so the arrow points up
    // and left.
    std::vector<float> a = {m + 6 + k, m + 6 + k, m + 30 + k, m + 14 + k, m + 22 + k, m + 22 + k, m + 14 + k, m + 30 + k};
    // Subtracting 2 from the distance grows the shape by 2 pixels. The white arrow drawn next
    // covers all but that rim, which remains as an outline.
    c.fill([a](float x, float y) { return shape::polygon(x, y, a) - 2.f; }, solid(rgb(0x5D3A1A)));
    c.fill([a](float x, float y) { return shape::polygon(x, y, a); }, solid(rgb(0xFFFFFF)));
    return c;
}

Canvas lotteryFrame(int f) {
    const int S = 112;
    Canvas c(S, S);
    float m = S / 2.f;
    c.fill([=](float x, float y) { return shape::circle(x, y, m, m, 55); }, solid(rgb(0xFFD54F)));
    // The smaller red disc leaves a 5 pixel golden rim, and the bulbs are centred on it at radius
    // 52.5.
    c.fill([=](float x, float y) { return shape::circle(x, y, m, m, 50); }, linearY(6, rgb(0xFF8A80), 106, rgb(0xB71C1C)));
    for (int i = 0; i < 12; i++) {
        float a = i * 2 * float(M_PI) / 12;
        // Three of the twelve bulbs are lit at a time: 0, 4 and 8 in frame 1, then 1, 5 and 9 in
        // frame 2. After four frames the pattern repeats, so the lights seem to run round.
        bool lit = (i % 4) == (f - 1);
        c.fill([=](float x, float y) { return shape::circle(x, y, m + std::cos(a) * 52.5f, m + std::sin(a) * 52.5f, lit ? 4.5f : 3.f); },
               solid(lit ? rgb(0xFFFFFF) : rgb(0xFF6F00)));
    }
    TextStyle st;
    st.pt = 20;
    st.top = rgb(0xFFFFFF);
    st.bottom = rgb(0xFFE0B2);
    st.outline = rgb(0x7F0000);
    st.outlineWidth = 2;
    drawText(c, "SPIN", m, m, st);
    return c;
}

// Spokes from the centre that fade out towards the edge, with a soft glow over the middle.
Canvas rays(int size, int count, Color col, float width) {
    Canvas c(size, size);
    float m = size / 2.f;
    c.fill([=](float x, float y) {
        // The angle measured in spokes, so each whole number is the axis of one. A whole count
        // also keeps the pattern continuous where atan2 jumps from pi to -pi.
        float a = std::atan2(y - m, x - m) * count / (2 * float(M_PI));
        float frac = std::fabs(a - std::round(a));
        float d = std::hypot(x - m, y - m);
        // The first term turns the angle back into arc length from the nearest axis and subtracts
        // a half-width of 1 pixel plus a part growing with distance. For width 0.22 that is 1.22
        // at the rim. The second term cuts the spokes off at a circle.
        return std::max(frac * 2 * float(M_PI) * d / count - width * d / m - 1.f, d - m + 1);
    }, [=](float x, float y) { return withAlpha(col, col.a * (1.f - std::min(1.f, std::hypot(x - m, y - m) / m))); });
    c.fill([=](float x, float y) { return shape::circle(x, y, m, m, m * 0.5f); }, radial(m, m, m * 0.5f, withAlpha(col, 0.6f), withAlpha(col, 0.f)));
    return c;
}

Canvas ring(int size, Color col, float width) {
    Canvas c(size, size);
    float m = size / 2.f;
    // The wide pale stroke goes down first as a halo, and the narrow solid one follows on the same
    // radius.
    c.stroke([=](float x, float y) { return shape::circle(x, y, m, m, m - width); }, width * 1.4f, solid(withAlpha(col, 0.35f)));
    c.stroke([=](float x, float y) { return shape::circle(x, y, m, m, m - width); }, width * 0.5f, solid(col));
    for (int i = 0; i < 8; i++) {
        float a = i * float(M_PI) / 4;
        auto st = shape::star(m + std::cos(a) * (m - width), m + std::sin(a) * (m - width), width * 1.2f, width * 0.45f, 4, 0);
        c.fill([st](float x, float y) { return shape::polygon(x, y, st); }, solid(rgb(0xFFFFFF)));
    }
    return c;
}

Canvas flash(int size) {
    Canvas c(size, size);
    float m = size / 2.f;
    c.fill([=](float x, float y) { return shape::circle(x, y, m, m, m - 1); }, radial(m, m, m, rgb(0xFFFDE7, 0.9f), rgb(0xFFEB3B, 0.f)));
    auto st = shape::star(m, m, m - 2, m * 0.18f, 8, 0);
    c.fill([st](float x, float y) { return shape::polygon(x, y, st); }, radial(m, m, m, rgb(0xFFFFFF), rgb(0xFFF59D, 0.2f)));
    return c;
}

Canvas puff(int size, Color col, int points) {
    Canvas c(size, size);
    float m = size / 2.f;
    auto st = shape::star(m, m, m - 2, m * 0.55f, points, 0);
    // The tips are at m - 2, so growing the star by 2 pixels brings them out to the canvas edge
    // and softens the corners.
    c.fill([st](float x, float y) { return shape::polygon(x, y, st) - 2.f; }, radial(m, m, m, lighten(col, 0.7f), withAlpha(col, 0.6f)));
    c.fill([=](float x, float y) { return shape::circle(x, y, m, m, m * 0.3f); }, radial(m, m, m * 0.3f, rgb(0xFFFFFF), withAlpha(col, 0.3f)));
    return c;
}

Canvas cloud(int size) {
    Canvas c(size, size);
    float m = size / 2.f;
    // Offsets and radii are fractions of size. The first entry spells out std::tuple because the
    // element type is deduced from it; bare braces alone give nothing to deduce.
    for (auto [dx, dy, r] : {std::tuple{0.f, 0.f, 0.42f}, {-0.22f, 0.08f, 0.28f}, {0.24f, 0.06f, 0.3f}, {0.05f, -0.18f, 0.3f}})
        c.fill([=](float x, float y) { return shape::circle(x, y, m + dx * size, m + dy * size, r * size); },
               radial(m, m, m, rgb(0xFFFFFF, 0.95f), rgb(0xE3F2FD, 0.35f)));
    return c;
}

Canvas downBand() {
    Canvas c(320, 90);
    for (int i = 0; i < 5; i++) {
        float cx = 40 + i * 60.f;
        for (int k = 0; k < 2; k++) {
            float oy = 22 + k * 28.f;
            c.fill([=](float x, float y) {
                // The smaller distance joins both arms into one shape. Two separate fills would
                // blend the 0.9 alpha twice where the arms meet at the tip.
                return std::min(shape::segment(x, y, cx - 18, oy, cx, oy + 16, 5), shape::segment(x, y, cx + 18, oy, cx, oy + 16, 5));
            }, solid(rgb(k ? 0x9FA8DA : 0xE8EAF6, 0.9f)));
        }
    }
    return c;
}

Canvas hpBadge(bool add) {
    Canvas c(96, 48);
    auto h = shape::heart(24, 25, 38);
    c.fill([h](float x, float y) { return shape::polygon(x, y, h) - 2; }, solid(rgb(0x7F0000)));
    c.fill([h](float x, float y) { return shape::polygon(x, y, h); }, linearY(4, rgb(0xFF8A80), 44, rgb(0xD50000)));
    // The losing badge gets a crack: two segments that share the point 19, 22.
    if (!add)
        c.fill([](float x, float y) {
            return std::min(shape::segment(x, y, 24, 8, 19, 22, 1.8f), shape::segment(x, y, 19, 22, 27, 30, 1.8f));
        }, solid(rgb(0xFFFFFF)));
    TextStyle st;
    st.pt = 30;
    st.top = add ? rgb(0xCCFF90) : rgb(0xFFCDD2);
    st.bottom = add ? rgb(0x43A047) : rgb(0xE53935);
    st.outline = rgb(0x212121);
    st.outlineWidth = 3;
    drawText(c, add ? "+1" : "-1", 68, 24, st);
    return c;
}
}  // namespace

// Draws every effect frame into the sheet, records the frame names in playing order, then adds the
// single pictures and the particle files. Loop limits and drawing functions belong together: a
// different frame count needs new phase steps there, or the loops no longer close.
void bakeEffects(Bake& b) {
    b.sheet(kFx, 2048);
    Animation warn{"warnLine", kFx, {}}, bomb{"bomb", kFx, {}}, light{"lightning", kFx, {}}, sea{"seaWave", kFx, {}};
    Animation fresh{"fresh", kFx, {}}, lot{"lottery", kFx, {}};
    for (int f = 1; f <= 4; f++) {
        std::string n = "warnLine_" + std::to_string(f) + ".png";
        b.frame(kFx, n, warnLineFrame(f));
        warn.elements.push_back(n);
    }
    for (int f = 1; f <= 8; f++) {
        // Names such as 010001.png take 10 characters plus the terminator, so they fit as long as
        // f stays small.
        char n[16];
        std::snprintf(n, sizeof n, "01000%d.png", f);
        b.frame(kFx, n, blastFrame(f));
        bomb.elements.push_back(n);
    }
    for (int f = 1; f <= 6; f++) {
        std::string n = "lightning_" + std::to_string(f) + ".png";
        b.frame(kFx, n, lightningFrame(f));
        light.elements.push_back(n);
    }
    // These three animations share a loop because each has four frames.
    for (int f = 1; f <= 4; f++) {
        std::string n = "seaWave_" + std::to_string(f) + ".png";
        b.frame(kFx, n, seaWaveFrame(f));
        sea.elements.push_back(n);
        std::string fr = "fresh_" + std::to_string(f) + ".png";
        b.frame(kFx, fr, freshFrame(f));
        fresh.elements.push_back(fr);
        std::string l = "lottery_" + std::to_string(f) + ".png";
        b.frame(kFx, l, lotteryFrame(f));
        lot.elements.push_back(l);
    }
    // The animations are copied here, so their element lists must be complete by now.
    for (auto* a : {&warn, &bomb, &light, &sea, &fresh, &lot}) b.animations.push_back(*a);

    // From here on the frames are stills that belong to none of the animations above.
    b.frame(kFx, "ww.png", rays(280, 16, rgb(0xFFEB3B, 0.9f), 0.22f));
    b.frame(kFx, "ww2.png", rays(240, 12, rgb(0xB3E5FC, 0.9f), 0.25f));
    b.frame(kFx, "boss_quan.png", ring(210, rgb(0xFF8A65), 9));
    b.frame(kFx, "hit.png", flash(110));
    b.frame(kFx, "l_cloudy.png", cloud(120));
    b.frame(kFx, "bossSep_ef.png", puff(72, rgb(0xAB47BC), 7));
    b.frame(kFx, "bossSep_ef1.png", puff(96, rgb(0xFF5722), 10));
    b.frame(kFx, "down_eff.png", downBand());
    b.frame(kFx, "add_hp.png", hpBadge(true));
    b.frame(kFx, "reduce_hp.png", hpBadge(false));

    // Burst particles: a short puff of sparkles around a popped bubble.
    Canvas spark(32, 32);
    // White fading to transparent, so the particle colours can tint it.
    spark.fill([](float x, float y) { return shape::circle(x, y, 16, 16, 15.5f); }, radial(16, 16, 15.5f, rgb(0xFFFFFF), rgb(0xFFFFFF, 0.f)));
    // Saved as a picture of its own, not in the effects sheet. Its path must match the texture
    // entry in the description below.
    b.picture("res/animis/bubbledel.png", std::move(spark));
    // The numbers depend on each other: 240 particles per second for 0.1 seconds gives 24, which
    // equals maxParticles. An angle of 90 with variance 180 covers all directions, and a life of
    // 0.45 with variance 0.15 means 0.3 to 0.6 seconds, so the burst is over after about 0.7.
    b.texts.push_back({"res/animis/bubbledel.plist",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<plist version=\"1.0\"><dict>\n"
                       "  <key>texture</key><string>res/animis/bubbledel.png</string>\n"
                       "  <key>duration</key><real>0.1</real>\n"
                       "  <key>maxParticles</key><integer>24</integer>\n"
                       "  <key>emissionRate</key><real>240</real>\n"
                       "  <key>life</key><real>0.45</real>\n"
                       "  <key>lifeVariance</key><real>0.15</real>\n"
                       "  <key>angle</key><real>90</real>\n"
                       "  <key>angleVariance</key><real>180</real>\n"
                       "  <key>speed</key><real>150</real>\n"
                       "  <key>speedVariance</key><real>50</real>\n"
                       "  <key>gravityX</key><real>0</real>\n"
                       "  <key>gravityY</key><real>-300</real>\n"
                       "  <key>positionVarianceX</key><real>8</real>\n"
                       "  <key>positionVarianceY</key><real>8</real>\n"
                       "  <key>startSize</key><real>20</real>\n"
                       "  <key>startSizeVariance</key><real>8</real>\n"
                       "  <key>endSize</key><real>4</real>\n"
                       "  <key>endSizeVariance</key><real>2</real>\n"
                       "  <key>startColorRed</key><real>1</real>\n"
                       "  <key>startColorGreen</key><real>0.95</real>\n"
                       "  <key>startColorBlue</key><real>0.75</real>\n"
                       "  <key>startColorAlpha</key><real>1</real>\n"
                       "  <key>startColorVarianceRed</key><real>0</real>\n"
                       "  <key>startColorVarianceGreen</key><real>0.05</real>\n"
                       "  <key>startColorVarianceBlue</key><real>0.25</real>\n"
                       "  <key>startColorVarianceAlpha</key><real>0</real>\n"
                       "  <key>endColorRed</key><real>1</real>\n"
                       "  <key>endColorGreen</key><real>0.7</real>\n"
                       "  <key>endColorBlue</key><real>0.3</real>\n"
                       "  <key>endColorAlpha</key><real>0</real>\n"
                       "  <key>blendAdditive</key><true/>\n"
                       "</dict></plist>\n"});
}

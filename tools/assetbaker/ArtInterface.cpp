// Interface frames: buttons with words or icons, captions, stars, hearts, coins, locks, cards,
// plates, cannon lights, digit families, banners and the prompt pictures.
#include "Baker.h"

#include <algorithm>
#include <cstdio>

namespace {
// These names only label sheets; bakeInterface has to declare each of them with b.sheet before the
// frames that name it are added. Which of the three a frame goes to decides what a level must
// decode, so anything visible during play belongs on the small one described below.
const char* kUi = "res/img/ui";
const char* kText = "res/img/text";
// What every level screen shows from its first frame (the head-up display, the props bar, the
// pause button, the cannon lights, the ready and go signs), on a small sheet of its own: a level
// then decodes this sheet instead of the large text and interface sheets.
const char* kHud = "res/img/hud";

// The house style: warm cream panels, brown edges, saturated buttons with white lettering.
const Color kEdge = rgb(0x5D3A1A);
// Later code builds rims, gradients and letter outlines by darkening or lightening one of these
// bases, so changing a value here shifts the whole look of every button made from it, not just its
// face.
const Color kCream = rgb(0xFFF3D6);
const Color kGreen = rgb(0x43A047), kOrange = rgb(0xFB8C00), kRed = rgb(0xE53935), kBlue = rgb(0x1E88E5);
const Color kGrey = rgb(0x9E9E9E), kGold = rgb(0xFFC107);

// Outline and shadow grow with the point size but never vanish: integer division gives 60 / 10 = 6
// for a large sign, while 17 / 10 = 1 is raised to 2. Both are worked out once, from the pt passed
// here. Code that changes st.pt afterwards, as caption and multiline do, keeps the old widths
// unless it sets them itself.
TextStyle label(int pt, Color outline = rgb(0x3E2723)) {
    TextStyle st;
    st.pt = pt;
    st.top = rgb(0xFFFFFF);
    st.bottom = rgb(0xFFF3E0);
    st.outline = outline;
    st.outlineWidth = std::max(2, pt / 10);
    st.shadow = Color{0, 0, 0, 0.35f};
    st.shadowDy = std::max(1, pt / 14);
    return st;
}

// Takes its outline and shadow sizes from label and replaces only the colours, so a change to
// label's proportions reaches the gold lettering too.
TextStyle goldText(int pt) {
    TextStyle st = label(pt, rgb(0x6D3B00));
    st.top = rgb(0xFFF59D);
    st.bottom = rgb(0xFF8F00);
    return st;
}

// A rounded, glossy slab: the body of every rectangular button.
void slab(Canvas& c, float x0, float y0, float x1, float y1, float radius, Color base, float edge = 2.5f) {
    // The box shape takes a centre and half sizes, so the corner coordinates are converted once
    // here and the layers below are all measured from the same centre. Layers are painted back to
    // front; each covers the middle of the one before and leaves only its border showing.
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
    Color dk = darken(base, 0.5f);
    // The lip under the button sits 2 lower than the body and ends at y1 + 1. For a 66 high text
    // button y1 is 65, so the lip ends at 66, exactly the canvas edge, and the body above it ends
    // at 63. A caller that leaves less than 1 below y1 gets the lip cut off.
    c.fill([=](float x, float y) { return shape::box(x, y, cx, cy + 2, hw, hh - 1, radius); }, solid(withAlpha(dk, 0.9f)));
    c.fill([=](float x, float y) { return shape::box(x, y, cx, cy, hw, hh - 2, radius); }, solid(dk));
    // The face is the dark body shrunk by edge on all sides, with the corner radius reduced by the
    // same amount so the rim keeps an even width round the corners. The radius passed in therefore
    // has to be larger than edge.
    c.fill([=](float x, float y) { return shape::box(x, y, cx, cy, hw - edge, hh - 2 - edge, radius - edge); },
           linearY(y0, lighten(base, 0.35f), y1, darken(base, 0.2f)));
    // The gloss stays in the upper half. For a 66 high text button hh is 32 and edge 2.5, which
    // puts the highlight from about 7.6 to 30, just above the middle at 33. Its radius is held at
    // 2 or more because a small button radius minus the insets could drop below zero.
    c.fill([=](float x, float y) {
        return shape::box(x, y, cx, y0 + 2 + edge + (hh - edge) * 0.45f, hw - edge - 4, (hh - edge) * 0.38f, std::max(2.f, radius - edge - 3));
    }, linearY(y0, Color{1, 1, 1, 0.55f}, cy, Color{1, 1, 1, 0.08f}));
}

// A pt of 0 means choose from the height: 66 high gives int(27.72) = 27. The result is only a
// wish, since fitText gets the width less 28, so a 190 wide button offers its word 162. Narrow
// buttons pass their own pt. The word sits 1 above the middle because the slab's lip takes up the
// bottom rows.
Canvas textButton(const std::string& text, int w, int h, Color base, int pt = 0) {
    Canvas c(w, h);
    slab(c, 1, 1, w - 1.f, h - 1.f, h * 0.32f, base);
    int p = fitText(text, pt ? pt : int(h * 0.42f), w - 28);
    drawText(c, text, w / 2.f, h / 2.f - 1, label(p, darken(base, 0.6f)));
    return c;
}

// The round counterpart of slab, with the same order of lip, dark rim, face and gloss. The rim is
// 2.5 wide at every size, from r - 2 to r - 4.5, while the gloss scales with r, so small discs
// look more heavily edged than large ones.
void disc(Canvas& c, float cx, float cy, float r, Color base) {
    Color dk = darken(base, 0.5f);
    c.fill([=](float x, float y) { return shape::circle(x, y, cx, cy + 2, r - 1); }, solid(withAlpha(dk, 0.9f)));
    c.fill([=](float x, float y) { return shape::circle(x, y, cx, cy, r - 2); }, solid(dk));
    c.fill([=](float x, float y) { return shape::circle(x, y, cx, cy, r - 4.5f); },
           linearY(cy - r, lighten(base, 0.4f), cy + r, darken(base, 0.2f)));
    // This ellipse covers 0.72r to 0.12r above the centre, and its gradient runs slightly past
    // both ends, so the highlight fades out before it reaches the middle where the icon goes.
    c.fill([=](float x, float y) { return shape::ellipse(x, y, cx, cy - r * 0.42f, r * 0.6f, r * 0.3f); },
           linearY(cy - r * 0.75f, Color{1, 1, 1, 0.6f}, cy - r * 0.1f, Color{1, 1, 1, 0.05f}));
}

// Works because s is a signed distance, negative inside: subtracting ew moves the zero line
// outwards and grows the shape by that much. The grown copy must be painted first, otherwise it
// would cover the white one. Holes cut into s get the same dark rim, because growing the shape
// also narrows its holes.
void white(Canvas& c, const Sdf& s, Color edge, float ew = 2.0f) {
    c.fill([&](float x, float y) { return s(x, y) - ew; }, solid(edge));
    c.fill(s, solid(rgb(0xFFFFFF)));
}

// The icon is painted after the disc, and gets the centre and the full disc radius. Every icon
// function measures itself in fractions of that radius, which lets one drawing serve buttons from
// 56 to 80 across. A new icon should stay within about 0.6 of the radius to keep clear of the rim.
Canvas roundIcon(int d, Color base, const std::function<void(Canvas&, float, float, float)>& icon) {
    Canvas c(d, d);
    disc(c, d / 2.f, d / 2.f, d / 2.f, base);
    icon(c, d / 2.f, d / 2.f, d / 2.f);
    return c;
}

// The style comes in by value, so setting the size here leaves the caller's copy alone and one
// style can serve captions of several sizes. Only pt is replaced; outline and shadow stay as the
// style was built.
Canvas caption(const std::string& text, int pt, TextStyle st) {
    st.pt = pt;
    return textPicture(text, st, 3, 3);
}

// Filled and empty stars share one outline and one size, so either can stand in the place of the
// other without a shift.
Canvas starPicture(int size, bool filled) {
    Canvas c(size, size);
    float m = size / 2.f;
    // The centre is set 4% low because the top point of a five-pointed star reaches farther from
    // the centre than its two feet do. At size 40 the centre is at 21.6 and the radius 18.8, so
    // the top lies near 2.8 and the feet near 36.8, an almost equal margin.
    auto st = shape::star(m, m + size * 0.04f, size * 0.47f, size * 0.22f, 5, 0);
    Sdf s = [st](float x, float y) { return shape::polygon(x, y, st) - 0.5f; };
    if (filled) {
        c.fill([&](float x, float y) { return s(x, y) - 2.f; }, solid(rgb(0xB45F06)));
        c.fill(s, linearY(0, rgb(0xFFF59D), float(size), rgb(0xFF9800)));
        // A second star, a little under half as large and moved up and to the left, serves as the
        // highlight. It is left out of the empty star, which has to look flat.
        auto in = shape::star(m - size * 0.05f, m - size * 0.02f, size * 0.22f, size * 0.1f, 5, 0);
        c.fill([&](float x, float y) { return shape::polygon(x, y, in); }, solid(Color{1, 1, 1, 0.45f}));
    } else {
        c.fill([&](float x, float y) { return s(x, y) - 2.f; }, solid(rgb(0x6D5E50, 0.9f)));
        c.fill(s, solid(rgb(0xBCAAA4, 0.75f)));
    }
    return c;
}

Canvas heartPicture(int w, int h, bool filled) {
    Canvas c(w, h);
    // The shorter side sets the size, so the heart keeps its shape on a canvas that is not square.
    // The 0.95 and the outline of 1.6 share the remaining border, so raising either can push the
    // outline off the picture.
    auto hp = shape::heart(w / 2.f, h / 2.f + 0.5f, std::min(w, h) * 0.95f);
    Sdf s = [hp](float x, float y) { return shape::polygon(x, y, hp); };
    if (filled) {
        c.fill([&](float x, float y) { return s(x, y) - 1.6f; }, solid(rgb(0x7F0000)));
        c.fill(s, linearY(0, rgb(0xFF8A80), float(h), rgb(0xD50000)));
        c.fill([=](float x, float y) { return shape::ellipse(x, y, w * 0.32f, h * 0.32f, w * 0.12f, h * 0.08f); },
               solid(Color{1, 1, 1, 0.7f}));
    } else {
        c.fill([&](float x, float y) { return s(x, y) - 1.6f; }, solid(rgb(0x5D4037, 0.9f)));
        c.fill(s, solid(rgb(0xBDBDBD, 0.8f)));
    }
    return c;
}

// Painted in the order shackle, body, keyhole. The shackle is cut off straight at half the height
// and the body starts at 0.38 of it, so the body hides the cut ends. Moving the body down or the
// cut up opens a gap between them.
Canvas lockPicture(int w, int h, Color body) {
    Canvas c(w, h);
    float cx = w / 2.f;
    c.fill([=](float x, float y) {
        // The absolute value of a circle's distance, less a thickness, turns the disc into a ring
        // around that circle. At 34 wide the ring has a radius of about 9.5 and is about 5.4
        // thick. Taking the larger of this and y - h * 0.5 then keeps only the part above that
        // height.
        float ring = std::fabs(shape::circle(x, y, cx, h * 0.4f, w * 0.28f)) - w * 0.08f;
        return std::max(ring, y - h * 0.5f);
    }, solid(rgb(0x78909C)));
    c.fill([=](float x, float y) { return shape::box(x, y, cx, h * 0.68f, w * 0.44f, h * 0.3f, 4); }, solid(darken(body, 0.5f)));
    c.fill([=](float x, float y) { return shape::box(x, y, cx, h * 0.68f, w * 0.44f - 2, h * 0.3f - 2, 3); },
           linearY(h * 0.4f, lighten(body, 0.3f), float(h), darken(body, 0.2f)));
    // The smaller of two distances joins the shapes, so the round hole and the slot below it are
    // filled as one and show no seam.
    c.fill([=](float x, float y) {
        return std::min(shape::circle(x, y, cx, h * 0.64f, w * 0.08f), shape::box(x, y, cx, h * 0.74f, w * 0.035f, h * 0.08f, 1));
    }, solid(darken(body, 0.6f)));
    return c;
}

// The edge colour fills the whole panel and the fill is laid on top, 3 further in with a radius 3
// smaller. A fill with alpha below 1, such as the 0.75 used for gkbj.png, is therefore mixed with
// the edge colour beneath it and not with whatever the picture is later laid over.
Canvas panel(int w, int h, Color fill, Color edge, float radius) {
    Canvas c(w, h);
    c.fill([=](float x, float y) { return shape::box(x, y, w / 2.f, h / 2.f, w / 2.f - 1, h / 2.f - 1, radius); }, solid(edge));
    c.fill([=](float x, float y) { return shape::box(x, y, w / 2.f, h / 2.f, w / 2.f - 4, h / 2.f - 4, radius - 3); },
           linearY(0, lighten(fill, 0.25f), float(h), fill));
    return c;
}

// Digits drawn the same width so numbers line up, trimmed to the widest digit's ink (the font's
// side bearings would otherwise open gaps between the digits of a number).
void digitFamily(Bake& b, const char* sheet, const char* fmt, const TextStyle& st) {
    // Two passes are needed: no digit can be placed until all ten have been drawn and measured,
    // because the cell takes the widest ink and the tallest picture of the family. Widths match
    // only within one call; two families may differ.
    std::vector<Canvas> pics;
    std::vector<std::pair<int, int>> ink;
    int w = 0, h = 0;
    for (int d = 0; d <= 9; d++) {
        pics.push_back(textPicture(std::to_string(d), st, 1, 1));
        const Canvas& p = pics.back();
        // The search starts from an impossible range, left end past the right edge and right end
        // at -1, so the first inked pixel sets both. Outline and shadow count as ink because they
        // are part of the rendered picture, while pixels at 0.02 alpha or less are ignored so that
        // a faint fringe does not widen the cell.
        int x0 = p.width(), x1 = -1;
        for (int y = 0; y < p.height(); y++)
            for (int x = 0; x < p.width(); x++)
                if (p.get(x, y).a > 0.02f) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                }
        // If no pixel passed the threshold, the range is still reversed. Using the full picture
        // width instead keeps the ink width positive for the sums that follow.
        if (x1 < x0) x0 = 0, x1 = p.width() - 1;
        ink.push_back({x0, x1});
        w = std::max(w, x1 - x0 + 1);
        h = std::max(h, p.height());
    }
    for (int d = 0; d <= 9; d++) {
        Canvas c(w, h);
        int inkW = ink[d].second - ink[d].first + 1;
        // Subtracting the ink's first column drops the blank margin on the left. With a cell of 14
        // and ink in columns 5 to 10, the ink is 6 wide and belongs at 4, so the picture is drawn
        // at 4 - 5 = -1. Rounding keeps the offset on whole pixels, so the digit's edges stay
        // sharp.
        c.draw(pics[d], std::round((w - inkW) / 2.f) - ink[d].first, std::round((h - pics[d].height()) / 2.f));
        char name[32];
        // The format must hold exactly one %d, as it is given a single int. snprintf cuts names
        // that exceed 31 characters, and the longest family here needs 11.
        std::snprintf(name, sizeof name, fmt, d);
        b.frame(sheet, name, std::move(c));
    }
}

// Centres each line in a picture whose height follows from the text. A non-zero firstPt makes the
// first line a larger heading with its own line height; 0 treats all lines alike. The list must
// hold at least one line.
Canvas multiline(const std::vector<std::string>& lines, int w, int pt, TextStyle st, int firstPt = 0) {
    int lineH = int(pt * 1.45f), firstH = firstPt ? int(firstPt * 1.4f) : lineH;
    // The 12 is a margin of 6 above and below. For the leave-level prompt, pt 20 gives lines of 29
    // and firstPt 28 a heading of 39, so the picture is 39 + 29 + 12 = 80 high. The lines are
    // centred at 25.5 and 59.5, and the last one ends at 74.
    int h = firstH + lineH * int(lines.size() - 1) + 12;
    Canvas c(w, h);
    float y = 6 + firstH / 2.f;
    for (size_t i = 0; i < lines.size(); i++) {
        TextStyle s = st;
        // Each line is fitted alone, so a long one may come out smaller than its neighbours. The
        // line spacing does not follow it, which keeps the height computed above correct.
        s.pt = fitText(lines[i], (i == 0 && firstPt) ? firstPt : pt, w - 10);
        drawText(c, lines[i], w / 2.f, y, s);
        // y is the middle of a line, so the step from the heading to the second line is half of
        // each line's height, and later steps are a full line.
        y += (i == 0 ? firstH / 2.f + lineH / 2.f : lineH);
    }
    return c;
}

Canvas ribbon(const std::string& text, int w, int h, Color base) {
    Canvas c(w, h);
    Color dk = darken(base, 0.35f);
    // One set of points makes both tails: s mirrors it, and s * -38 always points inwards from the
    // outer edge ex. Each tail is 38 long with a notch 14 deep. The body is painted later and
    // starts 24 from the edge, so it covers the inner 14 of the tail and no gap can show.
    for (float s : {-1.f, 1.f}) {
        float ex = s < 0 ? 0.f : float(w);
        std::vector<float> tail = {ex, h * 0.3f, ex + s * -38.f, h * 0.3f, ex + s * -38.f, h * 0.95f, ex, h * 0.95f, ex + s * -14.f, h * 0.62f};
        c.fill([tail](float x, float y) { return shape::polygon(x, y, tail); }, solid(dk));
    }
    c.fill([=](float x, float y) { return shape::box(x, y, w / 2.f, h * 0.48f, w / 2.f - 24, h * 0.36f, 6); }, solid(darken(base, 0.55f)));
    c.fill([=](float x, float y) { return shape::box(x, y, w / 2.f, h * 0.48f, w / 2.f - 27, h * 0.36f - 3, 5); },
           linearY(h * 0.12f, lighten(base, 0.3f), h * 0.84f, base));
    // The words get the width less 80, which is 40 on each side and keeps them inside the body.
    // The ribbon's centre line is at 0.48 of the height, not the middle, because the tails hang
    // lower than the body, so the text is drawn at the same 0.48.
    int pt = fitText(text, int(h * 0.4f), w - 80);
    drawText(c, text, w / 2.f, h * 0.48f, label(pt, darken(base, 0.6f)));
    return c;
}

// House, circular arrow, gear, note, speaker, pause bars, cross, back arrow, tick.
void iconHouse(Canvas& c, float cx, float cy, float r) {
    // The roof ends at 0.02r above the centre and the walls begin at 0.06r above it. This small
    // overlap makes the two one solid shape, so the outline runs round the house and not between
    // its parts.
    std::vector<float> roof = {cx, cy - r * 0.55f, cx + r * 0.55f, cy - r * 0.02f, cx - r * 0.55f, cy - r * 0.02f};
    Sdf s = [=](float x, float y) {
        return std::min(shape::polygon(x, y, roof), shape::box(x, y, cx, cy + r * 0.22f, r * 0.36f, r * 0.28f, 1));
    };
    white(c, s, rgb(0x0D47A1), 2.2f);
    // The door's lower edge is at 0.5r, level with the walls, and it has the outline's colour, so
    // the two run together at the bottom.
    c.fill([=](float x, float y) { return shape::box(x, y, cx, cy + r * 0.32f, r * 0.1f, r * 0.18f, 1); }, solid(rgb(0x0D47A1)));
}
void iconReplay(Canvas& c, float cx, float cy, float r) {
    Sdf arc = [=](float x, float y) {
        float d = std::fabs(shape::circle(x, y, cx, cy, r * 0.38f)) - r * 0.1f;
        return std::max(d, -std::max(x - cx, cy - y));  // leave the upper right quarter open
    };
    // The arrowhead's tip and the middle of its base both lie 0.38r above the centre, the same as
    // the ring's radius, so it sits on the top of the ring and points right along it. If the
    // radius changes, these points have to follow.
    std::vector<float> head = {cx + r * 0.1f, cy - r * 0.62f, cx + r * 0.42f, cy - r * 0.38f, cx + r * 0.08f, cy - r * 0.14f};
    white(c, [=](float x, float y) { return std::min(arc(x, y), shape::polygon(x, y, head)); }, rgb(0x1B5E20), 2.2f);
}
void iconGear(Canvas& c, float cx, float cy, float r) {
    // An eight-pointed star with shallow points stands in for the teeth; growing it by 2 below
    // rounds them. The larger of that and a negated circle cuts the hub out, and white then gives
    // the hole a dark rim as well.
    auto g = shape::star(cx, cy, r * 0.62f, r * 0.46f, 8, 0);
    white(c, [=](float x, float y) {
        return std::max(shape::polygon(x, y, g) - 2.f, -shape::circle(x, y, cx, cy, r * 0.2f));
    }, rgb(0x37474F), 2.2f);
}
void iconNote(Canvas& c, float cx, float cy, float r) {
    Sdf s = [=](float x, float y) {
        float head = shape::ellipse(x, y, cx - r * 0.15f, cy + r * 0.3f, r * 0.22f, r * 0.17f);
        // The stem's lower end is at 0.3r, the height of the note head's centre, and the flag
        // starts just under its top. The overlaps join the three parts into one outline.
        float stem = shape::box(x, y, cx + r * 0.04f, cy - r * 0.12f, r * 0.05f, r * 0.42f, 0);
        float flag = shape::segment(x, y, cx + r * 0.06f, cy - r * 0.5f, cx + r * 0.36f, cy - r * 0.25f, r * 0.07f);
        return std::min(head, std::min(stem, flag));
    };
    white(c, s, rgb(0x4A148C), 2.0f);
}
void iconSpeaker(Canvas& c, float cx, float cy, float r) {
    std::vector<float> sp = {cx - r * 0.45f, cy - r * 0.15f, cx - r * 0.2f, cy - r * 0.15f, cx + r * 0.08f, cy - r * 0.42f,
                             cx + r * 0.08f, cy + r * 0.42f, cx - r * 0.2f, cy + r * 0.15f, cx - r * 0.45f, cy + r * 0.15f};
    Sdf s = [=](float x, float y) {
        // The sound wave is a ring cut down twice: to the part more than 0.25r right of the
        // centre, and by the next line to within 0.3r above and below it. What is left is one
        // short arc, standing clear of the cone that ends at 0.08r.
        float w = std::max(std::fabs(shape::circle(x, y, cx + r * 0.05f, cy, r * 0.4f)) - r * 0.05f, (cx + r * 0.25f) - x);
        w = std::max(w, std::fabs(y - cy) - r * 0.3f);
        return std::min(shape::polygon(x, y, sp), w);
    };
    white(c, s, rgb(0x004D40), 2.0f);
}
// Goes on top of a finished icon, so it must be called after it. The wider white band beneath the
// red one separates the stroke from the white icon's outline and the grey disc.
void slash(Canvas& c, float cx, float cy, float r) {
    c.fill([=](float x, float y) { return shape::segment(x, y, cx - r * 0.5f, cy - r * 0.5f, cx + r * 0.5f, cy + r * 0.5f, r * 0.11f); },
           solid(rgb(0xFFFFFF)));
    c.fill([=](float x, float y) { return shape::segment(x, y, cx - r * 0.5f, cy - r * 0.5f, cx + r * 0.5f, cy + r * 0.5f, r * 0.06f); },
           solid(rgb(0xD50000)));
}
void iconCross(Canvas& c, float cx, float cy, float r) {
    white(c, [=](float x, float y) {
        return std::min(shape::segment(x, y, cx - r * 0.3f, cy - r * 0.3f, cx + r * 0.3f, cy + r * 0.3f, r * 0.11f),
                        shape::segment(x, y, cx + r * 0.3f, cy - r * 0.3f, cx - r * 0.3f, cy + r * 0.3f, r * 0.11f));
    }, rgb(0x7F0000), 2.0f);
}
void iconPause(Canvas& c, float cx, float cy, float r) {
    white(c, [=](float x, float y) {
        return std::min(shape::box(x, y, cx - r * 0.18f, cy, r * 0.09f, r * 0.32f, 2), shape::box(x, y, cx + r * 0.18f, cy, r * 0.09f, r * 0.32f, 2));
    }, rgb(0x0D47A1), 2.0f);
}
void iconBack(Canvas& c, float cx, float cy, float r) {
    std::vector<float> a = {cx - r * 0.48f, cy, cx - r * 0.05f, cy - r * 0.38f, cx - r * 0.05f, cy - r * 0.15f,
                            cx + r * 0.42f, cy - r * 0.15f, cx + r * 0.42f, cy + r * 0.15f, cx - r * 0.05f, cy + r * 0.15f,
                            cx - r * 0.05f, cy + r * 0.38f};
    white(c, [a](float x, float y) { return shape::polygon(x, y, a) - 1.f; }, rgb(0xBF360C), 2.0f);
}
void iconPlay(Canvas& c, float cx, float cy, float r) {
    auto t = shape::regular(cx + r * 0.06f, cy, r * 0.4f, 3, 90);
    white(c, [t](float x, float y) { return shape::polygon(x, y, t) - 1.5f; }, rgb(0x1B5E20), 2.0f);
}
// The reverse of white: a coloured mark with a white border, for use on a light box. Both strokes
// share one point at the elbow, so they meet without a notch.
void tick(Canvas& c, float cx, float cy, float r, Color col) {
    Sdf s = [=](float x, float y) {
        return std::min(shape::segment(x, y, cx - r * 0.5f, cy, cx - r * 0.12f, cy + r * 0.4f, r * 0.14f),
                        shape::segment(x, y, cx - r * 0.12f, cy + r * 0.4f, cx + r * 0.55f, cy - r * 0.45f, r * 0.14f));
    };
    c.fill([&](float x, float y) { return s(x, y) - 2.f; }, solid(rgb(0xFFFFFF)));
    c.fill(s, solid(col));
}

void wheelIcon(Canvas& c, float cx, float cy, float r) {
    const int cols[8] = {0xE53935, 0xFDD835, 0x1E88E5, 0x43A047, 0xFB8C00, 0x8E24AA, 0x00ACC1, 0xEC407A};
    for (int i = 0; i < 8; i++) {
        // Each colour fills a sector of an eighth of a turn that starts at i * 45 degrees.
        float a0 = i * float(M_PI) / 4;
        c.fill([=](float x, float y) {
            // atan2 gives -180 to 180 degrees, and subtracting the start angle can bring it down
            // to nearly -495. That is why this is a loop and not a single correction: in the last
            // sector, which starts at 315, a point at -170 gives -485, then -125, then 235, and is
            // outside. A point at -10 gives -325, then 35, and is inside.
            float a = std::atan2(y - cy, x - cx) - a0;
            while (a < 0) a += 2 * float(M_PI);
            // Any positive distance counts as outside, so a fixed 1 is enough to reject points
            // beyond the sector.
            return a < float(M_PI) / 4 ? shape::circle(x, y, cx, cy, r) : 1.f;
        }, solid(rgb(cols[i])));
    }
    // The rim comes after the sectors, so it hides their outer ends, and the hub drawn next hides
    // the point where all eight meet.
    c.stroke([=](float x, float y) { return shape::circle(x, y, cx, cy, r); }, 3.f, solid(rgb(0xFFD54F)));
    c.fill([=](float x, float y) { return shape::circle(x, y, cx, cy, r * 0.2f); }, solid(rgb(0xFFFFFF)));
}

// One dialog picture per row: a title and two lines of text, each drawn on one line and never
// wrapped, so the text has to be split by hand here.
struct PromptText {
    // Becomes part of the frame name, as in prompt_35.png, so it must be unique in the table. The
    // numbers have gaps and are not in order, and nothing depends on the order of the rows.
    int id;
    int kind;  // icon shown beside it in the dialog (for documentation)
    const char* title;
    const char* line1;
    const char* line2;
};
const PromptText kPrompts[] = {
    {1, 31, "Bomb", "Blasts every bubble", "around the spot it lands."},
    {2, 30, "Steel Arrow", "Flies straight through the field", "and pops everything it touches."},
    {3, 36, "Energy Blast", "A deep-sea charge that clears", "the lowest rows of the field."},
    {4, 37, "Wave", "A great wave washes away", "the bottom of the field."},
    {5, 29, "Ice", "Freezes the field:", "it stops coming down for a while."},
    {6, 9, "Split Bubble", "Land a shot beside it and it fills", "the empty cells around with its colour."},
    {7, 17, "Dye Bubble", "Land a shot beside it and it paints", "its neighbours its own colour."},
    {8, 25, "Colourful Bubble", "Matches every colour.", "Use it to link any group."},
    {9, 27, "Wood Bubble", "Never matches a colour.", "Drop it by cutting it loose."},
    {10, 28, "Stone Bubble", "Never matches, and even", "bombs cannot break it."},
    {11, 32, "Question Bubble", "Turns into a random colour", "when a shot lands next to it."},
    {12, 33, "Water Bubble", "Shots pass right through it.", "Touch it to wash it away."},
    {13, 34, "Gold Bubble", "Hit it to collect gold coins.", "Spend them on boosters."},
    {14, 35, "Black Stone", "A black stone shot sticks", "where it lands and bursts nothing."},
    {15, 39, "Star Bubble", "Hit it for 500 points.", "Stars help you reach three stars!"},
    {16, 41, "Down Bubble", "Hit it and the whole field", "drops by about three rows. Careful!"},
    {35, 42, "Score Bubble", "Hit it for 100 points.", "Every bit counts."},
    {28, 26, "Rainbow Bubble", "Bursts every visible bubble", "of the kind it hits."},
    {36, 25, "Colourful Shot", "Lands and bursts the colour", "groups all around it."},
    {33, 40, "The Key", "Reach the key at the top", "of the field to win the level."},
    {34, 101, "Boss Battle", "Every shot that hits the boss", "costs it one hit point. Beat it!"},
};
}  // namespace

// Declares the sheets, then draws every frame and hands it over at once, so the order of the
// frames among themselves does not matter to the drawing. Most positions are plain pixel numbers
// tied to their canvas size; when a canvas is resized, the shapes inside it have to be moved by
// hand.
void bakeInterface(Bake& b) {
    b.sheet(kUi, 1024);
    b.sheet(kText, 2048);
    b.sheet(kHud, 512);
    // Buttons with words.
    b.frame(kUi, "quit.png", textButton("Quit", 190, 66, kRed));
    b.frame(kUi, "Know.png", textButton("Got it!", 190, 66, kGreen));
    b.frame(kUi, "sl.png", textButton("Cancel", 190, 70, kBlue));
    // The level grid puts it at three quarters of the width: it has to end inside the screen.
    b.frame(kUi, "strengthBtn.png", textButton("Boosters", 104, 64, kOrange, 22));
    // The lambda is called on the spot, which lets several drawing steps produce one Canvas as an
    // argument. The same pattern is used for all frames that need more than one helper call.
    b.frame(kUi, "blueBg.png", [] {
        Canvas c(390, 84);
        slab(c, 1, 1, 389, 83, 18, rgb(0x42A5F5), 3);
        return c;
    }());
    // Same size and corners as blueBg.png with a greyer base, so the two can be exchanged without
    // moving anything.
    b.frame(kUi, "blueBg_d.png", [] {
        Canvas c(390, 84);
        slab(c, 1, 1, 389, 83, 18, rgb(0x90A4AE), 3);
        return c;
    }());
    // The exit dialog puts it right of the middle: 200 wide, it ends inside the screen.
    b.frame(kUi, "startBtnBg.png", [] {
        Canvas c(200, 86);
        slab(c, 1, 1, 199, 85, 28, kGreen, 3);
        return c;
    }());
    // 160 wide: in the success dialog it stands right of the replay button, clear of it.
    b.frame(kUi, "play.png", [] {
        Canvas c(160, 76);
        slab(c, 1, 1, 159, 75, 24, kGreen, 3);
        // Icon and word share the height 37, one above the middle of the 76 high canvas, to allow
        // for the slab's lip. The icon is centred at 40 and the word at 98, which keeps them apart
        // at 30 points; a longer word would need a wider canvas.
        iconPlay(c, 40, 37, 28);
        drawText(c, "Play", 98, 37, label(30, rgb(0x1B5E20)));
        return c;
    }());
    // Round icon buttons.
    b.frame(kUi, "closeBtn.png", roundIcon(56, kRed, iconCross));
    b.frame(kHud, "pauseBtn.png", roundIcon(58, kBlue, iconPause));
    b.frame(kUi, "returnBtn.png", roundIcon(80, kOrange, iconBack));
    b.frame(kUi, "setBtn.png", roundIcon(76, rgb(0x78909C), iconGear));
    b.frame(kUi, "menubg.png", [] {
        Canvas c(72, 72);
        disc(c, 36, 36, 36, rgb(0xFFB300));
        return c;
    }());
    // The house alone on a clear background, as menubg.png holds the bare disc. The radius of 30
    // is more than half the canvas, yet the icon fits: the house reaches only 0.55 of it, 16.5
    // from the centre, and its outline adds 2.2.
    b.frame(kUi, "menu.png", [] {
        Canvas c(52, 52);
        iconHouse(c, 26, 26, 30);
        return c;
    }());
    b.frame(kUi, "replay.png", [] {
        Canvas c(52, 52);
        iconReplay(c, 26, 26, 30);
        return c;
    }());
    b.frame(kUi, "btbg.png", [] {
        Canvas c(82, 82);
        c.fill([](float x, float y) { return shape::circle(x, y, 41, 41, 40); }, solid(rgb(0x8D6E63)));
        c.fill([](float x, float y) { return shape::circle(x, y, 41, 41, 36.5f); }, linearY(4, rgb(0xFFE0B2), 78, rgb(0xFFCC80)));
        return c;
    }());
    b.frame(kUi, "musicBtn.png", roundIcon(66, rgb(0xAB47BC), iconNote));
    // The off state is the same icon on grey with the slash over it. The size equals that of the
    // coloured button, so switching states does not move it.
    b.frame(kUi, "musicClose.png", roundIcon(66, kGrey, [](Canvas& c, float x, float y, float r) {
        iconNote(c, x, y, r);
        slash(c, x, y, r);
    }));
    b.frame(kUi, "soundBtn.png", roundIcon(66, rgb(0x26A69A), iconSpeaker));
    b.frame(kUi, "soundClose.png", roundIcon(66, kGrey, [](Canvas& c, float x, float y, float r) {
        iconSpeaker(c, x, y, r);
        slash(c, x, y, r);
    }));
    // The home map puts it 50 above the bottom edge: 100 high, it ends on the screen.
    b.frame(kUi, "cjBtn.png", [] {
        Canvas c(100, 100);
        disc(c, 50, 46, 45, rgb(0x7E57C2));
        wheelIcon(c, 50, 43, 28);
        // A triangle with its tip down at y 20. The wheel's top edge is at 43 - 28 = 15, so the
        // tip reaches 5 into the wheel and has to be painted after it.
        std::vector<float> ptr = {50, 20, 45, 8, 55, 8};
        c.fill([ptr](float x, float y) { return shape::polygon(x, y, ptr); }, solid(rgb(0xFFFFFF)));
        Canvas r = ribbon("Spin", 100, 34, kRed);
        // The ribbon is 34 high and starts at 66, so it ends exactly at the canvas edge of 100. It
        // goes on last, to lie over the lower part of the wheel and disc.
        c.draw(r, 0, 66);
        return c;
    }());
    for (int pressed = 0; pressed < 2; pressed++) {
        Canvas c(112, 112);
        Color base = pressed ? darken(kRed, 0.25f) : kRed;
        c.fill([](float x, float y) { return shape::circle(x, y, 56, 56, 55); }, solid(rgb(0xFFD54F)));
        // When pressed, the disc and its word drop by 2 and darken, while the gold ring stays put;
        // that difference is what reads as a press. The ring leaves enough room for it: the
        // lowered lip ends at 109 and the ring at 111.
        disc(c, 56, 56 + pressed * 2.f, 50, base);
        drawText(c, "SPIN", 56, 56 + pressed * 2.f, label(24, rgb(0x7F0000)));
        b.frame(kUi, pressed ? "Cj1.png" : "Cj.png", std::move(c));
    }
    // Stars, hearts, coins, locks, check boxes.
    b.frame(kUi, "Star.png", starPicture(40, true));
    b.frame(kUi, "Star_L.png", starPicture(72, true));
    // A level card's row of three sits on its lower edge, clear of the number in its corner.
    b.frame(kUi, "Star_s.png", starPicture(28, true));
    b.frame(kUi, "Star_s_kong.png", starPicture(28, false));
    b.frame(kUi, "Heart.png", heartPicture(26, 26, true));
    b.frame(kUi, "Heart_kong.png", heartPicture(26, 26, false));
    b.frame(kHud, "gold.png", coinPicture(36));
    b.frame(kUi, "money.png", [] {
        Canvas c(44, 40);
        Canvas coin = coinPicture(28);
        c.draw(coin, 2, 10);
        c.draw(coin, 14, 10);
        // The upper coin is drawn last so that it lies in front of the two below it. One rendered
        // coin is used three times.
        c.draw(coin, 8, 0);
        return c;
    }());
    b.frame(kHud, "red_lock.png", lockPicture(34, 42, rgb(0xE53935)));
    b.frame(kUi, "suo.png", [] {
        Canvas c(46, 46);
        c.fill([](float x, float y) { return shape::box(x, y, 23, 23, 21, 21, 7); }, solid(rgb(0x616161)));
        c.fill([](float x, float y) { return shape::box(x, y, 23, 23, 18, 18, 5); }, solid(rgb(0xBDBDBD)));
        // The lock is 22 x 28, so at 12, 8 its middle falls on 23, 22, close to the centre of the
        // box.
        c.draw(lockPicture(22, 28, rgb(0x757575)), 12, 8);
        return c;
    }());
    b.frame(kUi, "selectbg.png", [] {
        Canvas c(46, 46);
        c.fill([](float x, float y) { return shape::box(x, y, 23, 23, 21, 21, 7); }, solid(kEdge));
        c.fill([](float x, float y) { return shape::box(x, y, 23, 23, 18, 18, 5); }, linearY(5, rgb(0xFFFFFF), 41, rgb(0xFFE0B2)));
        return c;
    }());
    // Has the same 46 x 46 canvas as selectbg.png, so at the same position the tick falls in the
    // middle of the box.
    b.frame(kUi, "yes.png", [] {
        Canvas c(46, 46);
        tick(c, 23, 23, 20, rgb(0x2E7D32));
        return c;
    }());
    // A prop slot's count badge sits 20 right of the slot's centre; the last slot stands 30 from
    // the screen's edge, so the badge is 20 wide.
    b.frame(kHud, "dot_bg.png", [] {
        Canvas c(20, 20);
        c.fill([](float x, float y) { return shape::circle(x, y, 10, 10, 9.5f); }, solid(rgb(0xFFFFFF)));
        c.fill([](float x, float y) { return shape::circle(x, y, 10, 10, 8); }, linearY(2, rgb(0xFF5252), 18, rgb(0xC62828)));
        return c;
    }());
    // Plates and frames.
    b.frame(kHud, "prop_bg.png", [] {
        // Prop slots stand 60 units apart in the bar, so the slot is 60 wide.
        Canvas c(60, 60);
        c.fill([](float x, float y) { return shape::circle(x, y, 30, 31, 29); }, solid(rgb(0x3E2723, 0.6f)));
        c.fill([](float x, float y) { return shape::circle(x, y, 30, 29.5f, 28.5f); }, solid(kEdge));
        // The light centre of the gradient is at 24, above the slot's own centre at 29.5, which
        // makes the slot look lit from above.
        c.fill([](float x, float y) { return shape::circle(x, y, 30, 29.5f, 25.5f); }, radial(30, 24, 30, rgb(0xFFF8E1), rgb(0xD7B98E)));
        return c;
    }());
    b.frame(kUi, "propbg.png", [] {
        Canvas c(84, 84);
        c.fill([](float x, float y) { return shape::box(x, y, 42, 42, 41, 41, 16); }, solid(rgb(0x0D47A1)));
        c.fill([](float x, float y) { return shape::box(x, y, 42, 42, 37, 37, 13); }, radial(42, 34, 50, rgb(0xE3F2FD), rgb(0x90CAF9)));
        return c;
    }());
    b.frame(kHud, "goldbg.png", panel(86, 76, rgb(0x5D4037), rgb(0x3E2723), 16));
    b.frame(kUi, "topbg.png", [] {
        // A frame with a see-through middle: the top bar lays it both under the hearts and over
        // the gold number.
        Canvas c(150, 44);
        // The middle is a thin tint of 0.3 alpha and not solid, which keeps whatever lies beneath
        // readable. The gold border is stroked next and the fine brown line last, along its outer
        // edge.
        c.fill([](float x, float y) { return shape::box(x, y, 75, 22, 74, 21, 20); }, solid(rgb(0x3E2723, 0.3f)));
        c.stroke([](float x, float y) { return shape::box(x, y, 75, 22, 72, 19, 18); }, 4.f, solid(rgb(0xFFCA28)));
        c.stroke([](float x, float y) { return shape::box(x, y, 75, 22, 74, 21, 20); }, 1.5f, solid(rgb(0x8D4A00)));
        return c;
    }());
    b.frame(kUi, "gkbj.png", panel(250, 52, rgb(0x3E2723, 0.75f), rgb(0xFFCA28), 24));
    b.frame(kHud, "topBar.png", [] {
        Canvas c(480, 26);
        // The bar's half width equals half the canvas, so it runs to both side edges with no
        // margin.
        c.fill([](float x, float y) { return shape::box(x, y, 240, 13, 240, 9, 4); }, linearY(4, rgb(0xA1887F), 22, rgb(0x5D4037)));
        // Studs stand at 20, 60 and so on up to 460. That leaves 20 at each end, half a step, so
        // the row is evenly spaced across the 480.
        for (int i = 0; i < 12; i++)
            c.fill([=](float x, float y) { return shape::circle(x, y, 20 + i * 40.f, 13, 4); }, radial(18 + i * 40.f, 11, 5, rgb(0xFFF59D), rgb(0xF9A825)));
        return c;
    }());
    b.frame(kHud, "topBar_boss_hp.png", [] {
        Canvas c(480, 62);
        c.fill([](float x, float y) { return shape::box(x, y, 240, 31, 238, 28, 12); }, solid(rgb(0x3E2723)));
        c.fill([](float x, float y) { return shape::box(x, y, 240, 31, 234, 24, 9); }, linearY(6, rgb(0x8D6E63), 56, rgb(0x4E342E)));
        for (float x0 : {14.f, 466.f})
            c.fill([=](float x, float y) { return shape::circle(x, y, x0, 31, 5); }, solid(rgb(0xFFCA28)));
        return c;
    }());
    // Level cards and chapter buttons.
    // Cards stand 150 x 140 apart in the grid: 116 x 116, they stay inside the grid's panel
    // frame and leave room below for the row of stars that sits on each card's lower edge.
    for (int locked = 0; locked < 2; locked++) {
        Canvas c(116, 116);
        Color base = locked ? rgb(0x9E9E9E) : rgb(0xFFB74D);
        c.fill([](float x, float y) { return shape::box(x, y, 58, 59, 56, 55, 16); }, solid(rgb(0x000000, 0.3f)));
        c.fill([](float x, float y) { return shape::box(x, y, 58, 56, 56, 54, 16); }, solid(darken(base, 0.5f)));
        c.fill([](float x, float y) { return shape::box(x, y, 58, 56, 52, 50, 13); }, linearY(6, lighten(base, 0.4f), 106, base));
        c.fill([](float x, float y) { return shape::box(x, y, 58, 44, 42, 30, 10); }, solid(withAlpha(lighten(base, 0.65f), 0.9f)));
        // The light plate is centred at 58, 44. A 30 x 38 lock drawn at 43, 25 has its middle at
        // the same point, so moving the plate means moving the lock.
        if (locked) c.draw(lockPicture(30, 38, rgb(0x757575)), 43, 25);
        b.frame(kUi, locked ? "cardBg_d.png" : "cardBg.png", std::move(c));
    }
    b.frame(kUi, "card.png", [] {
        Canvas c(70, 62);
        // Counts down so that the rear cards are painted first and card 0 ends up in front. Each
        // step back moves a card 8 right and 4 down; the rearmost ends at 66 across and 62 down,
        // just inside the 70 x 62 canvas.
        for (int i = 2; i >= 0; i--) {
            float ox = 14 + i * 8.f, oy = 6 + i * 4.f;
            c.fill([=](float x, float y) { return shape::box(x, y, ox + 18, oy + 24, 18, 24, 5); }, solid(kEdge));
            c.fill([=](float x, float y) { return shape::box(x, y, ox + 18, oy + 24, 15, 21, 4); },
                   solid(i == 0 ? rgb(0xFFB74D) : rgb(0xFFE0B2)));
        }
        Canvas s = starPicture(20, true);
        // The front card's centre is 14 + 18 = 32 across and 6 + 24 = 30 down, which is where a 20
        // wide star drawn at 22, 20 has its middle.
        c.draw(s, 22, 20);
        return c;
    }());
    for (int locked = 0; locked < 2; locked++) {
        Canvas c(92, 92);
        Color base = locked ? rgb(0x8D8D8D) : rgb(0xFF7043);
        c.fill([](float x, float y) { return shape::circle(x, y, 46, 48, 44); }, solid(rgb(0x000000, 0.35f)));
        c.fill([=](float x, float y) { return shape::circle(x, y, 46, 46, 44); }, solid(locked ? rgb(0x616161) : rgb(0xFFD54F)));
        disc(c, 46, 46, 39, base);
        b.frame(kUi, locked ? "chapter_d.png" : "chapter.png", std::move(c));
    }
    b.frame(kUi, "chapter_jt.png", [] {
        Canvas c(44, 52);
        std::vector<float> a = {22, 50, 3, 26, 14, 26, 14, 2, 30, 2, 30, 26, 41, 26};
        // The dark copy is grown by 1.5 and the red one below is shrunk by 1, so the border is 2.5
        // wide, half outside and half inside the listed points at most corners.
        c.fill([a](float x, float y) { return shape::polygon(x, y, a) - 1.5f; }, solid(rgb(0x7F0000)));
        c.fill([a](float x, float y) { return shape::polygon(x, y, a) + 1.0f; }, linearY(2, rgb(0xFF8A80), 50, rgb(0xD50000)));
        return c;
    }());
    // Cannon lights: one glow per colour, a white one for other kinds, a violet one for black stone.
    auto light = [](Color col) {
        Canvas c(36, 36);
        // The glow fades to the same colour at zero alpha, and the gradient's radius equals the
        // circle's, so it ends without a visible edge. The bright core is painted over it.
        c.fill([](float x, float y) { return shape::circle(x, y, 18, 18, 17.5f); }, radial(18, 18, 17.5f, withAlpha(col, 0.9f), withAlpha(col, 0.0f)));
        c.fill([](float x, float y) { return shape::circle(x, y, 18, 18, 7); }, radial(18, 18, 7, rgb(0xFFFFFF), withAlpha(lighten(col, 0.5f), 0.9f)));
        return c;
    };
    // The light takes its hue from bubbleColour, the shared source for bubble colours, so a change
    // there reaches the cannon lights without an edit here.
    for (int k = 1; k <= 8; k++) b.frame(kHud, "g" + std::to_string(k) + ".png", light(rgb(bubbleColour(k).base)));
    b.frame(kHud, "g9.png", light(rgb(0xFFFFFF)));
    b.frame(kHud, "g35.png", light(rgb(0x7E57C2)));
    b.frame(kUi, "xin_wxts.png", [] {
        Canvas c(96, 96);
        disc(c, 48, 48, 46, rgb(0xFFB300));
        drawText(c, "!", 48, 48, label(52, rgb(0x8D4A00)));
        return c;
    }());

    // Captions and titles.
    TextStyle cap = label(22, rgb(0x4E342E));
    b.frame(kHud, "bgdf.png", caption("SCORE", 17, cap));
    b.frame(kHud, "game_zgdf.png", caption("BEST", 17, cap));
    b.frame(kText, "gkwcd.png", caption("Progress", 22, cap));
    b.frame(kText, "levelid.png", caption("Level", 30, goldText(30)));
    b.frame(kText, "huode.png", caption("Collected!", 34, goldText(34)));
    b.frame(kText, "passjl.png", caption("Rewards", 24, goldText(24)));
    b.frame(kText, "xg.png", caption("/", 24, label(24)));
    b.frame(kText, "qd.png", caption("OK", 34, label(34, rgb(0x1B5E20))));
    b.frame(kText, "start_game.png", caption("Play", 36, label(36, rgb(0x1B5E20))));
    b.frame(kText, "set.png", ribbon("Settings", 260, 64, kBlue));
    b.frame(kText, "strength.png", ribbon("Boosters", 280, 64, kOrange));
    b.frame(kText, "sjgk.png", ribbon("Choose a Level", 320, 64, rgb(0x8E24AA)));
    b.frame(kHud, "ready.png", caption("Ready?", 60, goldText(60)));
    b.frame(kHud, "GO.png", [] {
        TextStyle st = label(80, rgb(0x1B5E20));
        st.top = rgb(0xCCFF90);
        st.bottom = rgb(0x43A047);
        // Replaces the 80 / 10 = 8 that label worked out, which would be much heavier round these
        // letters.
        st.outlineWidth = 5;
        return caption("GO!", 80, st);
    }());
    const char* passWords[3] = {"Level Complete!", "Great Job!", "Perfect!"};
    const char* throughWords[3] = {"All Levels Done!", "Champion!", "Bubble Legend!"};
    // The success dialog's banner: the ribbon rides in the top of a taller picture, so its words
    // stay above the three stars that land across the picture's middle.
    auto banner = [](const char* words, Color base) {
        Canvas c(380, 170);
        // The ribbon takes the top 88 rows and the other 82 stay clear. Changing the canvas height
        // therefore shifts the words relative to the picture's middle.
        c.draw(ribbon(words, 380, 88, base), 0, 0);
        return c;
    };
    for (int s = 1; s <= 3; s++) {
        // The arrays start at 0 and the frame names at 1, hence s - 1. The best result alone gets
        // the red ribbon.
        b.frame(kText, "pass" + std::to_string(s) + ".png", banner(passWords[s - 1], s == 3 ? rgb(0xE53935) : rgb(0xFB8C00)));
        b.frame(kText, "through" + std::to_string(s) + ".png", banner(throughWords[s - 1], rgb(0x8E24AA)));
    }
    TextStyle body;
    body.pt = 24;
    // Equal top and bottom colours turn the gradient into one flat colour, which suits small text.
    // The pt set above is only a starting value; multiline and the prompt loop put in their own.
    body.top = body.bottom = rgb(0x5D3A1A);
    body.outline = rgb(0xFFFFFF, 0.9f);
    body.outlineWidth = 2;
    TextStyle head = goldText(30);
    b.frame(kText, "prompt_exit_to_home.png", multiline({"Leave this level?", "Your progress in it will be lost."}, 340, 20, body, 28));
    b.frame(kText, "tip_exit.png", multiline({"Leave the game?", "Your lives keep refilling while you are away."}, 380, 20, body, 30));
    b.frame(kText, "tip_fial.png", multiline({"Out of room!", "The bubbles reached the line.", "Try again with a booster?"}, 340, 22, body, 34));
    for (const PromptText& p : kPrompts) {
        Canvas c(360, 150);
        c.fill([](float x, float y) { return shape::box(x, y, 180, 75, 178, 73, 14); }, solid(rgb(0xFFE0B2, 0.0f)));
        TextStyle t = head;
        t.pt = fitText(p.title, 30, 340);
        drawText(c, p.title, 180, 28, t);
        TextStyle l = body;
        l.pt = fitText(p.line1, 21, 350);
        // Both lines take the smaller of the two fitted sizes. If one fits at 21 and the other
        // only at 18, both are drawn at 18, so the pair reads as one sentence.
        l.pt = std::min(l.pt, fitText(p.line2, 21, 350));
        drawText(c, p.line1, 180, 80, l);
        drawText(c, p.line2, 180, 114, l);
        b.frame(kText, "prompt_" + std::to_string(p.id) + ".png", std::move(c));
    }
    // Banners.
    for (int n = 2; n <= 10; n++) {
        TextStyle st = goldText(40);
        st.outlineWidth = 4;
        b.frame(kText, "con" + std::to_string(n) + ".png", caption("Combo x" + std::to_string(n), 40, st));
    }
    const char* links[5] = {"Good!", "Great!", "Excellent!", "Amazing!", "Unbelievable!"};
    const int linkCol[5] = {0x81D4FA, 0xA5D6A7, 0xFFF59D, 0xFFAB91, 0xF48FB1};
    for (int n = 1; n <= 5; n++) {
        TextStyle st = label(44, rgb(0x4A148C));
        st.top = rgb(0xFFFFFF);
        st.bottom = rgb(linkCol[n - 1]);
        st.outlineWidth = 4;
        b.frame(kText, "link" + std::to_string(n) + ".png", caption(links[n - 1], 44, st));
    }
    // Only these values get a picture. A new multiplier has to be added to the list before a frame
    // of that name exists.
    for (int n : {1, 2, 3, 5, 10, 20, 50, 100, 200, 500, 1000}) {
        TextStyle st = goldText(56);
        st.outlineWidth = 4;
        b.frame(kText, "lx" + std::to_string(n) + ".png", caption("x" + std::to_string(n), 56, st));
    }
    // Digit families.
    // Six digits of a score fit the head-up display's 96-wide boxes.
    TextStyle score = label(19, rgb(0x0D47A1));
    digitFamily(b, kHud, "score_%d.png", score);
    digitFamily(b, kHud, "gkf_%d.png", goldText(20));
    TextStyle lvid = label(30, rgb(0xBF360C));
    lvid.top = rgb(0xFFFFFF);
    lvid.bottom = rgb(0xFFE0B2);
    digitFamily(b, kHud, "lvid_%d.png", lvid);
    // Here the usual scheme is turned round: dark digits with a white outline, for light
    // backgrounds. The shadow is switched off by giving it zero alpha.
    TextStyle id = label(24, rgb(0xFFFFFF));
    id.top = rgb(0x8D4A00);
    id.bottom = rgb(0x5D3A1A);
    id.shadow = Color{0, 0, 0, 0};
    digitFamily(b, kText, "id_%d.png", id);
    digitFamily(b, kText, "maxid_%d.png", label(24, rgb(0x3E2723)));
    TextStyle ss = goldText(24);
    ss.outline = rgb(0xBF360C);
    digitFamily(b, kText, "ss_%d.png", ss);
}

/*
 * Arithmetic for points, rectangles and affine transforms, all on plain values with no shared
 * mutable state. A transform keeps the image of the x axis in (a, b), that of the y axis in (c, d)
 * and the shift in (tx, ty); products, inverses and applied points must agree on that layout.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

float Vec2::length() const { return std::sqrt(x * x + y * y); }
float Vec2::distance(Vec2 o) const { return (*this - o).length(); }
Vec2 Vec2::normalized() const {
    float len = length();
    return len > 0 ? Vec2{x / len, y / len} : Vec2{};
}
Vec2 Vec2::lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

bool Rect::contains(Vec2 p) const {
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
}
bool Rect::intersects(const Rect& o) const {
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
}
// A default Rect counts as the point (0, 0), not as nothing: united with a box spanning 5..10 it
// gives 0..10.
Rect Rect::united(const Rect& o) const {
    float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
    float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

const Color3 Color3::White{255, 255, 255};
const Color3 Color3::Black{0, 0, 0};
const Color3 Color3::Red{255, 0, 0};
const Color3 Color3::Green{0, 255, 0};
const Color3 Color3::Blue{0, 0, 255};
const Color3 Color3::Yellow{255, 255, 0};
const Color3 Color3::Gray{166, 166, 166};

Transform Transform::translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
Transform Transform::scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
Transform Transform::rotation(float degreesClockwise) {
    float r = degreesClockwise * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    // Clockwise with y up: (1,0) turns towards (0,-1).
    return {cs, -sn, sn, cs, 0, 0};
}

// Order matters: translation(10, 0) * scaling(2, 2) sends (1, 1) to (12, 2), the other way round
// to (22, 2).
Transform Transform::operator*(const Transform& m) const {
    return {a * m.a + c * m.b,       b * m.a + d * m.b,       a * m.c + c * m.d,
            b * m.c + d * m.d,       a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
}

Transform Transform::inverse() const {
    float det = a * d - b * c;
    if (det == 0) return {};
    float inv = 1.0f / det;
    Transform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The shift has to pass through the inverted axes: scale 2 with tx 10 gives (0 - 2 * 10) / 4 =
    // -5, so x 12 maps back to 6 - 5 = 1.
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

Vec2 Transform::apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
Vec2 Transform::applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

// A turn can make any corner the outermost, so all four are tried: a 4 x 2 box at the origin
// turned by 90 degrees spans about x 0..2, y -4..0.
Rect Transform::applyRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                 apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

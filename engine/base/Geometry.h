#pragma once
// Value types of the 2D world. Units are design points (x to the right, y up) unless said
// otherwise; angles are degrees.
#include <cstdint>

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const;                  // points
    float distance(Vec2 o) const;          // points
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    Vec2 normalized() const;               // unit length; zero stays zero
    static Vec2 lerp(Vec2 a, Vec2 b, float t);
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

struct Rect {
    Vec2 origin;   // lower left corner
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;
    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    bool contains(Vec2 p) const;            // edges included
    bool intersects(const Rect& o) const;   // overlapping areas (touching edges count)
    Rect united(const Rect& o) const;       // smallest rect holding both
};

// Colour without alpha, each channel 0-255.
struct Color3 {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr Color3() = default;
    constexpr Color3(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3&) const = default;
    static const Color3 White, Black, Red, Green, Blue, Yellow, Gray;
};

// Colour with alpha, each channel 0-255.
struct Color4 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4() = default;
    constexpr Color4(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4(Color3 c, std::uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4&) const = default;
    constexpr Color3 rgb() const { return {r, g, b}; }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Transform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform identity() { return {}; }
    static Transform translation(float x, float y);
    static Transform scaling(float sx, float sy);
    static Transform rotation(float degreesClockwise);

    // this ∘ inner: applies `inner` first, then this (parent.then(child) = parent * child).
    Transform operator*(const Transform& inner) const;
    Transform inverse() const;              // identity when not invertible
    Vec2 apply(Vec2 p) const;               // a point
    Vec2 applyVector(Vec2 v) const;         // a direction (no translation)
    Rect applyRect(const Rect& r) const;    // bounding box of the transformed rect
    bool operator==(const Transform&) const = default;
};

/*
 * Reveals part of a sprite's picture by cutting the quad on screen and the texture area to match,
 * so the picture is not squeezed. The bar retains the sprite and reads its frame, colour and
 * opacity at every draw, but copies its content size just once, when created. ProgressFromTo
 * animates the bar through setPercentage.
 */
#include "engine/scene/ProgressBar.h"

#include <algorithm>

#include "engine/render/DrawHelpers.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

ProgressBar* ProgressBar::create(Sprite* sprite) {
    ProgressBar* bar = new ProgressBar;
    if (bar->init() && bar->initWithSprite(sprite)) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

ProgressBar::~ProgressBar() {
    if (sprite_) sprite_->release();
}

bool ProgressBar::initWithSprite(Sprite* sprite) {
    // A sprite without a frame has no picture to show. Refusing null here is also what lets draw
    // use sprite_ without a check.
    if (!sprite || !sprite->displayFrame()) return false;
    assignRetained(sprite_, sprite);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(sprite->contentSize());
    return true;
}

void ProgressBar::setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.0f, 100.0f); }

// With a width of 200, 25 percent, rate 1 and mid-point 0.5, the fraction is 0.25 and the start
// 0.5 * 0.75 * 200 = 75, so 75 to 125 is shown. Rate 0 keeps the fraction at 1.
Rect ProgressBar::shownRect() const {
    float alpha = percentage_ / 100.0f;
    Size box = contentSize();
    // Per axis: the shown fraction, then where it starts so that it grows from the mid-point.
    float fx = 1 - std::clamp(changeRate_.x, 0.0f, 1.0f) * (1 - alpha);
    float fy = 1 - std::clamp(changeRate_.y, 0.0f, 1.0f) * (1 - alpha);
    float mx = std::clamp(midpoint_.x, 0.0f, 1.0f), my = std::clamp(midpoint_.y, 0.0f, 1.0f);
    return Rect(mx * (1 - fx) * box.width, my * (1 - fy) * box.height, fx * box.width, fy * box.height);
}

void ProgressBar::draw(Renderer& renderer, const Transform& world, float opacity) {
    SpriteFrame* frame = sprite_->displayFrame();
    if (!frame || !frame->texture()) return;
    const Rect& rect = frame->rect();
    Size box = contentSize();
    Size original = frame->originalSize();
    // Where the (possibly trimmed) picture sits in the bar, as a sprite would place it.
    float sx = original.width > 0 ? box.width / original.width : 1;
    float sy = original.height > 0 ? box.height / original.height : 1;
    Rect quad(((original.width - rect.size.width) / 2 + frame->offset().x) * sx,
              ((original.height - rect.size.height) / 2 + frame->offset().y) * sy, rect.size.width * sx,
              rect.size.height * sy);
    Rect shown = shownRect();
    float x0 = std::max(shown.minX(), quad.minX()), x1 = std::min(shown.maxX(), quad.maxX());
    float y0 = std::max(shown.minY(), quad.minY()), y1 = std::min(shown.maxY(), quad.maxY());
    // Nothing overlaps, for example while a low percentage covers just the trimmed margin. This
    // also catches an empty quad before the divisions below.
    if (x1 <= x0 || y1 <= y0) return;
    // The same part of the picture's rectangle (texture rows run from the top).
    float u0 = (x0 - quad.minX()) / quad.size.width, u1 = (x1 - quad.minX()) / quad.size.width;
    // Node space runs upwards, so the upper edge y1 gives the first texture row: showing 0 to 4 of
    // a quad 10 high yields 0.6 to 1, the bottom of the picture.
    float vTop = (quad.maxY() - y1) / quad.size.height, vBottom = (quad.maxY() - y0) / quad.size.height;
    Rect source(rect.minX() + u0 * rect.size.width, rect.minY() + vTop * rect.size.height,
                (u1 - u0) * rect.size.width, (vBottom - vTop) * rect.size.height);
    Color3 color = sprite_->color();
    Color3 mixed(std::uint8_t(color.r * color_.r / 255), std::uint8_t(color.g * color_.g / 255),
                 std::uint8_t(color.b * color_.b / 255));
    renderer.drawTexture(*frame->texture(), source, frame->rotated(), world, Rect(x0, y0, x1 - x0, y1 - y0),
                         tintOf(mixed, opacity * sprite_->opacity() / 255.0f));
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    ProgressFromTo* action = new ProgressFromTo(duration);
    action->from_ = fromPercentage;
    action->to_ = toPercentage;
    action->autorelease();
    return action;
}

void ProgressFromTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Null when the target is another kind of node; update then does nothing.
    bar_ = dynamic_cast<ProgressBar*>(target);
}

void ProgressFromTo::update(float t) {
    // From 20 to 80, t = 0.5 gives 50; setPercentage clamps values beyond the range.
    if (bar_) bar_->setPercentage(from_ + (to_ - from_) * t);
}

Action* ProgressFromTo::clone() const { return create(duration_, from_, to_); }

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
    if (!sprite || !sprite->displayFrame()) return false;
    assignRetained(sprite_, sprite);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(sprite->contentSize());
    return true;
}

void ProgressBar::setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.0f, 100.0f); }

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
    Rect shown = shownRect();
    if (shown.size.width <= 0 || shown.size.height <= 0) return;
    Size box = contentSize();
    const Rect& rect = frame->rect();
    // The same fractions of the picture's rectangle (texture rows run from the top).
    float u = shown.minX() / box.width, w = shown.size.width / box.width;
    float vTop = 1 - shown.maxY() / box.height, h = shown.size.height / box.height;
    Rect source(rect.minX() + u * rect.size.width, rect.minY() + vTop * rect.size.height, w * rect.size.width,
                h * rect.size.height);
    Color3 color = sprite_->color();
    Color3 own = color_;
    Color3 mixed(std::uint8_t(color.r * own.r / 255), std::uint8_t(color.g * own.g / 255),
                 std::uint8_t(color.b * own.b / 255));
    renderer.drawTexture(*frame->texture(), source, frame->rotated(), world, shown,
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
    bar_ = dynamic_cast<ProgressBar*>(target);
}

void ProgressFromTo::update(float t) {
    if (bar_) bar_->setPercentage(from_ + (to_ - from_) * t);
}

Action* ProgressFromTo::clone() const { return create(duration_, from_, to_); }

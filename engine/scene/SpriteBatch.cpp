/*
 * Groups sprites of one texture under a parent. The texture is fixed at creation, and addChild
 * compares each newcomer with it.
 */
#include "engine/scene/SpriteBatch.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"

SpriteBatch* SpriteBatch::create(const std::string& file, std::size_t capacity) {
    Texture* texture = TextureCache::instance().get(file);
    return texture ? createWithTexture(texture, capacity) : nullptr;
}

SpriteBatch* SpriteBatch::createWithTexture(Texture* texture, std::size_t capacity) {
    SpriteBatch* batch = new SpriteBatch;
    if (batch->init() && batch->initWithTexture(texture, capacity)) {
        batch->autorelease();
        return batch;
    }
    delete batch;
    return nullptr;
}

bool SpriteBatch::initWithTexture(Texture* texture, std::size_t capacity) {
    if (!texture) return false;
    texture_ = texture;
    capacity_ = capacity;
    children_.reserve(capacity);
    return true;
}

void SpriteBatch::addChild(Node* child, int z, int tag) {
    Sprite* sprite = dynamic_cast<Sprite*>(child);
    // The check is on the texture, so different frames of it are accepted. It is made when the
    // child is added, not again if its frame changes later.
    if (!sprite || sprite->texture() != texture_) {
        logLine("a sprite batch of %s takes only sprites of that picture", texture_->name().c_str());
        return;
    }
    // This just keeps the reported number ahead of the count, 29 becoming 58 and 0 becoming 1; the
    // vector grows by itself.
    if (children_.size() >= capacity_) capacity_ = capacity_ ? capacity_ * 2 : 1;
    Node::addChild(child, z, tag);
}

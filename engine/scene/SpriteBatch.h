#pragma once
// A parent for many sprites of one texture. Its children must be sprites showing that texture,
// so the renderer sends them in as few calls as possible. The capacity is the number of
// children room is made for up front; more can be added.
#include <string>

#include "engine/scene/Node.h"

class Texture;

class SpriteBatch : public Node {
public:
    static SpriteBatch* create(const std::string& file, std::size_t capacity = 29);
    static SpriteBatch* createWithTexture(Texture* texture, std::size_t capacity = 29);

    Texture* texture() const { return texture_; }
    std::size_t capacity() const { return capacity_; }

    // Refuses (with a log line) a child that is not a sprite of this batch's texture.
    void addChild(Node* child, int z, int tag) override;
    using Node::addChild;

protected:
    SpriteBatch() = default;
    bool initWithTexture(Texture* texture, std::size_t capacity);
    Texture* texture_ = nullptr;
    std::size_t capacity_ = 0;
};

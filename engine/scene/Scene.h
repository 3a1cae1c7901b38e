#pragma once
// The root of what is on screen. Its content size is the design size; its position places its
// lower left corner.
#include "engine/scene/Node.h"

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

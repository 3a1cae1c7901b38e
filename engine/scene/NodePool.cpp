/*
 * Returns a used node to its starting state through its public setters; children, anchor and
 * content size stay.
 */
#include "engine/scene/NodePool.h"

void resetNode(Node& node) {
    node.cleanup();
    // cleanup() leaves the paused flag set, which would stall the next use.
    if (node.isPaused()) node.resume();
    node.setPosition(0, 0);
    node.setScale(1);
    node.setRotation(0);
    node.setSkewX(0);
    node.setSkewY(0);
    node.setPositionsByCorner(false);
    node.setVisible(true);
    node.setOpacity(255);
    node.setColor(Color3());
    node.setCascadesOpacity(false);
    node.setTag(Node::kNoTag);
    node.setZOrder(0);
    if (!node.name().empty()) node.setName({});
    node.setUserData(nullptr);
    node.setUserObject(nullptr);
}

#pragma once
// A row of slots on a background picture that fill and empty, one picture each for a filled
// and an empty slot: the stars of a level, the player's lives. A filled slot drops in from below
// while growing into place; an emptied one swells, fades and sinks away.
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"

class StarLabelSprite : public Sprite {
public:
    static constexpr int kFilledZOrder = 100;

    // Null if the background picture cannot be loaded.
    static StarLabelSprite* create(const std::string& backgroundFile, int slotCount, const std::string& fullFrame,
                                   const std::string& emptyFrame, int slotOffsetX);

    bool init() override;   // builds the slots

    // Fills or empties slots until `count` (at most the number of slots) are filled.
    void setValue(int count, bool animate);
    int getValue() const { return value; }
    // Shows or hides the filled picture of one slot.
    void Active(int index, bool on, bool animate);
    // Appends one slot (empty).
    void AddStar();

    // Ends of the slot animations: the node turns visible / invisible.
    void addHPCallbackHandler(Node* node);
    void reduceHPCallbackHandler(Node* node);

    int getSlotCount() const { return slotCount; }
    const std::vector<Sprite*>& getFullSprites() const { return fullSprites; }
    // The centre of slot `index` inside the background.
    Vec2 slotHome(int index) const;

protected:
    StarLabelSprite() = default;

    int slotCount = 0;
    std::string fullFrame;
    std::string emptyFrame;
    int slotOffsetX = 0;             // left edge of the first slot, points
    int value = 0;                   // filled slots
    std::vector<Sprite*> fullSprites;   // children, leftmost first
};

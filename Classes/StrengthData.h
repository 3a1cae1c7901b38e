#pragma once
// The booster effects chosen for the next level: one accumulated value per effect, 0 when
// absent. Never saved; emptied when a booster dialog opens or closes and when a level starts.
#include <map>
#include <vector>

#include "BubbleType.h"
#include "GameConfig.h"
#include "StrengthEffect.h"

class StrengthData {
public:
    // Created on first call.
    static StrengthData* sharedStaticData();

    // The boosters the lookups search, in configuration order. Null (the default) means the
    // session's configuration.
    void setStrengthItems(const std::vector<StrengthItem>* items) { items_ = items; }

    // First configured booster with that id, or null.
    const StrengthItem* getStrengthItemByItem(int item) const;
    // First configured booster for that bubble kind, or null.
    const StrengthItem* getStrengthItem(BubbleType type) const;

    void addStrengthEffect(StrengthEffect effect, int value);
    int getStrengthEffect(StrengthEffect effect) const;
    // The effect is present and not 0.
    bool haveStrengthEffect(StrengthEffect effect) const;
    // The booster of that kind exists and its effect is active.
    bool haveStrengthEffect(BubbleType type) const;

    // Adds the booster's value to its effect; false for null.
    bool strengthItem(const StrengthItem* item);
    bool strengthItem(int item) { return strengthItem(getStrengthItemByItem(item)); }
    bool strengthBubble(BubbleType type) { return strengthItem(getStrengthItem(type)); }

    void clearStrengthEffect();
    // Takes back the value of the booster with that id; the entry goes when it falls below 1.
    void clearStrengthEffect(int item);

    const std::map<int, int>& effects() const { return effects_; }

private:
    StrengthData() = default;
    const std::vector<StrengthItem>& items() const;

    std::map<int, int> effects_;
    const std::vector<StrengthItem>* items_ = nullptr;
};

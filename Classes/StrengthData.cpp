/*
 * Keeps a running total per effect. A booster is looked up by id or bubble kind in the configured
 * list; strengthItem then adds its value to the total of its effect, and clearStrengthEffect with
 * an id subtracts it again. Boosters that name the same effect share one total.
 */
#include "StrengthData.h"

#include "engine/base/Saturating.h"

#include "Session.h"

StrengthData* StrengthData::sharedStaticData() {
    static StrengthData* shared = new StrengthData();
    return shared;
}

const std::vector<StrengthItem>& StrengthData::items() const {
    return items_ != nullptr ? *items_ : Session::sharedSession()->getGameConfig().strengthData;
}

// The result points into the configured list, so it must not be kept beyond that list's life.
const StrengthItem* StrengthData::getStrengthItemByItem(int item) const {
    for (const StrengthItem& s : items()) {
        if (s.Item == item) {
            return &s;
        }
    }
    return nullptr;
}

const StrengthItem* StrengthData::getStrengthItem(BubbleType type) const {
    for (const StrengthItem& s : items()) {
        if (s.bubbleType == type) {
            return &s;
        }
    }
    return nullptr;
}

void StrengthData::addStrengthEffect(StrengthEffect effect, int value) {
    // A first use creates the entry with 0, so the value is added to 0.
    int& held = effects_[effect];
    held = addSaturating(held, value);  // values come from the configuration: never wrap
}

int StrengthData::getStrengthEffect(StrengthEffect effect) const {
    auto it = effects_.find(effect);
    return it == effects_.end() ? 0 : it->second;
}

bool StrengthData::haveStrengthEffect(StrengthEffect effect) const { return getStrengthEffect(effect) != 0; }

bool StrengthData::haveStrengthEffect(BubbleType type) const {
    // Tests the shared total, so it is also true when another booster with the same effect was
    // added.
    const StrengthItem* item = getStrengthItem(type);
    return item != nullptr && haveStrengthEffect(static_cast<StrengthEffect>(item->StrengthEffect));
}

bool StrengthData::strengthItem(const StrengthItem* item) {
    if (item == nullptr) {
        return false;
    }
    addStrengthEffect(static_cast<StrengthEffect>(item->StrengthEffect), item->EffectValue);
    return true;
}

void StrengthData::clearStrengthEffect() { effects_.clear(); }

void StrengthData::clearStrengthEffect(int item) {
    const StrengthItem* s = getStrengthItemByItem(item);
    if (s == nullptr) {
        return;
    }
    auto it = effects_.find(s->StrengthEffect);
    if (it == effects_.end()) {
        return;  // nothing recorded for that effect: nothing to take back
    }
    it->second -= s->EffectValue;
    // With 3 and 2 added the total is 5; taking back 2 leaves 3, and taking back 3 then leaves 0
    // and drops the entry.
    if (it->second < 1) {
        effects_.erase(it);
    }
}

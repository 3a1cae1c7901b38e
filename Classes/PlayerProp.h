#pragma once
// One prop the player owns: its kind, how many, and whether the props bar shows it unlocked.
#include "TForEach.h"

struct PlayerProp {
    char m_isActive = 0;    // 0 or 1: unlocked on the in-game props bar
    int m_bubbleType = 0;   // the prop's bubble kind
    int m_num = 0;          // count owned

    static constexpr auto fields() {
        return fieldList(field("m_isActive", &PlayerProp::m_isActive),
                         field("m_bubbleType", &PlayerProp::m_bubbleType),
                         field("m_num", &PlayerProp::m_num));
    }

    bool operator==(const PlayerProp&) const = default;
};

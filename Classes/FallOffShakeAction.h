#pragma once
// A shake that starts at full strength and dies away to nothing by the end.
#include "ShakeAction.h"

class FallOffShakeAction : public ShakeAction {
public:
    static FallOffShakeAction* create(float duration, float strength);
    static FallOffShakeAction* createWithStrength(float duration, float strengthX, float strengthY);

    void update(float t) override;
    Action* clone() const override;

protected:
    FallOffShakeAction() = default;
};

#pragma once
// The level's bottom strip: the cannon with the light showing the loaded bubble's colour, and the
// row of prop buttons with their counts and locks. A tap on a prop spends it on the level; the
// unlocked props wobble while the field is near the fail line; a prop that becomes available
// during the level gets a guide arrow. The shooter bubbles are children of this layer too.
#include <vector>

#include "BaseLayer.h"
#include "EventHandlerHelper.h"
#include "PropNum.h"

class GameScene;
class Sprite;

class GameJumpLayer : public BaseLayer, public EventHandlerHelper<2> {
public:
    static constexpr int kWobbleTag = 1;
    static constexpr int kLightTag = 10;
    static constexpr int kPanelZ = 1;          // the prop slots draw over the cannon and its plate
    static constexpr int kIconMenuZ = 1000;   // the icon menu of slot i has tag kIconMenuZ + i
    static constexpr int kBadgeZ = 1001;
    static constexpr int kLockTag = 1110;
    static constexpr int kDotTag = 1111;
    static constexpr int kCountTag = 1112;

    static GameJumpLayer* create();
    bool init() override;
    ~GameJumpLayer() override;
    void onEnterFinished() override;   // the cannon takes its place under the shooter

    void OnEvent(Int2Type<2>, void* data, int extra) override;
    using EventHandlerHelper<2>::OnEvent;

    void updatePropNum();
    void usePropCallBack(Ref* sender);
    bool useProp(BubbleType kind, int n);
    void usePropBubble(Ref* sender, const PropNum& slot);
    void usePropEnergy(Ref* sender, const PropNum& slot);
    void waveCallBack(Ref* sender, const PropNum& slot);

    void showLightSprite(bool visible);
    void resetShootSelf(BubbleType kind);
    void shootSelfAnimation(float angle);
    void shootSelfAnimation(float angle, Callback<Node*> callback);
    void showPropLight();
    void stopAllRotateProps();
    void rotateProp(const std::vector<int>& slots);

    // The light's frame for a loaded kind.
    static int lightFrameNumber(BubbleType kind);
    // Where slot i's icon goes for a slot at (x, y): the same offset for every slot.
    static Vec2 iconPosition(int x, int y) { return {float(x + 3), float(y - 2)}; }

    const std::vector<PropNum>& getProps() const { return props; }
    unsigned getRotatingCount() const { return rotatingCount; }
    Sprite* getGunSprite() const { return gunSprite; }
    Sprite* getLightSprite() const { return lightSprite; }
    Layer* getPanelLayer() const { return panelLayer; }

protected:
    GameJumpLayer() = default;
    GameScene* scene() const;

    Layer* panelLayer = nullptr;      // children of the layer
    Sprite* gunSprite = nullptr;
    Sprite* lightSprite = nullptr;
    std::vector<PropNum> props;
    unsigned rotatingCount = 0;
};

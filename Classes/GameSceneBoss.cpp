// The level scene's side of a boss fight: the start at "GO", the entrance when the boss comes
// into view, the spat bubbles, the hits and the win one second after the last one.
#include <vector>

#include "Boss.h"
#include "GameAudioEngine.h"
#include "GameCenterMarkLayer.h"
#include "GameMainShootLayer.h"
#include "GameScene.h"
#include "TweenUtil.h"
#include "engine/base/Log.h"

namespace {
constexpr float kSpitFlightTime = 0.4f;    // seconds from the boss to the cell
constexpr float kEntranceShakeTime = 0.3f;
constexpr float kEntranceShakeStrength = 10;
constexpr float kWinDelay = 1.0f;          // the last hit -> the board is cleared
constexpr unsigned kSpitMinBalls = 9;      // a board of at most one row's cells gets no spit
constexpr int kSpitTries = 1000;           // random cells tried for one periodic spit
constexpr unsigned kSkillFirstColumn = 4;
constexpr unsigned kSkillLastColumn = 8;

GameAudioEngine* audio() { return GameAudioEngine::sharedEngine(); }
}  // namespace

Boss* GameScene::getBoss() const { return static_cast<Boss*>(mainLayer_ ? mainLayer_->getBoss() : nullptr); }

void GameScene::startupBoss() {
    Boss* boss = getBoss();
    if (isStartupBoss_ || !boss) return;
    isStartupBoss_ = true;
    boss->setSkillCallFunc(this, &GameScene::bossGreatSkillCallBack);
    boss->setSpitBallCallFunc(this, &GameScene::bossSpitBallCallBack);
    boss->active();
}

void GameScene::checkBossEntry() {
    if (isBossEnter_ || !mainLayer_->getISBossMap() || !mainLayer_->isBossStarting()) return;
    isBossEnter_ = true;
    Boss* boss = getBoss();
    if (!boss || boss->isStop()) return;
    // The level stands still for the entrance, which plays on the effects layer: that layer keeps
    // running above the held level until the entrance is over (and shakes instead of the scene).
    bossEntrance_ = holdPlay("boss entrance");
    centerMarkLayer_->setKeepsRunning(true);
    TweenUtil::Shake(centerMarkLayer_, kEntranceShakeTime, kEntranceShakeStrength);
    audio()->soundBossCome();
    TweenUtil::bossEnterEffectStart(centerMarkLayer_, boss, makeCallback(this, &GameScene::bossEntryEffectCallBack));
}

void GameScene::bossEntryEffectCallBack() {
    audio()->musicAfterBossAni();
    // Only the entrance's own hold goes: a pause dialog opened meanwhile still holds the level.
    bossEntrance_.release();
    centerMarkLayer_->setKeepsRunning(false);
    Boss* boss = getBoss();
    if (boss && !boss->isStop()) boss->startGreatSkill();
}

void GameScene::bossSpitBallCallBack(BubbleType kind) { bossSpitBall(kind); }

namespace {
// A spat bubble starts at the boss and glides to its cell; `arrived` runs at the cell.
void spitTo(BubbleSprite* bubble, const BubbleSprite* boss, Callback<Node*> arrived) {
    const Vec2 cell = bubble->position();
    if (boss && bubble->parent() && boss->parent())
        bubble->setPosition(bubble->parent()->convertToNodeSpace(boss->parent()->convertToWorldSpace(boss->position())));
    TweenUtil::toMove(bubble, kSpitFlightTime, cell, arrived);
}

Vec2 onMarkLayer(GameMainShootLayer* board, Node* bubble) {
    if (!bubble->parent()) return bubble->position();
    return board->getMarkLayer()->convertToNodeSpace(bubble->parent()->convertToWorldSpace(bubble->position()));
}
}  // namespace

void GameScene::bossSpitBall(BubbleType kind) {
    GameMainShootLayer* board = mainLayer_;
    for (int attempt = 0; attempt < kSpitTries; ++attempt) {
        Boss* boss = getBoss();
        if (!boss || boss->isStop() || isHeld()) return;
        const unsigned n = board->getLastBallIndex();
        if (n <= kSpitMinBalls) return;
        const unsigned i = unsigned(TweenUtil::random01() * float(n));
        if (i == 0) continue;
        const std::vector<Postion> free = board->getAroundNoExistByIndex(i);
        if (free.empty()) continue;
        BubbleSprite* bubble = board->addBubble(kind, free.front());
        if (!bubble) return;
        spitTo(bubble, boss, makeCallback(this, &GameScene::bossSpitBallArrived));
        return;
    }
    logLine("Boss: no free cell found for a spat bubble after %d tries", kSpitTries);
}

void GameScene::bossSpitBallArrived(Node* bubble) {
    if (bubble) TweenUtil::bossSpitBallEffect(mainLayer_->getMarkLayer(), onMarkLayer(mainLayer_, bubble));
}

void GameScene::bossGreatSkillCallBack(const std::vector<BubbleType>& batch) {
    audio()->soundBossLar();
    bossSkill(batch);
}

void GameScene::bossSkill(const std::vector<BubbleType>& batch) {
    Boss* boss = getBoss();
    if (!boss || boss->isStop()) return;
    GameMainShootLayer* board = mainLayer_;
    unsigned row = 1, column = kSkillFirstColumn - 1;
    for (BubbleType kind : batch) {
        // On to the next free cell of columns 4..8, row by row; the cursor goes on between kinds.
        do {
            if (++column > kSkillLastColumn) {
                ++row;
                column = kSkillFirstColumn;
            }
        } while (board->getBall(row, column));
        BubbleSprite* bubble = board->addBubble(kind, row, column);
        if (!bubble) continue;
        spitTo(bubble, boss, makeCallback(this, &GameScene::bossSkillBallArrived));
    }
}

void GameScene::bossSkillBallArrived(Node* bubble) {
    if (bubble) TweenUtil::bossSpitBallSkillEffect(mainLayer_->getMarkLayer(), onMarkLayer(mainLayer_, bubble));
}

void GameScene::processBoss(BubbleSprite*) {
    audio()->soundBossAttacked();
    Boss* boss = getBoss();
    // A beaten boss takes no more hits while the win is on its way.
    if (!boss || boss->isStop()) return;
    const int hp = boss->reduceHP();
    if (hp > 0) {
        mainLayer_->updateBossHp(hp, boss->getHP());
        return;
    }
    isPass_ = true;
    boss->stop();
    mainLayer_->updateBossHp(hp, boss->getHP());
    scheduleOnce(makeCallback(this, &GameScene::processBossDelyCallBack), kWinDelay);
}

void GameScene::processBossDelyCallBack(float) { keyDeal(getBoss()); }

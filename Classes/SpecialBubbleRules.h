#pragma once
// What the special kinds do to the board, apart from sounds, effects and scoring: which bubbles
// a bomb, a colourful or rainbow shot or the energy prop takes, how split and dye bubbles remake
// their neighbourhood, what a question bubble turns into. The level scene plays the rest.
#include <vector>

#include "BubbleSprite.h"
#include "Postion.h"

class GameMainShootLayer;

class SpecialBubbleRules {
public:
    // The bubbles a bomb at the empty cell p blasts, each once, nearest first: effect -1 reaches
    // one neighbour step, 0 two, 1 three, spreading only through occupied cells; any other
    // effect value blasts nothing.
    static std::vector<BubbleSprite*> bombBlast(const GameMainShootLayer& board, Postion p, int effect);

    // The colourful shot's list, starting with the landed bubble: each neighbouring colour group
    // of two or more and each pair of same-coloured neighbours; every eligible neighbour when one
    // of them is colourful itself.
    static std::vector<BubbleSprite*> searchMulBall(const GameMainShootLayer& board, BubbleSprite* landed);
    // Appends the neighbours of b that match colour c (or are colourful, or c is) and goes on
    // from each with its own colour.
    static void FindSameBubble(const GameMainShootLayer& board, std::vector<BubbleSprite*>& list,
                               BubbleSprite* b, int c);

    // The rainbow shot's list: the landed rainbow, then, when the hit kind can be removed, every
    // visible bubble of exactly that kind and every visible rainbow.
    static std::vector<BubbleSprite*> rainbowList(const GameMainShootLayer& board, BubbleSprite* landed,
                                                  BubbleType target);

    // A split bubble fills its empty neighbour cells with its colour and turns plain. Returns
    // the bubbles made, the plain replacement first; empty when it is not on the board.
    static std::vector<BubbleSprite*> splitBall(GameMainShootLayer& board, BubbleSprite* split);
    // A dye bubble paints itself and its dyeable neighbours its colour. Returns the repainted
    // bubbles, the dye bubble's replacement first.
    static std::vector<BubbleSprite*> dyeBall(GameMainShootLayer& board, BubbleSprite* dye);
    // Whether a dye bubble repaints a neighbour of this kind.
    static bool canDye(BubbleType type);

    // What a question bubble becomes for a uniform x in [0, 1): one of the colours on screen, or
    // any of the eight when none is.
    static BubbleType questionKind(const std::vector<BubbleType>& visibleColours, float x);

    // The visible bubbles (bottom first) the energy prop removes: those below the row five above
    // the last bubble's. Stops at the first one above.
    static std::vector<BubbleSprite*> energyList(const GameMainShootLayer& board);

    // The colour a bubble links as (a split bubble as its base colour).
    static int colour(const BubbleSprite* b);
};

/*
 * Works out which bubbles a special bubble affects, and for splitting and dyeing also changes the
 * board. The searches take a const board and return lists for the caller to act on, while
 * splitBall and dyeBall replace bubbles in their cells and return the new ones. A list doubles as
 * the record of what has been found, which keeps duplicates out and ends the colour search.
 */
#include "SpecialBubbleRules.h"

#include <algorithm>

#include "BubbleTypeUtil.h"
#include "GameMainShootLayer.h"

namespace {
bool contains(const std::vector<BubbleSprite*>& list, const BubbleSprite* b) {
    return std::find(list.begin(), list.end(), b) != list.end();
}

// Ignores null as well as repeats, so callers needn't check first.
void appendOnce(std::vector<BubbleSprite*>& list, BubbleSprite* b) {
    if (b && !contains(list, b)) list.push_back(b);
}

// The bubble and its occupied neighbours `depth` steps on, depth first, into the list.
void blastFrom(const GameMainShootLayer& board, BubbleSprite* b, int depth, std::vector<BubbleSprite*>& list) {
    // The walk goes on even from a bubble already listed: it may have been reached before with
    // fewer steps left, and stopping there would miss bubbles further out. The falling depth ends
    // the recursion.
    appendOnce(list, b);
    if (depth == 0) return;
    for (BubbleSprite* n : board.getAroundExistByBall(b)) blastFrom(board, n, depth - 1, list);
}

// A boss is never linked by a colourful bubble: it is beaten by hits, and burst away with the
// others it would leave its level without a fight to win.
bool eligible(const BubbleSprite* b) {
    return BubbleTypeUtil::isMulSpeFist(b->bubbleType) && !BubbleTypeUtil::isBoss(b->bubbleType);
}

// The plain bubble of `kind` that takes the place of `old` in its cell.
BubbleSprite* replaceInCell(GameMainShootLayer& board, BubbleSprite* old, BubbleType kind) {
    // The cell is copied first, because `old` must not be relied on once it is removed; the
    // removal then frees the cell for the new bubble.
    const Postion at(old->indexRow, old->indexColumn);
    board.removeBubble(at.row, at.column);
    return board.addBubble(kind, at);
}
}  // namespace

int SpecialBubbleRules::colour(const BubbleSprite* b) { return BubbleTypeUtil::getMulColorSplit(b->bubbleType); }

std::vector<BubbleSprite*> SpecialBubbleRules::bombBlast(const GameMainShootLayer& board, Postion p, int effect) {
    std::vector<BubbleSprite*> list;
    if (effect < -1 || effect > 1) return list;
    // Effect -1 gives depth 0, just the neighbours of p; 0 adds one step beyond them and 1 adds
    // two. Other values were turned away above with an empty list.
    const int depth = effect + 1;  // steps beyond p's own neighbours
    for (BubbleSprite* n : board.getAroundExistByPostion(p)) blastFrom(board, n, depth, list);
    return list;
}

void SpecialBubbleRules::FindSameBubble(const GameMainShootLayer& board, std::vector<BubbleSprite*>& list,
                                        BubbleSprite* b, int c) {
    for (BubbleSprite* m : board.getAroundExistByBall(b)) {
        if (contains(list, m) || !eligible(m)) continue;
        const int cm = colour(m);
        if (cm == c || cm == BubbleColourful || c == BubbleColourful) {
            list.push_back(m);
            // The search goes on with the colour of the bubble just found, not the one it began
            // with. A red chain that reaches a colourful bubble can therefore continue into blue
            // ones, and from there only blue or colourful ones follow.
            FindSameBubble(board, list, m, cm);
        }
    }
}

// The landed bubble heads the list, and its own colour isn't consulted: each neighbour starts a
// search in its own colour. A neighbour isn't listed merely for touching the landed bubble; it
// needs a match, either along its chain or among the other neighbours.
std::vector<BubbleSprite*> SpecialBubbleRules::searchMulBall(const GameMainShootLayer& board, BubbleSprite* landed) {
    std::vector<BubbleSprite*> list;
    if (!landed) return list;
    list.push_back(landed);
    const std::vector<BubbleSprite*> around = board.getAroundExistByBall(landed);
    for (BubbleSprite* n : around) {
        if (!contains(list, n) && eligible(n)) FindSameBubble(board, list, n, colour(n));
    }
    bool colourfulNeighbour = false;
    for (size_t i = 0; i < around.size() && !colourfulNeighbour; ++i) {
        BubbleSprite* n = around[i];
        if (!eligible(n)) continue;
        if (colour(n) == BubbleColourful) {
            colourfulNeighbour = true;
            break;
        }
        // Two neighbours of the same colour are joined through the landed bubble even when they
        // don't touch each other. With red, blue and red around it, both reds join here and the
        // blue doesn't.
        bool paired = false;
        for (size_t j = i + 1; j < around.size(); ++j) {
            if (eligible(around[j]) && colour(around[j]) == colour(n)) {
                appendOnce(list, around[j]);
                paired = true;
            }
        }
        if (paired) appendOnce(list, n);
    }
    // One colourful neighbour matches every colour, so all the eligible neighbours join.
    if (colourfulNeighbour) {
        for (BubbleSprite* n : around)
            if (eligible(n)) appendOnce(list, n);
    }
    return list;
}

std::vector<BubbleSprite*> SpecialBubbleRules::rainbowList(const GameMainShootLayer& board, BubbleSprite* landed,
                                                           BubbleType target) {
    std::vector<BubbleSprite*> list;
    if (landed) list.push_back(landed);
    // With no target, or one that can't be removed this way, only the landed bubble is returned.
    if (target == BubbleNone || !BubbleTypeUtil::isBubVCanRemove(target)) return list;
    for (BubbleSprite* b : board.getVisualAreaBubble()) {
        if (b->bubbleType == target || BubbleTypeUtil::isBubV(b->bubbleType)) appendOnce(list, b);
    }
    return list;
}

std::vector<BubbleSprite*> SpecialBubbleRules::splitBall(GameMainShootLayer& board, BubbleSprite* split) {
    std::vector<BubbleSprite*> made;
    // A bubble that no longer holds its cell is left alone, so one already removed or replaced
    // isn't split again.
    if (!split || board.getBall(split->indexRow, split->indexColumn) != split) return made;
    const BubbleType c = BubbleType(colour(split));
    std::vector<BubbleSprite*> filled;
    // The empty cells are filled while `split` is still on the board, since it is what they are
    // found from; its own cell is replaced last. With two empty cells beside it, three bubbles are
    // returned, the replacement first.
    for (const Postion& empty : board.getAroundNoExistByBall(split)) {
        if (BubbleSprite* b = board.addBubble(c, empty)) filled.push_back(b);
    }
    if (BubbleSprite* plain = replaceInCell(board, split, c)) made.push_back(plain);
    made.insert(made.end(), filled.begin(), filled.end());
    return made;
}

bool SpecialBubbleRules::canDye(BubbleType type) {
    // A boss is never repainted: that would take it off the board without a fight.
    return BubbleTypeUtil::isCanDyeBall(type) && !BubbleTypeUtil::isBoss(type);
}

std::vector<BubbleSprite*> SpecialBubbleRules::dyeBall(GameMainShootLayer& board, BubbleSprite* dye) {
    std::vector<BubbleSprite*> made;
    if (!dye || board.getBall(dye->indexRow, dye->indexColumn) != dye) return made;
    // All cells to paint are gathered before the first replacement. The dye bubble goes in without
    // the canDye test, as its own cell is painted too.
    std::vector<BubbleSprite*> list = {dye};
    for (BubbleSprite* n : board.getAroundExistByBall(dye))
        if (canDye(n->bubbleType)) list.push_back(n);
    // Read before the loop, because the dye bubble is the first to be replaced.
    const BubbleType c = BubbleTypeUtil::getDayColor(dye->bubbleType);
    for (BubbleSprite* b : list) {
        if (BubbleSprite* painted = replaceInCell(board, b, c)) made.push_back(painted);
    }
    return made;
}

BubbleType SpecialBubbleRules::questionKind(const std::vector<BubbleType>& visibleColours, float x) {
    const size_t n = visibleColours.empty() ? 8 : visibleColours.size();
    // Maps x, expected from 0 to 1, to an index. With three colours, 0.5 gives 1, and an x of
    // exactly 1 gives 3, which is held to 2. With no visible colours the choice is among eight
    // kinds counted from BubbleBasic1.
    const size_t i = std::min(n - 1, size_t(x * float(n)));
    return visibleColours.empty() ? BubbleType(BubbleBasic1 + int(i)) : visibleColours[i];
}

std::vector<BubbleSprite*> SpecialBubbleRules::energyList(const GameMainShootLayer& board) {
    std::vector<BubbleSprite*> list;
    BubbleSprite* last = board.getLastBall();
    if (!last) return list;
    // Signed, so that a last row below 5 gives a negative limit instead of wrapping round. A last
    // row of 12 gives 7, so rows 8 to 12 are taken.
    const int limit = int(last->indexRow) - 5;
    for (BubbleSprite* b : board.getVisualAreaBubble()) {
        // Stopping at the first bubble beyond the limit counts on the bubbles coming with the
        // highest row numbers first.
        if (int(b->indexRow) <= limit) break;
        list.push_back(b);
    }
    return list;
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "BoardTestBoard.h"
#include "BubbleTypeUtil.h"

using P = Postion;

TEST(BoardGeometry, PlacesTheMapFiveRowsBelowTheScreenTop) {
    BoardGrid g;
    g.setMetrics(480.0f, 800.0f, 49.5f, 46.0f);
    g.layout(10);
    EXPECT_FLOAT_EQ(g.startX(), 4.875f);
    EXPECT_FLOAT_EQ(g.startY(), 5 * 46.0f + 800.0f + 23.0f);
    EXPECT_FLOAT_EQ(g.cellY(10), 800.0f - 5 * 46.0f);  // bottom row
    EXPECT_FLOAT_EQ(g.topBorder(), g.startY() - 46.0f);
    EXPECT_FLOAT_EQ(g.leftBorder(), 4.875f);
    EXPECT_FLOAT_EQ(g.rightBorder(), 4.875f + 9 * 49.5f);
    // Odd rows sit half a pitch left of even rows.
    EXPECT_FLOAT_EQ(g.cellX(1, 1), 29.625f);
    EXPECT_FLOAT_EQ(g.cellX(2, 1), 54.375f);
    EXPECT_FLOAT_EQ(g.cellX(3, 9), 4.875f + 9 * 49.5f - 24.75f);
    EXPECT_FLOAT_EQ(g.cellY(1) - g.cellY(2), 46.0f);

    // A map shorter than five rows keeps the same bottom line instead of wrapping the map top.
    g.layout(3);
    EXPECT_FLOAT_EQ(g.cellY(3), 800.0f - 5 * 46.0f);
}

TEST(BoardGeometry, ConvertToPostionFindsTheCellUnderAPoint) {
    BoardGrid g;
    g.setMetrics(480.0f, 800.0f, 49.5f, 46.0f);
    g.layout(8);
    // Every cell centre, and points a little off it inside the cell, come back to that cell.
    for (uint32_t r = 1; r <= 14; ++r)
        for (uint32_t c = 1; c <= 9; ++c) {
            float x = g.cellX(r, c), y = g.cellY(r);
            EXPECT_EQ(g.convertToPostion(x, y), P(r, c)) << r << "," << c;
            EXPECT_EQ(g.convertToPostion(x - 24.0f, y + 22.0f), P(r, c)) << r << "," << c;
            EXPECT_EQ(g.convertToPostion(x + 24.0f, y - 22.0f), P(r, c)) << r << "," << c;
        }
    struct Case { float x, y; P expected; };
    const Case cases[] = {
        {470.0f, g.cellY(1), {1, 9}},            // right of every cell: last column
        {460.0f, g.cellY(2), {2, 9}},
        {0.0f, g.cellY(3), {3, 1}},              // left of every cell: first column
        {200.0f, 5000.0f, {1, 4}},               // far above the map: top row
        {200.0f, g.cellY(40), {40, 4}},          // far below the map: no upper bound
        {200.0f, g.cellY(3) - 23.0f, {4, 4}},    // a row's lower edge belongs to the row below
    };
    for (const auto& c : cases) EXPECT_EQ(g.convertToPostion(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(BoardNeighbours, SixNeighboursInOrderWithInvalidOnesSkipped) {
    BoardGrid g;
    g.layout(6);
    struct Case { P at; std::vector<P> expected; };
    const Case cases[] = {
        {{1, 1}, {{1, 2}, {2, 1}}},
        {{2, 9}, {{1, 9}, {2, 8}, {3, 9}}},
        {{1, 9}, {{1, 8}, {2, 8}, {2, 9}}},
        {{2, 1}, {{1, 2}, {1, 1}, {2, 2}, {3, 2}, {3, 1}}},
        {{3, 5}, {{2, 4}, {2, 5}, {3, 4}, {3, 6}, {4, 4}, {4, 5}}},  // odd: side is the left
        {{4, 5}, {{3, 6}, {3, 5}, {4, 4}, {4, 6}, {5, 6}, {5, 5}}},  // even: side is the right
        {{9, 5}, {{8, 4}, {8, 5}, {9, 4}, {9, 6}, {10, 4}, {10, 5}}},  // rows + 3: still valid
    };
    for (const auto& c : cases)
        EXPECT_EQ(g.getAroundSixPostion(c.at.row, c.at.column), c.expected) << c.at;

    EXPECT_TRUE(g.validPostion(500, 9));
    EXPECT_FALSE(g.validPostion(0, 3));
    EXPECT_FALSE(g.validPostion(3, 0));
    EXPECT_FALSE(g.validPostion(3, 10));
}

TEST(BoardNeighbours, ExistingAndEmptyNeighbours) {
    TestBoard b({
        "1 2 3 . . . . . .",
        "4 . 5 . . . . . .",
        ". 6 . . . . . . .",
    });
    // (2, 2) even: (1,3) (1,2) (2,1) (2,3) (3,3) (3,2)
    EXPECT_EQ(positionsOf(b.grid.getAroundExist(2, 2)),
              (std::vector<P>{{1, 3}, {1, 2}, {2, 1}, {2, 3}, {3, 2}}));
    EXPECT_EQ(b.grid.getAroundNoExist(2, 2), (std::vector<P>{{3, 3}}));
    EXPECT_EQ(b.grid.getAroundNoExist(1, 3), (std::vector<P>{{1, 4}, {2, 2}}));
}

TEST(BoardCells, AddingAndRemovingKeepTheLastIndex) {
    TestBoard b({"1 . . . . . . . ."});
    BoardGrid& g = b.grid;
    EXPECT_EQ(g.getLastBallIndex(), 1u);
    b.add(BubbleBasic2, 3, 4);  // grows the vector with empty cells
    EXPECT_EQ(g.cells().size(), 22u);
    EXPECT_EQ(g.getLastBallIndex(), 22u);
    EXPECT_EQ(g.getLastBall(), b.at(3, 4));
    EXPECT_EQ(g.countAllBalls(), 2u);
    EXPECT_EQ(g.getBall(0), nullptr);
    EXPECT_EQ(g.getBall(23), nullptr);
    EXPECT_EQ(g.getBall(3, 10), nullptr);  // not read as (4, 1)

    b.add(BubbleBasic3, 2, 2);
    EXPECT_EQ(g.getLastBallIndex(), 22u);   // an earlier cell does not move it
    EXPECT_EQ(g.take(2, 5), nullptr);       // empty cell
    EXPECT_NE(g.take(3, 4), nullptr);       // the last one: back to just after (2, 2)
    EXPECT_EQ(g.getLastBallIndex(), 11u);
    EXPECT_NE(g.take(1, 1), nullptr);       // not the last: unchanged
    EXPECT_EQ(g.getLastBallIndex(), 11u);
    EXPECT_NE(g.take(2, 2), nullptr);
    EXPECT_EQ(g.getLastBallIndex(), 0u);
    EXPECT_EQ(g.countAllBalls(), 0u);
    EXPECT_EQ(g.getLastBall(), nullptr);
    EXPECT_EQ(g.cells().size(), 22u);       // never shrinks
}

TEST(BoardNearestEmpty, PicksTheNearestFreeNeighbourAndLaterOnTies) {
    TestBoard b({
        "1 1 1 1 1 1 1 1 1",
        "1 1 1 . 1 1 1 1 1",
        ". . . . . . . . .",
    });
    BoardGrid& g = b.grid;
    // Target (2, 5), even; free neighbours in order: (2,4), (3,6), (3,5).
    float x = g.cellX(2, 5), y = g.cellY(2);
    EXPECT_EQ(g.getAroundEmptyPostion(2, 5, x - 20.0f, y), P(2, 4));
    EXPECT_EQ(g.getAroundEmptyPostion(2, 5, x + 10.0f, y - 30.0f), P(3, 6));
    // Straight below the centre: (3,6) and (3,5) are equally far, the later one wins.
    EXPECT_EQ(g.getAroundEmptyPostion(2, 5, x, y - 40.0f), P(3, 5));
    // Row 1 has no free neighbour: (0, 0).
    TestBoard full({"1 1 1 . . . . . .", "1 1 1 . . . . . ."});
    EXPECT_TRUE(full.grid.getAroundEmptyPostion(1, 1, 0.0f, 0.0f).isNone());
}

TEST(BoardLinks, GroupsFollowTheLandedColour) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        P from;
        std::vector<P> group;  // in group order: bottom row first, right to left
    };
    const Case cases[] = {
        {"a pair stays a pair", {"1 1 2 . . . . . .", "2 2 . . . . . . ."}, {1, 1}, {{1, 2}, {1, 1}}},
        {"a colourful bubble joins and passes the colour on, not its own",
         {"3 25 1 1 . . . . .", "2 2 . 1 . . . . ."}, {1, 4}, {{2, 4}, {1, 4}, {1, 3}, {1, 2}}},
        {"a split bubble of colour 3 links as 3", {"3 11 3 . . . . . .", ". 4 . . . . . . ."}, {1, 1},
         {{1, 3}, {1, 2}, {1, 1}}},
        {"the first bubble is in the group whatever its kind", {"27 27 . . . . . . ."}, {1, 1},
         {{1, 2}, {1, 1}}},
        {"a lone bubble", {"5 4 . . . . . . ."}, {1, 1}, {{1, 1}}},
    };
    for (const auto& c : cases) {
        TestBoard b(c.rows);
        auto group = b.grid.findLinks(b.at(c.from.row, c.from.column));
        EXPECT_EQ(positionsOf(group), c.group) << c.what;
        EXPECT_FALSE(b.anyMarkSet()) << c.what;
    }
    // Colour 2 beyond the colourful bubble does not join a group of colour 1: in the second case
    // (2,1) and (2,2) touch the colourful bubble but were left out above.
}

TEST(BoardUnlinks, ListsWhatNoLongerHangsFromTheTopRow) {
    TestBoard hanging({
        "1 2 . . . . . . 3",
        "4 . . . . . . 5 .",
        "6 . . . . . . 7 .",
    });
    EXPECT_TRUE(hanging.grid.findUnlinks().empty());
    EXPECT_FALSE(hanging.anyMarkSet());

    TestBoard cut({
        "1 . . . . . . . .",
        "2 . . 3 4 . . . .",
        ". . . 5 . . . . 6",
    });
    EXPECT_EQ(positionsOf(cut.grid.findUnlinks()),
              (std::vector<P>{{3, 9}, {3, 4}, {2, 5}, {2, 4}}));
    EXPECT_FALSE(cut.anyMarkSet());

    TestBoard empty({});
    EXPECT_TRUE(empty.grid.findUnlinks().empty());
}

TEST(BoardUnlinks, AgreesWithAFloodOverTheNeighbourListsOnRandomBoards) {
    // The search against the plainest reading of the rule: whatever getAroundExist reaches from
    // the top row hangs; everything else falls, listed from the last index down.
    struct Case {
        unsigned seed;
        int rows;
        double fill;  // share of the cells taken
    };
    const Case cases[] = {{1, 20, 0.55}, {2, 20, 0.7}, {3, 34, 0.6}, {4, 12, 0.45}, {5, 3, 0.8}};
    for (const Case& c : cases) {
        srand48(c.seed);
        TestBoard b({});
        for (int r = 1; r <= c.rows; ++r)
            for (uint32_t col = 1; col <= 9; ++col)
                if (drand48() < c.fill) b.add(BubbleType(1 + int(drand48() * 5)), uint32_t(r), col);
        std::vector<const BoardCell*> held, pending;
        for (uint32_t col = 1; col <= 9; ++col)
            if (BoardCell* top = b.at(1, col)) pending.push_back(top);
        while (!pending.empty()) {
            const BoardCell* cell = pending.back();
            pending.pop_back();
            if (std::find(held.begin(), held.end(), cell) != held.end()) continue;
            held.push_back(cell);
            for (BoardCell* next : b.grid.getAroundExist(cell->indexRow, cell->indexColumn)) pending.push_back(next);
        }
        std::vector<Postion> falling;
        for (uint32_t i = uint32_t(c.rows) * 9; i >= 1; --i)
            if (BoardCell* cell = b.grid.getBall(i); cell && std::find(held.begin(), held.end(), cell) == held.end())
                falling.emplace_back(cell->indexRow, cell->indexColumn);
        EXPECT_EQ(positionsOf(b.grid.findUnlinks()), falling) << "seed " << c.seed;
        EXPECT_FALSE(b.anyMarkSet()) << "seed " << c.seed;
    }
}

TEST(BoardLinks, AgreesWithAFloodOverTheNeighbourListsOnRandomBoards) {
    // The group search against the plainest reading of the rule, on boards of plain, split and
    // colourful bubbles where bubbles were also taken off and put back (the grid's own copy of
    // the kinds must follow every change): from the landed bubble, each neighbour that links as
    // its colour or is colourful joins; the group is sorted bottom row first, right to left.
    const BubbleType kinds[] = {BubbleType(1), BubbleType(2), BubbleType(3), BubbleType(10), BubbleType(11),
                                BubbleColourful};
    for (unsigned seed = 1; seed <= 6; ++seed) {
        srand48(seed);
        TestBoard b({});
        const int rows = 6 + int(seed) * 4;
        auto pick = [&] { return kinds[int(drand48() * 6)]; };
        for (int r = 1; r <= rows; ++r)
            for (uint32_t col = 1; col <= 9; ++col)
                if (drand48() < 0.75) b.add(pick(), uint32_t(r), col);
        for (int i = 0; i < 40; ++i) {
            const uint32_t r = 1 + uint32_t(drand48() * rows), col = 1 + uint32_t(drand48() * 9);
            b.grid.take(r, col);
            if (drand48() < 0.5) b.add(pick(), r, col);
        }
        for (uint32_t index = 1; index <= uint32_t(rows) * 9; ++index) {
            BoardCell* from = b.grid.getBall(index);
            if (!from || from->bubbleType == BubbleColourful) continue;
            const BubbleType want = BubbleTypeUtil::getMulColorSplit(from->bubbleType);
            std::vector<BoardCell*> group, pending{from};
            while (!pending.empty()) {
                BoardCell* cell = pending.back();
                pending.pop_back();
                if (std::find(group.begin(), group.end(), cell) != group.end()) continue;
                group.push_back(cell);
                for (BoardCell* next : b.grid.getAroundExist(cell->indexRow, cell->indexColumn))
                    if (BubbleTypeUtil::getMulColorSplit(next->bubbleType) == want ||
                        next->bubbleType == BubbleColourful)
                        pending.push_back(next);
            }
            std::sort(group.begin(), group.end(), linkSort);
            ASSERT_EQ(positionsOf(b.grid.findLinks(from)), positionsOf(group)) << "seed " << seed << " index " << index;
        }
        EXPECT_FALSE(b.anyMarkSet()) << "seed " << seed;
    }
}

TEST(BoardArea, DesignatedAreaReachesDepthStepsOnce) {
    TestBoard b({
        "1 1 1 1 1 . . . .",
        "1 1 1 1 1 . . . .",
    });
    std::vector<BoardCell*> area;
    b.grid.getDesignatedArea(area, b.at(1, 1), 0);
    EXPECT_EQ(positionsOf(area), (std::vector<P>{{1, 1}}));
    area.clear();
    b.grid.getDesignatedArea(area, b.at(1, 1), 1);
    EXPECT_EQ(positionsOf(area), (std::vector<P>{{1, 1}, {1, 2}, {2, 1}}));
    area.clear();
    b.grid.getDesignatedArea(area, b.at(1, 1), 3);
    EXPECT_EQ(positionsOf(area),
              (std::vector<P>{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 2}, {2, 3}, {2, 1}}));
    area.clear();
    b.grid.getDesignatedArea(area, nullptr, 3);
    EXPECT_TRUE(area.empty());
}

TEST(BoardArea, WaterBallsFromTheLastIndexDown) {
    TestBoard b({"33 1 33 . . . . . .", ". 33 . . . . . . ."});
    EXPECT_EQ(positionsOf(b.grid.getAllWaterBalls()), (std::vector<P>{{2, 2}, {1, 3}, {1, 1}}));
}

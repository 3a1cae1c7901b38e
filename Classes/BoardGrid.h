#pragma once
// The staggered nine-column grid of a level: geometry in board-layer coordinates, the cell array
// and every neighbourhood search. Odd rows sit half a pitch left of even rows.
//
// Beside the cells the grid keeps each cell's kind in a compact array (a bubble's kind is fixed
// from when it is made, so it is copied in place()). The group and drop searches read only these
// two arrays, never the bubbles themselves: on cold caches a landing then touches a few cache
// lines of the grid instead of one scattered heap object per neighbour.
#include <cstdint>
#include <vector>

#include "BoardCell.h"
#include "Postion.h"

// Groups run bottom row first and, within a row, right to left.
bool linkSort(const BoardCell* a, const BoardCell* b);

class BoardGrid {
public:
    static constexpr uint32_t kColumns = 9;

    // Screen size and bubble pitches (horizontal bw, vertical bh), in design units.
    void setMetrics(float screenWidth, float screenHeight, float bubbleWidth, float bubbleHeight);
    // Places a map of `rows` rows so that its bottom row sits five rows below the screen top.
    void layout(uint32_t rows);

    float startX() const { return startX_; }
    float startY() const { return startY_; }
    uint32_t rows() const { return rows_; }
    uint32_t columns() const { return kColumns; }
    float bubbleWidth() const { return bw_; }
    float bubbleHeight() const { return bh_; }

    float cellX(uint32_t row, uint32_t column) const;
    float cellY(uint32_t row) const;
    float topBorder() const { return startY_ - bh_; }
    float leftBorder() const { return startX_; }
    float rightBorder() const { return startX_ + bw_ * kColumns; }

    Postion convertToPostion(float x, float y) const;
    bool validPostion(uint32_t row, uint32_t column) const {
        return row != 0 && column != 0 && column <= kColumns;
    }

    // --- cells ---
    static uint32_t getIndex(uint32_t row, uint32_t column) { return column + kColumns * (row - 1) - 1; }
    BoardCell* getBall(uint32_t index1) const;  // 1-based index
    BoardCell* getBall(uint32_t row, uint32_t column) const;
    BoardCell* getLastBall() const { return getBall(lastBallIndex_); }
    uint32_t getLastBallIndex() const { return lastBallIndex_; }
    uint32_t countAllBalls() const { return currentBalls_; }
    const std::vector<BoardCell*>& cells() const { return cells_; }

    // Stores the bubble in the cell (an occupant is overwritten) and counts it; its kind is noted
    // in the grid's kind array.
    void place(BoardCell* cell, uint32_t row, uint32_t column);
    // Empties the cell; returns its bubble, or null when it was empty.
    BoardCell* take(uint32_t row, uint32_t column);
    void clear();

    // --- neighbourhood ---
    // Valid neighbours in the order: up-side, up, left, right, down-side, down.
    int aroundSix(uint32_t row, uint32_t column, Postion out[6]) const;
    std::vector<Postion> getAroundSixPostion(uint32_t row, uint32_t column) const;
    std::vector<BoardCell*> getAroundExist(uint32_t row, uint32_t column) const;
    std::vector<Postion> getAroundNoExist(uint32_t row, uint32_t column) const;

    // The empty neighbour of (row, column) nearest to the point (x, y), both in board coordinates;
    // (0, 0) when every neighbour is taken.
    Postion getAroundEmptyPostion(uint32_t row, uint32_t column, float x, float y) const;
    // The group of the bubble's colour around it (the bubble itself always included), sorted. A
    // bubble that is not in its cell on this grid is a group of itself.
    std::vector<BoardCell*> findLinks(BoardCell* cell);
    // Every bubble without a path to the top row, from the last index down.
    std::vector<BoardCell*> findUnlinks();
    // The bubble and every bubble within `depth` steps of it, each once, depth first.
    void getDesignatedArea(std::vector<BoardCell*>& out, BoardCell* cell, int depth) const;
    std::vector<BoardCell*> getAllWaterBalls() const;

private:
    // The kind array's value for an empty cell (BubbleNone is a kind a placed cell may have).
    static constexpr BubbleType kEmptyCell = BubbleType(-1);
    // Calls visit(i) with the cell index of each valid neighbour of the cell at `index`, in
    // aroundSix's order; the searches' walk over indices.
    template <class Visit>
    void forEachAround(uint32_t index, Visit&& visit) const {
        const uint32_t row = index / kColumns + 1, column = index % kColumns + 1;
        const uint32_t side = (row % 2 == 1) ? column - 1 : column + 1;
        auto at = [&](uint32_t r, uint32_t c) {
            if (validPostion(r, c)) visit(getIndex(r, c));
        };
        at(row - 1, side);
        at(row - 1, column);
        at(row, column - 1);
        at(row, column + 1);
        at(row + 1, side);
        at(row + 1, column);
    }
    // The drop search's flood fill: every occupied cell reachable from the indices in `pending`
    // gets its mark in `held` (indexed like the cells).
    void findAllLink(std::vector<uint32_t>& pending, std::vector<unsigned char>& held) const;

    float screenWidth_ = 480.0f, screenHeight_ = 800.0f;
    float bw_ = 49.5f, bh_ = 46.0f;
    float startX_ = 0.0f, startY_ = 0.0f;
    uint32_t rows_ = 0;
    uint32_t currentBalls_ = 0;
    uint32_t lastBallIndex_ = 0;  // one past the highest occupied index
    std::vector<BoardCell*> cells_;
    std::vector<BubbleType> kinds_;       // indexed like cells_; kEmptyCell where cells_ is null
    std::vector<unsigned char> marks_;    // the group search's scratch marks, kept all zero
    std::vector<uint32_t> pending_;       // the group search's stack
    std::vector<uint32_t> group_;         // the group search's cells found
};

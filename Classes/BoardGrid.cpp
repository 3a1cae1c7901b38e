#include "BoardGrid.h"

#include <algorithm>
#include <cmath>

#include "BubbleTypeUtil.h"

bool linkSort(const BoardCell* a, const BoardCell* b) {
    if (a->indexRow != b->indexRow) return a->indexRow > b->indexRow;
    return a->indexColumn > b->indexColumn;
}

void BoardGrid::setMetrics(float screenWidth, float screenHeight, float bubbleWidth, float bubbleHeight) {
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    bw_ = bubbleWidth;
    bh_ = bubbleHeight;
}

void BoardGrid::layout(uint32_t rows) {
    rows_ = rows;
    startX_ = ((screenWidth_ - bw_ * kColumns) - bw_ * 0.5f) * 0.5f;
    // Signed on purpose: a map shorter than five rows still ends five rows below the screen top
    // instead of wrapping to a map top far above the screen.
    startY_ = float(int64_t(rows) - 5) * bh_ + screenHeight_ + bh_ * 0.5f;
}

float BoardGrid::cellX(uint32_t row, uint32_t column) const {
    float x = startX_ + float(column) * bw_;
    if (row % 2 == 1) x -= bw_ * 0.5f;
    return x;
}

float BoardGrid::cellY(uint32_t row) const { return startY_ - float(row) * bh_ - bh_ * 0.5f; }

Postion BoardGrid::convertToPostion(float x, float y) const {
    // The first row r whose lower half-line lies below the point: y > cellY(r) - bh/2.
    // Solved directly, then settled against the comparison itself so rounding cannot move it.
    constexpr uint32_t kMaxRow = 1u << 20;  // a point this far down is off any board
    auto above = [&](uint32_t r) { return y > cellY(r) - bh_ * 0.5f; };
    double q = (double(startY_) - double(bh_) - double(y)) / double(bh_);
    uint32_t row;
    if (!(q < double(kMaxRow))) row = kMaxRow;  // also catches NaN
    else if (q < 1.0) row = 1;
    else row = uint32_t(q) + 1;
    while (row > 1 && above(row - 1)) --row;
    while (row < kMaxRow && !above(row)) ++row;

    for (uint32_t c = 1; c <= kColumns; ++c)
        if (x < cellX(row, c) + bw_ * 0.5f) return {row, c};
    return {row, kColumns};
}

BoardCell* BoardGrid::getBall(uint32_t index1) const {
    if (currentBalls_ == 0 || index1 == 0 || index1 - 1 >= cells_.size()) return nullptr;
    return cells_[index1 - 1];
}

BoardCell* BoardGrid::getBall(uint32_t row, uint32_t column) const {
    // An invalid column would alias a cell of the neighbouring row.
    if (!validPostion(row, column)) return nullptr;
    return getBall(column + kColumns * (row - 1));
}

void BoardGrid::place(BoardCell* cell, uint32_t row, uint32_t column) {
    uint32_t index = getIndex(row, column);
    if (cells_.size() <= index) {
        cells_.resize(index + 1, nullptr);
        kinds_.resize(index + 1, kEmptyCell);
    }
    cells_[index] = cell;
    kinds_[index] = cell ? cell->bubbleType : kEmptyCell;
    ++currentBalls_;
    lastBallIndex_ = std::max(lastBallIndex_, index + 1);
}

BoardCell* BoardGrid::take(uint32_t row, uint32_t column) {
    if (!validPostion(row, column)) return nullptr;
    uint32_t index = getIndex(row, column);
    if (index >= cells_.size() || !cells_[index]) return nullptr;
    BoardCell* cell = cells_[index];
    cells_[index] = nullptr;
    kinds_[index] = kEmptyCell;
    --currentBalls_;
    if (index + 1 == lastBallIndex_) {
        while (lastBallIndex_ > 0 && !cells_[lastBallIndex_ - 1]) --lastBallIndex_;
    }
    return cell;
}

void BoardGrid::clear() {
    cells_.clear();
    kinds_.clear();
    currentBalls_ = 0;
    lastBallIndex_ = 0;
}

int BoardGrid::aroundSix(uint32_t row, uint32_t column, Postion out[6]) const {
    uint32_t side = (row % 2 == 1) ? column - 1 : column + 1;
    const Postion all[6] = {{row - 1, side}, {row - 1, column}, {row, column - 1},
                            {row, column + 1}, {row + 1, side}, {row + 1, column}};
    int n = 0;
    for (const Postion& p : all)
        if (validPostion(p.row, p.column)) out[n++] = p;
    return n;
}

std::vector<Postion> BoardGrid::getAroundSixPostion(uint32_t row, uint32_t column) const {
    Postion around[6];
    int n = aroundSix(row, column, around);
    return std::vector<Postion>(around, around + n);
}

std::vector<BoardCell*> BoardGrid::getAroundExist(uint32_t row, uint32_t column) const {
    std::vector<BoardCell*> out;
    Postion around[6];
    int n = aroundSix(row, column, around);
    for (int i = 0; i < n; ++i)
        if (BoardCell* c = getBall(around[i].row, around[i].column)) out.push_back(c);
    return out;
}

std::vector<Postion> BoardGrid::getAroundNoExist(uint32_t row, uint32_t column) const {
    std::vector<Postion> out;
    Postion around[6];
    int n = aroundSix(row, column, around);
    for (int i = 0; i < n; ++i)
        if (!getBall(around[i].row, around[i].column)) out.push_back(around[i]);
    return out;
}

std::vector<BoardCell*> BoardGrid::findLinks(BoardCell* cell) {
    std::vector<BoardCell*> out;
    if (!cell) return out;
    const uint32_t start = validPostion(cell->indexRow, cell->indexColumn)
                               ? getIndex(cell->indexRow, cell->indexColumn)
                               : uint32_t(cells_.size());
    if (start >= cells_.size() || cells_[start] != cell) {
        out.push_back(cell);  // not on this grid: a group of itself
        return out;
    }
    // Depth first over cell indices: the landed bubble, then every neighbour of a reached cell
    // whose kind links as the landed colour or is colourful. Only kinds_ and the marks are read.
    const BubbleType want = BubbleTypeUtil::getMulColorSplit(cell->bubbleType);
    const uint32_t cells = uint32_t(cells_.size());
    if (marks_.size() < cells) marks_.resize(cells, 0);
    pending_.clear();
    std::vector<uint32_t>& group = group_;
    group.clear();
    marks_[start] = 1;
    pending_.push_back(start);
    auto reach = [&](uint32_t next) {
        if (next >= cells || marks_[next]) return;
        const BubbleType kind = kinds_[next];
        if (kind == kEmptyCell) return;
        if (BubbleTypeUtil::getMulColorSplit(kind) == want || kind == BubbleColourful) {
            marks_[next] = 1;
            pending_.push_back(next);
        }
    };
    while (!pending_.empty()) {
        const uint32_t index = pending_.back();
        pending_.pop_back();
        group.push_back(index);
        forEachAround(index, reach);
    }
    // linkSort's order (bottom row first, right to left) is the cell index, highest first.
    std::sort(group.begin(), group.end(), [](uint32_t a, uint32_t b) { return a > b; });
    out.reserve(group.size());
    for (uint32_t index : group) {
        marks_[index] = 0;
        out.push_back(cells_[index]);
    }
    return out;
}

void BoardGrid::findAllLink(std::vector<uint32_t>& pending, std::vector<unsigned char>& held) const {
    // Depth first with a stack of cell indices instead of recursion; the marks live in `held`
    // (one byte a cell) rather than in the bubbles, so only the kind array is touched.
    const uint32_t cells = uint32_t(held.size());
    auto reach = [&](uint32_t next) {
        if (next < cells && !held[next] && kinds_[next] != kEmptyCell) {
            held[next] = 1;
            pending.push_back(next);
        }
    };
    while (!pending.empty()) {
        const uint32_t index = pending.back();
        pending.pop_back();
        forEachAround(index, reach);
    }
}

std::vector<BoardCell*> BoardGrid::findUnlinks() {
    std::vector<BoardCell*> out;
    if (currentBalls_ == 0) return out;
    const uint32_t cells = lastBallIndex_;  // nothing lies past the last ball
    std::vector<unsigned char> held(cells, 0);
    std::vector<uint32_t> pending;
    pending.reserve(cells);
    for (uint32_t i = 0; i < kColumns && i < cells; ++i) {
        if (!cells_[i]) continue;
        held[i] = 1;
        pending.push_back(i);
    }
    findAllLink(pending, held);
    for (uint32_t i = cells; i-- > 0;)
        if (cells_[i] && !held[i]) out.push_back(cells_[i]);
    return out;
}

Postion BoardGrid::getAroundEmptyPostion(uint32_t row, uint32_t column, float x, float y) const {
    Postion best;
    float bestDistance = 0.0f;
    for (const Postion& p : getAroundNoExist(row, column)) {
        float d = std::hypot(cellX(p.row, p.column) - x, cellY(p.row) - y);
        if (best.isNone() || d <= bestDistance) {  // ties go to the later neighbour
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

void BoardGrid::getDesignatedArea(std::vector<BoardCell*>& out, BoardCell* cell, int depth) const {
    if (!cell || std::find(out.begin(), out.end(), cell) != out.end()) return;
    out.push_back(cell);
    if (depth <= 0) return;
    Postion around[6];
    int n = aroundSix(cell->indexRow, cell->indexColumn, around);
    for (int i = 0; i < n; ++i)
        if (BoardCell* next = getBall(around[i].row, around[i].column))
            getDesignatedArea(out, next, depth - 1);
}

std::vector<BoardCell*> BoardGrid::getAllWaterBalls() const {
    std::vector<BoardCell*> out;
    for (uint32_t i = lastBallIndex_; i >= 1; --i) {
        BoardCell* c = getBall(i);
        if (c && c->bubbleType == BubbleWater) out.push_back(c);
    }
    return out;
}

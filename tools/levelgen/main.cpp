// levelgen: makes the level tables data/mapBubble.csv and data/chapterConfig.csv from a design
// file and a seed. The same design and seed always give the same bytes; a level that the design
// marks "hand" is copied through from the tables already in the output folder, so hand edits
// survive a regeneration.
//
//   levelgen [--design FILE] [--out DIR] [--seed N] [--report]
//
// --report also prints, per chapter, what the written tables hold: mean rows and bubbles per
// level, the colours used and the kinds that appear for the first time.
// Defaults: tools/levelgen/design.txt and data/ under the current directory; the seed comes
// from the design's "seed" line unless --seed is given. The design format is described at the
// top of tools/levelgen/design.txt and in docs/LEVELS.md.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FileCSV.h"
#include "LeveMapData.h"
#include "SubChapterData.h"
#include "TForEach.h"

namespace fs = std::filesystem;

namespace {

constexpr int kColumns = 9;
constexpr int kLevelsPerChapter = 9;
constexpr int kKey = 40;

using MapRow = LeveMapData;

// A special kind a chapter places, from a level of the chapter on.
struct Special {
    std::string name;  // a kind name of kindByName, or a kind number
    int count = 0;     // per level
    int from = 1;      // first level of the chapter (1..8) that has it
};

struct Chapter {
    int id = 0;
    std::vector<int> palette;  // the plain colours of its levels
    int rowsMin = 7, rowsMax = 9;
    int bossRows = 6;
    int bossColours = 0;       // plain colours of the boss level (0: the whole palette)
    int cluster = 55;          // percent of cells that copy a neighbour's colour
    int bossHp = 5;            // counted into the boss level's score estimate
    int twoGold = 50, threeGold = 100;
    std::vector<Special> specials;
};

struct Design {
    uint64_t seed = 1;
    std::map<int, Chapter> chapters;
    std::map<int, std::vector<int>> offers;        // level -> booster kinds offered from it on
    std::map<int, std::vector<int>> rewardProps;   // level -> prop kinds rewarded from it on
    std::map<int, std::vector<int>> serve;         // level -> predefined shots
    std::map<int, std::pair<int, int>> stars;      // level -> fixed two and three star scores
    std::set<int> hand;                            // levels copied through unchanged
    std::map<int, int> reroll;                     // level -> which of its maps (0 = the first)
};

// splitmix64: small, fast and the same on every platform.
struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed) {}
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 0 ? 0 : int(next() % uint64_t(n)); }
    bool chance(int percent) { return below(100) < percent; }
};

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "levelgen: %s\n", message.c_str());
    std::exit(1);
}

std::vector<int> parseInts(const std::string& text) {
    std::vector<int> out;
    std::stringstream ss(text);
    std::string piece;
    while (std::getline(ss, piece, ',')) {
        if (piece.empty()) continue;
        char* end = nullptr;
        long v = std::strtol(piece.c_str(), &end, 10);
        if (end == piece.c_str() || *end != '\0') fail("not a number: " + piece);
        out.push_back(int(v));
    }
    return out;
}

int parseInt(const std::string& text) {
    std::vector<int> v = parseInts(text);
    if (v.size() != 1) fail("expected one number: " + text);
    return v[0];
}

// "a-b" -> (a, b)
std::pair<int, int> parseRange(const std::string& text) {
    size_t dash = text.find('-');
    if (dash == std::string::npos) {
        int v = parseInt(text);
        return {v, v};
    }
    return {parseInt(text.substr(0, dash)), parseInt(text.substr(dash + 1))};
}

Design readDesign(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail("cannot read the design file " + path);
    Design d;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::stringstream ss(line);
        std::string word;
        if (!(ss >> word)) continue;
        std::vector<std::string> args;
        for (std::string a; ss >> a;) args.push_back(a);
        auto need = [&](size_t n) {
            if (args.size() < n) fail(path + ":" + std::to_string(lineNo) + ": \"" + word + "\" needs " +
                                      std::to_string(n) + " values");
        };
        if (word == "seed") {
            need(1);
            d.seed = std::strtoull(args[0].c_str(), nullptr, 10);
        } else if (word == "chapter") {
            need(1);
            Chapter c;
            c.id = parseInt(args[0]);
            for (size_t i = 1; i < args.size(); ++i) {
                size_t eq = args[i].find('=');
                if (eq == std::string::npos) fail(path + ":" + std::to_string(lineNo) + ": expected key=value");
                std::string key = args[i].substr(0, eq), value = args[i].substr(eq + 1);
                if (key == "colours") {
                    int n = parseInt(value);
                    c.palette.clear();
                    for (int k = 1; k <= n; ++k) c.palette.push_back(k);
                } else if (key == "palette") {
                    c.palette = parseInts(value);
                } else if (key == "rows") {
                    std::tie(c.rowsMin, c.rowsMax) = parseRange(value);
                } else if (key == "bossrows") {
                    c.bossRows = parseInt(value);
                } else if (key == "bosscolours") {
                    c.bossColours = parseInt(value);
                } else if (key == "cluster") {
                    c.cluster = parseInt(value);
                } else if (key == "bosshp") {
                    c.bossHp = parseInt(value);
                } else if (key == "gold") {
                    std::tie(c.twoGold, c.threeGold) = parseRange(value);
                } else if (key == "specials") {
                    std::stringstream list(value);
                    std::string item;
                    while (std::getline(list, item, ',')) {
                        if (item.empty()) continue;
                        Special s;
                        size_t colon = item.find(':'), at = item.find('@');
                        if (colon == std::string::npos) fail("special without a count: " + item);
                        s.name = item.substr(0, colon);
                        s.count = parseInt(item.substr(colon + 1, at == std::string::npos ? std::string::npos
                                                                                          : at - colon - 1));
                        if (at != std::string::npos) s.from = parseInt(item.substr(at + 1));
                        c.specials.push_back(s);
                    }
                } else {
                    fail(path + ":" + std::to_string(lineNo) + ": unknown chapter key " + key);
                }
            }
            if (c.palette.empty()) fail("chapter " + std::to_string(c.id) + " has no colours");
            if (c.bossColours < 0 || c.bossColours > int(c.palette.size()))
                fail("chapter " + std::to_string(c.id) + ": bosscolours is more than its palette");
            if (c.rowsMin < 5 || c.bossRows < 5) fail("chapter " + std::to_string(c.id) + ": a map has 5 rows or more");
            d.chapters[c.id] = c;
        } else if (word == "offer") {
            need(2);
            d.offers[parseInt(args[0])] = parseInts(args[1]);
        } else if (word == "reward") {
            need(2);
            d.rewardProps[parseInt(args[0])] = parseInts(args[1]);
        } else if (word == "serve") {
            need(2);
            d.serve[parseInt(args[0])] = parseInts(args[1]);
        } else if (word == "stars") {
            need(3);
            d.stars[parseInt(args[0])] = {parseInt(args[1]), parseInt(args[2])};
        } else if (word == "reroll") {
            need(2);
            const int n = parseInt(args[1]);
            if (n < 0) fail(path + ":" + std::to_string(lineNo) + ": a reroll counts from 0");
            d.reroll[parseInt(args[0])] = n;
        } else if (word == "hand") {
            need(1);
            for (const std::string& a : args) {
                auto [from, to] = parseRange(a);
                for (int l = from; l <= to; ++l) d.hand.insert(l);
            }
        } else {
            fail(path + ":" + std::to_string(lineNo) + ": unknown line \"" + word + "\"");
        }
    }
    if (d.chapters.empty()) fail("the design has no chapters");
    int expect = 1;
    for (auto& [id, c] : d.chapters) {
        if (id != expect++) fail("chapters must be numbered 1, 2, 3 ... without gaps");
    }
    return d;
}

// A board under construction: rows x 9 cells, 0 = empty.
struct Board {
    int rows;
    std::vector<int> cells;
    explicit Board(int r) : rows(r), cells(size_t(r) * kColumns, 0) {}
    int& at(int row, int col) { return cells[size_t(row - 1) * kColumns + size_t(col - 1)]; }
    int get(int row, int col) const {
        if (row < 1 || row > rows || col < 1 || col > kColumns) return 0;
        return cells[size_t(row - 1) * kColumns + size_t(col - 1)];
    }
    // The six neighbours on the staggered grid (odd rows sit half a cell to the left).
    std::vector<std::pair<int, int>> around(int row, int col) const {
        int s = (row % 2 == 1) ? col - 1 : col + 1;
        std::vector<std::pair<int, int>> out;
        for (auto [r, c] : {std::pair{row - 1, s}, {row - 1, col}, {row, col - 1}, {row, col + 1}, {row + 1, s},
                            {row + 1, col}}) {
            if (r >= 1 && r <= rows && c >= 1 && c <= kColumns) out.push_back({r, c});
        }
        return out;
    }
    // Empties every cell that has no path of occupied cells to the top row.
    void dropUnhung() {
        std::vector<char> hung(cells.size(), 0);
        std::vector<std::pair<int, int>> stack;
        for (int c = 1; c <= kColumns; ++c) {
            if (get(1, c)) {
                hung[size_t(c - 1)] = 1;
                stack.push_back({1, c});
            }
        }
        while (!stack.empty()) {
            auto [r, c] = stack.back();
            stack.pop_back();
            for (auto [nr, nc] : around(r, c)) {
                size_t i = size_t(nr - 1) * kColumns + size_t(nc - 1);
                if (cells[i] && !hung[i]) {
                    hung[i] = 1;
                    stack.push_back({nr, nc});
                }
            }
        }
        for (size_t i = 0; i < cells.size(); ++i) {
            if (!hung[i]) cells[i] = 0;
        }
    }
    int count() const { return int(std::count_if(cells.begin(), cells.end(), [](int v) { return v != 0; })); }
};

// Kinds by the names the design uses. Coloured kinds (split, dye) take a colour of the palette.
int kindByName(const std::string& name, const std::vector<int>& palette, Rng& rng) {
    static const std::map<std::string, int> plain = {
        {"colourful", 25}, {"wood", 27}, {"stone", 28}, {"question", 32}, {"water", 33}, {"gold", 34},
        {"blackstone", 35}, {"star", 39}, {"down", 41}, {"score", 42}};
    auto found = plain.find(name);
    if (found != plain.end()) return found->second;
    int colour = palette[size_t(rng.below(int(palette.size())))];
    if (name == "split") return 8 + colour;
    if (name == "dye") return 16 + colour;
    char* end = nullptr;
    long v = std::strtol(name.c_str(), &end, 10);
    if (end != name.c_str() && *end == '\0') return int(v);
    fail("unknown kind name: " + name);
}

// The outline of the lower rows: which cells stay empty. Upper rows are always full so the key
// row is well hung and the first screens ask for digging.
void carveShape(Board& b, int shape, Rng& rng) {
    int low = std::max(3, b.rows - 4);  // rows from here down may be carved
    for (int r = low; r <= b.rows; ++r) {
        int depth = r - low;  // 0 at the top of the carved band
        for (int c = 1; c <= kColumns; ++c) {
            bool empty = false;
            switch (shape) {
                case 1:  // a V: the bottom narrows towards the middle
                    empty = std::abs(c - 5) > 4 - depth;
                    break;
                case 2:  // hanging columns with gaps between them
                    empty = depth >= 1 && (c % 3 == 2);
                    break;
                case 3:  // a ragged bottom edge
                    empty = depth >= 2 && rng.chance(35 + 15 * depth);
                    break;
                case 4:  // a wide arch: the middle hangs lower than the sides
                    empty = std::abs(c - 5) < depth - 1;
                    break;
                default:  // full
                    break;
            }
            if (empty) b.at(r, c) = 0;
        }
    }
}

std::vector<int> offeredAt(const std::map<int, std::vector<int>>& table, int level) {
    std::vector<int> out;
    for (auto& [from, kinds] : table) {
        if (from > level) break;
        for (int k : kinds) {
            if (std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
        }
    }
    return out;
}

int roundTo(double v, int step) { return int((v + step / 2.0) / step) * step; }

struct Output {
    std::vector<MapRow> maps;
    std::vector<SubChapterData> levels;
};

void generate(const Design& d, const std::map<int, MapRow>& oldMaps, const std::map<int, SubChapterData>& oldLevels,
              Output& out) {
    for (auto& [chapterId, ch] : d.chapters) {
        for (int index = 1; index <= kLevelsPerChapter; ++index) {
            int level = (chapterId - 1) * kLevelsPerChapter + index;
            if (d.hand.count(level)) {
                auto m = oldMaps.find(level);
                auto l = oldLevels.find(level);
                if (m == oldMaps.end() || l == oldLevels.end()) {
                    fail("level " + std::to_string(level) + " is marked hand but the current tables lack it");
                }
                out.maps.push_back(m->second);
                out.levels.push_back(l->second);
                continue;
            }
            // Each level has its own random supply; a reroll picks another of its maps.
            auto again = d.reroll.find(level);
            const uint64_t variant = again == d.reroll.end() ? 0 : uint64_t(again->second);
            Rng rng(d.seed * 1000003ull + uint64_t(level) + variant * 0x9E3779B97F4A7C15ull);
            bool boss = index == kLevelsPerChapter;
            int rows = boss ? ch.bossRows
                            : ch.rowsMin + ((ch.rowsMax - ch.rowsMin) * (index - 1) + 3) / 7;
            if (!boss && rng.chance(30) && rows < ch.rowsMax) ++rows;
            Board b(rows);
            std::vector<int> palette = ch.palette;
            if (boss && ch.bossColours > 0) palette.resize(size_t(ch.bossColours));
            // Colours: clusters grow from the top left, each cell copying an earlier neighbour's
            // colour at the chapter's cluster rate.
            for (int r = 1; r <= rows; ++r) {
                for (int c = 1; c <= kColumns; ++c) {
                    int colour = palette[size_t(rng.below(int(palette.size())))];
                    if (rng.chance(ch.cluster)) {
                        std::vector<int> earlier;
                        for (auto [nr, nc] : b.around(r, c)) {
                            if ((nr < r || (nr == r && nc < c)) && b.get(nr, nc)) earlier.push_back(b.get(nr, nc));
                        }
                        if (!earlier.empty()) colour = earlier[size_t(rng.below(int(earlier.size())))];
                    }
                    b.at(r, c) = colour;
                }
            }
            if (!boss) carveShape(b, (index + chapterId) % 5, rng);
            int goalCol = 5;
            if (boss) {
                // The boss picture spans about two cells: its neighbours start empty.
                b.at(1, 4) = b.at(1, 6) = b.at(2, 4) = b.at(2, 5) = 0;
                b.at(1, 5) = 100 * chapterId + 1;
            } else {
                goalCol = 3 + rng.below(5);
                b.at(1, goalCol) = kKey;
            }
            // Specials replace plain bubbles below the top row; down bubbles stay in the upper half
            // so the drop they cause never lands on the fail line at once.
            for (const Special& s : ch.specials) {
                if (index < s.from && !boss) continue;
                int count = boss ? std::max(1, s.count / 2) : s.count;
                for (int n = 0, tries = 0; n < count && tries < 500; ++tries) {
                    int kind = kindByName(s.name, palette, rng);
                    int maxRow = kind == 41 ? std::max(2, rows / 2) : rows;
                    int r = 2 + rng.below(maxRow - 1), c = 1 + rng.below(kColumns);
                    int cur = b.get(r, c);
                    if (cur < 1 || cur > 8) continue;
                    b.at(r, c) = kind;
                    ++n;
                }
            }
            b.dropUnhung();
            MapRow m;
            m.levelID = level;
            m.lines = rows;
            auto serve = d.serve.find(level);
            if (serve != d.serve.end()) m.serveBalls = serve->second;
            m.levBalls = b.cells;
            while (!m.levBalls.empty() && m.levBalls.back() == 0) m.levBalls.pop_back();
            out.maps.push_back(m);

            SubChapterData s;
            s.smallID = level;
            s.largeID = chapterId;
            s.strengthItems = offeredAt(d.offers, level);
            // Estimates until the autoplay bot measures them: taking the goal scores every bubble
            // left on the board by its rank, so the score grows with the square of what is left.
            double n = double(b.count() - 1) + (boss ? 3.0 * ch.bossHp : 0.0);
            s.twoStarScore = roundTo(50.0 * (0.30 * n) * (0.30 * n) + 60.0 * n, 500);
            s.threeStarScore = roundTo(50.0 * (0.45 * n) * (0.45 * n) + 60.0 * n, 500);
            auto fixed = d.stars.find(level);
            if (fixed != d.stars.end()) std::tie(s.twoStarScore, s.threeStarScore) = fixed->second;
            s.twoStarGold = boss ? ch.twoGold * 2 : ch.twoGold;
            s.threeStarGold = boss ? ch.threeGold * 2 : ch.threeGold;
            std::vector<int> props = offeredAt(d.rewardProps, level);
            if (!props.empty()) {
                s.twoStarProps = {props[size_t(level) % props.size()], 1};
                s.threeStarProps = {props[size_t(level + 1) % props.size()], boss ? 2 : 1};
            }
            out.levels.push_back(s);
        }
    }
}

template <class T>
std::map<int, T> readOld(const fs::path& path) {
    std::map<int, T> out;
    if (!fs::exists(path)) return out;
    std::vector<T> rows;
    if (!FileCSV::ReadCsvFile(path.string().c_str(), rows, 1)) fail("cannot read " + path.string());
    for (const T& r : rows) {
        if constexpr (requires { r.levelID; }) {
            out[r.levelID] = r;
        } else {
            out[r.smallID] = r;
        }
    }
    return out;
}

template <class T>
void writeTable(const fs::path& path, const std::vector<std::string>& header, const std::vector<T>& rows) {
    FileCSV table(path.string().c_str());
    for (size_t c = 0; c < header.size(); ++c) table.Update(0, c, header[c].c_str());
    if (!table.UpdateTable(rows, 1) || !table.WriteFile()) {
        table.modified = false;
        fail("cannot write " + path.string());
    }
    table.modified = false;
}

// Per chapter: mean rows and bubbles of its levels, colours used, kinds new in it.
void report(const Output& out) {
    std::set<int> seen;
    std::printf("| chapter | levels | rows (mean) | bubbles (mean) | colours | first appearances (level: kind) |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (size_t first = 0; first < out.maps.size(); first += kLevelsPerChapter) {
        size_t last = std::min(out.maps.size(), first + kLevelsPerChapter);
        double rows = 0, bubbles = 0;
        std::set<int> colours;
        std::string news;
        for (size_t i = first; i < last; ++i) {
            const MapRow& m = out.maps[i];
            rows += m.lines;
            for (int k : m.levBalls) {
                if (!k) continue;
                bubbles += 1;
                if (k >= 1 && k <= 24) colours.insert((k - 1) % 8 + 1);
                int family = (k >= 9 && k <= 16) ? 9 : (k >= 17 && k <= 24) ? 17 : (k > 100 ? 101 : k);
                if (family > 8 && seen.insert(family).second) {
                    news += (news.empty() ? "" : ", ") + std::to_string(m.levelID) + ": " +
                            (family == 9 ? "split" : family == 17 ? "dye" : family == 101 ? "boss" : std::to_string(k));
                }
            }
        }
        double n = double(last - first);
        std::printf("| %zu | %d-%d | %.1f | %.0f | %zu | %s |\n", first / kLevelsPerChapter + 1,
                    out.maps[first].levelID, out.maps[last - 1].levelID, rows / n, bubbles / n, colours.size(),
                    news.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string designPath = "tools/levelgen/design.txt";
    std::string outDir = "data";
    bool seedGiven = false;
    bool wantReport = false;
    uint64_t seed = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--design" || a == "--out" || a == "--seed") && i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "--design") designPath = v;
            else if (a == "--out") outDir = v;
            else {
                seed = std::strtoull(v.c_str(), nullptr, 10);
                seedGiven = true;
            }
        } else if (a == "--report") {
            wantReport = true;
        } else {
            std::fprintf(stderr, "usage: levelgen [--design FILE] [--out DIR] [--seed N] [--report]\n");
            return 2;
        }
    }
    Design d = readDesign(designPath);
    if (seedGiven) d.seed = seed;
    fs::path dir = fs::absolute(outDir);
    fs::create_directories(dir);
    // The current tables are read only for the levels kept by hand.
    std::map<int, MapRow> oldMaps;
    std::map<int, SubChapterData> oldLevels;
    if (!d.hand.empty()) {
        oldMaps = readOld<MapRow>(dir / "mapBubble.csv");
        oldLevels = readOld<SubChapterData>(dir / "chapterConfig.csv");
    }
    Output out;
    generate(d, oldMaps, oldLevels, out);
    writeTable(dir / "mapBubble.csv", {"levelID", "lines", "serveBalls", "levBalls"}, out.maps);
    writeTable(dir / "chapterConfig.csv",
               {"smallID", "largeID", "strengthItems", "twoStarScore", "twoStarGold", "twoStarProps", "threeStarScore",
                "threeStarGold", "threeStarProps"},
               out.levels);
    if (wantReport) report(out);
    std::printf("levelgen: %zu levels in %zu chapters (seed %llu, %zu hand-edited) -> %s\n", out.maps.size(),
                d.chapters.size(), (unsigned long long)d.seed, d.hand.size(), dir.string().c_str());
    return 0;
}

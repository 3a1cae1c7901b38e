// The shipped configuration, data/gameConfig.txt, and string table, data/resConfig.txt, read
// through the game's readers: every field reads, every picture they name exists, and the
// numbers hold together (wheel weights and angles, boss spit tables, rate ranges, prompts that
// announce each new kind in the level where it first appears).
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "ContentData.h"
#include "engine/resources/FileUtil.h"
#include "engine/scene/Label.h"

using namespace content;

namespace {
constexpr int kLevels = 108;

// The levels in which each kind first shows on a map.
std::map<int, int> firstLevelOfKind(const Content& c) {
    std::map<int, int> first;
    for (const MapRow& m : c.maps) {
        for (int k : m.levBalls) {
            if (k) first.emplace(k, m.levelID);
        }
    }
    return first;
}

const tagRate* rateFor(const GameConfig& g, int level) {
    for (const tagRate& r : g.rateConfig) {
        if (r.startSmallID <= level && level <= r.endSmallID) return &r;
    }
    return nullptr;
}

// Kinds a pick list can give: index = int(x * (n - 1)), so the last entry is never drawn.
std::set<int> pickable(const std::vector<int>& balls) {
    if (balls.size() <= 1) return {balls.begin(), balls.end()};
    return {balls.begin(), balls.end() - 1};
}
}  // namespace

TEST(ContentConfig, EveryFieldReadsAndEveryListIsFilled) {
    const Content& c = shipped();
    ASSERT_TRUE(c.configRead) << "data/gameConfig.txt stopped at a missing or mistyped field";
    const GameConfig& g = c.config;
    EXPECT_FALSE(g.propPanel.empty());
    EXPECT_FALSE(g.strengthData.empty());
    EXPECT_FALSE(g.prizes.defaultPrizes.empty());
    EXPECT_FALSE(g.promptData.promptProps.empty());
    EXPECT_FALSE(g.promptData.promptNewBalls.empty());
    EXPECT_FALSE(g.promptData.promptShootBalls.empty());
    EXPECT_FALSE(g.promptData.promptGuides.empty());
    EXPECT_FALSE(g.rateConfig.empty());
    EXPECT_NE(g.saleGoods.Strength, 0);
    // The login report goes to the statistics server on this machine.
    auto login = std::find_if(g.StatisticsUrl.begin(), g.StatisticsUrl.end(), [](const SocketUrl& u) { return u.item == 0; });
    ASSERT_NE(login, g.StatisticsUrl.end());
    EXPECT_EQ(login->url.rfind("http://127.0.0.1:", 0), 0u) << login->url;
}

// A chapter opens on the stars held in the chapter before it alone (not a running total), so
// its count must be within reach of one pass through that chapter: at most 60 % of its stars,
// and more than one a level, so that the gate asks for some two-star wins.
TEST(ContentConfig, ChaptersOpenInOrderAtStarCountsOnePassCanReach) {
    const GameConfig& g = shipped().config;
    const content::Content& c = content::shipped();
    ASSERT_TRUE(c.levelsRead);
    ASSERT_EQ(g.chapterData.size(), 12u);
    std::map<int, int> levelsOf;
    for (const SubChapterData& s : c.levels) ++levelsOf[s.largeID];
    int previous = -1;
    for (size_t i = 0; i < g.chapterData.size(); ++i) {
        const ChapterData& ch = g.chapterData[i];
        SCOPED_TRACE("chapter " + std::to_string(ch.largeID));
        EXPECT_EQ(ch.largeID, int(i) + 1);
        EXPECT_GE(ch.requireStarNum, previous);
        previous = ch.requireStarNum;
        EXPECT_TRUE(ch.x > 0 && ch.x < 480 && ch.y > 0 && ch.y < 2400);
        if (i == 0) {
            EXPECT_EQ(ch.requireStarNum, 0);
            continue;
        }
        const int before = levelsOf[ch.largeID - 1];
        ASSERT_GT(before, 0);
        EXPECT_LE(ch.requireStarNum * 10, before * 3 * 6) << "over 60 % of the " << 3 * before << " stars before it";
        EXPECT_GT(ch.requireStarNum, before) << "one star a level opens it";
    }
}

TEST(ContentConfig, BossesGrowStrongerAndTheirSpitTablesCanGiveEveryKind) {
    const GameConfig& g = shipped().config;
    SpriteFrameCache& cache = frames();
    const ChapterData* before = nullptr;
    for (const ChapterData& ch : g.chapterData) {
        const BossData& b = ch.boss;
        SCOPED_TRACE("chapter " + std::to_string(ch.largeID));
        EXPECT_GT(b.hp, 0);
        EXPECT_GT(b.spitBallIntervalTime, 0.0f);
        EXPECT_GT(b.money, 0);
        // rateBalls: cumulative percentages, rising, the last at least 100.
        ASSERT_FALSE(b.rateBalls.empty());
        for (size_t i = 1; i < b.rateBalls.size(); ++i) EXPECT_GT(b.rateBalls[i].rate, b.rateBalls[i - 1].rate);
        EXPECT_GE(b.rateBalls.back().rate, 100);
        ASSERT_FALSE(b.passiveSkills.empty());
        EXPECT_GT(b.passiveSkills[0].spitBallMinNum, 0);
        std::vector<const std::vector<int>*> lists = {&b.passiveSkills[0].balls};
        for (const GreatSkillData& s : b.greatSkills) {
            EXPECT_GT(s.intervalTime, 0);
            EXPECT_GT(s.spitBallNum, 0);
            lists.push_back(&s.balls);
        }
        for (const std::vector<int>* balls : lists) {
            ASSERT_FALSE(balls->empty());
            std::set<int> all(balls->begin(), balls->end());
            EXPECT_EQ(pickable(*balls), all) << "a kind only in the last place of a pick list is never spat";
            // Only plain colours: a wood or stone bubble spat into the top rows next to the boss
            // could never burst or fall there, and would shield the boss for good.
            for (int k : *balls) EXPECT_TRUE(k >= 1 && k <= 8) << k;
        }
        for (const RateBall& r : b.rateBalls) {
            EXPECT_TRUE(r.ball >= 1 && r.ball <= 8) << r.ball;
            EXPECT_TRUE(cache.hasFrame(frameName(r.ball))) << r.ball;
        }
        if (before) {
            EXPECT_GE(b.hp, before->boss.hp);
            EXPECT_LE(b.spitBallIntervalTime, before->boss.spitBallIntervalTime);
            EXPECT_GE(b.greatSkills.size(), before->boss.greatSkills.size());
            EXPECT_GE(b.passiveSkills[0].spitBallMinNum, before->boss.passiveSkills[0].spitBallMinNum);
        }
        before = &ch;
    }
    EXPECT_GT(g.chapterData.back().boss.hp, g.chapterData.front().boss.hp);
    EXPECT_LT(g.chapterData.back().boss.spitBallIntervalTime, g.chapterData.front().boss.spitBallIntervalTime);
}

TEST(ContentConfig, RateTablesCoverEveryLevelOnceAndEachRateCounts) {
    const Content& c = shipped();
    for (int level = 1; level <= kLevels; ++level) {
        int covering = 0;
        for (const tagRate& r : c.config.rateConfig) covering += r.startSmallID <= level && level <= r.endSmallID;
        EXPECT_EQ(covering, 1) << "level " << level;
    }
    for (const tagRate& r : c.config.rateConfig) {
        EXPECT_FALSE(r.baseRate.empty()) << "a table without base rates is ignored";
        float total = 0;
        for (const SepBubbleRate& s : r.vectSepBubbleRate) {
            // The rate is picked by the number of visible colours, clamped to the record count;
            // a shorter list would drop the kind for some boards.
            EXPECT_GE(s.vectRate.size(), r.vectSepBubbleRate.size()) << "table " << r.id << ", kind " << s.bubbleType;
            EXPECT_TRUE(s.bubbleType == 25 || s.bubbleType == 26) << s.bubbleType;
            total += *std::max_element(s.vectRate.begin(), s.vectRate.end());
        }
        EXPECT_LT(total, 50.0f) << "table " << r.id << ": colours must keep most of the supply";
    }
    // Boosters that multiply a served kind are offered only where that kind is served.
    std::map<int, int> effectOfKind = {{25, 1}, {26, 5}};
    for (const SubChapterData& s : c.levels) {
        for (int kind : s.strengthItems) {
            if (!effectOfKind.count(kind)) continue;
            const tagRate* r = rateFor(c.config, s.smallID);
            ASSERT_NE(r, nullptr);
            bool served = std::any_of(r->vectSepBubbleRate.begin(), r->vectSepBubbleRate.end(),
                                      [&](const SepBubbleRate& x) { return x.bubbleType == kind; });
            EXPECT_TRUE(served) << "level " << s.smallID << " offers booster " << kind << " for a kind it never serves";
        }
    }
}

TEST(ContentConfig, EveryNewKindIsAnnouncedWhereItFirstAppears) {
    const Content& c = shipped();
    const PromptData& p = c.config.promptData;
    std::map<int, int> first = firstLevelOfKind(c);
    std::map<int, const PromptNewBallData*> promptOfKind;
    for (const PromptNewBallData& n : p.promptNewBalls) {
        int earliest = 1 << 30;
        for (int k : n.types) {
            EXPECT_FALSE(promptOfKind.count(k)) << "kind " << k << " is announced twice";
            promptOfKind[k] = &n;
            if (first.count(k)) earliest = std::min(earliest, first[k]);
        }
        EXPECT_EQ(n.level, earliest) << "prompt " << n.id << " is not filed under the level that first shows its kinds";
    }
    for (auto [kind, level] : first) {
        if (kind >= 1 && kind <= 8) continue;
        EXPECT_TRUE(promptOfKind.count(kind)) << "kind " << kind << " (first in level " << level << ") has no prompt";
    }
    // The special kinds arrive one at a time: no two prompts in the same level.
    std::set<int> levels;
    for (const PromptNewBallData& n : p.promptNewBalls) EXPECT_TRUE(levels.insert(n.level).second) << "level " << n.level;
    // Shot prompts: each shot kind is served by a rate table somewhere.
    for (const PromptShootBallData& s : p.promptShootBalls) {
        bool served = false;
        for (const tagRate& r : c.config.rateConfig) {
            for (const SepBubbleRate& x : r.vectSepBubbleRate) served = served || x.bubbleType == s.type;
        }
        EXPECT_TRUE(served) << "shot prompt " << s.id << " for kind " << s.type << " that is never served";
    }
}

TEST(ContentConfig, EveryPropIsUnlockedByItsPromptInTurn) {
    const GameConfig& g = shipped().config;
    std::map<int, const PromptPropBallData*> prompt;
    for (const PromptPropBallData& p : g.promptData.promptProps) prompt[p.type] = &p;
    for (const PropItem& slot : g.propPanel) {
        ASSERT_TRUE(prompt.count(slot.type)) << "prop " << slot.type << " is never unlocked";
        EXPECT_GT(prompt[slot.type]->present, 0);
        EXPECT_GE(prompt[slot.type]->promptLine, 1);
        EXPECT_TRUE(slot.positionX > 0 && slot.positionX < 480 && slot.positionY >= 0 && slot.positionY < 100);
    }
    for (size_t i = 1; i < g.promptData.promptProps.size(); ++i) {
        EXPECT_LT(g.promptData.promptProps[i - 1].level, g.promptData.promptProps[i].level) << "one prop at a time";
    }
}

TEST(ContentConfig, PromptIdsAreUniqueAndHaveTheirPictures) {
    const GameConfig& g = shipped().config;
    SpriteFrameCache& cache = frames();
    std::set<int> ids;
    auto picture = [&](int id, int kind) {
        EXPECT_TRUE(ids.insert(id).second) << "prompt id " << id << " used twice";
        EXPECT_TRUE(cache.hasFrame("prompt_" + std::to_string(id) + ".png")) << "prompt " << id;
        EXPECT_TRUE(cache.hasFrame(frameName(kind))) << "prompt " << id << " icon " << kind;
    };
    for (const PromptPropBallData& p : g.promptData.promptProps) picture(p.id, p.type);
    for (const PromptNewBallData& p : g.promptData.promptNewBalls) {
        ASSERT_FALSE(p.types.empty());
        for (int k : p.types) EXPECT_TRUE(cache.hasFrame(frameName(k))) << k;
        picture(p.id, p.types.front());
    }
    for (const PromptShootBallData& p : g.promptData.promptShootBalls) picture(p.id, p.type);
    // Guides: the level tutorial, the four prop guides and the two lottery hints, with text.
    std::set<int> guides;
    for (const PromptGuide& p : g.promptData.promptGuides) {
        EXPECT_TRUE(ids.insert(p.id).second) << "guide id " << p.id << " used twice";
        guides.insert(p.id);
        EXPECT_FALSE(p.strDesc.empty()) << "guide " << p.id;
    }
    for (int id : {20, 21, 22, 23, 24, 25, 26, 27, 29, 30}) EXPECT_TRUE(guides.count(id)) << "guide " << id;
}

TEST(ContentConfig, LotteryWheelWeighsToAThousandAndTurnsFull) {
    const GameConfig& g = shipped().config;
    SpriteFrameCache& cache = frames();
    int weight = 0, angle = 0;
    std::set<int> sectors;
    for (const LotteryData& prize : g.prizes.defaultPrizes) {
        EXPECT_TRUE(std::set<int>({30, 31, 34, 36, 37}).count(prize.bubbleType)) << "prize " << prize.id << " gives nothing";
        EXPECT_TRUE(cache.hasFrame(prize.icon + ".png")) << prize.icon;
        EXPECT_TRUE(prize.x > 0 && prize.x < 420 && prize.y > 0 && prize.y < 500) << "prize " << prize.id;
        ASSERT_FALSE(prize.rates.empty());
        for (const LotteryRate& r : prize.rates) {
            EXPECT_TRUE(sectors.insert(r.id).second) << "sector " << r.id << " belongs to two prizes";
            EXPECT_GT(r.rate, 0);
            EXPECT_GT(r.angle, 0);
            EXPECT_TRUE(cache.hasFrame("lx" + std::to_string(r.num) + ".png")) << "amount " << r.num;
            weight += r.rate;
            angle += r.angle;
        }
    }
    EXPECT_EQ(weight, 1000);
    EXPECT_EQ(angle, 360);
}

TEST(ContentConfig, BoostersHavePicturesNamesAndWorkingEffects) {
    const GameConfig& g = shipped().config;
    SpriteFrameCache& cache = frames();
    StaticData* strings = StaticData::sharedStaticData();
    std::set<int> items, effects;
    for (const StrengthItem& s : g.strengthData) {
        EXPECT_TRUE(items.insert(s.Item).second) << "booster id " << s.Item;
        EXPECT_TRUE(effects.insert(s.StrengthEffect).second) << "two boosters feed effect " << s.StrengthEffect;
        EXPECT_TRUE(s.StrengthEffect >= 1 && s.StrengthEffect <= 7) << s.StrengthEffect;
        EXPECT_GT(s.EffectValue, 0);
        EXPECT_GT(s.gold, 0);
        EXPECT_FALSE(s.strDescription.empty());
        EXPECT_TRUE(cache.hasFrame(frameName(s.bubbleType))) << s.bubbleType;
        EXPECT_STRNE(strings->stringFromKey(std::to_string(s.bubbleType)), "") << "booster " << s.bubbleType << " has no name";
    }
    for (const PropItem& slot : g.propPanel) EXPECT_TRUE(cache.hasFrame(frameName(slot.type))) << slot.type;
}

TEST(ContentConfig, StringTableHasEveryTextWithFittingFormats) {
    StaticData* strings = StaticData::sharedStaticData();
    // key, and the conversions its text must hold in order (the screens fill them).
    struct Case {
        const char* key;
        const char* conversions;
    };
    for (Case k : {Case{"frankfurter", ""}, {"game_id", ""}, {"Tovrin", ""}, {"nickLabel", ""}, {"gameVersion", ""},
                   {"version", ""}, {"notEnoughStar", "d"}, {"strenth", "ss"}, {"strenthCancel", "s"},
                   {"strenthTip", ""}, {"noLives", "s"}, {"notEnoughGold", ""}, {"spinTaken", "s"}}) {
        std::string text = strings->stringFromKey(k.key);
        EXPECT_FALSE(text.empty()) << k.key;
        std::string found;
        std::regex conversion("%([-+ #0-9.]*)([a-z%])");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion); it != std::sregex_iterator(); ++it) {
            if ((*it)[2] != "%") found += (*it)[2].str();
        }
        EXPECT_EQ(found, k.conversions) << k.key << ": \"" << text << "\"";
    }
    EXPECT_GT(std::atoi(strings->stringFromKey("game_id")), 0);
    std::string font = strings->stringFromKey("frankfurter");
    EXPECT_NE(Label::resolveFont(font), Label::kFallbackFont) << "font " << font << " is not installed";
    for (const char* picture : {"splash", "ct"}) {
        EXPECT_FALSE(FileUtil::instance().fullPath(strings->stringFromKey(picture)).empty()) << picture;
    }
}

#pragma once
// The game configuration, data/gameConfig.txt, and all its records.
//
// Every record lists its fields in file order with their JSON keys (TForEach.h). A number,
// string or array key is required: a missing one stops the read at that field. The key of a
// nested record (prizes, promptData, boss, saleGoods) may be absent; the record keeps its
// defaults.
#include <string>
#include <vector>

#include "SubChapterData.h"
#include "TForEach.h"

// A slot of the in-game props bar.
struct PropItem {
    int type = 0;       // prop kind (a bubble kind)
    int saleItem = 0;   // item number; read, not used
    int positionX = 0;  // slot position on the bar
    int positionY = 0;
    static constexpr auto fields() {
        return fieldList(field("type", &PropItem::type), field("saleItem", &PropItem::saleItem),
                         field("positionX", &PropItem::positionX), field("positionY", &PropItem::positionY));
    }
};

// Address and method of a statistics request item.
struct SocketUrl {
    int item = 0;
    std::string requestType;
    std::string url;
    static constexpr auto fields() {
        return fieldList(field("item", &SocketUrl::item), field("requestType", &SocketUrl::requestType),
                         field("url", &SocketUrl::url));
    }
};

// A booster offered before a level.
struct StrengthItem {
    int Item = 0;            // booster id
    int bubbleType = 0;      // kind it strengthens; also its picture number and name key
    std::string strPic;      // picture; read, not used by the dialog
    int gold = 0;            // price
    int StrengthEffect = 0;  // effect it feeds
    int EffectValue = 0;     // amount added to that effect
    std::string strDescription;
    static constexpr auto fields() {
        return fieldList(field("Item", &StrengthItem::Item), field("bubbleType", &StrengthItem::bubbleType),
                         field("strPic", &StrengthItem::strPic), field("gold", &StrengthItem::gold),
                         field("StrengthEffect", &StrengthItem::StrengthEffect),
                         field("EffectValue", &StrengthItem::EffectValue),
                         field("strDescription", &StrengthItem::strDescription));
    }
};

// One outcome of a lottery sector.
struct LotteryRate {
    int id = 0;
    int rate = 0;   // weight
    int num = 0;    // prize count
    int angle = 0;  // stop angle of the wheel
    static constexpr auto fields() {
        return fieldList(field("id", &LotteryRate::id), field("rate", &LotteryRate::rate),
                         field("num", &LotteryRate::num), field("angle", &LotteryRate::angle));
    }
};

// One sector of the lottery wheel.
struct LotteryData {
    int id = 0;
    int bubbleType = 0;  // prize kind
    std::string icon;    // picture name without ".png"
    std::string label;
    int x = 0;           // icon position on the wheel
    int y = 0;
    std::vector<LotteryRate> rates;
    static constexpr auto fields() {
        return fieldList(field("id", &LotteryData::id), field("bubbleType", &LotteryData::bubbleType),
                         field("icon", &LotteryData::icon), field("label", &LotteryData::label),
                         field("x", &LotteryData::x), field("y", &LotteryData::y),
                         field("rates", &LotteryData::rates));
    }
};

struct Prizes {
    std::vector<LotteryData> defaultPrizes;  // the wheel of the day's free draw
    static constexpr auto fields() { return fieldList(field("defaultPrizes", &Prizes::defaultPrizes)); }
};

struct PromptPropBallData {
    int id = 0;  // also the save file's "shown" key
    int type = 0;
    int level = 0;
    int promptLine = 0;
    int present = 0;
    int delayTime = 0;
    std::string desc;
    static constexpr auto fields() {
        return fieldList(field("id", &PromptPropBallData::id), field("type", &PromptPropBallData::type),
                         field("level", &PromptPropBallData::level),
                         field("promptLine", &PromptPropBallData::promptLine),
                         field("present", &PromptPropBallData::present),
                         field("delayTime", &PromptPropBallData::delayTime),
                         field("desc", &PromptPropBallData::desc));
    }
};

struct PromptNewBallData {
    int id = 0;
    std::vector<int> types;  // bubble kinds introduced
    int level = 0;
    int delayTime = 0;
    std::string desc;
    static constexpr auto fields() {
        return fieldList(field("id", &PromptNewBallData::id), field("types", &PromptNewBallData::types),
                         field("level", &PromptNewBallData::level),
                         field("delayTime", &PromptNewBallData::delayTime),
                         field("desc", &PromptNewBallData::desc));
    }
};

struct PromptShootBallData {
    int id = 0;
    int type = 0;
    int delayTime = 0;
    std::string desc;
    static constexpr auto fields() {
        return fieldList(field("id", &PromptShootBallData::id), field("type", &PromptShootBallData::type),
                         field("delayTime", &PromptShootBallData::delayTime),
                         field("desc", &PromptShootBallData::desc));
    }
};

struct PromptGuide {
    int id = 0;
    int x = 0;        // anchor position
    int y = 0;
    int offsetX = 0;  // offset of the hint
    int offsetY = 0;
    std::string strDesc;
    static constexpr auto fields() {
        return fieldList(field("id", &PromptGuide::id), field("x", &PromptGuide::x), field("y", &PromptGuide::y),
                         field("offsetX", &PromptGuide::offsetX), field("offsetY", &PromptGuide::offsetY),
                         field("strDesc", &PromptGuide::strDesc));
    }
};

struct PromptData {
    std::vector<PromptPropBallData> promptProps;
    std::vector<PromptNewBallData> promptNewBalls;
    std::vector<PromptShootBallData> promptShootBalls;
    std::vector<PromptGuide> promptGuides;
    static constexpr auto fields() {
        return fieldList(field("promptProps", &PromptData::promptProps),
                         field("promptNewBalls", &PromptData::promptNewBalls),
                         field("promptShootBalls", &PromptData::promptShootBalls),
                         field("promptGuides", &PromptData::promptGuides));
    }
};

struct SepBubbleRate {
    int bubbleType = 0;
    std::vector<float> vectRate;
    static constexpr auto fields() {
        return fieldList(field("bubbleType", &SepBubbleRate::bubbleType), field("vectRate", &SepBubbleRate::vectRate));
    }
};

// Bubble-kind rates for an inclusive range of small levels.
struct tagRate {
    int id = 0;
    int startSmallID = 0;
    int endSmallID = 0;
    std::vector<float> baseRate;
    std::vector<SepBubbleRate> vectSepBubbleRate;
    static constexpr auto fields() {
        return fieldList(field("id", &tagRate::id), field("startSmallID", &tagRate::startSmallID),
                         field("endSmallID", &tagRate::endSmallID), field("baseRate", &tagRate::baseRate),
                         field("vectSepBubbleRate", &tagRate::vectSepBubbleRate));
    }
};

struct RateBall {
    int ball = 0;  // bubble kind
    int rate = 0;  // weight
    static constexpr auto fields() { return fieldList(field("ball", &RateBall::ball), field("rate", &RateBall::rate)); }
};

struct PassiveSkillData {
    int spitBallMinNum = 0;
    int spitBallMaxNum = 0;
    std::vector<int> balls;
    static constexpr auto fields() {
        return fieldList(field("spitBallMinNum", &PassiveSkillData::spitBallMinNum),
                         field("spitBallMaxNum", &PassiveSkillData::spitBallMaxNum),
                         field("balls", &PassiveSkillData::balls));
    }
};

struct GreatSkillData {
    int intervalTime = 0;
    int spitBallNum = 0;
    std::vector<int> balls;
    static constexpr auto fields() {
        return fieldList(field("intervalTime", &GreatSkillData::intervalTime),
                         field("spitBallNum", &GreatSkillData::spitBallNum), field("balls", &GreatSkillData::balls));
    }
};

struct BossData {
    int hp = 0;
    float spitBallIntervalTime = 0;  // seconds
    int money = 0;
    std::vector<RateBall> rateBalls;
    std::vector<PassiveSkillData> passiveSkills;
    std::vector<GreatSkillData> greatSkills;
    static constexpr auto fields() {
        return fieldList(field("hp", &BossData::hp), field("spitBallIntervalTime", &BossData::spitBallIntervalTime),
                         field("money", &BossData::money), field("rateBalls", &BossData::rateBalls),
                         field("passiveSkills", &BossData::passiveSkills),
                         field("greatSkills", &BossData::greatSkills));
    }
};

// A chapter (large level) of the home map.
struct ChapterData {
    int largeID = 0;         // 1-based, in file order
    float x = 0;             // position of the chapter's button on the home map
    float y = 0;
    int requireStarNum = 0;  // stars needed to open the chapter
    BossData boss;
    // Not from JSON: the chapter's small levels, attached from data/chapterConfig.csv.
    std::vector<SubChapterData> subChapters;
    static constexpr auto fields() {
        return fieldList(field("largeID", &ChapterData::largeID), field("x", &ChapterData::x),
                         field("y", &ChapterData::y), field("requireStarNum", &ChapterData::requireStarNum),
                         field("boss", &ChapterData::boss));
    }
};

struct SaleGoods {
    int Strength = 0;  // item id under which booster use is reported
    static constexpr auto fields() { return fieldList(field("Strength", &SaleGoods::Strength)); }
};

struct GameConfig {
    std::vector<PropItem> propPanel;
    std::vector<SocketUrl> StatisticsUrl;
    std::vector<StrengthItem> strengthData;
    Prizes prizes;
    PromptData promptData;
    std::vector<tagRate> rateConfig;
    std::vector<ChapterData> chapterData;
    SaleGoods saleGoods;
    static constexpr auto fields() {
        return fieldList(field("propPanel", &GameConfig::propPanel), field("StatisticsUrl", &GameConfig::StatisticsUrl),
                         field("strengthData", &GameConfig::strengthData), field("prizes", &GameConfig::prizes),
                         field("promptData", &GameConfig::promptData), field("rateConfig", &GameConfig::rateConfig),
                         field("chapterData", &GameConfig::chapterData), field("saleGoods", &GameConfig::saleGoods));
    }

    // Reads the configuration file into this record (JsonUtil::readJsonFile). On a failed read
    // the fields before the failing one keep what was read.
    bool readFile(const char* path = "data/gameConfig.txt");
};

#pragma once
// The player's persistent state (writeData.txt in the writable directory) and every operation
// that changes it. Operations keep the game's limits (gold at most 99999, lives 0 to 5, no
// negative counts), announce gold, lives and prop changes on the event bus, and take a trailing
// `save` flag: when true and something changed, the new state is saved soon (saveSoon).
//
// The game's hosts write the file on a writer thread (writeOnThread): never on the main thread,
// at most once a frame (1/60 s), changes made meanwhile written together in their newest state.
// Otherwise (tools, tests of what is saved) every save is written before the call returns.
#include <cstdint>
#include <string>
#include <vector>

#include "PlayerProp.h"
#include "TForEach.h"
#include "maxChapterInfo.h"
#include "smallChapterInfo.h"

struct ChapterData;

// The payload of EventServer::EVENT_PROP. Gold and lives changes (EVENT_GOLD, EVENT_LIVES)
// carry int[2]: the old and the new value.
struct SavePropChange {
    int bubbleType;
    int oldNum;
    int newNum;
    bool oldActive;
    bool newActive;
};

class WriteData {
public:
    static constexpr int kMaxGold = 99999;
    static constexpr int kMaxHP = 5;
    static constexpr const char* kFileName = "writeData.txt";
    static constexpr long long kAnchorAheadLimit = 2100;    // s: one refill period
    static constexpr long long kLotteryAheadLimit = 86400;  // s: one day

    // The process-wide save data: constructed with the defaults, published, then loaded.
    static WriteData* instance();

    // Defaults of a fresh save; x_HP_second is the current time.
    WriteData();

    // Reads writeData.txt from the writable directory; a missing file is a first launch
    // (init). False when the file exists but cannot be read completely: the state then holds
    // the defaults overwritten by every key read before the failing one, and the unreadable
    // file is renamed to the first free kept name (writeData.txt.bad, .bad.2, ... .bad.100),
    // never over an earlier copy. When no name can be taken, nothing is saved in this run.
    // Whatever was read is then repaired against the chapter table (repair), and a first
    // launch, a save read in part or one the repair changed is written at once.
    bool loadInfo();
    // Brings a read state into the game's rules: one entry for every chapter and level of
    // `chapters`, in table order (entries the table does not know are kept behind them); lives,
    // gold, counts, stars and flags within their limits; the highest open level within the
    // table and at least the level after the highest won; the refill anchor at most one period
    // and the draw stamp at most a day ahead of `now`. An empty table leaves the entries and
    // the open level as they are. True when anything changed.
    bool repair(const std::vector<ChapterData>& chapters, long long now);
    // First-launch defaults, with one progress entry per chapter of the configuration.
    void init();
    void init(const std::vector<ChapterData>& chapters);
    // Writes the whole state to writeData.txt and waits for it (on the writer thread, after
    // anything handed over before). The previous file is replaced only once the new text is
    // completely on disk; false (and the old file untouched) when anything fails, and always in
    // a run whose unreadable save could not be kept aside.
    bool saveInfo();
    // On the writer thread: hands the whole state to the writer and returns at once; written
    // within about a frame, together with any later change made before its turn. Otherwise the
    // same as saveInfo.
    void saveSoon();
    // Whether saves go through the writer thread (off by default; off again writes what is
    // pending first).
    static void writeOnThread(bool on);
    // Waits until every state handed to the writer is written (the game going to the
    // background, the end of a run, a load); false when the last write failed. The writer also
    // finishes at exit.
    static bool flushSaves();
    // States the writer thread has put on disk in this process so far.
    static std::uint64_t savesWritten();

    // Full path of writeData.txt in the engine's writable directory.
    static std::string savePath();

    bool increaseGlod(int n, bool save);
    bool deductGlod(int n, bool save);
    // Gold taken by ticked boosters before their level starts. It leaves x_gold (and the event
    // says so) but the file keeps it, so quitting or being killed before the start loses none of
    // it; the start spends it for good. holdGold is false, and holds nothing, for n < 1 or more
    // than x_gold; releaseGold gives back at most what is held.
    bool holdGold(int n);
    void releaseGold(int n);
    void spendHeldGold(bool save);
    int heldGold() const { return m_goldHeld; }
    bool updateHP(int delta, bool save);

    bool addPropNum(int bubbleType, int n, bool save);
    bool deductPropNum(int bubbleType, int n, bool save);
    void activeProp(int bubbleType, int n, bool save);
    int getPropNum(int bubbleType) const;
    bool isActiveProp(int bubbleType) const;

    maxChapterInfo* getMaxLevInfo(int largeID);
    int countMaxLevStar(int largeID);
    smallChapterInfo* getsmallChapterInfo(int smallID);

    int getActiveSmallLevelID() const;
    smallChapterInfo* getActiveSmallLevel();
    int getActiveLargeLevelID();
    maxChapterInfo* getActiveLargeLevel();
    void updateActiveSmallLevelID(int id, bool save);

    int getOpenLargeID() const;
    void updateOpenLargeLevelID(int id, bool ignored, bool save);
    bool isCanEnterLargeLevel(int id);

    bool isPrompt(int id) const;
    void addPrompt(int id, bool save);

    bool isFirstLaunch() const;
    // Saved soon (saveSoon) when it changes; true.
    bool setFirstLaunch(bool flag);

    bool isTodayLotteryDraw() const;
    // Seconds until the next day's free draw (local midnight after today's, or after the last
    // draw when the clock was set back before it).
    int secondsToNextFreeDraw() const;
    void setTodayLotteryDraw(bool save);
    // Stamps the draw with the time it was made (the press of the draw button, seconds since the
    // epoch), not the time its prize was credited.
    void setLotteryDrawTime(long long when, bool save);

    std::string getNickName();
    void setNickName(const std::string& name, bool save);

    // Fields in file order; the record binding reads and writes them under these names.
    int x_userid = 0;                   // user id assigned by the statistics server
    std::vector<PlayerProp> userProp;   // props owned
    char x_isFirstLaunch = 1;           // 0 or 1
    std::vector<maxChapterInfo> maxLev; // progress per chapter
    std::vector<int> prompt;            // ids of guided prompts already shown
    int x_gold = 100;                   // 0 to 99999
    int x_diamond = 0;                  // unused, kept at 0
    unsigned int x_gameTime = 0;        // start of the current run, seconds since the epoch
    int x_HP = 5;                       // lives, 0 to 5
    unsigned int x_HP_second = 0;       // start of the current refill period, seconds since the epoch
    std::string x_nickname;
    int x_maxActiveLevelID = 1;         // highest small level id the player may play
    int x_maxFinishSmallLevelID = 0;    // highest small level id ever won
    int x_maxOpenLargeID = 1;           // highest chapter id opened
    char x_musicFlag = 1;               // 0 or 1
    int x_LastLotteryTime = 0;          // last free draw, seconds since the epoch
    char x_soundFlag = 1;               // 0 or 1

    static constexpr auto fields() {
        return fieldList(field("x_userid", &WriteData::x_userid),
                         field("userProp", &WriteData::userProp),
                         field("x_isFirstLaunch", &WriteData::x_isFirstLaunch),
                         field("maxLev", &WriteData::maxLev),
                         field("prompt", &WriteData::prompt),
                         field("x_gold", &WriteData::x_gold),
                         field("x_diamond", &WriteData::x_diamond),
                         field("x_gameTime", &WriteData::x_gameTime),
                         field("x_HP", &WriteData::x_HP),
                         field("x_HP_second", &WriteData::x_HP_second),
                         field("x_nickname", &WriteData::x_nickname),
                         field("x_maxActiveLevelID", &WriteData::x_maxActiveLevelID),
                         field("x_maxFinishSmallLevelID", &WriteData::x_maxFinishSmallLevelID),
                         field("x_maxOpenLargeID", &WriteData::x_maxOpenLargeID),
                         field("x_musicFlag", &WriteData::x_musicFlag),
                         field("x_LastLotteryTime", &WriteData::x_LastLotteryTime),
                         field("x_soundFlag", &WriteData::x_soundFlag));
    }

private:
    // The text the file gets: the state, with the gold held for boosters not yet started.
    std::string savedText() const;
    PlayerProp* findProp(int bubbleType);
    const PlayerProp* findProp(int bubbleType) const;

    std::string m_defaultNickName;  // built once per run, on first need
    bool m_saveHeld = false;        // an unreadable save could not be kept aside: never written over
    int m_goldHeld = 0;             // taken by ticked boosters, still in the file
    bool m_defaultNickNameBuilt = false;
};

#include "WriteData.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "ChapterDataToJson.h"
#include "EventServer.h"
#include "GameConfig.h"
#include "HostBridge.h"
#include "JsonUtil.h"
#include "Session.h"
#include "StaticData.h"
#include "engine/base/LatestWriter.h"
#include "engine/base/Log.h"
#include "engine/base/Saturating.h"
#include "engine/platform/Clock.h"
#include "engine/resources/FileUtil.h"

namespace {

long long nowSeconds() { return Clock::now(); }

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes a finished rename durable. Some file systems refuse to sync a directory; the new file
// is in place all the same, so that is not a failed save.
void syncDirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Replaces `path` with `text` so that at every moment the file on disk is either the old
// whole text or the new whole text: write a temporary file beside it, flush it, rename it over.
bool replaceFile(const std::string& path, const std::string& text) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logLine("could not write %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, text);
    ok = ok && ::fsync(fd) == 0;
    int error = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        logLine("could not write %s: %s", path.c_str(), std::strerror(error));
        ::unlink(tmp.c_str());
        return false;
    }
    syncDirectoryOf(path);
    return true;
}

bool readWholeFile(const std::string& path, std::string& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// The kept copies of an unreadable save: writeData.txt.bad, then .bad.2, .bad.3 and so on.
constexpr int kKeptCopies = 100;

std::string keptName(const std::string& path, int n) {
    return path + ".bad" + (n == 1 ? std::string() : "." + std::to_string(n));
}

// Renames `from` to `to` only when nothing is there yet: no earlier kept copy, file or
// directory, is ever replaced. False with errno set (EEXIST when `to` is taken).
bool renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a hard link refuses a taken name too.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());  // left behind, the live name is replaced by the next save anyway
        return true;
    }
    if (errno == EEXIST) return false;
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// A save file the game cannot read is still the player's progress: move it aside under the
// first free kept name. A rename needs no free space, so a full disk keeps it too. "" when no
// copy could be kept.
std::string keepUnreadableFile(const std::string& path, std::string& why) {
    for (int n = 1; n <= kKeptCopies; ++n) {
        std::string kept = keptName(path, n);
        if (renameWithoutReplacing(path, kept)) {
            syncDirectoryOf(path);
            return kept;
        }
        if (errno != EEXIST && errno != ENOTEMPTY && errno != EISDIR) {
            why = std::strerror(errno);
            return {};
        }
    }
    why = "all " + std::to_string(kKeptCopies) + " kept names are taken";
    return {};
}

}  // namespace

WriteData* WriteData::instance() {
    static WriteData* shared = nullptr;
    if (!shared) {
        shared = new WriteData();
        shared->loadInfo();
    }
    return shared;
}

WriteData::WriteData() : x_HP_second(static_cast<unsigned int>(nowSeconds())) {}

std::string WriteData::savePath() {
    return FileUtil::instance().writablePath(kFileName);
}

bool WriteData::loadInfo() {
    flushSaves();   // a state handed to the writer is read back, not the file before it
    const std::string path = savePath();
    bool found = fileExists(path);
    bool complete = false;
    if (found) {
        // Read exactly the file that was found: no search path is involved.
        std::string text;
        complete = readWholeFile(path, text) && !text.empty() && JsonUtil::readJsonStr(text.c_str(), *this);
        if (!complete) {
            std::string why;
            std::string kept = keepUnreadableFile(path, why);
            if (!kept.empty()) {
                logLine("writeData.txt could not be read; it is kept as %s", kept.c_str());
            } else {
                m_saveHeld = true;
                logLine("writeData.txt could not be read, and it could not be kept aside (%s): nothing is "
                        "saved in this run, so the file stays as it is",
                        why.c_str());
            }
        }
    } else {
        init();
    }
    long long forced = Session::sharedSession()->testTable["x_forceFinishSmallID"].getInteger();
    const bool overridden = forced > 0 && forced > x_maxFinishSmallLevelID;
    if (overridden) {
        x_maxFinishSmallLevelID = toIntSaturating(forced);
        updateActiveSmallLevelID(x_maxFinishSmallLevelID, false);
    }
    const bool repaired = repair(ChapterDataToJson::Instance()->getChapterDataArray(), nowSeconds());
    // A first launch, a save read in part and a repaired one are written at once, so the file
    // on disk holds what the game now shows.
    if (!complete || repaired || overridden) saveInfo();
    return complete || !found;
}

bool WriteData::repair(const std::vector<ChapterData>& chapters, long long now) {
    const std::string before = JsonUtil::writeJsonStr(*this);
    // Every chapter and level of the table gets its entry, in table order; entries the table
    // does not know are kept behind them, so a table that lost levels loses no progress.
    if (!chapters.empty()) {
        std::vector<maxChapterInfo> read = std::move(maxLev);
        std::vector<bool> taken(read.size(), false);
        maxLev.clear();
        maxLev.reserve(std::max(read.size(), chapters.size()));
        for (const ChapterData& chapter : chapters) {
            maxChapterInfo entry;
            for (size_t i = 0; i < read.size(); ++i) {
                if (!taken[i] && read[i].x_largeID == chapter.largeID) {
                    entry = std::move(read[i]);
                    taken[i] = true;
                    break;
                }
            }
            entry.x_largeID = chapter.largeID;
            std::vector<smallChapterInfo> levels = std::move(entry.x_smallChapterInfo);
            std::vector<bool> used(levels.size(), false);
            entry.x_smallChapterInfo.clear();
            for (const SubChapterData& level : chapter.subChapters) {
                smallChapterInfo info;
                info.m_chapterID = level.smallID;
                for (size_t i = 0; i < levels.size(); ++i) {
                    if (!used[i] && levels[i].m_chapterID == level.smallID) {
                        info = levels[i];
                        used[i] = true;
                        break;
                    }
                }
                entry.x_smallChapterInfo.push_back(info);
            }
            for (size_t i = 0; i < levels.size(); ++i)
                if (!used[i]) entry.x_smallChapterInfo.push_back(levels[i]);
            maxLev.push_back(std::move(entry));
        }
        for (size_t i = 0; i < read.size(); ++i)
            if (!taken[i]) maxLev.push_back(std::move(read[i]));
    }

    // Values in range; every level names the chapter it is listed in.
    x_HP = std::clamp(x_HP, 0, kMaxHP);
    x_gold = std::clamp(x_gold, 0, kMaxGold);
    x_diamond = std::max(x_diamond, 0);
    for (PlayerProp& prop : userProp) {
        prop.m_num = std::max(prop.m_num, 0);
        prop.m_isActive = prop.m_isActive ? 1 : 0;
    }
    for (maxChapterInfo& chapter : maxLev) {
        for (smallChapterInfo& level : chapter.x_smallChapterInfo) {
            level.m_ownerlargeID = chapter.x_largeID;
            level.m_maxStarNum = std::clamp(level.m_maxStarNum, 0, 3);
            level.m_todayStarNum = std::clamp(level.m_todayStarNum, 0, 3);
            level.m_curScore = std::max(level.m_curScore, 0);
            level.m_maxScore = std::max(level.m_maxScore, 0);
        }
    }
    x_isFirstLaunch = x_isFirstLaunch ? 1 : 0;
    x_musicFlag = x_musicFlag ? 1 : 0;
    x_soundFlag = x_soundFlag ? 1 : 0;
    x_maxFinishSmallLevelID = std::max(x_maxFinishSmallLevelID, 0);

    // The open levels and chapters lie within the table. The level after the highest one won
    // is open, so progress recorded before a table was cut short comes back with the table.
    if (!chapters.empty()) {
        int firstLevel = INT_MAX, lastLevel = INT_MIN, firstChapter = INT_MAX, lastChapter = INT_MIN;
        for (const ChapterData& chapter : chapters) {
            firstChapter = std::min(firstChapter, chapter.largeID);
            lastChapter = std::max(lastChapter, chapter.largeID);
            for (const SubChapterData& level : chapter.subChapters) {
                firstLevel = std::min(firstLevel, level.smallID);
                lastLevel = std::max(lastLevel, level.smallID);
            }
        }
        if (firstLevel <= lastLevel) {
            int open = std::max(x_maxActiveLevelID, addSaturating(x_maxFinishSmallLevelID, 1));
            x_maxActiveLevelID = std::clamp(open, firstLevel, lastLevel);
        }
        x_maxOpenLargeID = std::clamp(x_maxOpenLargeID, firstChapter, lastChapter);
    } else {
        x_maxActiveLevelID = std::max(x_maxActiveLevelID, 1);
        x_maxOpenLargeID = std::max(x_maxOpenLargeID, 1);
    }

    // Times ahead of the clock. A refill period that starts more than one period from now
    // starts now; a draw stamped more than a day ahead counts as today's.
    if (static_cast<long long>(x_HP_second) > now + kAnchorAheadLimit) x_HP_second = static_cast<unsigned int>(now);
    if (static_cast<long long>(x_LastLotteryTime) > now + kLotteryAheadLimit)
        x_LastLotteryTime = static_cast<int>(now);
    return JsonUtil::writeJsonStr(*this) != before;
}

void WriteData::init() {
    init(ChapterDataToJson::Instance()->getChapterDataArray());
}

void WriteData::init(const std::vector<ChapterData>& chapters) {
    x_HP = kMaxHP;
    x_gold = 100;
    x_maxActiveLevelID = 1;
    x_HP_second = static_cast<unsigned int>(nowSeconds());
    x_diamond = 0;
    x_gameTime = 0;
    maxLev.assign(chapters.size(), maxChapterInfo{});
    for (size_t i = 0; i < chapters.size(); ++i) {
        maxChapterInfo& entry = maxLev[i];
        entry.x_largeID = chapters[i].largeID;
        entry.x_smallChapterInfo.reserve(chapters[i].subChapters.size());
        for (const SubChapterData& level : chapters[i].subChapters) {
            smallChapterInfo info;
            info.m_chapterID = level.smallID;
            info.m_ownerlargeID = level.largeID;
            entry.x_smallChapterInfo.push_back(info);
        }
    }
}

namespace {
bool& onWriterThread() {
    static bool on = false;
    return on;
}

struct HeldWriter {
    pid_t process = 0;
    std::string path;
    std::unique_ptr<LatestWriter> writer;
};
HeldWriter& heldWriter() {
    static HeldWriter held;
    return held;
}

// The one writer of the save file, on a thread of its own. A new one for another writable
// directory (the old one writes what it holds first) and in a forked process, which has none of
// its parent's threads (the parent's is left alone there).
LatestWriter& saveWriter(const std::string& path) {
    HeldWriter& held = heldWriter();
    if (held.writer && held.process != ::getpid()) (void)held.writer.release();
    if (!held.writer || held.path != path) {
        held.writer.reset();
        held.writer = std::make_unique<LatestWriter>([path](const std::string& text) { return replaceFile(path, text); },
                                                     1.0 / 60.0);
        held.process = ::getpid();
        held.path = path;
    }
    return *held.writer;
}
}  // namespace

void WriteData::writeOnThread(bool on) {
    if (!on) flushSaves();
    onWriterThread() = on;
}

bool WriteData::saveInfo() {
    if (m_saveHeld) return false;  // the unreadable file could not be kept aside: it stays as it is
    if (!onWriterThread()) return replaceFile(savePath(), savedText());
    LatestWriter& writer = saveWriter(savePath());
    return writer.waitFor(writer.put(savedText()));
}

std::string WriteData::savedText() const {
    if (m_goldHeld <= 0) return JsonUtil::writeJsonStr(*this);
    WriteData stored = *this;  // the file has the gold of boosters not yet started
    stored.x_gold = static_cast<int>(std::min<long long>(static_cast<long long>(x_gold) + m_goldHeld, kMaxGold));
    return JsonUtil::writeJsonStr(stored);
}

void WriteData::saveSoon() {
    if (!onWriterThread() || m_saveHeld) {
        saveInfo();
        return;
    }
    saveWriter(savePath()).put(savedText());
}

std::uint64_t WriteData::savesWritten() {
    HeldWriter& held = heldWriter();
    return held.writer && held.process == ::getpid() ? held.writer->writes() : 0;
}

bool WriteData::flushSaves() {
    HeldWriter& held = heldWriter();
    if (!held.writer || held.process != ::getpid()) return true;
    return held.writer->flush();
}

bool WriteData::increaseGlod(int n, bool save) {
    if (n < 1) return false;
    int change[2] = {x_gold, static_cast<int>(std::min<long long>(static_cast<long long>(x_gold) + n, kMaxGold))};
    x_gold = change[1];
    EventServer::Instance()->fireEvent(EventServer::EVENT_GOLD, change, 0);
    if (save) saveSoon();
    return true;
}

bool WriteData::deductGlod(int n, bool save) {
    if (n <= 0 || x_gold < n) return false;
    int change[2] = {x_gold, x_gold - n};
    x_gold = change[1];
    EventServer::Instance()->fireEvent(EventServer::EVENT_GOLD, change, 0);
    if (save) saveSoon();
    return true;
}

bool WriteData::holdGold(int n) {
    if (n < 1 || x_gold < n) return false;
    int change[2] = {x_gold, x_gold - n};
    x_gold = change[1];
    m_goldHeld = addSaturating(m_goldHeld, n);
    EventServer::Instance()->fireEvent(EventServer::EVENT_GOLD, change, 0);
    return true;  // the file is unchanged: it still holds this gold
}

void WriteData::releaseGold(int n) {
    n = std::min(n, m_goldHeld);
    if (n < 1) return;
    m_goldHeld -= n;
    int change[2] = {x_gold, static_cast<int>(std::min<long long>(static_cast<long long>(x_gold) + n, kMaxGold))};
    x_gold = change[1];
    EventServer::Instance()->fireEvent(EventServer::EVENT_GOLD, change, 0);
}

void WriteData::spendHeldGold(bool save) {
    if (m_goldHeld == 0) return;
    m_goldHeld = 0;
    if (save) saveSoon();
}

bool WriteData::updateHP(int delta, bool save) {
    if (delta == 0) return true;
    long long next = static_cast<long long>(x_HP) + delta;
    if (next < 0) return false;
    int change[2] = {x_HP, static_cast<int>(std::min<long long>(next, kMaxHP))};
    x_HP = change[1];
    EventServer::Instance()->fireEvent(EventServer::EVENT_LIVES, change, 0);
    if (save) saveSoon();
    return true;
}

PlayerProp* WriteData::findProp(int bubbleType) {
    for (PlayerProp& p : userProp)
        if (p.m_bubbleType == bubbleType) return &p;
    return nullptr;
}

const PlayerProp* WriteData::findProp(int bubbleType) const {
    for (const PlayerProp& p : userProp)
        if (p.m_bubbleType == bubbleType) return &p;
    return nullptr;
}

bool WriteData::addPropNum(int bubbleType, int n, bool save) {
    if (n <= 0) return false;
    PlayerProp* prop = findProp(bubbleType);
    int oldNum = 0;
    if (prop) {
        oldNum = prop->m_num;
        prop->m_num = addSaturating(prop->m_num, n);
    } else {
        userProp.push_back(PlayerProp{0, bubbleType, n});
        prop = &userProp.back();
    }
    bool active = prop->m_isActive != 0;
    SavePropChange change{bubbleType, oldNum, prop->m_num, active, active};
    if (save) saveSoon();
    EventServer::Instance()->fireEvent(EventServer::EVENT_PROP, &change, 0);
    return true;
}

bool WriteData::deductPropNum(int bubbleType, int n, bool save) {
    if (n <= 0) return false;
    PlayerProp* prop = findProp(bubbleType);
    if (!prop || prop->m_num < n) return false;
    bool active = prop->m_isActive != 0;
    SavePropChange change{bubbleType, prop->m_num, prop->m_num - n, active, active};
    prop->m_num -= n;
    if (save) saveSoon();
    EventServer::Instance()->fireEvent(EventServer::EVENT_PROP, &change, 0);
    return true;
}

void WriteData::activeProp(int bubbleType, int n, bool save) {
    SavePropChange change{bubbleType, 0, n, false, true};
    bool found = false;
    for (PlayerProp& p : userProp) {
        if (p.m_bubbleType != bubbleType) continue;
        if (!found) {
            // The event reports the entry that getPropNum reads: the first of that kind.
            change.oldNum = p.m_num;
            change.oldActive = p.m_isActive != 0;
            change.newNum = addSaturating(p.m_num, n);
            found = true;
        }
        p.m_isActive = 1;
        p.m_num = addSaturating(p.m_num, n);
    }
    if (!found) userProp.push_back(PlayerProp{1, bubbleType, n});
    if (save) saveSoon();
    EventServer::Instance()->fireEvent(EventServer::EVENT_PROP, &change, 0);
}

int WriteData::getPropNum(int bubbleType) const {
    const PlayerProp* prop = findProp(bubbleType);
    return prop ? prop->m_num : 0;
}

bool WriteData::isActiveProp(int bubbleType) const {
    for (const PlayerProp& p : userProp)
        if (p.m_bubbleType == bubbleType && p.m_isActive) return true;
    return false;
}

maxChapterInfo* WriteData::getMaxLevInfo(int largeID) {
    for (maxChapterInfo& chapter : maxLev)
        if (chapter.x_largeID == largeID) return &chapter;
    return nullptr;
}

int WriteData::countMaxLevStar(int largeID) {
    maxChapterInfo* chapter = getMaxLevInfo(largeID);
    if (!chapter) return 0;
    int stars = 0;
    for (const smallChapterInfo& level : chapter->x_smallChapterInfo) stars = addSaturating(stars, level.m_maxStarNum);
    return stars;
}

smallChapterInfo* WriteData::getsmallChapterInfo(int smallID) {
    for (maxChapterInfo& chapter : maxLev) {
        for (smallChapterInfo& level : chapter.x_smallChapterInfo) {
            level.m_ownerlargeID = chapter.x_largeID;
            if (level.m_chapterID == smallID) return &level;
        }
    }
    return nullptr;
}

int WriteData::getActiveSmallLevelID() const { return x_maxActiveLevelID; }

smallChapterInfo* WriteData::getActiveSmallLevel() { return getsmallChapterInfo(x_maxActiveLevelID); }

int WriteData::getActiveLargeLevelID() {
    smallChapterInfo* level = getActiveSmallLevel();
    return level ? level->m_ownerlargeID : 0;
}

maxChapterInfo* WriteData::getActiveLargeLevel() { return getMaxLevInfo(getActiveLargeLevelID()); }

void WriteData::updateActiveSmallLevelID(int id, bool save) {
    if (id < x_maxActiveLevelID) return;
    const int next = addSaturating(id, 1);
    bool hasNext = next != id && ChapterDataToJson::Instance()->getSubChapterData(next) != nullptr;
    x_maxActiveLevelID = hasNext ? next : id;
    if (save) saveSoon();
}

int WriteData::getOpenLargeID() const { return x_maxOpenLargeID; }

void WriteData::updateOpenLargeLevelID(int id, bool /*ignored*/, bool save) {
    if (getMaxLevInfo(id)) x_maxOpenLargeID = id;
    if (save) saveSoon();
}

bool WriteData::isCanEnterLargeLevel(int id) {
    if (id <= x_maxOpenLargeID) return true;
    if (x_maxActiveLevelID < id) return false;
    ChapterDataToJson* chapters = ChapterDataToJson::Instance();
    ChapterData* chapter = chapters->getChapterData(id);
    if (!chapter || chapter->subChapters.empty()) return false;
    return countMaxLevStar(id - 1) >= chapters->getChapterRequireStarNum(id);
}

bool WriteData::isPrompt(int id) const {
    return std::find(prompt.begin(), prompt.end(), id) != prompt.end();
}

void WriteData::addPrompt(int id, bool save) {
    prompt.push_back(id);
    if (save) saveSoon();
}

bool WriteData::isFirstLaunch() const { return x_isFirstLaunch != 0; }

bool WriteData::setFirstLaunch(bool flag) {
    char value = flag ? 1 : 0;
    if (value == x_isFirstLaunch) return true;
    x_isFirstLaunch = value;
    saveSoon();
    return true;
}

bool WriteData::isTodayLotteryDraw() const {
    time_t now = static_cast<time_t>(nowSeconds());
    time_t last = static_cast<time_t>(x_LastLotteryTime);
    if (now < last) return true;  // the clock was set back
    struct tm a, b;
    if (!localtime_r(&now, &a) || !localtime_r(&last, &b)) return false;
    return a.tm_year == b.tm_year && a.tm_yday == b.tm_yday;
}

int WriteData::secondsToNextFreeDraw() const {
    const time_t now = static_cast<time_t>(nowSeconds());
    const time_t from = std::max(now, static_cast<time_t>(x_LastLotteryTime));
    struct tm day;
    if (!localtime_r(&from, &day)) return 0;
    day.tm_hour = day.tm_min = day.tm_sec = 0;
    day.tm_mday += 1;
    day.tm_isdst = -1;
    const time_t midnight = mktime(&day);
    return midnight > now ? static_cast<int>(midnight - now) : 0;
}

void WriteData::setTodayLotteryDraw(bool save) { setLotteryDrawTime(nowSeconds(), save); }

void WriteData::setLotteryDrawTime(long long when, bool save) {
    x_LastLotteryTime = toIntSaturating(when);
    if (save) saveSoon();
}

std::string WriteData::getNickName() {
    if (!x_nickname.empty()) return x_nickname;
    if (!m_defaultNickNameBuilt) {
        const char* prefix = StaticData::sharedStaticData()->stringFromKey("Tovrin");
        const char* model = HostBridge::shared().getDeviceModel();
        m_defaultNickName = std::string(prefix ? prefix : "") + (model ? model : "");
        m_defaultNickNameBuilt = true;
    }
    return m_defaultNickName;
}

void WriteData::setNickName(const std::string& name, bool save) {
    x_nickname = name;
    if (save) saveSoon();
}

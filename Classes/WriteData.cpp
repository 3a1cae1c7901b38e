#include "WriteData.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "ChapterDataToJson.h"
#include "EventServer.h"
#include "GameConfig.h"
#include "HostBridge.h"
#include "JsonUtil.h"
#include "Session.h"
#include "StaticData.h"
#include "engine/base/Log.h"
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

// A save file the game cannot read is still the player's progress: keep it beside the live
// file before the next save replaces it.
void keepUnreadableCopy(const std::string& path) {
    std::string text;
    std::string bad = path + ".bad";
    if (readWholeFile(path, text) && replaceFile(bad, text))
        logLine("writeData.txt could not be read; kept a copy as %s", bad.c_str());
    else
        logLine("writeData.txt could not be read, and no copy could be kept as %s", bad.c_str());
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
    std::string path = savePath();
    if (fileExists(path)) {
        if (!JsonUtil::readJsonFile(path.c_str(), *this)) {
            keepUnreadableCopy(path);
            return false;
        }
    } else {
        init();
        saveInfo();
    }
    int forced = static_cast<int>(Session::sharedSession()->testTable["x_forceFinishSmallID"].getInteger());
    if (forced > 0 && forced > x_maxFinishSmallLevelID) {
        x_maxFinishSmallLevelID = forced;
        updateActiveSmallLevelID(forced, true);
    }
    return true;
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

bool WriteData::saveInfo() {
    return replaceFile(savePath(), JsonUtil::writeJsonStr(*this));
}

bool WriteData::increaseGlod(int n, bool save) {
    if (n < 1) return false;
    int change[2] = {x_gold, static_cast<int>(std::min<long long>(static_cast<long long>(x_gold) + n, kMaxGold))};
    x_gold = change[1];
    EventServer::Instance()->fireEvent(EventServer::EVENT_GOLD, change, 0);
    if (save) saveInfo();
    return true;
}

bool WriteData::deductGlod(int n, bool save) {
    if (n <= 0 || x_gold < n) return false;
    int change[2] = {x_gold, x_gold - n};
    x_gold = change[1];
    EventServer::Instance()->fireEvent(EventServer::EVENT_GOLD, change, 0);
    if (save) saveInfo();
    return true;
}

bool WriteData::updateHP(int delta, bool save) {
    if (delta == 0) return true;
    long long next = static_cast<long long>(x_HP) + delta;
    if (next < 0) return false;
    int change[2] = {x_HP, static_cast<int>(std::min<long long>(next, kMaxHP))};
    x_HP = change[1];
    EventServer::Instance()->fireEvent(EventServer::EVENT_LIVES, change, 0);
    if (save) saveInfo();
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
        prop->m_num += n;
    } else {
        userProp.push_back(PlayerProp{0, bubbleType, n});
        prop = &userProp.back();
    }
    bool active = prop->m_isActive != 0;
    SavePropChange change{bubbleType, oldNum, prop->m_num, active, active};
    if (save) saveInfo();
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
    if (save) saveInfo();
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
            change.newNum = p.m_num + n;
            found = true;
        }
        p.m_isActive = 1;
        p.m_num += n;
    }
    if (!found) userProp.push_back(PlayerProp{1, bubbleType, n});
    if (save) saveInfo();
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
    for (const smallChapterInfo& level : chapter->x_smallChapterInfo) stars += level.m_maxStarNum;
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
    bool hasNext = ChapterDataToJson::Instance()->getSubChapterData(id + 1) != nullptr;
    x_maxActiveLevelID = hasNext ? id + 1 : id;
    if (save) saveInfo();
}

int WriteData::getOpenLargeID() const { return x_maxOpenLargeID; }

void WriteData::updateOpenLargeLevelID(int id, bool /*ignored*/, bool save) {
    if (getMaxLevInfo(id)) x_maxOpenLargeID = id;
    if (save) saveInfo();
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
    if (save) saveInfo();
}

bool WriteData::isFirstLaunch() const { return x_isFirstLaunch != 0; }

bool WriteData::setFirstLaunch(bool flag) {
    char value = flag ? 1 : 0;
    if (value == x_isFirstLaunch) return true;
    x_isFirstLaunch = value;
    return saveInfo();
}

bool WriteData::isTodayLotteryDraw() const {
    time_t now = static_cast<time_t>(nowSeconds());
    time_t last = static_cast<time_t>(x_LastLotteryTime);
    if (now < last) return true;  // the clock was set back
    struct tm a, b;
    if (!localtime_r(&now, &a) || !localtime_r(&last, &b)) return false;
    return a.tm_year == b.tm_year && a.tm_yday == b.tm_yday;
}

void WriteData::setTodayLotteryDraw(bool save) {
    x_LastLotteryTime = static_cast<int>(nowSeconds());
    if (save) saveInfo();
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
    if (save) saveInfo();
}

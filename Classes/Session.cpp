/*
 * Holds what the running game shares: screen and bubble sizes, the game configuration, the
 * selected level and a count of home entries. The first call to sharedSession builds it, reading
 * the configuration, then the optional overrides, and last removing the prompts that the save data
 * marks as shown. Strings and booster values are passed through from their own tables on each
 * call.
 */
#include "Session.h"

#include <algorithm>

#include "JsonUtil.h"
#include "StaticData.h"
#include "StrengthData.h"
#include "WriteData.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtil.h"

namespace {

// Works for each prompt type with an id; the prompts that remain keep their order.
template <class T>
void dropShown(std::vector<T>& prompts, const WriteData& save) {
    prompts.erase(std::remove_if(prompts.begin(), prompts.end(),
                                 [&](const T& p) { return save.isPrompt(p.id); }),
                  prompts.end());
}

}  // namespace

Session* Session::sharedSession() {
    static Session* shared = nullptr;
    // The pointer is set before init runs, so a call to sharedSession from within init gets this
    // same object instead of starting a second one.
    if (!shared) {
        shared = new Session();
        shared->init();
    }
    return shared;
}

bool Session::init() {
    // In design units: a window of any pixel size (a scaled or high-density one) is 480 wide.
    Size window = Director::instance().designSize();
    screenWidth = window.width;
    screenHeight = window.height;
    // At a width of 480 this gives 471 / 480, about 0.981.
    bubbleScale = (window.width - 9) / 480;
    bubbleWidth = 49.5f;
    bubbleHeight = 46.0f;
    if (!JsonUtil::readJsonFile("data/gameConfig.txt", gameConfig)) logLine("data/gameConfig.txt could not be read");
    // The overrides are read before the save data is first looked at (below), so that its
    // load already sees them. Most runs have no such file.
    std::string overrides = FileUtil::instance().writablePath("game_test.txt");
    if (FileUtil::instance().exists(overrides)) testTable.readJsonFile(overrides.c_str());
    clearPromptData();
    return true;
}

GameConfig& Session::getGameConfig() { return gameConfig; }

void Session::setSelectedSmallLevel(int smallID) {
    // Stored before the lookup, so an unknown id still becomes the selected small level, while the
    // large level and both star counts keep their previous values.
    selectedSmallLevel = smallID;
    smallChapterInfo* level = WriteData::instance()->getsmallChapterInfo(smallID);
    if (level) {
        selectedLargeLevel = level->m_ownerlargeID;
        oldStarNum = 0;
        newStarNum = 0;
        return;
    }
    logLine("================ERROR==============");
    logLine("small level %d does not exist in the save data", smallID);
    logLine("================ERROR==============");
}

int Session::getSelectedSmallLevel() const { return selectedSmallLevel; }
void Session::setSelectedLargeLevel(int largeID) { selectedLargeLevel = largeID; }
int Session::getSelectedLargeLevel() const { return selectedLargeLevel; }

const PromptGuide* Session::getPromptGuide(int id) const {
    for (const PromptGuide& guide : gameConfig.promptData.promptGuides)
        if (guide.id == id) return &guide;
    return nullptr;
}

const char* Session::getString(const char* key) {
    return StaticData::sharedStaticData()->stringFromKey(key);
}

int Session::getStrengthEveryData(StrengthEffect effect) {
    return StrengthData::sharedStaticData()->getStrengthEffect(effect);
}

// Entries are counted, so after two enters and one exit the home still counts as entered. The
// count stops at zero, so a surplus exit cannot cancel a later enter.
void Session::enterHome() { ++enteredHome; }
void Session::exitHome() {
    if (enteredHome > 0) --enteredHome;
}
bool Session::isEnterHome() const { return enteredHome > 0; }

// Erases from the loaded configuration itself, so a dropped prompt stays gone for as long as that
// configuration is in memory. The guides are not filtered.
void Session::clearPromptData() {
    const WriteData& save = *WriteData::instance();
    PromptData& prompts = gameConfig.promptData;
    dropShown(prompts.promptProps, save);
    dropShown(prompts.promptNewBalls, save);
    dropShown(prompts.promptShootBalls, save);
}

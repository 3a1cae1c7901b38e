#pragma once
// The process-wide session: the game configuration, loaded once, and the few values screens
// hand to each other (selected chapter and small level, stars of the last finished play,
// screen and bubble metrics, whether a home map scene exists).
#include "GameConfig.h"
#include "StrengthEffect.h"
#include "Table.h"
#include "engine/base/Ref.h"

class Session : public Ref {
public:
    // Created on first call; the pointer is published before init runs, so code reached from
    // init (the save data's first load) already finds the session.
    static Session* sharedSession();

    // Start-up: window metrics, data/gameConfig.txt, the test overrides (game_test.txt in the
    // writable directory), then the prompts already shown are dropped. Always true.
    bool init();

    GameConfig& getGameConfig();

    // Selects a small level and the chapter its save record belongs to; logs an error block
    // when the save data has no such level.
    void setSelectedSmallLevel(int smallID);
    int getSelectedSmallLevel() const;
    void setSelectedLargeLevel(int largeID);
    int getSelectedLargeLevel() const;

    // First guide of the configuration with that id, or null.
    const PromptGuide* getPromptGuide(int id) const;
    // The text of a string-table key.
    const char* getString(const char* key);
    // Value of a booster effect for the current level, 0 if none is active.
    int getStrengthEveryData(StrengthEffect effect);

    // The home scene's constructor and destructor: true while at least one home scene exists
    // (one may replace another, so this counts them).
    void enterHome();
    void exitHome();
    bool isEnterHome() const;

    // Drops, in place and keeping order, the prop, new-ball and shoot-ball prompts that the
    // save data marks as shown. Guides are kept.
    void clearPromptData();

    float getScreenWidth() const { return screenWidth; }
    void setScreenWidth(float v) { screenWidth = v; }
    float getScreenHeight() const { return screenHeight; }
    void setScreenHeight(float v) { screenHeight = v; }
    float getBubbleScale() const { return bubbleScale; }
    void setBubbleScale(float v) { bubbleScale = v; }
    float getBubbleWidth() const { return bubbleWidth; }
    void setBubbleWidth(float v) { bubbleWidth = v; }
    float getBubbleHeight() const { return bubbleHeight; }
    void setBubbleHeight(float v) { bubbleHeight = v; }

    float screenWidth = 0;     // window size in points
    float screenHeight = 0;
    float bubbleScale = 1;     // (window width - 9) / 480
    float bubbleWidth = 49.5f; // horizontal cell pitch of the board
    float bubbleHeight = 46.0f;// vertical row pitch of the board
    GameConfig gameConfig;
    int selectedLargeLevel = 1;
    int selectedSmallLevel = 1;
    int oldStarNum = 0;        // best stars of the selected level before its last finished play
    int newStarNum = 0;        // stars of that play
    Table::tagTable testTable; // overrides from game_test.txt
    int enteredHome = 0;       // home scenes that exist

private:
    Session() = default;
};

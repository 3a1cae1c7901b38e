#pragma once
// What the game tells the usage-analytics service, by role. Level and item ids go as decimal
// texts; the application key is the "analyticsAppKey" setting (HostSettings).
#include <string>

class UsageStatistics {
public:
    // Application start, before the first scene: the key and the host's channel.
    static void startSession(const std::string& channel);
    static void enterBackground();
    static void enterForeground();
    static void levelStart(int smallLevelId);   // a level begins
    static void levelFinish(int smallLevelId);  // the success dialog is about to show
    static void levelFail(int smallLevelId);    // restarted, left or lost
    // A booster that was active in an ended attempt: the configured report item id, count 1,
    // price the booster's gold.
    static void boosterUsed(int itemId, int gold);
    // The player confirmed leaving the game.
    static void endSession();
};

/*
 * Forwards the game's session, level and booster events to the shared Analytics instance, keeping
 * no state of its own.
 */
#include "UsageStatistics.h"

#include "HostSettings.h"
#include "engine/net/Analytics.h"

void UsageStatistics::startSession(const std::string& channel) {
    Analytics::instance().start(HostSettings::shared().analyticsAppKey(), channel);
}

void UsageStatistics::enterBackground() { Analytics::instance().background(); }

void UsageStatistics::enterForeground() { Analytics::instance().foreground(); }

void UsageStatistics::levelStart(int smallLevelId) { Analytics::instance().levelStart(std::to_string(smallLevelId)); }

void UsageStatistics::levelFinish(int smallLevelId) { Analytics::instance().levelFinish(std::to_string(smallLevelId)); }

void UsageStatistics::levelFail(int smallLevelId) { Analytics::instance().levelFail(std::to_string(smallLevelId)); }

// The count is fixed at 1, so using two boosters takes two calls; item 7 at 50 gold goes out as
// "7", 1, 50.
void UsageStatistics::boosterUsed(int itemId, int gold) { Analytics::instance().itemUse(std::to_string(itemId), 1, gold); }

void UsageStatistics::endSession() { Analytics::instance().end(); }

#pragma once
// A short line that says why a tap did nothing: no life left (a level card, the booster
// dialog's start, a replay), not enough gold (a booster), the day's free spin taken. It floats
// in the middle of the running scene above its dialogs, fades after a moment and goes; a newer
// notice replaces the one on screen. The texts come from the string table.
#include <string>

class Node;

class Notice {
public:
    static constexpr int kHolderTag = 7300;   // the scene's child that holds the notice
    static constexpr int kHolderZ = 2000;     // above the dialogs' hosts
    static constexpr int kPanelTag = 1;
    static constexpr float kLifetime = 2.8f;  // seconds

    // On the running scene; nothing without one or with an empty text.
    static void show(const std::string& text);
    // The text of the notice on the running scene, "" when there is none.
    static std::string shown();

    // "No lives left: the next one in mm:ss".
    static std::string noLives();
    static std::string notEnoughGold();
    // "Today's free spin is taken: the next one in h:mm".
    static std::string spinTaken();
};

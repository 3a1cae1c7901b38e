#pragma once
// The level grid of one chapter, a dialog over the chapter scene: a card per small level in
// three columns with its number and best stars (locked cards greyed), the chapter's star line,
// the return button to the home map and the booster button. A tap on an open card starts that
// level at once, without boosters.
#include "Dialog.h"

struct ChapterData;
class Layout;
class TopLayer;
class UIGameMenuButton;
class Widget;
class WidgetGroup;
enum class WidgetTouch;

class ChapterLayer : public Dialog {
public:
    static constexpr int kTopBarTag = 100;
    static constexpr int kHintTag = 103;
    static constexpr int kHintTextTag = 200;
    static constexpr int kCardHint = 18;
    static constexpr int kReturnHint = 32;
    static constexpr int kGroupPriority = -999;
    static constexpr float kPageTurnTime = 0.5f;   // seconds

    static ChapterLayer* create();
    bool onCreate() override;

    void refreshChapterGridView();
    void returnBtn();
    void settingBtn();
    void chapterCallBack(Widget* sender, WidgetTouch event);
    void returnCallBack(Widget* sender, WidgetTouch event);
    void strengthCallBack(Widget* sender, WidgetTouch event);
    static int getChapterStarTotal(const ChapterData* chapter);
    // A level's card at `at`: locked beyond the furthest unlocked level, its number and best
    // stars, the hint on the furthest one, a bounce in place. `column` shifts the hint.
    static UIGameMenuButton* createLevelCard(int smallId, int column, Vec2 at, float starsY,
                                             Callback<Widget*, WidgetTouch> listener);

    int getChapterId() const { return chapterId; }
    Widget* getCard(int smallId) const;
    Widget* getReturnButton() const { return returnButton; }
    Widget* getStrengthButton() const { return strengthButton; }
    TopLayer* getTopLayer() const { return topLayer; }

protected:
    ChapterLayer() = default;
    WidgetGroup* gridGroup = nullptr;   // children
    Layout* gridLayout = nullptr;
    TopLayer* topLayer = nullptr;
    Widget* returnButton = nullptr;
    Widget* strengthButton = nullptr;
    int chapterId = 0;
};

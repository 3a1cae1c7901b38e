#pragma once
// The home map: a tall picture in a vertical scroll view, one button per chapter on it. Chapters
// up to the one the player has reached are bright and open on a tap once their star requirement
// is met; the reached one carries a jumping marker. The map scrolls to that chapter once after it
// is built, and keeps its place while another screen lies over it.
#include <vector>

#include "BaseLayer.h"
#include "engine/base/Geometry.h"

class Button;
class Layout;
class NotEnoughStarDialog;
class NumberLabelSprite;
class ScrollView;
class Widget;
enum class WidgetTouch;

class HomeBackgroundLayer : public BaseLayer {
public:
    static constexpr int kMarkerTag = 100;
    static constexpr int kHintTag = 103;
    static constexpr int kHintId = 17;
    static constexpr float kScrollTime = 3.0f;     // seconds
    static constexpr float kPageTurnTime = 0.5f;   // seconds

    static HomeBackgroundLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void addBackGroundImage();
    void addChapter();
    void updateChapterStatus();
    void scrollMapToCurrentChapter();
    void btnCallBack(Widget* sender, WidgetTouch event);
    void enterChapterSence(int chapterId);
    // The notice's close action: the level grid of the chapter before the selected one.
    void returnPreviousChapter();

    ScrollView* getScrollView() const { return scrollView; }
    Button* getChapterButton(int chapterId) const;
    NumberLabelSprite* getChapterLabel(int chapterId) const;
    NotEnoughStarDialog* getNotice() const { return notice; }
    // The vertical percentage the map scrolls to for the active chapter; false when it does not
    // scroll (no button for it).
    bool targetPercent(int activeChapter, float& percent) const;

protected:
    HomeBackgroundLayer() = default;

    Layout* map = nullptr;               // the map picture, inside the scroll view
    ScrollView* scrollView = nullptr;
    Vec2 savedOffset;                    // the inner container's position when left
    int lastScrolledChapter = -1;
    int lastTappedChapter = -1;
    NotEnoughStarDialog* notice = nullptr;   // while on screen
    std::vector<Button*> chapterButtons;     // children of the map, last chapter first
    std::vector<NumberLabelSprite*> chapterLabels;
};

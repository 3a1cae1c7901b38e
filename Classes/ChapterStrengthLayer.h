#pragma once
// The booster dialog before a level: every configured booster in a list, the ones the level
// offers with a box to tick. Ticking takes the price in gold at once and records the booster's
// effect for the next level; unticking, or closing the dialog, gives the gold back. Until the
// start the gold is only held (WriteData::holdGold): the save file keeps it, so leaving the
// game from the dialog in any way, a kill included, loses none of it. The start
// button takes a life and starts the level with what is ticked; the level picker switches the
// dialog to another level of the chapter.
#include <string>
#include <vector>

#include "Dialog.h"

class ChapterScene;
class CheckBox;
class Layout;
class ScrollView;
struct StrengthItem;
class Widget;
class WidgetGroup;
enum class CheckBoxEvent;
enum class WidgetTouch;

class ChapterStrengthLayer : public Dialog {
public:
    static constexpr int kGroupPriority = -999;
    static constexpr int kHintTag = 103;
    static constexpr int kHintTextTag = 200;
    static constexpr int kStartHint = 19;
    static constexpr int kFirstBoosterHint = 50;   // + the row index
    static constexpr int kIconTag = 3;
    static constexpr char kCheckBoxName[] = "CHECK_BOX";

    static ChapterStrengthLayer* create();
    ~ChapterStrengthLayer() override;  // gives back the gold of what is still ticked
    bool onCreate() override;
    void onEnter() override;

    void EnterSmallChapter(int smallId);
    void refreshStrengthList();
    Layout* createListItemView(int index, const StrengthItem& item);
    void addStartBtn();

    void strengthCallBack(Widget* sender, WidgetTouch event);
    void checkBoxCallBack(CheckBox* box, CheckBoxEvent event);
    bool buyPropProcess(int itemId);
    void startCallBack(Widget* sender, WidgetTouch event);
    void startGameConfirm();
    void startGame();
    void startGameCallBack();
    using Dialog::closeCallBackHandler;
    void closeCallBackHandler(Widget* sender, WidgetTouch event);
    void close();
    void selectChapterCallBack(Widget* sender, WidgetTouch event);
    void chapterCallBack(Widget* sender, WidgetTouch event);
    void closeChapterCallBackHandler(Widget* sender, WidgetTouch event);

    // The level offers the booster (its bubble kind is in the level's list).
    static bool isOffered(int smallId, const StrengthItem& item);
    // The booster is offered here but not at the level before.
    static bool isNewAt(int smallId, const StrengthItem& item);
    // A text format of the string table filled with the texts, one per "%s" ("%%" is a percent
    // sign); the format is data, so it is never handed to printf.
    static std::string fillTexts(const std::string& format, const std::vector<std::string>& texts);

    int getGoldSpent() const { return goldSpent; }
    int getSmallId() const { return smallId; }
    bool isStarting() const { return starting; }
    // The check box of the booster with that id, or null.
    CheckBox* getCheckBox(int itemId) const;
    Widget* getRowButton(int index) const;
    Widget* getStartButton() const { return startButton; }
    Widget* getCloseButton() const { return closeButton; }
    Layout* getPicker() const { return picker; }

protected:
    ChapterStrengthLayer() = default;
    void showMessage(const std::string& text);
    ChapterScene* chapterScene() const;
    void buildPicker();

    CheckBox* lastBox = nullptr;
    int chapterId = 0;
    int smallId = 0;
    WidgetGroup* mainGroup = nullptr;   // children
    WidgetGroup* startGroup = nullptr;
    Layout* picker = nullptr;           // the level picker, while open
    ScrollView* list = nullptr;
    std::vector<Widget*> rowButtons;
    Widget* startButton = nullptr;
    Widget* closeButton = nullptr;
    bool starting = false;
    int goldSpent = 0;
};

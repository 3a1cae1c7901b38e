/*
 * Lets the player tick boosters for the selected level, holds their price and starts the level
 * with them. Coming on stage leads to EnterSmallChapter, which drops earlier choices and builds
 * the list and the start button. A tap on a row or its box ends in checkBoxCallBack, and a tick
 * goes on to buyPropProcess, which holds the gold and adds it to goldSpent. startGame spends that
 * gold and sets starting, while unticking, closing, destruction or a new entry releases it.
 * Picking another level closes this dialog and has the scene open a fresh one.
 */
#include "ChapterStrengthLayer.h"

#include <algorithm>

#include "ChapterDataToJson.h"
#include "ChapterLayer.h"
#include "ChapterScene.h"
#include "ChapterSceneManager.h"
#include "GameAudioEngine.h"
#include "GameScene.h"
#include "Notice.h"
#include "NumberLabelSprite.h"
#include "PopLayerFactory.h"
#include "Session.h"
#include "StarLabelSprite.h"
#include "StaticData.h"
#include "StrengthData.h"
#include "StringUtil.h"
#include "TopLayer.h"
#include "TweenUtil.h"
#include "UIGameMenuButton.h"
#include "Util.h"
#include "WriteData.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSlice.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"

namespace {
constexpr float kMessageTime = 2;   // seconds
constexpr int kMessageTag = 300;
constexpr float kRowGap = 8;        // between the list's rows    // a new message replaces the one showing
constexpr float kMessageFontSize = 28;
const Color3 kMessageColor{107, 63, 1};
const Color3 kMessageOutline{203, 62, 13};
const Color3 kDescriptionColor{32, 74, 105};
constexpr float kDescriptionFontSize = 20;

// The name is stored under the type's number written as text. A missing key becomes an empty
// string, because building a std::string from a null pointer is undefined.
std::string displayName(int bubbleType) {
    const char* name = StaticData::sharedStaticData()->stringFromKey(std::to_string(bubbleType));
    return name ? name : "";
}

std::string resText(const char* key) {
    const char* text = StaticData::sharedStaticData()->stringFromKey(key);
    return text ? text : "";
}
}  // namespace

ChapterStrengthLayer* ChapterStrengthLayer::create() { return initAndAutorelease(new ChapterStrengthLayer()); }

// Builds nothing visible yet: the list depends on the selected level, which is read in onEnter.
bool ChapterStrengthLayer::onCreate() {
    if (parent()) return false;
    starting = false;
    mainGroup = nullptr;
    picker = nullptr;
    return true;
}

void ChapterStrengthLayer::onEnter() {
    Dialog::onEnter();
    EnterSmallChapter(session->getSelectedSmallLevel());
}

ChapterStrengthLayer::~ChapterStrengthLayer() {
    // Left without its close (its scene went away): the gold of what is ticked comes back.
    if (goldSpent > 0 && !starting) WriteData::instance()->releaseGold(goldSpent);
}

void ChapterStrengthLayer::EnterSmallChapter(int id) {
    if (goldSpent > 0 && !starting) WriteData::instance()->releaseGold(goldSpent);  // on stage again
    smallId = id;
    session->setSelectedSmallLevel(id);
    // Reset only after the release above has read it; the other way round, the gold of a level
    // already started would be given back.
    starting = false;
    goldSpent = 0;
    chapterId = session->getSelectedLargeLevel();
    // The new list comes up with its boxes unticked, so the effects are cleared to match.
    StrengthData::sharedStaticData()->clearStrengthEffect();
    refreshStrengthList();
    addStartBtn();
    if (TopLayer* top = TopLayer::create()) addChild(top, 100);
}

bool ChapterStrengthLayer::isOffered(int id, const StrengthItem& item) {
    const SubChapterData* level = ChapterDataToJson::Instance()->getSubChapterData(id);
    if (!level) return false;
    const std::vector<int>& kinds = level->strengthItems;
    return std::find(kinds.begin(), kinds.end(), item.bubbleType) != kinds.end();
}

// A booster is new where the level before does not offer it. When id - 1 is not in the table
// isOffered says false, so everything offered at that level counts as new.
bool ChapterStrengthLayer::isNewAt(int id, const StrengthItem& item) {
    return isOffered(id, item) && !isOffered(id - 1, item);
}

std::string ChapterStrengthLayer::fillTexts(const std::string& format, const std::vector<std::string>& texts) {
    return Util::fillFormat(format, 's', texts, false);
}

void ChapterStrengthLayer::refreshStrengthList() {
    if (mainGroup) mainGroup->removeFromParent();
    // The picker and the row buttons hung in the group just removed, so the pointers to them are
    // dropped before anything can use them.
    picker = nullptr;
    rowButtons.clear();
    mainGroup = WidgetGroup::create(kGroupPriority);
    addChild(mainGroup);
    const float w = session->getScreenWidth(), h = session->getScreenHeight();
    const Vec2 origin = Director::instance().visibleOrigin();

    Layout* layout = Layout::create();
    layout->setBackgroundImage("res/bg/main_bg.jpg", TextureSource::File, false);
    if (Sprite* picture = layout->backgroundImage()) {
        layout->setContentSize(picture->contentSize());
        Util::coverScreen(picture);   // the layout keeps the picture's own size for its places
    }
    layout->setTouchEnabled(false);
    layout->setAnchorPoint({0.5f, 0.5f});
    layout->setPosition({w / 2, h / 2});
    mainGroup->addChild(layout);
    const Size l = layout->contentSize();

    NineSlice* panel = NineSlice::create("res/bg/432X264_bg.png");
    // 20 lower and 30 shorter than it was, so the "Level N" title above it stays clear of the
    // top bar's gold and lives on an 800-high screen.
    Vec2 panelAt{w / 2, h / 2 + 10};
    // Size and place are kept outside the panel test, because the list and the close button are
    // placed from them even when the panel could not be made.
    Size p{430, 560};
    if (panel) {
        panel->setAnchorPoint({0.5f, 0.5f});
        panel->setPreferredSize(p);
        panel->setPosition(panelAt);
        layout->addChild(panel);
        const std::string charset = resText("ct");
        if (Sprite* levelPicture = Sprite::createWithFrameName("levelid.png")) {
            levelPicture->setPosition({l.width / 2 - 40, p.height + 25});
            panel->addChild(levelPicture);
        }
        if (NumberLabelSprite* number = NumberLabelSprite::create(charset, "lvid_%d.png", smallId, 0)) {
            number->setPosition({l.width / 2 + 60, p.height + 25});
            panel->addChild(number);
        }
        if (Sprite* title = Sprite::createWithFrameName("strength.png")) {
            title->setPosition({p.width / 2, p.height - 20});
            panel->addChild(title);
        }
    }

    list = ScrollView::create({480, 500});   // between the panel's ribbon and its lower edge
    list->setLayoutType(LayoutType::Vertical);
    list->setAnchorPoint({0.5f, 0.5f});
    list->setBounceEnabled(true);
    list->setPosition({l.width / 2 + 40, panelAt.y - 20});
    layout->addChild(list);
    const std::vector<StrengthItem>& items = session->getGameConfig().strengthData;
    float rowsHeight = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (Layout* row = createListItemView(int(i), items[i])) {
            row->setLayoutMargin({0, 0, 0, kRowGap});
            list->addChild(row);
            // The gap counts too: five rows 90 high make 5 * 98 = 490 and the inner area stays at
            // 600, while seven make 686 and the area grows to that. A row that could not be built
            // adds nothing.
            rowsHeight += row->contentSize().height + kRowGap;
        }
    }
    // At least 600 high, and high enough for every row.
    list->setInnerContainerSize({480, std::max(600.0f, rowsHeight)});
    list->innerContainer()->doLayout();   // the rows' places now, not first at drawing
    // Comes after the final size and the layout, since the top position depends on both.
    list->jumpToTop();

    Button* close = Button::create("closeBtn.png", "closeBtn.png", "closeBtn.png", TextureSource::Frame);
    if (close) {
        close->setTouchEnabled(true);
        close->setPosition({430, panelAt.y + p.height / 2 - 10});
        close->setTouchListener(Callback<Widget*, WidgetTouch>(this, static_cast<void (ChapterStrengthLayer::*)(Widget*, WidgetTouch)>(&ChapterStrengthLayer::closeCallBackHandler)));
        layout->addChild(close);
        closeButton = close;
    }
    Button* pick = Button::create("menubg.png", "menubg.png", "", TextureSource::Frame);
    if (pick) {
        pick->setTouchEnabled(true);
        pick->setPosition({w / 2 + 170, origin.y + 80});
        pick->setTouchListener(makeCallback(this, &ChapterStrengthLayer::selectChapterCallBack));
        layout->addChild(pick);
        if (Sprite* card = Sprite::createWithFrameName("card.png")) {
            card->setPosition({w / 2 + 170, origin.y + 80});
            layout->addChild(card);
        }
    }
}

// The row's pictures are placed about the button's centre; the button fills its row.
Layout* ChapterStrengthLayer::createListItemView(int index, const StrengthItem& item) {
    const bool offered = isOffered(smallId, item);
    const char* picture = offered ? "blueBg.png" : "blueBg_d.png";
    Button* button = Button::create(picture, picture, picture, TextureSource::Frame);
    if (!button) return nullptr;
    const Size b = button->contentSize();
    Layout* row = Layout::create({b.width + 20, b.height});
    // This tag is the item's place in the configured list, while the tag of the box further down
    // is the item's own id; the two must not be mixed up.
    button->setTag(index);
    button->setTouchEnabled(true);
    button->setPosition({row->contentSize().width / 2, row->contentSize().height / 2});   // centred in its row
    button->setTouchListener(makeCallback(this, &ChapterStrengthLayer::strengthCallBack));
    row->addChild(button);
    // Locked rows are kept as well, so getRowButton's index follows the configured order as long
    // as each earlier button could be made.
    rowButtons.push_back(button);

    // Offsets about the button's centre; hh is half its height.
    const float cx = b.width / 2, hh = b.height / 2;
    // Heights count from the button's lower edge. With a button 100 high hh is 50, so the coin and
    // price sit at 77, the box at 61 and the description at 49. Without the frame picture x stays
    // 0.
    Vec2 goldAt{0, hh + hh - 39 + 16};
    if (Sprite* frame = Sprite::createWithFrameName("propbg.png")) {
        frame->setPosition({cx - 125, hh + hh - 35});
        button->addChild(frame);
        if (Sprite* icon = Sprite::createWithFrameName(std::to_string(item.bubbleType) + ".png")) {
            const Size f = frame->contentSize();
            icon->setPosition({f.width / 2, f.height / 2});
            frame->addChild(icon, 1, kIconTag);   // over the frame, whose middle is not see-through
        }
        goldAt.x = frame->position().x + frame->contentSize().width - 5;
    }
    float goldWidth = 0;
    if (Sprite* gold = Sprite::createWithFrameName("gold.png")) {
        gold->setPosition(goldAt);
        goldWidth = gold->contentSize().width;
        button->addChild(gold);
    }
    if (NumberLabelSprite* price = NumberLabelSprite::create(resText("ct"), "gkf_%d.png", item.gold, 0)) {
        price->setPosition({goldAt.x + goldWidth / 2 + 30, goldAt.y});
        button->addChild(price);
    }
    // The description starts under the coin, on one line, shrunk to end before the box.
    const float textX = goldAt.x - goldWidth / 2;
    // The box's centre is at goldAt.x + 200, and the text stops 40 before it. With a coin 30 wide
    // the text starts 15 left of the coin's centre and gets 175; a label 250 wide is then scaled
    // by 0.7.
    const float textWidth = std::max(60.0f, goldAt.x + 200 - 40 - textX);
    if (Label* text = Label::create(item.strDescription, resText("frankfurter"), kDescriptionFontSize)) {
        text->setColor(kDescriptionColor);
        text->setAlignment(TextAlign::Left);
        // Anchored at its left edge, so shrinking the label leaves its start under the coin.
        text->setAnchorPoint({0, 0.5f});
        text->setPosition({textX, hh + hh - 39 - 12});
        const float width = text->contentSize().width;
        if (width > textWidth) text->setScale(textWidth / width);
        button->addChild(text);
    }
    CheckBox* box = CheckBox::create("selectbg.png", "selectbg.png", "yes.png", "suo.png", "suo.png", TextureSource::Frame);
    if (box) {
        box->setTouchEnabled(true);
        // checkBoxCallBack finds the booster by this id, and getCheckBox finds the box by the id
        // together with the name set below.
        box->setTag(item.Item);
        box->setScale(1.2f);
        box->setName(kCheckBoxName);
        box->setPosition({goldAt.x + 200, hh + hh - 39});
        button->addChild(box);
    }
    if (!offered) {
        // Locked: the box shows the lock and takes no touch, so it cannot be ticked.
        if (box) {
            box->setBright(false);
            box->setTouchEnabled(false);
        }
        // The row's button is shut as well, since its tap would otherwise tick the box through
        // strengthCallBack. Returning here also leaves out the box's listener and the hint.
        button->setTouchEnabled(false);
        return row;
    }
    if (box) box->setEventListener(makeCallback(this, &ChapterStrengthLayer::checkBoxCallBack));
    // Each place in the list has its own hint number, so index 2 uses kFirstBoosterHint + 2, and
    // reordering the configured boosters changes which hint belongs to which. The hint is recorded
    // as seen as soon as it is built, whereas the start button's hint waits for a press.
    const int hint = kFirstBoosterHint + index;
    WriteData* data = WriteData::instance();
    if (isNewAt(smallId, item) && !data->isPrompt(hint)) {
        data->addPrompt(hint, true);
        // Hung on the row and not on the button, which is where checkBoxCallBack looks when it
        // removes the hint.
        TweenUtil::showFreshGuide(row, hint, 0, 0);
    }
    return row;
}

// Searches the rows of the current list, locked ones included; an item without a box there gives
// null.
CheckBox* ChapterStrengthLayer::getCheckBox(int itemId) const {
    for (Widget* button : rowButtons)
        for (Node* child : button->children())
            if (child->name() == kCheckBoxName && child->tag() == itemId) return dynamic_cast<CheckBox*>(child);
    return nullptr;
}

Widget* ChapterStrengthLayer::getRowButton(int index) const {
    if (index < 0 || index >= int(rowButtons.size())) return nullptr;
    return rowButtons[std::size_t(index)];
}

void ChapterStrengthLayer::strengthCallBack(Widget* sender, WidgetTouch event) {
    if (event != WidgetTouch::Ended || !sender || hasAnswered()) return;
    for (Node* child : sender->children()) {
        if (child->name() != kCheckBoxName) continue;
        CheckBox* box = dynamic_cast<CheckBox*>(child);
        if (!box) return;
        // The row's tap changes the box as a tap on the box itself would.
        const bool select = !box->isSelected();
        box->setSelected(select);
        // Holding and releasing gold both happen in the box's handler, so changing the tick
        // without this call would leave gold and boosters out of step with what is shown.
        checkBoxCallBack(box, select ? CheckBoxEvent::Selected : CheckBoxEvent::Unselected);
        return;
    }
}

void ChapterStrengthLayer::showMessage(const std::string& text) {
    TweenUtil::floatMsg(this, {240, 240}, text, "res/bg/fresh_bg.png", kMessageTag, kMessageTime, kMessageFontSize,
                        kMessageColor, kMessageOutline);
}

void ChapterStrengthLayer::checkBoxCallBack(CheckBox* box, CheckBoxEvent event) {
    if (!box) return;
    if (hasAnswered()) {   // started or closing: the choice is made, the box goes back
        box->setSelected(event != CheckBoxEvent::Selected);
        return;
    }
    GameAudioEngine::sharedEngine()->soundSelect();
    // buyPropProcess receives just an item id, and this is how it finds the box to untick when the
    // gold is short.
    lastBox = box;
    box->stopAllActions();
    Node* button = box->parent();
    if (button) {
        button->stopAllActions();
        // An action stopped halfway can leave the button at another size, so the scale is put
        // back.
        button->setScale(1);
        if (Node* row = button->parent(); row && row->childByTag(kHintTag)) {
            row->removeChildByTag(kHintTag);
            row->removeChildByTag(kHintTextTag);
        }
    }
    const StrengthItem* item = StrengthData::sharedStaticData()->getStrengthItemByItem(box->tag());
    if (!item) return;
    if (event == CheckBoxEvent::Selected) {
        // Ticked first; buyPropProcess takes the tick away again if the gold does not suffice.
        box->setSelected(true);
        buyPropProcess(item->Item);
        return;
    }
    showMessage(fillTexts(resText("strenthCancel"), {displayName(item->bubbleType)}));
    box->setSelected(false);
    StrengthData::sharedStaticData()->clearStrengthEffect(item->Item);
    // Keeps goldSpent equal to the price of what is ticked: with boosters at 120 and 80 it is 200,
    // and unticking the second leaves 120 for close to release.
    goldSpent -= item->gold;
    WriteData::instance()->releaseGold(item->gold);
}

bool ChapterStrengthLayer::buyPropProcess(int itemId) {
    const StrengthItem* item = StrengthData::sharedStaticData()->getStrengthItemByItem(itemId);
    if (!item) return false;
    WriteData* data = WriteData::instance();
    // A price equal to the gold in hand is accepted. The test comes before anything is held or
    // switched on, so a refusal has just the tick to undo.
    if (data->x_gold < item->gold) {
        if (lastBox) lastBox->setSelected(false);
        Notice::show(Notice::notEnoughGold());
        return false;
    }
    data->holdGold(item->gold);
    StrengthData::sharedStaticData()->strengthBubble(static_cast<BubbleType>(item->bubbleType));
    goldSpent += item->gold;
    // The text is trimmed in a copy, so the shared item keeps its own.
    std::string description = item->strDescription;
    StringUtil::trim(description);
    showMessage(fillTexts(resText("strenth"), {displayName(item->bubbleType), description}));
    return true;
}

void ChapterStrengthLayer::addStartBtn() {
    // Each entry comes through here, so the earlier button goes before a new one is added.
    if (startGroup) startGroup->removeFromParent();
    startGroup = WidgetGroup::create(kGroupPriority);
    addChild(startGroup);
    const Vec2 origin = Director::instance().visibleOrigin();
    Button* button = Button::create("startBtnBg.png", "startBtnBg.png", "", TextureSource::Frame);
    if (!button) return;
    button->setTouchEnabled(true);
    button->setPosition({session->getScreenWidth() / 2, origin.y + 50});
    button->setTouchListener(makeCallback(this, &ChapterStrengthLayer::startCallBack));
    startGroup->addChild(button);
    startButton = button;
    const Size b = button->contentSize();
    if (Sprite* label = Sprite::createWithFrameName("start_game.png")) {
        label->setPosition({b.width / 2, b.height / 2});
        button->addChild(label);
    }
    if (!WriteData::instance()->isPrompt(kStartHint) && !button->childByTag(kHintTag))
        TweenUtil::showFreshGuide(button, kStartHint, 0, 0);
}

// The start acts on the finger going down, once.
void ChapterStrengthLayer::startCallBack(Widget* sender, WidgetTouch event) {
    if (event != WidgetTouch::Began || hasAnswered() || !sender) return;
    if (sender->childByTag(kHintTag)) {
        sender->removeChildByTag(kHintTag);
        sender->removeChildByTag(kHintTextTag);
        // Recorded before the lives are checked, so the hint counts as seen even when the start is
        // then refused.
        WriteData::instance()->addPrompt(kStartHint, true);
    }
    startGameConfirm();
}

void ChapterStrengthLayer::startGameConfirm() {
    // Checked before startGame takes the answer: a player without lives can still change the
    // boosters or close the dialog.
    if (WriteData::instance()->x_HP <= 0) {
        Notice::show(Notice::noLives());
        return;
    }
    GameAudioEngine::sharedEngine()->soundMenu1();
    startGame();
}

// Play and close share the dialog's one answer: a level started keeps its boosters, a dialog
// closing gives its gold back, never both.
void ChapterStrengthLayer::startGame() {
    if (!takeAnswer()) return;
    // From here on close, the destructor and EnterSmallChapter leave the gold alone, because it
    // belongs to the started level.
    starting = true;
    // The ticked boosters are the level's now: their gold leaves the file with the life.
    WriteData* data = WriteData::instance();
    data->spendHeldGold(false);
    // The boosters' gold is spent even when the life cannot be deducted, and the level still
    // starts. That branch asks for a save itself, so the spending is written all the same.
    if (!data->updateHP(-1, true)) {
        logLine("deduct HP error");
        data->saveSoon();
    }
    TweenUtil::reduceHpEffect(this, {session->getScreenWidth() / 2, session->getScreenHeight() / 2 + 100},
                              makeCallback(this, &ChapterStrengthLayer::startGameCallBack), 0);
}

// The boosters stay chosen and the gold stays spent: they are the level's now.
void ChapterStrengthLayer::startGameCallBack() {
    ChapterSceneManager* manager = ChapterSceneManager::instance();
    // With the scene unregistered, the way back from the level builds a new chapter scene and does
    // not pop to the one beneath.
    manager->setChapterScene(nullptr);
    manager->setISShowSelSmallChapter(false);
    if (GameScene* level = GameScene::create()) Director::instance().pushScene(level);
}

void ChapterStrengthLayer::closeCallBackHandler(Widget*, WidgetTouch event) {
    // The answer is taken before the shrinking begins, so the start button does nothing while it
    // runs. The dialog is taken down afterwards by close, the effect's callback.
    if (event != WidgetTouch::Ended || !takeAnswer()) return;
    GameAudioEngine::sharedEngine()->soundMenu1();
    TweenUtil::toScaleOut(this, 0.3f, 1.1f, 0.4f, 0.1f, makeCallback(this, &ChapterStrengthLayer::close));
}

void ChapterStrengthLayer::close() {
    const int refund = goldSpent;
    // Zeroed before the dialog is removed, because the removal may lead to the destructor, which
    // would otherwise release the same gold a second time.
    goldSpent = 0;
    if (refund != 0 && !starting) WriteData::instance()->releaseGold(refund);
    StrengthData::sharedStaticData()->clearStrengthEffect();
    // Looked up before the removal, since the way to the scene goes through parent().
    ChapterScene* scene = chapterScene();
    PopLayerFactory::removePopUp(this);
    // The scene is told only while it still points at this dialog, so that another booster dialog
    // it may hold is not forgotten.
    if (scene && scene->getStrengthLayer() == this) scene->strendthWindowClosed();
}

// The dialog hosts sit on the scene: the dialog's parent's parent, or its parent.
ChapterScene* ChapterStrengthLayer::chapterScene() const {
    Node* holder = parent() && parent()->parent() ? parent()->parent() : parent();
    return dynamic_cast<ChapterScene*>(holder);
}

void ChapterStrengthLayer::selectChapterCallBack(Widget*, WidgetTouch event) {
    if (event != WidgetTouch::Ended) return;
    GameAudioEngine::sharedEngine()->soundMenu1();
    // One picker at a time: while it is open, a further tap just plays the sound.
    if (!picker) buildPicker();
}

void ChapterStrengthLayer::buildPicker() {
    const float w = session->getScreenWidth(), h = session->getScreenHeight();
    picker = Layout::create();
    picker->setTouchEnabled(false);
    picker->setAnchorPoint({0.5f, 0.5f});
    picker->setPosition({w / 2 - 240, h / 2 - 20});
    mainGroup->addChild(picker, 10);
    NineSlice* panel = NineSlice::create("res/bg/qhbg.png");
    if (!panel) return;
    const Size p{380, 440};
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPreferredSize(p);
    panel->setPosition({w / 2, picker->contentSize().height / 2});
    picker->addChild(panel);
    if (Sprite* title = Sprite::createWithFrameName("sjgk.png")) {
        title->setPosition({p.width / 2, p.height - 10});
        panel->addChild(title);
    }
    if (const ChapterData* chapter = ChapterDataToJson::Instance()->getChapterData(chapterId)) {
        const std::vector<SubChapterData>& levels = chapter->subChapters;
        // Rows and columns are counted as in the grid, 120 apart. With the panel taken as 440
        // high, the first row lies 220 - 80 - 20 = 120 above its centre. Index 5 has column 2 and
        // row 1, so its x is 240 + 122 = 362 and its y is the panel's centre.
        for (int i = int(levels.size()) - 1; i >= 0; --i) {
            const int id = levels[std::size_t(i)].smallID;
            const Vec2 at{float(i % 3) * 120 + 122,
                          panel->position().y + p.height / 2 - 80 - (p.height - 420) - float(i / 3) * 120};
            if (UIGameMenuButton* card = ChapterLayer::createLevelCard(
                    id, i % 3, at, 5, makeCallback(this, &ChapterStrengthLayer::chapterCallBack)))
                picker->addChild(card);
        }
    }
    Button* close = Button::create("closeBtn.png", "closeBtn.png", "closeBtn.png", TextureSource::Frame);
    if (close) {
        close->setTouchEnabled(true);
        close->setPosition({410, panel->position().y + p.height / 2 - 10});
        close->setTouchListener(makeCallback(this, &ChapterStrengthLayer::closeChapterCallBackHandler));
        picker->addChild(close);
    }
}

void ChapterStrengthLayer::chapterCallBack(Widget* sender, WidgetTouch event) {
    if (event != WidgetTouch::Ended || !sender) return;
    GameAudioEngine::sharedEngine()->soundMenu1();
    // Stored before the new window opens, because the next dialog takes its level from the
    // session.
    session->setSelectedSmallLevel(sender->tag());
    // Fetched while this dialog still hangs in the tree. close then gives back the gold of the old
    // level's boosters and takes the dialog down, which must come first because showStrendthWindow
    // does nothing while one is up.
    ChapterScene* scene = chapterScene();
    retain();   // closing may release the last hold on this dialog
    close();
    if (scene) scene->showStrendthWindow();
    autorelease();
}

void ChapterStrengthLayer::closeChapterCallBackHandler(Widget*, WidgetTouch event) {
    if (event != WidgetTouch::Ended) return;
    GameAudioEngine::sharedEngine()->soundMenu1();
    if (picker) picker->removeFromParent();
    // Cleared so that the next tap on the card button builds the picker again.
    picker = nullptr;
}

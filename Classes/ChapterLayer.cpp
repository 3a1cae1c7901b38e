/*
 * Builds a chapter's level grid and turns taps on it into a level start, the booster dialog or the
 * way home. The grid has to be built before the return button, because the build reads chapterId
 * from the session and the button's hint uses it. A card carries its level id in its tag, and a
 * tap passes that id on through the session before the ChapterScene holding the dialog is asked to
 * act. Going home takes the dialog's one answer here, a start takes it in
 * ChapterScene::startGameConfirm, and opening the boosters leaves it untaken.
 */
#include "ChapterLayer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ChapterDataToJson.h"
#include "ChapterScene.h"
#include "GameAudioEngine.h"
#include "HomeScene.h"
#include "NumberLabelSprite.h"
#include "PopLayerFactory.h"
#include "Session.h"
#include "StarLabelSprite.h"
#include "StaticData.h"
#include "TopLayer.h"
#include "TweenUtil.h"
#include "UIGameMenuButton.h"
#include "Util.h"
#include "WriteData.h"
#include "engine/base/Director.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/NineSlice.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

ChapterLayer* ChapterLayer::create() { return initAndAutorelease(new ChapterLayer()); }

bool ChapterLayer::onCreate() {
    // A dialog already hanging in the tree is refused, as a second run would add another top bar
    // and another set of buttons.
    if (parent()) return false;
    topLayer = TopLayer::create();
    if (topLayer) addChild(topLayer, 100, kTopBarTag);
    refreshChapterGridView();
    returnBtn();
    settingBtn();
    return true;
}

int ChapterLayer::getChapterStarTotal(const ChapterData* chapter) { return chapter ? chapter->requireStarNum : 0; }

// Can be called again: the old group goes with all its children and gridLayout is pointed at a new
// layout, so a card pointer kept from before must not be used afterwards. The return and booster
// buttons sit in groups of their own and stay.
void ChapterLayer::refreshChapterGridView() {
    if (gridGroup) gridGroup->removeFromParent();
    gridGroup = WidgetGroup::create(kGroupPriority);
    addChild(gridGroup);
    Director& director = Director::instance();
    const float w = session->getScreenWidth(), h = session->getScreenHeight();
    const Vec2 origin = director.visibleOrigin();

    gridLayout = Layout::create();
    gridLayout->setBackgroundImage("res/bg/main_bg.jpg", TextureSource::File, false);
    if (Sprite* picture = gridLayout->backgroundImage()) {
        gridLayout->setContentSize(picture->contentSize());
        Util::coverScreen(picture);   // the layout keeps the picture's own size for its places
    }
    gridLayout->setTouchEnabled(false);
    gridLayout->setAnchorPoint({0.5f, 0.5f});
    gridLayout->setPosition({w / 2, h / 2});
    gridGroup->addChild(gridLayout);

    chapterId = session->getSelectedLargeLevel();
    ChapterDataToJson* table = ChapterDataToJson::Instance();
    const ChapterData* chapter = table->getChapterData(chapterId);

    NineSlice* panel = NineSlice::create("res/bg/qhbg.png");
    if (!panel) return;
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPreferredSize({452, 530});   // the cards' outer edges stay inside its frame
    panel->setPosition({w / 2, gridLayout->contentSize().height / 2});
    gridLayout->addChild(panel);
    const Size p = panel->contentSize();
    if (Sprite* title = Sprite::createWithFrameName("sjgk.png")) {
        title->setPosition({p.width / 2, p.height - 10});
        panel->addChild(title);
    }

    WriteData* data = WriteData::instance();
    const std::string charset = StaticData::sharedStaticData()->stringFromKey("ct");
    if (chapter) {
        const std::vector<SubChapterData>& levels = chapter->subChapters;
        // Cards go in from the last level to the first, three to a row. With the panel 530 high,
        // index 4 has column 1 and row 1: x is 150 + 92 = 242, and y is 265 - 20 - 110 - 140,
        // which is 5 below the panel's centre.
        for (int i = int(levels.size()) - 1; i >= 0; --i) {
            const int id = levels[std::size_t(i)].smallID;
            const Vec2 at{float(i % 3) * 150 + 92,
                          panel->position().y + p.height / 2 - 20 - (p.height - 420) - float(i / 3) * 140};
            if (UIGameMenuButton* card =
                    createLevelCard(id, i % 3, at, 0, makeCallback(this, &ChapterLayer::chapterCallBack)))
                gridLayout->addChild(card);
        }
    }

    // The chapter's star line: stars held here, and what the next chapter asks for.
    const float lineY = origin.y + 100;
    const float px = panel->position().x;
    if (Sprite* back = Sprite::createWithFrameName("gkbj.png")) {
        back->setPosition({px + 10, lineY});
        gridLayout->addChild(back);
    }
    const float starX = px - 80;
    if (Sprite* star = Sprite::createWithFrameName("Star.png")) {
        star->setPosition({starX, lineY});
        gridLayout->addChild(star);
    }
    if (NumberLabelSprite* held = NumberLabelSprite::create(charset, "maxid_%d.png", data->countMaxLevStar(chapterId), 0)) {
        held->setPosition({starX + 47, lineY});
        gridLayout->addChild(held);
    }
    if (Sprite* line = Sprite::createWithFrameName("xg.png")) {
        line->setPosition({starX + 90, lineY});
        gridLayout->addChild(line);
    }
    const ChapterData* next = table->getChapterData(chapterId + 1);
    // Without a following chapter this one's own requirement is shown; with neither in the table,
    // null gives 0.
    const int required = getChapterStarTotal(next ? next : chapter);
    if (NumberLabelSprite* need = NumberLabelSprite::create(charset, "maxid_%d.png", required, 0)) {
        need->setPosition({starX + 135, lineY});
        gridLayout->addChild(need);
    }
}

UIGameMenuButton* ChapterLayer::createLevelCard(int id, int column, Vec2 at, float starsY,
                                               Callback<Widget*, WidgetTouch> listener) {
    WriteData* data = WriteData::instance();
    const int furthest = data->x_maxActiveLevelID;
    // The furthest level itself is open: with furthest at 12, card 12 can be tapped and card 13 is
    // locked.
    const bool locked = id > furthest;
    const char* picture = locked ? "cardBg_d.png" : "cardBg.png";
    UIGameMenuButton* card = Util::createUIMenu(picture, picture, picture, listener, TextureSource::Frame);
    if (!card) return nullptr;
    card->setTag(id);
    card->setPosition(at);
    // The offset is 0, -90 or -180 for columns 0, 1 and 2. Building the card does not record the
    // hint as seen; the tap handled in ChapterLayer::chapterCallBack does.
    if (id == furthest && !data->isPrompt(kCardHint) && !card->childByTag(kHintTag))
        TweenUtil::showFreshGuide(card, kCardHint, float(column) * -90, 0);
    // A locked card loses the listener it was created with as well as its touch.
    if (locked) {
        card->setTouchListener({});
        card->setTouchEnabled(false);
    }
    const std::string charset = StaticData::sharedStaticData()->stringFromKey("ct");
    const Size c = card->contentSize();
    if (NumberLabelSprite* number = NumberLabelSprite::create(charset, "id_%d.png", id, 0)) {
        number->setPosition({c.width / 2 - 50 - (id > 9 ? 3.0f : 0.0f), c.height / 2 - 50});
        card->addChild(number);
    }
    // The three slots stand in the middle of the row's base picture, so the row is centred.
    int slotsOffset = 0;
    // A base 120 wide with slots 30 wide leaves 30 over, so the offset is 15. Slots wider than the
    // base give 0, and so does a picture that is not found.
    if (Texture* base = TextureCache::instance().get(charset))
        if (SpriteFrame* slot = SpriteFrameCache::instance().frame("Star_s.png"))
            slotsOffset = std::max(0, int((float(base->width()) - 3 * slot->originalSize().width) / 2));
    if (StarLabelSprite* stars = StarLabelSprite::create(charset, 3, "Star_s.png", "Star_s_kong.png", slotsOffset)) {
        stars->setPosition({c.width / 2, starsY});   // centred on the card's lower edge
        const smallChapterInfo* info = data->getsmallChapterInfo(id);
        stars->setValue(info ? info->m_maxStarNum : 0, false);
        card->addChild(stars);
    }
    TweenUtil::toJump(card, 1, at, 8, 2);
    return card;
}

// Finds a card by the level id in its tag, among the direct children of gridLayout. This depends
// on the cards being hung on the layout and not on the panel. A child with the same tag that is no
// Widget is passed over, and an id without a card gives null.
Widget* ChapterLayer::getCard(int smallId) const {
    if (!gridLayout) return nullptr;
    for (Node* child : gridLayout->children())
        if (child->tag() == smallId)
            if (Widget* card = dynamic_cast<Widget*>(child)) return card;
    return nullptr;
}

void ChapterLayer::returnBtn() {
    const Vec2 origin = Director::instance().visibleOrigin();
    WidgetGroup* group = WidgetGroup::create(kGroupPriority);
    addChild(group);
    Button* button = Button::create("returnBtn.png", "returnBtn.png", "returnBtn.png", TextureSource::Frame);
    if (!button) return;
    button->setTouchEnabled(true);
    button->setAnchorPoint({0, 0});
    button->setPosition({30, origin.y + 20});
    button->setTouchListener(makeCallback(this, &ChapterLayer::returnCallBack));
    group->addChild(button);
    returnButton = button;
    // Shown every time a grid of a fully unlocked chapter is built; never marked as shown.
    const ChapterData* chapter = ChapterDataToJson::Instance()->getChapterData(chapterId);
    // The last entry stands for the whole chapter, which needs the levels listed in ascending
    // order. The test for an empty list comes first because back() on an empty vector is
    // undefined.
    if (chapter && !chapter->subChapters.empty() &&
        chapter->subChapters.back().smallID <= WriteData::instance()->x_maxActiveLevelID)
        TweenUtil::showFreshGuide(button, kReturnHint, 0, 0);
}

void ChapterLayer::settingBtn() {
    const Vec2 origin = Director::instance().visibleOrigin();
    WidgetGroup* group = WidgetGroup::create(kGroupPriority);
    addChild(group);
    Button* button = Button::create("strengthBtn.png", "strengthBtn.png", "", TextureSource::Frame);
    if (!button) return;
    button->setTouchEnabled(true);
    button->setAnchorPoint({0, 0});
    button->setPosition({session->getScreenWidth() * 3 / 4 + 10, origin.y + 20});
    button->setTouchListener(makeCallback(this, &ChapterLayer::strengthCallBack));
    group->addChild(button);
    strengthButton = button;
}

void ChapterLayer::returnCallBack(Widget*, WidgetTouch event) {
    // The event is tested first, so that the start of a press does not use up the answer.
    if (event != WidgetTouch::Ended || !takeAnswer()) return;
    GameAudioEngine::sharedEngine()->soundMenu1();
    retain();   // the removal may release the last hold on this dialog
    PopLayerFactory::removePopUp(this);
    if (HomeScene* home = HomeScene::create())
        Director::instance().replaceScene(PageTurnTransition::create(kPageTurnTime, home, true));
    autorelease();
}

void ChapterLayer::strengthCallBack(Widget*, WidgetTouch event) {
    // The answer is looked at but not taken, so the grid can still be used once the booster dialog
    // has closed.
    if (event != WidgetTouch::Ended || hasAnswered()) return;   // the grid is on its way out
    GameAudioEngine::sharedEngine()->soundMenu1();
    WriteData* data = WriteData::instance();
    const int furthest = data->x_maxActiveLevelID;
    int level = furthest;
    if (const maxChapterInfo* chapter = data->getMaxLevInfo(chapterId)) {
        // Walks the chapter's records from the end to the last one already unlocked. With records
        // 10 to 18, furthest 14 gives 14 and furthest 25 gives 18. When no record fits, the
        // furthest level itself is used.
        for (auto it = chapter->x_smallChapterInfo.rbegin(); it != chapter->x_smallChapterInfo.rend(); ++it) {
            if (it->m_chapterID <= furthest) {
                level = it->m_chapterID;
                break;
            }
        }
    }
    session->setSelectedSmallLevel(level);
    // The scene is two steps up, past the dialog host, or one step when the parent has no parent
    // of its own.
    Node* holder = parent() && parent()->parent() ? parent()->parent() : parent();
    if (ChapterScene* scene = dynamic_cast<ChapterScene*>(holder)) scene->showStrendthWindow();
}

// A started level is the grid's one answer: later taps on cards (or its other buttons) do
// nothing, so quick taps take one life and start one level.
void ChapterLayer::chapterCallBack(Widget* sender, WidgetTouch event) {
    // The answer is only looked at here: startGameConfirm takes it and would refuse the start if
    // it were already gone. Without lives nothing is taken, and the cards stay usable.
    if (event != WidgetTouch::Ended || !sender || hasAnswered()) return;
    if (sender->childByTag(kHintTag)) {
        sender->removeChildByTag(kHintTag);
        sender->removeChildByTag(kHintTextTag);
        WriteData::instance()->addPrompt(kCardHint, true);
    }
    GameAudioEngine::sharedEngine()->soundMenu1();
    session->setSelectedSmallLevel(sender->tag());
    Node* holder = parent() && parent()->parent() ? parent()->parent() : parent();
    if (ChapterScene* scene = dynamic_cast<ChapterScene*>(holder)) scene->startGameConfirm();   // takes the answer
}

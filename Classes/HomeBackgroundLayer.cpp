/*
 * Shows the map of chapters as one scrollable picture with a button for each chapter, and leads
 * from a tap into the chapter. init() builds the map before the buttons, which are added to it;
 * onEnter() then refreshes their locked, open or current look and scrolls to the active chapter. A
 * tap has to pass two gates: the chapter may not lie beyond the active one, and its star
 * requirement must be met unless it was opened before. If stars are missing, a notice appears, and
 * closing it leads to the previous chapter.
 */
#include "HomeBackgroundLayer.h"

#include <string>

#include "ChapterDataToJson.h"
#include "ChapterScene.h"
#include "ChapterSceneManager.h"
#include "GameAudioEngine.h"
#include "NotEnoughStarDialog.h"
#include "NumberLabelSprite.h"
#include "PopLayerFactory.h"
#include "Session.h"
#include "StaticData.h"
#include "TweenUtil.h"
#include "WriteData.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"

namespace {
constexpr unsigned char kLockedLabelOpacity = 90;
constexpr float kMarkerJumpTime = 100;   // seconds for 60 jumps
constexpr float kMarkerJumpHeight = 30;
constexpr int kMarkerJumps = 60;
}  // namespace

HomeBackgroundLayer* HomeBackgroundLayer::create() { return initAndAutorelease(new HomeBackgroundLayer()); }

bool HomeBackgroundLayer::init() {
    if (!BaseLayer::init()) return false;
    // No chapter is expected under -1, so the first onEnter() does scroll to the active one.
    lastScrolledChapter = -1;
    lastTappedChapter = -1;
    addBackGroundImage();
    addChapter();
    return true;
}

void HomeBackgroundLayer::onEnter() {
    BaseLayer::onEnter();
    updateChapterStatus();
    scrollMapToCurrentChapter();
}

void HomeBackgroundLayer::onExit() {
    // Kept for the next onEnter(), which puts the map back where the player left it.
    if (scrollView) savedOffset = scrollView->innerContainerPosition();
    BaseLayer::onExit();
}

void HomeBackgroundLayer::addBackGroundImage() {
    map = Layout::create();
    map->setBackgroundImage("res/bg/map_bg.jpg", TextureSource::File, false);
    // The scroll range below is taken from this size, so the picture alone decides how far the map
    // can move.
    if (Sprite* picture = map->backgroundImage()) map->setContentSize(picture->contentSize());
    map->setTouchEnabled(false);

    scrollView = ScrollView::create({gameState_->getScreenWidth(), gameState_->getScreenHeight()});
    scrollView->setBounceEnabled(false);
    scrollView->setInnerContainerSize(map->contentSize());
    scrollView->addChild(map);
    savedOffset = scrollView->innerContainerPosition();
    WidgetGroup* group = WidgetGroup::create();
    group->addChild(scrollView);
    addChild(group);
}

void HomeBackgroundLayer::addChapter() {
    std::vector<ChapterData>& chapters = ChapterDataToJson::Instance()->getChapterDataArray();
    const std::string charset = StaticData::sharedStaticData()->stringFromKey("ct");
    // Runs from the last chapter to the first, so positions in chapterButtons do not follow
    // chapter numbers; look buttons up by their tag.
    for (auto it = chapters.rbegin(); it != chapters.rend(); ++it) {
        Button* button = Button::create("chapter.png", "chapter.png", "chapter_d.png", TextureSource::Frame);
        // Skips the label too, which keeps the two lists the same length.
        if (!button) continue;
        button->setTouchEnabled(true);
        button->setPosition({it->x, it->y});
        button->setTag(it->largeID);
        map->addChild(button);
        NumberLabelSprite* label = NumberLabelSprite::create(charset, "maxid_%d.png", it->largeID, 9);
        if (label) {
            const Size size = button->contentSize();
            label->setPosition({size.width / 2 - 42, size.height / 2 - 20});
            button->addChild(label);
        }
        chapterButtons.push_back(button);
        // Stored even when null, so that index i means the same chapter in both lists; users have
        // to check the label.
        chapterLabels.push_back(label);
    }
}

void HomeBackgroundLayer::updateChapterStatus() {
    WriteData* data = WriteData::instance();
    const int active = data->getActiveLargeLevelID();
    for (std::size_t i = 0; i < chapterButtons.size(); ++i) {
        Button* button = chapterButtons[i];
        NumberLabelSprite* label = chapterLabels[i];
        const int id = button->tag();
        if (id > active) {
            if (label) label->setOpacity(kLockedLabelOpacity);
            button->setBright(false);
            // The empty listener matters when a button had one before: a locked chapter must not
            // react to taps.
            button->setTouchListener({});
            button->removeChildByTag(kMarkerTag);
            continue;
        }
        if (label) label->setOpacity(255);
        button->setBright(true);
        button->setTouchListener(makeCallback(this, &HomeBackgroundLayer::btnCallBack));
        // Only the active chapter carries the marker, so one left from an earlier visit is taken
        // off here.
        if (id != active) {
            button->removeChildByTag(kMarkerTag);
            continue;
        }
        // This method runs on every onEnter(), and the tag check keeps a second marker from being
        // added.
        if (!button->childByTag(kMarkerTag)) {
            if (Sprite* marker = Sprite::createWithFrameName("chapter_jt.png")) {
                marker->setPosition({0, 56});
                button->addChild(marker, 100, kMarkerTag);
                // 60 jumps in 100 seconds make about 1.7 seconds each, 30 units high, repeated
                // without end.
                marker->runAction(Forever::create(JumpBy::create(kMarkerJumpTime, {0, 0}, kMarkerJumpHeight, kMarkerJumps)));
            }
            // The hint is offered until btnCallBack records it as seen.
            if (!data->isPrompt(kHintId) && !button->childByTag(kHintTag)) {
                const float x = button->position().x;
                // Shifts the hint by the button's place on the map: at x = 100 it moves 20 to the
                // right, at 350 it moves 100 to the left, and between 200 and 300 it stays.
                const float dx = x < 200 ? 20.0f : (x > 300 ? -100.0f : 0.0f);
                TweenUtil::showFreshGuide(button, kHintId, dx, 0);
            }
        }
    }
}

bool HomeBackgroundLayer::targetPercent(int active, float& percent) const {
    const int count = int(ChapterDataToJson::Instance()->getChapterDataArray().size());
    // The first chapter lies at the 100 % end of the scroll range and the last at 0 %, so neither
    // needs its button's position.
    if (active <= 1) {
        percent = 100;
        return true;
    }
    if (active >= count) {
        percent = 0;
        return true;
    }
    Button* button = getChapterButton(active);
    if (!button || !scrollView) return false;
    const float innerHeight = scrollView->innerContainerSize().height;
    // A higher button gives a smaller percentage: at y = 1100 with a height of 100 on a map 4000
    // high, it is 100 - 1000 / 4000 * 100 = 75.
    percent = 100 - (button->position().y - button->contentSize().height) / innerHeight * 100;
    return true;
}

void HomeBackgroundLayer::scrollMapToCurrentChapter() {
    if (!scrollView) return;
    scrollView->setInnerContainerPosition(savedOffset);
    const int active = WriteData::instance()->getActiveLargeLevelID();
    // The animated scroll runs only when the active chapter has changed; otherwise the restored
    // offset stands.
    if (lastScrolledChapter == active) return;
    lastScrolledChapter = active;
    float percent = 0;
    if (targetPercent(active, percent)) scrollView->scrollToPercentVertical(percent, kScrollTime, false);
}

Button* HomeBackgroundLayer::getChapterButton(int chapterId) const {
    for (Button* button : chapterButtons)
        if (button->tag() == chapterId) return button;
    return nullptr;
}

NumberLabelSprite* HomeBackgroundLayer::getChapterLabel(int chapterId) const {
    for (std::size_t i = 0; i < chapterButtons.size(); ++i)
        if (chapterButtons[i]->tag() == chapterId) return chapterLabels[i];
    return nullptr;
}

void HomeBackgroundLayer::btnCallBack(Widget* sender, WidgetTouch event) {
    // Acts only when the touch is released on the button, not on its earlier events.
    if (event != WidgetTouch::Ended || !sender) return;
    if (Node* hint = sender->childByTag(kHintTag)) {
        hint->removeFromParent();
        // Recorded on the first tap, so updateChapterStatus does not show the hint again.
        WriteData::instance()->addPrompt(kHintId, true);
    }
    const int chapter = sender->tag();
    lastTappedChapter = chapter;
    if (chapter > WriteData::instance()->getActiveLargeLevelID()) return;
    gameState_->setSelectedLargeLevel(chapter);
    const ChapterData* record = ChapterDataToJson::Instance()->getChapterData(chapter);
    // A chapter without levels can't be entered, and the tap ends here without a sound.
    if (!record || record->subChapters.empty()) return;
    GameAudioEngine::sharedEngine()->soundMenu1();
    enterChapterSence(chapter);
}

void HomeBackgroundLayer::enterChapterSence(int chapter) {
    WriteData* data = WriteData::instance();
    const ChapterData* record = ChapterDataToJson::Instance()->getChapterData(chapter);
    const int required = record ? record->requireStarNum : 0;
    const int held = data->countMaxLevStar(chapter - 1);
    // Any one of three is enough: no requirement, opened earlier, or enough stars. With 30
    // required and 24 held, a chapter not yet opened is refused and the notice says 6 are missing.
    if (required < 1 || data->getOpenLargeID() >= chapter || held >= required) {
        // Once recorded as open, the chapter no longer depends on the star count.
        if (data->getOpenLargeID() < chapter) data->updateOpenLargeLevelID(chapter, false, true);
        if (scrollView) savedOffset = scrollView->innerContainerPosition();
        gameState_->setSelectedLargeLevel(chapter);
        if (ChapterScene* scene = ChapterScene::create())
            Director::instance().replaceScene(PageTurnTransition::create(kPageTurnTime, scene, false));
        return;
    }
    if (notice && PopLayerFactory::isPopUp(notice)) return;
    notice = NotEnoughStarDialog::create();
    if (!notice) return;
    notice->setStarNum(required - held);
    notice->setCloseCallFunc(this, &HomeBackgroundLayer::returnPreviousChapter);
    PopLayerFactory::addPopUp(this, notice, PopLayerFactory::ModeScaleIn, true, 0.5f, -1000);
}

void HomeBackgroundLayer::returnPreviousChapter() {
    notice = nullptr;
    // The tap had already selected the refused chapter, so one less is the chapter before it:
    // refused at 4, the player arrives in 3.
    gameState_->setSelectedLargeLevel(gameState_->getSelectedLargeLevel() - 1);
    ChapterSceneManager::instance()->setISShowSelSmallChapter(true);
    if (ChapterScene* scene = ChapterScene::create())
        Director::instance().replaceScene(PageTurnTransition::create(kPageTurnTime, scene, false));
}

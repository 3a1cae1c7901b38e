/*
 * Checks how an alert dialog turns the names given to its setters into a laid-out panel, and what
 * its buttons do when tapped. Each test starts with a new dialog, calls the setters first and then
 * opens it through PopLayerFactory, after which the panel's size and the places of its parts are
 * compared with worked-out numbers. Taps are sent to the screen position of a button, and the
 * Answers object counts the callbacks that come back. Open dialogs are listed in static state, so
 * TearDown closes them before the scene goes.
 */
#include "AlertDialog.h"
#include "KitFixture.h"
#include "PopLayerFactory.h"
#include "engine/audio/AudioService.h"
#include "engine/scene/NineSlice.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

namespace {

// Receives the buttons' callbacks. onYes also asks, at the moment it is called, whether the dialog
// is still open; a check made after the tap could not tell whether the callback or the closing
// came first.
struct Answers {
    int yes = 0, no = 0, later = 0;
    bool openWhenAnswered = false;
    AlertDialog* dialog = nullptr;
    void onYes() {
        ++yes;
        openWhenAnswered = PopLayerFactory::isPopUp(dialog);
    }
    void onNo() { ++no; }
    void onLater() { ++later; }
};

class Alerts : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // Sounds are recorded, so a test can read back which files were played.
        AudioService::instance().useRecorder();
        addPicture("test/panel.png", 60, 60);
        // The positions expected below are worked out from these sizes: image heights 80 and 60,
        // button widths 120, 100 and 80.
        addFrame("icon.png", 200, 80);
        addFrame("content.png", 300, 60);
        addFrame("yes.png", 120, 50);
        addFrame("no.png", 100, 50);
        addFrame("later.png", 80, 50);
        addFrame("closeBtn.png", 40, 40);
        dialog = AlertDialog::create();
        ASSERT_NE(dialog, nullptr);
        answers.dialog = dialog;
    }
    void TearDown() override {
        // Must come before the base TearDown, while the scene holding the dialogs is still there.
        PopLayerFactory::removeAllPopUp();
        KitTest::TearDown();
    }
    // Where a node of the panel is on screen.
    static Vec2 onScreen(Node* node) { return node->parent()->convertToWorldSpace(node->position()); }

    AlertDialog* dialog = nullptr;
    Answers answers;
};

// The heights fit 170 plus 100 for each image and 100 for each button, whatever the pictures' own
// sizes: two images and three buttons give 170 + 200 + 300 = 670.
TEST_F(Alerts, PanelHeightFollowsTheNumberOfImagesAndButtons) {
    struct Case {
        const char* icon;
        const char* content;
        int buttons;
        float height;
    };
    const Case cases[] = {
        {"icon.png", "content.png", 1, 470},
        {nullptr, "content.png", 1, 370},
        {"icon.png", nullptr, 0, 270},
        {"icon.png", "content.png", 3, 670},
    };
    for (const Case& c : cases) {
        AlertDialog* alert = AlertDialog::create();
        alert->setBackground("test/panel.png");
        alert->setMessage(c.icon, c.content);
        // Inside this loop the array hides the fixture's frames() function, so no frames can be
        // run here under that name.
        const char* frames[] = {"yes.png", "no.png", "later.png"};
        if (c.buttons > 0) alert->setPositiveButton(frames[0], Callback<>());
        if (c.buttons > 1) alert->setNegativeButton(frames[1], Callback<>());
        if (c.buttons > 2) alert->setNeutralButton(frames[2], Callback<>());
        // The scale-in starts the dialog at scale 0, but the size and position read below are the
        // panel's own, so no frames have to pass first.
        PopLayerFactory::addPopUp(scene, alert, ModeScaleIn, true, 0.5f, -1000);
        ASSERT_NE(alert->getPanel(), nullptr);
        EXPECT_EQ(alert->getPanel()->contentSize(), Size(400, c.height)) << c.buttons << " buttons";
        // The middle of the 480 x 800 screen.
        EXPECT_EQ(alert->getPanel()->position(), Vec2(240, 400));
        PopLayerFactory::removePopUp(alert);
    }
}

TEST_F(Alerts, TwoImagesOneButtonAndTheCloseButtonAreLaidOutOnThePanel) {
    dialog->setBackground("test/panel.png");
    dialog->setMessage("icon.png", "content.png");
    dialog->setPositiveButton("yes.png", &answers, &Answers::onYes);
    PopLayerFactory::addPopUp(scene, dialog);
    // Panel 400 x 470; t = (80 + 60 + 80) / 2 = 110.
    EXPECT_EQ(dialog->getIconSprite()->position(), Vec2(200, 235 + 110 - 40));
    // 235 is half the panel's height. The icon spans y 265 to 345, its top at 235 + t; the content
    // spans 170 to 230, its bottom 45 above 235 - t.
    EXPECT_EQ(dialog->getContentSprite()->position(), Vec2(200, 235 - 110 + 30 + 45));
    EXPECT_EQ(dialog->getPositiveMenu()->position(), Vec2(200, 80));
    // 30 in from the panel's right edge and 15 down from its top.
    EXPECT_EQ(dialog->getCloseMenu()->position(), Vec2(370, 455));
    EXPECT_TRUE(dialog->getCloseMenu()->isVisible());
    // A lower number is served first: both menus must come before the backdrop, which swallows
    // touches at -1000.
    EXPECT_EQ(dialog->getPositiveMenu()->touchPriority(), -9999);
    EXPECT_EQ(dialog->getCloseMenu()->touchPriority(), -9999);
}

TEST_F(Alerts, OneImageStandsAboveTheMiddle) {
    dialog->setBackground("test/panel.png");
    dialog->setMessageContentFrameName("content.png", 0.5f);
    dialog->setPositiveButton("yes.png", Callback<>());
    PopLayerFactory::addPopUp(scene, dialog);
    // One image and one button make a panel 370 high, so its middle is at 185 and the image's
    // centre stands 60 above it.
    EXPECT_EQ(dialog->getContentSprite()->position(), Vec2(200, 185 + 60));
    EXPECT_FLOAT_EQ(dialog->getContentSprite()->scale(), 0.5f);
}

TEST_F(Alerts, SeveralButtonsStandInACentredRow) {
    dialog->setBackground("test/panel.png");
    dialog->setPositiveButton("yes.png", Callback<>());
    dialog->setNegativeButton("no.png", Callback<>());
    dialog->setNeutralButton("later.png", Callback<>());
    PopLayerFactory::addPopUp(scene, dialog);
    // 120 + 15 + 100 + 15 + 80 = 330 wide, from x = 35.
    EXPECT_EQ(dialog->getPositiveMenu()->position(), Vec2(95, 68));
    // The row starts at (400 - 330) / 2 = 35, and each button is placed by its centre: 35 + 60 =
    // 95, then 35 + 120 + 15 + 50 = 220, then 325. A row stands at y 68, where a single button
    // stands at 80.
    EXPECT_EQ(dialog->getNegativeMenu()->position(), Vec2(220, 68));
    EXPECT_EQ(dialog->getNeutralMenu()->position(), Vec2(325, 68));

    // With no negative button the row closes up and leaves no space for it: 92.5 + 60 = 152.5 and
    // 92.5 + 120 + 15 + 40 = 267.5.
    AlertDialog* two = AlertDialog::create();
    two->setBackground("test/panel.png");
    two->setPositiveButton("yes.png", Callback<>());
    two->setNeutralButton("later.png", Callback<>());
    PopLayerFactory::addPopUp(scene, two);
    // 120 + 15 + 80 = 215 wide, from x = 92.5.
    EXPECT_EQ(two->getPositiveMenu()->position(), Vec2(152.5f, 68));
    EXPECT_EQ(two->getNeutralMenu()->position(), Vec2(267.5f, 68));
}

TEST_F(Alerts, ButtonsRunTheirCallbackWhileOpenThenClose) {
    dialog->setBackground("test/panel.png");
    dialog->setPositiveButton("yes.png", &answers, &Answers::onYes);
    dialog->setNegativeButton("no.png", &answers, &Answers::onNo);
    PopLayerFactory::addPopUp(scene, dialog);
    frames(1);
    // Opened in the default mode the dialog is at its final place and scale at once, so the
    // computed point is already where the button is.
    tap(onScreen(dialog->getPositiveMenu()));
    EXPECT_EQ(answers.yes, 1);
    EXPECT_EQ(answers.no, 0);
    EXPECT_TRUE(answers.openWhenAnswered);
    EXPECT_FALSE(PopLayerFactory::isPopUping());
}

TEST_F(Alerts, AButtonWithoutCallbackStillCloses) {
    dialog->setBackground("test/panel.png");
    dialog->setPositiveButton("yes.png", Callback<>());
    PopLayerFactory::addPopUp(scene, dialog);
    frames(1);
    tap(onScreen(dialog->getPositiveMenu()));
    EXPECT_FALSE(PopLayerFactory::isPopUping());
    // The backdrop must go as well, or it would keep swallowing touches meant for the screen.
    EXPECT_EQ(scene->childByTag(PopLayerFactory::kModalTag), nullptr);
}

TEST_F(Alerts, TheCloseButtonCanBeHidden) {
    dialog->setBackground("test/panel.png");
    dialog->showCloseVisable(false);
    PopLayerFactory::addPopUp(scene, dialog);
    frames(1);
    ASSERT_NE(dialog->getCloseMenu(), nullptr);
    EXPECT_FALSE(dialog->getCloseMenu()->isVisible());
    // A hidden close button still exists and has a position, so its place can be tapped; the
    // dialog staying open shows that it takes no touch.
    tap(onScreen(dialog->getCloseMenu()));
    EXPECT_TRUE(PopLayerFactory::isPopUp(dialog));
}

TEST_F(Alerts, TheCloseButtonPlaysTheMenuSoundAndCloses) {
    dialog->setBackground("test/panel.png");
    dialog->setCloseCallFunc(&answers, &Answers::onLater);
    PopLayerFactory::addPopUp(scene, dialog);
    frames(1);
    // Drops anything recorded up to here, so the single play checked below belongs to the tap.
    AudioService::instance().clearRecords();
    tap(onScreen(dialog->getCloseMenu()));
    EXPECT_EQ(answers.later, 1);
    EXPECT_FALSE(PopLayerFactory::isPopUping());
    ASSERT_EQ(AudioService::instance().plays().size(), 1u);
    EXPECT_EQ(AudioService::instance().plays()[0].file, "res/audios/sound_menu1.mp3");
}

TEST_F(Alerts, WithoutABackgroundOnlyTheBackdropShows) {
    dialog->setMessage("icon.png", "content.png");
    dialog->setPositiveButton("yes.png", Callback<>());
    PopLayerFactory::addPopUp(scene, dialog);
    // The images and the button were named, yet without a background nothing is added to the
    // dialog.
    EXPECT_EQ(dialog->childCount(), 0u);
    EXPECT_NE(scene->childByTag(PopLayerFactory::kModalTag), nullptr);
}

TEST_F(Alerts, SettersGivenNoNameChangeNothingAndClosingResetsEverything) {
    dialog->setBackground(nullptr);
    dialog->setMessage(nullptr, nullptr);
    // An empty name counts as no name, just like a null one.
    dialog->setMessageIcon("", 1);
    dialog->setPositiveButton(nullptr, &answers, &Answers::onYes);
    EXPECT_EQ(dialog->getPanel(), nullptr);
    EXPECT_EQ(dialog->getIconSprite(), nullptr);
    EXPECT_EQ(dialog->getContentSprite(), nullptr);
    EXPECT_EQ(dialog->getPositiveMenu(), nullptr);

    dialog->setBackground("test/panel.png");
    dialog->setMessage("icon.png", nullptr);
    dialog->showCloseVisable(false);
    PopLayerFactory::addPopUp(scene, dialog);
    // Removing the dialog gives up the scene graph's hold on it; this reference keeps it alive for
    // the checks that follow and is given back at the end.
    dialog->retain();
    PopLayerFactory::removePopUp(dialog);
    EXPECT_EQ(dialog->getPanel(), nullptr);
    EXPECT_EQ(dialog->getIconSprite(), nullptr);
    // Closing also undoes showCloseVisable(false), so the close button is shown again the next
    // time.
    EXPECT_TRUE(dialog->isCloseShown());
    dialog->release();
}

}  // namespace

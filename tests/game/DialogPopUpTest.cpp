/*
 * Follows pop-up dialogs from opening to closing. Opening puts a dialog on a host layer of its
 * own, a dark touch-blocking backdrop or a plain layer, adds the host to the scene and lists the
 * dialog in PopLayerFactory; closing undoes all of this. The test dialogs write what is done to
 * them into one journal, and comparing it checks both the calls and their order. The list and the
 * journal are shared by all tests, so SetUp empties the journal and TearDown closes what is still
 * open.
 */
#include <string>
#include <vector>

#include "Dialog.h"
#include "DialogLayer.h"
#include "GameMenuItemSprite.h"
#include "KitFixture.h"
#include "PopLayerFactory.h"
#include "engine/audio/AudioService.h"
#include "engine/scene/Layer.h"

namespace {

// One list for all dialogs, so that the order between two of them can be checked and the notes can
// be read after a dialog is gone.
std::vector<std::string> journal;

// A dialog that notes what the framework does to it.
class NoteDialog : public Dialog {
public:
    // The name is set before the shared initialisation, so any note made from then on carries it.
    // The caller does not own the result: unless something retains it, it goes when the
    // autorelease pool is emptied.
    static NoteDialog* create(std::string name) {
        auto* d = new NoteDialog;
        d->name_ = std::move(name);
        return initAndAutorelease(d);
    }
    bool onCreate() override {
        // Already 1 when create() returns, so content built in onCreate exists before the dialog
        // is opened.
        ++created;
        return true;
    }
    void onDestory() override {
        // Noted before the base version runs, so whatever that calls in turn appears later in the
        // journal.
        journal.push_back(name_ + ".destroy");
        Dialog::onDestory();
    }
    void updateDisplay() override { journal.push_back(name_ + ".display"); }
    void unregisterEventListeners() override { journal.push_back(name_ + ".unregister"); }
    int created = 0;

private:
    std::string name_;
};

class PopUps : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        journal.clear();
        AudioService::instance().useRecorder();
    }
    void TearDown() override {
        // Has to happen while the scene is still alive, since the dialogs' hosts are its children.
        PopLayerFactory::removeAllPopUp();
        KitTest::TearDown();
    }
    // Counts the hosts directly on the scene, so 0 means that the backdrops have gone and not only
    // the dialogs on them.
    std::size_t hostLayers() const {
        std::size_t n = 0;
        for (Node* child : scene->children())
            if (child->tag() == PopLayerFactory::kModalTag || child->tag() == PopLayerFactory::kPlainTag) ++n;
        return n;
    }
};

TEST_F(PopUps, ModalDialogSitsOnADarkBackdropCoveringTheScreen) {
    NoteDialog* dialog = NoteDialog::create("a");
    EXPECT_EQ(dialog->created, 1);
    EXPECT_FALSE(PopLayerFactory::isPopUp(dialog));
    // The two-argument call relies on the defaults, and the checks below pin them down: modal,
    // opacity 0.5, touch priority -1000, no entrance animation.
    PopLayerFactory::addPopUp(scene, dialog);

    auto* backdrop = dynamic_cast<DialogLayer*>(scene->childByTag(PopLayerFactory::kModalTag));
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->zOrder(), 999);
    EXPECT_EQ(backdrop->fillColor(), Color4(0, 0, 0, 127));   // 0.5 x 255, truncated
    EXPECT_EQ(backdrop->touchPriority(), -1000);
    EXPECT_EQ(backdrop->contentSize(), Size(480, 800));
    EXPECT_EQ(backdrop->worldBoundingBox(), Rect(0, 0, 480, 800));
    EXPECT_EQ(dialog->parent(), backdrop);
    EXPECT_EQ(dialog->position(), Vec2(0, 0));
    // Points in the dialog equal points on the screen, so its content can be placed in screen
    // coordinates.
    EXPECT_EQ(dialog->convertToWorldSpace({10, 20}), Vec2(10, 20));
    EXPECT_TRUE(PopLayerFactory::isPopUp(dialog));
    EXPECT_TRUE(PopLayerFactory::isPopUping());
    EXPECT_EQ(journal, (std::vector<std::string>{"a.display"}));
}

TEST_F(PopUps, PlainDialogGetsAPlainLayerAboveTheBackdrops) {
    NoteDialog* dialog = NoteDialog::create("a");
    PopLayerFactory::addPopUp(scene, dialog, ModeNone, false, 0.5f, -1000);
    Node* host = scene->childByTag(PopLayerFactory::kPlainTag);
    ASSERT_NE(host, nullptr);
    // The plain host is not a DialogLayer, so the opacity and touch priority passed above have no
    // backdrop to apply to.
    EXPECT_EQ(dynamic_cast<DialogLayer*>(host), nullptr);
    EXPECT_EQ(host->zOrder(), 1000);
    EXPECT_EQ(host->worldBoundingBox(), Rect(0, 0, 480, 800));
    EXPECT_EQ(dialog->parent(), host);
}

TEST_F(PopUps, OpeningTwiceOrWithNothingChangesNothing) {
    NoteDialog* dialog = NoteDialog::create("a");
    PopLayerFactory::addPopUp(scene, dialog);
    // The second opening is ignored: there is still one host, one list entry and one display note.
    PopLayerFactory::addPopUp(scene, dialog);
    PopLayerFactory::addPopUp(nullptr, dialog);
    PopLayerFactory::addPopUp(scene, nullptr);
    EXPECT_EQ(hostLayers(), 1u);
    EXPECT_EQ(PopLayerFactory::openDialogs(), (std::vector<Dialog*>{dialog}));
    EXPECT_EQ(journal, (std::vector<std::string>{"a.display"}));
}

TEST_F(PopUps, ADialogOpenedFromALayerLandsOnItsScene) {
    Layer* screen = Layer::create();
    scene->addChild(screen);
    NoteDialog* dialog = NoteDialog::create("a");
    PopLayerFactory::addPopUp(screen, dialog);
    EXPECT_EQ(screen->childCount(), 0u);
    // The host goes on the scene and not on the layer that was passed, so the dialog's grandparent
    // is the scene.
    EXPECT_EQ(dialog->parent()->parent(), scene);
}

TEST_F(PopUps, RemovingTakesTheHostAwayAndRunsOnDestoryOnce) {
    NoteDialog* dialog = NoteDialog::create("a");
    dialog->retain();   // to look at it after the scene graph lets go
    PopLayerFactory::addPopUp(scene, dialog);
    PopLayerFactory::removePopUp(dialog);
    // The dialog is no longer listed, so this call does nothing and the journal holds a single
    // destroy note.
    PopLayerFactory::removePopUp(dialog);
    EXPECT_EQ(hostLayers(), 0u);
    EXPECT_FALSE(dialog->isRunning());
    EXPECT_FALSE(PopLayerFactory::isPopUp(dialog));
    EXPECT_FALSE(PopLayerFactory::isPopUping());
    EXPECT_EQ(journal, (std::vector<std::string>{"a.display", "a.destroy", "a.unregister"}));
    frames(1);   // the host layer was kept to the end of the frame; now it is gone
    EXPECT_EQ(dialog->parent(), nullptr);
    // The one reference left is the test's own: the pool and the host have both let go.
    EXPECT_EQ(dialog->referenceCount(), 1u);
    dialog->release();
}

TEST_F(PopUps, RemoveAllTakesThemDownInTheOrderTheyWereOpened) {
    Layer* screen = Layer::create();
    scene->addChild(screen);
    NoteDialog* a = NoteDialog::create("a");
    NoteDialog* b = NoteDialog::create("b");
    NoteDialog* c = NoteDialog::create("c");
    PopLayerFactory::addPopUp(scene, a);
    PopLayerFactory::addPopUp(screen, b, ModeScaleIn, true, 0.5f, -1000);
    PopLayerFactory::addPopUp(scene, c, ModeNone, false, 0.5f, -1000);
    EXPECT_EQ(PopLayerFactory::openDialogs(), (std::vector<Dialog*>{a, b, c}));
    // Taking one out of the middle keeps the others in their opening order.
    PopLayerFactory::removePopUp(b);
    EXPECT_EQ(PopLayerFactory::openDialogs(), (std::vector<Dialog*>{a, c}));
    // Leaves only the notes made by removeAllPopUp to compare.
    journal.clear();
    PopLayerFactory::removeAllPopUp();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.destroy", "a.unregister", "c.destroy", "c.unregister"}));
    EXPECT_FALSE(PopLayerFactory::isPopUping());
    EXPECT_EQ(hostLayers(), 0u);
}

TEST_F(PopUps, EntranceAnimationsTakeTheirTime) {
    NoteDialog* grow = NoteDialog::create("grow");
    PopLayerFactory::addPopUp(scene, grow, ModeScaleIn, true, 0.5f, -1000);
    EXPECT_FLOAT_EQ(grow->scale(), 0.0f);
    // At 60 frames a second 6 frames are 0.1 s, half of the 0.2 s entrance, so the scale is near
    // 0.5.
    frames(6);
    EXPECT_NEAR(grow->scale(), 0.5f, 0.01f);
    frames(6);   // 0.2 s
    EXPECT_FLOAT_EQ(grow->scale(), 1.0f);
    EXPECT_EQ(grow->numberOfRunningActions(), 0u);

    NoteDialog* slide = NoteDialog::create("slide");
    PopLayerFactory::addPopUp(scene, slide, ModeSlideDown, true, 0.5f, -1000);
    // The slide starts one screen height up and ends at 0; after 9 of its 18 frames it is half
    // way, at 400.
    EXPECT_EQ(slide->position(), Vec2(0, 800));
    frames(9);
    EXPECT_NEAR(slide->position().y, 400, 1);
    frames(9);   // 0.3 s
    EXPECT_EQ(slide->position(), Vec2(0, 0));
    EXPECT_EQ(slide->numberOfRunningActions(), 0u);

    NoteDialog* still = NoteDialog::create("still");
    PopLayerFactory::addPopUp(scene, still, 4, true, 0.5f, -1000);   // no such mode: no animation
    EXPECT_EQ(still->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(still->scale(), 1.0f);
}

struct Presses {
    int count = 0;
    void pressed(Ref*) { ++count; }
};

TEST_F(PopUps, AnOpenModalDialogBlocksTheScreenBeneathUntilItCloses) {
    Presses screenButton;
    Menu* menu = Menu::create({GameMenuItemSprite::create(boxNode(100, 100), nullptr,
                                                          Callback<Ref*>(&screenButton, &Presses::pressed))});
    menu->setPosition(100, 100);
    scene->addChild(menu);
    frames(1);

    NoteDialog* dialog = NoteDialog::create("a");
    PopLayerFactory::addPopUp(scene, dialog);
    frames(1);
    tap({100, 100});
    EXPECT_EQ(screenButton.count, 0);

    PopLayerFactory::removePopUp(dialog);
    frames(1);
    // The same tap that was swallowed above now reaches the button.
    tap({100, 100});
    EXPECT_EQ(screenButton.count, 1);

    // A plain dialog blocks nothing.
    PopLayerFactory::addPopUp(scene, NoteDialog::create("b"), ModeNone, false, 0.5f, -1000);
    frames(1);
    tap({100, 100});
    EXPECT_EQ(screenButton.count, 2);
}

// The close callback runs while the dialog is still open and may open the next one.
struct Opener {
    // The test fills scene and closing by position, so these two must stay first and in this
    // order.
    Scene* scene = nullptr;
    Dialog* closing = nullptr;
    bool wasOpen = false;
    NoteDialog* next = nullptr;
    void closed() {
        // Asked before the next dialog opens, while the closing one must still be listed.
        wasOpen = PopLayerFactory::isPopUp(closing);
        next = NoteDialog::create("next");
        PopLayerFactory::addPopUp(scene, next);
    }
};

TEST_F(PopUps, CloseButtonPlaysTheMenuSoundRunsTheCallbackThenCloses) {
    NoteDialog* dialog = NoteDialog::create("a");
    Opener opener{scene, dialog};
    dialog->setCloseCallFunc(&opener, &Opener::closed);
    // A button of the dialog's own, as its content would have one.
    Menu* close = Menu::create({GameMenuItemSprite::create(
        boxNode(40, 40), nullptr, Callback<Ref*>(static_cast<Dialog*>(dialog), &Dialog::closeCallBackHandler))});
    // Must be lower than the backdrop's -1000, or the backdrop would swallow the tap.
    close->setTouchPriority(-9999);
    close->setPosition(400, 700);
    dialog->addChild(close);
    PopLayerFactory::addPopUp(scene, dialog);
    frames(1);
    AudioService::instance().clearRecords();

    tap({400, 700});
    EXPECT_TRUE(opener.wasOpen);
    EXPECT_FALSE(PopLayerFactory::isPopUp(dialog));
    // Closing removes just the dialog that was tapped; the one opened from its callback stays
    // listed, and the single host left is its own.
    EXPECT_EQ(PopLayerFactory::openDialogs(), (std::vector<Dialog*>{opener.next}));
    std::vector<AudioRecord> plays = AudioService::instance().plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].file, "res/audios/sound_menu1.mp3");
    EXPECT_EQ(hostLayers(), 1u);
}

TEST_F(PopUps, ADialogGoneWithItsSceneIsNoLongerListed) {
    Scene* other = Scene::create();
    // The Director never runs this scene, so without this reference it would go when the pool is
    // emptied.
    other->retain();
    PopLayerFactory::addPopUp(other, NoteDialog::create("a"));
    frames(1);   // the pool lets go: only the scene graph holds the dialog now
    EXPECT_TRUE(PopLayerFactory::isPopUping());
    other->release();   // the scene, its host layer and the dialog go
    // removePopUp was never called, so the list must drop the entry as the dialog goes; otherwise
    // it would keep a pointer to a freed object.
    EXPECT_FALSE(PopLayerFactory::isPopUping());
}

}  // namespace

namespace {

// The top modal dialog's host is the touch dispatcher's modal root: taking it down hands the
// screen back to the one beneath, and a dialog that goes with its scene leaves no root behind.
TEST_F(PopUps, TheTopModalDialogsHostIsTheModalRootUntilItGoes) {
    TouchDispatcher& touches = Director::instance().touchDispatcher();
    NoteDialog* lower = NoteDialog::create("lower");
    NoteDialog* upper = NoteDialog::create("upper");
    PopLayerFactory::addPopUp(scene, lower);
    PopLayerFactory::addPopUp(scene, upper);
    // Of two open modal dialogs the one opened last holds the modal root.
    EXPECT_EQ(touches.modalRoot(), upper->parent());
    EXPECT_TRUE(upper->parent()->keepsRunning()) << "a dialog runs over a held screen";
    PopLayerFactory::removePopUp(upper);
    // The root goes back to the lower dialog's host and is not simply cleared.
    EXPECT_EQ(touches.modalRoot(), lower->parent());

    Scene* next = Scene::create();
    // The lower dialog is still open here and goes with the old scene, so its pointer must not be
    // used after the frames below.
    Director::instance().replaceScene(next);
    frames(2);   // the old scene, its dialog and its host are gone
    EXPECT_FALSE(PopLayerFactory::isPopUping());
    EXPECT_EQ(touches.modalRoot(), nullptr);
}

}  // namespace

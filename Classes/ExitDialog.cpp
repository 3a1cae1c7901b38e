/*
 * Builds the exit question over the running scene and handles its two answers. onCreate first
 * settles whether the scene may be asked and takes a hold on a level or lottery, then replaces a
 * question already open, builds the buttons and registers itself in s_openExitDialog. Both button
 * handlers go through takeAnswer, so a tap on one after the other has been accepted does nothing.
 */
#include "ExitDialog.h"

#include "CThread.h"
#include "ChapterScene.h"
#include "DialogLayer.h"
#include "GameScene.h"
#include "HomeScene.h"
#include "LotteryScene.h"
#include "PopLayerFactory.h"
#include "Session.h"
#include "TweenUtil.h"
#include "UsageStatistics.h"
#include "Util.h"
#include "engine/base/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

namespace {
constexpr int kButtonPriority = -9999;
constexpr int kDialogPriority = -1000;
constexpr float kDimOpacity = 0.5f;
}  // namespace

ExitDialog* ExitDialog::s_openExitDialog = nullptr;

void nativeExitApp() { ExitDialog::create(); }

ExitDialog* ExitDialog::create() { return initAndAutorelease(new ExitDialog()); }

ExitDialog::~ExitDialog() {
    // A replaced question may be destroyed after its successor has registered itself; the check
    // keeps it from clearing the successor's pointer.
    if (s_openExitDialog == this) s_openExitDialog = nullptr;
}

bool ExitDialog::onCreate() {
    Scene* running = Director::instance().runningScene();
    if (!running) return false;
    if (GameScene* level = dynamic_cast<GameScene*>(running)) {
        keepHold(level->holdPlay("exit question"));
    } else if (dynamic_cast<LotteryScene*>(running)) {
        // A spin stands still under the question, as a level does: its prize is not shown and
        // credited behind the question's black screen.
        keepHold(running->holds().hold("exit question"));
    } else if (!dynamic_cast<HomeScene*>(running) && !dynamic_cast<ChapterScene*>(running)) {
        // Other scenes are refused here, before an open question is touched.
        return false;
    }
    int mode = PopLayerFactory::ModeScaleIn;
    // A second request replaces the open question, without the scale-in mode. The new hold is
    // already taken, so removing the old question does not leave a level or lottery without one.
    if (s_openExitDialog) {
        PopLayerFactory::removePopUp(s_openExitDialog);
        s_openExitDialog = nullptr;
        mode = PopLayerFactory::ModeNone;
    }
    const float w = session->getScreenWidth(), h = session->getScreenHeight();
    DialogLayer* layer = DialogLayer::create({0, 0, 0, 255}, w, h);
    if (!layer) return false;
    addChild(layer);
    if (Sprite* message = Sprite::createWithFrameName("tip_exit.png")) {
        message->setPosition({w / 2, h / 2 + 200});
        layer->addChild(message);
    }
    // The OK button and its caption share this holder, so the endless scaling below applies to
    // both as one.
    Layer* holder = Layer::create();
    holder->setPosition({w / 2 + 120, 80});
    layer->addChild(holder);
    okButton = Util::createMenuByFrameName("startBtnBg.png", "startBtnBg.png",
                                           makeCallback(this, &ExitDialog::okCallBackHandler), kButtonPriority);
    if (okButton) {
        okButton->setPosition({0, 0});
        holder->addChild(okButton);
    }
    if (Sprite* label = Sprite::createWithFrameName("qd.png")) {
        label->setPosition({0, 0});
        holder->addChild(label);
    }
    TweenUtil::scaleForever(holder, 1.01f, 0.99f, 1, 1);
    cancelButton = Util::createMenuByFrameName("sl.png", "sl.png", makeCallback(this, &ExitDialog::cancelCallBackHandler),
                                               kButtonPriority);
    if (cancelButton) {
        cancelButton->setPosition({w / 2 - 120, 80});
        layer->addChild(cancelButton);
    }
    PopLayerFactory::addPopUp(running, this, mode, true, kDimOpacity, kDialogPriority);
    s_openExitDialog = this;
    return true;
}

void ExitDialog::okCallBackHandler(Ref*) {
    if (takeAnswer()) exit();
}

// Static, so it needs no open dialog. The session is closed before the director is told to end.
void ExitDialog::exit() {
    CThread::Sleep(kExitWaitMs);
    s_openExitDialog = nullptr;
    UsageStatistics::endSession();
    Director::instance().end();
}

// Only the question's own hold on a level goes: a pause dialog or a prompt beneath still holds it.
void ExitDialog::cancelCallBackHandler(Ref*) {
    if (!takeAnswer()) return;
    // Cleared before the removal, so openDialog already returns null while the pop-up is being
    // taken down.
    s_openExitDialog = nullptr;
    PopLayerFactory::removePopUp(this);
}

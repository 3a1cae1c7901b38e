// The settings dialog: the switches act and are saved at once; the music switch starts the menu
// music when none is loaded; the default nickname.
#include "MetaFixture.h"

#include "SettingDialog.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"

using metatest::MetaTest;
using Op = AudioRecord::Op;

namespace {
class SettingTest : public MetaTest {
protected:
    // Puts the dialog on a running scene. Flags a test wants the switches to start from must be
    // set before this call. Records are cleared last, so the counts hold only what the test itself
    // sets off.
    SettingDialog* dialogOnStage() {
        Scene* scene = Scene::create();
        Director::instance().runWithScene(scene);
        frames(1);
        SettingDialog* dialog = SettingDialog::create();
        PopLayerFactory::addPopUp(scene, dialog, PopLayerFactory::ModeScaleIn, true, 0.5f, -1000);
        frames(1);
        AudioService::instance().clearRecords();
        return dialog;
    }
    // Read from disk on each call, so the checks see what was saved and not the state in memory.
    static std::string saved() { return metatest::readFile(WriteData::savePath()); }
};
}  // namespace

TEST_F(SettingTest, MusicOnWithNoneLoadedStartsTheMenuMusic) {
    WriteData::instance()->x_musicFlag = 0;
    SettingDialog* dialog = dialogOnStage();
    // Index 1 is the off position and index 0 the on position.
    ASSERT_EQ(dialog->getMusicToggle()->selectedIndex(), 1u);
    dialog->getMusicToggle()->activate();
    EXPECT_EQ(WriteData::instance()->x_musicFlag, 1);
    EXPECT_EQ(countRecords(Op::PlayMusic, "music_gamebground.mp3"), 1);
    EXPECT_NE(saved().find("\"x_musicFlag\":1"), std::string::npos);
    // Off pauses it and is saved; on again resumes it instead of starting it anew.
    dialog->getMusicToggle()->activate();
    EXPECT_EQ(countRecords(Op::PauseMusic), 1);
    EXPECT_NE(saved().find("\"x_musicFlag\":0"), std::string::npos);
    // Without this, the PlayMusic of the first switch-on would still be counted and the check for
    // 0 below would fail.
    AudioService::instance().clearRecords();
    dialog->getMusicToggle()->activate();
    EXPECT_EQ(countRecords(Op::ResumeMusic), 1);
    EXPECT_EQ(countRecords(Op::PlayMusic), 0);
}

TEST_F(SettingTest, SoundOffClicksFirstAndSoundOnDoesNotClick) {
    SettingDialog* dialog = dialogOnStage();
    ASSERT_EQ(dialog->getSoundToggle()->selectedIndex(), 0u);
    dialog->getSoundToggle()->activate();   // off
    EXPECT_EQ(WriteData::instance()->x_soundFlag, 0);
    // This one effect is the click of the switch itself.
    EXPECT_EQ(countRecords(Op::PlayEffect), 1);
    EXPECT_EQ(countRecords(Op::PauseEffects), 1);
    EXPECT_NE(saved().find("\"x_soundFlag\":0"), std::string::npos);
    dialog->getSoundToggle()->activate();   // on
    EXPECT_EQ(WriteData::instance()->x_soundFlag, 1);
    // Records are not cleared in between, so a total still at 1 means that switching on played
    // nothing.
    EXPECT_EQ(countRecords(Op::PlayEffect), 1);
    EXPECT_EQ(countRecords(Op::ResumeEffects), 1);
}

TEST_F(SettingTest, ASaveWithoutANicknameShowsTheDefaultOne) {
    SettingDialog* dialog = dialogOnStage();
    const std::string shown = dialog->getNickName()->string();
    EXPECT_EQ(shown.rfind("Player", 0), 0u) << shown;   // the string table's prefix, then the model
    // The label and the save data must agree on the default name.
    EXPECT_EQ(shown, WriteData::instance()->getNickName());
    WriteData::instance()->setNickName("Ada", false);
    // A dialog created after the change shows the new name, even without being put on a scene.
    EXPECT_EQ(SettingDialog::create()->getNickName()->string(), "Ada");
}

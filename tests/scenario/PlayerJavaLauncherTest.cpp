// The thin Java host: a JVM loads liborbflick through System.loadLibrary, the launcher runs the
// game 120 frames, presses the back key through the host bridge, and the exit dialog decides:
// its OK ends the game and the launcher exits cleanly; cancel (or no answer) keeps it running.
#include "PlayerRun.h"

using namespace playertest;

#ifdef ORBFLICK_JAVA
TEST(PlayerJavaLauncher, RunsTheGameAndEndsOnTheExitDialogsOk) {
    // Where the exit dialog's buttons sit, in design units.
    const char* const ok = "360 80";
    const char* const cancel = "120 80";
    struct Case {
        const char* answer;  // tapped a little after the back key (frame 120); null = none
        int status;
        const char* says;
    };
    const Case cases[] = {
        {ok, 0, "back key after 120 frames, the game ended after 172 frames"},
        {cancel, 1, "back key after 120 frames, the game did not end"},
        {nullptr, 1, "back key after 120 frames, the game did not end"},
    };
    for (const Case& c : cases) {
        Player player;
        std::string log = "orbflick-input 1\n";
        if (c.answer) log += std::string("170 touch began ") + c.answer + "\n171 touch ended " + c.answer + "\n";
        writeFile(player.path("answer.log"), log);
        Outcome run = runIn(player.dir, ORBFLICK_JAVA,
                            {"-Djava.library.path=" + std::string(ORBFLICK_JNI_DIR), "-cp", ORBFLICK_JAVA_CLASSES,
                             "com.game.orbflick.DesktopLauncher", "--resources", ORBFLICK_SOURCE_DIR, "--save-dir",
                             player.dir, "--clock", "1767225600", "--grace", "240", "--replay", "answer.log"});
        EXPECT_EQ(run.status, c.status) << (c.answer ? c.answer : "no answer") << "\n" << run.err;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        // The game really ran: it made its save on the first launch.
        EXPECT_FALSE(readFile(player.path("writeData.txt")).empty());
    }
}

TEST(PlayerJavaLauncher, RefusesABadCommandLine) {
    Player player;
    Outcome run = runIn(player.dir, ORBFLICK_JAVA,
                        {"-Djava.library.path=" + std::string(ORBFLICK_JNI_DIR), "-cp", ORBFLICK_JAVA_CLASSES,
                         "com.game.orbflick.DesktopLauncher", "--frames", "many"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--frames"), std::string::npos) << run.err;
}
#endif

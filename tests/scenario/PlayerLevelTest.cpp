// A headless level run plays the level to its end and says how it went in its exit status,
// leaving the save as the game wrote it: the bot wins level 1; a player who has seen every
// prompt (so nothing holds the level) and does not play loses it.
#include <rapidjson/document.h>
#include <rapidjson/writer.h>

#include "PlayerRun.h"

using namespace playertest;

namespace {
struct Level1 {
    int lives = -1;
    int maxScore = -1;
    int stars = -1;
};

Level1 readSave(const std::string& text) {
    Level1 out;
    rapidjson::Document save;
    save.Parse(text.c_str());
    if (save.HasParseError() || !save.IsObject()) return out;
    if (save.HasMember("x_HP")) out.lives = save["x_HP"].GetInt();
    for (const auto& chapter : save["maxLev"].GetArray())
        for (const auto& level : chapter["x_smallChapterInfo"].GetArray())
            if (level["m_chapterID"].GetInt() == 1) {
                out.maxScore = level["m_maxScore"].GetInt();
                out.stars = level["m_maxStarNum"].GetInt();
            }
    return out;
}

// The save with every prompt and guide id of the shipped configuration marked as shown.
std::string withEveryPromptSeen(const std::string& saveText) {
    rapidjson::Document config, save;
    config.Parse(readFile(std::string(ORBFLICK_SOURCE_DIR) + "/data/gameConfig.txt").c_str());
    save.Parse(saveText.c_str());
    if (config.HasParseError() || save.HasParseError() || !save.HasMember("prompt")) return {};
    auto& seen = save["prompt"];
    for (const char* list : {"promptProps", "promptNewBalls", "promptShootBalls", "promptGuides"})
        for (const auto& prompt : config["promptData"][list].GetArray())
            seen.PushBack(prompt["id"].GetInt(), save.GetAllocator());
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    save.Accept(writer);
    return text.GetString();
}
}  // namespace

TEST(PlayerLevel, HeadlessLevelRunEndsWithTheLevelAndSaysHowItWent) {
    struct Case {
        bool bot;
        int status;
        int lives;  // a fresh save holds 5; entering costs one, a win gives it back
        bool scored;
    };
    const Case cases[] = {
        {true, 0, 5, true},
        {false, 1, 4, false},
    };
    for (const Case& c : cases) {
        Player player;
        if (!c.bot) {
            ASSERT_EQ(player.run({"--headless", "--frames", "1", "--save-dir", player.dir}).status, 0);
            const std::string save = withEveryPromptSeen(readFile(player.path("writeData.txt")));
            ASSERT_FALSE(save.empty());
            writeFile(player.path("writeData.txt"), save);
        }
        std::vector<std::string> args = {"--headless", "--level", "1", "--clock", "1767225600", "--save-dir", player.dir};
        if (c.bot) args.push_back("--autoplay");
        Outcome run = player.run(args);
        EXPECT_EQ(run.status, c.status) << (c.bot ? "bot" : "nobody") << "\n" << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
        EXPECT_NE(run.err.find(c.bot ? "level 1 won" : "level 1 lost"), std::string::npos);
        Level1 saved = readSave(readFile(player.path("writeData.txt")));
        EXPECT_EQ(saved.lives, c.lives);
        if (c.scored) {
            EXPECT_GT(saved.maxScore, 0);
            EXPECT_GE(saved.stars, 1);
            // The level run was the player's entry: a later start opens the level grid instead
            // of a first launch's level 1, which would spend a life again.
            ASSERT_EQ(player.run({"--headless", "--frames", "300", "--clock", "1767225600", "--save-dir", player.dir}).status, 0);
            EXPECT_EQ(readSave(readFile(player.path("writeData.txt"))).lives, c.lives) << "the later start entered a level";
        } else {
            EXPECT_EQ(saved.maxScore, 0);
            EXPECT_EQ(saved.stars, 0);
        }
    }
}

TEST(PlayerLevel, AFrameCountRunsOnPastTheLevelsEnd) {
    // The bot wins level 1 in about 300 frames; asked for 900, the run shows the finished
    // result dialog for the rest instead of stopping 120 frames after the end.
    Player player;
    Outcome run = player.run({"--headless", "--level", "1", "--autoplay", "--clock", "1767225600", "--frames", "900",
                              "--record", player.path("run.log"), "--save-dir", player.dir});
    EXPECT_EQ(run.status, 0) << "still a won level";
    EXPECT_NE(run.err.find("level 1 won"), std::string::npos);
    const std::string log = readFile(player.path("run.log"));
    EXPECT_NE(log.find("\n900 end"), std::string::npos) << log.substr(log.size() > 200 ? log.size() - 200 : 0);
}

TEST(PlayerLevel, ALevelPastTheLastIsRefusedWithoutSpendingALife) {
    Player player;
    Outcome run = player.run({"--headless", "--level", "9999", "--clock", "1767225600", "--save-dir", player.dir});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("level 9999 does not exist"), std::string::npos) << run.err;
    EXPECT_EQ(readSave(readFile(player.path("writeData.txt"))).lives, 5);
}

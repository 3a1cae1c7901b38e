#pragma once
// Drives the game for a host (the desktop player, the Java launcher): where resources and the
// save live, the wall clock a repeatable run starts at, a level to go straight into, the bot,
// recorded and replayed input, and how the run ended. The host owns the frame loop and calls
// beforeFrame() ahead of every frame and finished() after it.
#include <cstdint>
#include <memory>
#include <string>

#include "AutoPlayer.h"
#include "engine/base/Application.h"
#include "engine/input/Touch.h"
#include "engine/platform/InputLog.h"

class GameScene;

struct DriverSettings {
    std::string resources;      // searched first for data/ and res/ ("" = the default roots)
    std::string saveDir;        // the writable directory ("" = the user's data directory)
    bool hasClock = false;
    std::int64_t clock = 0;     // wall clock at start, seconds since the epoch
    bool clockFollowsFrames = false;  // the clock moves 1 s per 60 frames instead of real time
    int level = 0;              // small level to start in (0 = the normal start-up)
    bool autoplay = false;
    bool endWithLevel = false;  // a run with a level is over once the level has ended
    bool runsItsFrames = false; // the host counts the frames: the level's end does not stop the run
    std::string record;         // input log to write ("" = none)
    std::string replay;         // input log to play back ("" = none)
};

class GameDriver {
public:
    // The root holding data/gameConfig.txt: the first search path that has it, "" when none.
    static std::string resourceRoot();

    // Applies the settings, every path made absolute against the working directory first:
    // resource roots, the writable directory, the replay (whose clock and
    // level are taken when the settings give none), the clock, the recorder. False with a
    // message for the player when anything is missing or unreadable.
    // One run at a time plays in a save directory: a second one started on it (a second
    // window, or a bot beside a window) would write its own state over the first one's
    // progress, so it is refused ("another orbflick ..."). The claim goes with stop().
    bool start(const DriverSettings& settings, std::string& error);
    // After start: whether the level tables can be played at all; false with a message naming
    // the file and line of the first damaged row (the player then stops with status 1).
    static bool checkData(std::string& error);

    // The application the host launches: the game's, starting in the level when one was asked
    // for. `fallback` (may be null) is used when the library was built without the game.
    std::unique_ptr<Application> makeApplication(std::unique_ptr<Application> fallback);

    // Ahead of every frame: replayed input and the bot's moves go into the frame.
    void beforeFrame();
    // After every frame: true when the run is over (the level ended and settled, or the replay
    // reached its end).
    bool finished();

    // Input from the host, recorded when a recorder is open. touch() also queues it.
    void touch(TouchPhase phase, Vec2 location);
    void touchSeen(TouchPhase phase, Vec2 location);  // queued by the host itself
    void backSeen();
    // Going to the background (away) and coming back: recorded, and told to the application
    // made by makeApplication. backgroundSeen only records (the host told the application).
    void background(bool away);
    void backgroundSeen(bool away);

    // For a run that ends with its level: 0 when it was won, 1 when lost or not ended; else 0.
    int status() const;
    bool levelEnded() const { return levelEnded_; }
    bool levelWon() const { return levelWon_; }
    // Writes the recorder's end line (the frame count of the last frame run); false, with a log
    // line, when the input log could not be written in full.
    bool stop();
    ~GameDriver();

    const DriverSettings& settings() const { return settings_; }

private:
    bool claimSaveDirectory(std::string& error);
    void releaseSaveDirectory();
    void watchLevel();
    void autoplay();

    DriverSettings settings_;
    InputLog replayLog_;
    std::unique_ptr<InputReplay> replay_;
    InputRecorder recorder_;
    Application* app_ = nullptr;   // made by makeApplication, owned by the host
    AutoPlayer bot_;
    bool levelEnded_ = false;
    bool levelWon_ = false;
    int settleFrames_ = 0;
    std::uint64_t framesRun_ = 0;  // the director's count after the last frame (it resets at exit)
    int saveClaim_ = -1;           // the save directory's claim file, locked while the run lasts
};

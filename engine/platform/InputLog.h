#pragma once
// A run's input as text: every touch (frame, phase, x, y in design units) and every back key,
// with the settings that make the run repeatable (the clock it started at, the level it went
// straight into). A recorder writes it line by line as the run goes, so a run that dies still
// leaves its input behind; a replay feeds each event back into the frame it was recorded in.
//
//     orbflick-input 1
//     clock 1767225600
//     level 3
//     412 touch began 240 310.5
//     418 touch ended 251.25 402
//     950 back
//     990 background
//     1100 foreground
//     1200 end
//
// A touch line's frame is the director's frame count when it was queued: it is dispatched in
// the frame that follows. Events of one frame keep their order. "end" is the frame count when
// the recording stopped.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"

struct InputEvent {
    enum class Kind { Touch, Back, Background, Foreground };
    std::uint64_t frame = 0;
    Kind kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;
    Vec2 location;  // design units
};

struct InputLog {
    static constexpr const char* kMagic = "orbflick-input";
    static constexpr int kVersion = 1;

    bool hasClock = false;
    std::int64_t clock = 0;  // seconds since the epoch
    int level = 0;           // 0 = none
    bool hasEnd = false;
    std::uint64_t endFrame = 0;
    std::vector<InputEvent> events;  // frames never decrease

    // False with a message naming the line for anything it cannot read.
    bool load(const std::string& path, std::string& error);
    // The same for the text of a log; `path` only names it in the message.
    bool read(const std::string& text, const std::string& path, std::string& error);
};

// Writes a log as the run goes; every line is flushed when written.
class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates the file and writes the header; false when it cannot be created or written.
    bool open(const std::string& path, bool hasClock, std::int64_t clock, int level);
    bool isOpen() const { return file_ != nullptr; }
    // A failed write (a full disk) stops the recording; the rest of the run is not written.
    void touch(std::uint64_t frame, TouchPhase phase, Vec2 location);
    void back(std::uint64_t frame);
    void background(std::uint64_t frame, bool away);   // away: background, else foreground
    // True while every line so far reached the file.
    bool good() const { return !failed_; }
    // Writes the end line and closes the file; false when any line of the log failed to reach it.
    bool close(std::uint64_t frame);

private:
    void flushed();  // flushes, noting a failure
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

// Hands a loaded log's events out frame by frame.
class InputReplay {
public:
    explicit InputReplay(const InputLog& log) : log_(log) {}
    // The events recorded for `frame`, in order (events of frames already passed come too, so
    // nothing is lost when a frame is skipped).
    template <typename Sink>
    void feed(std::uint64_t frame, Sink&& sink) {
        while (next_ < log_.events.size() && log_.events[next_].frame <= frame) sink(log_.events[next_++]);
    }
    bool exhausted() const { return next_ >= log_.events.size(); }

private:
    const InputLog& log_;
    std::size_t next_ = 0;
};

const char* touchPhaseName(TouchPhase phase);
bool touchPhaseFromName(const std::string& name, TouchPhase& phase);

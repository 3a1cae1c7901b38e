/*
 * Parses and writes a text log of input: a magic and version line, optional clock and level lines,
 * events led by their frame number, and an end line. InputLog::load hands a file's text to read,
 * which stops at the first line it refuses and says why in error. InputRecorder writes the same
 * format: open puts down the header, touch, back and background append events, and close adds the
 * end line. Each step flushes, and a failed write latches failed_, after which later events are
 * dropped.
 */
#include "engine/platform/InputLog.h"

#include "engine/base/Log.h"

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <limits>
#include <fstream>
#include <sstream>

namespace {
// Indexed by the numeric value of TouchPhase, so the order must match the enum. These words are
// also the log's file format: changing one makes existing logs unreadable.
const char* const kPhaseNames[] = {"began", "moved", "ended", "cancelled"};

std::string lineError(const std::string& path, int line, const std::string& what) {
    return path + ":" + std::to_string(line) + ": " + what;
}
}  // namespace

const char* touchPhaseName(TouchPhase phase) { return kPhaseNames[int(phase)]; }

// Matches exactly, case included; phase is left untouched when the name is unknown. The loop's 4
// must keep step with kPhaseNames.
bool touchPhaseFromName(const std::string& name, TouchPhase& phase) {
    for (int i = 0; i < 4; ++i) {
        if (name == kPhaseNames[i]) {
            phase = TouchPhase(i);
            return true;
        }
    }
    return false;
}

namespace {
// The ranges a log's numbers must keep: a wall clock up to the year 9999, a level number of the
// game's size, and touches on or near a screen (design units), so nothing downstream converts an
// absurd value.
constexpr std::int64_t kMaxClock = 253402300799;
constexpr int kMaxLevel = 100000;
constexpr float kMaxCoordinate = 100000;

// Splits on runs of whitespace, so leading, trailing and repeated blanks never produce empty
// words; a blank line gives an empty vector.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream line(text);
    for (std::string word; line >> word;) out.push_back(word);
    return out;
}

// The whole word as an integer within [low, high].
template <class T>
bool wholeNumber(const std::string& word, T low, T high, T& out) {
    T value{};
    auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character it can't use, so "12x" parses as 12 and only the end
    // check rejects it. out is written only on success.
    if (fault != std::errc() || end != word.data() + word.size() || value < low || value > high) return false;
    out = value;
    return true;
}

// The whole word as a finite coordinate within kMaxCoordinate of the origin.
bool coordinate(const std::string& word, float& out) {
    float value = 0;
    auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars also accepts "inf" and "nan". NaN would slip through the range test, since
    // comparisons with it are false, so isfinite is needed as well.
    if (fault != std::errc() || end != word.data() + word.size() || !std::isfinite(value) ||
        std::fabs(value) > kMaxCoordinate)
        return false;
    out = value;
    return true;
}
}  // namespace

bool InputLog::load(const std::string& path, std::string& error) {
    *this = InputLog();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    // An empty file yields an empty string here, which read then reports as not being a log.
    std::ostringstream whole;
    whole << file.rdbuf();
    return read(whole.str(), path, error);
}

// Replaces whatever the object held. After a false return it may still hold the lines accepted
// before the bad one, so use the contents only on true.
bool InputLog::read(const std::string& log, const std::string& path, std::string& error) {
    *this = InputLog();
    std::istringstream in(log);
    std::string text;
    int number = 0;
    bool sawMagic = false;
    while (std::getline(in, text)) {
        ++number;
        // getline strips only the newline; this drops the carriage return of files with Windows
        // line ends.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // A comment needs # as the very first character; an indented one is parsed as an ordinary
        // line and refused.
        if (text.empty() || text[0] == '#') continue;
        const std::vector<std::string> word = words(text);
        if (word.empty()) continue;
        const std::string& first = word[0];
        if (!sawMagic) {
            int version = 0;
            if (first != kMagic || word.size() != 2 || !wholeNumber(word[1], 0, 1000, version) || version != kVersion) {
                error = lineError(path, number, "not an input log (want \"" + std::string(kMagic) + " 1\")");
                return false;
            }
            sawMagic = true;
            continue;
        }
        // Blank and comment lines were skipped above, so those may still follow the end line.
        if (hasEnd) {
            error = lineError(path, number, "nothing may follow the end line");
            return false;
        }
        if (first == "clock") {
            // The int64_t cast lets the template deduce one type from both bounds and clock. A
            // repeated clock line overwrites the earlier value.
            if (word.size() != 2 || !wholeNumber(word[1], std::int64_t(0), kMaxClock, clock)) {
                error = lineError(path, number, "clock wants whole seconds from 0 to " + std::to_string(kMaxClock));
                return false;
            }
            hasClock = true;
            continue;
        }
        if (first == "level") {
            if (word.size() != 2 || !wholeNumber(word[1], 1, kMaxLevel, level)) {
                error = lineError(path, number, "level wants a level number from 1 to " + std::to_string(kMaxLevel));
                return false;
            }
            continue;
        }
        // Only digits pass, so "-5" is refused here as an unknown line, and the conversion below
        // can fail only by overflow.
        if (first.find_first_not_of("0123456789") != std::string::npos) {
            error = lineError(path, number, "unknown line \"" + text + "\"");
            return false;
        }
        std::uint64_t frame = 0;
        if (!wholeNumber(first, std::uint64_t(0), std::numeric_limits<std::uint64_t>::max(), frame)) {
            error = lineError(path, number, "the frame number " + first + " is past 2^64");
            return false;
        }
        // Equal frames are allowed: several events may share a frame and keep their order in the
        // file.
        if (!events.empty() && frame < events.back().frame) {
            error = lineError(path, number, "frames go backwards");
            return false;
        }
        // A lone frame number gives an empty kind, which ends in the unknown event error.
        const std::string kind = word.size() > 1 ? word[1] : std::string();
        InputEvent event;
        event.frame = frame;
        if (kind == "touch") {
            float x = 0, y = 0;
            if (word.size() != 5 || !touchPhaseFromName(word[2], event.phase) || !coordinate(word[3], x) ||
                !coordinate(word[4], y)) {
                error = lineError(path, number,
                                  "a touch wants a phase (began, moved, ended, cancelled), x and y (numbers within " +
                                      std::to_string(int(kMaxCoordinate)) + ")");
                return false;
            }
            event.location = Vec2(x, y);
        } else if (kind == "back" || kind == "background" || kind == "foreground") {
            if (word.size() != 2) {
                error = lineError(path, number, kind + " takes nothing after it");
                return false;
            }
            event.kind = kind == "back"         ? InputEvent::Kind::Back
                         : kind == "background" ? InputEvent::Kind::Background
                                                : InputEvent::Kind::Foreground;
        } else if (kind == "end") {
            if (word.size() != 2 || (!events.empty() && frame < events.back().frame)) {
                error = lineError(path, number, "a bad end line");
                return false;
            }
            // The end is kept apart from events: "120 end" sets endFrame to 120 and adds no event.
            hasEnd = true;
            endFrame = frame;
            continue;
        } else {
            error = lineError(path, number, "unknown event \"" + kind + "\"");
            return false;
        }
        events.push_back(event);
    }
    if (!sawMagic) {
        error = path + ": empty, not an input log";
        return false;
    }
    return true;
}

// Closes without writing an end line, so a log whose recorder was never closed loads with hasEnd
// false.
InputRecorder::~InputRecorder() {
    if (file_) std::fclose(file_);
}

bool InputRecorder::open(const std::string& path, bool hasClock, std::int64_t clock, int level) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return false;
    failed_ = false;
    std::fprintf(file_, "%s %d\n", InputLog::kMagic, InputLog::kVersion);
    if (hasClock) std::fprintf(file_, "clock %" PRId64 "\n", clock);
    // The reader accepts levels from 1, so zero or less means the line is left out.
    if (level > 0) std::fprintf(file_, "level %d\n", level);
    // Flushing the header at once makes an unwritable target fail in open, before any event is
    // recorded.
    flushed();
    if (failed_) {
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

// Called after each write, so lines already handed over survive a crash of the program. ferror
// also catches an fprintf that failed before the flush. The first failure is logged once; file_
// stays open until close or the destructor.
void InputRecorder::flushed() {
    if (failed_ || (std::fflush(file_) == 0 && !std::ferror(file_))) return;
    failed_ = true;
    logLine("the input log could not be written (is the disk full?); recording stops");
}

void InputRecorder::touch(std::uint64_t frame, TouchPhase phase, Vec2 location) {
    if (!file_ || failed_) return;
    // Nine significant digits read back as the same float.
    std::fprintf(file_, "%" PRIu64 " touch %s %.9g %.9g\n", frame, touchPhaseName(phase), double(location.x),
                 double(location.y));
    flushed();
}

void InputRecorder::back(std::uint64_t frame) {
    if (!file_ || failed_) return;
    std::fprintf(file_, "%" PRIu64 " back\n", frame);
    flushed();
}

void InputRecorder::background(std::uint64_t frame, bool away) {
    if (!file_ || failed_) return;
    std::fprintf(file_, "%" PRIu64 " %s\n", frame, away ? "background" : "foreground");
    flushed();
}

// Returns true only if no write failed. Once closed, a further call writes nothing and repeats
// that result.
bool InputRecorder::close(std::uint64_t frame) {
    if (!file_) return !failed_;
    if (!failed_) {
        std::fprintf(file_, "%" PRIu64 " end\n", frame);
        flushed();
    }
    // fclose can itself report a write error, so its result counts towards the outcome.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

#include "engine/platform/InputLog.h"

#include <cinttypes>
#include <fstream>
#include <sstream>

namespace {
const char* const kPhaseNames[] = {"began", "moved", "ended", "cancelled"};

std::string lineError(const std::string& path, int line, const std::string& what) {
    return path + ":" + std::to_string(line) + ": " + what;
}
}  // namespace

const char* touchPhaseName(TouchPhase phase) { return kPhaseNames[int(phase)]; }

bool touchPhaseFromName(const std::string& name, TouchPhase& phase) {
    for (int i = 0; i < 4; ++i) {
        if (name == kPhaseNames[i]) {
            phase = TouchPhase(i);
            return true;
        }
    }
    return false;
}

bool InputLog::load(const std::string& path, std::string& error) {
    *this = InputLog();
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string text;
    int number = 0;
    bool sawMagic = false;
    while (std::getline(in, text)) {
        ++number;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty() || text[0] == '#') continue;
        std::istringstream line(text);
        std::string first;
        line >> first;
        if (!sawMagic) {
            int version = 0;
            if (first != kMagic || !(line >> version) || version != kVersion) {
                error = lineError(path, number, "not an input log (want \"" + std::string(kMagic) + " 1\")");
                return false;
            }
            sawMagic = true;
            continue;
        }
        if (hasEnd) {
            error = lineError(path, number, "nothing may follow the end line");
            return false;
        }
        std::string rest;
        if (first == "clock") {
            if (!(line >> clock) || (line >> rest)) {
                error = lineError(path, number, "clock wants whole seconds");
                return false;
            }
            hasClock = true;
            continue;
        }
        if (first == "level") {
            if (!(line >> level) || level < 1 || (line >> rest)) {
                error = lineError(path, number, "level wants a level number");
                return false;
            }
            continue;
        }
        if (first.empty() || first.find_first_not_of("0123456789") != std::string::npos) {
            error = lineError(path, number, "unknown line \"" + text + "\"");
            return false;
        }
        std::uint64_t frame = std::stoull(first);
        if (!events.empty() && frame < events.back().frame) {
            error = lineError(path, number, "frames go backwards");
            return false;
        }
        std::string kind;
        line >> kind;
        InputEvent event;
        event.frame = frame;
        if (kind == "touch") {
            std::string phase;
            float x = 0, y = 0;
            if (!(line >> phase >> x >> y) || !touchPhaseFromName(phase, event.phase) || (line >> rest)) {
                error = lineError(path, number, "a touch wants a phase (began, moved, ended, cancelled), x and y");
                return false;
            }
            event.location = Vec2(x, y);
        } else if (kind == "back") {
            if (line >> rest) {
                error = lineError(path, number, "back takes nothing after it");
                return false;
            }
            event.kind = InputEvent::Kind::Back;
        } else if (kind == "end") {
            if ((line >> rest) || (!events.empty() && frame < events.back().frame)) {
                error = lineError(path, number, "a bad end line");
                return false;
            }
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

InputRecorder::~InputRecorder() {
    if (file_) std::fclose(file_);
}

bool InputRecorder::open(const std::string& path, bool hasClock, std::int64_t clock, int level) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return false;
    std::fprintf(file_, "%s %d\n", InputLog::kMagic, InputLog::kVersion);
    if (hasClock) std::fprintf(file_, "clock %" PRId64 "\n", clock);
    if (level > 0) std::fprintf(file_, "level %d\n", level);
    std::fflush(file_);
    return true;
}

void InputRecorder::touch(std::uint64_t frame, TouchPhase phase, Vec2 location) {
    if (!file_) return;
    // Nine significant digits read back as the same float.
    std::fprintf(file_, "%" PRIu64 " touch %s %.9g %.9g\n", frame, touchPhaseName(phase), double(location.x),
                 double(location.y));
    std::fflush(file_);
}

void InputRecorder::back(std::uint64_t frame) {
    if (!file_) return;
    std::fprintf(file_, "%" PRIu64 " back\n", frame);
    std::fflush(file_);
}

void InputRecorder::close(std::uint64_t frame) {
    if (!file_) return;
    std::fprintf(file_, "%" PRIu64 " end\n", frame);
    std::fclose(file_);
    file_ = nullptr;
}

#pragma once
// Sprite frames by name, registered from sprite sheets (see docs/DATA_FORMATS.md). The cache
// holds a reference to every frame; the pictures live in the texture cache.
#include <cstdint>
#include <unordered_map>
#include <set>
#include <string>
#include <vector>

class SpriteFrame;
struct SpriteSheet;
struct SDL_Renderer;

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // Registers every frame of the sheet `plistName` (a resource name); the picture is looked
    // up beside the .plist. Loading a sheet again does nothing. False (and a log line) when the
    // sheet or its picture cannot be read; a sheet that failed is not tried again (nor reported)
    // until clear() or until the name finds another file. Frames that lie outside the picture
    // are skipped.
    bool addSheet(const std::string& plistName);
    // Several sheets, each added as by addSheet. False when any of them cannot be read.
    bool addSheets(const std::vector<std::string>& plistNames);
    bool hasSheet(const std::string& plistName) const { return sheets_.count(plistName) != 0; }
    // Registers one frame under `name` (replacing any other of that name).
    void addFrame(const std::string& name, SpriteFrame* frame);
    // The frame called `name`, or null.
    SpriteFrame* frame(const std::string& name) const;
    bool hasFrame(const std::string& name) const { return frames_.count(name) != 0; }
    std::size_t frameCount() const { return frames_.size(); }
    // Counts the changes to the frames by name: it moves on whenever a frame is added, replaced
    // or removed, or all are cleared. While it stays the same, a frame looked up by name is still
    // the cache's (and alive: the cache holds it) and a name found missing is still missing, so
    // code that shows the same few frames over and over may keep what it looked up.
    std::uint64_t generation() const { return generation_; }
    void removeFrame(const std::string& name);
    // Forgets every frame and sheet, and the sheets that failed.
    void clear();
    // Moves the sheets' decoding along, in the order the sheets were added: the sheet picture
    // being decoded on a worker thread is handed to `renderer` once the worker is done; with none
    // under way, the next picture `renderer` has no copy of starts decoding on a worker thread
    // (a software renderer; any other decodes it here and now). False when every sheet picture
    // has its whole copy or failed. Lets a window decode sheets ahead, off its main thread, instead of
    // in the frame that first shows one.
    bool uploadNextSheet(SDL_Renderer* renderer);

private:
    SpriteFrameCache() = default;
    bool registerSheet(const std::string& plistName, const SpriteSheet& sheet);
    std::unordered_map<std::string, SpriteFrame*> frames_;   // looked up for every sprite made
    std::set<std::string> sheets_;
    std::set<std::string> failedSheets_;   // the files of sheets that could not be read
    std::vector<std::string> sheetPictures_;   // each sheet's picture, in the order added
    std::uint64_t generation_ = 0;
};

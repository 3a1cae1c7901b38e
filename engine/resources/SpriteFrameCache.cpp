#include "engine/resources/SpriteFrameCache.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/resources/FileUtil.h"
#include "engine/resources/SpriteSheet.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

SpriteFrameCache& SpriteFrameCache::instance() {
    // Lives as long as the process and is never destroyed, so its frames stay reachable to the
    // end instead of being cut loose by a destructor that would run after the renderer is gone.
    static SpriteFrameCache* cache = new SpriteFrameCache;
    return *cache;
}

namespace {
// The sheet `plistName` as read from its .plist; false (and a log line) when it cannot be read.
bool readSheet(const std::string& plistName, SpriteSheet& sheet) {
    std::string xml, error;
    if (!FileUtil::instance().readFile(plistName, xml)) return false;
    if (!SpriteSheet::parse(xml, sheet, error)) {
        logLine("bad sprite sheet %s: %s", plistName.c_str(), error.c_str());
        return false;
    }
    return true;
}

// The picture of a sheet, beside its .plist unless the sheet names an absolute path.
std::string pictureOf(const std::string& plistName, const SpriteSheet& sheet) {
    return FileUtil::isAbsolute(sheet.texture) ? sheet.texture : FileUtil::directoryOf(plistName) + sheet.texture;
}
}  // namespace

bool SpriteFrameCache::addSheet(const std::string& plistName) {
    if (hasSheet(plistName)) return true;
    // A sheet that failed is not read (and reported) again at every screen that asks for it;
    // the failure is kept by the file found, so another resource root tries afresh.
    std::string found = FileUtil::instance().fullPath(plistName);
    if (found.empty()) found = "missing " + plistName;
    if (failedSheets_.count(found)) return false;
    SpriteSheet sheet;
    if (readSheet(plistName, sheet) && registerSheet(plistName, sheet)) return true;
    failedSheets_.insert(found);
    return false;
}

bool SpriteFrameCache::addSheets(const std::vector<std::string>& plistNames) {
    bool ok = true;
    for (const std::string& name : plistNames) ok = addSheet(name) && ok;
    return ok;
}

bool SpriteFrameCache::registerSheet(const std::string& plistName, const SpriteSheet& sheet) {
    std::string textureName = pictureOf(plistName, sheet);
    Texture* texture = TextureCache::instance().get(textureName);
    if (!texture) {
        logLine("sprite sheet %s: no picture %s", plistName.c_str(), textureName.c_str());
        return false;
    }
    for (const SheetFrameRecord& record : sheet.frames) {
        if (record.x + record.width > texture->width() || record.y + record.height > texture->height()) {
            logLine("sprite sheet %s: frame %s lies outside the picture", plistName.c_str(), record.name.c_str());
            continue;
        }
        if (hasFrame(record.name)) logLine("sprite sheet %s replaces frame %s", plistName.c_str(), record.name.c_str());
        SpriteFrame* frame = SpriteFrame::create(
            texture, Rect(float(record.x), float(record.y), float(record.width), float(record.height)), false,
            Vec2(record.offsetX, record.offsetY), Size(float(record.sourceWidth), float(record.sourceHeight)));
        frame->setName(record.name);
        addFrame(record.name, frame);
    }
    sheets_.insert(plistName);
    if (std::find(sheetPictures_.begin(), sheetPictures_.end(), textureName) == sheetPictures_.end())
        sheetPictures_.push_back(textureName);
    return true;
}

bool SpriteFrameCache::uploadNextSheet(SDL_Renderer* renderer) {
    for (const std::string& name : sheetPictures_) {
        Texture* texture = TextureCache::instance().has(name) ? TextureCache::instance().get(name) : nullptr;
        if (!texture) continue;
        // One sheet at a time: the one under way is handed over once its worker is done.
        if (texture->decodingInBackground()) {
            texture->finishDecoding(false);
            return true;
        }
        if (texture->holdsRows(renderer, 0, texture->height()) || texture->failed()) continue;
        if (!texture->decodeInBackground(renderer)) texture->handleFor(renderer);
        return true;
    }
    return false;
}

void SpriteFrameCache::addFrame(const std::string& name, SpriteFrame* frame) {
    if (!frame) return;
    ++generation_;
    frame->retain();
    auto found = frames_.find(name);
    if (found != frames_.end()) {
        found->second->release();
        found->second = frame;
    } else {
        frames_[name] = frame;
    }
}

SpriteFrame* SpriteFrameCache::frame(const std::string& name) const {
    auto found = frames_.find(name);
    return found == frames_.end() ? nullptr : found->second;
}

void SpriteFrameCache::removeFrame(const std::string& name) {
    auto found = frames_.find(name);
    if (found == frames_.end()) return;
    ++generation_;
    found->second->release();
    frames_.erase(found);
}

void SpriteFrameCache::clear() {
    ++generation_;
    for (auto& entry : frames_) entry.second->release();
    frames_.clear();
    sheets_.clear();
    failedSheets_.clear();
    sheetPictures_.clear();
}

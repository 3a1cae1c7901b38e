/*
 * Loads the sprite sheets and frame animations named by arrays in the static data into the
 * engine's shared caches. For animations, the sheets go in first as one batch; then each element's
 * frame names are looked up in the frame cache and the frames found become one animation. The
 * object holds no data of its own, so the results live in the caches alone.
 */
#include "ResouceManager.h"

#include <vector>

#include "StaticData.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"

ResouceManager* ResouceManager::sharedResouceManager() {
    static ResouceManager* shared = new ResouceManager();
    return shared;
}

namespace {

// Registers the sheet of a list element. The sheet names its own picture, which lies beside it;
// the element's "image" names the same file.
void addSheet(Table::tagTable& element) {
    std::string plist = static_cast<const char*>(element["plist"]);
    if (!plist.empty()) {
        SpriteFrameCache::instance().addSheet(plist);
    }
}

// The sheets an array of the resource configuration names, in order. Start-up reads them
// together, so their pictures are decoded side by side.
std::vector<std::string> sheetsOf(const std::string& key) {
    std::vector<std::string> plists;
    Table::tagTable* list = StaticData::sharedStaticData()->arrayFromKey(key);
    // A null list ends the loop at once and gives an empty result; null elements and empty sheet
    // names are passed over.
    for (size_t i = 0; list && i < list->GetMemberCount(); ++i) {
        if (Table::tagTable* element = list->GetMember(static_cast<int>(i))) {
            std::string plist = static_cast<const char*>((*element)["plist"]);
            if (!plist.empty()) plists.push_back(plist);
        }
    }
    return plists;
}

}  // namespace

bool ResouceManager::preloadPlistPPALL() { return preloadPlist("plist"); }

bool ResouceManager::preloadPlist(const std::string& key) {
    SpriteFrameCache::instance().addSheets(sheetsOf(key));
    // The result is fixed and does not tell whether any sheet was found or loaded.
    return true;
}

bool ResouceManager::preloadPlistTX() {
    Table::tagTable* list = StaticData::sharedStaticData()->arrayFromKey("animis");
    SpriteFrameCache& frames = SpriteFrameCache::instance();
    // Must come before the loop, because the frames are looked up by name in this cache.
    frames.addSheets(sheetsOf("animis"));
    for (size_t i = 0; i < list->GetMemberCount(); ++i) {
        Table::tagTable* element = list->GetMember(static_cast<int>(i));
        if (element == nullptr) {
            continue;
        }
        addSheet(*element);
        std::string name = static_cast<const char*>((*element)["name"]);
        Table::tagTable& names = (*element)["elements"];
        std::vector<SpriteFrame*> shown;
        for (size_t f = 0; f < names.GetMemberCount(); ++f) {
            Table::tagTable* frameName = names.GetMember(static_cast<int>(f));
            if (frameName == nullptr) {
                continue;
            }
            std::string text = static_cast<const char*>(*frameName);
            // A missing frame is logged and left out, which shortens the animation: four names
            // with one missing give three frames, 0.9 s instead of 1.2 s.
            if (SpriteFrame* frame = frames.frame(text)) {
                shown.push_back(frame);
            } else {
                logLine("animation %s: no frame %s", name.c_str(), text.c_str());
            }
        }
        AnimationCache::instance().add(name, Animation::create(shown, kFrameDelay));
    }
    return true;
}

bool ResouceManager::preloadAudio() { return false; }

// assetbaker: draws every picture, sprite sheet, animation frame and particle file of the game and
// synthesises its music and sound effects, then writes them under res/ together with the sheet and
// animation lists of data/resConfig.txt. The output is the same, byte for byte, on every run.
//
//   assetbaker                         bake into <source>/res and update <source>/data/resConfig.txt
//   assetbaker --out DIR               bake into DIR (instead of res/); resConfig is left alone
//   assetbaker --res-config FILE       update the lists in FILE as well
//   assetbaker --contact-sheet FILE    also draw every frame with its name into FILE (PNG)
//   assetbaker --no-sounds             skip the sounds (quick look at the pictures)
//   assetbaker --draft                 write even when names are missing (work in progress)
#include "Baker.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {
// Both %s in the text take ORBFLICK_SOURCE_DIR, in order; a default path added to or dropped from
// the text needs the same change in the argument list.
void usage() {
    std::printf(
        "usage: assetbaker [--out DIR] [--res-config FILE] [--contact-sheet FILE] [--no-sounds]\n"
        "  --out DIR             folder that receives the contents of res/ (default: %s/res)\n"
        "  --res-config FILE     resConfig.txt whose \"plist\", \"animis\", \"splash\" and \"ct\" are rewritten\n"
        "                        (default without --out: %s/data/resConfig.txt)\n"
        "  --contact-sheet FILE  draw every frame with its name into FILE\n"
        "  --no-sounds           do not synthesise or write sounds\n"
        "  --draft               write even when some names are missing\n",
        ORBFLICK_SOURCE_DIR, ORBFLICK_SOURCE_DIR);
}

// "res/bg/x.png" -> <out>/bg/x.png
std::string outPath(const std::string& out, const std::string& resPath) {
    // rfind with start 0 can match only at the very beginning, so this is a prefix test:
    // "art/res/x.png" keeps its whole path, and a path without the prefix is used as it stands.
    std::string rel = resPath.rfind("res/", 0) == 0 ? resPath.substr(4) : resPath;
    return (fs::path(out) / rel).string();
}

// Compares the finished bake with the required lists. Each problem is printed and the search goes
// on, so one run shows all of them; the result is false if there was at least one.
bool check(const Bake& b, bool sounds) {
    bool ok = true;
    std::set<std::string> frames;
    // Names are gathered over all sheets into one set, so a frame name must be unique in the whole
    // bake and not just in its sheet. This has to run first: the missing-frame and animation tests
    // below look names up in the same set.
    for (auto& s : b.sheets)
        for (auto& f : s.frames)
            if (!frames.insert(f.name).second) {
                std::fprintf(stderr, "assetbaker: frame %s made twice\n", f.name.c_str());
                ok = false;
            }
    for (auto& n : requiredFrames())
        if (!frames.count(n)) {
            std::fprintf(stderr, "assetbaker: frame %s is missing\n", n.c_str());
            ok = false;
        }
    // A required width or height of 0 accepts whatever was drawn: {480, 0} passes 480x800 as well
    // as 480x960, but not 470x800.
    for (auto& [path, size] : requiredPictures()) {
        const Picture* p = nullptr;
        // There is no break, so of two pictures with the same path the last is measured. That is
        // also the one that stays on disk, since main writes them in this order.
        for (auto& q : b.pictures)
            if (q.path == path) p = &q;
        if (!p) {
            std::fprintf(stderr, "assetbaker: picture %s is missing\n", path.c_str());
            ok = false;
        } else if ((size.first && p->pic.width() != size.first) || (size.second && p->pic.height() != size.second)) {
            std::fprintf(stderr, "assetbaker: picture %s is %dx%d\n", path.c_str(), p->pic.width(), p->pic.height());
            ok = false;
        }
    }
    for (auto& n : requiredAnimations()) {
        bool found = false;
        for (auto& a : b.animations)
            if (a.name == n) found = true;
        if (!found) {
            std::fprintf(stderr, "assetbaker: animation %s is missing\n", n.c_str());
            ok = false;
        }
    }
    // An element may come from whichever sheet holds it; only a name found in no sheet is
    // reported.
    for (auto& a : b.animations)
        for (auto& e : a.elements)
            if (!frames.count(e)) {
                std::fprintf(stderr, "assetbaker: animation %s names the unknown frame %s\n", a.name.c_str(), e.c_str());
                ok = false;
            }
    for (auto& n : requiredTexts()) {
        bool found = false;
        for (auto& t : b.texts) found |= t.path == n;
        if (!found) {
            std::fprintf(stderr, "assetbaker: file %s is missing\n", n.c_str());
            ok = false;
        }
    }
    // Without sounds bakeSounds is never called, so asking for them here would fail every
    // --no-sounds run.
    if (sounds)
        for (auto& n : requiredSounds()) {
            bool found = false;
            for (auto& s : b.sounds) found |= s.path == n;
            if (!found) {
                std::fprintf(stderr, "assetbaker: sound %s is missing\n", n.c_str());
                ok = false;
            }
        }
    return ok;
}
}  // namespace

int main(int argc, char** argv) {
    std::string out, resConfig, contact;
    bool sounds = true, outGiven = false, draft = false;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        // Takes the argument after the option and moves the loop's own i past it, so the value is
        // not read as an option itself. Whatever follows is taken: "--out --draft" names a folder
        // "--draft".
        auto next = [&](std::string& dst) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "assetbaker: %s needs a value\n", a.c_str());
                return false;
            }
            dst = argv[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else if (a == "--out") {
            if (!next(out)) return 2;
            // Switches off both defaults below, the one for the lists included.
            outGiven = true;
        } else if (a == "--res-config") {
            if (!next(resConfig)) return 2;
        } else if (a == "--contact-sheet") {
            if (!next(contact)) return 2;
        } else if (a == "--draft") {
            draft = true;
        } else if (a == "--no-sounds") {
            sounds = false;
        } else {
            std::fprintf(stderr, "assetbaker: unknown argument %s\n", a.c_str());
            usage();
            return 2;
        }
    }
    if (!outGiven) out = std::string(ORBFLICK_SOURCE_DIR) + "/res";
    if (!outGiven && resConfig.empty()) resConfig = std::string(ORBFLICK_SOURCE_DIR) + "/data/resConfig.txt";

    auto t0 = std::chrono::steady_clock::now();
    // SDL_Init(0) starts no subsystem. IMG_Init returns the formats it could load, and only PNG is
    // demanded, so a missing JPG library does not stop the start here.
    if (SDL_Init(0) != 0 || (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) == 0 || !textInit()) {
        std::fprintf(stderr, "assetbaker: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    Bake b;
    bakeBubbles(b);
    bakeBosses(b);
    bakeInterface(b);
    bakeEffects(b);
    bakeBackgrounds(b);
    if (sounds) bakeSounds(b);
    // The check runs and prints under --draft too; the flag only ignores its verdict, which covers
    // duplicates and wrong sizes besides missing names. Leaving here comes before the first write,
    // so a failed check changes nothing on disk.
    if (!check(b, sounds) && !draft) return 1;

    std::string error;
    fs::create_directories(out);
    for (auto& s : b.sheets)
        if (!writeSheet(s, out, error)) {
            std::fprintf(stderr, "assetbaker: %s\n", error.c_str());
            return 1;
        }
    for (auto& p : b.pictures) {
        std::string file = outPath(out, p.path);
        fs::create_directories(fs::path(file).parent_path());
        // Only a lower-case ".jpg" after at least one other character selects JPEG: "a.jpg" does,
        // "a.JPG" is saved as PNG data.
        bool jpg = p.path.size() > 4 && p.path.compare(p.path.size() - 4, 4, ".jpg") == 0;
        if (!(jpg ? p.pic.saveJpg(file, 86) : p.pic.savePng(file))) {
            std::fprintf(stderr, "assetbaker: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    for (auto& t : b.texts) {
        std::string file = outPath(out, t.path);
        fs::create_directories(fs::path(file).parent_path());
        // Binary mode keeps line ends as they are in the text on every platform, which the
        // byte-for-byte promise needs.
        std::ofstream o(file, std::ios::binary);
        o << t.text;
        // A failed open leaves the stream in its failed state, so this test after the write covers
        // the open as well.
        if (!o) {
            std::fprintf(stderr, "assetbaker: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    for (auto& s : b.sounds) {
        if (!writeSound(s, outPath(out, s.path), error)) {
            std::fprintf(stderr, "assetbaker: %s\n", error.c_str());
            return 1;
        }
    }
    // Comes after all the asset files, so an error while writing those returns before the lists
    // are touched.
    if (!resConfig.empty() && !writeResConfigLists(b, resConfig, error)) {
        std::fprintf(stderr, "assetbaker: %s\n", error.c_str());
        return 1;
    }
    // The path is used as given, not placed under the output folder.
    if (!contact.empty() && !writeContactSheet(b, contact)) {
        std::fprintf(stderr, "assetbaker: cannot write %s\n", contact.c_str());
        return 1;
    }
    size_t frames = 0;
    for (auto& s : b.sheets) frames += s.frames.size();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // The last count, "files", is the texts alone, not everything written.
    std::printf("assetbaker: %zu sheets (%zu frames), %zu pictures, %zu animations, %zu sounds, %zu files in %.1f s -> %s\n",
                b.sheets.size(), frames, b.pictures.size(), b.animations.size(), b.sounds.size(), b.texts.size(), secs,
                out.c_str());
    textQuit();
    IMG_Quit();
    SDL_Quit();
    return 0;
}

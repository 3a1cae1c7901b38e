// What the asset baker makes: sheets of named frames, picture files, animations, particle
// descriptions and sounds, collected in one Bake and then written under the output folder.
#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

struct Frame {
    std::string name;  // e.g. "1.png"
    Canvas pic;
};

struct Sheet {
    std::string path;  // resource path without extension, e.g. "res/img/balls"
    int maxWidth = 1024;
    std::vector<Frame> frames;
};

struct Picture {
    std::string path;  // resource path with extension (".png" or ".jpg")
    Canvas pic;
};

struct Animation {
    std::string name;   // animation cache name, e.g. "bomb"
    std::string sheet;  // resource path of the sheet without extension
    std::vector<std::string> elements;
};

struct Sound {
    std::string path;             // e.g. "res/audios/sound_bomb.mp3"
    std::vector<float> samples;   // mono, kSampleRate
};

struct TextFile {
    std::string path;
    std::string text;
};

constexpr int kSampleRate = 22050;

struct Bake {
    std::vector<Sheet> sheets;
    std::vector<Picture> pictures;
    std::vector<Animation> animations;
    std::vector<Sound> sounds;
    std::vector<TextFile> texts;

    Sheet& sheet(const std::string& path, int maxWidth = 1024);
    void frame(const std::string& sheetPath, const std::string& name, Canvas pic);
    void picture(const std::string& path, Canvas pic) { pictures.push_back({path, std::move(pic)}); }
    const Canvas* findFrame(const std::string& name) const;
};

// The art, in groups (one source file each).
void bakeBubbles(Bake& b);      // every bubble kind, keys, the board atlas
void bakeBosses(Bake& b);       // twelve bosses and their idle animations
void bakeInterface(Bake& b);    // buttons, captions, icons, stars, hearts, digits, prompts
void bakeBackgrounds(Bake& b);  // picture files under res/bg
void bakeEffects(Bake& b);      // animation frames, halos, flashes, particles
void bakeSounds(Bake& b);       // music and sound effects

// Palette shared by the groups.
struct BubbleColour {
    int base;            // main hue
    const char* name;    // for documentation
    const char* symbol;  // the shape it carries
};
const BubbleColour& bubbleColour(int colour);  // 1..8
Canvas plainBubble(int colour, int size);      // the plain bubble of a colour
Canvas coinPicture(int size);                  // the gold coin
void drawSymbol(Canvas& c, int colour, float cx, float cy, float r, Color fill, Color edge);

// Writing.
bool writeSheet(const Sheet& s, const std::string& outRoot, std::string& error);
bool writeSound(const Sound& s, const std::string& file, std::string& error);
bool writeContactSheet(const Bake& b, const std::string& file);
bool writeResConfigLists(const Bake& b, const std::string& file, std::string& error);

// The names the game uses; the bake fails when any of them was not made.
std::vector<std::string> requiredFrames();
std::vector<std::pair<std::string, std::pair<int, int>>> requiredPictures();  // path, size (0 = any)
std::vector<std::string> requiredSounds();
std::vector<std::string> requiredAnimations();
std::vector<std::string> requiredTexts();

#pragma once
// A number drawn with one picture per digit, centred on a background picture. The digits are
// frames named by a printf-style format with one integer conversion ("score_%d.png").
#include <array>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"

class NumberLabelSprite : public Sprite {
public:
    static constexpr std::size_t kMaxFormatLength = 99;

    // The background picture; value 0, no digits shown yet. Null if the picture cannot be loaded.
    static NumberLabelSprite* create(const std::string& backgroundFile, const std::string& digitFormat,
                                     int digitSpacing);
    // The same, then showing `value`.
    static NumberLabelSprite* create(const std::string& backgroundFile, const std::string& digitFormat,
                                     int value, int digitSpacing);

    bool init() override;   // keeps the background picture

    void setValue(int value);   // negative shows nothing
    int getValue() const { return value; }
    // Rebuilds the digit sprites for the stored value.
    void updateLabelDisplay();
    // The background's and every current digit's opacity.
    void setOpacity(unsigned char opacity) override;

    // Where the digits are drawn, in the label's own space (empty when none are shown).
    Rect digitsBox() const;

    const std::string& getDigitFormat() const { return digitFormat; }
    // The ten digits' frame names of a format and their frames (NumberLabelSprite.cpp).
    struct DigitFrames;
    int getDigitSpacing() const { return digitSpacing; }

protected:
    NumberLabelSprite() = default;
    bool initWithBackground(const std::string& backgroundFile, const std::string& format, int spacing);

    std::string digitFormat;   // one integer conversion: digit 0-9 -> frame name
    int digitSpacing = 0;      // points each digit overlaps the next (0 = touching)
    int value = 0;
    DigitFrames* digitFrames = nullptr;  // shared by every label of the format
    std::vector<Sprite*> digitSprites;  // the children showing the value, most significant first
};

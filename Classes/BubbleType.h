#pragma once
// The kinds of bubble. The numbers are stored in the level maps, the game configuration and the
// save file, so they are part of the data formats and must never be renumbered.
#include <cstdint>

enum BubbleType : int32_t {
    BubbleNone = 0,  // empty map cell; in a shot list: pick at random

    BubbleBasic1 = 1,
    BubbleBasic2 = 2,
    BubbleBasic3 = 3,
    BubbleBasic4 = 4,
    BubbleBasic5 = 5,
    BubbleBasic6 = 6,
    BubbleBasic7 = 7,
    BubbleBasic8 = 8,

    // Split bubbles link as colour (value - 8).
    BubbleSplit1 = 9,
    BubbleSplit2 = 10,
    BubbleSplit3 = 11,
    BubbleSplit4 = 12,
    BubbleSplit5 = 13,
    BubbleSplit6 = 14,
    BubbleSplit7 = 15,
    BubbleSplit8 = 16,

    // Dye bubbles paint colour (value - 16).
    BubbleDye1 = 17,
    BubbleDye2 = 18,
    BubbleDye3 = 19,
    BubbleDye4 = 20,
    BubbleDye5 = 21,
    BubbleDye6 = 22,
    BubbleDye7 = 23,
    BubbleDye8 = 24,

    BubbleColourful = 25,   // links with every colour
    BubbleRainbow = 26,     // shot kind: bursts every visible bubble of the kind it hits
    BubbleWood = 27,
    BubbleStone = 28,
    BubbleIce = 29,         // prop shot: freezes the descent
    BubbleSteel = 30,       // prop shot: flies through the board
    BubbleBomb = 31,        // prop shot
    BubbleQuestion = 32,
    BubbleWater = 33,       // collectable, no score
    BubbleGold = 34,        // collectable, gives gold
    BubbleBlackStone = 35,
    BubbleEnergy = 36,      // prop kind only, never on the board
    BubbleWave = 37,        // prop kind only, never on the board
    Bubble38 = 38,
    BubbleStar = 39,        // collectable, 500 points
    BubbleKey = 40,
    BubbleDown = 41,        // a hit drops the whole board
    BubbleScore = 42,       // collectable, 100 points

    BubbleRainbowStrong = 56,
    BubbleIceStrong = 59,
    BubbleSteelStrong = 60,
    BubbleBombStrong = 61,
    BubbleWaveStrong = 67,

    // The boss of chapter n is 100 * n + 1.
    BubbleBoss1 = 101,
    BubbleBoss2 = 201,
    BubbleBoss3 = 301,
    BubbleBoss4 = 401,
    BubbleBoss5 = 501,
    BubbleBoss6 = 601,
    BubbleBoss7 = 701,
    BubbleBoss8 = 801,
    BubbleBoss9 = 901,
    BubbleBoss10 = 1001,
    BubbleBoss11 = 1101,
    BubbleBoss12 = 1201,
};

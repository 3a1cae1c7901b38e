// Music and sound effects, synthesised from a handful of voices (tones with sweeps, bells,
// filtered noise) and encoded as MP3 (libmp3lame) or Ogg Vorbis (libvorbisenc) by file name.
#include "Baker.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace {
using Buf = std::vector<float>;
// Sample rate as a float, so times in seconds convert to sample positions by plain multiplication.
constexpr float SR = float(kSampleRate);
constexpr float TAU = 6.2831853f;

enum class Wave { Sine, Triangle, Square, Saw };

// Phase counts cycles, not radians. Just its fraction matters, so callers can let it grow without
// wrapping it.
float osc(Wave w, float phase) {
    float p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return std::sin(TAU * p);
        // Starts at its peak: p = 0 gives 1, p = 0.5 gives -1. The envelope's attack is what keeps
        // the start from clicking.
        case Wave::Triangle: return 4.f * std::fabs(p - 0.5f) - 1.f;
        case Wave::Square: return std::tanh(4.f * std::sin(TAU * p)) * 0.8f;  // rounded edges, fewer harsh partials
        case Wave::Saw: return (2.f * p - 1.f) * 0.7f + 0.3f * std::sin(TAU * p);
    }
    return 0;
}

// Times are in seconds. Attack, decay and release are three separate factors that envAt multiplies
// together.
struct Env {
    float attack = 0.005f;
    float decay = 0.2f;    // time constant of the exponential fall; <= 0 keeps the level
    float release = 0.01f;
};

// Lengthens with silence and does not shorten, so voices can be added in any order and overlap
// freely.
void grow(Buf& b, size_t n) {
    if (b.size() < n) b.resize(n, 0.f);
}

// The decay runs from the start of the voice, not from the end of the attack, and the release lies
// inside dur. With the defaults and dur 0.2, t = 0.1 gives 1 * exp(-0.5) * 1, about 0.61, while at
// t = 0.195 the release has already halved the level.
float envAt(const Env& e, float t, float dur) {
    float a = e.attack > 0 ? std::min(1.f, t / e.attack) : 1.f;
    float d = e.decay > 0 ? std::exp(-t / e.decay) : 1.f;
    // The floor of 0.001 s avoids a division by zero when release is 0.
    float r = std::min(1.f, std::max(0.f, (dur - t) / std::max(0.001f, e.release)));
    return a * d * r;
}

// A tone sweeping exponentially from f0 to f1, with optional vibrato.
void tone(Buf& b, float start, float dur, float f0, float f1, float amp, Wave w, Env e = {}, float vib = 0, float vibRate = 6) {
    // start and dur must not be negative, as both become unsigned sample counts. A dur shorter
    // than one sample gives n = 0 and adds nothing, so the division by dur below is not reached.
    size_t s0 = size_t(start * SR), n = size_t(dur * SR);
    grow(b, s0 + n);
    float phase = 0;
    for (size_t i = 0; i < n; i++) {
        float t = i / SR;
        // The sweep multiplies by equal ratios in equal times, so f0 and f1 must both be above
        // zero. From 80 to 32 Hz the midpoint is 80 * sqrt(0.4), about 51 Hz. vib is a fraction of
        // the frequency: 0.03 swings it by 3 percent each way.
        float f = f0 * std::pow(f1 / f0, t / dur) * (1.f + vib * std::sin(TAU * vibRate * t));
        // Adds up the phase step by step, because computing it as f * t would make the wave jump
        // while f changes.
        phase += f / SR;
        // Adds to what is there, which is how several voices mix in one buffer. The sum may pass
        // 1; normalize brings it back later.
        b[s0 + i] += amp * envAt(e, t, dur) * osc(w, phase);
    }
}

// A struck bell or chime: inharmonic partials, the higher ones dying sooner.
void bell(Buf& b, float start, float dur, float f, float amp) {
    const float ratio[4] = {1.f, 2.01f, 2.76f, 5.4f}, level[4] = {1.f, 0.4f, 0.25f, 0.12f}, tau[4] = {1.f, 0.5f, 0.35f, 0.15f};
    // Each partial has its own time constant: for dur 0.7 the lowest decays with 0.7 * 0.45 =
    // 0.315 s and the highest with 0.15 of that, about 0.047 s.
    for (int k = 0; k < 4; k++) tone(b, start, dur, f * ratio[k], f * ratio[k], amp * level[k], Wave::Sine, Env{0.002f, dur * 0.45f * tau[k], 0.02f});
}

// A plucked string (for music): a bright attack that mellows.
void pluck(Buf& b, float start, float dur, float f, float amp) {
    tone(b, start, dur, f, f, amp, Wave::Triangle, Env{0.004f, dur * 0.5f, 0.03f});
    // The octave above lasts half as long and fades faster than the main tone, so the brightness
    // goes first.
    tone(b, start, dur * 0.5f, f * 2, f * 2, amp * 0.25f, Wave::Sine, Env{0.002f, dur * 0.15f, 0.02f});
}

// A xorshift generator: the same seed gives the same sequence, so baked sounds are repeatable. The
// state must not be 0, since shifts and exclusive ors of 0 stay 0.
struct Noise {
    uint32_t s = 12345;
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Maps the 32-bit state to about -1 to 1; a state of 2147483648 gives 0.
        return float(s) / 2147483648.f - 1.f;
    }
};

// Noise through a low-pass (cutoff sweeping c0 -> c1 Hz); highpass subtracts the low part instead.
void noise(Buf& b, float start, float dur, float amp, float c0, float c1, Env e = {}, bool highpass = false, uint32_t seed = 1) {
    size_t s0 = size_t(start * SR), n = size_t(dur * SR);
    grow(b, s0 + n);
    // The multiplication spreads neighbouring seeds far apart, so callers may simply count
    // upwards. Adding 1 gives seed 0 a usable state.
    Noise nz{seed * 2654435761u + 1};
    float lp = 0;
    for (size_t i = 0; i < n; i++) {
        float t = i / SR;
        float c = c0 * std::pow(c1 / c0, t / dur);
        // Coefficient of a one-pole low-pass, recomputed for each sample because the cutoff moves.
        // For a positive cutoff it stays within 0 to 1, so lp moves towards the input without
        // overshooting.
        float k = 1.f - std::exp(-TAU * c / SR);
        float x = nz.next();
        lp += k * (x - lp);
        // Filtering takes level away, and the factor 1.6 gives the low-pass output some of it
        // back.
        float y = highpass ? (x - lp) : lp * 1.6f;
        b[s0 + i] += amp * envAt(e, t, dur) * y;
    }
}

// Raises quiet buffers as well as lowering loud ones, so a recipe's amplitudes set the balance
// between its voices and not the final loudness. A silent or empty buffer is left alone, which
// avoids dividing by 0.
void normalize(Buf& b, float peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : b) v *= peak / m;
}

// Equal temperament: 69 is 440 Hz and each 12 steps double it, so 81 gives 880 and 57 gives 220.
// The float divisor keeps single semitones from being rounded away.
float note(int midi) { return 440.f * std::pow(2.f, (midi - 69) / 12.f); }

// --- effects ---------------------------------------------------------------------------------

Buf click(float f, float amp = 0.8f) {
    Buf b;
    // With a time constant of 12 ms in a 60 ms tone, the level is down to about e^-5 at the end.
    tone(b, 0, 0.06f, f, f * 0.8f, amp, Wave::Sine, Env{0.001f, 0.012f, 0.01f});
    noise(b, 0, 0.02f, 0.25f, 4000, 2000, Env{0.0005f, 0.004f, 0.005f});
    return b;
}

Buf pop(float f, float len = 0.12f) {
    Buf b;
    // The pitch falls to 0.35 of its start, 950 Hz to about 333 Hz, and the decay scales with len.
    // The noise burst keeps its 0.04 s whatever len is.
    tone(b, 0, len, f, f * 0.35f, 0.9f, Wave::Sine, Env{0.001f, len * 0.35f, 0.01f});
    noise(b, 0, 0.04f, 0.35f, 3000, 800, Env{0.001f, 0.01f, 0.01f}, false, 3);
    return b;
}

Buf arpeggio(const std::vector<int>& notes, float step, float tail, float amp = 0.6f) {
    Buf b;
    // Each note starts step after the last and rings for step + tail, so neighbours overlap. The
    // total is the number of notes times step, plus tail: five notes at 0.13 with tail 0.7 take
    // 1.35 s, just the length bakeSounds keeps.
    for (size_t i = 0; i < notes.size(); i++) bell(b, i * step, step + tail, note(notes[i]), amp);
    return b;
}

Buf buzz(float f0, float f1, float dur) {
    Buf b;
    // Vibrato goes to the saw alone, so it wavers against the steady square an octave below.
    tone(b, 0, dur, f0, f1, 0.5f, Wave::Saw, Env{0.01f, dur * 0.8f, 0.06f}, 0.03f, 9);
    tone(b, 0, dur, f0 * 0.5f, f1 * 0.5f, 0.4f, Wave::Square, Env{0.01f, dur * 0.8f, 0.06f});
    return b;
}

// Maps a bare file name to a function that renders the sound, so bakeSounds pays just for the ones
// it looks up. A key must match the last part of the required path exactly, extension included.
std::map<std::string, std::function<Buf()>> effectRecipes() {
    std::map<std::string, std::function<Buf()>> r;
    r["sound_bomb.mp3"] = [] {
        Buf b;
        noise(b, 0, 1.1f, 1.0f, 1800, 150, Env{0.002f, 0.28f, 0.1f});
        tone(b, 0, 0.7f, 80, 32, 0.9f, Wave::Sine, Env{0.002f, 0.25f, 0.05f});
        return b;
    };
    r["sound_bossLittleSkill.mp3"] = [] {
        Buf b;
        // The second hit starts at 0.14 s while the first, 0.16 s long, is still releasing.
        for (int i = 0; i < 2; i++) tone(b, i * 0.14f, 0.16f, 640, 300, 0.45f, Wave::Square, Env{0.003f, 0.08f, 0.02f});
        noise(b, 0.02f, 0.3f, 0.4f, 900, 300, Env{0.01f, 0.1f, 0.05f}, false, 5);
        return b;
    };
    r["sound_bossStrongSkill.mp3"] = [] {
        Buf b;
        // A decay of 0 holds the level, leaving attack and release to shape the swell.
        tone(b, 0, 1.0f, 80, 190, 0.5f, Wave::Saw, Env{0.15f, 0, 0.15f}, 0.05f, 11);
        noise(b, 0, 1.0f, 0.3f, 300, 2500, Env{0.3f, 0, 0.1f}, false, 7);
        // The impact starts at 0.95 s, under the end of the swell. It would run to 1.45 s, so
        // bakeSounds cuts its tail at 1.35 s, when it has decayed to about e^-2.7.
        noise(b, 0.95f, 0.5f, 0.8f, 2500, 200, Env{0.002f, 0.15f, 0.05f}, false, 8);
        tone(b, 0.95f, 0.45f, 110, 45, 0.8f, Wave::Sine, Env{0.002f, 0.15f, 0.05f});
        return b;
    };
    r["sound_bossAppear.mp3"] = [] {
        Buf b;
        // Root, fifth and octave held together. The cut at 1.35 s falls late in the release, with
        // about a sixth of the level left.
        for (int m : {45, 52, 57}) tone(b, 0, 1.4f, note(m), note(m), 0.35f, Wave::Saw, Env{0.25f, 0, 0.3f}, 0.006f, 5);
        for (int i = 0; i < 3; i++) tone(b, i * 0.33f, 0.3f, 90, 55, 0.7f, Wave::Sine, Env{0.002f, 0.09f, 0.03f});
        return b;
    };
    r["sound_bossFight.mp3"] = [] {
        Buf b;
        noise(b, 0, 0.25f, 0.7f, 1500, 300, Env{0.001f, 0.06f, 0.03f}, false, 9);
        tone(b, 0, 0.28f, 240, 110, 0.6f, Wave::Square, Env{0.002f, 0.08f, 0.03f});
        return b;
    };
    r["sound_ballClack.ogg"] = [] { return click(1700, 0.7f); };
    r["sound_ballDispel.mp3"] = [] {
        Buf b = pop(950, 0.1f), c = pop(1250, 0.1f);
        // Makes room for the delayed copy first: the loop writes up to c.size() plus the offset,
        // so both lines must use the same offset.
        grow(b, c.size() + size_t(0.06f * SR));
        for (size_t i = 0; i < c.size(); i++) b[i + size_t(0.06f * SR)] += 0.8f * c[i];
        return b;
    };
    r["sound_ballShoot.mp3"] = [] {
        Buf b;
        noise(b, 0, 0.25f, 0.6f, 600, 4000, Env{0.01f, 0.08f, 0.04f}, false, 11);
        tone(b, 0, 0.18f, 380, 820, 0.35f, Wave::Sine, Env{0.002f, 0.06f, 0.03f});
        return b;
    };
    r["sound_ballHitSplit.mp3"] = [] {
        Buf b;
        // Each of the three blips starts higher than the last: 700, 950 and 1200 Hz, falling to
        // 300, 420 and 540.
        for (int i = 0; i < 3; i++) tone(b, i * 0.07f, 0.1f, 700 + i * 250.f, 300 + i * 120.f, 0.6f, Wave::Sine, Env{0.001f, 0.03f, 0.01f});
        return b;
    };
    r["sound_ballHitdye.mp3"] = [] {
        Buf b;
        noise(b, 0, 0.35f, 0.45f, 1200, 300, Env{0.005f, 0.1f, 0.05f}, false, 13);
        tone(b, 0, 0.4f, 720, 340, 0.5f, Wave::Sine, Env{0.005f, 0.15f, 0.05f}, 0.04f, 14);
        return b;
    };
    r["sound_ballHitEmpty.mp3"] = [] {
        Buf b;
        for (int i = 0; i < 3; i++) tone(b, i * 0.09f, 0.12f, 280 + i * 60.f, 900 + i * 150.f, 0.55f, Wave::Sine, Env{0.003f, 0.05f, 0.02f});
        return b;
    };
    r["sound_arrowShoot.mp3"] = [] {
        Buf b;
        tone(b, 0, 0.35f, 1100, 2600, 0.4f, Wave::Sine, Env{0.002f, 0.14f, 0.05f});
        noise(b, 0, 0.3f, 0.35f, 2000, 6000, Env{0.002f, 0.1f, 0.05f}, true, 15);
        return b;
    };
    r["sound_ballHitArrowBombClack.mp3"] = [] {
        Buf b;
        // The three frequencies are not multiples of one another, so they ring like metal and do
        // not merge into one pitch.
        for (float f : {690.f, 1130.f, 1770.f}) tone(b, 0, 0.45f, f, f, 0.3f, Wave::Sine, Env{0.001f, 0.12f, 0.05f});
        noise(b, 0, 0.05f, 0.4f, 5000, 3000, Env{0.0005f, 0.01f, 0.01f}, true, 17);
        return b;
    };
    r["sound_ballHitWood.ogg"] = [] {
        Buf b;
        tone(b, 0, 0.12f, 540, 500, 0.8f, Wave::Sine, Env{0.001f, 0.025f, 0.02f});
        tone(b, 0, 0.08f, 1080, 1000, 0.3f, Wave::Sine, Env{0.001f, 0.012f, 0.02f});
        noise(b, 0, 0.04f, 0.3f, 2500, 1200, Env{0.0005f, 0.008f, 0.01f}, false, 19);
        return b;
    };
    r["sound_ballHitStone.ogg"] = [] {
        Buf b;
        tone(b, 0, 0.14f, 260, 220, 0.7f, Wave::Sine, Env{0.001f, 0.03f, 0.02f});
        noise(b, 0, 0.12f, 0.6f, 1800, 500, Env{0.0005f, 0.03f, 0.02f}, false, 21);
        return b;
    };
    r["sound_menu1.mp3"] = [] { return click(1050); };
    r["sound_menu2.mp3"] = [] {
        Buf b = click(820, 0.6f), c = click(1230, 0.6f);
        // The second click is added 0.07 s late, so the buffer must grow by that offset before the
        // loop.
        grow(b, c.size() + size_t(0.07f * SR));
        for (size_t i = 0; i < c.size(); i++) b[i + size_t(0.07f * SR)] += c[i];
        return b;
    };
    r["sound_menuCannotClick.mp3"] = [] {
        Buf b;
        for (int i = 0; i < 2; i++) tone(b, i * 0.13f, 0.11f, 150, 140, 0.6f, Wave::Square, Env{0.003f, 0, 0.02f});
        return b;
    };
    r["sound_select.mp3"] = [] {
        Buf b;
        tone(b, 0, 0.1f, 1150, 1650, 0.6f, Wave::Sine, Env{0.002f, 0.04f, 0.02f});
        return b;
    };
    r["sound_success.mp3"] = [] { return arpeggio({72, 76, 79, 84, 88}, 0.13f, 0.7f); };
    r["sound_failure.mp3"] = [] {
        Buf b = buzz(220, 98, 1.3f);
        tone(b, 0.0f, 0.5f, note(55), note(55), 0.35f, Wave::Triangle, Env{0.01f, 0.3f, 0.05f});
        // Slides down one semitone and ends at 0.45 + 0.85 = 1.3 s, together with the buzz.
        tone(b, 0.45f, 0.85f, note(50), note(49), 0.35f, Wave::Triangle, Env{0.01f, 0.4f, 0.1f});
        return b;
    };
    r["sound_getScore.mp3"] = [] {
        Buf b;
        tone(b, 0, 0.08f, note(83), note(83), 0.4f, Wave::Square, Env{0.002f, 0, 0.01f});
        // Starts 0.01 s before the first note ends, during its release, so no gap is heard between
        // them.
        tone(b, 0.07f, 0.3f, note(88), note(88), 0.4f, Wave::Square, Env{0.002f, 0.1f, 0.04f});
        return b;
    };
    r["sound_ballHitBlack.ogg"] = [] {
        Buf b;
        tone(b, 0, 0.2f, 160, 120, 0.8f, Wave::Sine, Env{0.001f, 0.05f, 0.03f});
        noise(b, 0, 0.1f, 0.5f, 400, 150, Env{0.001f, 0.03f, 0.02f}, false, 23);
        return b;
    };
    r["sound_ballHitDown.mp3"] = [] {
        Buf b;
        tone(b, 0, 0.6f, 1300, 260, 0.5f, Wave::Sine, Env{0.005f, 0, 0.08f}, 0.02f, 8);
        return b;
    };
    r["sound_ballHitGold.mp3"] = [] {
        Buf b;
        tone(b, 0, 0.09f, note(83), note(83), 0.35f, Wave::Square, Env{0.002f, 0, 0.01f});
        tone(b, 0.08f, 0.4f, note(88), note(88), 0.35f, Wave::Square, Env{0.002f, 0.12f, 0.05f});
        bell(b, 0.08f, 0.5f, note(100), 0.15f);
        return b;
    };
    r["sound_waveShoot.mp3"] = [] {
        Buf b;
        // Swells for 0.45 s, holds until 0.8 s, then falls to silence at 1.3 s.
        noise(b, 0, 1.3f, 0.9f, 250, 1800, Env{0.45f, 0, 0.5f}, false, 25);
        noise(b, 0.5f, 0.8f, 0.5f, 3000, 600, Env{0.1f, 0.3f, 0.2f}, true, 26);
        return b;
    };
    r["sound_ballMagicCome.mp3"] = [] {
        Buf b = arpeggio({79, 83, 86, 91, 95}, 0.06f, 0.5f, 0.4f);
        tone(b, 0, 0.6f, 600, 2400, 0.15f, Wave::Sine, Env{0.05f, 0, 0.2f}, 0.02f, 12);
        return b;
    };
    for (int n = 2; n <= 5; n++) {
        // n is captured by value because the function runs after the loop variable is gone.
        r["sound_connect" + std::to_string(n) + ".mp3"] = [n] {
            std::vector<int> notes;
            const int scale[5] = {0, 4, 7, 12, 16};
            // A longer chain starts higher and has more notes: n = 2 gives 72, 76 and n = 5 gives
            // 78, 82, 85, 90, 94. The table has five steps, so n must not exceed 5.
            for (int i = 0; i < n; i++) notes.push_back(72 + (n - 2) * 2 + scale[i]);
            return arpeggio(notes, 0.09f, 0.35f, 0.55f);
        };
    }
    r["sound_getMaxScore.mp3"] = [] {
        Buf b;
        bell(b, 0, 0.25f, note(93), 0.5f);
        return b;
    };
    r["sound_getStars.mp3"] = [] {
        Buf b;
        // The nested choice yields 84, 88 and 91, a major chord spread over 0.1 s.
        for (int i = 0; i < 3; i++) bell(b, i * 0.05f, 0.8f, note(84 + (i == 1 ? 4 : i == 2 ? 7 : 0)), 0.4f);
        noise(b, 0, 0.6f, 0.12f, 6000, 9000, Env{0.01f, 0.2f, 0.1f}, true, 27);
        return b;
    };
    r["sound_iceAppear.mp3"] = [] { return arpeggio({96, 91, 100, 95}, 0.07f, 0.35f, 0.35f); };
    r["sound_iceUp.mp3"] = [] {
        Buf b;
        noise(b, 0, 0.9f, 0.5f, 4000, 8000, Env{0.02f, 0.3f, 0.2f}, true, 29);
        for (int i = 0; i < 6; i++) bell(b, i * 0.08f, 0.5f, note(100 - i * 3), 0.25f);
        return b;
    };
    r["sound_iceShoot.mp3"] = [] {
        Buf b;
        tone(b, 0, 0.4f, 2200, 900, 0.35f, Wave::Sine, Env{0.002f, 0.15f, 0.05f});
        noise(b, 0, 0.3f, 0.25f, 5000, 8000, Env{0.002f, 0.1f, 0.05f}, true, 31);
        return b;
    };
    r["sound_getKey.mp3"] = [] { return arpeggio({79, 84, 88, 91, 96}, 0.08f, 0.6f, 0.5f); };
    r["sound_readyGo.mp3"] = [] {
        Buf b;
        tone(b, 0, 0.18f, note(69), note(69), 0.5f, Wave::Square, Env{0.003f, 0, 0.03f});
        tone(b, 0.4f, 0.18f, note(69), note(69), 0.5f, Wave::Square, Env{0.003f, 0, 0.03f});
        tone(b, 0.8f, 0.5f, note(81), note(81), 0.5f, Wave::Square, Env{0.003f, 0.3f, 0.08f});
        return b;
    };
    r["sound_bestScore.mp3"] = [] {
        Buf b;
        const int m[4] = {72, 76, 79, 84};
        for (int i = 0; i < 4; i++) tone(b, i * 0.12f, 0.14f, note(m[i]), note(m[i]), 0.35f, Wave::Square, Env{0.003f, 0, 0.02f});
        // The chord enters as the last single note ends, 0.36 + 0.14 = 0.5 s. Four notes sound at
        // once, hence the lower amplitude.
        for (int k : {72, 76, 79, 84}) tone(b, 0.5f, 0.8f, note(k), note(k), 0.2f, Wave::Square, Env{0.005f, 0.4f, 0.1f});
        return b;
    };
    r["sound_nearWarningLine.ogg"] = [] {
        Buf b;
        tone(b, 0, 0.18f, 880, 880, 0.45f, Wave::Square, Env{0.004f, 0, 0.02f});
        tone(b, 0.2f, 0.18f, 660, 660, 0.45f, Wave::Square, Env{0.004f, 0, 0.02f});
        return b;
    };
    r["sound_nexBallJumpUp.mp3"] = [] {
        Buf b;
        tone(b, 0, 0.14f, 320, 760, 0.6f, Wave::Sine, Env{0.002f, 0.06f, 0.02f});
        return b;
    };
    r["sound_ballRebound.ogg"] = [] {
        Buf b;
        tone(b, 0, 0.07f, 640, 560, 0.5f, Wave::Triangle, Env{0.001f, 0.015f, 0.01f});
        return b;
    };
    r["sound_arrowAppear.mp3"] = [] {
        Buf b;
        noise(b, 0, 0.4f, 0.35f, 3000, 9000, Env{0.05f, 0.1f, 0.05f}, true, 33);
        bell(b, 0.05f, 0.6f, 1500, 0.35f);
        return b;
    };
    r["sound_bombAppear.mp3"] = [] {
        Buf b;
        noise(b, 0, 0.7f, 0.4f, 5000, 7000, Env{0.02f, 0, 0.1f}, true, 35);
        tone(b, 0, 0.1f, 220, 180, 0.5f, Wave::Sine, Env{0.001f, 0.03f, 0.02f});
        return b;
    };
    r["sound_electric.mp3"] = [] {
        Buf b;
        Noise nz{77};
        for (int i = 0; i < 8; i++) {
            // next() + 1 lies between 0 and 2, so f falls between 90 and 250 Hz. The fixed seed
            // gives the same crackle on each bake.
            float f = 90 + 80 * (nz.next() + 1);
            tone(b, i * 0.1f, 0.12f, f, f * 1.5f, 0.35f, Wave::Square, Env{0.001f, 0.05f, 0.01f});
        }
        noise(b, 0, 0.9f, 0.35f, 3000, 6000, Env{0.01f, 0.4f, 0.1f}, true, 37);
        return b;
    };
    r["sound_addScore.mp3"] = [] {
        Buf b;
        tone(b, 0, 0.05f, 1320, 1320, 0.45f, Wave::Square, Env{0.001f, 0.015f, 0.01f});
        return b;
    };
    r["sound_addStar.mp3"] = [] {
        Buf b;
        bell(b, 0, 0.7f, note(88), 0.5f);
        noise(b, 0, 0.3f, 0.1f, 7000, 9000, Env{0.005f, 0.1f, 0.05f}, true, 39);
        return b;
    };
    r["sound_starLevel.mp3"] = [] {
        Buf b;
        for (int k : {76, 79, 84}) bell(b, 0, 0.9f, note(k), 0.35f);
        return b;
    };
    for (int n = 1; n <= 5; n++) {
        r["sound_link" + std::to_string(n) + ".mp3"] = [n] {
            std::vector<int> notes;
            const int steps[6] = {0, 4, 7, 12, 16, 19};
            // Plays n + 1 notes, so n = 5 uses the whole table: 72, 76, 79, 84, 88, 91. For n = 1
            // it is 68, 72.
            for (int i = 0; i <= n; i++) notes.push_back(67 + n + steps[i]);
            Buf b = arpeggio(notes, 0.075f, 0.45f, 0.5f);
            return b;
        };
    }
    return r;
}

// --- music -----------------------------------------------------------------------------------

struct Piece {
    float bpm;
    int bars;
    // Neither the list nor a chord in it may be empty. The first note of a chord is taken as the
    // bass root.
    std::vector<std::vector<int>> chords;  // one chord per bar (looped), MIDI notes
    bool drums;
    float padAmp, arpAmp, bassAmp;
    // Start of the seeds for the percussion noise, so each piece gets its own.
    uint32_t seed;
};

Buf music(const Piece& p) {
    // Four beats to the bar: at 112 bpm a beat is about 0.536 s, a bar 2.14 s and 12 bars 25.7 s.
    float beat = 60.f / p.bpm, bar = beat * 4, len = bar * p.bars;
    Buf b;
    // The extra 3 s hold the notes that ring past the last bar until they are folded back below.
    grow(b, size_t((len + 3.f) * SR));
    for (int i = 0; i < p.bars; i++) {
        const auto& ch = p.chords[i % p.chords.size()];
        float t0 = i * bar;
        // Pad: the chord held through the bar, slow in and out.
        for (int n : ch) tone(b, t0, bar + 0.4f, note(n), note(n), p.padAmp, Wave::Triangle, Env{0.35f, 0, 0.5f}, 0.003f, 4.5f);
        // Bass: root on beats 1 and 3 (every eighth for a driving piece).
        int root = ch[0] - 12;
        int steps = p.drums ? 8 : 2;
        for (int k = 0; k < steps; k++) {
            float st = t0 + k * bar / steps;
            // Each note lasts 95 percent of its step, which leaves a small gap before the next.
            tone(b, st, bar / steps * 0.95f, note(root), note(root), p.bassAmp, Wave::Sine, Env{0.005f, bar / steps * 0.6f, 0.03f});
        }
        // Arpeggio: chord tones in eighths, an octave up, walking a fixed pattern.
        const int pattern[8] = {0, 1, 2, 1, 3, 2, 1, 2};
        for (int k = 0; k < 8; k++) {
            // The pattern shifts by one step per bar. The second modulo wraps index 3 to the root
            // in a three-note chord: for 60, 64, 67 the first bar plays 72, 76, 79, 76, 72, 79,
            // 76, 79.
            int idx = pattern[(k + i) % 8] % int(ch.size());
            // On odd bars the fifth eighth jumps one octave higher.
            int n = ch[idx] + 12 + ((k == 4 && (i % 2)) ? 12 : 0);
            pluck(b, t0 + k * beat / 2, beat * 0.9f, note(n), p.arpAmp * (k % 2 ? 0.75f : 1.f));
        }
        if (p.drums)
            for (int k = 0; k < 4; k++) {
                float st = t0 + k * beat;
                // A falling low tone on beats 1 and 3, a noise burst on 2 and 4.
                if (k % 2 == 0) tone(b, st, 0.25f, 110, 45, 0.7f, Wave::Sine, Env{0.001f, 0.08f, 0.03f});
                else noise(b, st, 0.18f, 0.35f, 3000, 1500, Env{0.001f, 0.05f, 0.03f}, false, p.seed + i * 4 + k);
                // Short high noise between the beats. The offset of 100 keeps its seeds apart from
                // those of the bursts above, which reach seed + 47 in a 12-bar piece.
                noise(b, st + beat / 2, 0.05f, 0.12f, 6000, 8000, Env{0.001f, 0.015f, 0.01f}, true, p.seed + 100 + i * 4 + k);
            }
        else
            for (int k = 0; k < 4; k++)
                noise(b, t0 + k * beat + beat / 2, 0.04f, 0.05f, 7000, 9000, Env{0.001f, 0.012f, 0.01f}, true, p.seed + 200 + i * 4 + k);
    }
    // Fold everything past the end back onto the start so the piece loops without a seam.
    size_t L = size_t(len * SR);
    // The tail must be shorter than the loop, or part of it would land beyond L and be lost in the
    // resize.
    for (size_t i = L; i < b.size(); i++) b[i - L] += b[i];
    b.resize(L);
    // Has to follow the fold, since adding the tail can raise the peak.
    normalize(b, 0.7f);
    return b;
}

// --- encoding --------------------------------------------------------------------------------

bool writeBytes(const std::string& file, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    // Binary mode keeps the stream from translating bytes that look like line ends.
    std::ofstream o(file, std::ios::binary);
    o.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(o);
}

// After lame_init succeeds, each way out closes the encoder. out is replaced, not appended to.
bool encodeMp3(const Buf& pcm, int quality, std::vector<unsigned char>& out) {
    lame_t gf = lame_init();
    if (!gf) return false;
    lame_set_num_channels(gf, 1);
    lame_set_in_samplerate(gf, kSampleRate);
    // Set explicitly, because LAME may otherwise choose a lower output rate and resample.
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_mode(gf, MONO);
    // Variable bitrate with its header frame: the frame tells decoders how much encoder delay
    // and padding to drop, so a click starts at once and a music loop closes without a gap.
    lame_set_VBR(gf, vbr_default);
    // Here 0 is the best and 9 the smallest. It is separate from lame_set_quality below, which
    // trades encoding time for precision.
    lame_set_VBR_quality(gf, float(quality));
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 1);
    // Must come after the settings above, as it checks and applies them.
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return false;
    }
    std::vector<short> s(pcm.size());
    // Clamping stops an overshoot from wrapping to the opposite sign, and 32000 stays a little
    // below the limit of 32767.
    for (size_t i = 0; i < pcm.size(); i++) s[i] = short(std::lround(std::clamp(pcm[i], -1.f, 1.f) * 32000.f));
    // LAME's worst case for one call is 1.25 times the samples plus 7200 bytes; the other 8192
    // leave room for the flush.
    out.assign(pcm.size() * 5 / 4 + 7200 + 8192, 0);
    int n = lame_encode_buffer(gf, s.data(), s.data(), int(s.size()), out.data(), int(out.size()));
    if (n < 0) {
        lame_close(gf);
        return false;
    }
    // Writes the encoder's remaining frames straight after the first n bytes.
    int m = lame_encode_flush(gf, out.data() + n, int(out.size()) - n);
    if (m < 0) {
        lame_close(gf);
        return false;
    }
    out.resize(size_t(n + m));
    // The first frame was reserved for the info frame; fill it in now that the lengths are known.
    unsigned char tag[2880];
    // Needs the finished stream, so it comes after the flush, and it reads the encoder, so it
    // comes before the close.
    size_t t = lame_get_lametag_frame(gf, tag, sizeof tag);
    lame_close(gf);
    if (t > 0 && t <= out.size()) std::copy(tag, tag + t, out.begin());
    return true;
}

bool encodeOgg(const Buf& pcm, float quality, std::vector<unsigned char>& out) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kSampleRate, quality) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "assetbaker");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x0b0f11c4);  // a fixed serial keeps the bytes the same on every run
    ogg_packet h, hc, hcode;
    // Vorbis decoders need these three packets, in this order, before any audio. The flush loop
    // below forces them out so that audio starts on a fresh page.
    vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
    ogg_stream_packetin(&os, &h);
    ogg_stream_packetin(&os, &hc);
    ogg_stream_packetin(&os, &hcode);
    ogg_page og;
    // The page points into memory owned by the stream, so its bytes are copied out before the next
    // page is asked for.
    auto put = [&](const ogg_page& pg) {
        out.insert(out.end(), pg.header, pg.header + pg.header_len);
        out.insert(out.end(), pg.body, pg.body + pg.body_len);
    };
    while (ogg_stream_flush(&os, &og)) put(og);
    const size_t chunk = 1024;
    size_t pos = 0;
    bool done = false;
    while (!done) {
        // 2500 samples go in as 1024, 1024 and 452; the next round finds 0 left and ends the
        // stream. An empty buffer goes to the end at once.
        size_t n = std::min(chunk, pcm.size() - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);  // end of stream: the encoder flushes its last blocks
            done = true;
        } else {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; i++) buf[0][i] = pcm[pos + i];
            vorbis_analysis_wrote(&vd, int(n));
            pos += n;
        }
        // One chunk may complete no block or several, so the encoder is drained after each write,
        // including the final empty one.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            // No packet is taken here because the bitrate manager hands packets out in the loop
            // below.
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) put(og);
            }
        }
    }
    while (ogg_stream_flush(&os, &og)) put(og);
    ogg_stream_clear(&os);
    // The block and the analysis state refer to vi, so they are cleared before it.
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return !out.empty();
}
}  // namespace

// Renders the effects that requiredSounds() lists and effectRecipes() knows, then adds the three
// music loops regardless of that list. The samples stay in b.sounds; writeSound encodes them.
void bakeSounds(Bake& b) {
    auto recipes = effectRecipes();
    for (const std::string& path : requiredSounds()) {
        // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is used as
        // the name.
        std::string name = path.substr(path.rfind('/') + 1);
        auto it = recipes.find(name);
        if (it == recipes.end()) continue;  // music below; anything else is reported missing
        Buf s = it->second();
        // Every effect stays within 1.5 s once decoded (the encoder adds some padding), with a
        // short fade at its end.
        s.resize(std::min(s.size(), size_t(1.35f * SR)));
        size_t fade = std::min(s.size(), size_t(0.01f * SR));
        // Works backwards from the end: the last sample is multiplied by 0, earlier ones by rising
        // factors below 1. An empty sound has fade 0 and skips the loop.
        for (size_t i = 0; i < fade; i++) s[s.size() - 1 - i] *= float(i) / float(fade);
        // Comes after the cut, so the peak is measured on what is kept.
        normalize(s, 0.8f);
        b.sounds.push_back({path, std::move(s)});
    }
    // Menus: a calm major loop; levels: a brighter, quicker one; bosses: minor with drums.
    b.sounds.push_back({"res/audios/music_gamebground.mp3",
                        music({88, 12, {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}, false, 0.09f, 0.16f, 0.22f, 1})});
    b.sounds.push_back({"res/audios/music_gameplay.mp3",
                        music({112, 12, {{65, 69, 72}, {67, 71, 74}, {64, 67, 71}, {57, 60, 64}}, false, 0.08f, 0.2f, 0.24f, 2})});
    // The last chord, 52, 56, 59, pulls back to the opening 57, 60, 64, which suits the loop
    // point. True switches on the drums and with them the bass in eighths.
    b.sounds.push_back({"res/audios/music_bosscome.mp3",
                        music({126, 12, {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 56, 59}}, true, 0.07f, 0.16f, 0.26f, 3})});
}

// The codec follows the extension of the output file, while the MP3 quality follows the sound's
// own path.
bool writeSound(const Sound& s, const std::string& file, std::string& error) {
    std::vector<unsigned char> bytes;
    bool music = s.path.find("/music_") != std::string::npos;
    // The length test keeps the subtraction from wrapping on short names. The match is
    // case-sensitive, and other names are encoded as MP3.
    bool ogg = file.size() > 4 && file.compare(file.size() - 4, 4, ".ogg") == 0;
    // Lower means better for LAME, so music at 5 gets more bits than effects at 6. The Vorbis
    // scale runs the other way.
    bool ok = ogg ? encodeOgg(s.samples, 0.1f, bytes) : encodeMp3(s.samples, music ? 5 : 6, bytes);
    if (!ok) {
        error = "cannot encode " + s.path;
        return false;
    }
    if (!writeBytes(file, bytes)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

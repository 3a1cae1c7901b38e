/*
 * Plays music and sound effects, or merely writes the requests down when no sound device is open.
 * AudioService forwards calls to one backend: it starts with the recorder, openDevice swaps in the
 * SDL2_mixer one, and useRecorder swaps back. While muted, the service drops play, stop, pause,
 * resume and volume calls, but preloads and the isMusicPlaying question still go through.
 * SDL2_mixer is loaded at run time into a shared table of function pointers, which must be filled
 * before a mixer backend exists; MixerAudio::open keeps that order.
 */
#include "engine/audio/AudioService.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>

#include "engine/base/Log.h"
#include "engine/base/SharedLibrary.h"
#include "engine/resources/FileUtil.h"

namespace {
float clampVolume(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

// The functions of SDL2_mixer the sound backend calls, found when a device is first opened.
struct Mixer {
    // decltype does not evaluate its operand, so the signatures come from the SDL2_mixer header
    // without making the program link against the library.
    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_Quit) quit = nullptr;
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_LoadMUS) loadMusic = nullptr;
    decltype(&Mix_FreeMusic) freeMusic = nullptr;
    decltype(&Mix_PlayMusic) playMusic = nullptr;
    decltype(&Mix_HaltMusic) haltMusic = nullptr;
    decltype(&Mix_PauseMusic) pauseMusic = nullptr;
    decltype(&Mix_ResumeMusic) resumeMusic = nullptr;
    decltype(&Mix_PlayingMusic) playingMusic = nullptr;
    decltype(&Mix_PausedMusic) pausedMusic = nullptr;
    decltype(&Mix_VolumeMusic) volumeMusic = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWav = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannel = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_GetChunk) getChunk = nullptr;
    decltype(&Mix_Pause) pause = nullptr;
    decltype(&Mix_Resume) resume = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
};

// The pointers are null until the library is loaded. MixerAudio calls through them unchecked,
// relying on open() being the one way to create it.
Mixer mix;

SharedLibrary& mixerLibrary() {
    // Pairs each exported name with the field that receives its address. A further mixer function
    // needs both a field in Mixer and an entry here, or its pointer stays null.
    static SharedLibrary library("sound", "libSDL2_mixer-2.0.so.0",
                                 {libraryFunction("Mix_Init", mix.init), libraryFunction("Mix_Quit", mix.quit),
                                  libraryFunction("Mix_OpenAudio", mix.openAudio),
                                  libraryFunction("Mix_CloseAudio", mix.closeAudio),
                                  libraryFunction("Mix_AllocateChannels", mix.allocateChannels),
                                  libraryFunction("Mix_LoadMUS", mix.loadMusic),
                                  libraryFunction("Mix_FreeMusic", mix.freeMusic),
                                  libraryFunction("Mix_PlayMusic", mix.playMusic),
                                  libraryFunction("Mix_HaltMusic", mix.haltMusic),
                                  libraryFunction("Mix_PauseMusic", mix.pauseMusic),
                                  libraryFunction("Mix_ResumeMusic", mix.resumeMusic),
                                  libraryFunction("Mix_PlayingMusic", mix.playingMusic),
                                  libraryFunction("Mix_PausedMusic", mix.pausedMusic),
                                  libraryFunction("Mix_VolumeMusic", mix.volumeMusic),
                                  libraryFunction("Mix_LoadWAV_RW", mix.loadWav),
                                  libraryFunction("Mix_FreeChunk", mix.freeChunk),
                                  libraryFunction("Mix_PlayChannelTimed", mix.playChannel),
                                  libraryFunction("Mix_HaltChannel", mix.haltChannel),
                                  libraryFunction("Mix_Playing", mix.playing),
                                  libraryFunction("Mix_GetChunk", mix.getChunk),
                                  libraryFunction("Mix_Pause", mix.pause), libraryFunction("Mix_Resume", mix.resume),
                                  libraryFunction("Mix_Volume", mix.volume)});
    return library;
}

// Keeps the list of calls; tracks just enough state to answer isMusicPlaying.
class RecordingAudio : public AudioBackend {
public:
    explicit RecordingAudio(AudioService& service) : service_(service) {}
    void preloadMusic(const std::string& file) override { add(AudioRecord::Op::PreloadMusic, file); }
    // Playing marks the music as loaded and clears an earlier pause, so a new track counts as
    // playing even if the previous one was paused.
    void playMusic(const std::string& file, bool loop) override {
        AudioRecord rec{AudioRecord::Op::PlayMusic, file};
        rec.loop = loop;
        service_.record(rec);
        musicLoaded_ = true;
        musicPaused_ = false;
    }
    void stopMusic() override {
        add(AudioRecord::Op::StopMusic, "");
        musicLoaded_ = false;
        musicPaused_ = false;
    }
    void pauseMusic() override {
        add(AudioRecord::Op::PauseMusic, "");
        // A pause without music leaves no mark; only the call itself is recorded.
        if (musicLoaded_) musicPaused_ = true;
    }
    void resumeMusic() override {
        add(AudioRecord::Op::ResumeMusic, "");
        musicPaused_ = false;
    }
    // There is no clock here: a track started without looping still counts as playing until it is
    // paused or stopped.
    bool isMusicPlaying() const override { return musicLoaded_ && !musicPaused_; }
    void setMusicVolume(float volume) override {
        AudioRecord rec{AudioRecord::Op::MusicVolume, ""};
        rec.volume = volume;
        service_.record(rec);
    }
    void preloadEffect(const std::string& file) override { add(AudioRecord::Op::PreloadEffect, file); }
    int playEffect(const std::string& file, bool loop) override {
        AudioRecord rec{AudioRecord::Op::PlayEffect, file};
        rec.loop = loop;
        // Incremented first, so ids start at 1 and 0 stays free to mean that nothing was played,
        // as in MixerAudio and the muted service.
        rec.id = ++lastId_;
        service_.record(rec);
        return rec.id;
    }
    void stopEffect(int id) override {
        AudioRecord rec{AudioRecord::Op::StopEffect, ""};
        rec.id = id;
        service_.record(rec);
    }
    void pauseAllEffects() override { add(AudioRecord::Op::PauseEffects, ""); }
    void resumeAllEffects() override { add(AudioRecord::Op::ResumeEffects, ""); }
    void stopAllEffects() override { add(AudioRecord::Op::StopEffects, ""); }
    void setEffectsVolume(float volume) override {
        AudioRecord rec{AudioRecord::Op::EffectsVolume, ""};
        rec.volume = volume;
        service_.record(rec);
    }

private:
    void add(AudioRecord::Op op, const std::string& file) { service_.record(AudioRecord{op, file}); }
    AudioService& service_;
    bool musicLoaded_ = false;
    bool musicPaused_ = false;
    int lastId_ = 0;
};

// Plays through SDL2_mixer. Sounds are loaded once and kept.
class MixerAudio : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    // Returns null on failure, with whatever was already started shut down again, so the caller
    // can keep its present backend.
    static std::unique_ptr<MixerAudio> open() {
        if (!mixerLibrary().load()) return nullptr;  // the library's absence is logged once
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logLine("no audio: %s", SDL_GetError());
            return nullptr;
        }
        mix.init(MIX_INIT_OGG | MIX_INIT_MP3);
        // 44100 Hz stereo with a buffer of 2048 sample frames, which is about 46 ms of sound. The
        // mixer reports errors through SDL's error string, hence SDL_GetError.
        if (mix.openAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
            logLine("no audio device: %s", SDL_GetError());
            mix.quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        // At most 32 effects sound at once; music does not use these channels.
        mix.allocateChannels(kChannels);
        // The constructor is private, so std::make_unique could not reach it.
        return std::unique_ptr<MixerAudio>(new MixerAudio());
    }

    // Undoes open() in reverse. Playback is halted before the sounds are freed, and they are freed
    // while the device is still open. Null entries are remembered load failures and have nothing
    // to free.
    ~MixerAudio() override {
        mix.haltMusic();
        mix.haltChannel(-1);
        for (auto& entry : music_)
            if (entry.second) mix.freeMusic(entry.second);
        for (auto& entry : chunks_)
            if (entry.second) mix.freeChunk(entry.second);
        mix.closeAudio();
        mix.quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void preloadMusic(const std::string& file) override { music(file); }
    void playMusic(const std::string& file, bool loop) override {
        Mix_Music* m = music(file);
        // For music the number counts plays, so 1 is once and -1 is endless. playEffect passes 0
        // for once, because there it counts extra repeats.
        if (m && mix.playMusic(m, loop ? -1 : 1) != 0) logLine("cannot play %s: %s", file.c_str(), SDL_GetError());
    }
    void stopMusic() override { mix.haltMusic(); }
    void pauseMusic() override { mix.pauseMusic(); }
    void resumeMusic() override { mix.resumeMusic(); }
    bool isMusicPlaying() const override { return mix.playingMusic() && !mix.pausedMusic(); }
    // The cast drops the fraction: with MIX_MAX_VOLUME at 128, 0.5 gives 64 and 0.999 gives 127.
    void setMusicVolume(float volume) override { mix.volumeMusic(int(volume * MIX_MAX_VOLUME)); }
    void preloadEffect(const std::string& file) override { chunk(file); }
    int playEffect(const std::string& file, bool loop) override {
        Mix_Chunk* c = chunk(file);
        if (!c) return 0;
        // The first -1 asks for any free channel, the last one sets no time limit.
        int channel = mix.playChannel(-1, c, loop ? -1 : 0, -1);
        if (channel < 0) return 0;  // every channel busy: the effect is dropped
        int id = ++lastId_;
        // Remembers channel and chunk together, since a channel number alone does not tell which
        // sound is on it later. The chunk stays owned by chunks_.
        channelOf_[id] = {channel, c};
        return id;
    }
    // Unknown ids, 0 among them, are ignored. If an effect on channel 3 has ended and a different
    // sound now plays there, the chunks differ, so only the map entry goes. The playing check
    // comes first because a channel still reports its last chunk after it falls silent.
    void stopEffect(int id) override {
        auto found = channelOf_.find(id);
        if (found == channelOf_.end()) return;
        // The channel may have been reused by a later effect; only stop our own.
        if (mix.playing(found->second.first) && mix.getChunk(found->second.first) == found->second.second) {
            mix.haltChannel(found->second.first);
        }
        channelOf_.erase(found);
    }
    void pauseAllEffects() override { mix.pause(-1); }
    void resumeAllEffects() override { mix.resume(-1); }
    void stopAllEffects() override {
        mix.haltChannel(-1);
        channelOf_.clear();
    }
    void setEffectsVolume(float volume) override { mix.volume(-1, int(volume * MIX_MAX_VOLUME)); }

private:
    MixerAudio() = default;

    // Returns the cached track or loads it on first use; null means it could not be loaded. The
    // cache owns the result, so callers must not free it.
    Mix_Music* music(const std::string& file) {
        auto found = music_.find(file);
        if (found != music_.end()) return found->second;
        std::string path = FileUtil::instance().fullPath(file);
        Mix_Music* m = path.empty() ? nullptr : mix.loadMusic(path.c_str());
        if (!m) logLine("cannot load music %s: %s", file.c_str(), path.empty() ? "not found" : SDL_GetError());
        music_[file] = m;   // a failure too: a damaged or missing file is read and reported once
        return m;
    }

    Mix_Chunk* chunk(const std::string& file) {
        auto found = chunks_.find(file);
        if (found != chunks_.end()) return found->second;
        std::string path = FileUtil::instance().fullPath(file);
        // The final 1 makes the mixer close the file stream itself. Plays of the same file share
        // this one chunk, even on several channels.
        Mix_Chunk* c = path.empty() ? nullptr : mix.loadWav(SDL_RWFromFile(path.c_str(), "rb"), 1);
        if (!c) logLine("cannot load effect %s: %s", file.c_str(), path.empty() ? "not found" : SDL_GetError());
        chunks_[file] = c;   // a failure too: not read again at every play of the sound
        return c;
    }

    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, std::pair<int, Mix_Chunk*>> channelOf_;
    int lastId_ = 0;
};
}  // namespace

AudioService& AudioService::instance() {
    static AudioService service;
    return service;
}

// The recorder only stores the reference, so handing over an object still under construction is
// harmless: nothing is recorded until a later call.
AudioService::AudioService() : backend_(new RecordingAudio(*this)) {}

AudioService::~AudioService() = default;

// Reaches the same library object that MixerAudio::open loads.
void AudioService::setSoundLibrary(const std::string& file) { mixerLibrary().setFile(file); }

// Returns true at once if a device is already open. On failure the recorder stays in place and
// keeps working.
bool AudioService::openDevice() {
    if (!recording_) return true;
    std::unique_ptr<MixerAudio> mixer = MixerAudio::open();
    if (!mixer) return false;
    backend_ = std::move(mixer);
    recording_ = false;
    // A new mixer backend knows nothing of volumes set earlier, so the stored ones are sent to it.
    // Music requested while recording is not started again.
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
    return true;
}

void AudioService::useRecorder() {
    // Replacing a MixerAudio destroys it, which stops all sound and closes the device. Effect ids
    // start again at 1 with the new recorder, while the stored volumes remain for the next
    // openDevice.
    backend_.reset(new RecordingAudio(*this));
    recording_ = true;
    records_.clear();
}

// The service stays usable afterwards; later calls are recorded.
void AudioService::shutdown() { useRecorder(); }

// Copies the play requests in the order they were made, leaving out preloads, stops and volume
// changes.
std::vector<AudioRecord> AudioService::plays() const {
    std::vector<AudioRecord> out;
    for (const AudioRecord& rec : records_) {
        if (rec.op == AudioRecord::Op::PlayMusic || rec.op == AudioRecord::Op::PlayEffect) out.push_back(rec);
    }
    return out;
}

void AudioService::preloadMusic(const std::string& file) { backend_->preloadMusic(file); }
void AudioService::playMusic(const std::string& file, bool loop) {
    if (!muted_) backend_->playMusic(file, loop);
}
void AudioService::stopMusic() {
    if (!muted_) backend_->stopMusic();
}
void AudioService::pauseMusic() {
    if (!muted_) backend_->pauseMusic();
}
void AudioService::resumeMusic() {
    if (!muted_) backend_->resumeMusic();
}
bool AudioService::isMusicPlaying() const { return backend_->isMusicPlaying(); }

void AudioService::setMusicVolume(float volume) {
    // Returning before the assignment means a volume set while muted is not remembered either.
    if (muted_) return;
    musicVolume_ = clampVolume(volume);
    backend_->setMusicVolume(musicVolume_);
}

void AudioService::preloadEffect(const std::string& file) { backend_->preloadEffect(file); }
// While muted the result is 0, which stopEffect later ignores as an unknown id.
int AudioService::playEffect(const std::string& file, bool loop) { return muted_ ? 0 : backend_->playEffect(file, loop); }
void AudioService::stopEffect(int id) {
    if (!muted_) backend_->stopEffect(id);
}
void AudioService::pauseAllEffects() {
    if (!muted_) backend_->pauseAllEffects();
}
void AudioService::resumeAllEffects() {
    if (!muted_) backend_->resumeAllEffects();
}
void AudioService::stopAllEffects() {
    if (!muted_) backend_->stopAllEffects();
}

void AudioService::setEffectsVolume(float volume) {
    if (muted_) return;
    effectsVolume_ = clampVolume(volume);
    backend_->setEffectsVolume(effectsVolume_);
}

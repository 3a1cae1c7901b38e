#pragma once
// Background music and sound effects. On the desktop the sound goes to SDL2_mixer; headless and
// in tests a recorder keeps a list of every call instead, which tests read. The mixer library
// is opened when a device is first opened, so a run that never plays sound does not load it.
#include <memory>
#include <string>
#include <vector>

// One call the recorder saw.
struct AudioRecord {
    enum class Op {
        PreloadMusic, PlayMusic, StopMusic, PauseMusic, ResumeMusic, MusicVolume,
        PreloadEffect, PlayEffect, StopEffect, PauseEffects, ResumeEffects, StopEffects, EffectsVolume
    };
    Op op;
    std::string file;     // resource name, for the calls that take one
    bool loop = false;    // PlayMusic / PlayEffect
    int id = 0;           // PlayEffect's answer, StopEffect's argument
    float volume = 0;     // MusicVolume / EffectsVolume, 0..1
};

// What plays the sound; the service forwards to one of these.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preloadMusic(const std::string& file) = 0;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual int playEffect(const std::string& file, bool loop) = 0;  // 0 when nothing played
    virtual void stopEffect(int id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

class AudioService {
public:
    static AudioService& instance();

    // Switches to SDL2_mixer; false (staying with the recorder, with a log line) when the mixer
    // library is missing or no audio device opens.
    bool openDevice();
    // The file of the mixer library opened by the next openDevice (tests name a missing one).
    static void setSoundLibrary(const std::string& file);
    // Switches back to the recorder and forgets what it recorded.
    void useRecorder();
    bool isRecording() const { return recording_; }
    // Every call made while recording, oldest first.
    const std::vector<AudioRecord>& records() const { return records_; }
    // Only the PlayMusic and PlayEffect records.
    std::vector<AudioRecord> plays() const;
    void clearRecords() { records_.clear(); }

    void preloadMusic(const std::string& file);
    void playMusic(const std::string& file, bool loop);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying() const;
    void setMusicVolume(float volume);  // 0..1, clamped
    float musicVolume() const { return musicVolume_; }

    void preloadEffect(const std::string& file);
    int playEffect(const std::string& file, bool loop = false);  // id for stopEffect; 0 = none
    void stopEffect(int id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void setEffectsVolume(float volume);  // 0..1, clamped
    float effectsVolume() const { return effectsVolume_; }

    // Stops everything and closes the device.
    void shutdown();

    // While muted, every call that plays, stops, pauses or resumes sound or sets a volume is
    // ignored (and not recorded): for work that runs the game's rules where nobody listens.
    void setMuted(bool muted) { muted_ = muted; }
    bool isMuted() const { return muted_; }

    // Used by the recorder to append what it saw.
    void record(AudioRecord record) { records_.push_back(std::move(record)); }

private:
    AudioService();
    ~AudioService();
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioRecord> records_;
    bool recording_ = true;
    bool muted_ = false;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
};

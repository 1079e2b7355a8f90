#pragma once

#include <cstdint>
#include <string>

// The game's single gate to the sound player: every effect goes through it, so the stored
// switches "music" and "sound" silence everything at once.
class Audio {
public:
    static Audio* getInstance();
    // Deletes the instance; the next getInstance() reads the switches again.
    static void purgeInstance();

    virtual bool getMusicCanPlay() const { return musicCanPlay; }
    virtual void setMusicCanPlay(bool on);
    virtual bool getSoundCanPlay() const { return soundCanPlay; }
    virtual void setSoundCanPlay(bool on);

    // The engine's effect id, or -1 when sound is off.
    unsigned int playEffect(const std::string& file);
    void stopEffect(int id);
    void stopAllEffects();
    void preloadEffect(const std::string& file);

    void playMusic(const std::string& file, bool loop);
    void stopBackMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();

    // The row-clear sound for a combo of n.
    void playComboEffect(int n);
    // Climbs through the clear sounds while clears come less than 10 s apart.
    void playExplodeEffect();

    virtual ~Audio() = default;

protected:
    Audio();

private:
    bool musicCanPlay = true;
    bool soundCanPlay = true;
    bool musicStarted = false;
    int64_t lastExplodeTime = 0;
    int32_t explodeCount = 0;
};

// Audio: one background music track and any number of short effects, played
// through SDL2_mixer. File names are resolved through FileUtils.
//
// Owns: the mixer device, the loaded music and the effect chunks (its Mixer, in audio.cpp).
// Depends on: file_utils.h, log.h; SDL2_mixer only in audio.cpp.
//
// Opens the device lazily on first use. Without an audio device every call is a
// silent no-op (one line is logged). A file that is missing or cannot be decoded
// is logged once per name and skipped. Formats are detected by content, so WAV
// bytes under an ".mp3" name play.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

/// The music and effect player.
class Audio {
 public:
  /// The process-wide player. Lives for the whole process; call shutdown() to free
  /// the device and every sound before the process ends.
  static Audio& shared();

  /// Loads the music `file` ahead of play (replacing another loaded track).
  void preloadBackgroundMusic(const std::string& file);
  /// Plays `file` as the music, from the start, forever when `loop`, else once. Stops
  /// the current track first.
  void playBackgroundMusic(const std::string& file, bool loop = true);
  /// Stops the music; `releaseData` also unloads it, otherwise it stays loaded for replay.
  void stopBackgroundMusic(bool releaseData = false);
  /// Pauses the music where it is (no effect when none plays).
  void pauseBackgroundMusic();
  /// Continues paused music.
  void resumeBackgroundMusic();
  /// Restarts the current track from its beginning (no effect when none is loaded).
  void rewindBackgroundMusic();
  /// True while music is playing and not paused.
  bool isBackgroundMusicPlaying() const;

  /// Music volume 0..1.
  float getBackgroundMusicVolume() const { return m_musicVolume; }
  /// Sets the music volume 0..1 (clamped), kept across shutdown().
  void setBackgroundMusicVolume(float volume);
  /// Effect master volume 0..1; applies to playing effects and later ones.
  float getEffectsVolume() const { return m_effectsVolume; }
  /// Sets the effect master volume 0..1 (clamped), kept across shutdown().
  void setEffectsVolume(float volume);

  /// Loads the effect `file` ahead of play.
  void preloadEffect(const std::string& file);
  /// Plays the effect `file` and returns its id (0 when nothing plays: no device, missing
  /// file, no free channel). `pan` -1 (left) .. 1 (right); `gain` 0..1 scales the effects
  /// volume. `pitch` is accepted for the call shape but only 1 is supported (others play at 1).
  unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                          float pan = 0.0f, float gain = 1.0f);
  /// Stops the effect `id` if it still plays (ids of finished effects are ignored).
  void stopEffect(unsigned int id);
  /// Pauses the effect `id` if it still plays.
  void pauseEffect(unsigned int id);
  /// Continues the paused effect `id`.
  void resumeEffect(unsigned int id);
  /// Stops every effect (loaded data stays).
  void stopAllEffects();
  /// Pauses every playing effect.
  void pauseAllEffects();
  /// Continues every paused effect.
  void resumeAllEffects();
  /// True when the effect `file` is decoded and held (preloaded or played before).
  bool isEffectLoaded(const std::string& file) const;
  /// Stops every playing instance of `file` and frees its data.
  void unloadEffect(const std::string& file);

  /// True when a device is open (false when there is none, or before first use).
  bool isAvailable() const { return m_state == State::Open; }
  /// Stops everything, frees all sounds and closes the device. A later call opens it again.
  void shutdown();

 private:
  enum class State { Closed, Open, Unavailable };
  struct Mixer;  // the loaded music and chunks, in the mixer's own types (audio.cpp)
  Audio();
  bool ensureOpen();
  int channelOf(unsigned int id) const;
  void reportMissing(const std::string& file, const char* why);

  State m_state = State::Closed;
  std::unique_ptr<Mixer> m_mixer;  // never null
  std::string m_musicFile;  // the name the loaded music was asked for by
  std::vector<unsigned int> m_channelIds;      // effect id per mixer channel (0: none)
  unsigned int m_nextId = 1;
  float m_musicVolume = 1.0f;
  float m_effectsVolume = 1.0f;
  std::set<std::string> m_reported;  // names already logged as missing
  bool m_mixInitDone = false;
};

}  // namespace engine

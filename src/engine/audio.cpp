/*
 * Plays one music track and many overlapping effects through SDL_mixer. Calls that load or play go
 * through ensureOpen() first, while the pause, stop and volume calls act on the mixer only if the
 * device is already open. Effects are decoded once into the chunk table and started on a free
 * channel, and the id handed out is recorded for that channel so that later calls can find it.
 * shutdown() empties these tables and allows the device to be opened again.
 */
#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <map>
#include <cmath>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {

namespace {

constexpr int kChannels = 32;

int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

// channelChunks runs parallel to Audio::m_channelIds: both are sized in ensureOpen() and indexed
// by mixer channel.
struct Audio::Mixer {
  Mix_Music* music = nullptr;
  std::map<std::string, Mix_Chunk*> chunks;  // by the name asked for
  std::vector<Mix_Chunk*> channelChunks;     // chunk each channel last started
  /// The chunk of `file`, loaded at the first call; null (reported once) when it will not load.
  Mix_Chunk* chunkFor(Audio& audio, const std::string& file);
};

Audio::Audio() : m_mixer(new Mixer()) {}

bool Audio::isEffectLoaded(const std::string& file) const {
  return m_mixer->chunks.count(file) > 0;
}

Audio& Audio::shared() {
  static Audio* audio = new Audio();  // freed by shutdown(), not by exit order
  return *audio;
}

// A failed open is remembered as Unavailable, so later calls return at once without trying the
// device or logging again. Only shutdown() resets that state.
bool Audio::ensureOpen() {
  if (m_state == State::Open) return true;
  if (m_state == State::Unavailable) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log("Audio: no audio device (%s); running silently", SDL_GetError());
    m_state = State::Unavailable;
    return false;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);  // the formats that fail to load report themselves
  m_mixInitDone = true;
  // At 44100 Hz a buffer of 1024 sample frames lasts about 23 ms.
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log("Audio: no audio device (%s); running silently", Mix_GetError());
    Mix_Quit();
    m_mixInitDone = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_state = State::Unavailable;
    return false;
  }
  // The tables take their size from the count the mixer returns, not from the count requested.
  int channels = Mix_AllocateChannels(kChannels);
  m_channelIds.assign(static_cast<size_t>(channels), 0);
  m_mixer->channelChunks.assign(static_cast<size_t>(channels), nullptr);
  // Volumes set while the device was closed were only stored, so they are applied now.
  Mix_VolumeMusic(mixVolume(m_musicVolume));
  Mix_Volume(-1, mixVolume(m_effectsVolume));
  m_state = State::Open;
  return true;
}

void Audio::reportMissing(const std::string& file, const char* why) {
  if (m_reported.insert(file).second) log("Audio: cannot play %s: %s", file.c_str(), why);
}

// ---------------------------------------------------------------------------
// Music

void Audio::preloadBackgroundMusic(const std::string& file) {
  if (!ensureOpen()) return;
  if (m_mixer->music && m_musicFile == file) return;
  std::string path = FileUtils::shared().fullPathForFilename(file);
  if (path.empty()) {
    reportMissing(file, "file not found");
    return;
  }
  // By content, not by extension: the asset pack may hold WAV bytes under an .mp3 name.
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  // The 1 makes the mixer close `rw` itself. Mix_GetError() reads SDL's error text, so the report
  // below also covers a file that did not open.
  Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (!music) {
    reportMissing(file, Mix_GetError());
    return;
  }
  // The old track is released only once the new one has loaded, so a failed load leaves it
  // playing.
  if (m_mixer->music) {
    Mix_HaltMusic();
    Mix_FreeMusic(m_mixer->music);
  }
  m_mixer->music = music;
  m_musicFile = file;
}

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
  if (!ensureOpen()) return;
  preloadBackgroundMusic(file);
  // After a failed preload another track may still be loaded; the name check keeps it from being
  // restarted in place of `file`.
  if (!m_mixer->music || m_musicFile != file) return;
  Mix_HaltMusic();
  if (Mix_PlayMusic(m_mixer->music, loop ? -1 : 1) != 0) reportMissing(file, Mix_GetError());
}

void Audio::stopBackgroundMusic(bool releaseData) {
  if (m_state != State::Open) return;
  Mix_HaltMusic();
  if (releaseData && m_mixer->music) {
    Mix_FreeMusic(m_mixer->music);
    m_mixer->music = nullptr;
    m_musicFile.clear();
  }
}

void Audio::pauseBackgroundMusic() {
  if (m_state == State::Open) Mix_PauseMusic();
}

void Audio::resumeBackgroundMusic() {
  if (m_state == State::Open) Mix_ResumeMusic();
}

void Audio::rewindBackgroundMusic() {
  if (m_state == State::Open && m_mixer->music && Mix_PlayingMusic()) Mix_RewindMusic();
}

bool Audio::isBackgroundMusicPlaying() const {
  // Mix_PlayingMusic() also counts paused music, hence the second test.
  return m_state == State::Open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void Audio::setBackgroundMusicVolume(float volume) {
  m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
  if (m_state == State::Open) Mix_VolumeMusic(mixVolume(m_musicVolume));
}

// ---------------------------------------------------------------------------
// Effects

Mix_Chunk* Audio::Mixer::chunkFor(Audio& audio, const std::string& file) {
  auto it = chunks.find(file);
  if (it != chunks.end()) return it->second;
  std::string path = FileUtils::shared().fullPathForFilename(file);
  if (path.empty()) {
    audio.reportMissing(file, "file not found");
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    audio.reportMissing(file, Mix_GetError());
    return nullptr;
  }
  // Only successful loads are stored, so a file that failed is tried again at the next call,
  // though logged once.
  chunks.emplace(file, chunk);
  return chunk;
}

void Audio::preloadEffect(const std::string& file) {
  if (ensureOpen()) m_mixer->chunkFor(*this, file);
}

unsigned int Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
  if (!ensureOpen()) return 0;
  Mix_Chunk* chunk = m_mixer->chunkFor(*this, file);
  if (!chunk) return 0;
  // The loop argument counts extra repeats here, so 0 plays once, while Mix_PlayMusic() takes 1
  // for a single play. Channel -1 picks a free one, and the result is -1 when there is none.
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= static_cast<int>(m_channelIds.size())) return 0;
  unsigned int id = m_nextId++;
  // 0 means "no effect", so the counter skips it when it wraps.
  if (m_nextId == 0) m_nextId = 1;
  m_channelIds[static_cast<size_t>(channel)] = id;
  m_mixer->channelChunks[static_cast<size_t>(channel)] = chunk;
  Mix_Volume(channel, mixVolume(m_effectsVolume * std::clamp(gain, 0.0f, 1.0f)));
  float p = std::clamp(pan, -1.0f, 1.0f);
  // The side panned towards stays at full level and the other fades. Pan 0.5 gives left 128 and
  // right 255; pan 0 gives 255 for both.
  auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
  auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
  Mix_SetPanning(channel, left, right);
  return id;
}

int Audio::channelOf(unsigned int id) const {
  if (id == 0) return -1;
  for (size_t c = 0; c < m_channelIds.size(); ++c)
    if (m_channelIds[c] == id) return Mix_Playing(static_cast<int>(c)) ? static_cast<int>(c) : -1;
  return -1;
}

void Audio::stopEffect(unsigned int id) {
  if (m_state != State::Open) return;
  int c = channelOf(id);
  if (c >= 0) Mix_HaltChannel(c);
}

void Audio::pauseEffect(unsigned int id) {
  if (m_state != State::Open) return;
  int c = channelOf(id);
  if (c >= 0) Mix_Pause(c);
}

void Audio::resumeEffect(unsigned int id) {
  if (m_state != State::Open) return;
  int c = channelOf(id);
  if (c >= 0) Mix_Resume(c);
}

void Audio::stopAllEffects() {
  if (m_state == State::Open) Mix_HaltChannel(-1);
}

void Audio::pauseAllEffects() {
  if (m_state == State::Open) Mix_Pause(-1);
}

void Audio::resumeAllEffects() {
  if (m_state == State::Open) Mix_Resume(-1);
}

void Audio::setEffectsVolume(float volume) {
  m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
  if (m_state == State::Open) Mix_Volume(-1, mixVolume(m_effectsVolume));
}

void Audio::unloadEffect(const std::string& file) {
  auto it = m_mixer->chunks.find(file);
  if (it == m_mixer->chunks.end()) return;
  // A chunk must not be freed while a channel still mixes it.
  for (size_t c = 0; c < m_mixer->channelChunks.size(); ++c) {
    if (m_mixer->channelChunks[c] == it->second) {
      Mix_HaltChannel(static_cast<int>(c));
      // Clearing the slot drops the pointer before the chunk is freed, so it cannot match a later
      // chunk at the same address.
      m_mixer->channelChunks[c] = nullptr;
      m_channelIds[c] = 0;
    }
  }
  Mix_FreeChunk(it->second);
  m_mixer->chunks.erase(it);
}

void Audio::shutdown() {
  // Channels and music are halted before their data is freed, and the data is freed before the
  // device closes. After a failed open there is nothing to undo, as ensureOpen() already did so.
  if (m_state == State::Open) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (m_mixer->music) Mix_FreeMusic(m_mixer->music);
    for (auto& [name, chunk] : m_mixer->chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    if (m_mixInitDone) Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  m_mixer->music = nullptr;
  m_musicFile.clear();
  m_mixer->chunks.clear();
  m_channelIds.clear();
  m_mixer->channelChunks.clear();
  m_reported.clear();
  m_mixInitDone = false;
  // m_nextId is not reset, so ids from before the shutdown are not handed out again straight away.
  m_state = State::Closed;
}

}  // namespace engine

/*
 * Tests the shared audio player with small sound files written to a temporary directory. The
 * fixture points the shared file lookup at that directory and collects log lines, because the
 * tests judge failures by what is logged and how often. The player, the lookup settings and the
 * log sink are process-wide, so the fixture shuts the player down and restores the settings after
 * each test.
 */
#include "engine/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace {

using engine::Audio;
using engine::FileUtils;

// A mono 16-bit PCM WAV file holding a sine tone.
std::string wavBytes(double seconds, int rate = 22050) {
  auto n = static_cast<std::uint32_t>(seconds * rate);
  std::string out;
  // WAV stores its numbers with the low byte first, so these write byte by byte whatever the
  // host's order.
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i))); };
  auto u16 = [&](std::uint16_t v) { out.push_back(static_cast<char>(v)); out.push_back(static_cast<char>(v >> 8)); };
  out += "RIFF";
  // This size counts what follows it: 36 more header bytes and 2 bytes for each sample. Two
  // seconds at 22050 make 44100 samples, so 36 + 88200 = 88236.
  u32(36 + n * 2);
  out += "WAVEfmt ";
  u32(16);
  // The first 1 means PCM and the second one channel.
  u16(1);
  u16(1);
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(n * 2);
  for (std::uint32_t i = 0; i < n; ++i)
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.05))));
  return out;
}

class AudioTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char tmpl[] = "/tmp/tc-audio-XXXXXX";
    root = std::string(mkdtemp(tmpl)) + "/";
    FileUtils::createDirectories(root + "hd");
    // WAV bytes under .mp3 names, as in the stand-in asset pack.
    std::ofstream(root + "hd/click.mp3", std::ios::binary) << wavBytes(0.3);
    std::ofstream(root + "hd/menu.mp3", std::ios::binary) << wavBytes(2.0);
    std::ofstream(root + "garbage.mp3", std::ios::binary) << "this is not a sound";
    savedRoot = fu.getResourceRoot();
    savedPaths = fu.getSearchPaths();
    fu.setResourceRoot(root);
    fu.setSearchPaths({"hd"});
    engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
  }
  void TearDown() override {
    audio.shutdown();
    // The sink captures this fixture, so it has to be cleared before the fixture is destroyed.
    engine::setLogSink(nullptr);
    fu.setResourceRoot(savedRoot);
    fu.setSearchPaths(savedPaths);
  }

  Audio& audio = Audio::shared();
  FileUtils& fu = FileUtils::shared();
  std::string root, savedRoot;
  std::vector<std::string> savedPaths;
  std::vector<std::string> lines;
};

TEST_F(AudioTest, MusicPlaysPausesResumesAndStopsUnderTheDummyDriver) {
  audio.playBackgroundMusic("menu.mp3", true);
  ASSERT_TRUE(audio.isAvailable()) << (lines.empty() ? "" : lines[0]);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.pauseBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.resumeBackgroundMusic();
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.stopBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  // lines[0] is evaluated only when the expectation fails, and then there is a line to show.
  EXPECT_TRUE(lines.empty()) << lines[0];
}

TEST_F(AudioTest, StoppedMusicStaysLoadedUnlessReleased) {
  audio.playBackgroundMusic("menu.mp3", true);
  audio.stopBackgroundMusic(false);
  // With the file gone, the next play can succeed only from data kept in memory.
  std::remove((root + "hd/menu.mp3").c_str());
  audio.playBackgroundMusic("menu.mp3", true);  // replays the loaded data
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  EXPECT_TRUE(lines.empty());

  audio.stopBackgroundMusic(true);
  audio.playBackgroundMusic("menu.mp3", true);  // now it must be read again, and it is gone
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(AudioTest, EffectsGetIdsAndCanBeStoppedPausedAndUnloaded) {
  audio.preloadEffect("click.mp3");
  // Looped, so it does not run out by itself before it is paused and stopped below.
  unsigned int a = audio.playEffect("click.mp3", true, 1.0f, -1.0f, 0.5f);
  unsigned int b = audio.playEffect("click.mp3", false, 1.0f, 1.0f, 1.0f);
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, 0u);
  EXPECT_NE(a, b);
  audio.pauseEffect(a);
  audio.resumeEffect(a);
  audio.stopEffect(a);
  audio.stopEffect(a);      // already stopped
  audio.stopEffect(12345);  // never existed
  audio.pauseAllEffects();
  audio.resumeAllEffects();
  // Volumes are clamped to 0..1: 2 becomes 1 here and -1 becomes 0 below.
  audio.setEffectsVolume(2.0f);
  EXPECT_EQ(audio.getEffectsVolume(), 1.0f);
  audio.setBackgroundMusicVolume(-1.0f);
  EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
  audio.setBackgroundMusicVolume(1.0f);
  audio.playEffect("click.mp3", true);
  audio.unloadEffect("click.mp3");  // halts the channels still mixing it
  audio.stopAllEffects();
  EXPECT_NE(audio.playEffect("click.mp3"), 0u);  // loads again
  EXPECT_TRUE(lines.empty());
}

TEST_F(AudioTest, AMissingOrUndecodableFileIsLoggedOnceAndSkipped) {
  // Nine failing calls but three log lines: a bad file is reported the first time and then passed
  // over quietly.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(audio.playEffect("nope.mp3"), 0u);
    audio.playBackgroundMusic("no_music.mp3", true);
    audio.preloadEffect("garbage.mp3");
  }
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("nope.mp3"), std::string::npos);
  EXPECT_NE(lines[1].find("no_music.mp3"), std::string::npos);
  EXPECT_NE(lines[2].find("garbage.mp3"), std::string::npos);
}

TEST_F(AudioTest, WithoutADeviceEveryCallIsASilentNoOp) {
  const char* saved = std::getenv("SDL_AUDIODRIVER");
  // Copied because setenv may invalidate the pointer from getenv; saved is used afterwards only to
  // tell whether the variable was set.
  std::string savedDriver = saved ? saved : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // Closes any open device so that the next call has to open one with the bad driver name.
  audio.shutdown();
  audio.playBackgroundMusic("menu.mp3", true);
  EXPECT_FALSE(audio.isAvailable());
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(audio.playEffect("click.mp3"), 0u);
  audio.preloadEffect("click.mp3");
  audio.preloadBackgroundMusic("menu.mp3");
  audio.pauseBackgroundMusic();
  audio.resumeBackgroundMusic();
  audio.stopBackgroundMusic(true);
  audio.stopEffect(1);
  audio.pauseAllEffects();
  audio.resumeAllEffects();
  audio.stopAllEffects();
  audio.unloadEffect("click.mp3");
  // The failed opening is logged once, not again for the calls that follow.
  EXPECT_EQ(lines.size(), 1u);
  audio.shutdown();
  if (saved) setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
  // After a shutdown the device is tried again.
  audio.playBackgroundMusic("menu.mp3", true);
  EXPECT_TRUE(audio.isAvailable());
}

}  // namespace

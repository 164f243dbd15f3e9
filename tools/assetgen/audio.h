// The pack's sounds: short synthesised effects and music loops, written as 16-bit mono
// WAV and, when the encoder is available, encoded to MP3 under the game's file name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 22050;

using Samples = std::vector<float>;  // mono, -1 .. 1

/// The synthesised sound for one of the game's sound names; empty for an unknown name.
Samples synthesise(const std::string& name);

/// Writes 16-bit mono PCM WAV bytes.
bool writeWav(const Samples& s, const std::string& path, std::string* error);

/// Encodes wavPath to mp3Path with the given encoder executable (searched on PATH when it
/// has no slash). False (with a message) when the encoder cannot run or fails.
bool encodeMp3(const std::string& encoder, const std::string& wavPath,
               const std::string& mp3Path, std::string* error);

/// True when `encoder` names a runnable program.
bool encoderAvailable(const std::string& encoder);

}  // namespace assetgen

/*
 * Builds game sounds as mono float samples, writes them as 16-bit WAV and runs an external program
 * to turn a WAV into an MP3. synthesise() picks a recipe by output file name and sizes a silent
 * buffer, and the generator helpers then add their waves into it, so layers overlap simply by
 * sharing start times. Helpers stop at the end of the buffer instead of growing it, which means
 * the length must be settled first. The finished mix is scaled to a fixed peak, so amplitudes in a
 * recipe matter only relative to each other.
 */
#include "audio.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "canvas.h"  // Rng

namespace assetgen {

namespace {

constexpr double kTau = 2 * M_PI;

Samples silence(double seconds) { return Samples(static_cast<size_t>(seconds * kSampleRate), 0.f); }

// Rises linearly to 1 at t == attack, then falls with `decay` as time constant. Both branches meet
// at 1, so there is no jump, and an attack of 0 never reaches the division.
double env(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Adds a damped sine partial starting at `at` seconds.
void partial(Samples& s, double at, double freq, double amp, double attack, double decay) {
  size_t start = static_cast<size_t>(at * kSampleRate);
  // Seven time constants bring the envelope down to about 0.0009, so stopping there leaves no
  // audible step. An attack of 0.001 and decay of 0.030 give 0.211 s.
  size_t len = static_cast<size_t>((attack + decay * 7) * kSampleRate);
  for (size_t i = 0; i < len && start + i < s.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    s[start + i] += static_cast<float>(amp * env(t, attack, decay) * std::sin(kTau * freq * t));
  }
}

// Band-limited noise burst: white noise through two one-pole filters (low pass at `lp`,
// then the low band removed at `hp`), shaped by an envelope.
void noise(Samples& s, Rng& rng, double at, double dur, double amp, double lp, double hp,
           double attack, double decay) {
  size_t start = static_cast<size_t>(at * kSampleRate);
  size_t len = static_cast<size_t>(dur * kSampleRate);
  // Smoothing factor of a one-pole low pass for the given cutoff. It lies between 0 and 1 for a
  // positive cutoff, which keeps the filter stable.
  double a1 = 1 - std::exp(-kTau * lp / kSampleRate);
  double a2 = 1 - std::exp(-kTau * hp / kSampleRate);
  double y1 = 0, y2 = 0;
  for (size_t i = 0; i < len && start + i < s.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double w = rng.uniform(-1, 1);
    y1 += a1 * (w - y1);
    // Follows the already updated y1, so y2 holds the part of it below `hp` and y1 - y2 keeps the
    // band between the cutoffs. That needs hp below lp.
    y2 += a2 * (y1 - y2);
    double e = env(t, attack, decay);
    // Fades linearly to zero over the last 50 ms. A shorter burst is inside the fade from its
    // start: with dur 0.02 the factor begins at 0.4.
    if (t > dur - 0.05) e *= std::max(0.0, (dur - t) / 0.05);
    s[start + i] += static_cast<float>(amp * e * (y1 - y2));
  }
}

// A crowd: many detuned noise bands swelling and falling.
void crowd(Samples& s, Rng& rng, double at, double dur, double amp, double swell) {
  size_t start = static_cast<size_t>(at * kSampleRate);
  size_t len = static_cast<size_t>(dur * kSampleRate);
  double y[4] = {0, 0, 0, 0};
  const double cut[4] = {500, 900, 1500, 2600};
  double lfoPhase = rng.uniform(0, kTau);
  for (size_t i = 0; i < len && start + i < s.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    // Ramps up over `swell` seconds, holds, then falls to zero over the last 45% of the duration.
    // With dur 1.5 and swell 0.35 the level is full from 0.35 s to 0.825 s.
    double shape = std::min(1.0, t / swell) * std::min(1.0, (dur - t) / (dur * 0.45));
    double wobble = 0.75 + 0.25 * std::sin(kTau * 3.1 * t + lfoPhase);
    double out = 0;
    for (int k = 0; k < 4; ++k) {
      double a = 1 - std::exp(-kTau * cut[k] / kSampleRate);
      // Each band draws its own random value per sample, so the bands are independent. Changing
      // their number also shifts every later draw from the same generator.
      y[k] += a * (rng.uniform(-1, 1) - y[k]);
      out += y[k] * (k == 0 ? 1.4 : 0.9);
    }
    s[start + i] += static_cast<float>(amp * shape * wobble * out);
  }
}

// The higher partials of this group die away sooner, and a 30 ms noise burst at the same instant
// supplies the sharp contact.
void knock(Samples& s, Rng& rng, double at, double amp) {
  partial(s, at, 820, amp * 0.8, 0.001, 0.030);
  partial(s, at, 1330, amp * 0.5, 0.001, 0.022);
  partial(s, at, 2150, amp * 0.3, 0.001, 0.015);
  partial(s, at, 330, amp * 0.4, 0.001, 0.045);
  noise(s, rng, at, 0.03, amp * 0.9, 6000, 900, 0.0005, 0.006);
}

void kick(Samples& s, double at, double amp) {
  size_t start = static_cast<size_t>(at * kSampleRate);
  double phase = 0;
  for (size_t i = 0; i < static_cast<size_t>(0.25 * kSampleRate) && start + i < s.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double f = 45 + 110 * std::exp(-t / 0.03);
    // The pitch drops from 155 Hz towards 45 Hz, so phase is summed sample by sample. Computing
    // sin(kTau * f * t) with a changing f would bend the pitch wrongly.
    phase += kTau * f / kSampleRate;
    s[start + i] += static_cast<float>(amp * std::exp(-t / 0.09) * std::sin(phase));
  }
}

void snare(Samples& s, Rng& rng, double at, double amp) {
  noise(s, rng, at, 0.18, amp, 7000, 1200, 0.001, 0.045);
  partial(s, at, 190, amp * 0.5, 0.001, 0.04);
}

void hat(Samples& s, Rng& rng, double at, double amp) {
  noise(s, rng, at, 0.05, amp, 11000, 6000, 0.0005, 0.012);
}

// A plucked or held note with a few harmonics.
void note(Samples& s, double at, double dur, double freq, double amp, double bright) {
  size_t start = static_cast<size_t>(at * kSampleRate);
  size_t len = static_cast<size_t>(dur * kSampleRate);
  for (size_t i = 0; i < len && start + i < s.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    // The 8 ms ramp avoids a click at the start. The decay still leaves about 19% at the end of
    // the note, which is why the next line fades the last 20 ms.
    double e = std::min(1.0, t / 0.008) * std::exp(-t / (dur * 0.6));
    if (t > dur - 0.02) e *= std::max(0.0, (dur - t) / 0.02);
    double v = std::sin(kTau * freq * t) + bright * 0.5 * std::sin(kTau * 2 * freq * t) +
               bright * 0.25 * std::sin(kTau * 3 * freq * t);
    s[start + i] += static_cast<float>(amp * e * v);
  }
}

// Note 69 is 440 Hz and 12 steps double the frequency, so 60 gives about 261.6 Hz.
double midi(int n) { return 440.0 * std::pow(2.0, (n - 69) / 12.0); }

// A looping tune: bass, chord stabs, a small lead line and drums over `bars` bars.
Samples tune(const int* roots, int bars, int bpm, const int* lead, int leadLen, uint64_t seed,
             bool minorFeel) {
  const double beat = 60.0 / bpm;
  Samples s = silence(bars * 4 * beat);
  Rng rng(seed);
  for (int bar = 0; bar < bars; ++bar) {
    int root = roots[bar];
    double t0 = bar * 4 * beat;
    // Semitones from the root to the middle chord note: 3 in odd-numbered bars when minorFeel is
    // set, otherwise 4.
    int third = minorFeel && (bar % 2 == 1) ? 3 : 4;
    for (int b = 0; b < 4; ++b) {
      double t = t0 + b * beat;
      kick(s, t, b % 2 == 0 ? 0.55 : 0.35);
      if (b % 2 == 1) snare(s, rng, t, 0.28);
      hat(s, rng, t + beat / 2, 0.12);
      hat(s, rng, t, 0.08);
      note(s, t, beat * 0.9, midi(root - 12), 0.32, 0.6);
      // The bass plays the root an octave down on the beat and the fifth, 7 semitones higher, on
      // the half beat.
      note(s, t + beat / 2, beat * 0.4, midi(root - 12 + 7), 0.18, 0.6);
      for (int k : {0, third, 7}) note(s, t + beat * 0.5, beat * 0.35, midi(root + k), 0.07, 1.0);
    }
  }
  for (int i = 0; i < leadLen; ++i) {
    // Each lead entry lasts half a beat and a negative one is a rest, so 32 entries span four
    // bars.
    if (lead[i] < 0) continue;
    note(s, i * beat / 2, beat * 0.45, midi(lead[i]), 0.13, 0.8);
  }
  return s;
}

void normalise(Samples& s, double peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  // A silent or empty buffer has no peak, and dividing by it would fail.
  if (m <= 0) return;
  float k = static_cast<float>(peak / m);
  for (float& v : s) v *= k;
}

}  // namespace

// An unrecognised name returns an empty buffer. The generator is seeded from the name, so adding
// or reordering random draws in a recipe alters the noise that follows in that sound.
Samples synthesise(const std::string& name) {
  Rng rng(name);
  Samples s;
  if (name == "click.mp3") {
    s = silence(0.08);
    partial(s, 0, 2400, 0.6, 0.0005, 0.008);
    partial(s, 0, 1200, 0.4, 0.0005, 0.012);
    noise(s, rng, 0, 0.02, 0.5, 9000, 2000, 0.0002, 0.003);
  } else if (name == "hit.mp3") {
    s = silence(0.35);
    knock(s, rng, 0.0, 1.0);
  } else if (name == "hitand4.mp3") {
    s = silence(1.6);
    knock(s, rng, 0.0, 1.0);
    crowd(s, rng, 0.08, 1.5, 0.55, 0.35);
  } else if (name == "six.mp3") {
    s = silence(2.4);
    knock(s, rng, 0.0, 1.0);
    crowd(s, rng, 0.05, 2.3, 0.8, 0.6);
    for (int k = 0; k < 6; ++k) partial(s, 0.3 + k * 0.25, 1800 + 150 * (k % 3), 0.05, 0.01, 0.05);
  } else if (name == "wickethit.mp3") {
    s = silence(1.4);
    for (int k = 0; k < 5; ++k) {
      // Strikes are 45 ms apart with up to 20 ms of jitter, so they stay in order and the last
      // begins by 0.21 s.
      double at = 0.01 + k * 0.045 + rng.uniform(0, 0.02);
      partial(s, at, 1500 + rng.uniform(-300, 500), 0.55, 0.0005, 0.02);
      partial(s, at, 650 + rng.uniform(-80, 80), 0.35, 0.0005, 0.035);
      noise(s, rng, at, 0.02, 0.4, 8000, 1500, 0.0002, 0.004);
    }
    crowd(s, rng, 0.2, 1.2, 0.45, 0.25);
  } else if (name == "runup.mp3") {
    s = silence(1.3);
    double t = 0;
    for (int k = 0; k < 7; ++k) {
      kick(s, t, 0.35);
      noise(s, rng, t, 0.06, 0.35, 2500, 300, 0.001, 0.015);
      // Steps close up from 0.22 s to 0.145 s apart, putting the seventh at 1.095 s.
      t += 0.22 - k * 0.015;
    }
  } else if (name == "coins_collect.mp3") {
    s = silence(0.8);
    const double f[] = {1318.5, 1568.0, 2093.0};
    for (int k = 0; k < 3; ++k) {
      partial(s, k * 0.08, f[k], 0.45, 0.002, 0.12);
      // A ratio that is not a whole number makes the overtone ring like metal.
      partial(s, k * 0.08, f[k] * 2.76, 0.12, 0.002, 0.05);
    }
  } else if (name == "music.mp3") {
    static const int roots[] = {60, 65, 67, 60};
    static const int lead[] = {72, -1, 74, 76, 79, -1, 76, 74, 72, -1, 69, 72, 74, -1, 71, -1,
                               72, -1, 74, 76, 77, -1, 76, 74, 72, 71, 69, 71, 72, -1, -1, -1};
    s = tune(roots, 4, 128, lead, 32, 11, false);
  } else if (name == "theme_music_64.mp3") {
    static const int roots[] = {62, 58, 65, 57};
    static const int lead[] = {74, -1, 77, -1, 81, 79, 77, -1, 74, -1, 70, -1, 72, 74, -1, -1,
                               77, -1, 81, -1, 84, 82, 81, -1, 79, -1, 76, -1, 77, 79, -1, -1};
    s = tune(roots, 4, 112, lead, 32, 23, true);
  } else if (name == "start_intro_bg.mp3") {
    static const int roots[] = {57, 60, 62, 64};
    static const int lead[] = {-1};
    // A lead length of 0 means the single placeholder entry is never read.
    s = tune(roots, 4, 140, lead, 0, 37, false);
    crowd(s, rng, 0.0, static_cast<double>(s.size()) / kSampleRate, 0.35, 0.5);
  }
  if (!s.empty()) normalise(s, 0.85);
  return s;
}

bool writeWav(const Samples& s, const std::string& path, std::string* error) {
  std::ofstream out(path, std::ios::binary);
  // Writes byte by byte, lowest first, because WAV is little-endian whatever the host's order.
  auto u32 = [&](uint32_t v) {
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    out.write(reinterpret_cast<char*>(b), 4);
  };
  auto u16 = [&](uint16_t v) {
    unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    out.write(reinterpret_cast<char*>(b), 2);
  };
  const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kSampleRate);
  u32(kSampleRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (float v : s) {
    // Clamping first keeps the value within int16_t, since a larger one would wrap to the opposite
    // sign. Full scale maps to 32767 and -32767.
    int x = static_cast<int>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.0));
    u16(static_cast<uint16_t>(static_cast<int16_t>(x)));
  }
  // The stream remembers an earlier failed open or write, so one test after the loop reports it.
  // `error` must not be null.
  if (!out) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

namespace {
std::string findOnPath(const std::string& prog) {
  // A name containing a slash is taken as a path and is not searched for. An empty result means
  // not found.
  if (prog.find('/') != std::string::npos) return access(prog.c_str(), X_OK) == 0 ? prog : "";
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  size_t pos = 0;
  while (pos <= p.size()) {
    size_t end = p.find(':', pos);
    if (end == std::string::npos) end = p.size();
    std::string candidate = p.substr(pos, end - pos) + "/" + prog;
    // Empty PATH entries are skipped, so they do not stand for the current directory.
    if (end > pos && access(candidate.c_str(), X_OK) == 0) return candidate;
    pos = end + 1;
  }
  return "";
}
}  // namespace

bool encoderAvailable(const std::string& encoder) { return !findOnPath(encoder).empty(); }

bool encodeMp3(const std::string& encoder, const std::string& wavPath,
               const std::string& mp3Path, std::string* error) {
  std::string exe = findOnPath(encoder);
  if (exe.empty()) {
    *error = "MP3 encoder '" + encoder + "' not found";
    return false;
  }
  // Arguments go to the program directly (no shell), so paths need no quoting.
  std::vector<std::string> args = {exe,  "--quiet", "--noreplaygain", "-m", "m",
                                   "-b", "64",      wavPath,          mp3Path};
  std::vector<char*> argv;
  // These pointers refer to the strings in `args`, which must stay unchanged until execv has used
  // them.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    *error = "cannot start the MP3 encoder";
    return false;
  }
  if (pid == 0) {
    execv(exe.c_str(), argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and stdio buffers copied from the
    // parent, and the parent sees 127 as an encoder failure.
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    // A signal can interrupt the wait while the child still runs, so only other errors give up.
    if (errno != EINTR) {
      *error = "lost the MP3 encoder";
      return false;
    }
  }
  // An encoder killed by a signal has no exit code, so that is tested before the code is read.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *error = "the MP3 encoder failed on " + wavPath;
    return false;
  }
  return true;
}

}  // namespace assetgen

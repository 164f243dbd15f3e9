// A scripted source of random draws for the rules of the match's features: the values are
// handed out in order (0 once they run out) and the draws taken are counted, so a test says
// exactly what the game's random source gives and checks how many draws a rule takes.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

namespace testsupport {

struct ScriptedDraws {
  std::deque<uint32_t> values;
  int taken = 0;
  /// A draw function over this script (which must outlive it).
  std::function<uint32_t()> draw() {
    return [this]() -> uint32_t {
      ++taken;
      if (values.empty()) return 0;
      const uint32_t v = values.front();
      values.pop_front();
      return v;
    };
  }
};

}  // namespace testsupport

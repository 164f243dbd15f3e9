// The main of every test executable: no display, no sound card, and a private
// writable directory, so a bare `ctest` runs anywhere and never touches the
// user's own game data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  char tmpl[] = "/tmp/tc-test-XXXXXX";
  if (const char* dir = mkdtemp(tmpl)) setenv("TC_DATA_DIR", dir, 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

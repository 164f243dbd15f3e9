// The match core's services from the game manager: the one place where the engine-free match
// numbers meet GameManager (frame size, design scaling, the random source, sound).
#include "game/manager/game_manager.h"
#include "game/match/match_core.h"

namespace {

class GameManagerServices final : public MatchServices {
 public:
  float frameWidth() const override { return gm()->frameSize.width; }
  float frameHeight() const override { return gm()->frameSize.height; }
  float scaledX(float v) const override { return gm()->getScaledX(v); }
  float scaledY(float v) const override { return gm()->getScaledY(v); }
  float scaledMix(float v) const override { return gm()->getScaledMix(v); }
  uint32_t randomNo() const override { return GameManager::getRandomNo(); }
  void playEffect(const std::string& file) override { gm()->playEffect(file, false); }
};

}  // namespace

MatchServices& gameManagerServices() {
  // Stateless: every call goes to the manager of the moment, so a purged and rebuilt manager
  // is picked up.
  static GameManagerServices services;
  return services;
}

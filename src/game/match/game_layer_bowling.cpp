// Bowler, keeper, ball, shadow, trail and bounce-marker sprites of the match layer.
#include <algorithm>
#include <cmath>

#include "engine/action.h"
#include "engine/actions_interval.h"
#include "engine/director.h"
#include "engine/motion_streak.h"
#include "game/manager/game_manager.h"
#include "game/match/game_layer_cric.h"
#include "game/match/game_layer_sprites.h"

namespace {

// Run-up placement offsets (design pixels) by frame.
constexpr int kFastX[9] = {6, -1, -3, 8, 11, 13, 5, 5, 5};
constexpr int kFastY[9] = {-24, -1, -1, 5, 13, 19, 24, 24, 24};
// placeBowler limits the frame to the last index of each table (8 for fast, then 12, 16 and 14 for
// spin). Changing a table's length means changing its limit too, or the lookup reads past the end
// or never reaches the new entries.
constexpr int kSpin0X[13] = {29, 27, 26, 24, 22, 20, 19, 18, 10, 12, 7, 14, 10};
constexpr int kSpin0Y[13] = {-11, -9, -7, -7, -1, -2, 0, 1, 3, 1, 6, 8, 6};
constexpr int kSpin1X[17] = {29, 27, 26, 24, 22, 20, 19, 18, 10, 12, 7, 14, 10, 11, 11, 11, 11};
constexpr int kSpin1Y[17] = {-12, -11, -10, -9, -7, -7, -1, -2, 0, 1, 3, 1, 6, 7, 8, 8, 8};
constexpr int kSpin2X[15] = {29, 27, 26, 24, 22, 20, 19, 18, 10, 12, 7, 14, 10, 11, 11};
constexpr int kSpin2Y[15] = {-11, -10, -9, -7, -7, -1, -2, 0, 1, 3, 1, 6, 7, 8, 8};

constexpr float kMarkerStartScale = 0.35483870f;  // 11/31
// Half the start scale, so the marker ends at half its starting width.
constexpr float kMarkerEndScale = 0.17741935f;

// Places `sprite` so that the projected point `p` lands on it, shifted by half its size (the
// placement the ball, its shadow and the marker share).
engine::Vec2 spotFor(const engine::Sprite* sprite, Point2D p, float height) {
  // The bounding box includes the sprite's scale, so the shift matches the drawn size. A 20 by 20
  // sprite for point (100, 50) on a height of 320 goes to (90, 280).
  const engine::Size s = sprite->getBoundingBox().size;
  return engine::Vec2(p.x - s.width / 2, height - (p.y - s.height / 2));
}

}  // namespace

// ---- Bowler -------------------------------------------------------------------------------------------

void GameLayer_Cric::getNextBowler(bool newOver) {
  // The choice comes first because the sprite pairs below are picked by m_spinBowling.
  chooseNextBowler(newOver);
  engine::Sprite* all[4] = {m_fastBowler, m_fastBowlerSkin, m_spinBowler, m_spinBowlerSkin};
  // Flips are cleared on all four pieces, so none is left over from a mirrored world. The current
  // pair is then flipped only if the world is mirrored now, which cancels the mirroring for the
  // bowler; the world must therefore be set for the batsman before this call, as StartGame does.
  for (engine::Sprite* s : all)
    if (s) s->setFlippedX(false);
  engine::Sprite* current[2] = {m_spinBowling ? m_spinBowler : m_fastBowler,
                                m_spinBowling ? m_spinBowlerSkin : m_fastBowlerSkin};
  engine::Sprite* other[2] = {m_spinBowling ? m_fastBowler : m_spinBowler,
                              m_spinBowling ? m_fastBowlerSkin : m_spinBowlerSkin};
  const bool mirrored = isWorldMirrored();
  for (engine::Sprite* s : current)
    if (s) {
      if (mirrored) s->setFlippedX(true);
      s->setVisible(true);
    }
  for (engine::Sprite* s : other)
    if (s) s->setVisible(false);
}

void GameLayer_Cric::setBowlerFrame(int frame) {
  // Numbered by (kind, bowler, frame, piece); a frame number is far below 64.
  const int index = m_spinBowling ? m_bolwer_index_slow : m_bolwer_index_fast;
  if (frame < 0 || frame >= 64 || index < 0) return;
  // Bowler 1 at frame 5 gives 276 and 277 for the fast pieces, 278 and 279 for the spin pieces.
  // The limit of 64 above keeps one bowler's frames from running into the next bowler's keys.
  const std::size_t key = ((static_cast<std::size_t>(index) * 64 + frame) * 2 + (m_spinBowling ? 1 : 0)) * 2;
  engine::Sprite* const pieces[2] = {m_spinBowling ? m_spinBowler : m_fastBowler,
                                     m_spinBowling ? m_spinBowlerSkin : m_fastBowlerSkin};
  for (int piece = 1; piece <= 2; ++piece)
    m_bowlerFrames.show(pieces[piece - 1], key + piece - 1, [&] {
      return m_spinBowling ? assets::spinBowlerFrame(index, frame, piece)
                           : assets::fastBowlerFrame(index, frame, piece);
    });
}

void GameLayer_Cric::setBowlerPos(engine::Vec2 pos) {
  engine::Sprite* a = m_spinBowling ? m_spinBowler : m_fastBowler;
  engine::Sprite* b = m_spinBowling ? m_spinBowlerSkin : m_fastBowlerSkin;
  if (a) a->setPosition(pos);
  if (b) b->setPosition(pos);
}

void GameLayer_Cric::placeBowler(int frame) {
  GameManager* g = gm();
  // A negative frame becomes 0. A frame beyond an offset table still selects its own picture,
  // while the placement stays at the table's last entry.
  frame = std::max(frame, 0);
  setBowlerFrame(frame);
  float dx, dy;
  if (!m_spinBowling) {
    const int f = std::min(frame, 8);
    // dx is subtracted from the release point, so a positive value moves the bowler left. At frame
    // 0, type 3 gives 6 + 6 = 12 to the left, and any other type 6 - 16 = -10, which is 10 to the
    // right, before scaling.
    dx = g->getScaledX(static_cast<float>(m_bowlerType == 3 ? kFastX[f] + 6 : kFastX[f] - 16));
    dy = g->getScaledY(static_cast<float>(kFastY[f] - 5));
  } else {
    int x = 0, y = 0;
    // An index outside 0 to 2 uses the nearest table, so the lookup always has a valid row.
    switch (std::clamp(m_bolwer_index_slow, 0, 2)) {
      case 0: x = kSpin0X[std::min(frame, 12)]; y = kSpin0Y[std::min(frame, 12)]; break;
      case 1: {
        const int f = std::min(frame, 16);
        const bool flipped = m_spinBowler && m_spinBowler->isFlippedX();
        // The side shift follows the flip that getNextBowler set: frame 0 gives 39 unflipped and
        // 19 flipped.
        x = kSpin1X[f] + (flipped ? -10 : 10);
        y = kSpin1Y[f];
        break;
      }
      default: x = kSpin2X[std::min(frame, 14)]; y = kSpin2Y[std::min(frame, 14)]; break;
    }
    dx = g->getScaledX(static_cast<float>(m_bowlerType == 1 ? x - 2 : x - 15));
    dy = g->getScaledY(static_cast<float>(y - 4));
  }
  const float h = g->frameSize.height;
  // The projected y runs downwards, so a positive dy raises the bowler on the screen.
  setBowlerPos(engine::Vec2(m_release2D.x - dx, h - (m_release2D.y - dy)));
}

void GameLayer_Cric::resetBowlerPos() { placeBowler(0); }

// ---- Keeper -------------------------------------------------------------------------------------------

void GameLayer_Cric::setKeeperFrame(int frame) {
  if (frame < 0) return;
  const std::size_t key = static_cast<std::size_t>(frame) * 2;
  m_keeperFrames.show(m_keeper, key, [&] { return assets::keeperFrame(frame, 1); });
  m_keeperFrames.show(m_keeperSkin, key + 1, [&] { return assets::keeperFrame(frame, 2); });
}

void GameLayer_Cric::setKeeperPos(engine::Vec2 pos) {
  if (m_keeper) m_keeper->setPosition(pos);
  if (m_keeperSkin) m_keeperSkin->setPosition(pos);
}

void GameLayer_Cric::updateKeeper() {
  if (!m_ballShadow || !m_pitchLineUp || !m_keeper) return;
  // Nothing happens until the shadow is above the top edge of the crease line. Render calls this
  // only after checkBowled has returned false, so a ball that bowls the batsman is not taken by
  // the keeper.
  if (m_ballShadow->getPositionY() <= m_pitchLineUp->getBoundingBox().getMaxY()) return;
  // Tag 0 means ready and 1 means already moved. updateBallVisibility can show the shadow again on
  // the next tick, so visibility alone would let the keeper keep following it; hideBallSprites
  // sets the tag back.
  if (m_ballShadow->isVisible() && m_keeper->getTag() == 0) {
    const float w = gm()->frameSize.width;
    const float reach = 2 * m_keeper->getContentSize().width;
    // The keeper stays within two of his own unscaled widths of the centre: on a 480 wide frame
    // with a 30 wide keeper x is held to 180 to 300, so a shadow at 350 puts him at 300.
    const float x = std::clamp(m_ballShadow->getPositionX(), w * 0.5f - reach, w * 0.5f + reach);
    setKeeperPos(engine::Vec2(x, m_keeper->getPositionY()));
    setKeeperFrame(1);
    m_keeper->setTag(1);
  }
  // The keeper has taken the ball.
  if (m_ball) m_ball->setVisible(false);
  m_ballShadow->setVisible(false);
}

// ---- Ball, shadow, trail --------------------------------------------------------------------------------

void GameLayer_Cric::hideBallSprites() {
  if (m_ball) m_ball->setVisible(false);
  if (m_ballShadow) m_ballShadow->setVisible(false);
  if (m_ballTrail) {
    m_ballTrail->setVisible(false);
    // Dropping the old points keeps the next trail from being joined to the last delivery's path.
    m_ballTrail->reset();
  }
  if (m_keeper) m_keeper->setTag(0);
}

void GameLayer_Cric::showBallTrail() {
  if (!m_ballTrail) return;
  m_ballTrail->reset();
  m_ballTrail->setVisible(true);
}

void GameLayer_Cric::updateBallVisibility() {
  const bool inFlight =
      m_levelState == LS_DELIVERY || m_levelState == LS_BALL_HIT || m_levelState == LS_BALL_MISSED;
  const bool shown = inFlight && !m_ballOffScreen;
  if (m_ball) m_ball->setVisible(shown);
  if (m_ballShadow) m_ballShadow->setVisible(shown);
  // The trail is hidden here only for a ball that left the screen. When the state merely leaves
  // flight, the trail stays as it is.
  if (!shown && m_ballOffScreen && m_ballTrail) m_ballTrail->setVisible(false);
}

void GameLayer_Cric::placeBall() {
  switch (m_levelState) {
    // In these states the sprites keep their last position.
    case LS_START: case LS_NEW_BALL: case LS_BALL_DONE: case LS_MATCH_WON:
    case LS_MATCH_LOST: case LS_OVER_END:
      return;
    default: break;
  }
  if (!m_ball || !m_ballShadow) return;
  const float w = gm()->frameSize.width;
  const float h = gm()->frameSize.height;
  const int i = std::clamp(m_ballStep, 0, kMaxPathPoints - 1);
  m_ballShadow->setPosition(spotFor(m_ballShadow, m_shadowPoints2D[0][i], h));
  m_ball->setPosition(spotFor(m_ball, m_ballPoints2D[0][i], h));
  // Other states, such as LS_WICKET, still place the ball and shadow but do not extend the trail.
  const bool inFlight =
      m_levelState == LS_DELIVERY || m_levelState == LS_BALL_HIT || m_levelState == LS_BALL_MISSED;
  if (!inFlight || m_ballOffScreen) return;
  // Only a hit ball is tested for leaving the frame. The flag makes updateBallVisibility keep it
  // hidden on later ticks, and the return leaves the trail at its last point on screen.
  if (m_levelState == LS_BALL_HIT && !engine::Rect(0, 0, w, h).containsPoint(m_ball->getPosition())) {
    m_ballOffScreen = true;
    m_ball->setVisible(false);
    m_ballShadow->setVisible(false);
    if (m_ballTrail) m_ballTrail->setVisible(false);
    return;
  }
  if (m_ballTrail) m_ballTrail->setPosition(m_ball->getPosition());
}

// ---- Bounce marker ----------------------------------------------------------------------------------------

void GameLayer_Cric::resetBallMarker() {
  m_markerAnimated = false;
  if (!m_ballMarker) return;
  // Running actions are stopped first, as a shrink or tint still in progress would overwrite the
  // scale and colour set below.
  m_ballMarker->stopAllActions();
  m_ballMarker->setScale(kMarkerStartScale);
  m_ballMarker->setColor(engine::Color3B(255, 0, 0));
}

void GameLayer_Cric::updateBallMarker() {
  if (!m_ballMarker) return;
  if (m_levelState != LS_NEW_BALL && m_levelState != LS_DELIVERY) {
    m_ballMarker->setVisible(false);
    m_ballMarker->setTag(0);
    return;
  }
  m_ballMarker->setVisible(true);
  m_ballMarker->setPosition(spotFor(m_ballMarker, m_bounce2D, gm()->frameSize.height));
  // The flag starts the animation once per reset; without it every tick of the delivery would add
  // another action to the marker.
  if (m_levelState == LS_DELIVERY && !m_markerAnimated) {
    m_markerAnimated = true;
    // The shrink lasts m_hitStep animation intervals: 30 steps at 1/60 s give 0.5 s. The sequence
    // then turns the marker green over a further 0.1 s.
    const float shrink = static_cast<float>(m_hitStep * engine::Director::shared().getAnimationInterval());
    m_ballMarker->runAction(engine::Sequence::create(engine::ScaleTo::create(shrink, kMarkerEndScale),
                                                     engine::TintTo::create(0.1f, 0, 255, 0)));
  }
}

void GameLayer_Cric::showBallDeliveryTrajectory() {}

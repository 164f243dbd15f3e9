// Batting on the match layer: touches, the batsman's frames and placement, the timing and
// passing tests of a delivery, and the bowled test.
#include <algorithm>
#include <cmath>

#include "engine/touch.h"
#include "game/manager/game_manager.h"
#include "game/match/game_layer_cric.h"
#include "game/match/game_layer_sprites.h"
#include "game/match/side_table.h"

namespace {

// Ranks what a tap may mean, then settles and draws the delivery it was meant for. handleTap tries
// the overlays, the shot panel and the set-up swatches in turn, and reaches the swing only when
// none of them claims the tap. During LS_DELIVERY each logic tick ends in checkTimingAndPassing,
// which yields a hit, a blocked path or a settled ball. In LS_BALL_MISSED, Render runs checkBowled
// after placeBall, because the test reads the ball and shadow positions set in that same pass. The
// steps hand over through the level state.
bool isSetupScreen(int id) {
  return id == MSG_MATCH_SETUP || id == MSG_ADDONS || id == MSG_MATCH_SETUP_ADDONS;
}

}  // namespace

// ---- Touches --------------------------------------------------------------------------------------

bool GameLayer_Cric::onTouchBegan(engine::Touch* touch, engine::Event* event) {
  if (gm()->currentState != STATE_IN_GAME || !touch || touch->getId() != 0) return true;
  BaseLayer::onTouchBegan(touch, event);
  handleTap(touch->getLocation());
  return true;
}

void GameLayer_Cric::onTouchMoved(engine::Touch* touch, engine::Event* event) {
  if (gm()->currentState == STATE_IN_GAME && touch && touch->getId() == 0)
    BaseLayer::onTouchMoved(touch, event);
}

void GameLayer_Cric::onTouchEnded(engine::Touch* touch, engine::Event* event) {
  if (gm()->currentState == STATE_IN_GAME && touch && touch->getId() == 0)
    BaseLayer::onTouchEnded(touch, event);
}

void GameLayer_Cric::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
  // A cancel is passed on in any state, unlike a move or an end, so a touch begun in play can
  // still be closed in the base layer after the state has changed.
  if (touch && touch->getId() == 0) BaseLayer::onTouchCancelled(touch, event);
}

int GameLayer_Cric::nextSide(int side, int other) {
  int next = (side + 1) % sides::kSideCount;
  if (next < 0) next = 0;
  // The other team's side is skipped by one more step: from the last side with `other` at 0, next
  // wraps to 0 and the result is 1.
  if (next == other) next = (next + 1) % sides::kSideCount;
  return next;
}

void GameLayer_Cric::handleTap(engine::Vec2 location) {
  if (tapOnMessageScreen(location)) return;
  if (isCoinPurchaseOn) return;
  // The tap that dismisses the panel is used up here, so it does not also swing the bat.
  if (m_shotInfoPhase == SHOT_PHASE_WAITING) {
    hideShotInfo();
    return;
  }
  if (isSetupScreen(gm()->ingame_msg_state)) {
    auto hits = [&](engine::Sprite* swatch) {
      if (!swatch || !swatch->getParent()) return false;
      // The bounding box is in the parent's coordinates, so the tap has to be converted into that
      // space before the test.
      return swatch->getBoundingBox().containsPoint(swatch->getParent()->convertToNodeSpace(location));
    };
    auto retint = [](engine::Sprite* swatch, int side, int flagTag) {
      swatch->setColor(matchsprites::kitColour(side));
      if (auto* flag = dynamic_cast<engine::Sprite*>(swatch->getChildByTag(flagTag)))
        matchsprites::show(flag, assets::sideFlag(side));
    };
    if (hits(m_batsmanSwatch)) {
      m_batsmanColorChoice = nextSide(m_batsmanColorChoice, m_bowlerColorChoice);
      retint(m_batsmanSwatch, m_batsmanColorChoice, hud::kBatsmanFlagTag);
    } else if (hits(m_bowlerSwatch)) {
      m_bowlerColorChoice = nextSide(m_bowlerColorChoice, m_batsmanColorChoice);
      retint(m_bowlerSwatch, m_bowlerColorChoice, hud::kBowlerFlagTag);
    }
    return;
  }
  // A tap on any other message screen is that screen's; a swing behind it would play out
  // when the match resumes.
  if (gm()->ingame_msg_state != 0) return;
  TapToPlay();
}

// ---- The batsman ------------------------------------------------------------------------------------

void GameLayer_Cric::setBatsmanFrame(int frame) {
  if (frame < 0 || frame >= assets::kBatsmanFrameCount) return;
  const bool mirrored = isWorldMirrored();
  // Each choice takes its own binary digit, with the lowest left for the piece. Frame 10 with
  // m_altFrames 1, m_revFrames 0 and a mirrored world gives 170, so the two pieces use keys 170
  // and 171.
  const std::size_t key =
      (((static_cast<std::size_t>(frame) * 2 + m_altFrames) * 2 + m_revFrames) * 2 + mirrored) * 2;
  engine::Sprite* const pieces[2] = {m_batsmanSprite, m_batsmanSkin};
  for (int piece = 1; piece <= 2; ++piece)
    m_batsmanFrames.show(pieces[piece - 1], key + piece - 1, [&] {
      const std::string part = assets::batsmanFramePart(frame, m_altFrames, m_revFrames);
      return part.empty() ? part : assets::batsmanFrame(part, mirrored, piece);
    });
}

void GameLayer_Cric::drawPartFrameBatsman(const char* name) {
  const bool mirrored = isWorldMirrored();
  matchsprites::show(m_batsmanSprite, assets::batsmanFrame(name, mirrored, 1));
  matchsprites::show(m_batsmanSkin, assets::batsmanFrame(name, mirrored, 2));
}

void GameLayer_Cric::setBatsmanPos(engine::Vec2 pos) {
  if (m_batsmanSprite) m_batsmanSprite->setPosition(pos);
  if (m_batsmanSkin) m_batsmanSkin->setPosition(pos);
}

void GameLayer_Cric::placeBatsman() {
  const int frame = CurrentBatsmanFrame();
  if (frame < 0 || frame >= kBatsmanFrames) return;  // not drawn
  setBatsmanFrame(frame);
  const float h = gm()->frameSize.height;
  // m_batsman2D.y runs downwards while engine y runs upwards, so a positive frame offset lowers
  // the batsman: height 320, y 200 and a scaled offset of 10 give 110.
  setBatsmanPos(engine::Vec2(static_cast<float>(m_batsman2D.x),
                             h - (m_batsman2D.y + gm()->getScaledY(static_cast<float>(BatsmanFrameYOffset(frame))))));
}

// ---- Timing, passing and bowled ----------------------------------------------------------------------

void GameLayer_Cric::checkTimingAndPassing() {
  // Contact is tested before passing, so a tick on which both hold counts as a hit.
  if (IsContactNow()) {
    HitBall(true);
    SetLevelState(LS_BALL_HIT);
    setKeeperFrame(1);
    return;
  }
  if (HasBallPassed()) ballPassed();
}

void GameLayer_Cric::ballPassed() {
  // Nothing is settled on this path. Once m_ballBlocked is set, a later call skips it and settles
  // the ball as blocked.
  if (IsBlockingShot(m_shotType) && !m_ballBlocked) {
    ConstructBlockedTrajectory();
    return;
  }
  bool wide = false;
  if (m_ballShadow) {
    const float centre = gm()->frameSize.width * 0.5f;
    const int across = static_cast<int>(std::fabs(m_ballShadow->getPositionX() - centre));
    wide = static_cast<float>(across) > gm()->getScaledX(30);
  }
  // Wide outranks blocked, and a plain miss is what remains.
  settleBall(wide ? BallOutcome::wide() : m_ballBlocked ? BallOutcome::blocked() : BallOutcome::missed());
  SetLevelState(LS_BALL_MISSED);
}

bool GameLayer_Cric::checkBowled() {
  if (!m_ballShadow || !m_ball || !m_pitchLineUp || !m_stumps) return false;
  const engine::Rect line = m_pitchLineUp->getBoundingBox();
  const engine::Vec2 shadow = m_ballShadow->getPosition();
  if (!(shadow.y > line.getMaxY())) return false;
  const engine::Size stumps = m_stumps->getContentSize();
  // The stumps are a child of the crease line, so their drawn width takes both scales: 20 wide at
  // 0.5 and 2 gives 20.
  const float sw = stumps.width * m_stumps->getScaleX() * m_pitchLineUp->getScaleX();
  const float sh = stumps.height * m_stumps->getScaleX();
  const engine::Rect wicket(gm()->frameSize.width * 0.5f - sw / 2, line.getMaxY(), sw, sh);
  // The shadow must lie in the lower half of the wicket box, and the ball no further from its
  // shadow than the unscaled stump height. With sh at 40, a shadow 25 above the line misses.
  const bool bowled = wicket.containsPoint(shadow) &&
                      std::fabs(m_ball->getPositionY() - shadow.y) <= stumps.height &&
                      shadow.y < wicket.getMinY() + sh / 2 && myPowerup.type != POWERUP_NOT_OUT && !m_isWide;
  if (!bowled) return false;

  settleBall(BallOutcome::bowled());

  m_stumps->setVisible(false);
  if (m_stumpsBroken) m_stumpsBroken->setVisible(true);
  const int dismissed = m_wicket;
  ++m_wicket;
  if (gm()->playType == 1 && m_challengeActive) removeChallange();
  is100Done = is500Done = is1000Done = is2000Done = is5000Done = false;
  // The ball moves from the next batsman to the dismissed one: 12 and 0 become 13 and -1, and
  // counting this ball under the new m_wicket brings -1 back to 0. For the last wicket, index 5 is
  // out of range and only the first line applies.
  if (dismissed >= 0 && dismissed <= 4) ++myPlayScoreData[dismissed].total_balls;
  if (m_wicket >= 0 && m_wicket <= 4) --myPlayScoreData[m_wicket].total_balls;
  updatePlayerScore(m_wicket - 1);
  setKeeperFrame(1);
  // The state's entry runs inside this call, so the wicket count and figures must be updated
  // before it.
  SetLevelState(LS_WICKET);
  return true;
}

void GameLayer_Cric::showStumps(bool standing) {
  if (m_stumps) m_stumps->setVisible(standing);
  if (m_stumpsBroken) m_stumpsBroken->setVisible(!standing);
}

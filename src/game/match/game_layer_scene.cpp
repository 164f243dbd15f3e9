// The match scene: ground, pitch, crease lines and stumps, ball sprites, bowlers, batsman,
// keeper and umpire, their placement at match start, kit colours and add-on icons.
#include <algorithm>
#include <cmath>

#include "engine/cached_node.h"
#include "engine/layer.h"
#include "engine/motion_streak.h"
#include "game/manager/game_manager.h"
#include "game/manager/store_keys.h"
#include "game/match/game_layer_cric.h"
#include "game/match/game_layer_sprites.h"

namespace {

using matchsprites::make;

}  // namespace

// Builds the match scene as sprites, then places and colours them. LoadLevelImages creates the
// still backdrop, the crease lines with their stumps, the ball sprites and the figures, mostly at
// provisional spots, and tints the kits. PlaceFiguresAtMatchStart later moves the lines and
// figures to points projected by the match camera, so it needs the sprites and the projected
// batsman and release points first. Each bowler, the batsman and the keeper are a kit sprite plus
// a skin sprite that must stay aligned, and tintKits colours the kit sprite alone.
void GameLayer_Cric::LoadLevelImages() {
  GameManager* g = gm();
  const float w = g->frameSize.width;
  const float h = g->frameSize.height;
  const engine::Vec2 centre(w * 0.5f, h * 0.5f);

  // Ground, title and pitch never move during a match: they are drawn once into one picture,
  // the back of the frame. Their order inside it is the order they had as the layer's own
  // children, and they stay behind everything else the layer holds.
  m_backPicture = engine::CachedNode::create();
  // Without the cached picture the backdrop goes straight onto the layer, with the same negative
  // z-orders.
  engine::Node* backmost = m_backPicture ? static_cast<engine::Node*>(m_backPicture) : this;
  if (m_backPicture) addChild(m_backPicture, -2);

  // 1. The ground patch tiled over the whole screen.
  m_backgroundLayer = engine::Layer::create();
  if (m_backgroundLayer) {
    backmost->addChild(m_backgroundLayer, -1);
    engine::Sprite* probe = make("ground_patch.png");
    const engine::Size tile = probe->getContentSize();
    // make() gives an empty sprite when the picture is missing; a zero size would then be a
    // divisor below.
    if (tile.width > 0 && tile.height > 0) {
      // Rounding up lets the last column run past the edge instead of leaving a gap: a 640 wide
      // frame with 200 wide tiles gets 4 columns.
      const int cols = static_cast<int>(std::ceil(w / tile.width));
      const int rows = static_cast<int>(std::ceil(h / tile.height));
      for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j) {
          engine::Sprite* t = make("ground_patch.png");
          t->setPosition(engine::Vec2(tile.width / 2 + i * tile.width, tile.height / 2 + j * tile.height));
          m_backgroundLayer->addChild(t);
        }
    }
  }

  // 2. The ground texture and the title picture under it.
  engine::Sprite* ground = make(assets::groundTexture(GameManager::getRandomNumber(1, 2)));
  const float groundScale = g->getScaleYFactorFromScaleX(ground->getContentSize());
  ground->setPosition(centre);
  // An empty ground picture can give a zero or non-finite factor; the sprite then keeps its own
  // scale.
  if (std::isfinite(groundScale) && groundScale > 0) ground->setScale(groundScale);
  backmost->addChild(ground, -1);
  engine::Sprite* title =
      make(g->getBoolForKey(keys::isHonorOn) ? "game_play_honor.png" : "tavrin_game_name.png");
  title->setPosition(centre);
  // The title takes the ground's factor, not one worked out from its own size, so the two pictures
  // scale alike.
  if (std::isfinite(groundScale) && groundScale > 0) title->setScale(groundScale);
  backmost->addChild(title, -2);

  // 3. The pitch.
  m_pitch = make("grp_pitch.png");
  m_pitch->setPosition(engine::Vec2(w * 0.5f, h * 0.4f));
  backmost->addChild(m_pitch, -1);

  // 4. Crease lines with their backgrounds and the stumps.
  auto creaseLine = [&](const char* line, const char* back) {
    // The background is a child at z -1, so it is drawn behind its line and follows the line's
    // position and scale.
    engine::Sprite* s = make(line);
    s->setPosition(centre);
    s->setScale(0.4545f);
    engine::Sprite* b = make(back);
    b->setPosition(engine::Vec2(s->getContentSize().width / 2, s->getContentSize().height / 2));
    s->addChild(b, -1);
    m_innerLayer->addChild(s, 3);
    return s;
  };
  m_pitchLineDown = creaseLine("grp_pitchline_down.png", "bg_grp_pitchline_down.png");
  m_pitchLineUp = creaseLine("grp_pitchline_up.png", "bg_grp_pitchline_up.png");
  auto stumps = [](engine::Sprite* line, engine::Vec2 at, int broken) {
    // Stumps are children of a crease line, so their position is in the line's unscaled
    // coordinates and the scales multiply: 0.8 * 0.4545 is about 0.36 on the inner layer. The
    // bottom-centre anchor makes them stand on the given point.
    engine::Sprite* s = make(assets::stumps(broken));
    s->setAnchorPoint(engine::Vec2(0.5f, 0));
    s->setPosition(at);
    s->setScale(0.8f);
    s->setColor(engine::Color3B::BLACK);
    line->addChild(s);
    return s;
  };
  const engine::Size up = m_pitchLineUp->getContentSize();
  m_stumps = stumps(m_pitchLineUp, engine::Vec2(up.width / 2, up.height), 0);
  // Whole and broken stumps share one spot, so just one of the two may be visible at a time.
  m_stumpsBroken = stumps(m_pitchLineUp, engine::Vec2(up.width / 2, up.height), 1);
  m_stumpsBroken->setVisible(false);
  m_bowlerStumps = stumps(m_pitchLineDown, engine::Vec2(m_pitchLineDown->getContentSize().width / 2, 0), 0);

  // 5. Ball, shadow, trail, marker, bowlers, batsman, umpire and keeper.
  m_ball = make("bn_ball_select_2.png");
  m_ball->setScale(0.07f);
  m_ball->setVisible(false);
  m_innerLayer->addChild(m_ball, 5);
  m_ballShadow = make("ball_shadow.png");
  m_ballShadow->setScale(0.25f);
  m_ballShadow->setVisible(false);
  m_innerLayer->addChild(m_ballShadow, 5);
  m_ballTrail = engine::MotionStreak::create(0.2f, 1, 1, engine::Color3B::ORANGE, "bn_ball_select_2.png");
  // Unlike make(), create() is checked for null here, so code using the trail must allow for its
  // absence.
  if (m_ballTrail) {
    m_ballTrail->setVisible(false);
    m_innerLayer->addChild(m_ballTrail, 5);
  }
  m_ballMarker = make("ball marker.png");
  m_ballMarker->setVisible(false);
  m_innerLayer->addChild(m_ballMarker, 5);

  // The z-orders on the inner layer give the depth: keeper 2, crease lines and stumps 3, batsman
  // 4, ball 5, bowlers 6, umpire 7 nearest the viewer.
  auto figure = [&](const std::string& name, float scale, int z, engine::Vec2 at) {
    engine::Sprite* s = make(name);
    s->setScale(scale);
    s->setPosition(at);
    m_innerLayer->addChild(s, z);
    return s;
  };
  const engine::Vec2 bowlerStart(w * 0.45f, h * 0.18f);
  // In these frame names the last argument picks the part: 1 is the kit that tintKits colours, 2
  // the skin laid over it at the same scale and place.
  m_fastBowler = figure(assets::fastBowlerFrame(m_bolwer_index_fast, 0, 1), 0.47f, 6, bowlerStart);
  m_fastBowlerSkin = figure(assets::fastBowlerFrame(m_bolwer_index_fast, 0, 2), 0.47f, 6, bowlerStart);
  m_spinBowler = figure(assets::spinBowlerFrame(m_bolwer_index_slow, 0, 1), 0.47f, 6, bowlerStart);
  m_spinBowlerSkin = figure(assets::spinBowlerFrame(m_bolwer_index_slow, 0, 2), 0.47f, 6, bowlerStart);
  const bool mirrored = isWorldMirrored();
  const engine::Vec2 batsmanStart(w * 0.5f, h * 0.6f);
  m_batsmanSprite = figure(assets::batsmanFrameName(assets::kBatsmanStanceFrame, false, false, mirrored, 1),
                           0.47f, 4, batsmanStart);
  m_batsmanSkin = figure(assets::batsmanFrameName(assets::kBatsmanStanceFrame, false, false, mirrored, 2),
                         0.47f, 4, batsmanStart);
  m_umpire = figure("umpier.png", 0.564f, 7, engine::Vec2(w * 0.5f, 336));
  const engine::Vec2 keeperStart(w * 0.48f, h * 0.6f);
  m_keeper = figure(assets::keeperFrame(1, 1), 0.4512f, 2, keeperStart);
  m_keeperSkin = figure(assets::keeperFrame(1, 2), 0.4512f, 2, keeperStart);
  tintKits(g->GET_DEFAULT_COLOR_BATSMAN(), g->GET_DEFAULT_COLOR_BOWLER());

  // 6. The HUD, and the mini-challenge clock that the HUD's alert belongs to.
  initHUD();
  initChallange();
}

// Reads m_pitch without a null check, so LoadLevelImages must have run.
float GameLayer_Cric::pitchTopEdge() const { return m_pitch->getBoundingBox().getMaxY(); }

// Projected points count y downwards from the top of the frame while nodes count it upwards, hence
// the h - y throughout: in a 1000 high frame a projected y of 300 becomes 700. The projection uses
// camera slot 0, which SetCamera(0) sets up.
void GameLayer_Cric::PlaceFiguresAtMatchStart() {
  GameManager* g = gm();
  const float w = g->frameSize.width;
  const float h = g->frameSize.height;
  // The crease lines stand where the camera puts the two creases: the batsman's crease (the
  // batsman's world point) and the bowler's (the release line), on the centre line.
  if (m_pitchLineUp) {
    const Point2D crease = Find2DProjectionPoint(0, Vec3{m_creaseX, 0, 0});
    m_pitchLineUp->setPosition(engine::Vec2(w * 0.5f, h - crease.y));
  }
  if (m_pitchLineDown) {
    // The same x as the release point in SetBowlingTrajectory, taken at ground level; change both
    // together.
    const Point2D release = Find2DProjectionPoint(0, Vec3{ITOFX(-436), 0, 0});
    m_pitchLineDown->setPosition(engine::Vec2(w * 0.5f, h - release.y));
  }
  // Must follow the placing of the upper crease line, whose top edge sets the keeper's height.
  // With that edge at 600 and a keeper 100 high, the home y is 635. enterNewBall returns the
  // keeper to this home position.
  if (m_keeper && m_pitchLineUp) {
    m_keeperHomeX = w * 0.48f;
    m_keeperHomeY = m_pitchLineUp->getBoundingBox().getMaxY() + 0.35f * m_keeper->getBoundingBox().size.height;
    setKeeperPos(engine::Vec2(m_keeperHomeX, m_keeperHomeY));
  }
  if (m_umpire) {
    const engine::Size u = m_umpire->getBoundingBox().size;
    // m_release2D is the first point of the ball's path, so the umpire's height follows the
    // release; a 200 high umpire is placed 40 below it.
    m_umpire->setPosition(engine::Vec2(w * 0.5f + 0.07f * u.width, h - m_release2D.y - 0.2f * u.height));
  }
  // Subtracting before the flip raises the batsman above his projected ground point by the scaled
  // 35.
  setBatsmanPos(engine::Vec2(static_cast<float>(m_batsman2D.x), h - (m_batsman2D.y - g->getScaledY(35))));
  resetBowlerPos();
}

// Both arguments are side numbers 0..13. Null sprites are skipped.
void GameLayer_Cric::tintKits(int battingSide, int bowlingSide) {
  const engine::Color3B bowling = matchsprites::kitColour(bowlingSide);
  const engine::Color3B batting = matchsprites::kitColour(battingSide);
  for (engine::Sprite* s : {m_fastBowler, m_spinBowler, m_keeper})
    if (s) s->setColor(bowling);
  if (m_batsmanSprite) m_batsmanSprite->setColor(batting);
}

void GameLayer_Cric::showAddonIcon(int addon, int slot) {
  // The number indexes m_addonIcons, so anything outside 0..2 is ignored.
  if (addon < 0 || addon >= 3) return;
  GameManager* g = gm();
  engine::Sprite* icon = make(assets::addonIcon(addon));
  icon->setScale(0.65f);
  const float iw = icon->getBoundingBox().size.width;
  // Slots count leftwards from the right edge, using the width after scaling: with a 640 wide
  // frame and a 60 wide icon, slot 0 is centred at 610 and slot 1 at 550.
  icon->setPosition(engine::Vec2(g->frameSize.width - iw * (slot + 0.5f), g->frameSize.height * 0.8f));
  addChild(icon, 10);
  // Kept so that endOfOverChecks can grey out the 1.5x icon when that add-on runs out.
  m_addonIcons[addon] = icon;
}

/*
 * Shows a login prompt over a dimmed frame, offering coins and a randomly drawn add-on, and hands
 * a login press to GameManager. init seeds the generator before drawLayer draws the add-on and
 * stores its number, so the offer is fixed before a button can be pressed. A login press sends the
 * request and closes the prompt shortly after; the close button and the back key close it
 * directly. These ways all end in removeThisLayer, where a flag lets only the first call through
 * to post the removal notification and leave the parent.
 */
#include "game/menus/fb_login_screen.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/sprite.h"
#include "game/manager/game_manager.h"
#include "game/text_format.h"

namespace {

constexpr const char* kFont = "fonts/Modern Grotesk.ttf";
constexpr const char* kNoteRemoved = "FBLoginScreenRemoved";

}  // namespace

// Only 1 and 2 have a case of their own. 0 is an ordinary draw that takes the default picture, and
// so would a number outside the range.
const char* FBLoginScreen::powerUpPicture(int powerUp) {
  switch (powerUp) {
    case 1: return "fb/fb_15x.png";
    case 2: return "fb/fb_extra_life.png";
    default: return "fb/fb_no_ads.png";
  }
}

bool FBLoginScreen::init() {
  const engine::Size frame = gm()->frameSize;
  // An alpha of 50 out of 255 dims the game behind by about a fifth, so it stays visible.
  if (!engine::LayerColor::init(engine::Color4B(0, 0, 0, 50), frame.width, frame.height))
    return false;
  // Seeds the C library's process-wide generator, so other users of lrand48 and its family are
  // affected too. It has to stand before drawLayer, where the draw is made.
  srand48(GameManager::getServerTimeStamp());
  setTouchEnabled(true);
  setKeypadEnabled(true);
  drawLayer();
  // Logged last, so a prompt whose base init failed is not counted as shown.
  gm()->_FlurryWithEventParam("FB_LOGIN", "EVENT", "POPUP");
  return true;
}

void FBLoginScreen::onExit() {
  setTouchEnabled(false);
  engine::LayerColor::onExit();
}

void FBLoginScreen::drawLayer() {
  GameManager* g = gm();
  const float W = g->frameSize.width;
  const engine::Color3B white = engine::Color3B::WHITE;

  engine::Sprite* panel = engine::Sprite::create("n_bg_info_common.png");
  const engine::Size content = panel->getContentSize();
  // The height depends on the panel alone, not on the frame: a panel 500 high is placed at 315 on
  // a short and a tall screen alike.
  panel->setPosition(W / 2, 0.63f * content.height);
  // Taken after the panel is placed, because the shade below needs the box's origin in this
  // layer's coordinates.
  const engine::Rect box = panel->getBoundingBox();
  const float pw = box.size.width;
  const float ph = box.size.height;

  // The shade goes in first, under the panel: a darker field over the dim layer.
  engine::LayerColor* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), pw, ph);
  shade->setPosition(box.origin);
  // Keeps the shade smaller than the panel that covers it: for a 600 by 400 panel it measures 540
  // by 360.
  shade->setScale(0.9f);
  addChild(shade);
  addChild(panel);

  // On a frame taller than the design the panel grows with the width only: the message keeps
  // to the size that fits the panel's width, or two design lines become four and spill over.
  const float messageSize = std::min(g->getScaledY(36), g->getScaledX(36));
  engine::Label* message = engine::Label::create(
      g->getStringForKey(keys::fb_login_msg_str), kFont, messageSize, engine::Size(pw, ph),
      engine::TextHAlignment::Center, engine::TextVAlignment::Center);
  message->setColor(white);
  message->setPosition(0.5f * pw, 0.85f * ph);
  panel->addChild(message);

  engine::Sprite* coinsBox = engine::Sprite::create("box-bg_1.png");
  const engine::Size cbs = coinsBox->getContentSize();
  coinsBox->setPosition(0.25f * pw, 0.5f * ph);
  panel->addChild(coinsBox);
  engine::Sprite* coins = engine::Sprite::create("fb/fb_cric_coins.png");
  coins->setPosition(cbs.width / 2, cbs.height / 2);
  coinsBox->addChild(coins);
  engine::Label* coinsText = engine::Label::create(
      formatText("Coins : %d", g->getIntegerForKey(keys::fb_login_coins_reward)), kFont,
      g->getScaledY(25), cbs, engine::TextHAlignment::Center, engine::TextVAlignment::Center);
  coinsText->setColor(white);
  // The text box is as big as the coins box and centres its text, so placing it at 0.2 of the
  // height moves the line below the middle, where the picture sits.
  coinsText->setPosition(0.5f * cbs.width, 0.2f * cbs.height);
  coinsBox->addChild(coinsText);

  engine::Label* plus = engine::Label::create("+", kFont, g->getScaledY(70), engine::Size(pw, ph),
                                              engine::TextHAlignment::Center,
                                              engine::TextVAlignment::Center);
  plus->setColor(white);
  plus->setPosition(0.5f * pw, 0.5f * ph);
  panel->addChild(plus);

  // The add-on is drawn and stored now: closing without a login keeps it for the next time.
  const int powerUp = GameManager::getRandomNumber(0, 2);
  // The stored number is the one that picks the picture below, so what the player sees and what is
  // kept agree: 2 is stored and shows "fb/fb_extra_life.png".
  g->setIntegerForKey(keys::FB_LOGIN_POWERUP.name, powerUp);
  engine::Sprite* powerUpBox = engine::Sprite::create("box-bg_1.png");
  const engine::Size pbs = powerUpBox->getContentSize();
  powerUpBox->setPosition(0.75f * pw, 0.5f * ph);
  panel->addChild(powerUpBox);
  engine::Sprite* powerUpImage = engine::Sprite::create(powerUpPicture(powerUp));
  powerUpImage->setPosition(pbs.width / 2, pbs.height / 2);
  powerUpBox->addChild(powerUpImage);

  auto* close = engine::MenuItemImage::create("n_btn_close.png", "n_btn_close_2.png",
                                              [this](engine::Ref* s) { removeThisLayer(s); });
  const engine::Size xs = close->getContentSize();
  // The menu hangs on this layer and not on the panel, so these are layer coordinates, though
  // measured by the panel's size. A 600 by 400 panel and a 40 by 40 button give (570, 470).
  close->setPosition(pw - 0.75f * xs.width, ph + 1.75f * xs.height);
  closeButton = close;

  auto* login = engine::MenuItemImage::create("fb/fb_invite_button.png", "fb/fb_invite_button_2.png",
                                              [this](engine::Ref* s) { fbLogin(s); });
  const engine::Size ls = login->getContentSize();
  login->setPosition(0.5f * pw, 0.3f * ph);
  engine::Label* loginText = engine::Label::create(
      g->getStringForKey(keys::fb_login_button_str), kFont, g->getScaledY(30), ls,
      engine::TextHAlignment::Center, engine::TextVAlignment::Center);
  loginText->setColor(white);
  loginText->setPosition(0.5f * ls.width, 0.2f * ls.height);
  login->addChild(loginText);
  loginButton = login;

  engine::Menu* menu = engine::Menu::create(close, login);
  menu->setPosition(0, 0);
  addChild(menu);
}

void FBLoginScreen::fbLogin(engine::Ref*) {
  // One request per prompt: the close follows it 0.1 s later.
  if (m_loginRequested || m_closing) return;
  GameManager* g = gm();
  // Checked before the request is marked as made, so a press without a network leaves the button
  // usable for another try.
  if (!g->_checkNetworkWithMsg(true)) return;
  m_loginRequested = true;
  g->_FlurryWithEventParam("FB_LOGIN", "EVENT", "INGAME_LOGIN_BTN_PRESSED");
  g->_fbLoginButtonPressed();
  // The prompt stays up for this tenth of a second and can still be closed by hand; the closing
  // flag then stops a second close.
  runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                     engine::CallFunc::create([this] { removeThisLayer(this); })));
}

void FBLoginScreen::removeThisLayer(engine::Ref* sender) {
  if (m_closing) return;
  // Set before the notification is posted, so an observer that closes the prompt in answer to it
  // returns at the check above.
  m_closing = true;
  GameManager* g = gm();
  // A null sender means the caller has logged the close itself, as the back-key handler does;
  // logging it here as well would count one close twice.
  if (sender) g->_FlurryWithEventParam("FB_LOGIN", "EVENT", "CLOSE_BTN_PRESSED");
  g->showFBLoginPromptDue = false;
  g->playEffect("click.mp3", false);
  // An observer, or the removal itself, may drop the last reference to the prompt while this
  // method is still running; this one holds it until the end.
  engine::RefPtr<FBLoginScreen> keep(this);
  engine::NotificationCenter::shared().postNotification(kNoteRemoved);
  removeFromParentAndCleanup(true);
}

void FBLoginScreen::onKeyReleased(engine::KeyCode code, engine::Event*) {
  // The flag is tested here as well as in removeThisLayer, because the event is logged before that
  // call: a back key during closing would otherwise be counted as one more close.
  if (code != engine::KeyCode::Back || m_closing) return;
  GameManager* g = gm();
  g->_FlurryWithEventParam("FB_LOGIN", "EVENT", "CLOSE_BTN_PRESSED");
  g->playEffect("click.mp3", false);
  removeThisLayer(nullptr);
}

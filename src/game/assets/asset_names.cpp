/*
 * Builds the names of the pictures, sheets, frames, fonts and sounds the game asks for, and lists
 * them per screen or as one full set. Small functions turn an index into one name; the list
 * functions call those same functions in loops, so a changed pattern reaches both. Pictures with
 * fixed names sit in a table whose groups carry a mask of screens, and one filter applies a mask
 * to that table and to the numbered names alike. No file is opened and no shared state is changed:
 * a call builds its result afresh.
 */
#include "game/assets/asset_names.h"

#include <set>

#include "game/text_format.h"

namespace assets {

namespace {

// One row per side; a side's number is its position in kSides, so moving a row gives every later
// side another flag and colour.
struct Side {
  // Must not be null: sideFlag builds a std::string from it.
  const char* flag;
  unsigned colour;
};

// Raising kSideCount without adding rows still compiles, but the extra rows are zero-filled and
// their null flag would reach std::string in sideFlag.
constexpr Side kSides[kSideCount] = {
    {"flg_ind.png", 0x6FB6F5}, {"flg_pak.png", 0x0EB71E}, {"flg_afg.png", 0x345CB3},
    {"flg_aus.png", 0xFDE358}, {"flg_ban.png", 0x0A5311}, {"flg_eng.png", 0x108EBE},
    {"flg_ire.png", 0xC6F268}, {"flg_nz.png", 0x302C2D},  {"flg_sa.png", 0xF7B206},
    {"flg_sco.png", 0x5CD9FA}, {"flg_sl.png", 0x2768BA},  {"flg_uae.png", 0x868080},
    {"flg_wi.png", 0x7D081A},  {"flg_zim.png", 0xDA4451},
};

// Pictures the screens load by file name, grouped by the screen that loads them, each group
// marked with every screen that can show it (its own pictures, and the overlays that can open
// over it): a screen loads its sets at entry, so no frame of its play waits for a file.
constexpr unsigned kMatch = 1u << static_cast<unsigned>(Screen::Match);
// Each mask is a single bit at the position of the Screen value, so masks can be joined with | and
// tested with &. Position 5 is taken by kMatchScene, so a Screen with the value 5 would also load
// the match scene's own pictures.
constexpr unsigned kMainMenu = 1u << static_cast<unsigned>(Screen::MainMenu);
constexpr unsigned kModes = 1u << static_cast<unsigned>(Screen::ModeSelection);
constexpr unsigned kHelp = 1u << static_cast<unsigned>(Screen::Help);
constexpr unsigned kIntro = 1u << static_cast<unsigned>(Screen::Intro);
// Built by the match scene itself at its entry (not loaded ahead: one of the two title
// pictures is shown).
constexpr unsigned kMatchScene = 1u << 5;
// Coin shop, out-of-energy screen, social login: over the menu screens and the match.
constexpr unsigned kOverlays = kMatch | kMainMenu | kModes;
// Popups and toasts: over every screen.
constexpr unsigned kEveryScreen = kOverlays | kHelp | kIntro;

// Pictures that share one set of screens; a name that needs another set goes into another group.
struct PictureGroup {
  // Joined screen bits; a group is chosen when it shares at least one bit with the mask asked for.
  unsigned screens;
  std::vector<const char*> names;
};
// The vectors inside make this table one that may be filled at program start-up, so the picture
// lists must not be asked for from a static initialiser in another source file, which could run
// first. The order of the groups is the order in which picturesShownOn returns the names.
const PictureGroup kPlainPictureGroups[] = {
    // match scene
    {kMatchScene,
     {"ground_patch.png", "game_play_honor.png", "tavrin_game_name.png", "grp_pitch.png",
      "grp_pitchline_down.png", "grp_pitchline_up.png", "bg_grp_pitchline_down.png",
      "bg_grp_pitchline_up.png", "bn_ball_select_2.png", "ball_shadow.png", "ball marker.png",
      "umpier.png"}},
    // match HUD and shot panel
    {kMatch,
     {"n_hud_1.png", "n_hud_2.png", "n_hud_3.png", "n_bg_over_indicator.png",
      "n_bg_ball_indicator.png", "n_bn_pause.png", "n_bn_pause_2.png", "n_bn_replay.png",
      "n_bn_replay_2.png", "n_btn_score_board.png", "n_btn_score_board_2.png",
      "img_challange_alert.png", "img_challange_alert_shadow.png", "bg_game_mode.png"}},
    {kOverlays, {"img_coins_label.png"}},
    {kMatch, {"bg_header.png"}},
    {kMatch | kMainMenu, {"n_bg_runs_combined.png"}},
    {kMatch, {"n_bg_runs_out.png", "bg_lbl_rect.png", "lbl_wide_ball.png", "n_ch_hud.png"}},
    // message screens (the daily bonus of the main menu and the coin shop borrow some)
    {kMatch, {"n_bg_challenge.png", "icon_umpire.png", "n_btn_tab.png", "n_bg_score_data.png"}},
    {kEveryScreen, {"n_btn_small.png", "n_btn_small_2.png", "bg_alpha.png"}},
    {kMatch | kMainMenu, {"bg_celeb.png"}},
    {kMatch, {"bg_color_change.png"}},
    {kOverlays, {"energy_icon.png"}},
    {kMatch,
     {"n_bg_ach_pruns.png", "lbl_you_win.png", "lbl_you_lost.png", "lbl_tie.png",
      "lbl_well_played.png", "img_cric_coins_small.png"}},
    {kOverlays, {"img_cric_coins.png"}},
    {kMatch,
     {"n_shield.png", "n_pic_base.png", "n_ach_label.png", "n_text_runs.png",
      "n_icon_bat_circle.png", "bg_score_board.png", "bg_score_board_title.png",
      "bg_scorecard_1.png", "bg_scorecard_2.png", "bg_scorecard_3.png", "icon_green_dot.png",
      "icon_red_dot.png", "icon_bat.png", "icon_ball.png", "icon_4s.png", "icon_6s.png"}},
    // add-ons and extra wicket
    {kMatch,
     {"bg_item_icon.png", "icon_tick.png", "n_bg_challenge_top.png"}},
    // no-ball review (its boxes and signs are the out-of-energy screen's too)
    {kOverlays,
     {"white-line.png", "box-bg_1.png", "box-bg_2.png", "video-icon.png", "text-box.png"}},
    {kMatch,
     {"signal_out.png", "signal_not_out.png", "n_nbr_spr_dp1.png", "n_nbr_spr_dp2.png",
      "icon_umpire_out.png", "icon_umpire_not_out.png", "third_umpire_honor.png",
      "n_nbr_ground.png", "n_nbr_tv.png", "n_nbr_tv_shadow.png"}},
    // spin wheel
    {kMatch,
     {"sp_event_header.png", "sp_event_wheel.png", "sp_event_wheel_over.png",
      "sp_event_footer.png", "btn_spin.png", "btn_spin_2.png"}},
    // popups, toasts, social
    {kEveryScreen, {"bg_minipopup.png", "toastpopup.png"}},
    {kOverlays, {"fb/fb_invite_button.png", "fb/fb_invite_button_2.png"}},
    {kMainMenu, {"fb/fb_login_button.png", "fb/fb_logout_button.png"}},
    {kOverlays, {"fb/fb_cric_coins.png"}},
    // main menu (its background is every menu screen's and the out-of-energy screen's)
    {kOverlays | kHelp, {"n_bg_common.jpg"}},
    {kMainMenu,
     {"n_tavrin_logo.png", "start_main_honor.png"}},
    {kOverlays, {"n_bg_coins.png", "n_bg_coins_2.png"}},
    {kMainMenu,
     {"btn_newsboard.png", "btn_newsboard2.png", "btn_settings.png",
      "btn_settings_2.png", "bn_sound_off.png", "bn_sound_on.png", "btn_help.png",
      "btn_help_2.png", "btn_edit_profile.png", "btn_edit_profile_2.png",
      "btn_main_menu.png", "btn_main_menu_2.png", "btn_tournament_1.png",
      "btn_tournament_2.png", "icon_ch_to_friends.png", "icon_quick_play.png",
      "btn_mm_leaderboard_1.png", "btn_mm_leaderboard_2.png", "btn_mm_leaderboard_win.png",
      "n_text_daily_bonus.png", "icon_cal.png"}},
    // mode selection and out-of-energy screens (the social login's panel is the info panel)
    {kOverlays | kHelp, {"n_bg_top_bar.png"}},
    {kOverlays, {"n_bg_info_common.png", "energy_timer.png"}},
    {kMatch | kModes, {"bg_real_prizes.png"}},
    {kEveryScreen, {"n_btn_back.png", "n_btn_back_2.png"}},
    {kMatch | kModes, {"btn_lbd_winners.png", "btn_lbd_winners_2.png"}},
    {kOverlays, {"text-bg.png", "big-text-box.png"}},
    // coin shop
    {kOverlays,
     {"n_bg_inapp.png", "n_img_purchase_coins.png", "n_icon_inapp_bg.png",
      "n_icon_inapp_bg_2.png", "n_btn_close.png", "n_btn_close_2.png"}},
    // help pages
    {kHelp,
     {"swipe.png"}},
    // intro and boundary animations
    {kMatch | kIntro,
     {"start_intro_bg.jpg", "flash_light.png", "confetti/confetti.png", "greedy_blank.png"}},
};

}  // namespace

// Frames run from 0 to the count minus 1, so bowler 0 has frames 0 to 12. An unknown bowler gives
// 0, which makes a loop over its frames do nothing.
int spinFrameCount(int bowlerIndex) {
  static constexpr int kCounts[kSpinBowlerCount] = {13, 17, 15};
  return bowlerIndex >= 0 && bowlerIndex < kSpinBowlerCount ? kCounts[bowlerIndex] : 0;
}

// The bowler index counts from 0 but the file name counts from 1, while the frame number goes in
// unchanged: bowler 0, frame 0, piece 1 gives "fast_bowler1_0_1.png". The index is not checked.
std::string fastBowlerFrame(int bowlerIndex, int frame, int piece) {
  return formatText("fast_bowler%d_%d_%d.png", bowlerIndex + 1, frame, piece);
}

// Numbered like fastBowlerFrame; spinFrameCount gives the frame limit, which differs from bowler
// to bowler.
std::string spinBowlerFrame(int bowlerIndex, int frame, int piece) {
  return formatText("slow_bowler%d_%d_%d.png", bowlerIndex + 1, frame, piece);
}

std::string keeperFrame(int frame, int piece) { return formatText("keeper_%d_%d.png", frame, piece); }

// Gives the middle part of a batsman frame name. Several frame numbers share one drawing, hence
// parts such as "21_39", and the two flags swap some frames for others: frame 33 gives "33_51", or
// "h1" with altFrames. The flags touch different frame numbers, so they never compete. Out of
// range gives an empty string.
std::string batsmanFramePart(int frame, bool altFrames, bool revFrames) {
  if (frame < 0 || frame >= kBatsmanFrameCount) return {};
  // Frames 1 and 2 ignore revFrames although they share their normal drawing with 11 and 12; only
  // 11, 12 and 13 have a reversed form. A frame moved into another case label would pick up that
  // label's flag as well.
  switch (frame) {
    case 1: return "1_11";
    case 11: return revFrames ? "rev1" : "1_11";
    case 2: return "2_12";
    case 12: return revFrames ? "rev2" : "2_12";
    case 13: return revFrames ? "rev3" : "13";
    case 21:
    case 39: return "21_39";
    case 33:
    case 51: return altFrames ? "h1" : "33_51";
    case 34:
    case 52: return altFrames ? "h2" : "34_52";
    case 35:
    case 53: return altFrames ? "h3" : "35_53";
    case 45:
    case 47: return "45_47";
    case 44:
    case 48: return "48_44";
    // 17, 18, 19 are the three frames of their shot and take h1, h2, h3 in order; 46 is
    // the second frame of its shot and takes h2.
    case 17: return altFrames ? "h1" : "17";
    case 18: return altFrames ? "h2" : "18";
    case 19: return altFrames ? "h3" : "19";
    case 46: return altFrames ? "h2" : "46";
    // Frames 22 and 23 use "h2" and "h3" whatever the flags say, so these parts are needed even
    // when altFrames is never set.
    case 22: return "h2";
    case 23: return "h3";
    // A frame without a shared or swapped drawing is named by its own number, so 5 gives "5".
    default: return std::to_string(frame);
  }
}

// Mirrored frames start with "bat1_" and the others with "bat2_"; part "1_11", not mirrored, piece
// 2 gives "bat2_1_11_2.png". An empty part is not caught here.
std::string batsmanFrame(const std::string& part, bool mirrored, int piece) {
  return std::string(mirrored ? "bat1_" : "bat2_") + part + "_" + std::to_string(piece) +
         ".png";
}

std::string batsmanFrameName(int frame, bool altFrames, bool revFrames, bool mirrored,
                             int piece) {
  std::string part = batsmanFramePart(frame, altFrames, revFrames);
  // Passes the empty part on as an empty name; otherwise a frame out of range would yield a name
  // such as "bat2__1.png".
  return part.empty() ? std::string() : batsmanFrame(part, mirrored, piece);
}

// Collects each part once, in order of first appearance, by trying every frame with every pair of
// flags. Going through batsmanFramePart means that a new case there shows up here without a second
// list to keep.
std::vector<std::string> allBatsmanFrameParts() {
  std::vector<std::string> parts;
  std::set<std::string> seen;
  for (int f = 0; f < kBatsmanFrameCount; ++f)
    for (int v = 0; v < 4; ++v) {
      // v counts through the four flag pairs: bit 0 is altFrames and bit 1 is revFrames, so v = 2
      // asks for revFrames alone. Frame 11 then adds "rev1", its "1_11" having been seen at frame
      // 1.
      std::string p = batsmanFramePart(f, v & 1, v & 2);
      if (seen.insert(p).second) parts.push_back(p);
    }
  return parts;
}

std::string footFrame(bool notOut, int step, int piece) {
  // Both patterns take the step and then the piece; a change to one must keep that order, as they
  // share the arguments.
  return formatText(notOut ? "n_nbr_notout_foot_%d_%d.png" : "n_nbr_out_foot_%d_%d.png", step, piece);
}

std::string batsmanSwatchFrame(int piece) { return formatText("batsman_color_%d.png", piece); }
std::string bowlerSwatchFrame(int piece) { return formatText("bowler_color_%d.png", piece); }

// Returns a base name without extension, such as "ss_p1"; sheetPlist and sheetTexture turn it into
// the two files of the sheet.
std::string matchSheet(int n) { return formatText("ss_p%d", n); }
std::string footSheet() { return "ss_foot_anim"; }
std::string sheetPlist(const std::string& base) { return base + ".plist"; }
std::string sheetTexture(const std::string& base) { return base + ".png"; }

std::vector<std::string> allSheets() {
  std::vector<std::string> out;
  // Sheets are numbered from 1, so the last number is kMatchSheetCount itself.
  for (int n = 1; n <= kMatchSheetCount; ++n) out.push_back(matchSheet(n));
  out.push_back(footSheet());
  return out;
}

std::string sideFlag(int side) {
  // The range test comes first because the number indexes the table directly; an unknown side has
  // an empty name.
  return side >= 0 && side < kSideCount ? kSides[side].flag : std::string();
}

// An unknown side gets 0xFFFFFF, so a caller cannot tell a failed lookup from a side whose colour
// is white.
unsigned sideKitColour(int side) {
  return side >= 0 && side < kSideCount ? kSides[side].colour : 0xFFFFFFu;
}

std::string groundTexture(int variant) { return formatText("ground_texture_%d.png", variant); }
std::string stumps(int broken) { return formatText("grp_stumps_%d.png", broken); }

// Any style other than 1 or 2 gives the small strip, so this never returns an empty name.
std::string numbersStrip(int style) {
  if (style == 1) return "numbers.png";
  if (style == 2) return "numbers_2.png";
  return "numbers_small.png";
}

std::string addonIcon(int addon) {
  switch (addon) {
    case 0: return "icon_noads.png";
    case 1: return "icon_15X.png";
    case 2: return "icon_extra_w.png";
    default: return {};
  }
}

// Kind 3 borrows the coins picture that the table already lists, and kind 4 has no picture and
// gives an empty name like any unknown kind.
std::string wheelSegmentImage(int kind) {
  switch (kind) {
    case 1: return "wheel_item_1_5_xruns.png";
    case 2: return "wheel_item_extra_runs.png";
    case 3: return "img_cric_coins.png";
    case 5: return "wheel_item_easy_over.png";
    case 6: return "wheel_item_godmode.png";
    default: return {};
  }
}

std::string batsmanPicture(int batsman) { return formatText("n_pic_%d.png", batsman); }

std::string fbPowerupPicture(int value) {
  switch (value) {
    case 0: return "fb/fb_no_ads.png";
    case 1: return "fb/fb_15x.png";
    case 2: return "fb/fb_extra_life.png";
    default: return {};
  }
}

std::string coinPackIcon(int tag) {
  // Tags 0 to 5 share three icons in pairs through the integer division: 0 and 1 give icon 1, 2
  // and 3 give icon 2, 4 and 5 give icon 3. The lower bound matters, since -1 / 2 + 1 would also
  // give 1.
  if (tag >= 0 && tag <= 5) return formatText("n_icon_inapp_%d.png", tag / 2 + 1);
  if (tag == 6) return "icon_shop_watch_video.png";
  if (tag == 7) return "icon_shop_tavrin_shop.png";
  return {};
}

std::string helpPicture(int page) {
  static const char* const kPictures[kHelpPageCount] = {
      "help_images/tounaments.png", "help_images/quick-play.png",
      "help_images/versus.png",     "help_images/wheel.png",
      "help_images/1.5x-runs.png",  "help_images/extra-wicket.png",
      "help_images/no-ads.png",
  };
  // The array is sized by kHelpPageCount, so a larger count needs as many new names; a slot left
  // null must not reach std::string.
  return page >= 0 && page < kHelpPageCount ? kPictures[page] : std::string();
}

// The number is appended without padding or separator, so any underscore or leading zero has to be
// part of the prefix.
std::string animationFrameFile(const std::string& prefix, int number) {
  return prefix + std::to_string(number) + ".png";
}

// Maps step i, counted from 0, to a file number counted from 1, showing file holdIndex for
// holdLength extra steps. With 4 and 3, steps 0 to 3 give files 1 to 4, steps 4 to 6 stay on 4,
// and step 7 gives 8 - 3 = 5.
int animationFileNumber(int i, int holdIndex, int holdLength) {
  const int n = holdIndex, a = holdLength;
  // A value of -1 for either hold argument means no hold. This has to be tested before the next
  // line, where a length of -1 would be subtracted and push the number up by one.
  if (n == -1 || a == -1 || i < n) return i + 1;
  // After the hold, file numbers trail the steps by holdLength. The comparison is strict because
  // step n + a - 1 is still the last held one: with 4 and 3, step 6 compares 7 > 7 and stays.
  if (i + 1 > n + a) return i + 1 - a;
  return n;
}

// Types 1 and 4 share the same files, and textAnimationB treats them alike, so listing types 1 to
// 3 covers all the files.
std::string textAnimationPrefix(int type) {
  switch (type) {
    case 1:
    case 4: return "six_anim/six_";
    case 2: return "four_anim/four_";
    case 3: return "out_anim/";
    default: return {};
  }
}

namespace {
// b of the text animations: 9 for "out", 8 otherwise; frames = b + hold length.
int textAnimationB(int type) { return type == 3 ? 9 : 8; }
}  // namespace

// Counts steps, not files: 9 files and 3 held steps for type 3, 8 and 3 for the others. It must
// not fall below textAnimationB, as the hold length is the difference.
int textAnimationFrames(int type) { return type == 3 ? 12 : 11; }
// Holds the middle file: (8 + 1) / 2 is 4 by integer division, and (9 + 1) / 2 is 5 for type 3.
int textAnimationHoldIndex(int type) { return (textAnimationB(type) + 1) / 2; }
int textAnimationHoldLength(int type) { return textAnimationFrames(type) - textAnimationB(type); }

// Replays the steps of the animation and keeps each file once. Type 1 has 11 steps but gives files
// 1 to 8, since the held file 4 turns up four times.
std::vector<std::string> textAnimationFiles(int type) {
  std::vector<std::string> out;
  std::set<int> seen;
  const std::string prefix = textAnimationPrefix(type);
  // The step count is 11 even for an unknown type, so without this exit the loop would return bare
  // names such as "1.png".
  if (prefix.empty()) return out;
  for (int i = 0; i < textAnimationFrames(type); ++i) {
    int n = animationFileNumber(i, textAnimationHoldIndex(type), textAnimationHoldLength(type));
    if (seen.insert(n).second) out.push_back(animationFrameFile(prefix, n));
  }
  return out;
}

// The closing 0 is part of the file name: number 3 in place 0 gives
// "cheerleader/center/cheerleading03.png". A number of two digits would keep that 0 in front.
std::string cheerleaderPrefix(int place) {
  switch (place) {
    case 0: return "cheerleader/center/cheerleading0";
    case 1: return "cheerleader/leftside/cheerleading0";
    case 2: return "cheerleader/rightside/cheerleading0";
    default: return {};
  }
}

std::string cheerleaderFrame(int place, int number) {
  std::string prefix = cheerleaderPrefix(place);
  return prefix.empty() ? prefix : animationFrameFile(prefix, number);
}

std::string bubblePicture(int index) { return formatText("bubble/bubble_%d.png", index); }
// Differs from bubblePicture only by the missing underscore: "bubble/bubble1.png" is a burst
// frame, "bubble/bubble_1.png" a resting picture.
std::string bubbleBurstPrefix() { return "bubble/bubble"; }
std::string bubbleBurstFrame(int number) { return animationFrameFile(bubbleBurstPrefix(), number); }

std::string videoBanner(int index) { return formatText("v%d.png", index); }

std::string labelFont() { return "fonts/Modern Grotesk.ttf"; }
std::string captionFont() { return "fonts/Eurostar Black Extended.ttf"; }
// The same path as FontCache::kBundledFallback, written out in both places; they have to change
// together, or the asset list would name another file than the one the font cache looks up.
std::string fallbackFont() { return "fonts/fallback.ttf"; }

std::vector<std::string> allSounds() {
  return {"click.mp3",       "hit.mp3",   "hitand4.mp3",        "six.mp3",
          "wickethit.mp3",   "runup.mp3", "coins_collect.mp3",  "music.mp3",
          "theme_music_64.mp3", "start_intro_bg.mp3"};
}

namespace {

// The plain pictures named by number, with the screens that can show them (all of them
// when `screens` is ~0u: the asset pack).
void addNumberedPictures(std::vector<std::string>& out, unsigned screens) {
  // One common bit is enough, so a mask of ~0u passes every test below, including the one for
  // kMatchScene.
  const auto shownOn = [screens](unsigned mask) { return (screens & mask) != 0; };
  if (shownOn(kMatchScene)) {
    for (int v = 1; v <= 2; ++v) out.push_back(groundTexture(v));
    for (int b = 0; b <= 1; ++b) out.push_back(stumps(b));
  }
  if (shownOn(kMatch)) {
    for (int s : {1, 2, 3}) out.push_back(numbersStrip(s));
    for (int a = 0; a <= 2; ++a) out.push_back(addonIcon(a));
    for (int k : {1, 2, 5, 6}) out.push_back(wheelSegmentImage(k));  // kind 3 is the coins
    for (int i = 0; i < kBatsmanPictureCount; ++i) out.push_back(batsmanPicture(i));
  }
  if (shownOn(kOverlays)) {
    for (int v = 0; v <= 2; ++v) out.push_back(fbPowerupPicture(v));
    // One tag for each icon; tags 1, 3 and 5 would only repeat the icons of 0, 2 and 4.
    for (int t : {0, 2, 4, 6, 7}) out.push_back(coinPackIcon(t));
  }
  if (shownOn(kMatch)) {
    for (int s = 0; s < kSideCount; ++s) out.push_back(sideFlag(s));
  }
  if (shownOn(kHelp))
    for (int p = 0; p < kHelpPageCount; ++p) out.push_back(helpPicture(p));
  if (shownOn(kMatch))
    for (int type : {1, 2, 3})
      for (const std::string& f : textAnimationFiles(type)) out.push_back(f);
  if (shownOn(kMatch | kIntro)) {
    for (int place = 0; place < 3; ++place)
      for (int n = 1; n <= kCheerleaderFrames; ++n) out.push_back(cheerleaderFrame(place, n));
  }
  if (shownOn(kMainMenu | kModes | kMatch)) {
    // The offer-wall bubble of the screens built on the menu base layer.
    for (int i = 1; i <= kBubblePictureCount; ++i) out.push_back(bubblePicture(i));
    for (int n = 1; n <= kBubbleBurstFrames; ++n) out.push_back(bubbleBurstFrame(n));
  }
}

// Returns each name once, table names first and numbered ones after. One set of seen names serves
// both passes, so a picture listed in two matching groups, or in the table and by number, is
// loaded a single time.
std::vector<std::string> picturesShownOn(unsigned screens) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (const PictureGroup& group : kPlainPictureGroups)
    if (group.screens & screens)
      for (const char* name : group.names)
        if (seen.insert(name).second) out.push_back(name);
  std::vector<std::string> numbered;
  addNumberedPictures(numbered, screens);
  for (std::string& name : numbered)
    if (seen.insert(name).second) out.push_back(std::move(name));
  return out;
}

}  // namespace

// With every bit set, this also takes in the kMatchScene group, which screenPictures leaves out
// for the screens named in the masks above.
std::vector<std::string> allPlainPictures() { return picturesShownOn(~0u); }

std::vector<std::string> screenPictures(Screen screen) {
  return picturesShownOn(1u << static_cast<unsigned>(screen));
}

std::vector<std::string> matchOverlayPictures() { return screenPictures(Screen::Match); }

// Lists the names of frames inside the sheets, not of files. Each drawing comes in pieces 1 and 2,
// so the frame counts double: the three spin bowlers' 13 + 17 + 15 = 45 frames give 90 names.
std::vector<std::string> allSheetFrames() {
  std::vector<std::string> out;
  for (int piece = 1; piece <= 2; ++piece) {
    for (int b = 0; b < kFastBowlerCount; ++b)
      for (int f = 0; f < kFastFrameCount; ++f) out.push_back(fastBowlerFrame(b, f, piece));
    for (int b = 0; b < kSpinBowlerCount; ++b)
      for (int f = 0; f < spinFrameCount(b); ++f) out.push_back(spinBowlerFrame(b, f, piece));
    for (int f = 0; f < kKeeperFrameCount; ++f) out.push_back(keeperFrame(f, piece));
    for (bool mirrored : {false, true})
      for (const std::string& part : allBatsmanFrameParts())
        out.push_back(batsmanFrame(part, mirrored, piece));
    for (bool notOut : {false, true})
      for (int s = 0; s < kFootSteps; ++s) out.push_back(footFrame(notOut, s, piece));
    out.push_back(batsmanSwatchFrame(piece));
    out.push_back(bowlerSwatchFrame(piece));
  }
  // The set-up screens give the swatches their flag as a sprite frame.
  for (int s = 0; s < kSideCount; ++s) out.push_back(sideFlag(s));
  return out;
}

// Pairs each name with the way it is requested. A name alone is not unique here: the side flags
// appear once as File, through the match pictures, and once as SheetFrame.
std::vector<AssetName> allRequestableAssetNames() {
  std::vector<AssetName> out;
  // The loop keeps the returned vector alive until it ends, and nothing else uses it, so its
  // strings can be moved out.
  for (std::string& n : allPlainPictures()) out.push_back({std::move(n), AssetKind::File});
  for (const std::string& base : allSheets()) {
    out.push_back({sheetPlist(base), AssetKind::File});
    out.push_back({sheetTexture(base), AssetKind::File});
  }
  for (std::string& n : allSheetFrames()) out.push_back({std::move(n), AssetKind::SheetFrame});
  // Elements of a braced list are const, so these names are copied, not moved.
  for (const std::string& f : {labelFont(), captionFont(), fallbackFont()})
    out.push_back({f, AssetKind::Font});
  for (std::string& s : allSounds()) out.push_back({std::move(s), AssetKind::Sound});
  return out;
}

}  // namespace assets

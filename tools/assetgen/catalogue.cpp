/*
 * Builds the list of everything the generator has to produce: plain pictures, sheet frames, sounds
 * and fonts, in that order. The names come from the game's own asset lists; this code adds the
 * size, the sheet and the painter that go with each. Picture sizes are looked up by exact name and
 * then by prefix, while frame sizes and sheets depend on the prefix alone. The list is made on the
 * first request and shared from then on, so a name without a picture size stops the program at
 * that point.
 */
#include "catalogue.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "art.h"
#include "game/assets/asset_names.h"

namespace assetgen {

namespace {

struct Size {
  int w, h;
};

// Sizes of the plain pictures, for the 640 x 960 portrait design. Pictures that fill the
// screen are 640 x 960; the stadium is larger because the intro zooms out of it.
const std::map<std::string, Size>& pictureSizes() {
  // Built on the first call and kept. The keys must match the names in assets::allPlainPictures()
  // exactly, including the folder and the extension; an entry whose name is not in that list has
  // no effect. If a name is entered twice, the map keeps the first size and drops the second
  // without a message.
  static const std::map<std::string, Size> sizes = {
      // match scene
      {"ground_patch.png", {64, 64}},
      {"ground_texture_1.png", {640, 960}},
      {"ground_texture_2.png", {640, 960}},
      {"game_play_honor.png", {640, 960}},
      {"tavrin_game_name.png", {640, 960}},
      {"grp_pitch.png", {460, 500}},
      {"grp_pitchline_down.png", {420, 40}},
      {"grp_pitchline_up.png", {200, 24}},
      {"bg_grp_pitchline_down.png", {440, 56}},
      {"bg_grp_pitchline_up.png", {220, 36}},
      {"grp_stumps_0.png", {40, 100}},
      {"grp_stumps_1.png", {40, 100}},
      {"bn_ball_select_2.png", {100, 100}},
      {"ball_shadow.png", {40, 24}},
      {"ball marker.png", {31, 31}},
      {"umpier.png", {110, 170}},
      // match HUD and shot panel
      {"n_hud_1.png", {240, 90}},
      {"n_hud_2.png", {240, 70}},
      {"n_hud_3.png", {300, 110}},
      {"n_bg_over_indicator.png", {300, 56}},
      {"n_bg_ball_indicator.png", {44, 44}},
      {"n_bn_pause.png", {64, 64}},
      {"n_bn_pause_2.png", {64, 64}},
      {"n_bn_replay.png", {64, 64}},
      {"n_bn_replay_2.png", {64, 64}},
      {"n_btn_score_board.png", {64, 64}},
      {"n_btn_score_board_2.png", {64, 64}},
      {"img_challange_alert.png", {90, 90}},
      {"img_challange_alert_shadow.png", {80, 24}},
      {"bg_game_mode.png", {260, 50}},
      {"img_coins_label.png", {190, 56}},
      {"bg_header.png", {600, 60}},
      {"n_bg_runs_combined.png", {380, 300}},
      {"n_bg_runs_out.png", {420, 200}},
      {"bg_lbl_rect.png", {640, 140}},
      {"lbl_wide_ball.png", {360, 90}},
      {"n_ch_hud.png", {220, 90}},
      // message screens
      {"n_bg_challenge.png", {560, 620}},
      {"icon_umpire.png", {160, 160}},
      {"n_btn_tab.png", {320, 70}},
      {"n_bg_score_data.png", {170, 52}},
      {"n_btn_small.png", {200, 80}},
      {"n_btn_small_2.png", {200, 80}},
      {"bg_alpha.png", {640, 960}},
      {"bg_celeb.png", {640, 960}},
      {"bg_color_change.png", {150, 150}},
      {"energy_icon.png", {90, 90}},
      {"n_bg_ach_pruns.png", {560, 640}},
      {"lbl_you_win.png", {420, 110}},
      {"lbl_you_lost.png", {420, 110}},
      {"lbl_tie.png", {420, 110}},
      {"lbl_well_played.png", {420, 110}},
      {"img_cric_coins_small.png", {48, 48}},
      {"img_cric_coins.png", {110, 110}},
      {"n_shield.png", {200, 230}},
      {"n_pic_base.png", {200, 200}},
      {"n_pic_0.png", {180, 180}},
      {"n_pic_1.png", {180, 180}},
      {"n_pic_2.png", {180, 180}},
      {"n_pic_3.png", {180, 180}},
      {"n_pic_4.png", {180, 180}},
      {"n_ach_label.png", {360, 64}},
      {"n_text_runs.png", {160, 50}},
      {"n_icon_bat_circle.png", {90, 90}},
      {"numbers.png", {500, 80}},
      {"numbers_2.png", {400, 64}},
      {"numbers_small.png", {250, 40}},
      {"bg_score_board.png", {600, 760}},
      {"bg_score_board_title.png", {400, 80}},
      {"bg_scorecard_1.png", {580, 100}},
      {"bg_scorecard_2.png", {70, 56}},
      {"bg_scorecard_3.png", {70, 50}},
      {"icon_green_dot.png", {24, 24}},
      {"icon_red_dot.png", {24, 24}},
      {"icon_bat.png", {44, 44}},
      {"icon_ball.png", {44, 44}},
      {"icon_4s.png", {44, 44}},
      {"icon_6s.png", {44, 44}},
      // add-ons and extra wicket
      {"bg_item_icon.png", {130, 130}},
      {"icon_tick.png", {50, 50}},
      {"n_bg_challenge_top.png", {560, 260}},
      {"icon_noads.png", {100, 100}},
      {"icon_15X.png", {100, 100}},
      {"icon_extra_w.png", {100, 100}},
      // no-ball review
      {"white-line.png", {6, 260}},
      {"box-bg_1.png", {200, 200}},
      {"box-bg_2.png", {200, 200}},
      {"video-icon.png", {100, 80}},
      {"text-box.png", {220, 56}},
      {"signal_out.png", {180, 200}},
      {"signal_not_out.png", {180, 200}},
      {"n_nbr_spr_dp1.png", {260, 260}},
      {"n_nbr_spr_dp2.png", {260, 260}},
      {"icon_umpire_out.png", {160, 180}},
      {"icon_umpire_not_out.png", {160, 180}},
      {"third_umpire_honor.png", {200, 80}},
      {"n_nbr_ground.png", {400, 260}},
      {"n_nbr_tv.png", {440, 320}},
      {"n_nbr_tv_shadow.png", {440, 60}},
      // spin wheel
      {"sp_event_header.png", {600, 150}},
      {"sp_event_wheel.png", {480, 480}},
      {"sp_event_wheel_over.png", {520, 520}},
      {"sp_event_footer.png", {600, 110}},
      {"btn_spin.png", {200, 80}},
      {"btn_spin_2.png", {200, 80}},
      {"wheel_item_1_5_xruns.png", {110, 110}},
      {"wheel_item_extra_runs.png", {110, 110}},
      {"wheel_item_easy_over.png", {110, 110}},
      {"wheel_item_godmode.png", {110, 110}},
      // popups, toasts, social
      {"bg_minipopup.png", {500, 340}},
      {"toastpopup.png", {640, 90}},
      {"fb/fb_invite_button.png", {300, 100}},
      {"fb/fb_invite_button_2.png", {300, 100}},
      {"fb/fb_login_button.png", {84, 84}},
      {"fb/fb_logout_button.png", {84, 84}},
      {"fb/fb_cric_coins.png", {110, 110}},
      {"fb/fb_no_ads.png", {110, 110}},
      {"fb/fb_15x.png", {110, 110}},
      {"fb/fb_extra_life.png", {110, 110}},
      // main menu
      {"n_bg_common.jpg", {640, 960}},
      {"n_tavrin_logo.png", {460, 240}},
      {"start_main_honor.png", {200, 100}},
      {"n_bg_coins.png", {160, 60}},
      {"n_bg_coins_2.png", {160, 60}},
      {"btn_newsboard.png", {80, 80}},
      {"btn_newsboard2.png", {80, 80}},
      {"btn_settings.png", {84, 84}},
      {"btn_settings_2.png", {84, 84}},
      {"bn_sound_off.png", {84, 84}},
      {"bn_sound_on.png", {84, 84}},
      {"btn_help.png", {84, 84}},
      {"btn_help_2.png", {84, 84}},
      {"btn_edit_profile.png", {84, 84}},
      {"btn_edit_profile_2.png", {84, 84}},
      {"btn_main_menu.png", {420, 120}},
      {"btn_main_menu_2.png", {420, 120}},
      {"btn_tournament_1.png", {380, 150}},
      {"btn_tournament_2.png", {380, 150}},
      {"icon_ch_to_friends.png", {64, 64}},
      {"icon_quick_play.png", {64, 64}},
      {"btn_mm_leaderboard_1.png", {100, 100}},
      {"btn_mm_leaderboard_2.png", {100, 100}},
      {"btn_mm_leaderboard_win.png", {110, 50}},
      {"n_text_daily_bonus.png", {380, 80}},
      {"icon_cal.png", {110, 110}},
      // mode selection and out-of-energy screens
      {"n_bg_top_bar.png", {640, 88}},
      {"n_bg_info_common.png", {640, 640}},
      {"energy_timer.png", {220, 60}},
      {"bg_real_prizes.png", {600, 110}},
      {"n_btn_back.png", {132, 58}},
      {"n_btn_back_2.png", {132, 58}},
      {"btn_lbd_winners.png", {180, 64}},
      {"btn_lbd_winners_2.png", {180, 64}},
      {"text-bg.png", {150, 50}},
      {"big-text-box.png", {440, 80}},
      // coin shop
      {"n_bg_inapp.png", {600, 840}},
      {"n_img_purchase_coins.png", {300, 70}},
      {"n_icon_inapp_bg.png", {260, 140}},
      {"n_icon_inapp_bg_2.png", {260, 140}},
      {"n_icon_inapp_1.png", {90, 90}},
      {"n_icon_inapp_2.png", {90, 90}},
      {"n_icon_inapp_3.png", {90, 90}},
      {"icon_shop_watch_video.png", {90, 90}},
      {"icon_shop_tavrin_shop.png", {90, 90}},
      {"n_btn_close.png", {64, 64}},
      {"n_btn_close_2.png", {64, 64}},
      // help pages
      {"swipe.png", {200, 56}},
      // intro and boundary animations
      {"start_intro_bg.jpg", {1320, 1980}},
      {"flash_light.png", {64, 64}},
      {"confetti/confetti.png", {640, 960}},
      {"greedy_blank.png", {320, 50}},
  };
  return sizes;
}

// Pictures whose size follows from a pattern.
bool patternSize(const std::string& name, Size* out) {
  // Searching backwards from position 0 can only match at the very start, so this is a prefix test
  // that does not scan the rest of the name.
  auto starts = [&](const char* p) { return name.rfind(p, 0) == 0; };
  // The comma operator stores the size first and then yields true as the return value. When no
  // prefix matches, out is left untouched and the function returns false, which build() treats as
  // a fatal gap.
  if (starts("flg_")) return *out = {96, 64}, true;
  if (starts("help_images/")) return *out = {400, 220}, true;
  if (starts("six_anim/") || starts("four_anim/")) return *out = {480, 200}, true;
  if (starts("out_anim/")) return *out = {480, 200}, true;
  if (starts("cheerleader/")) return *out = {130, 260}, true;
  if (starts("bubble/")) return *out = {110, 110}, true;
  return false;
}

// Sizes a sheet frame by its prefix. Unlike patternSize it cannot fail: a frame with an unlisted
// prefix quietly gets 64 x 64, so a new family of larger frames needs its own line here. The
// n_nbr_ size applies to frames only; plain pictures with that prefix take theirs from the table.
Size frameSize(const std::string& name) {
  auto starts = [&](const char* p) { return name.rfind(p, 0) == 0; };
  if (starts("bat1_") || starts("bat2_")) return {180, 200};
  if (starts("fast_bowler") || starts("slow_bowler")) return {200, 240};
  if (starts("keeper_")) return {130, 120};
  if (starts("n_nbr_")) return {400, 260};
  if (starts("batsman_color_") || starts("bowler_color_")) return {110, 110};
  if (starts("flg_")) return {96, 64};
  return {64, 64};
}

// Assigns each frame to one sheet by prefix, and whatever matches nothing goes to match sheet 5,
// which is where the flg_, batsman_color_ and bowler_color_ frames end up. The returned name must
// be one that assets::allSheets() lists, because build() only emits frames for the sheets it finds
// there.
std::string sheetFor(const std::string& frame) {
  auto starts = [&](const char* p) { return frame.rfind(p, 0) == 0; };
  // The digits are crossed on purpose of the lookup: bat2_ frames go to match sheet 1 and bat1_
  // frames to match sheet 2.
  if (starts("bat2_")) return assets::matchSheet(1);
  if (starts("bat1_")) return assets::matchSheet(2);
  if (starts("fast_bowler") || starts("keeper_")) return assets::matchSheet(3);
  if (starts("slow_bowler")) return assets::matchSheet(4);
  if (starts("n_nbr_")) return assets::footSheet();
  return assets::matchSheet(5);
}

Painter painterFor(const std::string& name) {
  // Asks each art family in turn and takes the first painter that is not empty, so if two families
  // know the same name the earlier one in this list wins.
  for (Painter (*art)(const std::string&) : {uiArt, flagArt, figureArt, sceneArt, effectArt})
    if (Painter p = art(name)) return p;
  // Only the presence of the variable counts, so setting it to 0 or to nothing also turns the
  // listing on. It goes to stderr and does not change the result.
  if (std::getenv("ASSETGEN_LIST_PLACEHOLDERS")) std::fprintf(stderr, "placeholder: %s\n", name.c_str());
  return placeholder(name);
}

std::vector<Entry> build() {
  std::vector<Entry> out;
  for (const std::string& name : assets::allPlainPictures()) {
    Size size{0, 0};
    // The exact table is consulted before the prefixes, so a single picture can be given its own
    // size even when its name also fits a pattern.
    auto it = pictureSizes().find(name);
    if (it != pictureSizes().end())
      size = it->second;
    else if (!patternSize(name, &size)) {
      // A missing size ends the run instead of producing a picture of a guessed size. A name added
      // to the game's picture list therefore needs a line in pictureSizes() or a prefix in
      // patternSize().
      std::fprintf(stderr, "assetgen: no size for %s\n", name.c_str());
      std::abort();
    }
    Entry e;
    e.name = name;
    // The length check keeps size() - 4 from wrapping round on short names. The comparison is
    // case-sensitive: "a.jpg" becomes a JPEG, while "a.JPG" and a bare ".jpg" are treated as PNG.
    bool jpeg = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
    e.kind = jpeg ? EntryKind::Jpeg : EntryKind::Png;
    e.width = size.w;
    e.height = size.h;
    e.paint = painterFor(name);
    out.push_back(std::move(e));
  }
  // Frames, grouped by sheet in the sheets' order so each sheet's plist is stable.
  std::vector<std::string> frames = assets::allSheetFrames();
  for (const std::string& sheet : assets::allSheets()) {
    for (const std::string& name : frames) {
      // The whole frame list is walked once per sheet, and frames of other sheets are skipped.
      // Within a sheet the frames keep the order of assets::allSheetFrames(), so reordering that
      // list also reorders the entries here.
      if (sheetFor(name) != sheet) continue;
      Entry e;
      e.name = name;
      e.kind = EntryKind::SheetFrame;
      Size size = frameSize(name);
      e.width = size.w;
      e.height = size.h;
      e.sheet = sheet;
      e.paint = painterFor(name);
      out.push_back(std::move(e));
    }
  }
  // Sounds get only a name and a kind, since there is nothing to measure or paint; the other
  // fields keep whatever Entry starts with.
  for (const std::string& s : assets::allSounds()) {
    Entry e;
    e.name = s;
    e.kind = EntryKind::Sound;
    out.push_back(std::move(e));
  }
  // Pairs the font file name the game expects with the DejaVu file that supplies it. The label and
  // fallback fonts share one source, so two source files serve three entries.
  const std::pair<std::string, const char*> fonts[] = {
      {assets::labelFont(), "DejaVuSans.ttf"},
      {assets::captionFont(), "DejaVuSans-Bold.ttf"},
      {assets::fallbackFont(), "DejaVuSans.ttf"},
  };
  for (const auto& [name, source] : fonts) {
    Entry e;
    e.name = name;
    e.kind = EntryKind::Font;
    e.fontSource = source;
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace

// The first call runs build(), and later calls return the same vector. The reference stays valid
// until the program exits, so callers may keep pointers to entries. Initialisation of a local
// static is thread-safe, so simultaneous first calls still build the list once.
const std::vector<Entry>& catalogue() {
  static const std::vector<Entry> entries = build();
  return entries;
}

const char* kindName(EntryKind k) {
  // There is no default case, which lets the compiler warn when a new EntryKind is not handled
  // here. The "?" after the switch covers values outside the enum. The results are string
  // literals, so the caller never frees them.
  switch (k) {
    case EntryKind::Png: return "png";
    case EntryKind::Jpeg: return "jpeg";
    case EntryKind::SheetFrame: return "frame";
    case EntryKind::Sound: return "sound";
    case EntryKind::Font: return "font";
  }
  return "?";
}

}  // namespace assetgen

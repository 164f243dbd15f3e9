// Asset names of the game: every picture, sprite-sheet frame, font and sound that the
// game asks the engine for, formatted exactly as the game's code formats them.
// Owns: the name formats and the list of every requestable name. Depends on: the
// standard library only (the asset generator compiles this file on its own).
// The game's screens and the asset generator both call these functions, so a name
// can never differ between what the pack holds and what the game requests.
#pragma once

#include <string>
#include <vector>

namespace assets {

/// How a name is looked up: a file under the "hd" search path, a frame of one of the
/// match sprite sheets, a font file, or a sound file.
enum class AssetKind { File, SheetFrame, Font, Sound };

/// One name the game can request, with how it is looked up.
struct AssetName {
  /// The name exactly as requested (a file path under a search path, or a frame name).
  std::string name;
  AssetKind kind;
};

// ---- counts the names are built over ------------------------------------------------

/// Number of sides in the side table (flags and kit colours).
constexpr int kSideCount = 14;
/// Fast bowlers and their run-up frames (frames 0 .. kFastFrameCount - 1).
constexpr int kFastBowlerCount = 2;
constexpr int kFastFrameCount = 9;
/// Spinners; spinner i has spinFrameCount(i) run-up frames.
constexpr int kSpinBowlerCount = 3;
/// Keeper frames: 0 crouched for the delivery, 1 standing (new ball, ball taken).
constexpr int kKeeperFrameCount = 2;
/// Batsman animation frame numbers run 0 .. kBatsmanFrameCount - 1 (49 is the stance).
constexpr int kBatsmanFrameCount = 54;
constexpr int kBatsmanStanceFrame = 49;
/// Batsman pictures of the milestone card, one per batsman of the innings.
constexpr int kBatsmanPictureCount = 5;
/// Burst frames of the offer-wall bubble.
constexpr int kBubbleBurstFrames = 7;
/// Bubble pictures the pack provides ("bee7_bubble_index" picks one; default 1).
constexpr int kBubblePictureCount = 5;
/// Cheerleader animation frames (files 1 .. 5).
constexpr int kCheerleaderFrames = 5;
/// Match sprite sheets "ss_p1" .. "ss_p5".
constexpr int kMatchSheetCount = 5;

/// Run-up frame count of spinner `bowlerIndex` (0..2): 13, 17, 15; 0 for other indices.
int spinFrameCount(int bowlerIndex);

// ---- match figures (sheet frames) ---------------------------------------------------

/// "fast_bowler%d_%d_%d.png": bowlerIndex is 0-based (the name carries index + 1),
/// frame is the run-up frame, piece 1 is the kit part (tinted), 2 the rest.
std::string fastBowlerFrame(int bowlerIndex, int frame, int piece);
/// "slow_bowler%d_%d_%d.png", as fastBowlerFrame for spinners.
std::string spinBowlerFrame(int bowlerIndex, int frame, int piece);
/// "keeper_%d_%d.png": keeper frame and piece (1 kit, 2 rest).
std::string keeperFrame(int frame, int piece);

/// The name part of batsman frame number `frame` (0..53) with the alternative ("h")
/// and reversed ("rev") looks; empty for a frame number outside 0..53 (not drawn).
std::string batsmanFramePart(int frame, bool altFrames, bool revFrames);
/// "bat1_%s_%d.png" when mirrored (left-handed batsman), else "bat2_%s_%d.png".
std::string batsmanFrame(const std::string& part, bool mirrored, int piece);
/// batsmanFrame(batsmanFramePart(frame, alt, rev), mirrored, piece); empty when the
/// frame number is not drawn.
std::string batsmanFrameName(int frame, bool altFrames, bool revFrames, bool mirrored,
                             int piece);
/// Every distinct name part batsmanFramePart can produce, in a fixed order.
std::vector<std::string> allBatsmanFrameParts();

/// "n_nbr_out_foot_%d_%d.png" / "n_nbr_notout_foot_%d_%d.png": the no-ball review
/// replay; step 0..2, piece 1 (tinted with the bowler's kit) or 2.
std::string footFrame(bool notOut, int step, int piece);
constexpr int kFootSteps = 3;

/// Team-colour swatches of the set-up screens (sheet frames): piece 2 is the swatch
/// tinted with the side's colour, piece 1 its frame.
std::string batsmanSwatchFrame(int piece);
std::string bowlerSwatchFrame(int piece);

// ---- sheets ---------------------------------------------------------------------------

/// "ss_p%d" (n = 1..5) and "ss_foot_anim": base names of the sheets.
std::string matchSheet(int n);
std::string footSheet();
/// Base name + ".plist" / ".png".
std::string sheetPlist(const std::string& base);
std::string sheetTexture(const std::string& base);
/// The six sheets the match loads, in load order.
std::vector<std::string> allSheets();

// ---- sides ----------------------------------------------------------------------------

/// Flag picture of side 0..13 ("flg_ind.png" ...); empty outside the table.
std::string sideFlag(int side);
/// Kit colour of side 0..13 as 0xRRGGBB; 0xFFFFFF outside the table.
unsigned sideKitColour(int side);

// ---- match scene ------------------------------------------------------------------------

/// "ground_texture_%d.png", variant 1 or 2.
std::string groundTexture(int variant);
/// "grp_stumps_%d.png": 0 standing, 1 broken.
std::string stumps(int broken);
/// Big-digit strips of ten digits: style 1 "numbers.png", 2 "numbers_2.png", any other
/// "numbers_small.png".
std::string numbersStrip(int style);
/// Add-on icons by add-on number 0..2 ("icon_noads.png", "icon_15X.png", "icon_extra_w.png").
std::string addonIcon(int addon);
/// Segment picture of a power-up kind (1, 2, 3, 5, 6) of the spin wheel; empty otherwise.
std::string wheelSegmentImage(int kind);
/// "n_pic_%d.png": the milestone card's batsman picture, batsman 0..4.
std::string batsmanPicture(int batsman);
/// Login-reward pictures by power-up value 0..2.
std::string fbPowerupPicture(int value);
/// Coin-shop item icon by item tag 0..7.
std::string coinPackIcon(int tag);

// ---- menus and animations -------------------------------------------------------------

/// The seven help pictures by page 0..6.
std::string helpPicture(int page);
constexpr int kHelpPageCount = 7;

/// Name of one file of a numbered frame animation: prefix + number + ".png".
std::string animationFrameFile(const std::string& prefix, int number);
/// File number shown at animation frame i (0-based) with hold index n and hold length a
/// (-1 for no hold): repeats file n for a frames.
int animationFileNumber(int i, int holdIndex, int holdLength);

/// Text animations by animation type (1 or 4 six, 2 four, 3 out): the prefix, the frame
/// count, the hold index and the hold length; and the distinct files they use.
std::string textAnimationPrefix(int type);
int textAnimationFrames(int type);
int textAnimationHoldIndex(int type);
int textAnimationHoldLength(int type);
std::vector<std::string> textAnimationFiles(int type);

/// Cheerleader frame prefixes by place (0 centre, 1 left, 2 right); frames 1..5.
std::string cheerleaderPrefix(int place);
std::string cheerleaderFrame(int place, int number);

/// "bubble/bubble_%d.png" (the bubble picture) and the burst frames "bubble/bubble%d.png".
std::string bubblePicture(int index);
std::string bubbleBurstPrefix();
std::string bubbleBurstFrame(int number);

/// "v%d.png": a sponsor banner the host downloads into the writable directory. The pack
/// never holds these; allRequestableAssetNames() leaves them out.
std::string videoBanner(int index);

// ---- fonts and sounds -----------------------------------------------------------------

/// Label font of most texts and the caption font of animations.
std::string labelFont();
std::string captionFont();
/// Font the engine falls back on when a named font cannot be opened.
std::string fallbackFont();
/// Every sound the game plays (effects and music).
std::vector<std::string> allSounds();

// ---- enumeration ----------------------------------------------------------------------

/// Every plain picture the game loads by file name (no sheet frames, no banners).
std::vector<std::string> allPlainPictures();
/// The screens that load the pictures they can show at their entry.
enum class Screen { Match, MainMenu, ModeSelection, Help, Intro };
/// The plain pictures `screen` can show beyond the ones it builds at entry (for the match:
/// HUD, message screens and their backdrops, overlays, captions, the boundary intro; for a
/// menu: its buttons, panels and the overlays that open over it). The screen loads them at
/// its entry so that its play never waits for a file. No name twice.
std::vector<std::string> screenPictures(Screen screen);
/// screenPictures(Screen::Match).
std::vector<std::string> matchOverlayPictures();
/// Every frame the game asks the match sheets for.
std::vector<std::string> allSheetFrames();
/// Every name the game can request, tagged by how it is looked up.
std::vector<AssetName> allRequestableAssetNames();

}  // namespace assets

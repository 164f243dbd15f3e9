// The name formats the game and the pack share.
#include "game/assets/asset_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace assets;

// The bowler index starts at 0 in the call and at 1 in the name, while the other two numbers pass
// through: fastBowlerFrame(1, 8, 2) gives fast_bowler2_8_2.png. The keeper's first number is not
// shifted.
TEST(AssetNames, FigureFramesCarryOneBasedBowlerAndPiece) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {fastBowlerFrame(0, 0, 1), "fast_bowler1_0_1.png"},
      {fastBowlerFrame(1, 8, 2), "fast_bowler2_8_2.png"},
      {spinBowlerFrame(0, 12, 1), "slow_bowler1_12_1.png"},
      {spinBowlerFrame(2, 14, 2), "slow_bowler3_14_2.png"},
      {keeperFrame(0, 1), "keeper_0_1.png"},
      {keeperFrame(1, 2), "keeper_1_2.png"},
      {footFrame(false, 0, 1), "n_nbr_out_foot_0_1.png"},
      {footFrame(true, 2, 2), "n_nbr_notout_foot_2_2.png"},
      {batsmanSwatchFrame(2), "batsman_color_2.png"},
      {bowlerSwatchFrame(1), "bowler_color_1.png"},
      {matchSheet(3), "ss_p3"},
      {sheetPlist(footSheet()), "ss_foot_anim.plist"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Frames count from 0, so 13 frames end at frame 12 and 15 at frame 14, the numbers used for
// spinners 0 and 2 in the name test above. An index outside the three gives 0, which makes a loop
// over its frames do nothing.
TEST(AssetNames, SpinnersHaveTheirOwnRunUpLengths) {
  EXPECT_EQ(spinFrameCount(0), 13);
  EXPECT_EQ(spinFrameCount(1), 17);
  EXPECT_EQ(spinFrameCount(2), 15);
  EXPECT_EQ(spinFrameCount(3), 0);
  EXPECT_EQ(spinFrameCount(-1), 0);
}

// Two frame numbers can share one picture: 1 and 11 both give 1_11. The flags redirect only some
// frames: 11 with rev gives rev1 and 51 with alt gives h1, while 39 and 49 keep their part with
// both flags set. Frames 22 and 23 give h2 and h3 with no flag at all. Numbers just outside 0 to
// 53 give an empty part.
TEST(AssetNames, BatsmanFrameNumbersMapToTheirNameParts) {
  struct Case {
    int frame;
    bool alt, rev;
    const char* part;
  } cases[] = {
      {0, false, false, "0"},      {1, false, false, "1_11"},   {11, false, false, "1_11"},
      {11, false, true, "rev1"},   {1, true, true, "1_11"},     {2, false, false, "2_12"},
      {12, false, false, "2_12"},  {12, false, true, "rev2"},   {13, false, false, "13"},
      {13, false, true, "rev3"},   {21, false, false, "21_39"}, {39, true, true, "21_39"},
      {33, false, false, "33_51"}, {51, true, false, "h1"},     {34, false, false, "34_52"},
      {52, true, false, "h2"},     {35, false, false, "35_53"}, {53, true, false, "h3"},
      {45, false, false, "45_47"}, {47, true, false, "45_47"},  {44, false, false, "48_44"},
      {48, true, true, "48_44"},   {17, false, false, "17"},    {17, true, false, "h1"},
      {18, true, false, "h2"},     {19, true, false, "h3"},     {19, false, true, "19"},
      {46, false, false, "46"},    {46, true, false, "h2"},     {22, false, false, "h2"},
      {23, false, false, "h3"},    {49, true, true, "49"},      {50, false, false, "50"},
      {14, true, true, "14"},      {-1, false, false, ""},      {54, false, false, ""},
  };
  // The message carries the inputs because many rows expect the same part, so the part alone would
  // not tell which row failed.
  for (const Case& c : cases)
    EXPECT_EQ(batsmanFramePart(c.frame, c.alt, c.rev), c.part)
        << "frame " << c.frame << " alt " << c.alt << " rev " << c.rev;
}

// The fourth argument picks the prefix: true gives bat1, false gives bat2. The third is the rev
// flag, which turns frame 11 into rev1. A frame without a part gives an empty name, not one with a
// gap in it.
TEST(AssetNames, MirroredBatsmanUsesTheFirstLook) {
  EXPECT_EQ(batsmanFrameName(49, false, false, false, 1), "bat2_49_1.png");
  EXPECT_EQ(batsmanFrameName(49, false, false, true, 2), "bat1_49_2.png");
  EXPECT_EQ(batsmanFrameName(11, false, true, true, 1), "bat1_rev1_1.png");
  EXPECT_EQ(batsmanFrameName(60, false, false, false, 1), "");
}

TEST(AssetNames, EveryBatsmanFramePartIsListedOnce) {
  std::vector<std::string> parts = allBatsmanFrameParts();
  std::set<std::string> unique(parts.begin(), parts.end());
  // The set drops repeats, so equal sizes mean that the list has none.
  EXPECT_EQ(unique.size(), parts.size());
  // The two low bits of v run through the four alt and rev combinations. This shows that each part
  // a frame can give is listed, not that the list holds nothing more.
  for (int f = 0; f < kBatsmanFrameCount; ++f)
    for (int v = 0; v < 4; ++v)
      EXPECT_TRUE(unique.count(batsmanFramePart(f, v & 1, v & 2))) << f << " " << v;
}

TEST(AssetNames, TextAnimationsHoldTheirMiddleFile) {
  // The frame-to-file order of the six and out animations.
  const int six[] = {1, 2, 3, 4, 4, 4, 4, 5, 6, 7, 8};
  // The bound comes from the code under test, so the array must have at least that many entries; a
  // longer animation means extending it as well. File 4 is held for four frames here.
  for (int i = 0; i < textAnimationFrames(1); ++i)
    EXPECT_EQ(animationFileNumber(i, textAnimationHoldIndex(1), textAnimationHoldLength(1)), six[i]);
  const int out[] = {1, 2, 3, 4, 5, 5, 5, 5, 6, 7, 8, 9};
  for (int i = 0; i < textAnimationFrames(3); ++i)
    EXPECT_EQ(animationFileNumber(i, textAnimationHoldIndex(3), textAnimationHoldLength(3)), out[i]);
  // A hold index or a hold length of -1 turns the hold off, and the file number is then the frame
  // index plus one: frame 6 is file 7.
  EXPECT_EQ(animationFileNumber(6, -1, 3), 7);
  EXPECT_EQ(animationFileNumber(6, 4, -1), 7);

  EXPECT_EQ(textAnimationFiles(2).size(), 8u);
  EXPECT_EQ(textAnimationFiles(2).front(), "four_anim/four_1.png");
  // Animation 4 has no files of its own and reuses those of animation 1.
  EXPECT_EQ(textAnimationFiles(4), textAnimationFiles(1));
  EXPECT_EQ(textAnimationFiles(3).back(), "out_anim/9.png");
  EXPECT_TRUE(textAnimationFiles(0).empty());
}

// Cheerleader numbers are padded to two digits, the others are not. The underscore is what
// separates bubble_1.png, a picture, from bubble7.png, a burst frame.
TEST(AssetNames, NumberedFilesFollowTheirPrefixes) {
  EXPECT_EQ(cheerleaderFrame(0, 1), "cheerleader/center/cheerleading01.png");
  EXPECT_EQ(cheerleaderFrame(1, 5), "cheerleader/leftside/cheerleading05.png");
  EXPECT_EQ(cheerleaderFrame(2, 3), "cheerleader/rightside/cheerleading03.png");
  EXPECT_EQ(cheerleaderFrame(3, 1), "");
  EXPECT_EQ(bubblePicture(1), "bubble/bubble_1.png");
  EXPECT_EQ(bubbleBurstFrame(7), "bubble/bubble7.png");
  EXPECT_EQ(batsmanPicture(4), "n_pic_4.png");
  EXPECT_EQ(groundTexture(2), "ground_texture_2.png");
  EXPECT_EQ(stumps(1), "grp_stumps_1.png");
  EXPECT_EQ(videoBanner(3), "v3.png");
}

// Out-of-range indexes do not all end alike: sideFlag(14) is one past the last flag and gives an
// empty name, while numbersStrip falls back to the small strip.
TEST(AssetNames, TablesByIndexAndTheirEdges) {
  EXPECT_EQ(sideFlag(0), "flg_ind.png");
  EXPECT_EQ(sideFlag(13), "flg_zim.png");
  EXPECT_EQ(sideFlag(14), "");
  EXPECT_EQ(sideKitColour(3), 0xFDE358u);
  EXPECT_EQ(sideKitColour(12), 0x7D081Au);
  EXPECT_EQ(numbersStrip(1), "numbers.png");
  EXPECT_EQ(numbersStrip(2), "numbers_2.png");
  EXPECT_EQ(numbersStrip(0), "numbers_small.png");
  EXPECT_EQ(numbersStrip(7), "numbers_small.png");
  EXPECT_EQ(wheelSegmentImage(3), "img_cric_coins.png");
  EXPECT_EQ(wheelSegmentImage(4), "");
  EXPECT_EQ(addonIcon(1), "icon_15X.png");
  EXPECT_EQ(fbPowerupPicture(2), "fb/fb_extra_life.png");
  // The number in the icon name is not the pack index: pack 3 uses picture 2 and pack 5 uses
  // picture 3.
  EXPECT_EQ(coinPackIcon(3), "n_icon_inapp_2.png");
  EXPECT_EQ(coinPackIcon(5), "n_icon_inapp_3.png");
  EXPECT_EQ(coinPackIcon(7), "icon_shop_tavrin_shop.png");
  EXPECT_EQ(helpPicture(0), "help_images/tounaments.png");
  EXPECT_EQ(helpPicture(7), "");
}

TEST(AssetNames, RequestableNamesAreUniquePerKindAndLeaveBannersOut) {
  std::set<std::pair<int, std::string>> seen;
  for (const AssetName& a : allRequestableAssetNames()) {
    // An empty name is what the name functions return for a bad index, so one in this list would
    // point to a loop that runs too far.
    EXPECT_FALSE(a.name.empty());
    // Keyed by kind and name together, so one name may stand under two kinds but only once in
    // each. insert reports false in second for a repeat.
    EXPECT_TRUE(seen.insert({static_cast<int>(a.kind), a.name}).second) << a.name;
    // Sponsor banners ("v%d.png") come from the host, never from the pack.
    bool banner = a.name.size() > 5 && a.name[0] == 'v' &&
                  a.name.find_first_not_of("0123456789", 1) == a.name.size() - 4 &&
                  a.name.compare(a.name.size() - 4, 4, ".png") == 0;
    // True only for a v, digits and .png: in v3.png the first non-digit is at 2, which is also the
    // size 6 less 4. The size test asks for at least one digit.
    EXPECT_FALSE(banner) << a.name;
  }
  // Flags are both files and sheet frames (the set-up screens use them as frames).
  EXPECT_TRUE(seen.count({static_cast<int>(AssetKind::File), "flg_nz.png"}));
  EXPECT_TRUE(seen.count({static_cast<int>(AssetKind::SheetFrame), "flg_nz.png"}));
  EXPECT_TRUE(seen.count({static_cast<int>(AssetKind::Font), "fonts/Modern Grotesk.ttf"}));
  EXPECT_TRUE(seen.count({static_cast<int>(AssetKind::Sound), "start_intro_bg.mp3"}));
  EXPECT_TRUE(seen.count({static_cast<int>(AssetKind::File), "ss_p5.plist"}));
}

// The side table (flags and kit colours of the 14 sides) and the player-name table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/match/side_table.h"

namespace {

// The row order is the side index, so reordering the table fails here: index 5 must give
// flg_eng.png with kit {16, 142, 190}.
TEST(SideTable, FourteenSidesWithTheirFlagsAndKitColours) {
  struct Row {
    const char* flag;
    engine::Color3B kit;
  };
  const Row rows[sides::kSideCount] = {
      {"flg_ind.png", {111, 182, 245}}, {"flg_pak.png", {14, 183, 30}},  {"flg_afg.png", {52, 92, 179}},
      {"flg_aus.png", {253, 227, 88}},  {"flg_ban.png", {10, 83, 17}},   {"flg_eng.png", {16, 142, 190}},
      {"flg_ire.png", {198, 242, 104}}, {"flg_nz.png", {48, 44, 45}},    {"flg_sa.png", {247, 178, 6}},
      {"flg_sco.png", {92, 217, 250}},  {"flg_sl.png", {39, 104, 186}},  {"flg_uae.png", {134, 128, 128}},
      {"flg_wi.png", {125, 8, 26}},     {"flg_zim.png", {218, 68, 81}},
  };
  for (int s = 0; s < sides::kSideCount; ++s) {
    EXPECT_TRUE(sides::isValidSide(s));
    EXPECT_EQ(sides::flagImage(s), rows[s].flag) << s;
    EXPECT_EQ(sides::kitColour(s), rows[s].kit) << s;
  }
}

// One set gathers the names of all sides, so a name shared by two sides fails just like a repeat
// within one: 14 sides of 5 must leave 70 entries.
TEST(SideTable, FiveDistinctNamedBatsmenPerSide) {
  std::set<std::string> names;
  for (int s = 0; s < sides::kSideCount; ++s)
    for (int b = 0; b < sides::kBatsmenPerSide; ++b) {
      const std::string name = sides::batsmanName(s, b);
      EXPECT_FALSE(name.empty()) << s << " " << b;
      // size() counts bytes, so an accented letter in UTF-8 takes more than one of the 24.
      EXPECT_LE(name.size(), 24u) << name << " is too long for the batsman label";
      names.insert(name);
    }
  EXPECT_EQ(names.size(), static_cast<size_t>(sides::kSideCount * sides::kBatsmenPerSide));
}

TEST(SideTable, IndicesOutsideTheTableReadAsNoSide) {
  // -1 and 14 sit just outside the valid range 0 to 13, which catches a bound that is off by one.
  for (int s : {-1, 14, 1000}) {
    EXPECT_FALSE(sides::isValidSide(s));
    EXPECT_EQ(sides::flagImage(s), "");
    EXPECT_EQ(sides::kitColour(s), engine::Color3B::WHITE);
    EXPECT_EQ(sides::batsmanName(s, 0), "");
  }
  // Side 0 is valid, so the empty name comes from the batsman index alone.
  for (int b : {-1, 5}) EXPECT_EQ(sides::batsmanName(0, b), "");
}

}  // namespace

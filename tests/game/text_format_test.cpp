// Printf-style text: the usual conversions, and texts longer than any small buffer kept whole.
#include <gtest/gtest.h>

#include <string>

#include "game/text_format.h"

namespace {

TEST(TextFormat, WritesWhatSnprintfWouldAndKeepsLongTextsWhole) {
  EXPECT_EQ(formatText("%d/%d", 31, 2), "31/2");
  EXPECT_EQ(formatText("%.2f", 155.0f), "155.00");
  EXPECT_EQ(formatText("GDS_iSpend_%d_isOn", 1), "GDS_iSpend_1_isOn");
  EXPECT_EQ(formatText("%s", ""), "");
  // An opponent's name as long as the host likes stays whole in "Vs %s".
  const std::string name(1000, 'x');
  EXPECT_EQ(formatText("Vs %s", name.c_str()), "Vs " + name);
  const std::string edge(255, 'y');  // exactly fills the first try, with its terminator
  EXPECT_EQ(formatText("%s", edge.c_str()), edge);
  EXPECT_EQ(formatText("%s!", edge.c_str()), edge + "!");
}

}  // namespace

/*
 * Feeds the plist parser texts from memory and one from disk, then checks the value tree, the
 * fallbacks when a value is read as another kind, and the reasons given for refused input. The
 * parser returns success as a bool and fills a root and an optional error text supplied by the
 * caller. The last tests cover separate parsers for points, sizes and rectangles in braces, whose
 * results test false when the text is refused.
 */
#include "engine/plist.h"

#include <gtest/gtest.h>

#include "render_test_support.h"

namespace {

using engine::PlistValue;

TEST(Plist, ReadsEveryValueKindAndKeepsDictionaryOrder) {
  const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist SYSTEM "PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>zeta</key><string>last &amp; first</string>
  <key>count</key><integer>-42</integer>
  <key>ratio</key><real>0.25</real>
  <key>yes</key><true/>
  <key>no</key><false/>
  <key>when</key><date>2024-01-02T03:04:05Z</date>
  <key>blob</key><data>AAEC</data>
  <key>list</key><array><integer>1</integer><string>two</string><dict/></array>
  <key>empty</key><string></string>
</dict>
</plist>)";
  PlistValue root;
  std::string error;
  // Stops the test on failure, because the lookups below dereference their results without a null
  // check.
  ASSERT_TRUE(engine::parsePlistText(text, root, &error)) << error;
  ASSERT_TRUE(root.isDict());
  const std::vector<std::string> order = {"zeta", "count", "ratio", "yes", "no",
                                          "when", "blob",  "list",  "empty"};
  // The keys come back in document order; sorted ones would not start with zeta.
  EXPECT_EQ(root.keys(), order);
  EXPECT_EQ(root.find("zeta")->asString(), "last & first");
  EXPECT_EQ(root.find("count")->asInteger(), -42);
  EXPECT_DOUBLE_EQ(root.find("ratio")->asReal(), 0.25);
  EXPECT_TRUE(root.find("yes")->asBool());
  // The fallback is true on purpose: a false answer can then only come from the stored value.
  EXPECT_FALSE(root.find("no")->asBool(true));
  EXPECT_EQ(root.find("when")->type(), PlistValue::Type::Date);
  EXPECT_EQ(root.find("when")->asString(), "2024-01-02T03:04:05Z");
  EXPECT_EQ(root.find("blob")->type(), PlistValue::Type::Data);
  const PlistValue* list = root.find("list");
  ASSERT_TRUE(list->isArray());
  ASSERT_EQ(list->items().size(), 3u);
  EXPECT_EQ(list->items()[1].asString(), "two");
  EXPECT_TRUE(list->items()[2].isDict());
  EXPECT_EQ(root.find("empty")->asString("x"), "");
  EXPECT_EQ(root.find("absent"), nullptr);
}

TEST(Plist, ConversionsFallBackWhenTheKindDoesNotFit) {
  EXPECT_EQ(PlistValue::string("12").asInteger(), 12);
  EXPECT_DOUBLE_EQ(PlistValue::string("1.5").asReal(), 1.5);
  // The whole text has to be a number. Its leading 12 is not used, and the caller's 7 comes back.
  EXPECT_EQ(PlistValue::string("12abc").asInteger(7), 7);
  // Conversion to integer cuts the fraction off, so 3.9 gives 3, not 4.
  EXPECT_EQ(PlistValue::real(3.9).asInteger(), 3);
  // A boolean is not turned into text, so the fallback is returned; an array read as a bool falls
  // back in the same way.
  EXPECT_EQ(PlistValue::boolean(true).asString("none"), "none");
  EXPECT_TRUE(PlistValue::integer(2).asBool());
  EXPECT_TRUE(PlistValue(PlistValue::Type::Array).asBool(true));
  EXPECT_EQ(PlistValue::integer(1).find("a"), nullptr);
}

TEST(Plist, MalformedInputIsRejectedWithAReason) {
  struct Case {
    const char* what;
    std::string text;
  };
  // The dictionary cases break the strict alternation of key and value; the number cases hold text
  // that does not parse, which is refused, not read as zero.
  const Case cases[] = {
      {"not xml", "this is { not xml"},
      {"unclosed element", "<plist><dict><key>a</key><string>b</dict></plist>"},
      {"empty plist", "<plist version=\"1.0\"></plist>"},
      {"key without value", "<plist><dict><key>a</key></dict></plist>"},
      {"two keys in a row", "<plist><dict><key>a</key><key>b</key><true/></dict></plist>"},
      {"value without key", "<plist><dict><string>b</string></dict></plist>"},
      {"integer holding text", "<plist><dict><key>n</key><integer>ten</integer></dict></plist>"},
      {"real holding nothing", "<plist><dict><key>n</key><real></real></dict></plist>"},
      {"unknown element", "<plist><dict><key>n</key><number>1</number></dict></plist>"},
  };
  for (const Case& c : cases) {
    PlistValue root;
    // Declared inside the loop so that a reason left by an earlier case cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(engine::parsePlistText(c.text, root, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(Plist, DeepNestingIsRefusedRatherThanExhaustingTheStack) {
  std::string text = "<plist>";
  // The tags balance, so depth is the only ground for refusal, and the reason must say so.
  for (int i = 0; i < 5000; ++i) text += "<array>";
  for (int i = 0; i < 5000; ++i) text += "</array>";
  text += "</plist>";
  PlistValue root;
  std::string error;
  EXPECT_FALSE(engine::parsePlistText(text, root, &error));
  EXPECT_NE(error.find("nesting"), std::string::npos);
}

TEST(Plist, FileIsReadAndAMissingFileIsReported) {
  std::string path = rtest::writeText(
      "simple.plist", "<plist version=\"1.0\"><dict><key>a</key><integer>5</integer></dict></plist>");
  PlistValue root;
  // The error argument may be left out.
  ASSERT_TRUE(engine::parsePlistFile(path, root));
  EXPECT_EQ(root.find("a")->asInteger(), 5);
  std::string error;
  EXPECT_FALSE(engine::parsePlistFile(rtest::dataPath("absent.plist"), root, &error));
  EXPECT_EQ(error, "file not found");
}

TEST(Plist, BraceTextsParseOnlyInTheirOwnShape) {
  EXPECT_EQ(engine::parsePointText("{3,-4.5}"), engine::Vec2(3, -4.5f));
  // Blanks around braces and numbers are accepted, but a blank inside a number is not: "{1 2,3}"
  // below must not be read as 12 and 3.
  EXPECT_EQ(engine::parsePointText(" { 3 , 4 } "), engine::Vec2(3, 4));
  EXPECT_EQ(engine::parseSizeText("{10,20}"), engine::Size(10, 20));
  EXPECT_EQ(engine::parseRectText("{{1,2},{30,40}}"), engine::Rect(1, 2, 30, 40));
  EXPECT_EQ(engine::parseRectText("{{1.5, 2}, {3, 4}}"), engine::Rect(1.5f, 2, 3, 4));

  const char* badPoints[] = {"", "{}", "{1}", "{1,2,3}", "1,2", "{1,2", "{a,2}", "{{1,2}}",
                             "{1,,2}", "{1 2,3}"};
  for (const char* text : badPoints) EXPECT_FALSE(engine::parsePointText(text)) << text;
  // These miss a number, a closing brace or the comma between the pairs, use a flat list, or hold
  // a point where a rectangle is wanted.
  const char* badRects[] = {"{1,2,3,4}", "{{1,2},{3}}", "{{1,2},{3,4}", "{{1,2}{3,4}}",
                            "{{1,2},{3,x}}", "{1,2}"};
  for (const char* text : badRects) EXPECT_FALSE(engine::parseRectText(text)) << text;
}

TEST(Plist, BraceTextsRefuseNumbersThatAreNotFinite) {
  // strtod reads these words as numbers; a sheet rectangle made of them would pass every
  // bounds check (comparisons with NaN are false) and reach the renderer.
  const char* texts[] = {"{nan,0}", "{0,inf}", "{-inf,1}", "{1e999,0}", "{NAN,INFINITY}"};
  for (const char* text : texts) EXPECT_FALSE(engine::parsePointText(text)) << text;
  EXPECT_FALSE(engine::parseSizeText("{inf,4}"));
  EXPECT_FALSE(engine::parseRectText("{{nan,0},{4,4}}"));
  EXPECT_FALSE(engine::parseRectText("{{0,0},{4,inf}}"));
}

}  // namespace

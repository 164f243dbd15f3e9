/*
 * Checks that log messages are formatted like printf, lose a trailing newline, are never cut
 * short, and go to stderr when no sink is set.
 */
#include "engine/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CapturedLog {
  std::vector<std::string> lines;
  CapturedLog() {
    // The sink holds `this`, so the destructor must remove it before `lines` goes away.
    engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~CapturedLog() { engine::setLogSink(nullptr); }
};

TEST(Log, FormatsLikePrintfIntoOneLine) {
  CapturedLog captured;
  engine::log("Cricket score %d/%d in %.1f overs: %s", 42, 3, 7.5, "ok");
  engine::log("ends with newline\n");
  ASSERT_EQ(captured.lines.size(), 2u);
  EXPECT_EQ(captured.lines[0], "Cricket score 42/3 in 7.5 overs: ok");
  EXPECT_EQ(captured.lines[1], "ends with newline");
}

TEST(Log, LongLinesAreNotTruncated) {
  CapturedLog captured;
  std::string big(5000, 'x');
  engine::log("[%s]", big.c_str());
  ASSERT_EQ(captured.lines.size(), 1u);
  EXPECT_EQ(captured.lines[0], "[" + big + "]");
}

TEST(Log, NullSinkRestoresStderr) {
  {
    // Scoped, so the sink is gone before stderr is read.
    CapturedLog captured;
    engine::log("captured");
    EXPECT_EQ(captured.lines.size(), 1u);
  }
  testing::internal::CaptureStderr();
  engine::log("to stderr %d", 7);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "to stderr 7\n");
}

}  // namespace

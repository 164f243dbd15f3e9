// Records of runs (--record / --replay files, JSON lines): any text is either refused with
// a reason or read into a record that writes back to text reading the same again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "desktop/replay.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<desktop::RunRecord> record = desktop::recordFromText(text, &error);
  if (!record) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  const std::string written = desktop::recordToText(*record);
  std::string again;
  const std::optional<desktop::RunRecord> reread = desktop::recordFromText(written, &again);
  if (!reread) std::fprintf(stderr, "the record written back is refused: %s\n", again.c_str());
  FUZZ_CHECK(reread.has_value());
  FUZZ_CHECK(desktop::recordToText(*reread) == written);
  return 0;
}

// Property lists as sprite sheets bring them: any bytes to the parser, the "{x,y}" text
// forms, and the sheet reader of the frame cache over a texture of fixed size. A list that
// parses has a value tree every accessor can walk; a failure always says why; a frame that
// is kept lies inside its texture.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "engine/log.h"
#include "engine/plist.h"
#include "engine/ref.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "fuzz_support.h"

namespace {

void walk(const engine::PlistValue& v, int depth) {
  FUZZ_CHECK(depth < 10000);
  (void)v.asString();
  (void)v.asInteger();
  (void)v.asReal();
  (void)v.asBool();
  FUZZ_CHECK(!v.isDict() || v.keys().size() == v.items().size());
  for (std::size_t i = 0; i < v.keys().size(); ++i) FUZZ_CHECK(v.find(v.keys()[i]) != nullptr);
  for (const engine::PlistValue& child : v.items()) walk(child, depth + 1);
}

bool finite(float f) { return std::isfinite(f); }

const std::string& sheetPath() {
  static const std::string path = fuzzsupport::scratchFile("sheet.plist");
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogSink([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  engine::PlistValue root;
  std::string error;
  if (engine::parsePlistText(text, root, &error)) walk(root, 0);
  else FUZZ_CHECK(!error.empty());

  if (auto p = engine::parsePointText(text)) FUZZ_CHECK(finite(p->x) && finite(p->y));
  if (auto s = engine::parseSizeText(text)) FUZZ_CHECK(finite(s->width) && finite(s->height));
  if (auto r = engine::parseRectText(text))
    FUZZ_CHECK(finite(r->origin.x) && finite(r->origin.y) && finite(r->size.width) && finite(r->size.height));

  // The same bytes as a sheet over a 64 x 32 texture: frames outside it are never kept.
  fuzzsupport::writeFile(sheetPath(), text);
  engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
  engine::Texture2D* texture = engine::Texture2D::createWithFile(TC_FUZZ_SHEET_PICTURE);
  FUZZ_CHECK(texture != nullptr && texture->getPixelsWide() == 64 && texture->getPixelsHigh() == 32);
  cache.addSpriteFramesWithFile(sheetPath(), texture);
  if (const engine::PlistValue* frames = root.find("frames")) {
    for (const std::string& name : frames->keys()) {
      if (!cache.hasSpriteFrame(name)) continue;
      const engine::SpriteFrame* frame = cache.getSpriteFrameByName(name);
      const engine::Rect r = frame->getRectInPixels();
      const float w = frame->isRotated() ? r.size.height : r.size.width;
      const float h = frame->isRotated() ? r.size.width : r.size.height;
      FUZZ_CHECK(r.origin.x >= 0 && r.origin.y >= 0 && r.origin.x + w <= 64 && r.origin.y + h <= 32);
    }
  }
  cache.removeSpriteFramesFromFile(sheetPath());
  FUZZ_CHECK(cache.size() == 0);
  engine::AutoreleasePool::shared().drain();
  return 0;
}

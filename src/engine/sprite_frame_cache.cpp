/*
 * Reads sprite sheets into a shared table of named frames and answers lookups by name. loadSheet()
 * does the work for the three ways of adding a sheet: it parses the property list, settles on a
 * texture, checks each entry and stores the good ones. Every stored frame remembers the sheet that
 * supplied it, and every sheet keeps a list of the names it added. Comparing the two tells whether
 * a sheet is still complete and which frames may go when it is removed. A separate set of missing
 * names keeps a failed lookup from being logged again and again.
 */
#include "engine/sprite_frame_cache.h"

#include "engine/log.h"

#include <cmath>
#include <optional>

#include "engine_internal/image_support.h"
#include "engine/plist.h"
#include "engine/texture_cache.h"

namespace engine {

using render_support::logLine;

SpriteFrameCache& SpriteFrameCache::shared() {
  render_support::watchDirectorReset();
  // Never destroyed: scenes still up at exit are torn down by the director's own static
  // destructor, after statics made later than it (this one) are gone.
  static SpriteFrameCache* cache = new SpriteFrameCache();
  return *cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
  return loadSheet(plist, nullptr, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
  return loadSheet(plist, &textureFile, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
  // Refused here because loadSheet() takes a null texture as a request to find one itself.
  if (!texture) {
    logLine("sprite sheet '%s': no texture given", plist.c_str());
    return false;
  }
  return loadSheet(plist, nullptr, texture);
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plist) const {
  // Looks up the resolved path, the same key loadSheet() stores. The answer stays true after
  // single frames were removed, because the sheet's record is kept.
  return m_sheets.count(render_support::resolveAssetPath(plist)) > 0;
}

namespace {

// One frame entry of a sheet, read according to the sheet's format.
struct FrameEntry {
  // In texture pixels, with the picture's upright width and height even when it is stored rotated.
  Rect rect;
  Vec2 offset;
  Size sourceSize;
  bool rotated = false;
};

// Reads `key` of `entry` as a brace text with `parse`; a missing key leaves `out` as it is.
// Returns false when the key is present but does not parse.
template <class T, class Parse>
bool readBraced(const PlistValue& entry, const char* key, Parse parse, T& out, bool& present) {
  // Absence is reported through `present` and not as a failure, so the caller decides which keys
  // are required.
  const PlistValue* value = entry.find(key);
  present = value != nullptr;
  if (!value) return true;
  if (value->type() != PlistValue::Type::String) return false;
  std::optional<T> parsed = parse(value->asString());
  if (!parsed) return false;
  // Written only after a successful parse, so a malformed text leaves the default in place.
  out = *parsed;
  return true;
}

bool readNumber(const PlistValue& entry, const char* key, float& out, bool required,
                std::string& problem) {
  const PlistValue* value = entry.find(key);
  if (!value) {
    if (required) problem = std::string("missing '") + key + "'";
    // An optional key that is missing succeeds and leaves `out` at the caller's default.
    return !required;
  }
  if (value->type() != PlistValue::Type::Integer && value->type() != PlistValue::Type::Real) {
    problem = std::string("'") + key + "' is not a number";
    return false;
  }
  out = static_cast<float>(value->asReal());
  // Tested after narrowing to float, so a real too large for a float is caught as well. A NaN
  // would otherwise slip through the later size and bounds checks, since comparisons with it are
  // false.
  if (!std::isfinite(out)) {
    problem = std::string("'") + key + "' is not a finite number";
    return false;
  }
  return true;
}

// Format 0 stores plain numbers under separate keys. The other formats store brace texts, with
// format 3 using its own key names and formats 1 and 2 sharing the rest. On failure `problem`
// holds the reason that loadSheet() logs.
bool readEntry(const PlistValue& entry, int format, FrameEntry& out, std::string& problem) {
  if (!entry.isDict()) {
    problem = "entry is not a dictionary";
    return false;
  }
  if (format == 0) {
    float x = 0, y = 0, w = 0, h = 0, ox = 0, oy = 0, sw = 0, sh = 0;
    if (!readNumber(entry, "x", x, true, problem) || !readNumber(entry, "y", y, true, problem) ||
        !readNumber(entry, "width", w, true, problem) ||
        !readNumber(entry, "height", h, true, problem) ||
        !readNumber(entry, "offsetX", ox, false, problem) ||
        !readNumber(entry, "offsetY", oy, false, problem) ||
        !readNumber(entry, "originalWidth", sw, false, problem) ||
        !readNumber(entry, "originalHeight", sh, false, problem))
      return false;
    out.rect = Rect(x, y, w, h);
    out.offset = Vec2(ox, oy);
    // The sign is dropped, so an original width of -64 is read as 64.
    out.sourceSize = Size(std::fabs(sw), std::fabs(sh));
  } else {
    const bool v3 = format == 3;
    const char* rectKey = v3 ? "textureRect" : "frame";
    const char* offsetKey = v3 ? "spriteOffset" : "offset";
    const char* rotatedKey = v3 ? "textureRotated" : "rotated";
    const char* sourceKey = v3 ? "spriteSourceSize" : "sourceSize";
    bool present = false;
    if (!readBraced(entry, rectKey, parseRectText, out.rect, present)) {
      problem = std::string("'") + rectKey + "' is not \"{{x,y},{w,h}}\"";
      return false;
    }
    if (!present) {
      problem = std::string("missing '") + rectKey + "'";
      return false;
    }
    if (!readBraced(entry, offsetKey, parsePointText, out.offset, present)) {
      problem = std::string("'") + offsetKey + "' is not \"{x,y}\"";
      return false;
    }
    if (!readBraced(entry, sourceKey, parseSizeText, out.sourceSize, present)) {
      problem = std::string("'") + sourceKey + "' is not \"{w,h}\"";
      return false;
    }
    if (const PlistValue* rotated = entry.find(rotatedKey)) {
      // Only a real boolean is accepted; a number or a string makes the whole entry fail instead
      // of being taken as not rotated.
      if (rotated->type() != PlistValue::Type::Bool) {
        problem = std::string("'") + rotatedKey + "' is not <true/> or <false/>";
        return false;
      }
      out.rotated = rotated->asBool();
    }
  }
  // A sheet without a source size describes an untrimmed picture, so the box becomes the rectangle
  // itself.
  if (out.sourceSize.width <= 0 && out.sourceSize.height <= 0) out.sourceSize = out.rect.size;
  if (out.rect.size.width <= 0 || out.rect.size.height <= 0) {
    problem = "empty rectangle";
    return false;
  }
  return true;
}

}  // namespace

bool SpriteFrameCache::loadSheet(const std::string& plist, const std::string* textureFile,
                                 Texture2D* givenTexture) {
  const std::string plistPath = render_support::resolveAssetPath(plist);
  // A sheet counts as complete when every name it added is still in the table and still belongs to
  // it. If a later sheet took over one name, loading this one again reads the file anew and takes
  // the name back.
  if (auto loaded = m_sheets.find(plistPath); loaded != m_sheets.end()) {
    bool complete = true;
    for (const std::string& name : loaded->second) {
      auto it = m_frames.find(name);
      complete = complete && it != m_frames.end() && it->second.sheet == plistPath;
    }
    if (complete) return true;
    m_sheets.erase(loaded);  // some frames were dropped since: read the sheet again
  }

  PlistValue root;
  std::string error;
  if (!parsePlistFile(plistPath, root, &error)) {
    logLine("sprite sheet '%s': cannot read: %s", plistPath.c_str(), error.c_str());
    return false;
  }
  const PlistValue* frames = root.find("frames");
  if (!frames || !frames->isDict()) {
    logLine("sprite sheet '%s': no 'frames' dictionary", plistPath.c_str());
    return false;
  }
  const PlistValue* metadata = root.find("metadata");
  int format = 2;
  if (metadata) {
    // A sheet without a format number is read as format 2.
    if (const PlistValue* f = metadata->find("format")) format = static_cast<int>(f->asInteger(2));
  }
  if (format < 0 || format > 3) {
    logLine("sprite sheet '%s': unknown format %d, reading it as format 2", plistPath.c_str(),
            format);
    format = 2;
  }

  // The texture is chosen in a fixed order: the one passed in, the file named by the caller, the
  // file named in the metadata, and last the sheet's own path with the extension .png.
  RefPtr<Texture2D> texture = givenTexture;
  if (!texture) {
    std::string name;
    if (textureFile) {
      name = *textureFile;
    } else if (metadata && metadata->find("textureFileName") &&
               !metadata->find("textureFileName")->asString().empty()) {
      // A name from the metadata is taken relative to the sheet's folder, while a name given by
      // the caller is passed on unchanged.
      name = render_support::directoryOf(plistPath) + metadata->find("textureFileName")->asString();
    } else {
      std::string base = plistPath;
      std::string::size_type dot = base.find_last_of('.');
      std::string::size_type slash = base.find_last_of('/');
      // A dot counts as the start of an extension only after the last slash. "ui/menu.plist" gives
      // "ui/menu.png", while "ui.v2/menu" keeps its folder name and gives "ui.v2/menu.png".
      if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        base.erase(dot);
      name = base + ".png";
    }
    texture = TextureCache::shared().addImage(name);
    if (!texture) {
      logLine("sprite sheet '%s': texture '%s' not loaded, no frames added", plistPath.c_str(),
              name.c_str());
      return false;
    }
  }

  const Size textureSize = texture->getContentSizeInPixels();
  // The record is created only once the texture is there, so a load that failed earlier is tried
  // again on the next call. The list starts empty, because an incomplete record was erased above.
  std::vector<std::string>& names = m_sheets[plistPath];
  for (std::size_t i = 0; i < frames->keys().size(); ++i) {
    const std::string& frameName = frames->keys()[i];
    FrameEntry entry;
    std::string problem;
    if (!readEntry(frames->items()[i], format, entry, problem)) {
      logLine("sprite sheet '%s': frame '%s' skipped: %s", plistPath.c_str(), frameName.c_str(),
              problem.c_str());
      // One bad entry costs only that frame; the rest of the sheet still loads and the call
      // returns true.
      continue;
    }
    // A rotated frame covers its height across and its width down: a 30x50 picture takes up 50x30
    // pixels of the texture, and that area has to fit.
    const float usedW = entry.rotated ? entry.rect.size.height : entry.rect.size.width;
    const float usedH = entry.rotated ? entry.rect.size.width : entry.rect.size.height;
    if (entry.rect.origin.x < 0 || entry.rect.origin.y < 0 ||
        entry.rect.origin.x + usedW > textureSize.width ||
        entry.rect.origin.y + usedH > textureSize.height) {
      logLine("sprite sheet '%s': frame '%s' skipped: it lies outside the %gx%g texture",
              plistPath.c_str(), frameName.c_str(), textureSize.width, textureSize.height);
      continue;
    }
    RefPtr<SpriteFrame> frame = render_support::makeOwned<SpriteFrame>(
        texture.get(), entry.rect, entry.rotated, entry.offset, entry.sourceSize);
    if (!frame) continue;
    // Replaces a frame of the same name from another source. Sprites that retain the old frame
    // keep showing it.
    m_frames[frameName] = Entry{frame, plistPath};
    names.push_back(frameName);
  }
  // The table has changed, so a name that is still missing is worth one more log line.
  m_reportedMissing.clear();
  return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame || name.empty()) return;
  // No sheet is recorded as the source, so a sheet that supplied this name before no longer counts
  // the frame as its own.
  m_frames[name] = Entry{frame, std::string()};
  m_reportedMissing.erase(name);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
  auto it = m_frames.find(name);
  // The cache keeps its reference; a caller that needs the frame after it is removed here must
  // retain it.
  if (it != m_frames.end()) return it->second.frame.get();
  // Its own record (not logLine's): the name is news again once the frames have changed.
  if (m_reportedMissing.insert(name).second)
    engine::log("sprite frame '%s' not found in the frame cache", name.c_str());
  return nullptr;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const {
  // Does not log or mark the name as reported, so it suits a check for frames that may be absent.
  return m_frames.count(name) > 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  auto sheet = m_sheets.find(render_support::resolveAssetPath(plist));
  if (sheet == m_sheets.end()) return;
  // A name that a later sheet (or addSpriteFrame) took over keeps its newer frame.
  for (const std::string& name : sheet->second) {
    auto it = m_frames.find(name);
    if (it != m_frames.end() && it->second.sheet == sheet->first) m_frames.erase(it);
  }
  // Erased last, because the loop reads both the name list and the path from this record.
  m_sheets.erase(sheet);
}

// The sheet's name list is left alone. That makes the sheet incomplete, so the next loadSheet()
// reads it again and restores the frame.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { m_frames.erase(name); }

void SpriteFrameCache::removeUnusedSpriteFrames() {
  // A count of 1 means that the table holds the only reference. Sheet records stay, so a sheet
  // that lost frames here is read again when it is next added.
  for (auto it = m_frames.begin(); it != m_frames.end();)
    it = it->second.frame->getReferenceCount() == 1 ? m_frames.erase(it) : std::next(it);
}

void SpriteFrameCache::removeAllSpriteFrames() {
  m_frames.clear();
  m_sheets.clear();
  m_reportedMissing.clear();
}

}  // namespace engine

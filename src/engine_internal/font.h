// Fonts and text rendering: each TrueType file read into memory once and opened from
// there at every pixel size asked for (no file reads per size), text laid out in lines (explicit line breaks and word wrap to a width), and rendered as
// white coverage into an RGBA surface, so a label tints it with its colour.
//
// Owns: the open fonts and the font files' bytes (until purge()) and the TTF library's
// initialisation.
// Depends on: SDL2_ttf, image.h (surfaces), image_support.h (search paths, log).
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/text_alignment.h"
#include "engine_internal/image.h"

namespace engine {

/// The open fonts, by file and pixel size.
class FontCache {
 public:
  /// The font file shipped with the asset pack, looked up through the search paths.
  static constexpr const char* kBundledFallback = "fonts/fallback.ttf";
  /// The system's copy of the same face, used when the asset pack lacks it.
  static constexpr const char* kSystemFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  /// The process-wide cache. Lives for the whole process; purge() closes its fonts.
  static FontCache& shared();
  ~FontCache() { purge(); }

  /// The font in `file` (looked up through the search paths) at `pixelSize` (at least 1).
  /// A file that will not open is replaced by the fallback font, with one log line per file
  /// name. Null only when no font at all can be opened. Owned by the cache; valid until
  /// purge().
  TTF_Font* getFont(const std::string& file, int pixelSize);
  /// True when `file` could not be opened and getFont hands out the fallback for it.
  bool isFallbackFor(const std::string& file) const { return m_fallbackFor.count(file) > 0; }

  /// Closes every font and shuts the TTF library down (the director's reset and tests call
  /// it). Fonts handed out before are invalid afterwards.
  void purge();
  /// Number of open fonts.
  std::size_t size() const { return m_fonts.size(); }
  /// Number of font files read into memory (each once, whatever the sizes opened from it).
  std::size_t fileCount() const { return m_files.size(); }

 private:
  TTF_Font* open(const std::string& path, int pixelSize);
  bool ensureLibrary();

  bool m_libraryUp = false;
  std::map<std::pair<std::string, int>, TTF_Font*> m_fonts;  // (resolved path, size)
  // The bytes of each file read, by resolved path; every font of that file reads from them,
  // so they live until the fonts are closed.
  std::map<std::string, std::vector<char>> m_files;
  std::map<std::string, std::string> m_resolved;             // given name -> path that opened
  std::set<std::string> m_fallbackFor;
};

/// Text broken into lines, with the measures of each, in pixels.
struct TextBlock {
  std::vector<std::string> lines;
  std::vector<int> lineWidths;
  int lineHeight = 0;   // the font's height (one line)
  int lineSkip = 0;     // distance from one line's top to the next one's
  int width = 0;        // the widest line
  int height = 0;       // (lines - 1) x lineSkip + lineHeight; 0 for no lines
};

/// Splits `text` (UTF-8) at '\n' and, when `wrapWidth` > 0, wraps each paragraph at spaces so
/// that no line is wider than `wrapWidth` pixels; a word wider than that is broken between
/// characters. An empty text has no lines; a trailing '\n' ends with an empty line.
TextBlock layoutText(TTF_Font* font, const std::string& text, int wrapWidth);

/// Renders `block` in white (alpha = glyph coverage) into a new RGBA surface of
/// `boxWidth` x `boxHeight` pixels (0 = the block's own measure), each line placed by `h`
/// and the block by `v`; what falls outside the box is cut off. Null for an empty result.
SurfacePtr renderTextBlock(TTF_Font* font, const TextBlock& block, int boxWidth, int boxHeight,
                           TextHAlignment h, TextVAlignment v);

}  // namespace engine

/*
 * Turns text into white-on-transparent surfaces with SDL_ttf. getFont maps a font name to an open
 * font, keeping file bytes, resolved paths and opened sizes in the cache so that repeated requests
 * are plain lookups. layoutText breaks text into measured lines, and renderTextBlock draws those
 * lines with the same font, reusing the stored widths for alignment. The fonts belong to the
 * cache: a TTF_Font pointer is good only until purge, after which the next getFont starts the
 * library again.
 */
#include "engine_internal/font.h"

#include <algorithm>
#include <climits>
#include <fstream>

#include "engine_internal/image_support.h"

namespace engine {

using render_support::logLine;

// The reset hook is requested on every access, but watchDirectorReset returns at once after its
// first run, so this costs one check.
FontCache& FontCache::shared() {
  render_support::watchDirectorReset();
  // Never destroyed: scenes still up at exit are torn down by the director's own static
  // destructor, after statics made later than it (this one) are gone.
  static FontCache* cache = new FontCache();
  return *cache;
}

// A failed start leaves m_libraryUp false, so the next getFont tries again instead of remembering
// the failure.
bool FontCache::ensureLibrary() {
  if (m_libraryUp) return true;
  if (TTF_Init() != 0) {
    logLine("font: cannot start the TrueType library: %s", TTF_GetError());
    return false;
  }
  m_libraryUp = true;
  return true;
}

// Fonts are keyed by path and size, while the bytes are keyed by path alone: asking for one file
// at sizes 12 and 24 reads the disk once and opens two fonts over the same buffer.
TTF_Font* FontCache::open(const std::string& path, int pixelSize) {
  auto key = std::make_pair(path, pixelSize);
  auto it = m_fonts.find(key);
  if (it != m_fonts.end()) return it->second;
  auto file = m_files.find(path);
  const bool freshRead = file == m_files.end();
  if (freshRead) {
    if (!render_support::fileExists(path)) return nullptr;
    // One read of the whole file (a byte-by-byte stream read cost more than opening the font).
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so tellg gives the file size. A failed open counts as -1
    // and is refused below together with empty files and sizes that SDL's int length cannot hold.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0 || size > static_cast<std::streamoff>(INT_MAX)) return nullptr;
    std::vector<char> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return nullptr;
    file = m_files.emplace(path, std::move(bytes)).first;
  }
  // SDL reads from this buffer without copying it, and SDL_ttf goes on reading glyphs from it
  // while the font is open. The bytes must therefore stay in m_files for as long as the font does.
  SDL_RWops* rw = SDL_RWFromConstMem(file->second.data(), static_cast<int>(file->second.size()));
  // The 1 hands the stream to SDL_ttf, which closes it with the font or when opening fails. It
  // frees only the stream, not the bytes.
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
  // Bytes are dropped on failure only when this call read them. If they were there before, another
  // size of the same font may still be reading from them.
  if (font)
    m_fonts[key] = font;
  else if (freshRead)
    m_files.erase(file);  // not a font: keep no bytes for it
  return font;
}

TTF_Font* FontCache::getFont(const std::string& file, int pixelSize) {
  if (!ensureLibrary()) return nullptr;
  // Sizes below one become one before the lookup, so 0 and -5 share the cache entry of size 1.
  pixelSize = std::max(1, pixelSize);
  // The choice between the font asked for and a fallback is made once per name; further sizes go
  // straight to the path recorded here.
  auto known = m_resolved.find(file);
  if (known != m_resolved.end()) return open(known->second, pixelSize);

  const std::string path = render_support::resolveAssetPath(file);
  if (TTF_Font* font = open(path, pixelSize)) {
    m_resolved[file] = path;
    return font;
  }
  // Worked out before the fallbacks are tried, so that the log tells a missing file from one that
  // would not open.
  const std::string reason = render_support::fileExists(path) ? "not a usable font" : "not found";
  for (const std::string& fallback :
       {render_support::resolveAssetPath(kBundledFallback), std::string(kSystemFallback)}) {
    if (TTF_Font* font = open(fallback, pixelSize)) {
      logLine("font '%s' %s; using the fallback font '%s'", file.c_str(), reason.c_str(),
              fallback.c_str());
      // Recorded under the name asked for, not the fallback's own, so the search and its message
      // are not repeated. When no fallback opens, nothing is recorded and a later call searches
      // again.
      m_resolved[file] = fallback;
      m_fallbackFor.insert(file);
      return font;
    }
  }
  logLine("font '%s' %s and no fallback font could be opened", file.c_str(), reason.c_str());
  return nullptr;
}

// Every font pointer handed out earlier is invalid after this. The fonts are closed before
// TTF_Quit because they need the library while they are being closed.
void FontCache::purge() {
  for (auto& entry : m_fonts) TTF_CloseFont(entry.second);
  m_fonts.clear();
  m_files.clear();  // after the fonts reading from them
  m_resolved.clear();
  m_fallbackFor.clear();
  if (m_libraryUp) TTF_Quit();
  m_libraryUp = false;
}

namespace {

// Width in pixels of one line. A text that cannot be measured counts as 0, which wrapping treats
// as fitting.
int measure(TTF_Font* font, const std::string& text) {
  if (text.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Length in bytes of the UTF-8 sequence starting with `lead`.
std::size_t sequenceLength(unsigned char lead) {
  // The leading bits give the length: 0xC3 shifted right by 5 is 0x6, so two bytes; 0xE2 shifted
  // by 4 is 0xE, so three; 0xF0 shifted by 3 is 0x1E, so four.
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;  // a stray byte counts as one character
}

// Longest prefix of `word` (whole characters, at least one) that fits `width`.
std::size_t fittingPrefix(TTF_Font* font, const std::string& word, int width) {
  std::size_t fit = 0;
  std::size_t pos = 0;
  while (pos < word.size()) {
    // The end is capped at the word's size because a sequence may be cut short at the end of the
    // text.
    std::size_t next = std::min(word.size(), pos + sequenceLength(word[pos]));
    // The whole prefix is measured each time rather than adding up single characters, so kerning
    // between them is counted.
    if (measure(font, word.substr(0, next)) > width) break;
    fit = next;
    pos = next;
  }
  // Even a character wider than the line is taken. A result of 0 would leave the cutting loop in
  // wrapParagraph without progress.
  if (fit == 0) fit = std::min(word.size(), sequenceLength(word[0]));
  return fit;
}

// Greedy wrapping: words join the current line while it fits. With words 40 wide, spaces 10 and a
// width of 100, "aa bb cc" gives "aa bb" (90), since adding "cc" would make 140, and then "cc".
// The space at a break is dropped.
void wrapParagraph(TTF_Font* font, const std::string& paragraph, int width,
                   std::vector<std::string>& out) {
  // A width of zero or less turns wrapping off. An empty paragraph also leaves here as an empty
  // line, which keeps blank lines in the block's height.
  if (width <= 0 || measure(font, paragraph) <= width) {
    out.push_back(paragraph);
    return;
  }
  std::vector<std::string> words;
  std::string::size_type start = 0;
  while (true) {
    std::string::size_type space = paragraph.find(' ', start);
    // Two spaces in a row produce an empty word, so joining the words again restores the same run
    // of spaces within a line.
    words.push_back(paragraph.substr(start, space == std::string::npos ? space : space - start));
    if (space == std::string::npos) break;
    start = space + 1;
  }
  std::string current;
  bool hasCurrent = false;
  for (std::string& word : words) {
    std::string candidate = hasCurrent ? current + " " + word : word;
    if (measure(font, candidate) <= width) {
      current = std::move(candidate);
      hasCurrent = true;
      continue;
    }
    if (hasCurrent && !current.empty()) out.push_back(current);
    current = word;
    // Cuts a word too long for a line of its own. With characters 10 wide and a width of 100, a
    // word of 25 characters gives two lines of 10, and the remaining 5 stay in current for the
    // next word to join.
    while (measure(font, current) > width) {
      std::size_t cut = fittingPrefix(font, current, width);
      out.push_back(current.substr(0, cut));
      current.erase(0, cut);
    }
    hasCurrent = true;
  }
  if (hasCurrent && !current.empty()) out.push_back(current);
}

}  // namespace

TextBlock layoutText(TTF_Font* font, const std::string& text, int wrapWidth) {
  TextBlock block;
  if (!font || text.empty()) return block;
  block.lineHeight = TTF_FontHeight(font);
  block.lineSkip = std::max(block.lineHeight, TTF_FontLineSkip(font));
  std::string::size_type start = 0;
  while (true) {
    std::string::size_type newline = text.find('\n', start);
    std::string paragraph =
        text.substr(start, newline == std::string::npos ? newline : newline - start);
    // Text with CR LF line ends would otherwise carry a stray carriage return into measuring and
    // drawing.
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    wrapParagraph(font, paragraph, wrapWidth, block.lines);
    if (newline == std::string::npos) break;
    start = newline + 1;
  }
  // lineWidths runs parallel to lines, one entry for each; renderTextBlock indexes both with the
  // same number.
  for (const std::string& line : block.lines) {
    int w = measure(font, line);
    block.lineWidths.push_back(w);
    block.width = std::max(block.width, w);
  }
  const int n = static_cast<int>(block.lines.size());
  // The last line adds its height, not a full skip: three lines of height 20 and skip 24 make 2 *
  // 24 + 20 = 68.
  block.height = n == 0 ? 0 : (n - 1) * block.lineSkip + block.lineHeight;
  return block;
}

// A box size of zero or less takes the block's own size on that axis. Text larger than the box is
// clipped, not scaled.
SurfacePtr renderTextBlock(TTF_Font* font, const TextBlock& block, int boxWidth, int boxHeight,
                           TextHAlignment h, TextVAlignment v) {
  const int w = boxWidth > 0 ? boxWidth : block.width;
  const int ht = boxHeight > 0 ? boxHeight : block.height;
  SurfacePtr target = createRgbaSurface(w, ht);
  if (!target) return nullptr;
  // White everywhere (only alpha varies), so smooth sampling at glyph edges stays white.
  SDL_FillRect(target.get(), nullptr, SDL_MapRGBA(target->format, 255, 255, 255, 0));
  if (!font) return target;

  int top = 0;
  // The offset turns negative when the text is taller than the box: a height of 50 with a block of
  // 68 gives -9, cropping top and bottom alike. The range checks in the copy loops rely on nothing
  // being assumed about its sign.
  if (v == TextVAlignment::Center) top = (ht - block.height) / 2;
  if (v == TextVAlignment::Bottom) top = ht - block.height;
  const SDL_Color white{255, 255, 255, 255};
  for (std::size_t i = 0; i < block.lines.size(); ++i) {
    const std::string& line = block.lines[i];
    if (line.empty()) continue;
    SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, line.c_str(), white));
    // A line that cannot be drawn is left out; the others keep their places because lineTop
    // depends on the index alone.
    if (!glyphs) continue;
    SurfacePtr rgba = convertToRgba(glyphs.get());
    if (!rgba) continue;
    int left = 0;
    if (h == TextHAlignment::Center) left = (w - block.lineWidths[i]) / 2;
    if (h == TextHAlignment::Right) left = w - block.lineWidths[i];
    const int lineTop = top + static_cast<int>(i) * block.lineSkip;
    for (int y = 0; y < rgba->h; ++y) {
      const int ty = lineTop + y;
      if (ty < 0 || ty >= ht) continue;
      const Uint8* src = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
      Uint8* dst = static_cast<Uint8*>(target->pixels) + ty * target->pitch;
      for (int x = 0; x < rgba->w; ++x) {
        const int tx = left + x;
        if (tx < 0 || tx >= w) continue;
        // Relies on kRgbaPixelFormat storing four bytes a pixel with alpha as the fourth in
        // memory. Another layout would need this offset changed.
        Uint8& alpha = dst[tx * 4 + 3];
        // The larger alpha wins, so the transparent part of one line's picture cannot erase glyphs
        // already drawn by another.
        alpha = std::max(alpha, src[x * 4 + 3]);
      }
    }
  }
  return target;
}

}  // namespace engine

#include "engine/label.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/director.h"
#include "engine_internal/font.h"
#include "engine_internal/image_support.h"
#include "engine_internal/texture_pixels.h"

namespace engine {

namespace {

// Every label that has been initialised and not yet destroyed, in the order they were made.
// Never destroyed: labels may outlive every other static at exit.
std::vector<Label*>& liveLabels() {
  static auto* labels = new std::vector<Label*>();
  return *labels;
}

// Unregisters the density hook before the director goes (it is made after the director, so
// it is destroyed first).
struct DensityHook {
  int id = 0;
  ~DensityHook() {
    if (Director* director = Director::instanceIfAlive()) director->removeLifecycleHook(id);
  }
};

}  // namespace

void Label::followScreenDensity() {
  const float scale = render_support::screenPixelsPerPoint();
  // By index: rendering makes and drops textures, never labels, but stay safe anyway.
  std::vector<Label*>& labels = liveLabels();
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (labels[i]->m_renderedScale != scale) labels[i]->render();
}

Label::~Label() {
  if (!m_ready) return;
  std::vector<Label*>& labels = liveLabels();
  auto it = std::find(labels.rbegin(), labels.rend(), this);
  if (it != labels.rend()) labels.erase(std::next(it).base());
}

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
  return createAutoreleased<Label>(text, fontFile, fontSize, dimensions, hAlign, vAlign);
}

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize,
                 const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
  if (!Sprite::init()) return false;
  m_text = text;
  m_fontFile = fontFile;
  m_fontSize = fontSize;
  m_dimensions = dimensions;
  m_hAlign = hAlign;
  m_vAlign = vAlign;
  if (!m_ready) {
    static bool watching = false;
    if (!watching) {
      watching = true;
      Director& director = Director::shared();
      static DensityHook hook;
      hook.id = director.addLifecycleHook(LifecycleEvent::FrameUpdated, [] { followScreenDensity(); });
    }
    liveLabels().push_back(this);
  }
  m_ready = true;
  render();
  return true;
}

void Label::setString(const std::string& text) {
  if (text == m_text) return;
  m_text = text;
  render();
}

void Label::setFontName(const std::string& fontFile) {
  if (fontFile == m_fontFile) return;
  m_fontFile = fontFile;
  render();
}

void Label::setFontSize(float size) {
  if (size == m_fontSize) return;
  m_fontSize = size;
  render();
}

void Label::setDimensions(const Size& dimensions) {
  if (dimensions == m_dimensions) return;
  m_dimensions = dimensions;
  render();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
  if (alignment == m_hAlign) return;
  m_hAlign = alignment;
  render();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
  if (alignment == m_vAlign) return;
  m_vAlign = alignment;
  render();
}

bool Label::isUsingFallbackFont() const { return FontCache::shared().isFallbackFor(m_fontFile); }

std::size_t Label::s_picturesMade = 0;

void Label::render() {
  if (!m_ready) return;
  ++m_renderCount;
  float scale = render_support::screenPixelsPerPoint();
  if (!(scale > 0)) scale = 1;
  m_renderedScale = scale;
  const int pixelSize = std::max(1, static_cast<int>(std::lround(m_fontSize * scale)));
  TTF_Font* font = FontCache::shared().getFont(m_fontFile, pixelSize);
  const int boxW = m_dimensions.width > 0 ? static_cast<int>(std::lround(m_dimensions.width * scale)) : 0;
  const int boxH = m_dimensions.height > 0 ? static_cast<int>(std::lround(m_dimensions.height * scale)) : 0;
  TextBlock block = layoutText(font, m_text, boxW);
  m_lineCount = static_cast<int>(block.lines.size());

  Size size(m_dimensions.width > 0 ? m_dimensions.width : block.width / scale,
            m_dimensions.height > 0 ? m_dimensions.height : block.height / scale);
  const int pictureW = boxW > 0 ? boxW : block.width;
  const int pictureH = boxH > 0 ? boxH : block.height;
  if (block.lines.empty() || pictureW < 1 || pictureH < 1) {
    clearPicture();
    setContentSize(size);
    return;
  }
  // Only the measures are needed now; the glyphs are rendered if the label is ever drawn.
  RefPtr<Texture2D> texture = TexturePixels::createDeferred(
      pictureW, pictureH, scale,
      [laidOut = std::move(block), file = m_fontFile, pixelSize, pictureW, pictureH,
       h = m_hAlign, v = m_vAlign] {
        ++s_picturesMade;
        // Looked up again: the fonts may have been closed (a purge) since the layout.
        TTF_Font* f = FontCache::shared().getFont(file, pixelSize);
        return renderTextBlock(f, laidOut, pictureW, pictureH, h, v);
      });
  if (!texture) {
    clearPicture();
    setContentSize(size);
    return;
  }
  Sprite::setTexture(texture.get());
  setContentSize(size);
}

void Label::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                 Color3B color) {
  // Only draws: a density change was followed at this frame's FrameUpdated step.
  Sprite::draw(renderer, toWorld, opacity, color);
}

}  // namespace engine

// Label: a sprite showing text drawn from a TrueType font. The text is laid out (lines,
// measures) when the text, font, size, box or alignment changes; its glyphs are rendered
// into the label's texture (white, tinted by the label's colour) only when that texture's
// pixels are first needed: a text changed many times between two drawn frames, or never
// drawn (headless play), costs its layout only.
//
// Owns: the texture of its rendered text. Depends on: sprite.h, text_alignment.h; privately
// the engine's font cache and render support (screen density, search paths).
//
// Measures are design points. The font size is the em size in points; the text is
// rendered at the screen's pixels per point so it stays sharp when the view scales.
// Without dimensions the label is as big as its text (widest line x the lines);
// with a width only, the text wraps at that width and the height follows the lines;
// with both, the label has exactly that size and text beyond it is cut off.
// A font file that cannot be opened is replaced by the fallback font (one log line).
// When the screen's density changes (a view made or rescaled after the label), the text is
// rendered again at the next frame's FrameUpdated step, drawn or not: its measures never
// depend on whether a frame was drawn.
#pragma once

#include <string>

#include "engine/sprite.h"
#include "engine/text_alignment.h"

namespace engine {

/// A text label (see the file comment for its sizing).
class Label : public Sprite {
 public:
  /// A label of `text` in the font file `fontFile` at `fontSize` points, in a box of
  /// `dimensions` (zero = fit the text), lines placed by `hAlign` and the block by
  /// `vAlign`. Anchor in the centre. Autoreleased.
  static Label* create(const std::string& text, const std::string& fontFile, float fontSize,
                       const Size& dimensions = Size(),
                       TextHAlignment hAlign = TextHAlignment::Center,
                       TextVAlignment vAlign = TextVAlignment::Top);

  ~Label() override;

  using Sprite::init;  // the plain second phase stays callable
  /// Second phase of create(); renders the text once.
  bool init(const std::string& text, const std::string& fontFile, float fontSize,
            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);

  /// Replaces the text ('\n' breaks lines); re-renders only when it differs.
  void setString(const std::string& text);
  const std::string& getString() const { return m_text; }

  /// The setters below re-render only when the value differs.
  void setFontName(const std::string& fontFile);
  const std::string& getFontName() const { return m_fontFile; }
  void setFontSize(float size);
  float getFontSize() const { return m_fontSize; }

  /// The text box (zero width: no wrapping, zero height: as tall as the lines).
  void setDimensions(const Size& dimensions);
  const Size& getDimensions() const { return m_dimensions; }
  void setHorizontalAlignment(TextHAlignment alignment);
  TextHAlignment getHorizontalAlignment() const { return m_hAlign; }
  void setVerticalAlignment(TextVAlignment alignment);
  TextVAlignment getVerticalAlignment() const { return m_vAlign; }

  /// Lines of the current layout (after breaks and wrapping).
  int getLineCount() const { return m_lineCount; }
  /// True when the font file could not be opened and the fallback font is used instead.
  bool isUsingFallbackFont() const;

  /// Times the text has been laid out (tests check that unchanged settings cost nothing).
  int getRenderCount() const { return m_renderCount; }
  /// Texts rendered into pixels by all labels since the process started (a layout that is
  /// never drawn renders nothing).
  static std::size_t picturesMade() { return s_picturesMade; }

  void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
            Color3B color) override;

 private:
  void render();
  /// Renders again every live label whose text was rendered at another density than the
  /// screen's now (the director's FrameUpdated hook).
  static void followScreenDensity();

  std::string m_text;
  std::string m_fontFile;
  float m_fontSize = 12;
  Size m_dimensions;
  TextHAlignment m_hAlign = TextHAlignment::Center;
  TextVAlignment m_vAlign = TextVAlignment::Top;
  int m_lineCount = 0;
  int m_renderCount = 0;
  float m_renderedScale = 0;  // screen pixels per point the texture was rendered at
  bool m_ready = false;       // init has run (setters before it do not render)
  static std::size_t s_picturesMade;
};

}  // namespace engine

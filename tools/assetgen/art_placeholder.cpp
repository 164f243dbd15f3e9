/*
 * Returns a painter that draws a bordered panel in a blend of two colours, the share picked by an
 * Rng built from the label, then captions it with the label's last path part: "icons/bat.png"
 * reads "bat".
 */
#include "art.h"

namespace assetgen {

Painter placeholder(const std::string& label) {
  return [label](Canvas& c) {
    Rng rng(label);
    Rgb base = mix(rgb(0x2050A0), rgb(0xC04020), rng.uniform(0, 1));
    double w = c.width(), h = c.height();
    c.panel(1, 1, w - 2, h - 2, std::min(w, h) * 0.15, base, std::max(1.0, std::min(w, h) * 0.04));
    std::string text = label;
    size_t slash = text.rfind('/');
    if (slash != std::string::npos) text = text.substr(slash + 1);
    if (text.size() > 4 && text.compare(text.size() - 4, 4, ".png") == 0) text.resize(text.size() - 4);
    double size = c.fitTextSize(text, w * 0.9, std::min(h * 0.4, 28.0));
    c.outlinedText(text, w / 2, h / 2, size, {1, 1, 1}, {0, 0, 0}, std::max(1.0, size * 0.08));
  };
}

}  // namespace assetgen

// The text object: a reference-counted string, the payload that host callbacks
// and screens post with their notifications.
//
// Owns: its text. Depends on: ref.h.
#pragma once

#include <string>

#include "engine/ref.h"

namespace engine {

/// A shared, reference-counted text.
class TextObject : public Ref {
 public:
  /// A new text object holding `text`, autoreleased (the pool owns it until the end of
  /// the frame; retain it, e.g. with a RefPtr, to keep it longer). Null only when out of memory.
  static TextObject* create(std::string text);

  /// The held text; the reference stays valid while this object lives and setText is not called.
  const std::string& getText() const { return m_text; }
  /// Replaces the held text.
  void setText(std::string text) { m_text = std::move(text); }

  /// Used by create(); always succeeds.
  bool init(std::string text) {
    m_text = std::move(text);
    return true;
  }

 private:
  std::string m_text;
};

}  // namespace engine

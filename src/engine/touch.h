// One finger (or the mouse) on the screen, from touch-down to touch-up.
//
// Owns: nothing. Depends on: types.h.
// Touch objects belong to the EventDispatcher; a Touch* handed to a listener is valid
// for the whole touch (began to ended/cancelled) and must not be kept after it.
#pragma once

#include "engine/types.h"

namespace engine {

/// One touch in progress (see the file comment for its lifetime).
class Touch {
 public:
  /// A touch with platform id `id` starting at `location` (design points, y up).
  Touch(int id, Vec2 location, Vec2 framePixels)
      : m_id(id), m_location(location), m_previous(location), m_start(location),
        m_framePixels(framePixels) {}

  /// Platform id, the same for every event of one touch.
  int getId() const { return m_id; }
  /// Current location in design points (world space of the scene).
  Vec2 getLocation() const { return m_location; }
  /// Location of the previous event of this touch.
  Vec2 getPreviousLocation() const { return m_previous; }
  /// Where the touch went down.
  Vec2 getStartLocation() const { return m_start; }
  /// Current minus previous location.
  Vec2 getDelta() const { return m_location - m_previous; }
  /// Current location in frame pixels (origin top-left, y down), as the platform reported it.
  Vec2 getLocationInView() const { return m_framePixels; }

  /// Records a new location (the dispatcher calls this for each event).
  void moveTo(Vec2 location, Vec2 framePixels) {
    m_previous = m_location;
    m_location = location;
    m_framePixels = framePixels;
  }

 private:
  int m_id;
  Vec2 m_location, m_previous, m_start, m_framePixels;
};

}  // namespace engine

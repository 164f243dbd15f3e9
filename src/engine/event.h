// Input events and key codes handed to event listeners.
//
// Owns: nothing. Depends on: nothing.
// An Event lives on the dispatcher's stack for one dispatch; listeners must not keep it.
#pragma once

namespace engine {

class Node;

/// Platform keys the engine reports. The back key (Android's back button, Escape on
/// the desktop) has code 6.
enum class KeyCode : int {
  None = 0,
  Pause = 1,
  Back = 6,
  Menu = 15,
  Enter = 35,
  Space = 59,
  Left = 26,
  Right = 27,
  Up = 28,
  Down = 29,
};

/// One input event being delivered (see the file comment for its lifetime).
class Event {
 public:
  /// What the event reports.
  enum class Type { Touch, Keyboard };
  explicit Event(Type type) : m_type(type) {}

  /// The kind given at construction.
  Type getType() const { return m_type; }
  /// Keeps the event from reaching the listeners after the current one.
  void stopPropagation() { m_stopped = true; }
  bool isStopped() const { return m_stopped; }
  /// The node of the listener being called (null for fixed-priority listeners). Not owned.
  Node* getCurrentTarget() const { return m_currentTarget; }
  void setCurrentTarget(Node* node) { m_currentTarget = node; }

 private:
  Type m_type;
  bool m_stopped = false;
  Node* m_currentTarget = nullptr;
};

}  // namespace engine

#pragma once

// Messages the window receives between frames. The event source turns
// desktop events into these; the game and tests can also post them.
enum class MessageKind {
  Size,           // the client width and height
  Close,          // a close request (Escape, window manager, SIGINT/SIGTERM)
  SystemCommand,  // a SystemCommand
  KeyDown,        // a Key
  KeyUp,          // a Key
  FocusGained,
  FocusLost,
  Minimized,  // the desktop put the window away
  LeftButtonDown,
  LeftButtonUp,
  PadRemoved,  // a game pad was pulled out
  Quit,        // the exit code; ends the application's run loop
};

// Left to Down come from the cursor keys, the keys at W A S D's place, and a
// game pad's d-pad and left stick; Select from Space, Return and a pad's A;
// Cancel, Start and Back from a pad's B, Start and Back.
enum class Key { Other = 0, Escape, F7, F9, Left, Right, Up, Down, Select, Cancel, Start, Back };

enum class SystemCommand { Other = 0, Minimize, Close, ScreenSave, MonitorPower };

struct Message {
  MessageKind kind = MessageKind::Quit;
  // What the message carries: the key (KeyDown, KeyUp), the command
  // (SystemCommand), the exit code (Quit) or the client width (Size).
  int value = 0;
  // Size only: the client height.
  int height = 0;

  static constexpr Message Size(int width, int height) { return {MessageKind::Size, width, height}; }
  static constexpr Message KeyDown(Key key) { return {MessageKind::KeyDown, static_cast<int>(key)}; }
  static constexpr Message KeyUp(Key key) { return {MessageKind::KeyUp, static_cast<int>(key)}; }
  static constexpr Message Command(SystemCommand command) {
    return {MessageKind::SystemCommand, static_cast<int>(command)};
  }
  static constexpr Message Quit(int exitCode) { return {MessageKind::Quit, exitCode}; }
  Key AsKey() const { return static_cast<Key>(value); }
  SystemCommand AsCommand() const { return static_cast<SystemCommand>(value); }
};

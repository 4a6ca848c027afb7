#pragma once

#include <sys/types.h>

#include <string>

struct _XDisplay;

// An Xvfb of the test's own, without a window manager, and a connection to
// it; none where Xvfb cannot be run. Ended with the object.
class PrivateXServer {
 public:
  // `screen` as Xvfb's -screen takes it: WIDTHxHEIGHTxDEPTH.
  explicit PrivateXServer(const char* screen = "640x480x16");
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  _XDisplay* Display() const { return m_display; }
  // The display's name, ":N"; empty where the server did not start.
  const std::string& Name() const { return m_name; }

 private:
  pid_t m_pid = -1;
  std::string m_name;
  _XDisplay* m_display = nullptr;
};

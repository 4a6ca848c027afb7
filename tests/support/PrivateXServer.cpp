#include "tests/support/PrivateXServer.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

PrivateXServer::PrivateXServer(const char* screen) {
  int announce[2];
  if (pipe(announce) != 0) return;
  m_pid = fork();
  if (m_pid == 0) {
    close(announce[0]);
    const std::string fd = std::to_string(announce[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", screen,
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(announce[1]);
  // The server writes its number and a newline once it takes clients; the
  // pipe stays open until then (a write to a closed one ends the server).
  std::string number;
  char c = 0;
  while (m_pid > 0 && read(announce[0], &c, 1) == 1 && c != '\n') number += c;
  close(announce[0]);
  if (c != '\n' || number.empty()) return;
  m_display = XOpenDisplay((":" + number).c_str());
  if (m_display != nullptr) m_name = ":" + number;
}

PrivateXServer::~PrivateXServer() {
  if (m_display != nullptr) XCloseDisplay(m_display);
  if (m_pid > 0) {
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }
}

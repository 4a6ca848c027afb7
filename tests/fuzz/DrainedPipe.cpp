#include "tests/fuzz/DrainedPipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace {
// Reads each writer's bytes until it closes, then waits for the next one.
void Drain(std::string path) {
  char buffer[65536];
  for (;;) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
    close(fd);
  }
}
}  // namespace

DrainedPipe::DrainedPipe() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/drained-pipe-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) return;
  m_folder = folder;
  const std::string path = m_folder + "/pipe";
  if (mkfifo(path.c_str(), 0600) != 0) return;
  m_path = path;
  // The reader keeps its own copy of the path: it is still waiting for a
  // writer when the process ends.
  std::thread(Drain, m_path).detach();
}

DrainedPipe::~DrainedPipe() {
  if (!m_path.empty()) unlink(m_path.c_str());
  if (!m_folder.empty()) rmdir(m_folder.c_str());
}

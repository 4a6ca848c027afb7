#pragma once

#include <string>

// A named pipe whose every byte is read and thrown away, for a writer that
// wants a path to write to, as fast as it can, into nothing. (/dev/null is
// not a file that every writer accepts: SDL's disk audio driver wants a
// regular file or a pipe.) The reader lives as long as the process; the
// pipe goes with this object.
class DrainedPipe {
 public:
  DrainedPipe();
  ~DrainedPipe();
  DrainedPipe(const DrainedPipe&) = delete;
  DrainedPipe& operator=(const DrainedPipe&) = delete;

  // Empty when the pipe could not be made.
  const std::string& Path() const { return m_path; }

 private:
  std::string m_folder;
  std::string m_path;
};

#ifndef YULE_PROCESS_OUTPUT_TARGET_H_
#define YULE_PROCESS_OUTPUT_TARGET_H_

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace yule {

// What an output name stands for before anything is written to it, as the
// programs that write files see it: a name to create, a regular file to
// replace, a folder, or a FIFO or character device to write into in place
// (as cp would: /dev/null, /dev/stdout through a pipe). Links are followed;
// a link to a regular file is replaced at its target, so the link stays.
struct OutputTarget {
  enum class Kind { kNew, kFile, kFolder, kStream };
  Kind kind = Kind::kNew;
  // kFile: the regular file itself, through any links; otherwise the name.
  std::filesystem::path path;
  // kFile: the file as it was then, to tell at the commit whether anything
  // changed it meanwhile, and to give the new file its mode and group.
  struct stat file {};
  // Not empty when the name cannot be written: why, to follow "NAME: ";
  // the kind is then kNew.
  std::string refusal;
};

// Looks at `name` now; creates nothing. A socket, a block device, a link to
// nothing, a stream that cannot be opened for writing, a name too long and
// a file to create or replace in /dev are refused. Whether a new name's
// folder takes files is found by making the staged temporary there.
OutputTarget InspectOutput(const std::filesystem::path& name);

// True when `name` is the file standard output writes to, so that what a
// program prints there would land in its own output.
bool IsStandardOutput(const std::filesystem::path& name);

}  // namespace yule

#endif  // YULE_PROCESS_OUTPUT_TARGET_H_

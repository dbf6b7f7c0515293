#ifndef YULE_PROCESS_SAME_FILE_H_
#define YULE_PROCESS_SAME_FILE_H_

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace yule {

// An input and an output that name one file.
struct InputAsOutput {
  std::filesystem::path input;
  std::filesystem::path output;
};

// The first input that is also one of the outputs: the same device and
// inode, through any links, so that another path, a symbolic link and a
// hard link all count. A name that does not exist (yet) is no file, and an
// empty name is skipped. Looked at before any work, so that writing the
// output can never destroy what it is made from.
std::optional<InputAsOutput> FindInputAsOutput(
    const std::vector<std::filesystem::path>& inputs,
    const std::vector<std::filesystem::path>& outputs);

// "IN is also the output (OUT); give the output a name of its own", to
// follow "PROGRAM: ".
std::string DescribeInputAsOutput(const InputAsOutput& same);

}  // namespace yule

#endif  // YULE_PROCESS_SAME_FILE_H_

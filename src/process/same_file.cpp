/*
 * Finds an input that an output would overwrite by comparing file identities instead of path text,
 * and words the complaint about it.
 */
#include "process/same_file.h"

#include <sys/stat.h>

namespace yule {
namespace {

namespace fs = std::filesystem;

// The file a name stands for, through links; nothing when there is none.
std::optional<struct stat> FileOf(const fs::path& name) {
  struct stat info {};
  if (name.empty() || ::stat(name.c_str(), &info) != 0) return std::nullopt;
  return info;
}

}  // namespace

std::optional<InputAsOutput> FindInputAsOutput(
    const std::vector<fs::path>& inputs, const std::vector<fs::path>& outputs) {
  // Outputs lead the search: for inputs a, b and outputs b, a, the pair reported is b with b.
  for (const fs::path& output : outputs) {
    const std::optional<struct stat> out = FileOf(output);
    // An output still to be created cannot be an input.
    if (!out) continue;
    for (const fs::path& input : inputs) {
      const std::optional<struct stat> in = FileOf(input);
      if (in && in->st_dev == out->st_dev && in->st_ino == out->st_ino) {
        return InputAsOutput{input, output};
      }
    }
  }
  return std::nullopt;
}

std::string DescribeInputAsOutput(const InputAsOutput& same) {
  return same.input.string() + " is also the output (" + same.output.string() +
         "); give the output a name of its own";
}

}  // namespace yule

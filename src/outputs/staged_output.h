#ifndef YULE_OUTPUTS_STAGED_OUTPUT_H_
#define YULE_OUTPUTS_STAGED_OUTPUT_H_

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "process/staged_temporary.h"

namespace yule {

// A render's output is written into a StagedTemporary and put in place when
// complete; unless committed, the temporary is removed, so nothing partial
// looks complete. A FIFO or a character device is staged in the system's
// temporary folder because a video's index and a GIF's colour table are
// written last, into a file that can seek. A folder that exists already is
// replaced whole at the commit, and only if it holds nothing but regular files
// of an earlier render's frames then as when the render began; a symbolic link,
// a mount point or the current folder is refused before anything is written,
// and so is anything else that cannot be written. Failures throw RenderError.
class StagedOutput {
 public:
  StagedOutput(std::filesystem::path final_path, bool directory);
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;

  const std::filesystem::path& temporary() const { return stage_.temporary(); }
  void Commit();
  // Once committed, what the user should still hear ("NAME: why"), such as
  // that other hard links keep the earlier output; or empty.
  std::string Note() const;
  // `message` with the temporary's name replaced by the output's, so that
  // errors name what the user asked for.
  std::string NameOutput(std::string message) const;

  // True for what a frame folder holds: NNNNNN.png, frames.tsv and
  // finale.png.
  static bool IsFrameFolderEntry(const std::filesystem::path& name);

 private:
  // A folder's entries by name, with their inode numbers.
  using Listing = std::vector<std::pair<std::string, ino_t>>;

  void CheckFolderToReplace();
  void StageFile();
  void StageFolder();
  void CommitFile();
  void CommitFolder();
  void ReplaceFolder();
  void RemoveReplaced(const std::filesystem::path& old) const;
  [[noreturn]] void KeepFramesBeside(const std::string& why);
  // Fails naming the output, when `why` says a step failed.
  void Check(const std::string& why) const;

  StagedTemporary stage_;
  bool directory_;
  // The earlier frames of a folder to replace, as they were at the start.
  Listing replaced_;
};

}  // namespace yule

#endif  // YULE_OUTPUTS_STAGED_OUTPUT_H_

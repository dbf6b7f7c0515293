#ifndef YULE_OUTPUTS_STAGED_OUTPUT_H_
#define YULE_OUTPUTS_STAGED_OUTPUT_H_

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "process/output_target.h"
#include "process/stop_cleanup.h"

namespace yule {

// A render's output is written under a short hidden temporary name in the
// same folder (.yule-XXXXXX) and renamed when complete; unless committed,
// the temporary is removed, so nothing partial looks complete. A link to a
// file is followed: the file it names is replaced and the link stays. A
// FIFO or a character device is never replaced: the output is staged in
// the system's temporary folder (a video's index and a GIF's colour table
// are written last, into a file that can seek) and copied into it at the
// commit. A folder that exists already is replaced whole at the commit, and
// only if it holds nothing but regular files of an earlier render's frames
// then as when the render began; a symbolic link, a mount point or the
// current folder is refused before anything is written, and so is anything
// else that cannot be written. Failures throw RenderError.
class StagedOutput {
 public:
  StagedOutput(std::filesystem::path final_path, bool directory);
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;
  ~StagedOutput();

  const std::filesystem::path& temporary() const { return temporary_; }
  void Commit();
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

  std::filesystem::path final_;
  OutputTarget target_;
  std::filesystem::path temporary_;
  bool directory_;
  bool committed_ = false;
  // The earlier frames of a folder to replace, as they were at the start.
  Listing replaced_;
  // A second stop signal removes the temporary too.
  RemovedOnStop removal_;
};

}  // namespace yule

#endif  // YULE_OUTPUTS_STAGED_OUTPUT_H_

#ifndef YULE_RENDER_STAGED_OUTPUT_H_
#define YULE_RENDER_STAGED_OUTPUT_H_

#include <filesystem>
#include <string>

#include "host/stop_cleanup.h"

namespace yule {

// A render's output is written under a short hidden temporary name in the
// same folder (.yule-XXXXXX) and renamed when complete; unless committed,
// the temporary is removed, so nothing partial looks complete. A folder that
// exists already is replaced whole at the commit, and only if it holds
// nothing but regular files of an earlier render's frames; a symbolic link
// or a mount point is refused before anything is written. Failures throw
// RenderError.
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

  // True for what a frame folder holds: NNNNNN.png and frames.tsv.
  static bool IsFrameFolderEntry(const std::filesystem::path& name);

 private:
  void CheckFolderToReplace() const;

  std::filesystem::path final_;
  std::filesystem::path temporary_;
  bool directory_;
  bool committed_ = false;
  // A second stop signal removes the temporary too.
  RemovedOnStop removal_;
};

}  // namespace yule

#endif  // YULE_RENDER_STAGED_OUTPUT_H_

#ifndef YULE_RENDER_STAGED_OUTPUT_H_
#define YULE_RENDER_STAGED_OUTPUT_H_

#include <filesystem>

namespace yule {

// A render's output is written under a temporary name beside its final one
// (FINAL.partial-XXXXXX) and renamed when complete; unless committed, the
// temporary is removed, so nothing partial looks complete. A folder that
// exists already is replaced whole at the commit, and only if it holds
// nothing but an earlier render's frames. Failures throw RenderError.
class StagedOutput {
 public:
  StagedOutput(std::filesystem::path final_path, bool directory);
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;
  ~StagedOutput();

  const std::filesystem::path& temporary() const { return temporary_; }
  void Commit();

  // True for what a frame folder holds: NNNNNN.png and frames.tsv.
  static bool IsFrameFolderEntry(const std::filesystem::path& name);

 private:
  std::filesystem::path final_;
  std::filesystem::path temporary_;
  bool directory_;
  bool committed_ = false;
};

}  // namespace yule

#endif  // YULE_RENDER_STAGED_OUTPUT_H_

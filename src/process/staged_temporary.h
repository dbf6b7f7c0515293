#ifndef YULE_PROCESS_STAGED_TEMPORARY_H_
#define YULE_PROCESS_STAGED_TEMPORARY_H_

#include <filesystem>
#include <string>

#include "process/output_target.h"
#include "process/stop_cleanup.h"

namespace yule {

// The temporary an output is written into, so that the output's name holds
// either what it held or all of the new output. The temporary has a short
// hidden name (.yule-PID-XXXXXX, so any name the folder takes leaves room
// for it) beside the file the name stands for, through any links, so that a
// link stays and the file it names is replaced; for a FIFO or a character
// device, which is written into in place and never replaced, it is made in
// the system's temporary folder. A folder's temporary is made beside the
// folder. Until it is put in place or kept elsewhere, the temporary is
// removed when this goes, and by a second stop signal; what a process
// killed outright left is removed by the next one that stages there.
//
// Nothing the program did not mean to replace is replaced: a file that
// appears at a new name, or changes, during the work stays, and the new
// output goes beside it, to the first free NAME.1.EXT, NAME.2.EXT, ...
// A file replaced keeps its permissions and, where allowed, its group. One
// with other hard links is replaced like any other, never written over in
// place, where a write that fails midway would cut it short: the name gets
// the new output, the other links keep the earlier one, and note() says so.
//
// Each step that can fail says why in words that follow "NAME: ", for the
// program to report as its own error; the name is name().
class StagedTemporary {
 public:
  // Looks at `name` now (InspectOutput); makes nothing yet.
  explicit StagedTemporary(std::filesystem::path name);
  StagedTemporary(const StagedTemporary&) = delete;
  StagedTemporary& operator=(const StagedTemporary&) = delete;
  ~StagedTemporary();

  const std::filesystem::path& name() const { return name_; }
  const OutputTarget& target() const { return target_; }
  // Empty until made; still the temporary's name once it is in place.
  const std::filesystem::path& temporary() const { return temporary_; }

  // Make the temporary file or folder, with the mode a new one gets. Empty,
  // or why not: first the name's refusal, if it has one.
  std::string MakeFile();
  std::string MakeFolder();

  // The finished file in place: renamed onto the file the name stands for,
  // or copied into the stream and removed.
  // Empty, or why not; when the name's file changed or one appeared
  // meanwhile, why, with the name the output went to instead.
  std::string CommitFile();
  // The finished folder renamed onto the name, where only an empty folder
  // may have appeared meanwhile. False, with errno, on failure.
  bool CommitFolder();
  // The finished folder in place of the folder the name holds now, which is
  // moved aside beside it, to *old, for the caller to empty: exchanged in
  // one step, or in two renames where the file system cannot. Empty, or why
  // not, when the folder there is back as it was.
  std::string SwapFolderIn(std::filesystem::path* old);
  // The finished folder kept elsewhere, renamed to `place`. False, with
  // errno, on failure.
  bool MoveTo(const std::filesystem::path& place);

  // Once the output is in place, what its user should still hear, in words
  // that follow "NAME: ": that the name's other hard links keep the earlier
  // output. Empty otherwise.
  const std::string& note() const { return note_; }

 private:
  std::string PutNew();
  std::string ReplaceFile();
  // The output to the first free NAME.N.EXT, after `why`.
  std::string KeepBeside(const std::string& why);
  std::string SwapFolderInTwoSteps(std::filesystem::path* old);
  // The temporary is gone from its place: no longer removed.
  void Done();

  std::filesystem::path name_;
  OutputTarget target_;
  std::filesystem::path temporary_;
  std::string note_;
  bool folder_ = false;
  bool done_ = false;
  // A second stop signal removes the temporary too.
  RemovedOnStop removal_;
};

// The system's temporary folder, where what goes into a stream is staged:
// TMPDIR, or /tmp.
std::filesystem::path TemporaryFolder();

// NAME.1, NAME.2, ... up to NAME.999: the first that is free beside the
// folder `name`, made an empty folder with the mode a new one gets, so that
// nothing else takes it while something moves in. Empty when none could be
// made, with *error saying which name failed and why ("NAME.N: why").
std::filesystem::path MakeFreshSibling(const std::filesystem::path& name,
                                       std::string* error);

}  // namespace yule

#endif  // YULE_PROCESS_STAGED_TEMPORARY_H_

#ifndef YULE_PROCESS_STALE_TEMPORARIES_H_
#define YULE_PROCESS_STALE_TEMPORARIES_H_

#include <filesystem>
#include <string>

namespace yule {

// The mkstemp template of a temporary in `folder`: .yule-PID-XXXXXX. Short,
// so that any name the folder takes leaves room for it, and with the PID,
// so that a later run can tell one whose process is gone.
std::string TemporaryTemplate(const std::filesystem::path& folder);

// What runs killed outright left in `folder`: temporaries of that pattern
// whose process is gone, regular files and folders of regular files. Links
// are never followed, a live run's temporary stays, and so does any other
// name (.yule-notes).
void RemoveStaleTemporaries(const std::filesystem::path& folder);

}  // namespace yule

#endif  // YULE_PROCESS_STALE_TEMPORARIES_H_

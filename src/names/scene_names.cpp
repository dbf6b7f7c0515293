/*
 * Searches kSceneNames from the front with case counting, so "pen" gives 2 and "Pen" gives -1, and
 * joins the same array in order for messages.
 */
#include "names/scene_names.h"

#include <algorithm>

namespace yule {

int SceneIndex(std::string_view name) {
  const auto it = std::find(kSceneNames.begin(), kSceneNames.end(), name);
  return it == kSceneNames.end() ? -1
                                 : static_cast<int>(it - kSceneNames.begin());
}

bool IsSceneName(std::string_view name) { return SceneIndex(name) >= 0; }

std::string SceneNameList() {
  std::string list;
  for (std::string_view name : kSceneNames) {
    if (!list.empty()) list += ", ";
    list += name;
  }
  return list;
}

}  // namespace yule

/*
 * Works out the folder's path from the environment, without creating it.
 */
#include "files/StateFolder.h"

#include <cstdlib>

namespace ks {

std::filesystem::path userStateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  std::filesystem::path folder;
  // An empty or relative value counts as unset.
  if (state && *state == '/') {
    folder = state;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::filesystem::path(home && *home ? home : ".") / ".local/state";
  }
  return folder / "ks740cfg";
}

}  // namespace ks

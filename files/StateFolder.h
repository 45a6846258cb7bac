#pragma once
// The user's state folder of the program: $XDG_STATE_HOME/ks740cfg, by
// default ~/.local/state/ks740cfg. The journal and the remembered register
// copies live there.

#include <filesystem>

namespace ks {

std::filesystem::path userStateFolder();

}  // namespace ks

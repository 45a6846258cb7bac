// The link to the pseudo-terminal: what may stand at its path already.

#include "sim/PseudoTerminal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace ks {
namespace {

namespace fs = std::filesystem;

// Puts four different things at a path in turn and asks the pseudo-terminal to place its link
// there. A free path and a symlink into /dev/pts are taken over, while a symlink to /dev/null and
// a plain file make linkAt throw. Once the terminal goes out of scope, the path must be free again
// if the link was made and still occupied if it was refused.
TEST(PseudoTerminal, ReplacesOnlyAnOldTerminalLinkAndRemovesItsOwnAtTheEnd) {
  const fs::path dir = fs::temp_directory_path() / ("ks740sim-link-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path link = dir / "ecr";
  struct Case {
    const char* name;
    std::function<void()> put;
    bool replaced;
  } cases[] = {
      {"nothing there", [] {}, true},
      {"old terminal link", [&] { fs::create_symlink("/dev/pts/999", link); }, true},
      {"link elsewhere", [&] { fs::create_symlink("/dev/null", link); }, false},
      {"plain file", [&] { std::ofstream(link) << "keep"; }, false},
  };
  for (const Case& c : cases) {
    fs::remove(link);
    c.put();
    {
      PseudoTerminal pty;
      if (c.replaced) {
        pty.linkAt(link);
        EXPECT_EQ(fs::read_symlink(link), pty.slavePath()) << c.name;
      } else {
        EXPECT_THROW(pty.linkAt(link), std::runtime_error) << c.name;
      }
    }
    // symlink_status does not follow the link, so one that points at nothing still counts as
    // present.
    EXPECT_EQ(fs::exists(fs::symlink_status(link)), !c.replaced) << c.name;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary left";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ks

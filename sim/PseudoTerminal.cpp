/*
 * Gives a serial tool a terminal device to open while the simulator talks on the other end. The
 * constructor opens both ends and sets the slave up as a raw line, and linkAt can then give it a
 * stable name. From there an inotify watch feeds toolHasClosed, which counts the openers and
 * reports when the last one leaves, the moment at which discardUnread is useful. hangUp undoes it
 * all and also serves as the destructor's work.
 */
#include "sim/PseudoTerminal.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace ks {

namespace {

std::runtime_error systemError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

PseudoTerminal::PseudoTerminal() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) throw systemError("cannot open a pseudo-terminal");
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) throw systemError("cannot unlock the pseudo-terminal");
  char name[PATH_MAX];
  if (::ptsname_r(master_, name, sizeof name) != 0) throw systemError("cannot name the pseudo-terminal");
  slavePath_ = name;
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) throw systemError("cannot open " + slavePath_);

  termios settings{};
  ::tcgetattr(slave_, &settings);
  ::cfmakeraw(&settings);
  settings.c_cflag &= ~(CSTOPB | CRTSCTS);
  settings.c_iflag &= ~(IXON | IXOFF);
  ::tcsetattr(slave_, TCSANOW, &settings);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);

  // Without the watch the simulator works all the same; only a departed
  // tool's unread bytes then stay for the next one.
  watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // The watch is added after the simulator's own open of the slave, so that open is never counted
  // in openers_.
  if (watch_ >= 0 && ::inotify_add_watch(watch_, name, IN_OPEN | IN_CLOSE) < 0) {
    ::close(watch_);
    watch_ = -1;
  }
}

PseudoTerminal::~PseudoTerminal() { hangUp(); }

namespace {

// A link left behind by an earlier simulator points to a pseudo-terminal;
// anything else at the path belongs to someone else.
bool isOldTerminalLink(const std::string& path) {
  // readlink writes no terminating NUL, so the name is built from the returned length.
  char target[PATH_MAX];
  const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
  return n > 0 && std::string(target, size_t(n)).rfind("/dev/pts/", 0) == 0;
}

}  // namespace

void PseudoTerminal::linkAt(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && !isOldTerminalLink(path))
    throw std::runtime_error(path + " exists and is not a link to a pseudo-terminal; not replacing it");
  // symlink fails on an existing path, while rename replaces one in a single step. The link is
  // therefore made under a name holding the process id and then moved into place.
  const std::string temporary = path + ".ks740sim-" + std::to_string(::getpid());
  if (::symlink(slavePath_.c_str(), temporary.c_str()) != 0) throw systemError("cannot create " + temporary);
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    throw systemError("cannot create " + path);
  }
  linkPath_ = path;
}

// Drains the watch until read has nothing more or fails, as it does with watch_ at -1. Open, open,
// close leaves openers_ at 1 and gives false; one more close brings it to 0 and gives true.
bool PseudoTerminal::toolHasClosed() {
  alignas(inotify_event) char buffer[4096];
  bool closed = false;
  for (;;) {
    const ssize_t n = ::read(watch_, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->mask & IN_OPEN) ++openers_;
      if (event->mask & IN_CLOSE && openers_ > 0 && --openers_ == 0) closed = true;
      at += ssize_t(sizeof(inotify_event) + event->len);
    }
  }
  return closed;
}

void PseudoTerminal::discardUnread() {
  // What the master wrote waits in the slave's input queue, hence TCIFLUSH on the slave.
  if (slave_ >= 0) ::tcflush(slave_, TCIFLUSH);
}

void PseudoTerminal::hangUp() {
  removeLink();
  // Each descriptor becomes -1 once closed, so a second call, such as the destructor's, closes
  // nothing twice.
  for (int* fd : {&watch_, &slave_, &master_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

// Only a link that still points to this terminal is ours to remove.
void PseudoTerminal::removeLink() {
  if (linkPath_.empty()) return;
  char target[PATH_MAX];
  const ssize_t n = ::readlink(linkPath_.c_str(), target, sizeof target - 1);
  if (n > 0 && std::string(target, size_t(n)) == slavePath_) ::unlink(linkPath_.c_str());
  linkPath_.clear();
}

}  // namespace ks

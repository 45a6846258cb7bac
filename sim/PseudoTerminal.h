#pragma once
// The pseudo-terminal that stands for the serial line. The tool opens the
// slave (or a symbolic link to it); the simulator talks on the master.
//
// The simulator keeps the slave open itself, so that the tool closing its
// port does not leave the master reading EIO; it watches the slave's opens
// and closes instead, to discard what a departed tool left unread, as a
// serial port's driver does on the last close.

#include <string>

namespace ks {

class PseudoTerminal {
 public:
  // Opens a master and its slave, the slave raw with 1 stop bit: the tool
  // must set the register's line settings itself. Throws std::runtime_error.
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // Makes the slave reachable as `path`, a symbolic link; an older link to
  // a pseudo-terminal there is replaced, anything else is refused. Throws
  // std::runtime_error.
  void linkAt(const std::string& path);

  int master() const { return master_; }
  int slave() const { return slave_; }
  int watch() const { return watch_; }  // readable when the slave is opened or closed
  const std::string& slavePath() const { return slavePath_; }
  bool isOpen() const { return master_ >= 0; }

  // Reads the open/close events; true when the last opener besides the
  // simulator has just closed the slave.
  bool toolHasClosed();

  // Drops what the register sent and the tool did not read.
  void discardUnread();

  // Closes both ends and removes the link: the line is gone.
  void hangUp();

 private:
  void removeLink();

  int master_ = -1;
  int slave_ = -1;
  int watch_ = -1;
  int openers_ = 0;
  std::string slavePath_;
  std::string linkPath_;
};

}  // namespace ks

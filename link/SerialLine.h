#pragma once
// The one door of the device link to the serial line. The real port
// (QtSerialLine) is one implementation; tests put a scripted line in its place.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "link/LineSettings.h"

namespace ks {

// What kind of failure the line met last, as far as the operator is told
// about it differently.
enum class LineFault {
  None,
  NoSuchDevice,  // the device is not there (no node, no such device)
  Busy,          // another program holds it (its lock file, the kernel's exclusive flag)
  NoAccess,      // the system refuses it to this user
  Lost,          // the device hung up or reported an I/O error: it is gone for good
  Other,         // anything else (settings refused, ...)
};

class SerialLine {
 public:
  virtual ~SerialLine() = default;

  // Opens `device` for reading and writing, for this process alone.
  // False when it cannot: errorText() and fault() then say why.
  virtual bool open(const std::string& device) = 0;
  // Applies speed, frame format and DTR, with no flow control of any kind.
  // False when the system refuses any of it.
  virtual bool applySettings(const LineSettings& settings) = 0;
  // How long readByte() waits for a byte. False when it cannot be applied.
  virtual bool applyReadTimeout(int milliseconds) = 0;

  // Hands every byte to the system, waiting as long as that takes (writes
  // have no time-out). False on a write error; the unsent bytes are dropped.
  virtual bool write(const uint8_t* data, size_t size) = 0;
  // One byte, or false when nothing arrived within the read time-out, or at
  // once when the line is lost.
  virtual bool readByte(uint8_t& byte) = 0;
  // Drops every byte received and not yet read.
  virtual void discardInput() = 0;
  // Waits until every written byte has left the port. False on failure.
  virtual bool drain() = 0;
  // Closes the port. Bytes not yet transmitted may be lost: drain() first.
  // False when the system reports a failure.
  virtual bool close() = 0;

  // The system's text for the last failure of this line (without the device).
  virtual std::string errorText() const = 0;
  // The kind of the last failure. Lost stays once it has come: the device
  // hung up or vanished, whether during a call or while nobody was calling,
  // and from then on every call fails at once and nothing watches the line.
  virtual LineFault fault() const = 0;
  bool lost() const { return fault() == LineFault::Lost; }

  // Called now and then while readByte() waits for a byte, so that a window
  // can repaint during a long silence. Empty: nothing is called.
  virtual void setWhileWaiting(std::function<void()> whileWaiting) { whileWaiting_ = std::move(whileWaiting); }
  // Called with the system's text when the system's own notice says that the
  // device is gone, whether a call was waiting or the line sat idle (a
  // window doing nothing). The callee must not use the line from inside the
  // call. Empty: nothing is called.
  virtual void setWhenLost(std::function<void(const std::string& systemText)> whenLost) {
    whenLost_ = std::move(whenLost);
  }

 protected:
  void waiting() const {
    if (whileWaiting_) whileWaiting_();
  }
  void reportLost(const std::string& systemText) const {
    if (whenLost_) whenLost_(systemText);
  }

 private:
  std::function<void()> whileWaiting_;
  std::function<void(const std::string&)> whenLost_;
};

}  // namespace ks

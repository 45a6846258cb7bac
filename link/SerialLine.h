#pragma once
// The one door of the device link to the serial line. The real port
// (QtSerialLine) is one implementation; tests put a scripted line in its place.

#include <cstddef>
#include <cstdint>
#include <string>

#include "link/LineSettings.h"

namespace ks {

class SerialLine {
 public:
  virtual ~SerialLine() = default;

  // Opens `device` for reading and writing, for this process alone.
  // False when it cannot: errorText() then says why.
  virtual bool open(const std::string& device) = 0;
  // Applies speed, frame format and DTR, with no flow control of any kind.
  // False when the system refuses any of it.
  virtual bool applySettings(const LineSettings& settings) = 0;
  // How long readByte() waits for a byte. False when it cannot be applied.
  virtual bool applyReadTimeout(int milliseconds) = 0;

  // Hands every byte to the system, waiting as long as that takes (writes
  // have no time-out). False on a write error; the unsent bytes are dropped.
  virtual bool write(const uint8_t* data, size_t size) = 0;
  // One byte, or false when nothing arrived within the read time-out. A line
  // whose other side has gone counts as one on which nothing arrives.
  virtual bool readByte(uint8_t& byte) = 0;
  // Drops every byte received and not yet read.
  virtual void discardInput() = 0;
  // Waits until every written byte has left the port. False on failure.
  virtual bool drain() = 0;
  // Closes the port. Bytes not yet transmitted may be lost: drain() first.
  // False when the system reports a failure.
  virtual bool close() = 0;

  // The system's text for the last failure of this line.
  virtual std::string errorText() const = 0;
};

}  // namespace ks

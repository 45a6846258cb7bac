#pragma once
// The serial line on a real port of the system (or a pseudo-terminal), used
// blocking, without an event loop.

#include <QSerialPort>
#include <string>

#include "link/SerialLine.h"

namespace ks {

class QtSerialLine : public SerialLine {
 public:
  QtSerialLine();
  ~QtSerialLine() override;

  bool open(const std::string& device) override;
  bool applySettings(const LineSettings& settings) override;
  bool applyReadTimeout(int milliseconds) override;
  bool write(const uint8_t* data, size_t size) override;
  bool readByte(uint8_t& byte) override;
  void discardInput() override;
  bool drain() override;
  bool close() override;
  std::string errorText() const override;

 private:
  bool fail();  // records the port's error and clears it; returns false
  bool dropUnsent();  // after a write error; returns false
  bool applyDataTerminalReady(bool asserted);
  bool waitUntilHandedOver();

  QSerialPort port_;
  std::string device_;
  std::string errorText_;
  int readTimeoutMs_ = 0;
};

}  // namespace ks

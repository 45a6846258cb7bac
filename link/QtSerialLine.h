#pragma once
// The serial line on a real port of the system (or a pseudo-terminal), used
// blocking. The link never runs an event loop of its own, but the window's
// runs while the port is open: a device that hangs up then is noticed there,
// and the port is closed so that nothing keeps polling it.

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
  LineFault fault() const override { return fault_; }

 private:
  std::string reason() const;
  bool fail(LineFault fault = LineFault::Other);  // records the port's error and clears it; returns false
  bool failOpen();
  // Whether a running process holds the lock file of the port's name `name`.
  static bool heldByALiveProcess(const std::string& name);
  bool dropUnsent();  // after a write error; returns false
  bool applyDataTerminalReady(bool asserted);
  bool waitUntilHandedOver();
  bool waitForByte();
  void portError(QSerialPort::SerialPortError error);
  // The device is gone: every call fails from now on, with this text.
  void markLost(const std::string& text);
  void closeLost();

  QSerialPort port_;
  std::string device_;
  std::string errorText_;
  LineFault fault_ = LineFault::None;
  int readTimeoutMs_ = 0;
};

}  // namespace ks

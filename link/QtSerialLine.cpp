#include "link/QtSerialLine.h"

#include <chrono>
#include <thread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <termios.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace ks {

namespace {

QSerialPort::Parity qtParity(Parity parity) {
  switch (parity) {
    case Parity::Even: return QSerialPort::EvenParity;
    case Parity::Odd: return QSerialPort::OddParity;
    case Parity::None: break;
  }
  return QSerialPort::NoParity;
}

}  // namespace

QtSerialLine::QtSerialLine() = default;

QtSerialLine::~QtSerialLine() = default;

bool QtSerialLine::fail() {
  errorText_ = device_ + ": " + port_.errorString().toStdString();
  port_.clearError();
  return false;
}

bool QtSerialLine::open(const std::string& device) {
  device_ = device;
  port_.setPortName(QString::fromStdString(device));
  // QSerialPort takes the usual lock file as well as the kernel's exclusive
  // flag; root is not stopped by the flag, but it is by the lock file.
  if (!port_.open(QIODevice::ReadWrite)) return fail();
  return true;
}

bool QtSerialLine::applySettings(const LineSettings& settings) {
  // Speeds outside the classic termios set (14400, 28800, 56000) are set by
  // QSerialPort through the kernel's arbitrary-speed interface.
  if (!port_.setBaudRate(settings.baud) ||
      !port_.setDataBits(QSerialPort::DataBits(settings.dataBits)) ||
      !port_.setParity(qtParity(settings.parity)) ||
      !port_.setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) ||
      !port_.setFlowControl(QSerialPort::NoFlowControl))
    return fail();
  return applyDataTerminalReady(settings.dataTerminalReady);
}

bool QtSerialLine::applyDataTerminalReady(bool asserted) {
  if (port_.setDataTerminalReady(asserted)) return true;
#ifdef Q_OS_UNIX
  // A pseudo-terminal has no modem lines and answers ENOTTY; nothing else is
  // let through.
  if (port_.error() == QSerialPort::UnsupportedOperationError &&
      port_.errorString() == qt_error_string(ENOTTY)) {
    port_.clearError();
    return true;
  }
#endif
  return fail();
}

bool QtSerialLine::applyReadTimeout(int milliseconds) {
  if (milliseconds <= 0) {
    errorText_ = device_ + ": read time-out must be positive";
    return false;
  }
  readTimeoutMs_ = milliseconds;
  return true;
}

bool QtSerialLine::dropUnsent() {
  // Never let the rest go out later, in the middle of another exchange.
  fail();
  port_.clear(QSerialPort::Output);
  port_.clearError();
  return false;
}

bool QtSerialLine::waitUntilHandedOver() {
  while (port_.bytesToWrite() > 0)
    if (!port_.waitForBytesWritten(-1)) return dropUnsent();
  return true;
}

bool QtSerialLine::write(const uint8_t* data, size_t size) {
  if (port_.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) return dropUnsent();
  return waitUntilHandedOver();
}

bool QtSerialLine::readByte(uint8_t& byte) {
  if (port_.bytesAvailable() == 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(readTimeoutMs_);
    if (!port_.waitForReadyRead(readTimeoutMs_) && port_.bytesAvailable() == 0) {
      // The time-out leaves TimeoutError set, which would fail later calls.
      // Any other error (the far side hung up, the adapter is gone) comes back
      // at once every time: wait out the time-out so that it behaves exactly
      // like a silent line and no caller ends up spinning on it.
      const bool timedOut = port_.error() == QSerialPort::TimeoutError;
      if (!timedOut) errorText_ = device_ + ": " + port_.errorString().toStdString();
      port_.clearError();
      if (!timedOut) std::this_thread::sleep_until(deadline);
      return false;
    }
  }
  char c = 0;
  if (!port_.getChar(&c)) return fail();
  byte = uint8_t(c);
  return true;
}

void QtSerialLine::discardInput() {
  // Qt's own buffer and the system's input queue.
  port_.clear(QSerialPort::Input);
  port_.clearError();
}

bool QtSerialLine::drain() {
  if (!waitUntilHandedOver()) return false;
  // waitForBytesWritten() returns once the bytes are in the driver; flush()
  // does not wait at all. Only the system call waits for the last stop bit.
#ifdef Q_OS_UNIX
  while (::tcdrain(int(port_.handle())) != 0) {
    if (errno == EINTR) continue;
    errorText_ = device_ + ": " + std::strerror(errno);
    return false;
  }
#elif defined(Q_OS_WIN)
  if (!FlushFileBuffers(port_.handle())) {
    errorText_ = device_ + ": " + qt_error_string(int(GetLastError())).toStdString();
    return false;
  }
#endif
  return true;
}

bool QtSerialLine::close() {
  // QSerialPort 6 puts the settings found at opening back at once on close
  // and has no switch against it; callers drain() first so that no byte still
  // on its way is sent at the old speed or dropped.
  port_.clearError();
  port_.close();
  if (port_.error() != QSerialPort::NoError) return fail();
  return true;
}

std::string QtSerialLine::errorText() const { return errorText_; }

}  // namespace ks

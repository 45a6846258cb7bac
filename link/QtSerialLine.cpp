#include "link/QtSerialLine.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <filesystem>

#include "link/PortLock.h"

#include <cerrno>
#include <cstring>

#include <signal.h>
#include <unistd.h>

#ifdef Q_OS_UNIX
#include <termios.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace ks {

namespace {

using Clock = std::chrono::steady_clock;

// A silent line is waited for in slices of this length, so that the window
// can repaint in between.
constexpr int kWaitSliceMs = 50;

QSerialPort::Parity qtParity(Parity parity) {
  switch (parity) {
    case Parity::Even: return QSerialPort::EvenParity;
    case Parity::Odd: return QSerialPort::OddParity;
    case Parity::None: break;
  }
  return QSerialPort::NoParity;
}

bool isSystemText(const QString& text, int error) { return text == qt_error_string(error); }

}  // namespace

QtSerialLine::QtSerialLine() {
  QObject::connect(&port_, &QSerialPort::errorOccurred, &port_,
                   [this](QSerialPort::SerialPortError error) { portError(error); });
}

QtSerialLine::~QtSerialLine() = default;

bool QtSerialLine::heldByALiveProcess(const std::string& name) {
  // A lock file whose process is gone holds nothing.
  const std::optional<long> holder = portLockHolder(name);
  return holder && (::kill(pid_t(*holder), 0) == 0 || errno == EPERM);
}

// The port's error text; empty where Qt has no reason to give ("Unknown
// error", which a port that never failed says too).
std::string QtSerialLine::reason() const {
  const QString text = port_.errorString();
  return text == QSerialPort().errorString() ? std::string() : text.toStdString();
}

bool QtSerialLine::fail(LineFault fault) {
  errorText_ = reason();
  if (fault_ != LineFault::Lost) fault_ = fault;
  port_.clearError();
  return false;
}

bool QtSerialLine::open(const std::string& device) {
  device_ = deviceNode(device);
  fault_ = LineFault::None;
  // A program that opened the port by the link's own name holds a lock file
  // of that name, not of the device's: both names are asked.
  if (device_ != device && heldByALiveProcess(device)) {
    errorText_.clear();
    fault_ = LineFault::Busy;
    return false;
  }
  port_.setPortName(QString::fromStdString(device_));
  // QSerialPort takes the usual lock file as well as the kernel's exclusive
  // flag; root is not stopped by the flag, but it is by the lock file.
  if (!port_.open(QIODevice::ReadWrite)) return failOpen();
  return true;
}

bool QtSerialLine::failOpen() {
  const QString text = port_.errorString();
  LineFault fault = LineFault::Other;
  switch (port_.error()) {
    case QSerialPort::DeviceNotFoundError: fault = LineFault::NoSuchDevice; break;
    case QSerialPort::PermissionError:
      // The same error stands for a lock file held by another program, the
      // kernel's exclusive flag and a plain refusal.
      fault = portLockHolder(device_) || isSystemText(text, EBUSY) ? LineFault::Busy : LineFault::NoAccess;
      break;
    default:
      if (isSystemText(text, ENXIO) || isSystemText(text, ENODEV)) fault = LineFault::NoSuchDevice;
      if (isSystemText(text, EBUSY)) fault = LineFault::Busy;
      break;
  }
  return fail(fault);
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
  if (port_.error() == QSerialPort::UnsupportedOperationError && isSystemText(port_.errorString(), ENOTTY)) {
    port_.clearError();
    return true;
  }
#endif
  return fail();
}

bool QtSerialLine::applyReadTimeout(int milliseconds) {
  if (milliseconds <= 0) {
    errorText_ = "read time-out must be positive";
    return false;
  }
  readTimeoutMs_ = milliseconds;
  return true;
}

// Errors that QSerialPort reports from its own notifications, also while the
// window's event loop runs and no call of the link is in progress: a device
// that hung up (a pulled adapter, a closed pseudo-terminal) reads as nothing
// and keeps the port readable, so Qt would poll it without end.
void QtSerialLine::portError(QSerialPort::SerialPortError error) {
  if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError && error != QSerialPort::WriteError)
    return;
  if (fault_ == LineFault::Lost || !port_.isOpen()) return;
  markLost(reason());
  // Not closed here, inside the port's own notification: once it has returned.
  QMetaObject::invokeMethod(&port_, [this] { closeLost(); }, Qt::QueuedConnection);
  reportLost(errorText_);
}

void QtSerialLine::markLost(const std::string& text) {
  fault_ = LineFault::Lost;
  errorText_ = text;
}

void QtSerialLine::closeLost() {
  if (!port_.isOpen()) return;
  port_.close();
  port_.clearError();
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
  if (lost()) return false;
  if (port_.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) return dropUnsent();
  return waitUntilHandedOver();
}

// True when a byte is there to read; false after the time-out, or at once
// when the device turns out to be gone.
bool QtSerialLine::waitForByte() {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(readTimeoutMs_);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    const bool ready = port_.waitForReadyRead(int(std::min<long long>(left, kWaitSliceMs)));
    if (ready || port_.bytesAvailable() > 0) return true;
    // The time-out leaves TimeoutError set, which would fail later calls.
    const QSerialPort::SerialPortError error = port_.error();
    const std::string text = port_.errorString().toStdString();
    port_.clearError();
    if (error != QSerialPort::TimeoutError && error != QSerialPort::NoError && !lost()) markLost(text);
    if (lost()) {
      closeLost();
      return false;
    }
    waiting();
  }
}

bool QtSerialLine::readByte(uint8_t& byte) {
  if (lost()) return false;
  if (port_.bytesAvailable() == 0 && !waitForByte()) return false;
  char c = 0;
  if (!port_.getChar(&c)) return fail();
  byte = uint8_t(c);
  return true;
}

void QtSerialLine::discardInput() {
  if (lost()) return;
  // Qt's own buffer and the system's input queue.
  port_.clear(QSerialPort::Input);
  port_.clearError();
}

bool QtSerialLine::drain() {
  if (lost()) return false;
  if (!waitUntilHandedOver()) return false;
  // waitForBytesWritten() returns once the bytes are in the driver; flush()
  // does not wait at all. Only the system call waits for the last stop bit.
#ifdef Q_OS_UNIX
  while (::tcdrain(int(port_.handle())) != 0) {
    if (errno == EINTR) continue;
    errorText_ = std::strerror(errno);
    return false;
  }
#elif defined(Q_OS_WIN)
  if (!FlushFileBuffers(port_.handle())) {
    errorText_ = qt_error_string(int(GetLastError())).toStdString();
    return false;
  }
#endif
  return true;
}

bool QtSerialLine::close() {
  // A lost port is closed already, or is closed now without a word.
  if (lost()) {
    closeLost();
    return true;
  }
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

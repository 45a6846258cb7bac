#pragma once
// A serial line that passes everything to another one and copies the bytes
// written and read into a TraceFile: the tap behind --trace. It is put into
// the link through the link's line factory, so the link itself is unchanged.

#include <memory>

#include "link/TraceFile.h"
#include "link/SerialLine.h"

namespace ks {

class TracingSerialLine : public SerialLine {
 public:
  TracingSerialLine(std::unique_ptr<SerialLine> line, TraceFile& trace) : line_(std::move(line)), trace_(trace) {}

  bool open(const std::string& device) override { return line_->open(device); }
  bool applySettings(const LineSettings& settings) override { return line_->applySettings(settings); }
  bool applyReadTimeout(int milliseconds) override { return line_->applyReadTimeout(milliseconds); }
  bool write(const uint8_t* data, size_t size) override;
  bool readByte(uint8_t& byte) override;
  // The bytes dropped here were never read, so the trace does not show them.
  void discardInput() override { line_->discardInput(); }
  bool drain() override { return line_->drain(); }
  bool close() override { return line_->close(); }
  std::string errorText() const override { return line_->errorText(); }
  LineFault fault() const override { return line_->fault(); }
  void setWhileWaiting(std::function<void()> whileWaiting) override {
    line_->setWhileWaiting(std::move(whileWaiting));
  }
  void setWhenLost(std::function<void(const std::string& systemText)> whenLost) override {
    line_->setWhenLost(std::move(whenLost));
  }

 private:
  std::unique_ptr<SerialLine> line_;
  TraceFile& trace_;
};

// From now on the link opens its ports on the real line with `trace` tapped in.
void traceLinkLines(TraceFile& trace);

// KS740_TRACE=FILE: the trace the window program writes for support. When
// the variable is set and not empty, creates FILE (owner-only) and taps it
// into the link; the trace lives as long as the returned object. nullptr
// when the variable is not set, or when FILE cannot be created: then `error`
// says why.
std::unique_ptr<TraceFile> traceFromEnvironment(std::string& error);

}  // namespace ks

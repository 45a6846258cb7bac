#include "link/TracingSerialLine.h"

#include <cstdlib>

#include "link/LinkState.h"
#include "link/QtSerialLine.h"

namespace ks {

// The bytes are traced as handed to the line: what a failed write dropped
// was still meant for the register, and support wants to see it.
bool TracingSerialLine::write(const uint8_t* data, size_t size) {
  trace_.toolSent(std::string_view(reinterpret_cast<const char*>(data), size));
  return line_->write(data, size);
}

bool TracingSerialLine::readByte(uint8_t& byte) {
  if (!line_->readByte(byte)) return false;
  trace_.registerSent(std::string_view(reinterpret_cast<const char*>(&byte), 1));
  return true;
}

std::unique_ptr<TraceFile> traceFromEnvironment(std::string& error) {
  const char* path = std::getenv("KS740_TRACE");
  if (!path || !*path) return nullptr;
  std::unique_ptr<TraceFile> trace = TraceFile::create(path, error);
  if (!trace) {
    error = std::string(path) + ": " + error;
    return nullptr;
  }
  traceLinkLines(*trace);
  return trace;
}

void traceLinkLines(TraceFile& trace) {
  linkState().makeLine = [&trace]() -> std::unique_ptr<SerialLine> {
    return std::make_unique<TracingSerialLine>(std::make_unique<QtSerialLine>(), trace);
  };
}

}  // namespace ks

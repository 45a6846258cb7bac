// The link's handling of what the register sends: the input is everything
// the "register" says, in order, on a line that answers every read from it
// and times out when it is used up. The first byte picks the transaction:
// a read, a write or a probe.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "link/Ecr.h"
#include "link/LinkTesting.h"
#include "link/SerialLine.h"

namespace {

struct Input {
  const uint8_t* data = nullptr;
  size_t size = 0;
};
Input input;

class FuzzLine : public ks::SerialLine {
 public:
  bool open(const std::string&) override { return true; }
  bool applySettings(const ks::LineSettings&) override { return true; }
  bool applyReadTimeout(int) override { return true; }
  bool write(const uint8_t*, size_t) override { return true; }
  bool readByte(uint8_t& byte) override {
    if (input.size == 0) return false;
    byte = *input.data++;
    --input.size;
    return true;
  }
  void discardInput() override {}
  bool drain() override { return true; }
  bool close() override { return true; }
  std::string errorText() const override { return {}; }
  ks::LineFault fault() const override { return ks::LineFault::None; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("KS740_PORTS", "/dev/fuzz", 1);
  ks::setSerialLineFactory([] { return std::make_unique<FuzzLine>(); });
  ks::setStopWait([](std::chrono::milliseconds) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  input = {data + 1, size - 1};
  if (ks::EcrOpenPort(1, 19200) < 0) std::abort();
  // The caller's buffer is exactly the size the link promises to respect.
  char buffer[250];
  std::memset(buffer, 'x', sizeof buffer);
  switch (data[0] % 3) {
    case 0: {
      const int32_t result = ks::EcrReadRecord(1, 3, 7, buffer, 0);
      if (result >= 0 && (result > 99 || buffer[result] != '\0')) std::abort();
      break;
    }
    case 1: ks::EcrWriteRecord(1, 3, 7, "1;Anna;1;", 0); break;
    case 2: ks::EcrProbe(1); break;
  }
  ks::EcrClosePort(1);
  return 0;
}

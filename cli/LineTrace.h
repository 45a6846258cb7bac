#pragma once
// The bytes of the line in both directions, written to a file for support in
// the simulator's trace format: one line per run of bytes in one direction,
// "T" for tool to register or "R" for register to tool, then the bytes as
// two-digit hex separated by blanks ("T ff ff 11 11 30 31"). A run ends when
// the direction changes.
//
// The line carries the operator passwords when the operators table moves, so
// the file is readable and writable by its owner only.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace ks {

class LineTrace {
 public:
  // Creates `path`, or empties it, with mode 0600 (an existing file is set to
  // 0600 first). nullptr and the reason in `error` when that is not possible.
  static std::unique_ptr<LineTrace> create(const std::string& path, std::string& error);
  ~LineTrace();
  LineTrace(const LineTrace&) = delete;
  LineTrace& operator=(const LineTrace&) = delete;

  void sent(const uint8_t* data, size_t size) { add('T', data, size); }
  void received(const uint8_t* data, size_t size) { add('R', data, size); }

 private:
  explicit LineTrace(std::FILE* file) : file_(file) {}
  void add(char direction, const uint8_t* data, size_t size);

  std::FILE* file_;
  char direction_ = 0;
};

}  // namespace ks

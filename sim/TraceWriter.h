#pragma once
// The trace file: every byte on the line, in the order the simulator saw it.
//
// One line per run of bytes in one direction: "T" (tool to register) or "R"
// (register to tool), then each byte as a blank and two lower-case hex
// digits, e.g. "T ff ff 11 11 30 31". A run ends when the direction changes,
// at a sync request and at exit. Bytes are written to the file as soon as
// they are read or sent, so a run in progress shows as a line without its LF
// yet. The file is readable by its owner only: operator passwords travel on
// the line.

#include <cstddef>
#include <string>
#include <string_view>

namespace ks {

class TraceWriter {
 public:
  // Creates or empties `path`. Throws std::runtime_error when it cannot.
  explicit TraceWriter(const std::string& path);
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  void toolSent(std::string_view bytes) { add('T', bytes); }
  void registerSent(std::string_view bytes) { add('R', bytes); }

  // Ends the current run with its LF.
  void endRun();

 private:
  void add(char direction, std::string_view bytes);
  void put(const std::string& text);

  int fd_ = -1;
  char direction_ = 0;  // of the run in progress; 0 when none
};

}  // namespace ks

#pragma once
// A trace file of the line: every byte in both directions, in order. The
// simulator writes one, and so does the command-line tool for support.
//
// One line per run of bytes in one direction: "T" (tool to register) or "R"
// (register to tool), then each byte as a blank and two lower-case hex
// digits, e.g. "T ff ff 11 11 30 31". A run ends when the direction changes,
// at endRun() and when the file is closed. Bytes reach the file as soon as
// they are added, so a reader sees a run in progress as a line without its LF
// yet. The file is readable and writable by its owner only: operator
// passwords travel on the line when the operators table moves.

#include <memory>
#include <string>
#include <string_view>

namespace ks {

class TraceFile {
 public:
  // Creates `path`, or empties an existing regular file after making it
  // private (mode 0600). nullptr and the reason in `error` when that is not
  // possible (a folder, a FIFO, a device, no access).
  static std::unique_ptr<TraceFile> create(const std::string& path, std::string& error);
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  void toolSent(std::string_view bytes) { add('T', bytes); }
  void registerSent(std::string_view bytes) { add('R', bytes); }
  // Ends the current run with its LF.
  void endRun();

 private:
  explicit TraceFile(int fd) : fd_(fd) {}
  void add(char direction, std::string_view bytes);
  void put(const std::string& text);

  int fd_;
  char direction_ = 0;  // of the run in progress; 0 when none
};

}  // namespace ks

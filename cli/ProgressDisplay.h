#pragma once
// The progress line of a transfer on a terminal: count, total, records per
// second and time left, redrawn in place at most ten times a second and
// wiped at the end. Disabled (never writes) when stderr is not a terminal
// or with --quiet.

#include <chrono>
#include <cstdio>
#include <string>

namespace ks {

// The text of the progress line: "articles  1234/10000  812 rec/s  0:11 left".
// Rate and time left are left out until a record has been done.
std::string progressLine(const std::string& label, int count, int total, std::chrono::duration<double> elapsed);

class ProgressDisplay {
 public:
  using Clock = std::chrono::steady_clock;

  ProgressDisplay(bool enabled, std::FILE* stream = stderr) : enabled_(enabled), stream_(stream) {}
  ~ProgressDisplay() { end(); }

  void begin(const std::string& label, int total);
  void step();
  // Wipes the line, so that a message can follow; safe to call twice.
  void end();

 private:
  void draw(Clock::time_point now);

  bool enabled_;
  std::FILE* stream_;
  bool shown_ = false;
  std::string label_;
  int total_ = 0;
  int count_ = 0;
  size_t lastWidth_ = 0;
  Clock::time_point start_{};
  Clock::time_point lastDraw_{};
};

}  // namespace ks

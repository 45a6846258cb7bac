/*
 * Draws a transfer's progress over one terminal line. begin() resets the count and the clock,
 * step() counts a record and decides whether a redraw is due, and end() blanks the line. draw()
 * keeps the width and time of what it wrote, which the next draw(), step() and end() rely on.
 */
#include "cli/ProgressDisplay.h"

#include <cmath>

namespace ks {

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

std::string clockText(long seconds) {
  char text[32];
  if (seconds >= 3600)
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  else
    std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
  return text;
}

}  // namespace

std::string progressLine(const std::string& label, int count, int total, std::chrono::duration<double> elapsed) {
  std::string line = label + "  " + std::to_string(count) + "/" + std::to_string(total);
  // Guards both divisions below: a zero count would give a zero rate to divide by, zero elapsed
  // time an infinite one.
  if (count <= 0 || elapsed.count() <= 0) return line;
  const double rate = count / elapsed.count();
  line += "  " + std::to_string(std::lround(rate)) + " rec/s";
  if (total > count) line += "  " + clockText(std::lround((total - count) / rate)) + " left";
  return line;
}

void ProgressDisplay::begin(const std::string& label, int total) {
  label_ = label;
  total_ = total;
  count_ = 0;
  start_ = Clock::now();
  if (enabled_) draw(start_);
}

void ProgressDisplay::step() {
  ++count_;
  if (!enabled_) return;
  const auto now = Clock::now();
  // The last record is drawn even within 100 ms of the previous redraw, so the line can reach
  // total/total.
  if (now - lastDraw_ >= kRedrawInterval || count_ == total_) draw(now);
}

void ProgressDisplay::draw(Clock::time_point now) {
  const std::string line = progressLine(label_, count_, total_, now - start_);
  // Blanks over the end of a longer previous line.
  const size_t pad = lastWidth_ > line.size() ? lastWidth_ - line.size() : 0;
  std::fprintf(stream_, "\r%s%*s", line.c_str(), int(pad), "");
  std::fflush(stream_);
  lastWidth_ = line.size();
  lastDraw_ = now;
  shown_ = true;
}

void ProgressDisplay::end() {
  if (!shown_) return;
  std::fprintf(stream_, "\r%*s\r", int(lastWidth_), "");
  std::fflush(stream_);
  shown_ = false;
  lastWidth_ = 0;
}

}  // namespace ks

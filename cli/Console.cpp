#include "cli/Console.h"

namespace ks {

void Console::error(const std::string& text) const { line(text); }

void Console::note(const std::string& text) const {
  if (!quiet_) line(text);
}

// A message text (the system's own texts included) may hold line breaks;
// each message stays one line, so that a script can take it line by line.
void Console::line(const std::string& text) const {
  std::string flat = subject_.empty() ? "" : subject_ + ": ";
  flat.reserve(flat.size() + text.size());
  for (char c : text) {
    if (c == '\r') continue;
    flat += c == '\n' ? ' ' : c;
  }
  std::fprintf(stream_, "ks740ctl: %s\n", flat.c_str());
  std::fflush(stream_);
}

}  // namespace ks

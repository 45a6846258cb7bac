#pragma once
// What ks740ctl says on stderr: one line per message, "ks740ctl: " first.
// Errors always show; notes (what was done) are left out with --quiet.

#include <cstdio>
#include <string>
#include <utility>

namespace ks {

class Console {
 public:
  explicit Console(bool quiet, std::FILE* stream = stderr) : quiet_(quiet), stream_(stream) {}

  void error(const std::string& text) const;
  void note(const std::string& text) const;
  bool quiet() const { return quiet_; }
  // What every message is about from now on ("register 3"), put before its
  // text; empty for none.
  void setSubject(std::string subject) { subject_ = std::move(subject); }

 private:
  void line(const std::string& text) const;
  bool quiet_;
  std::FILE* stream_;
  std::string subject_;
};

}  // namespace ks

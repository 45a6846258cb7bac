#pragma once
// Reads a table file line by line as the file format prescribes: a line ends
// at LF, a CR directly before the LF is dropped, and at most 199 bytes are
// taken at a time (the LF counted, a dropped CR not), so a longer line comes
// out in pieces. Every byte, NUL included, is an ordinary character. Memory
// use is bounded by the buffer, however long a line in the file is.

#include <istream>
#include <string>
#include <vector>

namespace ks {

// Bytes taken by one read, the LF included.
inline constexpr size_t kLineReadLimit = 199;

class LineReader {
 public:
  enum class Status {
    Line,       // `line` holds one piece, its LF last when the LF fit
    EmptyLine,  // nothing before the LF: the file is cut short here
    End,        // no byte left
    Failed,     // the stream could not be read
  };

  // Reads from `in`, which should be opened in binary mode; the CR LF
  // handling is done here.
  explicit LineReader(std::istream& in) : in_(in) {}

  // The next piece of at most kLineReadLimit bytes into `line`.
  Status next(std::string& line);

 private:
  // The next byte, or -1 at the end or on a failure.
  int get();
  int peek();
  bool fill();

  std::istream& in_;
  std::vector<char> buffer_ = std::vector<char>(64 * 1024);
  size_t pos_ = 0;
  size_t end_ = 0;
  bool failed_ = false;
};

}  // namespace ks

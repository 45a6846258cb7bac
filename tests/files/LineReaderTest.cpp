/*
 * Pins down how LineReader cuts a stream of bytes into lines. A list of inputs is read to its end
 * by readAll() and compared with the expected pieces, each a status with its bytes. Separate tests
 * cover a CR LF divided by the edge of the buffer and a stream that fails while being read.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "files/LineReader.h"

namespace ks {
namespace {

using Status = LineReader::Status;
using Piece = std::pair<Status, std::string>;

// The closing status is kept as a piece too, so each expected list has to finish with End and an
// empty text.
std::vector<Piece> readAll(const std::string& bytes) {
  std::istringstream in(bytes);
  LineReader reader(in);
  std::vector<Piece> pieces;
  std::string line;
  for (;;) {
    const Status status = reader.next(line);
    pieces.emplace_back(status, line);
    if (status == Status::End || status == Status::Failed) return pieces;
  }
}

struct Case {
  const char* what;
  std::string bytes;
  std::vector<Piece> pieces;
};

TEST(LineReader, FollowsTheReadingRules) {
  const std::string x198(198, 'x');
  const std::string x199(199, 'x');
  const std::string x249(249, 'y');
  // A piece holds at most 199 bytes, counting its LF, and CR LF counts as the LF alone. So 198
  // bytes and CR LF still fit, while 199 bytes fill the piece and their LF is left over as an
  // empty line. The 249 letters and LF give 199, then 50 + 1 = 51.
  const Case cases[] = {
      {"CR LF and LF alone read the same", "a;b;\r\nc;d;\n", {{Status::Line, "a;b;\n"}, {Status::Line, "c;d;\n"}, {Status::End, ""}}},
      {"last line without line end", "a\nb", {{Status::Line, "a\n"}, {Status::Line, "b"}, {Status::End, ""}}},
      {"a CR not before LF stays", "a\r\rb\r\n\r", {{Status::Line, "a\r\rb\n"}, {Status::Line, "\r"}, {Status::End, ""}}},
      {"198 bytes and CR LF are one line", x198 + "\r\n", {{Status::Line, x198 + "\n"}, {Status::End, ""}}},
      {"199 bytes leave the LF for an empty next line", x199 + "\r\nz\n",
       {{Status::Line, x199}, {Status::EmptyLine, "\n"}, {Status::Line, "z\n"}, {Status::End, ""}}},
      {"a line of 250 bytes is read as 199 and 51", x249 + "\n",
       {{Status::Line, x249.substr(0, 199)}, {Status::Line, x249.substr(199) + "\n"}, {Status::End, ""}}},
      {"empty line", "a\n\nb\n", {{Status::Line, "a\n"}, {Status::EmptyLine, "\n"}, {Status::Line, "b\n"}, {Status::End, ""}}},
      {"empty file", "", {{Status::End, ""}}},
      {"NUL is an ordinary byte", std::string("a\0b;\n", 5), {{Status::Line, std::string("a\0b;\n", 5)}, {Status::End, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(readAll(c.bytes), c.pieces);
  }
}

TEST(LineReader, CrLfAcrossTheBufferEdgeIsOneLineEnd) {
  // 655 lines of 100 bytes fill 65500 bytes; the CR of the next line then is
  // the last byte of the first 64 KiB buffer and its LF the first of the next.
  std::string bytes;
  for (int i = 0; i < 655; ++i) bytes += std::string(99, 'x') + "\n";
  bytes += std::string(35, 'z') + "\r\nend\n";
  ASSERT_EQ(bytes[65535], '\r');
  const auto pieces = readAll(bytes);
  // 655 lines of "x", the "z" line, "end" and the End status make 658.
  ASSERT_EQ(pieces.size(), 658u);
  EXPECT_EQ(pieces[655], Piece(Status::Line, std::string(35, 'z') + "\n"));
  EXPECT_EQ(pieces[656], Piece(Status::Line, "end\n"));
}

// A stream whose reading fails after a few bytes, as on a failing disk.
class FailingBuffer : public std::streambuf {
 protected:
  // The first call serves four bytes without a line end, so the reader has to ask for more, and
  // the second call throws. std::istream catches that exception and sets badbit, so the reader
  // sees a failed stream and not an exception.
  int_type underflow() override {
    if (served_) throw std::ios_base::failure("read error");
    served_ = true;
    setg(bytes_, bytes_, bytes_ + 4);
    return traits_type::to_int_type(bytes_[0]);
  }

 private:
  char bytes_[4] = {'a', ';', 'b', ';'};
  bool served_ = false;
};

TEST(LineReader, ReadFailureIsReported) {
  FailingBuffer buffer;
  std::istream in(&buffer);
  LineReader reader(in);
  std::string line;
  // The four bytes that did arrive must not pass for a last line without line end.
  EXPECT_EQ(reader.next(line), Status::Failed);
}

}  // namespace
}  // namespace ks

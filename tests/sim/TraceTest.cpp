// Reading the trace and showing byte differences (tests/support).

#include "tests/support/Trace.h"

#include <gtest/gtest.h>

#include "link/TraceFile.h"

namespace ks {
namespace {

// Writes a trace with TraceFile and reads it back, both while the writer is still open and after
// it has closed. Calls in the same direction join into one run, so two calls sending FF 11 and
// "01" come back as four bytes under T. The other tests give the parser malformed lines and check
// the message that shows where two byte strings part.
TEST(Trace, ReadsWhatTheWriterWritesIncludingARunInProgress) {
  const std::string path = ::testing::TempDir() + "/ks740sim-trace-test.txt";
  {
    std::string error;
    auto file = TraceFile::create(path, error);
    ASSERT_TRUE(file) << error;
    TraceFile& writer = *file;
    writer.toolSent("\xFF\x11");
    writer.toolSent("01");
    writer.registerSent(std::string("\x0A\x00", 2));
    writer.endRun();
    writer.toolSent("\x13");
    writer.toolSent("\x13");
    const Trace running = readTrace(path);
    ASSERT_EQ(running.size(), 3u);
    EXPECT_EQ(running[2].bytes, (Bytes{0x13, 0x13}));
  }
  const Trace trace = readTrace(path);
  ASSERT_EQ(trace.size(), 3u);
  EXPECT_EQ(trace[0].dir, 'T');
  EXPECT_EQ(trace[0].bytes, (Bytes{0xFF, 0x11, '0', '1'}));
  EXPECT_EQ(trace[1].dir, 'R');
  EXPECT_EQ(trace[1].bytes, (Bytes{0x0A, 0x00}));
  EXPECT_EQ(sentBytes(trace), (Bytes{0xFF, 0x11, '0', '1', 0x13, 0x13}));
  std::remove(path.c_str());
}

TEST(Trace, RefusesALineThatIsNotARun) {
  // In turn: an unknown direction, a byte with one digit, a digit that is not hex, no space after
  // the direction, and two spaces between bytes.
  for (const char* text : {"X ff\n", "T ff 1\n", "T fg\n", "Tff\n", "T ff  01\n"})
    EXPECT_THROW(parseTrace(text), std::runtime_error) << text;
  EXPECT_TRUE(parseTrace("").empty());
}

TEST(Trace, ShowsWhereBytesFirstDiffer) {
  EXPECT_EQ(byteDifference(fill(3), join({fill(2), {0xFF}})), "");
  const Bytes actual = join({fill(10), {0x11, 0x11, '0', '2'}});
  const Bytes expected = join({fill(10), {0x11, 0x11, '0', '1'}});
  // Ten fill bytes, 11 11 and '0' agree, which puts the first difference at offset 13. The excerpt
  // starts 8 bytes before it, at offset 5.
  EXPECT_EQ(byteDifference(actual, expected),
            "bytes differ at offset 13 (actual 14 bytes, expected 14 bytes)\n"
            "  actual:   ... ff ff ff ff ff 11 11 30 32\n"
            "  expected: ... ff ff ff ff ff 11 11 30 31");
  // When one string is the beginning of the other, the difference is at the end of the shorter
  // one.
  EXPECT_NE(byteDifference(fill(2), fill(3)).find("offset 2 (actual 2 bytes, expected 3 bytes)"), std::string::npos);
}

}  // namespace
}  // namespace ks

// The simulator as a program, through its pseudo-terminal, with a bare client.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/sim/RawLine.h"
#include "tests/support/ExpectSent.h"
#include "tests/support/SimProcess.h"
#include "workspace/Cp1251.h"

namespace ks {
namespace {

// Runs the simulator as a child process and talks to it through its pseudo-terminal, then checks
// the replies, the trace, the state files and the printed output. The constants spell out the
// protocol bytes, so the expected selection reply does not come from the code under test.
// SimProcess supplies the paths and RawLine the line. Where a test expects silence it calls sync()
// first, because nothing on the line would show that the simulator is done.
const Bytes kSelect01 = join({fill(10), {0x11, 0x11, '0', '1'}, fill(10)});
const Bytes kAck = {0xFF, 0xFF, 0xFF, 0x06, 0xFF, 0xFF, 0xFF};
const Bytes kRelease = join({fill(5), {0x13, 0x13}, fill(5)});
// LF "01;" CR and the frame CRC of "01;" CR (direct form, worked out by hand).
const Bytes kSelectionReply = {0x0A, '0', '1', ';', 0x0D, 0xED, 0xC8};

TEST(SimEndToEnd, WritesAndReadsBackARecordAndTracesEveryByte) {
  SimProcess sim;
  RawLine line(sim.linkPath(), 2);
  const std::string record = cp1251("Тест я;");
  const Bytes write = requestFrame("W10;3;" + record);

  line.send(join({fill(11), kSelect01}));
  EXPECT_TRUE(expectBytes(line.readReplyLine(), {kSelectionReply}));
  line.send(join({kAck, fill(11), write}));
  const Bytes writeReply = line.readReplyLine();
  ASSERT_GE(writeReply.size(), 4u);
  // The last two bytes are the check bytes and are left out of the comparison; what remains must
  // end in CR.
  EXPECT_TRUE(expectBytes(Bytes(writeReply.begin(), writeReply.end() - 2), {{0x06, 0x0A}, bytesOf("10;3;"), {0x0D}}));
  line.send(join({kAck, kRelease}));

  EXPECT_EQ(sim.storedRecords(10).at(3), record);
  EXPECT_TRUE(expectSent(sim.trace(), {fill(11), kSelect01, kAck, fill(11), write, kAck, kRelease}));

  // Emptying the trace makes the run count below cover the read transaction alone.
  sim.clearTrace();
  line.send(join({fill(11), kSelect01}));
  line.readReplyLine();
  line.send(join({kAck, fill(11), requestFrame("R10;3;")}));
  const Bytes readReply = line.readReplyLine();
  line.send(join({kAck, kRelease}));
  ASSERT_GE(readReply.size(), 4u);
  EXPECT_TRUE(expectBytes(Bytes(readReply.begin(), readReply.end() - 2), {{0x06, 0x0A}, bytesOf("10;3;" + record), {0x0D}}));
  const Trace trace = sim.trace();
  // Neighbouring bytes in one direction form one run: selection, its reply, acknowledgement with
  // request, the read reply, and the closing acknowledgement with release.
  ASSERT_EQ(trace.size(), 5u);
  EXPECT_EQ(trace[1].dir, 'R');
  EXPECT_EQ(trace[1].bytes, kSelectionReply);
  EXPECT_EQ(trace[3].bytes, readReply);
}

TEST(SimEndToEnd, StaysSilentWithOneStopBitAndSaysWhy) {
  SimProcess sim;
  RawLine line(sim.linkPath(), 1);
  line.send(join({fill(11), kSelect01}));
  // readWaiting does not wait, so without the sync an empty result could just mean that the
  // simulator had not got to the bytes yet.
  sim.sync();
  EXPECT_TRUE(line.readWaiting().empty());
  EXPECT_NE(sim.output().find("1 stop bit"), std::string::npos) << sim.output();
}

TEST(SimEndToEnd, DropsWhatAClosedToolLeftUnread) {
  SimProcess sim;
  {
    RawLine line(sim.linkPath(), 2);
    line.send(kSelect01);
    sim.sync();  // the selection reply now waits, unread
  }
  // The first client is closed by now with its reply unread. A new client must not find those old
  // bytes, or it would take them for the answer to its own selection.
  RawLine next(sim.linkPath(), 2);
  sim.sync();
  EXPECT_TRUE(next.readWaiting().empty());
}

TEST(SimEndToEnd, HangUpRemovesTheLinkAfterTheGivenRequests) {
  SimProcess sim({"--hangup-after", "1"});
  RawLine line(sim.linkPath(), 2);
  line.send(join({fill(11), kSelect01}));
  line.readReplyLine();
  line.send(join({kAck, fill(11), requestFrame("R9;1;")}));
  EXPECT_EQ(line.readReplyLine().at(0), 0x06);
  // The hang-up happens at the next selection and not after the reply, so one more selection is
  // sent to bring it about.
  line.send(join({kAck, kRelease, kSelect01}));
  sim.sync();
  struct stat info {};
  // lstat looks at the link itself, so failure means the link has gone and not merely that its
  // target has.
  EXPECT_NE(::lstat(sim.linkPath().c_str(), &info), 0);
  EXPECT_TRUE(sim.running());
  EXPECT_EQ(sim.stop(), 0);
}

TEST(SimEndToEnd, ByteDelaySendsEveryByteInOrder) {
  SimProcess sim({"--byte-delay", "1"});
  RawLine line(sim.linkPath(), 2);
  line.send(kSelect01);
  EXPECT_EQ(line.readReplyLine(), kSelectionReply);
  EXPECT_TRUE(expectBytes(receivedBytes(sim.trace()), {kSelectionReply}));
}

TEST(SimEndToEnd, WillNotStartOnAWrongStateFile) {
  const std::string dir = ::testing::TempDir() + "/ks740sim-bad-state";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/table-9.txt") << "1\tok;\n6\tno such record;\n";
  try {
    SimProcess sim({"--state", dir});
    ADD_FAILURE() << "started";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("table-9.txt, line 2: record number is not 1 to 5"), std::string::npos)
        << e.what();
  }
  // SimProcess removes just the folder it made itself, so a state folder passed in has to be
  // removed here.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ks

// The command line of ks740sim.

#include "sim/SimOptions.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

// Parses argument lists and checks the resulting options or the error text. Options that take a
// value accept it as the next argument or after an equals sign, and one long command line mixes
// both forms. The remaining tests cover the defaults, lists of register numbers and refused input.
// Parsing reports problems through the error field, which is empty on success, so it is checked
// before the options are used.
TEST(SimOptions, ReadsEveryOptionInBothForms) {
  const SimCommandLine line = parseSimOptions(
      {"--link", "/tmp/x", "--ecr=12", "--state", "s", "--trace=t", "--baud", "19200", "--silent", "--error-replies",
       "3", "--error-record", "0:21", "--error-record=3:1", "--not-ack", "1", "--cut-reply=2", "--extra-fields", "4",
       "--long-replies", "5", "--no-lf", "6", "--garbage", "7", "--fill-in-replies", "--check-bytes", "0D0a",
       "--byte-delay", "8", "--hangup-after", "0", "--sync-fd", "3"});
  ASSERT_EQ(line.error, "");
  const SimOptions& o = line.options;
  EXPECT_EQ(o.linkPath, "/tmp/x");
  EXPECT_EQ(o.ecr, std::vector<int>{12});
  EXPECT_EQ(o.stateDir, "s");
  EXPECT_EQ(o.tracePath, "t");
  EXPECT_EQ(o.baud, 19200);
  EXPECT_EQ(o.syncFd, 3);
  const SimFaults& f = o.faults;
  EXPECT_TRUE(f.silent);
  EXPECT_TRUE(f.fillInReplies);
  EXPECT_EQ(f.errorRecords, (std::set<std::pair<int, int>>{{0, 21}, {3, 1}}));
  // The nine numbers are all different, so a value stored in the wrong field shows up.
  EXPECT_EQ((std::vector<int>{f.errorReplies, f.notAck, f.cutReply, f.extraFields, f.longReplies, f.noLf, f.garbage,
                              f.byteDelayMs, f.hangupAfter}),
            (std::vector<int>{3, 1, 2, 4, 5, 6, 7, 8, 0}));
  // The argument was "0D0a", so hex digits are taken in either case.
  EXPECT_EQ(f.checkBytes, (std::array<uint8_t, 2>{0x0D, 0x0A}));
}

TEST(SimOptions, DefaultsToRegisterOneWithNoFaults) {
  const SimCommandLine line = parseSimOptions({});
  EXPECT_EQ(line.error, "");
  EXPECT_EQ(line.options.ecr, std::vector<int>{1});
  // Zero is a valid argument for --hangup-after, so the default has to be a value outside that
  // range to mean that none was given.
  EXPECT_EQ(line.options.faults.hangupAfter, -1);
  EXPECT_FALSE(line.options.faults.checkBytes);
  EXPECT_TRUE(parseSimOptions({"--help"}).help);
}

TEST(SimOptions, TakesSeveralRegisterNumbers) {
  // Single numbers and ranges are merged, sorted and freed of duplicates: 3-5 already contains 4,
  // so the separate 4 adds nothing.
  EXPECT_EQ(parseSimOptions({"--ecr", "7,1,3-5,4"}).options.ecr, (std::vector<int>{1, 3, 4, 5, 7}));
  EXPECT_EQ(parseSimOptions({"--ecr=1-99"}).options.ecr.size(), 99u);
}

TEST(SimOptions, SaysWhatIsWrong) {
  // Register numbers run from 1 to 99, so 0, 100 and 1-100 fail, and so do a falling range and an
  // empty item between or after commas. Check bytes need exactly four hex digits. A switch without
  // a value does not take one, so --silent=1 is unknown as a whole.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--ecr", "0"}, "wrong value for --ecr: \"0\""},
      {{"--ecr", "100"}, "wrong value for --ecr"},
      {{"--ecr", "5x"}, "wrong value for --ecr"},
      {{"--ecr"}, "--ecr needs a value"},
      {{"--ecr", "3-1"}, "wrong value for --ecr"},
      {{"--ecr", "1,,2"}, "wrong value for --ecr"},
      {{"--ecr", "1-100"}, "wrong value for --ecr"},
      {{"--ecr", "1,"}, "wrong value for --ecr"},
      {{"--error-replies", "-1"}, "wrong value for --error-replies"},
      {{"--error-record", "3"}, "wrong value for --error-record"},
      {{"--error-record", "3:x"}, "wrong value for --error-record"},
      {{"--check-bytes", "0d0"}, "wrong value for --check-bytes"},
      {{"--check-bytes", "0g0a"}, "wrong value for --check-bytes"},
      {{"--byte-delay", "10001"}, "wrong value for --byte-delay"},
      {{"--link", ""}, "wrong value for --link"},
      {{"--silent=1"}, "unknown option \"--silent=1\""},
      {{"--frobnicate"}, "unknown option"},
      {{"extra"}, "unknown option \"extra\""},
  };
  for (const auto& [args, message] : cases) {
    const std::string error = parseSimOptions(args).error;
    // The expected text may be just a part of the error, so most cases name the option and leave
    // out the quoted value.
    EXPECT_NE(error.find(message), std::string::npos) << args[0] << ": " << error;
  }
}

}  // namespace
}  // namespace ks

// KS740_TRACE, the window program's line trace: the same bytes the
// simulator sees, in an owner-only file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "link/Ecr.h"
#include "link/LinkState.h"
#include "link/LinkTesting.h"
#include "link/TracingSerialLine.h"
#include "tests/support/SimProcess.h"

namespace ks {
namespace {

TEST(TraceEnvironment, WritesWhatTheRegisterSawIntoAPrivateFile) {
  SimProcess sim;
  const std::string path = sim.folder() + "/window.trace";
  setenv("KS740_PORTS", sim.linkPath().c_str(), 1);
  setenv("KS740_TRACE", path.c_str(), 1);
  std::string error;
  std::unique_ptr<TraceFile> trace = traceFromEnvironment(error);
  ASSERT_TRUE(trace) << error;
  ASSERT_GE(EcrOpenPort(1, 19200), 0);
  ASSERT_GE(EcrProbe(1), 0);
  EcrClosePort(1);
  linkState().makeLine = nullptr;
  trace.reset();
  resetLinkState();
  sim.sync();
  const Trace tool = readTrace(path);
  EXPECT_EQ(sentBytes(tool), sentBytes(sim.trace()));
  EXPECT_FALSE(receivedBytes(tool).empty());
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  // No variable, no trace; a file that cannot be made is said.
  unsetenv("KS740_TRACE");
  EXPECT_FALSE(traceFromEnvironment(error));
  setenv("KS740_TRACE", sim.folder().c_str(), 1);
  error.clear();
  EXPECT_FALSE(traceFromEnvironment(error));
  EXPECT_NE(error.find(sim.folder()), std::string::npos) << error;
  unsetenv("KS740_TRACE");
  unsetenv("KS740_PORTS");
}

}  // namespace
}  // namespace ks

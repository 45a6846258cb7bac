// A short read, write and clear on a line whose register falls silent after
// every possible number of bytes it has sent: between records, in the
// selection reply, in the middle of a record's reply, before its check bytes.
// Each row asserts how the operation ends and that nothing was lost: every
// row of the workspace, and every record of the register, holds either its
// old texts or its new ones, the new ones only from a prefix of the table
// onwards, and no port of the link is left open.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "codec/DefaultRecords.h"
#include "codec/RecordDecoding.h"
#include "codec/RecordEncoding.h"
#include "link/Ecr.h"
#include "link/LinkTesting.h"
#include "sim/FreshRegister.h"
#include "tests/faults/RegisterOnLine.h"
#include "tests/transfer/ScriptedFrontEnd.h"
#include "transfer/TransferEngine.h"
#include "workspace/Catalogue.h"
#include "workspace/Cp1251.h"

namespace ks {
namespace {

constexpr int kPage = 2;  // payment types: 5 records of 5 fields
constexpr int kTable = 9;
constexpr int kRecords = 5;

enum class Operation { Read, Write, Clear };

const char* nameOf(Operation operation) {
  switch (operation) {
    case Operation::Read: return "read";
    case Operation::Write: return "write";
    case Operation::Clear: return "clear";
  }
  return "";
}

std::vector<std::string> oldRow(int row) { return {"1", "0", "old " + std::to_string(row), "0", "1"}; }
std::vector<std::string> newRow(int row) { return {"0", "1", cp1251("Карта ") + std::to_string(row), "1", "0"}; }
std::string seededRecord(int record) { return "1;1;seeded " + std::to_string(record) + ";0;0;"; }

// The register's record as it would appear in the grid.
std::vector<std::string> gridOf(const std::string& recordText) {
  return decodeGridRecord(kPage, readReplyHeader(kTable, 1) + recordText).fields;
}

struct OperationRun {
  TransferResult result;
  std::shared_ptr<test::RegisterPeer> peer;
  TableWorkspace workspace;
};

// One operation on a connected line whose register sends at most `budget`
// bytes (-1: no end); the error dialog is answered with `answer`.
OperationRun runOperation(Operation operation, long budget, ErrorDialogAnswer answer) {
  OperationRun run;
  run.peer = std::make_shared<test::RegisterPeer>(budget);
  for (int record = 1; record <= kRecords; ++record) run.peer->tables.store(kTable, record, seededRecord(record));
  for (int row = 1; row <= kRecords; ++row) {
    const auto texts = operation == Operation::Write ? newRow(row) : oldRow(row);
    for (int f = 1; f <= 5; ++f) run.workspace.setText(kPage, row, f, texts[size_t(f - 1)]);
  }
  test::connectLinkTo(run.peer);
  TransferState state;
  ScriptedFrontEnd frontEnd(state);
  frontEnd.page = kPage;
  frontEnd.dialogAnswers.assign(kRecords * 2, answer);
  EXPECT_GE(EcrOpenPort(1, 115200), 0);
  state.ecrNumber = 1;
  TransferEngineOptions options;
  options.pause = [](std::chrono::milliseconds) {};
  options.passwords = [] { return initialOperatorPasswords(); };
  TransferEngine engine(state, frontEnd, run.workspace, options);
  switch (operation) {
    case Operation::Read: run.result = engine.read(); break;
    case Operation::Write: run.result = engine.write(); break;
    case Operation::Clear: run.result = engine.clear(); break;
  }
  EcrClosePort(1);
  resetLinkState();
  return run;
}

class LineFaultMatrix : public testing::TestWithParam<std::tuple<Operation, ErrorDialogAnswer>> {
 protected:
  static void SetUpTestSuite() { setenv("KS740_PORTS", "/dev/register-in-process", 1); }
  static void TearDownTestSuite() { unsetenv("KS740_PORTS"); }
};

TEST_P(LineFaultMatrix, SilenceAtEveryByteLosesNothing) {
  const auto [operation, answer] = GetParam();
  const long whole = runOperation(operation, -1, answer).peer->sent;
  ASSERT_GT(whole, 0);
  for (long budget = 0; budget <= whole; ++budget) {
    SCOPED_TRACE(std::string(nameOf(operation)) + ", register silent after " + std::to_string(budget) + " of " +
                 std::to_string(whole) + " bytes");
    const OperationRun run = runOperation(operation, budget, answer);
    const bool complete = budget == whole;

    // How it ends.
    if (complete) {
      EXPECT_EQ(run.result.outcome, TransferOutcome::Completed);
    } else if (operation == Operation::Clear || answer == ErrorDialogAnswer::Skip) {
      EXPECT_EQ(run.result.outcome, TransferOutcome::CompletedWithGaps);
      EXPECT_FALSE(run.result.givenUp.empty());
    } else {
      EXPECT_EQ(run.result.outcome, TransferOutcome::Aborted);
    }

    // Old or new, whole, and new only up to where the line fell silent.
    bool stillNew = true;
    for (int n = 1; n <= kRecords; ++n) {
      SCOPED_TRACE("record " + std::to_string(n));
      bool isNew = false;
      if (operation == Operation::Read) {
        const auto row = run.workspace.record(kPage, n);
        isNew = row == gridOf(seededRecord(n));
        EXPECT_TRUE(isNew || row == oldRow(n));
      } else {
        const std::string& stored = run.peer->tables.record(kTable, n);
        const std::string expectedNew =
            operation == Operation::Write ? gridRecordText(kPage, newRow(n)).text
                                          : defaultRecordText(kPage, n, initialOperatorPasswords());
        isNew = stored == expectedNew;
        EXPECT_TRUE(isNew || stored == seededRecord(n)) << stored;
        // A record not given up has been transferred.
        const auto& givenUp = run.result.givenUp;
        if (std::find(givenUp.begin(), givenUp.end(), n) == givenUp.end() &&
            run.result.outcome != TransferOutcome::Aborted) {
          EXPECT_TRUE(isNew);
        }
      }
      if (complete) {
        EXPECT_TRUE(isNew);
      }
      EXPECT_TRUE(stillNew || !isNew) << "a record after one that failed was transferred";
      stillNew = stillNew && isNew;
    }
    EXPECT_EQ(run.peer->openLines, 0) << "a port was left open";
    EXPECT_LE(run.peer->mostOpenLines, 1);
  }
}

// Found by fuzzing the link: a reply holding a NUL byte was taken as a record
// ending there, and its remaining fields were dropped without a word.
TEST(LineFaults, ReplyHoldingANulIsAFailedAttempt) {
  setenv("KS740_PORTS", "/dev/register-in-process", 1);
  auto peer = std::make_shared<test::RegisterPeer>();
  ASSERT_TRUE(peer->tables.store(kTable, 2, std::string("1;1;ab\0cd;0;0;", 14)));
  test::connectLinkTo(peer);
  TableWorkspace workspace;
  for (int f = 1; f <= 5; ++f) workspace.setText(kPage, 2, f, oldRow(2)[size_t(f - 1)]);
  TransferState state;
  ScriptedFrontEnd frontEnd(state);
  frontEnd.page = kPage;
  frontEnd.dialogAnswers = {ErrorDialogAnswer::Skip};
  ASSERT_GE(EcrOpenPort(1, 115200), 0);
  state.ecrNumber = 1;
  const TransferResult result = TransferEngine(state, frontEnd, workspace).read();
  EcrClosePort(1);
  resetLinkState();
  unsetenv("KS740_PORTS");
  EXPECT_EQ(result.outcome, TransferOutcome::CompletedWithGaps);
  EXPECT_EQ(result.givenUp, std::vector<int>{2});
  EXPECT_EQ(workspace.record(kPage, 2), oldRow(2));
  EXPECT_EQ(frontEnd.errorDialogs, 1);
}

INSTANTIATE_TEST_SUITE_P(
    ReadWriteClear, LineFaultMatrix,
    testing::Values(std::make_tuple(Operation::Read, ErrorDialogAnswer::Abort),
                    std::make_tuple(Operation::Read, ErrorDialogAnswer::Skip),
                    std::make_tuple(Operation::Write, ErrorDialogAnswer::Abort),
                    std::make_tuple(Operation::Write, ErrorDialogAnswer::Skip),
                    std::make_tuple(Operation::Clear, ErrorDialogAnswer::Abort)),
    [](const auto& info) {
      return std::string(nameOf(std::get<0>(info.param))) +
             (std::get<1>(info.param) == ErrorDialogAnswer::Abort ? "_ending" : "_skipping");
    });

}  // namespace
}  // namespace ks

// A model check of the transfers: seeded random sequences of reads, writes
// and writes of only the changed records, over coding intervals with other
// device records, stopped at random and with a record the register always
// refuses (skipped), against the simulated register. After every step what
// the engine says it read or wrote must be what the register and the grid
// hold, and its copy of the register must be the register's own bytes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <map>
#include <memory>
#include <random>

#include "codec/RecordDecoding.h"
#include "codec/RecordEncoding.h"
#include "link/Ecr.h"
#include "link/LinkTesting.h"
#include "tests/support/SimProcess.h"
#include "tests/transfer/ScriptedFrontEnd.h"
#include "transfer/RecordRead.h"
#include "transfer/TransferEngine.h"

namespace ks {
namespace {

constexpr int kArticles = 0;
// The register refuses this record every time; the operator skips it.
constexpr int kRefusedRecord = 7;
// Rows 1 to kRows go to device records 1 to kRecords.
constexpr int kRows = 16, kRecords = 24;

class TransferModel {
 public:
  explicit TransferModel(unsigned seed) : random_(seed) {
    sim_ = std::make_unique<SimProcess>(
        std::vector<std::string>{"--error-record", "0:" + std::to_string(kRefusedRecord)});
    qputenv("KS740_PORTS", QByteArray::fromStdString(sim_->linkPath()));
    setStopWait([](std::chrono::milliseconds) {});
    EXPECT_GE(EcrOpenPort(1, 115200), 0);
    state_.ecrNumber = 1;
    // Records as a register may hold them: short, empty, written otherwise.
    EXPECT_GE(EcrWriteRecord(1, 0, 3, "3;Short;", 0), 0);
    EXPECT_GE(EcrWriteRecord(1, 0, 4, "", 0), 0);
    EXPECT_GE(EcrWriteRecord(1, 0, 5, "5;Price;12.5;2;;;;;;0;", 0), 0);
    frontEnd_.page = kArticles;
  }
  ~TransferModel() {
    EcrClosePort(1);
    resetLinkState();
    qunsetenv("KS740_PORTS");
  }

  // One random operation and the check after it; a text naming the step
  // and what was found when the check fails, empty when it holds.
  std::string step() {
    const int first = pick(1, kRows), last = pick(first, kRows);
    const int deviceFirst = pick(1, kRecords - (last - first));
    frontEnd_.interval = {true, std::to_string(first), std::to_string(last), std::to_string(deviceFirst)};
    frontEnd_.stopAtPass = pick(0, 3) == 0 ? pick(1, last - first + 2) : 0;
    frontEnd_.passes = 0;
    frontEnd_.dialogAnswers.assign(8, ErrorDialogAnswer::Skip);
    const TransferRange range{first, last, deviceFirst};
    const std::map<int, std::string> before = sim_->storedRecords(0);
    const int kind = pick(0, 3);
    if (kind == 0) return checkRead(range, engine().read(), before);
    if (kind == 1) edit();
    frontEnd_.onlyChanged = kind == 3;
    // Rows of which nothing is known: never read or written, not edited.
    std::vector<bool> unknown(kRecords + 1, false);
    for (int row = first; row <= last; ++row) {
      const int record = range.deviceRecordOf(row);
      unknown[size_t(record)] = !copy_.find(kArticles, record) && !workspace_.isRecordChanged(kArticles, row);
    }
    const TransferResult result = engine().write();
    if (frontEnd_.onlyChanged)
      for (int record : result.transferred)
        if (unknown[size_t(record)])
          return "only the changed records, yet record " + std::to_string(record) + " was sent, of which nothing "
                 "was known";
    return checkWrite(range, result, before);
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  TransferEngine engine() {
    TransferEngineOptions options;
    options.copy = &copy_;
    return TransferEngine(state_, frontEnd_, workspace_, options);
  }

  // Edits a few cells with texts the encoder changes or keeps.
  void edit() {
    static const char* const names[] = {"", "Bread", "Name of exactly 22 chr", "A name far longer than its field"};
    static const char* const prices[] = {"", "1.5", "1.50", "2.555", "7"};
    for (int n = pick(1, 3); n > 0; --n) {
      const int row = pick(1, kRows);
      workspace_.setText(kArticles, row, 1, std::to_string(pick(1, 99)));
      workspace_.setText(kArticles, row, 2, names[pick(0, 3)]);
      workspace_.setText(kArticles, row, 3, prices[pick(0, 4)]);
    }
  }

  // The copy holds the register's own bytes for every record it knows.
  std::string checkCopy(const std::map<int, std::string>& stored) const {
    for (int record = 1; record <= kRecords; ++record)
      if (const std::string* held = copy_.find(kArticles, record); held && *held != stored.at(record))
        return "copy of record " + std::to_string(record) + " is '" + *held + "', the register holds '" +
               stored.at(record) + "'";
    return {};
  }

  std::string checkRead(const TransferRange& range, const TransferResult& result,
                        const std::map<int, std::string>& before) {
    const std::map<int, std::string> stored = sim_->storedRecords(0);
    if (stored != before) return "a read changed the register";
    for (int record : result.transferred) {
      TableWorkspace expected;
      const std::string reply = readReplyHeader(0, record) + stored.at(record);
      replaceRecordWithRead(expected, kArticles, 1, decodeGridRecord(kArticles, reply).fields);
      const int row = range.firstRow + (record - range.firstDeviceRecord);
      if (workspace_.record(kArticles, row) != expected.record(kArticles, 1))
        return "read record " + std::to_string(record) + " into row " + std::to_string(row) +
               ", which does not show it";
    }
    return checkCopy(stored);
  }

  std::string checkWrite(const TransferRange& range, const TransferResult& result,
                         const std::map<int, std::string>& before) {
    const std::map<int, std::string> stored = sim_->storedRecords(0);
    std::vector<bool> written(kRecords + 1, false);
    for (int record : result.transferred) written[size_t(record)] = true;
    for (int record = 1; record <= kRecords; ++record) {
      const int row = range.firstRow + (record - range.firstDeviceRecord);
      const bool inRange = row >= range.firstRow && row <= range.lastRow;
      if (written[size_t(record)]) {
        const std::string sent = gridRecordText(kArticles, workspace_.record(kArticles, row)).text;
        if (!inRange || stored.at(record) != sent)
          return "said it wrote record " + std::to_string(record) + ", which holds '" + stored.at(record) +
                 "', not '" + sent + "'";
      } else if (stored.at(record) != before.at(record)) {
        return "record " + std::to_string(record) + " changed although the write did not say it wrote it";
      }
    }
    return checkCopy(stored);
  }

  std::mt19937 random_;
  std::unique_ptr<SimProcess> sim_;
  TransferState state_;
  ScriptedFrontEnd frontEnd_{state_};
  TableWorkspace workspace_;
  RegisterCopy copy_;
};

TEST(TransferModel, WhatTheEngineSaysIsWhatTheRegisterAndTheGridHold) {
  for (unsigned seed : {1u, 2u, 3u}) {
    TransferModel model(seed);
    for (int step = 1; step <= 40; ++step) {
      const std::string fault = model.step();
      ASSERT_TRUE(fault.empty()) << "seed " << seed << ", step " << step << ": " << fault;
    }
  }
}

}  // namespace
}  // namespace ks

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

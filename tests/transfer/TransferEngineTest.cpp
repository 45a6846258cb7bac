// The engine's steps against the simulated register, with a scripted operator:
// the error dialog's answers, the port resets, incorrect data, the clear's
// refused records and pauses, and the refusals that leave the register alone.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "codec/DefaultRecords.h"
#include "link/Ecr.h"
#include "link/LinkTesting.h"
#include "tests/support/SimProcess.h"
#include "tests/transfer/ScriptedFrontEnd.h"
#include "transfer/TransferEngine.h"
#include "transfer/TransferMessages.h"
#include "workspace/Cp1251.h"

namespace ks {
namespace {

using namespace std::chrono_literals;

constexpr int kOperators = 1, kPayments = 2, kDepartments = 3, kRegister = 5, kReceipt = 6, kService = 7;

// Release sequences (0x13 0x13) the tool sent: one per record read, two per
// write that ends in an error reply, one per port close and one per EcrStop.
int releasesSent(const Trace& trace) {
  const Bytes bytes = sentBytes(trace);
  int count = 0;
  for (size_t i = 0; i + 1 < bytes.size(); ++i)
    if (bytes[i] == 0x13 && bytes[i + 1] == 0x13) ++count, ++i;
  return count;
}

// Request frames the tool sent: LF, then R or W.
int requestsSent(const Trace& trace) {
  const Bytes bytes = sentBytes(trace);
  int count = 0;
  for (size_t i = 0; i + 1 < bytes.size(); ++i)
    if (bytes[i] == 0x0A && (bytes[i + 1] == 'R' || bytes[i + 1] == 'W')) ++count;
  return count;
}

class TransferEngineTest : public testing::Test {
 protected:
  // Starts a register with `options`, connects to it as COM1 at 115200, and
  // starts the operator's side afresh on `page`.
  void connect(int page, std::vector<std::string> options = {}) {
    disconnect();
    state_ = TransferState{};
    workspace_ = TableWorkspace{};
    frontEnd_ = ScriptedFrontEnd(state_);
    frontEnd_.page = page;
    copy_.forgetAll();
    pauses_.clear();
    sim_ = std::make_unique<SimProcess>(std::move(options));
    qputenv("KS740_PORTS", QByteArray::fromStdString(sim_->linkPath()));
    setStopWait([](std::chrono::milliseconds) {});
    ASSERT_GE(EcrOpenPort(1, 115200), 0);
    state_.ecrNumber = 1;
    sim_->clearTrace();
  }
  void disconnect() {
    if (!sim_) return;
    EcrClosePort(1);
    resetLinkState();
    qunsetenv("KS740_PORTS");
    sim_.reset();
  }
  void TearDown() override { disconnect(); }

  TransferEngine engine() {
    TransferEngineOptions options;
    options.pause = [this](std::chrono::milliseconds pause) { pauses_.push_back(pause); };
    options.passwords = [this] { return passwords_; };
    options.copy = &copy_;
    return TransferEngine(state_, frontEnd_, workspace_, options);
  }

  // Stores `text` as records first..last of `table` directly, then forgets
  // the trace, so that a test starts from a register that is not fresh.
  void seed(int table, int first, int last, const std::string& text) {
    for (int record = first; record <= last; ++record)
      ASSERT_GE(EcrWriteRecord(1, table, record, text.c_str(), 0), 0);
    sim_->clearTrace();
  }

  std::string message(size_t i) const {
    return i < frontEnd_.messages.size() ? frontEnd_.messages[i].second : "(none)";
  }

  std::unique_ptr<SimProcess> sim_;
  TransferState state_;
  ScriptedFrontEnd frontEnd_{state_};
  TableWorkspace workspace_;
  std::vector<std::chrono::milliseconds> pauses_;
  OperatorPasswords passwords_ = initialOperatorPasswords();
  RegisterCopy copy_;
};

// Record 2 of the operators table fails every time: the dialog's answers in
// turn. Ten calls per series; a reset closes the port (one more release).
TEST_F(TransferEngineTest, ErrorDialogAnswersAfterTenFailedReads) {
  struct Case {
    const char* name;
    std::vector<ErrorDialogAnswer> answers;
    int dialogs;
    int resets;
    bool rowsAfterRead;
    TransferOutcome outcome;
  };
  const Case cases[] = {
      {"skip", {ErrorDialogAnswer::Skip}, 1, 1, true, TransferOutcome::CompletedWithGaps},
      {"retry, then skip", {ErrorDialogAnswer::Retry, ErrorDialogAnswer::Skip}, 2, 2, true, TransferOutcome::CompletedWithGaps},
      {"close box", {ErrorDialogAnswer::CloseBox}, 1, 0, true, TransferOutcome::CompletedWithGaps},
      {"end the operation", {ErrorDialogAnswer::Abort}, 1, 0, false, TransferOutcome::Aborted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    connect(kOperators, {"--error-record", "3:2"});
    workspace_.setText(kOperators, 2, 2, "old");
    frontEnd_.dialogAnswers.assign(c.answers.begin(), c.answers.end());

    const TransferResult result = engine().read();
    sim_->sync();

    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.givenUp, std::vector<int>{2});
    EXPECT_EQ(frontEnd_.errorDialogs, c.dialogs);
    EXPECT_FALSE(state_.skipRequested || state_.retryRequested || state_.abortRequested);
    const int readsMade = (c.rowsAfterRead ? 19 : 1) + 10 * c.dialogs;
    EXPECT_EQ(releasesSent(sim_->trace()), readsMade + c.resets);
    EXPECT_EQ(workspace_.text(kOperators, 2, 2), "old");
    EXPECT_EQ(workspace_.text(kOperators, 1, 2), cp1251("Оператор1"));
    EXPECT_EQ(workspace_.text(kOperators, 20, 2), c.rowsAfterRead ? cp1251("Оператор20") : "");
    // A read that skipped a record does not say it ended well.
    EXPECT_EQ(message(0), c.rowsAfterRead ? "Операция завершена с ошибками.\nНе прочитано записей: 1 (2)"
                                          : messages::kAborted);
    EXPECT_EQ(frontEnd_.failures.front(), (RecordFailure{2, FailureCause::ErrorReply}));
    EXPECT_TRUE(workspace_.isChanged(kOperators)) << "the row given up keeps its edit";
    workspace_.setText(kOperators, 2, 2, "");
    EXPECT_FALSE(workspace_.isChanged(kOperators)) << "the rows read are kept as read";
  }
}

// A Stop that comes while a record's tries run (here: during try 3 of record
// 2) ends them after that try, without the error dialog; the tries before it
// were announced.
TEST_F(TransferEngineTest, StopDuringTheTriesEndsThemAfterTheCurrentOne) {
  // Record 1, then the tries at record 2, each of ten error replies. A Stop
  // that comes while the third try is announced (during the pause before it)
  // ends the tries there: the third is never made.
  const struct {
    const char* name;
    TransferResult (TransferEngine::*operation)();
    int requests;
  } cases[] = {{"read", &TransferEngine::read, 1 + 2 * 10},
               {"write", &TransferEngine::write, 1 + 2 * 10},
               {"clear", &TransferEngine::clear, 1 + 2 * 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    connect(kOperators, {"--error-record", "3:2"});
    frontEnd_.onRetry = [this](int attempt) {
      if (attempt == 3) state_.abortRequested = true;
    };
    TransferEngine run = engine();
    const TransferResult result = (run.*c.operation)();
    sim_->sync();

    EXPECT_EQ(result.outcome, TransferOutcome::Aborted);
    EXPECT_EQ(frontEnd_.errorDialogs, 0);
    const std::vector<std::pair<RecordFailure, int>> retries = {{{2, FailureCause::ErrorReply}, 2},
                                                                 {{2, FailureCause::ErrorReply}, 3}};
    EXPECT_EQ(frontEnd_.retries, retries);
    EXPECT_EQ(requestsSent(sim_->trace()), c.requests);
    EXPECT_EQ(frontEnd_.retryClears, 2) << "once per record";
    EXPECT_FALSE(state_.abortRequested);
  }
}

TEST_F(TransferEngineTest, AWriteThatSkippedRecordsEndsWithTheirNumbers) {
  connect(kDepartments, {"--error-record", "10:3", "--error-record", "10:17"});
  frontEnd_.dialogAnswers = {ErrorDialogAnswer::Skip, ErrorDialogAnswer::Skip};
  const TransferResult result = engine().write();
  EXPECT_EQ(result.outcome, TransferOutcome::CompletedWithGaps);
  EXPECT_EQ(message(0), "Операция завершена с ошибками.\nНе записано записей: 2 (3, 17)");
  EXPECT_EQ(messages::transferEnd(TransferKind::Write, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
            "Операция завершена с ошибками.\nНе записано записей: 11 (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, …)");
}

// The register's adapter is pulled after record 4 (the simulator hangs up
// and its link goes). Each operation learns it at record 5 from the system,
// without ten calls of five tries, and the port cannot be opened again: one
// message names the device and the record, and the connection is over.
TEST_F(TransferEngineTest, APulledAdapterEndsTheTransferWithOneMessage) {
  struct Case {
    const char* name;
    TransferResult (TransferEngine::*operation)();
    TransferKind kind;
    int dialogs;
    ErrorDialogAnswer answer;
  };
  const Case cases[] = {{"read", &TransferEngine::read, TransferKind::Read, 1, ErrorDialogAnswer::Skip},
                        {"write", &TransferEngine::write, TransferKind::Write, 1, ErrorDialogAnswer::Skip},
                        {"clear", &TransferEngine::clear, TransferKind::Clear, 0, ErrorDialogAnswer::Skip}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    connect(kDepartments, {"--hangup-after", "4"});
    frontEnd_.dialogAnswers = {c.answer};
    TransferEngine run = engine();
    const TransferResult result = (run.*c.operation)();

    EXPECT_EQ(result.outcome, TransferOutcome::DeviceLost);
    ASSERT_TRUE(result.lost);
    EXPECT_EQ(result.lost->record, 5);
    EXPECT_EQ(result.lastRecordDone, 4);
    EXPECT_EQ(frontEnd_.errorDialogs, c.dialogs);
    if (c.dialogs) {
      EXPECT_EQ(frontEnd_.failures.front(), (RecordFailure{5, FailureCause::PortGone}));
    }
    EXPECT_TRUE(pauses_.empty());
    ASSERT_EQ(frontEnd_.messages.size(), 1u);
    EXPECT_EQ(message(0), messages::connectionLost(c.kind, 5, 4, result.lost->reason));
    EXPECT_NE(result.lost->reason.find(sim_->linkPath()), std::string::npos) << result.lost->reason;
    EXPECT_EQ(frontEnd_.lostConnections, std::vector<std::string>{result.lost->reason});
    EXPECT_EQ(state_.ecrNumber, -1);
    // Read, write and clear stay off: there is no register to talk to.
    for (const auto& [control, on] : frontEnd_.controlChanges)
      EXPECT_FALSE(on && (control == TransferControl::Read || control == TransferControl::Write ||
                          control == TransferControl::Clear));
    EXPECT_EQ(frontEnd_.counterTexts.at(3), "00004");
  }
}

// The dialog for a device that is gone, closed or ended: the transfer ends
// there, the dialog does not come back for each of the records after it, and
// the end says the line was lost and how many records were done, not what a
// Stop says.
TEST_F(TransferEngineTest, ClosingTheDialogOfAGoneDeviceEndsTheTransfer) {
  const std::pair<TransferResult (TransferEngine::*)(), TransferKind> operations[] = {
      {&TransferEngine::read, TransferKind::Read}, {&TransferEngine::write, TransferKind::Write}};
  for (ErrorDialogAnswer answer : {ErrorDialogAnswer::CloseBox, ErrorDialogAnswer::Abort}) {
    for (const auto& [operation, kind] : operations) {
      connect(kDepartments, {"--hangup-after", "4"});
      frontEnd_.dialogAnswers = {answer};
      TransferEngine run = engine();
      const TransferResult result = (run.*operation)();
      EXPECT_EQ(result.outcome, TransferOutcome::DeviceLost);
      EXPECT_EQ(frontEnd_.errorDialogs, 1);
      EXPECT_EQ(result.lastRecordDone, 4);
      ASSERT_TRUE(result.lost);
      EXPECT_EQ(message(0), messages::connectionLost(kind, 5, 4, result.lost->reason));
      EXPECT_EQ(EcrDeviceLost(), 1);
    }
  }
}

// Each record written is kept as written; a record given up stays changed.
TEST_F(TransferEngineTest, AWriteKeepsTheRecordsItWrote) {
  connect(kDepartments, {"--error-record", "10:3"});
  workspace_.setText(kDepartments, 1, 1, cp1251("Хліб"));
  workspace_.setText(kDepartments, 3, 1, cp1251("Овочі"));
  frontEnd_.dialogAnswers = {ErrorDialogAnswer::Skip};
  engine().write();
  EXPECT_TRUE(workspace_.isChanged(kDepartments));
  workspace_.setText(kDepartments, 3, 1, "");
  EXPECT_FALSE(workspace_.isChanged(kDepartments));
}

TEST_F(TransferEngineTest, RetryStartsAFreshSeriesThatCanSucceed) {
  // One read call meets ten error replies: a hundred fail the first series.
  connect(kReceipt, {"--error-replies", "100"});
  frontEnd_.dialogAnswers = {ErrorDialogAnswer::Retry};
  const TransferResult result = engine().read();
  sim_->sync();
  EXPECT_EQ(result.outcome, TransferOutcome::Completed);
  EXPECT_EQ(frontEnd_.errorDialogs, 1);
  EXPECT_EQ(releasesSent(sim_->trace()), 11 + 1);
  EXPECT_FALSE(workspace_.text(kReceipt, 1, 1).empty());
  EXPECT_EQ(message(0), messages::kParameterPageDone);
  // A parameter page read has no transferring phase of its own: nothing is
  // disabled, only the end step enables.
  for (const auto& [control, on] : frontEnd_.controlChanges)
    EXPECT_TRUE(on || control == TransferControl::Stop) << int(control);
}

// A skipped write on the service parameters page also releases the register
// with EcrStop after the port reset; on any other page it does not. The
// handler then ends without a message.
TEST_F(TransferEngineTest, SkippedParameterWriteResetsThePortAndReleasesOnTheServicePage) {
  struct Case {
    int page;
    const char* errorRecord;
    int releases;
  };
  // Each failed write sends its own release and one more: 20, then the reset.
  for (const Case& c : {Case{kService, "8:1", 20 + 1 + 1}, Case{kRegister, "2:1", 20 + 1}}) {
    SCOPED_TRACE(c.page);
    connect(c.page, {"--error-record", c.errorRecord});
    // "1" is one of every box's values: the write's check lets the page go.
    for (int field = 1; field <= workspace_.table(c.page).fields(); ++field) workspace_.setText(c.page, 1, field, "1");
    frontEnd_.dialogAnswers = {ErrorDialogAnswer::Skip};
    const TransferResult result = engine().write();
    sim_->sync();
    EXPECT_EQ(result.outcome, TransferOutcome::GivenUp);
    EXPECT_EQ(releasesSent(sim_->trace()), c.releases);
    EXPECT_TRUE(frontEnd_.messages.empty());
    EXPECT_TRUE(frontEnd_.controlChanges.empty());
  }
}

TEST_F(TransferEngineTest, IncorrectDataKeepsTheColumnsBeforeItAndEndsTheRead) {
  connect(kOperators, {"--extra-fields", "1"});
  workspace_.setText(kOperators, 2, 1, "kept");
  const TransferResult result = engine().read();
  EXPECT_EQ(result.outcome, TransferOutcome::Aborted);
  EXPECT_EQ(workspace_.text(kOperators, 1, 2), cp1251("Оператор1"));
  EXPECT_EQ(workspace_.text(kOperators, 2, 1), "kept");
  ASSERT_EQ(frontEnd_.messages.size(), 2u);
  EXPECT_EQ(frontEnd_.messages[0], std::make_pair(MessageKind::Plain, std::string(messages::kIncorrectData)));
  EXPECT_EQ(frontEnd_.messages[1], std::make_pair(MessageKind::Captioned, std::string(messages::kAborted)));
  EXPECT_EQ(frontEnd_.repaints, 0);
  EXPECT_FALSE(state_.abortRequested);
}

// A parameter page takes its boxes from a reply with fields beyond its
// layout; the end message names the record whose rest could not be kept.
TEST_F(TransferEngineTest, AReplyWithMoreFieldsThanTheLayoutIsNamedAtTheEnd) {
  connect(kReceipt, {"--extra-fields", "1"});
  const TransferResult result = engine().read();
  EXPECT_EQ(result.outcome, TransferOutcome::Completed);
  EXPECT_EQ(result.moreFields, std::vector<int>{1});
  EXPECT_FALSE(workspace_.text(kReceipt, 1, 8).empty());
  EXPECT_EQ(message(0), std::string(messages::kParameterPageDone) +
                            "\nЗаписи, в которых ЭККА прислала больше полей, чем в таблице (лишние поля не "
                            "сохранены): 1 (1)");
}

// The register refuses record 3 every time: ten attempts with nine pauses of
// a second, no dialog, and the clear goes on; its end says what was missed.
TEST_F(TransferEngineTest, ClearGoesPastARefusedRecordAndSaysWhichWasNotCleared) {
  connect(kDepartments, {"--error-record", "10:3"});
  seed(10, 2, 2, "x;");
  seed(10, 4, 4, "x;");
  const TransferResult result = engine().clear();
  EXPECT_EQ(pauses_, std::vector<std::chrono::milliseconds>(9, 1000ms));
  EXPECT_EQ(frontEnd_.errorDialogs, 0);
  EXPECT_EQ(result.outcome, TransferOutcome::CompletedWithGaps);
  EXPECT_EQ(result.givenUp, std::vector<int>{3});
  EXPECT_EQ(message(0), "Операция завершена с ошибками.\nНе очищено записей: 1 (3)");
  EXPECT_NE(message(0).find("3"), std::string::npos);
  const auto stored = sim_->storedRecords(10);
  EXPECT_EQ(stored.at(2), cp1251("Відділ 2;"));
  EXPECT_EQ(stored.at(4), cp1251("Відділ 4;"));
  EXPECT_EQ(frontEnd_.counterTexts.at(19), "00020");
}

// A parameter-page read ended with "Завершить операцию" leaves the flag
// raised; the clear that follows lowers it and runs to the end.
TEST_F(TransferEngineTest, ALeftoverAbortFlagDoesNotEndAClear) {
  connect(kReceipt, {"--error-record", "5:1"});
  frontEnd_.dialogAnswers = {ErrorDialogAnswer::Abort};
  EXPECT_EQ(engine().read().outcome, TransferOutcome::GivenUp);
  EXPECT_TRUE(state_.abortRequested);
  frontEnd_.page = kPayments;
  const TransferResult result = engine().clear();
  EXPECT_EQ(result.outcome, TransferOutcome::Completed);
  EXPECT_EQ(frontEnd_.messages.back().second, messages::kDone);
  EXPECT_EQ(frontEnd_.counterTexts.size(), 5u + 1);
}

TEST_F(TransferEngineTest, ClearOfOperatorsWritesThePasswordSetting) {
  connect(kOperators);
  passwords_[0] = "42";
  EXPECT_EQ(engine().clear().outcome, TransferOutcome::Completed);
  EXPECT_EQ(sim_->storedRecords(3).at(1), cp1251("42;Оператор1;0;"));
  EXPECT_EQ(sim_->storedRecords(3).at(20), cp1251("20;Оператор20;0;"));
}

TEST_F(TransferEngineTest, AnInvalidPasswordSettingStopsTheClearBeforeAnythingIsSent) {
  connect(kOperators);
  TransferEngineOptions options;
  options.passwords = []() -> OperatorPasswords {
    throw InvalidOperatorPassword({PasswordSettingProblem::Kind::NotAPassword, 5, 4}, "/x/ks740cfg.conf");
  };
  const TransferResult result = TransferEngine(state_, frontEnd_, workspace_, options).clear();
  sim_->sync();
  EXPECT_EQ(result.outcome, TransferOutcome::BadSetting);
  EXPECT_TRUE(sentBytes(sim_->trace()).empty());
  EXPECT_TRUE(frontEnd_.controlChanges.empty());
  EXPECT_NE(message(0).find("/x/ks740cfg.conf"), std::string::npos);
  EXPECT_NE(message(0).find("строка 5"), std::string::npos) << message(0);
}

TEST_F(TransferEngineTest, ClearOfAParameterPageNamesItAndWritesNothing) {
  connect(kRegister);
  EXPECT_EQ(engine().clear().outcome, TransferOutcome::Completed);
  sim_->sync();
  EXPECT_EQ(frontEnd_.confirmations,
            std::vector<std::string>{"Таблица \"Параметры кассы\"  в ЭККА будет перезаписана. Продолжить ?"});
  EXPECT_EQ(message(0), messages::kDone);
  EXPECT_TRUE(sentBytes(sim_->trace()).empty());
  EXPECT_EQ(frontEnd_.passes, 1);
}

// A read stopped after record 5, two edits: "only changed" sends the two
// edits and none of the rows that were never read, and says so before and
// after; a full write warns that those rows overwrite the register's records.
TEST_F(TransferEngineTest, OnlyChangedAfterAStoppedReadSendsOnlyTheEdits) {
  connect(kOperators);
  // (Names that fit their field: a fresh register's are a character longer,
  // and every row read of them counts as changed.)
  seed(3, 1, 20, "7;Op;0;");
  frontEnd_.stopAtPass = 6;
  EXPECT_EQ(engine().read().outcome, TransferOutcome::Aborted);
  workspace_.setText(kOperators, 1, 2, "Anna");
  workspace_.setText(kOperators, 12, 2, "Olena");
  frontEnd_.stopAtPass = 0;
  frontEnd_.onlyChanged = true;
  sim_->clearTrace();
  const TransferResult result = engine().write();
  sim_->sync();
  EXPECT_EQ(result.outcome, TransferOutcome::Completed);
  EXPECT_EQ(writeRequests(sim_->trace(), 3), (std::vector<int>{1, 12}));
  EXPECT_EQ(result.unchanged, 4);
  EXPECT_EQ(result.notKnown, 14);
  EXPECT_EQ(frontEnd_.confirmations.back(), messages::overwriteConfirmation(kOperators) +
                                                "\nБудет записано записей: 2.\nНе прочитано из ЭККА и не будет "
                                                "отправлено: 14.");
  EXPECT_EQ(message(1), std::string(messages::kDone) +
                            "\nЗаписано изменённых записей: 2, без изменений: 4, не прочитано из ЭККА, не "
                            "отправлено: 14");
  EXPECT_EQ(sim_->storedRecords(3).at(20), "7;Op;0;");

  frontEnd_.onlyChanged = false;
  frontEnd_.confirmAnswer = false;
  engine().write();
  EXPECT_EQ(frontEnd_.confirmations.back(), messages::overwriteConfirmation(kOperators) +
                                                "\nБудет записано записей: 20.\nСтрок, не прочитанных из ЭККА: 14. "
                                                "Они будут записаны поверх записей ЭККА.");
}

// A record read replaces its whole row: a short record empties the columns
// it did not carry, a record of the header fields only empties the row. The
// copy holds the register's own bytes, so both count as changed after.
TEST_F(TransferEngineTest, ARecordReadReplacesItsWholeRowAndItsCopyIsTheReply) {
  connect(kOperators);
  seed(3, 1, 20, "7;Op;0;");
  seed(3, 2, 2, "55;");
  seed(3, 3, 3, "");
  for (int row : {2, 3})
    for (int field = 1; field <= 3; ++field) workspace_.setText(kOperators, row, field, "old");
  EXPECT_EQ(engine().read().outcome, TransferOutcome::Completed);
  EXPECT_EQ(workspace_.record(kOperators, 2), (std::vector<std::string>{"55", "", ""}));
  EXPECT_EQ(workspace_.record(kOperators, 3), (std::vector<std::string>{"", "", ""}));

  frontEnd_.onlyChanged = true;
  sim_->clearTrace();
  const TransferResult result = engine().write();
  sim_->sync();
  EXPECT_EQ(writeRequests(sim_->trace(), 3), (std::vector<int>{2, 3}));
  EXPECT_EQ(result.unchanged, 18);
  EXPECT_EQ(sim_->storedRecords(3).at(2), "55;;;");
}

// A read reply's fields replace the parameter page's boxes the same way.
TEST_F(TransferEngineTest, AParameterRecordReadReplacesEveryBox) {
  connect(kReceipt);
  seed(5, 1, 1, "1;2;");
  for (int field = 1; field <= 8; ++field) workspace_.setText(kReceipt, 1, field, "9");
  EXPECT_EQ(engine().read().outcome, TransferOutcome::Completed);
  EXPECT_EQ(workspace_.record(kReceipt, 1), (std::vector<std::string>{"1", "2", "", "", "", "", "", ""}));
}

// A parameter page is checked box by box before it is sent, as grid cells
// are: every box that is not one of its values is listed, nothing is sent.
TEST_F(TransferEngineTest, AParameterPageWithBadBoxesSendsNothingAndListsThem) {
  connect(kRegister);
  const std::vector<std::string> boxes = {"12a", "0", "1", "250", "1", "0", "0", "9", "8", "10000"};
  for (size_t i = 0; i < boxes.size(); ++i) workspace_.setText(kRegister, 1, int(i) + 1, boxes[i]);
  const TransferResult result = engine().write();
  sim_->sync();
  EXPECT_EQ(result.outcome, TransferOutcome::UnencodableRecord);
  ASSERT_EQ(frontEnd_.problems.size(), 2u);
  EXPECT_EQ(frontEnd_.problems[0].field, 1);
  EXPECT_EQ(frontEnd_.problems[1].field, 8);
  EXPECT_EQ(frontEnd_.problems[1].allowed, "0, 1, 4, 5");
  EXPECT_TRUE(sentBytes(sim_->trace()).empty());
  workspace_.setText(kRegister, 1, 1, " 12 ");
  workspace_.setText(kRegister, 1, 8, "4");
  EXPECT_EQ(engine().write().outcome, TransferOutcome::Completed);
}

// A text longer than its field is written cut only when the operator says
// so, after a list of such fields.
TEST_F(TransferEngineTest, AWriteThatWouldCutTextsAsksFirst) {
  connect(kDepartments);
  workspace_.setText(kDepartments, 4, 1, std::string(30, 'N'));
  frontEnd_.confirmAnswer = false;
  EXPECT_EQ(engine().write().outcome, TransferOutcome::Declined);
  sim_->sync();
  EXPECT_TRUE(sentBytes(sim_->trace()).empty());
  ASSERT_EQ(frontEnd_.confirmations.size(), 1u);
  EXPECT_NE(frontEnd_.confirmations[0].find("Строка 4, столбец «Название отдела (22 символа)»: 30 знаков, в ЭККА — "
                                            "первые 22."),
            std::string::npos)
      << frontEnd_.confirmations[0];
  frontEnd_.confirmAnswer = true;
  EXPECT_EQ(engine().write().outcome, TransferOutcome::Completed);
  EXPECT_EQ(sim_->storedRecords(10).at(4), std::string(22, 'N') + ";");

  // A price with a third decimal is rounded only on the operator's word too.
  connect(0);
  frontEnd_.interval = {true, "6", "6", "6"};
  workspace_.setText(0, 6, 3, "12.555");
  frontEnd_.confirmAnswer = false;
  EXPECT_EQ(engine().write().outcome, TransferOutcome::Declined);
  ASSERT_EQ(frontEnd_.confirmations.size(), 1u);
  EXPECT_NE(frontEnd_.confirmations[0].find("Строка 6, столбец «Цена»: «12.555», в ЭККА — 12.56."), std::string::npos)
      << frontEnd_.confirmations[0];
  sim_->sync();
  EXPECT_TRUE(sentBytes(sim_->trace()).empty());
}

// Every row of the range is encoded before the first is sent; the front ends
// get the row and column of the first that cannot be.
TEST_F(TransferEngineTest, AWriteThatCannotBeEncodedSendsNothing) {
  struct Case {
    const char* name;
    int page;
    int row;
    int field;
    std::string text;
    RecordEncodingProblem::Kind kind;
  };
  const Case cases[] = {
      {"price", 0, 6, 3, "12,5x", RecordEncodingProblem::Kind::NotANumber},
      {"quantity", 0, 7, 4, " ", RecordEncodingProblem::Kind::NotANumber},
      {"name with a separator", 1, 4, 2, "a;b", RecordEncodingProblem::Kind::Unsendable},
      {"too long", 1, 9, 1, std::string(200, '7'), RecordEncodingProblem::Kind::TooLong},
      {"too long to read back", 1, 9, 1, std::string(95, '7'), RecordEncodingProblem::Kind::TooLongForReadBack},
      {"tab loaded from a file", 3, 12, 1, "Bakery\tNo 2", RecordEncodingProblem::Kind::Unsendable},
      {"the line's DC3 read from a register", 4, 2, 1, "\x13", RecordEncodingProblem::Kind::Unsendable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    connect(c.page);
    workspace_.setText(0, 2, 3, "bad, but outside the interval");
    workspace_.setText(c.page, c.row, c.field, c.text);
    if (c.page == 0) frontEnd_.interval = {true, "5", "7", "100"};
    const TransferResult result = engine().write();
    sim_->sync();
    EXPECT_EQ(result.outcome, TransferOutcome::UnencodableRecord);
    ASSERT_TRUE(result.problem);
    EXPECT_EQ(result.problem->kind, c.kind);
    EXPECT_EQ(result.problem->row, c.row);
    EXPECT_EQ(result.problem->field, c.field);
    EXPECT_TRUE(sentBytes(sim_->trace()).empty());
    EXPECT_TRUE(frontEnd_.controlChanges.empty());
    EXPECT_EQ(frontEnd_.messages.size(), 1u);
  }
}

}  // namespace
}  // namespace ks

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// The journal's line: fields in a fixed order, values quoted when they hold
// blanks or control characters, so that one operation stays one line.

#include "transfer/Journal.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace ks {
namespace {

TEST(JournalLine, NamesEveryFieldAndQuotesAwkwardValues) {
  OperationRecord record;
  record.program = "ks740ctl";
  record.port = "/dev/ttyUSB0";
  record.ecr = 12;
  record.operation = "write";
  record.page = 0;
  record.range = "1:200@801";
  record.onlyChanged = true;
  record.result.outcome = TransferOutcome::CompletedWithGaps;
  record.result.transferred = {801, 802};
  record.result.unchanged = 196;
  record.result.givenUp = {803, 900};
  record.files = {"new prices.art", "old\n\"x\".art"};
  const std::string line = journalLine(record, 0);
  const std::string fields = line.substr(line.find(' '));
  EXPECT_EQ(fields,
            " ks740ctl port=/dev/ttyUSB0 ecr=12 op=write table=articles range=1:200@801 only-changed=yes "
            "outcome=completed_with_gaps sent=2 unchanged=196 failed=2 failed-records=803,900 "
            "files=\"new prices.art,old\\n\\\"x\\\".art\"");
  EXPECT_EQ(line.find('\n'), std::string::npos);

  record.operation = "read";
  record.range.clear();
  record.files.clear();
  record.result.givenUp.clear();
  const std::string read = journalLine(record, 0);
  EXPECT_NE(read.find(" range=all "), std::string::npos) << read;
  EXPECT_NE(read.find(" read=2 "), std::string::npos) << read;
  EXPECT_NE(read.find(" failed-records=- files=-"), std::string::npos) << read;
}

TEST(JournalLine, LivesInTheUsersStateFolder) {
  const QByteArray saved = qgetenv("XDG_STATE_HOME");
  qputenv("XDG_STATE_HOME", "/var/tmp/state");
  EXPECT_EQ(journalPath(), "/var/tmp/state/ks740cfg/journal.log");
  // A relative value is not a state folder; the default under HOME holds.
  qputenv("XDG_STATE_HOME", "relative");
  EXPECT_EQ(journalPath(), std::filesystem::path(qgetenv("HOME").toStdString()) / ".local/state/ks740cfg/journal.log");
  if (saved.isNull())
    qunsetenv("XDG_STATE_HOME");
  else
    qputenv("XDG_STATE_HOME", saved);
}

}  // namespace
}  // namespace ks

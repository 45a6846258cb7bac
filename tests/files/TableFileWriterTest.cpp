#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "files/TableFileReader.h"
#include "files/TableFileWriter.h"
#include "workspace/Cp1251.h"
#include "workspace/TableWorkspace.h"

namespace ks {
namespace {

namespace fs = std::filesystem;
using Status = SaveResult::Status;

std::string repeat(int count, const std::string& line) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += line;
  return bytes;
}

// Fills every field with a text of its own: Cyrillic, blanks, some empty.
void fill(TableWorkspace& ws, int page) {
  TableData t = ws.table(page);
  const std::string words[] = {cp1251("Кава"), " 12.50 ", "", cp1251("Ґанок і Їжак"), "0", "4820000000001"};
  // The index moves with both record and field, so neighbouring cells differ: record 1 takes
  // words[2] for field 1 and words[3] for field 2. The words repeat every six records, and the
  // record number added to field 1 keeps records 1 and 7 apart.
  for (int r = 1; r <= t.records(); ++r)
    for (int f = 1; f <= t.fields(); ++f) t.setText(r, f, words[(r + f) % 6] + (f == 1 ? std::to_string(r) : ""));
  ws.replaceTable(page, t);
}

class TableFileWriterTest : public testing::Test {
 protected:
  test::TempFolder folder;
  TableWorkspace ws;
};

// An empty operator record is three separators and CR LF, twenty times over. The service record
// has ten values with a separator after each, then one more separator before CR LF.
TEST_F(TableFileWriterTest, EmptyOperatorsAndServiceParametersAsBytes) {
  const fs::path operators = folder / "cashiers.opr";
  ASSERT_EQ(saveTableFile(operators, 1, ws).status, Status::Ok);
  EXPECT_EQ(test::readBytes(operators), repeat(20, ";;;\r\n"));

  for (int f = 1; f <= 10; ++f) ws.setText(7, 1, f, "0");
  const fs::path service = folder / "service.slu";
  ASSERT_EQ(saveTableFile(service, 7, ws).status, Status::Ok);
  EXPECT_EQ(test::readBytes(service), "0;0;0;0;0;0;0;0;0;0;;\r\n");
  EXPECT_EQ(folder.entryCount(), 2u) << "no temporary file is left";
}

TEST_F(TableFileWriterTest, EveryTableReadsBackAsSaved) {
  for (int page = 0; page < kPageCount; ++page) {
    SCOPED_TRACE(page);
    fill(ws, page);
    const fs::path path = folder / (std::string("table.") + tableInfo(page).extension);
    int progressCalls = 0;
    // The callback must run exactly once per record, so the counter starts at zero again for each
    // page.
    ASSERT_EQ(saveTableFile(path, page, ws, [&](int) { ++progressCalls; }).status, Status::Ok);
    EXPECT_EQ(progressCalls, tableInfo(page).records);
    // Loading into a second workspace keeps a field the reader skipped from passing on the value
    // still held in ws.
    TableWorkspace other;
    ASSERT_EQ(loadTableFile(path, page, other).status, LoadResult::Status::Ok);
    EXPECT_EQ(other.table(page), ws.table(page));
  }
}

TEST_F(TableFileWriterTest, ReplacesAnExistingFileWholeKeepingItsMode) {
  // The old content is 500 lines against the 20 written below, so a save that overwrote in place
  // without truncating would leave a visible tail.
  const fs::path path = folder.write("Відділи каси №2.otd", repeat(500, "an older and much longer file;\r\n"));
  // 0640 is neither the 0600 that mkstemp gives nor the 0644 usual under a umask of 022, so
  // finding it afterwards means the mode was carried over.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ws.setText(3, 1, 1, cp1251("Відділ 1"));
  ASSERT_EQ(saveTableFile(path, 3, ws).status, Status::Ok);
  EXPECT_EQ(test::readBytes(path), cp1251("Відділ 1;\r\n") + repeat(19, ";\r\n"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file type bits of st_mode and keeps the permission, set-id and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(folder.entryCount(), 1u);
}

// Renaming a new file onto the link's own path would turn the link into a plain file and leave
// real.hft with its old text, so both the link and its target are checked.
TEST_F(TableFileWriterTest, SymbolicLinkIsFollowed) {
  const fs::path real = folder.write("real.hft", "old\r\n");
  const fs::path link = folder / "link.hft";
  fs::create_symlink(real, link);
  ws.setText(4, 1, 1, "Shop");
  ASSERT_EQ(saveTableFile(link, 4, ws).status, Status::Ok);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(test::readBytes(real), "Shop;\r\n" + repeat(6, ";\r\n"));
}

using test::FileSizeLimit;

TEST_F(TableFileWriterTest, FailingWriteLeavesTheOldFileAndNoTemporary) {
  const std::string old = repeat(20, "1;Old;1;\r\n");
  const fs::path path = folder.write("cashiers.opr", old);
  fill(ws, 0);
  SaveResult result;
  {
    // The limit lives only in this block, so it is destroyed before the checks below run.
    FileSizeLimit limit(4096);  // the articles file is far larger: the disk is "full"
    result = saveTableFile(path, 0, ws);
  }
  EXPECT_EQ(result.status, Status::WriteFailed);
  EXPECT_FALSE(result.systemError.empty());
  EXPECT_EQ(test::readBytes(path), old);
  EXPECT_EQ(folder.entryCount(), 1u) << "the temporary file is removed";
}

// Three targets fail in different ways: a missing parent folder, a folder itself and a FIFO.
// Nothing reads the FIFO, so a blocking write-only open of it would hang the test. The single
// entry at the end is the FIFO, which also shows that the missing parent was not created.
TEST_F(TableFileWriterTest, FileThatCannotBeCreated) {
  const fs::path pipe = folder / "pipe.opr";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const fs::path& path : {folder / "no such folder" / "x.opr", folder.path(), pipe}) {
    SCOPED_TRACE(path);
    const SaveResult result = saveTableFile(path, 1, ws);
    EXPECT_EQ(result.status, Status::CannotOpen);
    EXPECT_FALSE(result.systemError.empty());
  }
  EXPECT_TRUE(fs::is_fifo(pipe)) << "a pipe or device is never replaced by a plain file";
  EXPECT_EQ(folder.entryCount(), 1u);
}

// A rename into a writable folder succeeds whatever the mode of the file it replaces, so the
// refusal has to come from looking at the file's own permissions.
TEST_F(TableFileWriterTest, ReadOnlyFileIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
  const fs::path path = folder.write("locked.opr", "keep\r\n");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_EQ(saveTableFile(path, 1, ws).status, Status::CannotOpen);
  EXPECT_EQ(test::readBytes(path), "keep\r\n");
  // Mode 0555 lets the folder be searched but no entry be added, so here it is the new file that
  // cannot be created. TempFolder restores the owner's rights before it deletes.
  ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
  EXPECT_EQ(saveTableFile(folder / "new.opr", 1, ws).status, Status::CannotOpen);
}

TEST_F(TableFileWriterTest, RecordThatWouldNotReadBackIsRefusedBeforeWriting) {
  const fs::path path = folder.write("cashiers.opr", "keep\r\n");
  ws.setText(1, 7, 2, "Anna;Maria");
  SaveResult result = saveTableFile(path, 1, ws);
  EXPECT_EQ(result.status, Status::NotStorable);
  EXPECT_EQ(result.record, 7);
  EXPECT_EQ(result.field, 2);

  ws.setText(1, 7, 2, "Anna");
  ws.setText(1, 9, 1, std::string(196, '1'));  // with three separators, 199 bytes
  result = saveTableFile(path, 1, ws);
  EXPECT_EQ(result.status, Status::NotStorable);
  EXPECT_EQ(result.record, 9);
  EXPECT_EQ(result.field, 0);

  ws.setText(6, 1, 8, "3\n");
  result = saveTableFile(path, 6, ws);
  EXPECT_EQ(result.status, Status::NotStorable);
  EXPECT_EQ(result.field, 8);

  // Windows-1251 "СІ" is the UTF-8 letter "Ѳ": a table of nothing else would
  // be taken for UTF-8 text when loaded.
  for (int field = 1; field <= ws.table(7).fields(); ++field) ws.setText(7, 1, field, "\xD1\xB2");
  result = saveTableFile(path, 7, ws);
  EXPECT_EQ(result.status, Status::ReadsAsUtf8);

  // A first record a load would take for the start of a CSV file is not
  // saved: a UTF-8 byte-order mark (Windows-1251 "п»ї"), or "Ряд" and a
  // table's first heading as whole fields. Texts that only begin alike are.
  const struct {
    int page;
    std::vector<std::string> fields;
    Status status;
  } starts[] = {
      {3, {cp1251("п»їОтдел")}, Status::StartsLikeCsv},
      {0, {cp1251("Ряд"), cp1251("Код")}, Status::StartsLikeCsv},
      {5, {cp1251("Ряд,Код")}, Status::Ok},
      {5, {cp1251("Ряд,Кодовый замок")}, Status::Ok},
      {0, {cp1251("Ряд"), cp1251("Кодак")}, Status::Ok},
  };
  const fs::path other = folder / "other";
  for (const auto& start : starts) {
    SCOPED_TRACE(start.fields.front());
    TableWorkspace own;
    for (size_t f = 0; f < start.fields.size(); ++f) own.setText(start.page, 1, int(f) + 1, start.fields[f]);
    EXPECT_EQ(saveTableFile(other, start.page, own).status, start.status);
    if (start.status == Status::Ok) EXPECT_EQ(loadTableFile(other, start.page, own).status, LoadResult::Status::Ok);
    fs::remove(other);
  }

  EXPECT_EQ(test::readBytes(path), "keep\r\n");
  EXPECT_EQ(folder.entryCount(), 1u);
}

// Bytes the register may not be sent are still kept: a file that loads saves
// again byte for byte.
TEST_F(TableFileWriterTest, FileThatLoadsSavesAgainUnchanged) {
  const std::string lines[] = {"1;Anna\tK;\x11\x13;\r\n", "2;Bo\r\rris;1;\r\n", "3;\x7f\x98;\x01;\r\n"};
  // Three odd records and seventeen empty ones make the table's twenty, so the save has no lines
  // to add and the bytes can match exactly.
  std::string content = lines[0] + lines[1] + lines[2] + repeat(17, ";;;\r\n");
  const fs::path path = folder.write("odd.opr", content);
  ASSERT_EQ(loadTableFile(path, 1, ws).status, LoadResult::Status::Ok);
  EXPECT_EQ(ws.text(1, 2, 2), "Bo\r\rris");
  // Saving under another name means the comparison cannot pass merely because the original was
  // left untouched.
  const fs::path copy = folder / "copy.opr";
  ASSERT_EQ(saveTableFile(copy, 1, ws).status, Status::Ok);
  EXPECT_EQ(test::readBytes(copy), content);
}

}  // namespace
}  // namespace ks

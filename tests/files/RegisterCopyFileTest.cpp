// The file of a register's remembered copy: every byte comes back as it was,
// and a file that is not exactly such a file is not trusted at all.

#include <gtest/gtest.h>

#include <algorithm>

#include "files/RegisterCopyFile.h"

namespace ks {
namespace {

TEST(RegisterCopyFile, EveryByteComesBack) {
  std::string allBytes;
  for (int c = 0; c < 256; ++c) allBytes += char(c);
  // The numbers are deliberately not in rising order here, yet the file must list them so, because
  // the parser refuses any other order.
  const RememberedRecords records = {{1, "\xC2\xB3\xE4\xE4\xB3\xEB 1;"}, {7, allBytes}, {10000, ";"}, {12, ""}};
  const std::string text = composeRegisterCopyFile(0, records);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  // One heading and four records make five line ends, so the LF and CR inside allBytes have to be
  // written as escapes.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
  EXPECT_EQ(parseRegisterCopyFile(text, 0, 10000), records);
  // A copy without records is still valid: it gives an empty set, which differs from the nullopt
  // of a refused file.
  EXPECT_EQ(parseRegisterCopyFile(composeRegisterCopyFile(3, {}), 3, 20), RememberedRecords{});
}

TEST(RegisterCopyFile, AnythingElseIsNotTrusted) {
  const std::string heading = "ks740cfg register copy 1 table 10\n";
  // Each byte and number has one accepted spelling. "%41" stands for "A", which is written plain,
  // and "03" for 3, so both are refused although their meaning is clear. Record 21 is refused
  // because the call below allows 20.
  const struct {
    const char* why;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"another table", "ks740cfg register copy 1 table 0\n1\tA;\n"},
      {"another format", "ks740cfg register copy 2 table 10\n"},
      {"cut short", heading + "1\tA;"},
      {"no tab", heading + "1 A;\n"},
      {"record 0", heading + "0\tA;\n"},
      {"past the table", heading + "21\tA;\n"},
      {"twice", heading + "3\tA;\n3\tB;\n"},
      {"out of order", heading + "4\tA;\n3\tB;\n"},
      {"leading zero", heading + "03\tA;\n"},
      {"not a number", heading + "x\tA;\n"},
      {"sign", heading + "+3\tA;\n"},
      {"raw control byte", heading + "3\tA\tB;\n"},
      {"CR LF", heading + "3\tA;\r\n"},
      {"bad escape", heading + "3\tA%4G;\n"},
      {"cut escape", heading + "3\tA%4\n"},
      {"escape of a plain byte", heading + "3\t%41;\n"},
      {"lower-case escape", heading + "3\t%0a;\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(parseRegisterCopyFile(c.text, 10, 20), std::nullopt) << c.why;
}

}  // namespace
}  // namespace ks

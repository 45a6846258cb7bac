// The register's protocol machine, bytes in and bytes out.

#include "sim/RegisterMachine.h"

#include <gtest/gtest.h>

#include "link/Ecr.h"
#include "sim/RegisterTables.h"
#include "workspace/Cp1251.h"

namespace ks {
namespace {

// Feeds byte strings to the register's protocol machine and compares the bytes it returns and the
// records it leaves in its tables. The helpers at the top build what the tool would send and what
// the register should answer, both with EcrFrame. A transaction runs as selection, acknowledgement
// and request frame, then acknowledgement and release. Tests of normal traffic come first, then
// tests where SimFaults or a wrong line setting changes the answers.
const std::string kFill10(10, '\xFF');
const std::string kAck = "\xFF\xFF\xFF\x06\xFF\xFF\xFF";
const std::string kRelease = std::string(5, '\xFF') + "\x13\x13" + std::string(5, '\xFF');

std::string selection(const std::string& address) { return kFill10 + "\x11\x11" + address + kFill10; }

std::string frame(const std::string& text) {
  std::string bytes(text.size() + 4, '\0');
  EcrFrame(text.c_str(), reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}

// LF, text, CR and the frame CRC of text and CR.
std::string line(const std::string& text) { return frame(text).substr(0, text.size() + 4); }

// A register with its tables and line state in one object. The tables are declared before the
// machine because members are constructed in that order and the machine is given the tables. The
// lambda reads hearing through this at every call, so a test can change the line after
// construction, and the object has to stay where it was built.
class Register {
 public:
  explicit Register(SimFaults faults = {}, int ecr = 1)
      : tables(ecr), machine(ecr, tables, std::move(faults), [this] { return hearing; }) {}

  std::string select(const std::string& address = "01") { return machine.feed(std::string(11, '\xFF') + selection(address)); }

  // A whole transaction as the tool runs it; returns the request's reply.
  std::string request(const std::string& text) {
    // The selection's own answer is dropped here; tests that care about it call select()
    // themselves. The closing acknowledgement and release let the next request start from an
    // unselected register.
    select();
    const std::string reply = machine.feed(kAck + std::string(11, '\xFF') + frame(text));
    machine.feed(kAck + kRelease);
    return reply;
  }

  RegisterMachine::Hearing hearing = RegisterMachine::Hearing::Clear;
  RegisterTables tables;
  RegisterMachine machine;
};

// An accepted request is answered with ACK (0x06) and then a line. Refusals such as E03 have the
// same shape, so tests pass the error code as the text.
std::string reply(const std::string& text) { return "\x06" + line(text); }

TEST(RegisterMachine, AnswersItsSelectionWithAReplyLine) {
  Register ecr(SimFaults{}, 7);
  // The literal is split after \x0A because a hex escape takes in as many hex digits as follow,
  // and the 0 and 1 would become part of it.
  EXPECT_EQ(ecr.select("07"), line("07;"));
  // The worked-out bytes, not from the code: LF "01;" CR ED C8.
  EXPECT_EQ(Register().select("01"), std::string("\x0A" "01;\x0D\xED\xC8"));
}

// The header repeats the table and record number, and the stored record follows unchanged. R3;20;
// therefore gives "3;20;" and then "20;Оператор20;0;", where the second 20 is the record's own
// first field. An empty record is a lone semicolon, as R6;4; shows.
TEST(RegisterMachine, ReadsGiveTwoHeaderFieldsAndTheRecord) {
  struct Case {
    const char* request;
    std::string text;
  } cases[] = {
      {"R10;1;", "10;1;" + cp1251("Відділ 1;")},
      {"R3;20;", "3;20;20;" + cp1251("Оператор20;0;")},
      {"R0;20;", "0;20;20;" + cp1251("Товар20;0.00;0.000;1;1;1;1;0;0;")},
      {"R0;10000;", "0;10000;0; ;0.00;0.000;1;1;1;1;0;0;"},
      {"R6;4;", "6;4;;"},
      {"R2;1;", "2;1;1;0;1;50;0;0;0;0;3;0;"},
  };
  Register ecr;
  for (const Case& c : cases) EXPECT_EQ(ecr.request(c.request), reply(c.text)) << c.request;
}

TEST(RegisterMachine, RefusesWhatItCannotCarryOut) {
  // The limit covers header and record together: "0;10000;" takes 8 of 99 characters, which leaves
  // 91 for the record. One more gives E05, and exactly 91 is accepted at the end of the test.
  const std::string longest(99 - std::string("0;10000;").size(), 'a');
  // E03 stands for a table the register lacks and E04 for a record number outside the table, such
  // as 0 or 6 in table 9 with its 5 records. E02 covers malformed requests, including a leading
  // zero, a missing last semicolon and text after a read. E05 refuses a record that holds a line
  // feed or is too long.
  struct Case {
    std::string request;
    const char* error;
  } cases[] = {
      {"R7;1;", "E03"},        {"R9;6;", "E04"},           {"R9;0;", "E04"},
      {"R0;10001;", "E04"},    {"R09;1;", "E02"},          {"R9;1", "E02"},
      {"R9;1;x", "E02"},       {"X9;1;", "E02"},           {"R;1;", "E02"},
      {"W6;1;a\nb;", "E05"},   {"W0;10000;" + longest + "a", "E05"},
  };
  Register ecr;
  for (const Case& c : cases) EXPECT_EQ(ecr.request(c.request), reply(c.error)) << c.request;
  EXPECT_EQ(ecr.request("W0;10000;" + longest), reply("0;10000;"));
}

TEST(RegisterMachine, StoresAWrittenRecordUnchanged) {
  Register ecr;
  // 0xFF, 0x11 and 0x13 are the fill, selection and release bytes outside a frame, but inside a
  // record they are data. 0xFF is also the letter я in Windows-1251, so ordinary text contains it.
  const std::string text = cp1251("  Дякуємо, я;") + "\xFF\x11\x13;";
  EXPECT_EQ(ecr.request("W6;5;" + text), reply("6;5;"));
  EXPECT_EQ(ecr.tables.record(6, 5), text);
  EXPECT_EQ(ecr.request("R6;5;"), reply("6;5;" + text));
}

TEST(RegisterMachine, RefusesAFrameWithAWrongCrcAndStoresNothing) {
  Register ecr;
  std::string bad = frame("W10;1;x;");
  // Flipping one bit of the last CRC byte keeps the frame's length and its CR intact, so the CRC
  // is the only thing wrong with it.
  bad.back() ^= 1;
  ecr.select();
  EXPECT_EQ(ecr.machine.feed(kAck + bad), reply("E01"));
  EXPECT_EQ(ecr.tables.record(10, 1), cp1251("Відділ 1;"));
}

TEST(RegisterMachine, AnswersOnlyWhenSelected) {
  struct Case {
    const char* name;
    std::string before;  // sent between our selection and the frame
  } cases[] = {
      {"another register selected", selection("02")},
      {"released", kRelease},
      {"not selected at all", ""},
  };
  for (const Case& c : cases) {
    Register ecr;
    // An empty entry means that no selection is sent at all; the other cases select register 01
    // first and then take the selection away.
    if (!c.before.empty()) ecr.select();
    EXPECT_EQ(ecr.machine.feed(c.before + kAck + frame("R9;1;")), "") << c.name;
  }
  Register ecr;
  EXPECT_EQ(ecr.select("02"), "");
  ecr.request("R9;1;");
  EXPECT_EQ(ecr.machine.feed(frame("R9;1;")), "") << "a reply ends the selection";
}

TEST(RegisterMachine, AWrongLineGivesSilenceOrNoiseAndCarriesOutNothing) {
  using Hearing = RegisterMachine::Hearing;
  // The noise string is built with an explicit length because its second byte is zero and would
  // otherwise end it.
  struct Case {
    Hearing hearing;
    std::string selectionAnswer;
  } cases[] = {
      {Hearing::Garbled, ""},
      {Hearing::OtherSpeed, std::string("\x3F\x00\xA5", 3)},  // no LF, no CR: noise
  };
  for (const Case& c : cases) {
    Register ecr;
    ecr.hearing = c.hearing;
    EXPECT_EQ(ecr.select(), c.selectionAnswer);
    EXPECT_EQ(ecr.select("02"), "") << "another number stays silent";
    const std::string before = ecr.tables.record(9, 1);
    EXPECT_EQ(ecr.request("W9;1;7;"), "");
    EXPECT_EQ(ecr.tables.record(9, 1), before) << "nothing was carried out";
    // Hearing is asked for again as bytes arrive, so the same machine answers normally once the
    // line is right.
    ecr.hearing = Hearing::Clear;
    EXPECT_EQ(ecr.select(), line("01;"));
  }
}

// A serial line may deliver bytes in pieces of any size, so the machine has to carry its state
// from one feed to the next. One register gets the whole transaction at once and the other a byte
// at a time; the joined outputs must be equal.
TEST(RegisterMachine, GivesTheSameBytesWhateverTheBatching) {
  Register whole, single;
  const std::string in = std::string(11, '\xFF') + selection("01") + kAck + frame("W9;2;1;1;x;0;0;") + kAck + kRelease;
  std::string out;
  for (char c : in) out += single.machine.feed(std::string(1, c));
  EXPECT_EQ(out, whole.machine.feed(in));
  EXPECT_EQ(single.tables.record(9, 2), "1;1;x;0;0;");
}

TEST(RegisterMachine, ForgetsAHalfReceivedFrameOnReset) {
  Register ecr;
  ecr.select();
  // The frame is cut off before its CR and CRC. After reset() the next selection must be answered
  // as on a new machine.
  ecr.machine.feed("\nW9;1;abc");
  ecr.machine.reset();
  EXPECT_EQ(ecr.select(), line("01;"));
}

// Starts from the default faults and lets the lambda change some, so a table of cases names just
// the fields it sets.
SimFaults faults(std::function<void(SimFaults&)> set) {
  SimFaults f;
  set(f);
  return f;
}

TEST(RegisterMachine, CountedFaultsAreUsedUpOneRequestAtATimeInOrder) {
  // The counts add up to four faulty requests: one bare NAK, two E09, one cut reply. The
  // selections made inside request() do not use them up, and the fifth request is answered
  // normally.
  Register ecr(faults([](SimFaults& f) {
    f.notAck = 1;
    f.errorReplies = 2;
    f.cutReply = 1;
  }));
  EXPECT_EQ(ecr.request("W9;1;a;"), "\x15");
  EXPECT_EQ(ecr.request("W9;1;b;"), reply("E09"));
  EXPECT_EQ(ecr.request("W9;1;c;"), reply("E09"));
  EXPECT_EQ(ecr.tables.record(9, 1), cp1251("1;1;Готівка;1;0;")) << "nothing carried out so far";
  EXPECT_EQ(ecr.request("W9;1;d;"), std::string("\x06\x0A" "9;"));  // half of "9;1;", no CR
  EXPECT_EQ(ecr.tables.record(9, 1), "d;") << "a cut reply's request is carried out";
  EXPECT_EQ(ecr.request("W9;1;e;"), reply("9;1;"));
}

// The first selection uses up a count of one for a missing LF or garbage, so the read after it is
// normal. Fixed check bytes replace the CRC in both lines, which is why "01;" CR is followed by CR
// LF. Fill bytes stand before each character of the selection reply, and the expected CRC is
// computed over the text with them in it.
TEST(RegisterMachine, ShowsEachReplyFault) {
  const std::string record1 = "9;1;" + cp1251("1;1;Готівка;1;0;");
  struct Case {
    const char* name;
    SimFaults faults;
    std::string selectionReply;  // to the first selection
    std::string readReply;       // to R9;1; (selection as usual unless noted)
  } cases[] = {
      {"error record", faults([](SimFaults& f) { f.errorRecords = {{9, 1}}; }), line("01;"), reply("E09")},
      {"extra fields", faults([](SimFaults& f) { f.extraFields = 2; }), line("01;"), reply(record1 + "X;X;")},
      {"no LF", faults([](SimFaults& f) { f.noLf = 1; }), line("01;").substr(1), reply(record1)},
      {"garbage", faults([](SimFaults& f) { f.garbage = 1; }), std::string("\x3F\x00\xA5", 3), reply(record1)},
      {"check bytes", faults([](SimFaults& f) { f.checkBytes = {{0x0D, 0x0A}}; }), "\n01;\r\r\n",
       "\x06\n" + record1 + "\r\r\n"},
      {"fill in replies", faults([](SimFaults& f) { f.fillInReplies = true; }), line("\xFF" "0\xFF" "1\xFF;"),
       reply(record1)},
      {"silent", faults([](SimFaults& f) { f.silent = true; }), "", ""},
  };
  for (const Case& c : cases) {
    Register ecr(c.faults);
    EXPECT_EQ(ecr.select(), c.selectionReply) << c.name;
    EXPECT_EQ(ecr.request("R9;1;"), c.readReply) << c.name;
  }
}

// A 0xFF in a record read back could not be told from the letter я, so replies to reads stay free
// of fill, even when the reply is an error such as E04.
TEST(RegisterMachine, FillBytesGoIntoWriteRepliesButNeverIntoReadReplies) {
  Register ecr(faults([](SimFaults& f) { f.fillInReplies = true; }));
  EXPECT_EQ(ecr.request("W10;2;x;"), reply("\xFF" "1\xFF" "0\xFF;\xFF" "2\xFF;"));
  EXPECT_EQ(ecr.request("R10;2;"), reply("10;2;x;"));
  EXPECT_EQ(ecr.request("R10;21;"), reply("E04"));
}

TEST(RegisterMachine, PadsTheNextLongRepliesBeyondTheReadLimit) {
  Register ecr(faults([](SimFaults& f) { f.longReplies = 1; }));
  const std::string first = ecr.request("R10;1;");
  // ACK and LF are 2 bytes, CR and the check bytes 3, so the text between them has at least 120.
  // The padding follows the usual reply, whose 14 characters are 5 of header and 9 of record.
  EXPECT_GE(first.size(), 2 + 120 + 3u);
  EXPECT_EQ(first.substr(2, 14), "10;1;" + cp1251("Відділ 1;"));
  EXPECT_EQ(ecr.request("R10;1;"), reply("10;1;" + cp1251("Відділ 1;")));
}

TEST(RegisterMachine, HangsUpAtTheSelectionAfterTheGivenRequests) {
  Register ecr(faults([](SimFaults& f) { f.hangupAfter = 2; }));
  EXPECT_NE(ecr.request("R9;1;"), "");
  EXPECT_NE(ecr.request("R9;2;"), "");
  EXPECT_FALSE(ecr.machine.hungUp());
  // Two requests have been served, yet the machine hangs up only when the next selection arrives.
  // From then on it answers nothing.
  EXPECT_EQ(ecr.select(), "");
  EXPECT_TRUE(ecr.machine.hungUp());
  EXPECT_EQ(ecr.request("R9;1;"), "");
}

}  // namespace
}  // namespace ks

/*
 * Builds the help text of ks740ctl as one string and prints nothing itself. Three helpers turn the
 * command table and the two speed tables into text, and usageText sets their results between fixed
 * paragraphs, so a new command or speed shows up in those places by itself. The rest is written
 * and wrapped by hand: table names, limits, file names, exit codes and timings there do not follow
 * the code and have to be changed along with it. No state is kept; each call reads the tables
 * again.
 */
#include "cli/Usage.h"

#include <cstdio>

#include "cli/CommandTable.h"
#include "link/LineSettings.h"
#include "link/Scan.h"

namespace ks {

namespace {

// One line per command, in the order of commandTable(), which is therefore also the order a reader
// sees. Each line brings its own line break, so usageText adds just one "\n" after the block to
// get the blank line before the next paragraph. A table without commands would give an empty
// string.
std::string commandLines() {
  std::string text;
  for (const CommandSpec& command : commandTable()) {
    // Holds 159 bytes and the end mark. The indent, the padded synopsis and the blank after it
    // take 23 and the line break 1, which leaves 135 bytes for the summary while the synopsis
    // stays within 20. snprintf cuts what goes beyond, and the line break is the first thing lost,
    // so the next command would run on in the same line. A longer summary needs a larger buffer.
    // Bytes count here, not characters: a Cyrillic letter in UTF-8 takes two.
    char line[160];
    // Name and arguments are joined first so that one field width pads them together; padded
    // apart, the summaries would not line up. For a command without arguments the blank at the end
    // merges into the padding.
    const std::string synopsis = std::string(command.name) + " " + command.argumentNames;
    // 2 blanks of indent, 20 for the synopsis and 1 more put the summary after 23 characters, the
    // same column in which the option descriptions of usageText start; a change of width here has
    // to be made there as well. "convert IN OUT" has 14 characters and gets 6 blanks of padding. A
    // synopsis longer than 20 is not cut: it pushes its own summary to the right and leaves the
    // other lines as they are.
    std::snprintf(line, sizeof line, "  %-20s %s\n", synopsis.c_str(), command.summary);
    text += line;
  }
  return text;
}

// The speeds in the order of kScanSpeedOrder, which the help presents as the order of the scan,
// the likeliest first. The list is therefore not sorted here. It is set in brackets on a line of
// its own in the scan paragraph, hence the commas.
std::string scanSpeeds() {
  std::string text;
  // The separator goes in front of each speed but the first, known by the text still being empty,
  // so none is left over at the end: 19200 followed by 9600 gives "19200, 9600".
  for (int32_t speed : kScanSpeedOrder) text += (text.empty() ? "" : ", ") + std::to_string(speed);
  return text;
}

// The speeds the help offers for --baud, in the order of kSpeedTable. It is a different table from
// the scan's, so a speed added to one does not appear in the other's list. The result becomes a
// single line in the option column and is not wrapped, so a much longer table would run past the
// width of the text around it.
std::string speeds() {
  std::string text;
  // Blanks alone separate the speeds here, since a comma would look like the LIST form that only
  // scan takes, such as 19200,9600.
  for (int32_t speed : kSpeedTable) text += (text.empty() ? "" : " ") + std::to_string(speed);
  return text;
}

}  // namespace

// Neighbouring literals are joined by the compiler, so a new line of text needs no "+"; one is
// needed only around a helper's result, and that std::string is what makes the additions valid.
// Some figures rest on others: 99 numbers at 300 ms are 29.7 s, given as about 31 s for a speed,
// and nine speeds at 31 s are 279 s, under 5 minutes. A change of the time-out or of the number of
// speeds touches these and both places that say "all nine". "The first five" under --cut matches
// kListedCuts in checkWritable.
std::string usageText() {
  return "Usage: ks740ctl [options] COMMAND ...\n"
         "\n"
         "Reads, writes and clears the programmable tables of a KS-740R cash register\n"
         "over its RS-232 line, and keeps them in the table files of the window program.\n"
         "\n"
         "Commands:\n" +
         commandLines() +
         "\n"
         "TABLE is a name (articles, operators, payments, departments, header, register,\n"
         "receipt, service), a page index 0 to 7, or a file extension (art, opr, opl, otd,\n"
         "hft, pak, pac, slu). A backup names its files articles.art, operators.opr, ...;\n"
         "restore takes every file in DIR whose extension is a table's, one per table.\n"
         "\n"
         "FILE may be a CSV file (its name ends in .csv) for the grid tables: UTF-8\n"
         "with a byte-order mark, \";\" between fields, a heading line (\"Ряд\" and the\n"
         "column headings) and one line per row that holds anything, as spreadsheet\n"
         "programs read and write it. Read back, \";\", \",\" or TAB may separate the\n"
         "fields, prices may use \".\" or \",\", and the rows not listed are empty.\n"
         "A number with thousands separators (1,000.50, 1 250) is converted when the\n"
         "file uses one decimal mark throughout, and said so; \"1,250\" or \"1.250\"\n"
         "(1250 or 1.25?) is taken only where other numbers of the file show its mark\n"
         "as the decimal mark, or, \"1.250\", as a quantity when none shows any; never\n"
         "converted. Spreadsheet error values (#NAME?, Err:509), exponents\n"
         "(1,2E+19) and dates in code columns are refused with the line and column.\n"
         "convert IN OUT takes the table from the extension of the table file\n"
         "(articles.art -> articles.csv, or prices.csv -> prices.art).\n"
         "\n"
         "Options (before or after the command):\n"
         "  --port COMn|DEVICE   serial port, default COM1. COM1 to COM9 are the entries\n"
         "                       of the port list: KS740_PORTS (device paths separated\n"
         "                       by \":\") when set, otherwise the system's serial ports,\n"
         "                       USB and ACM adapters first. Anything else is a device\n"
         "                       path, used as given.\n"
         "  --baud N             line speed in bit/s, default 19200; one of\n"
         "                       " + speeds() + "\n"
         "                       scan takes a LIST too, such as 19200,9600, tried in\n"
         "                       that order (without --baud: all nine, see below)\n"
         "  --ecr N|LIST         register number, 1 to 99, default 1. A LIST such as\n"
         "                       1,3,5-7 runs probe, write, diff, clear, backup or\n"
         "                       restore for each register in turn on the one open\n"
         "                       port: one that fails or does not answer does not stop\n"
         "                       the others, and the end lists each register's outcome.\n"
         "                       backup DIR and restore DIR use DIR/ecr-01, DIR/ecr-03,\n"
         "                       ... probe with a LIST says which registers answered\n"
         "                       (about 7 s per silent number; scan is quicker). scan\n"
         "                       tries the numbers of N or LIST, without --ecr 1 to 99.\n"
         "  --from-ecr N         restore and write --changed-from: the backup is register\n"
         "                       N's (its backup.manifest must say so), used for the one\n"
         "                       register of --ecr, as when a register is replaced.\n"
         "                       Without it a backup whose manifest names another\n"
         "                       register than the one written to is refused.\n"
         "  --range FIRST:LAST[@DEVICE_FIRST]\n"
         "                       articles only, read, write, diff: rows FIRST to LAST, moved\n"
         "                       to and from device records DEVICE_FIRST onward (default\n"
         "                       DEVICE_FIRST = FIRST). A range read into an existing\n"
         "                       FILE keeps the file's other rows.\n"
         "  --on-error=abort|skip\n"
         "                       a record that fails its ten calls in a read or write\n"
         "                       stops the run (abort, the default) or is left out and\n"
         "                       the run goes on (skip). A clear always goes on past such\n"
         "                       a record. Failed records are listed at the end.\n"
         "  --trace FILE         write every byte of the line to FILE, one line per run\n"
         "                       of bytes: \"T ff ff 11 ...\" sent, \"R ...\" received.\n"
         "                       The line carries the operator passwords when the\n"
         "                       operators table is read, written or cleared, so FILE\n"
         "                       is made readable by its owner only; think before you\n"
         "                       send it to anyone.\n"
         "  --changed-from OLD   write only: send only the records whose record text (as\n"
         "                       sent to the register) differs from OLD, the table file\n"
         "                       (or CSV) of what the register holds: the file of the\n"
         "                       last read or backup. Row r of OLD and row r of FILE\n"
         "                       stand for the same device record, whatever the range:\n"
         "                       with --range 1:3@11, rows 1 to 3 of both are records\n"
         "                       11 to 13 (a read with the same --range makes such an\n"
         "                       OLD). A backup is in full layout whatever the range\n"
         "                       (row r is record r): a file its folder's\n"
         "                       backup.manifest names, or a series backup's folder\n"
         "                       (OLD/ecr-NN/<table file>); one whose manifest marks\n"
         "                       the table failed or with gaps is refused, as restore\n"
         "                       refuses it. A row of OLD counts as the register's\n"
         "                       record only when sending it would lose nothing: 12.5\n"
         "                       and 12.50 are the same, but a text longer than its\n"
         "                       field or a price with a third decimal counts as\n"
         "                       changed, and is sent.\n"
         "                       Grid tables. The end says how many were sent and how\n"
         "                       many were unchanged.\n"
         "  --changed            write only: send only the records whose bytes differ from\n"
         "                       what this register was last read or written as here,\n"
         "                       the remembered copy (see below); a record not remembered\n"
         "                       is sent. It trusts that nothing else changed the\n"
         "                       register since. Grid tables.\n"
         "  --remembered         diff only: compare FILE with the remembered copy instead\n"
         "                       of reading the register; nothing goes on the line.\n"
         "  --first              scan only: end at the first register that answers\n"
         "  --cut                write and restore: send a text longer than its field (a\n"
         "                       name of 30 characters where the register takes 22) as\n"
         "                       its first characters, and a price or quantity with more\n"
         "                       decimals than the register keeps rounded (12.555 as\n"
         "                       12.56), saying how many and the first five; without it\n"
         "                       such a file is refused.\n"
         "  --json               at the end print one JSON object on stdout: per register,\n"
         "                       per table, the outcome, the records read, sent, unchanged\n"
         "                       and failed (with their numbers), and the exit codes.\n"
         "                       Progress and messages stay on stderr; notes about files\n"
         "                       (numbers read without thousands separators, CSV rows\n"
         "                       that would not read back) are also in \"file_notes\".\n"
         "  -q, --quiet          print nothing but errors\n"
         "  -h, --help           show this text\n"
         "      --version        show the version\n"
         "\n"
         "Every command but tables first connects as the window does: it opens the port\n"
         "and asks for the register number. At the end it closes the port with the\n"
         "release sequence, whatever happened. A file that cannot be loaded is refused\n"
         "before anything is sent. A read writes FILE only when it ran to the end; it\n"
         "warns when a write of FILE would be refused (a box outside its values).\n"
         "The clear of the operators table writes the default passwords of the setting\n"
         "it shares with the window program (ks740cfg/ks740cfg.conf in the user's\n"
         "configuration folder). Running clear is the confirmation: there is no prompt.\n"
         "\n"
         "scan finds the registers on a line whose speed and numbers are unknown: at\n"
         "each speed, the likeliest first\n"
         "(" + scanSpeeds() + "),\n"
         "it releases the line once, then polls each number once and waits\n"
         "one byte time-out (300 ms) for the reply, so a silent speed of 99 numbers\n"
         "takes about 31 s and all nine under 5 minutes. Each register that answers is\n"
         "printed on stdout at once, \"DEVICE SPEED NUMBER\" (with --json: on stderr),\n"
         "and the end says, per speed, the options that reach them, such as\n"
         "\"--baud 9600 --ecr 3,7\". A number that gives noise (part of a reply, or\n"
         "bytes that are no reply: a register at another speed often does that) is\n"
         "tried once more at the end of that speed; noise on both tries is reported.\n"
         "--json gives {\"command\": \"scan\", \"port\", \"exit\", \"outcome\" (found,\n"
         "none, stopped, failed, refused), \"tries\", \"found\": [{\"speed\", \"register\"}],\n"
         "\"ecr_lists\": [{\"speed\", \"ecr\"}], \"noise\": [...]}. Exit 0 when a register\n"
         "answered, 3 when none did (or the port cannot be opened), 1 when Ctrl-C\n"
         "stopped it (after the current number, with the release) or the line was\n"
         "lost during the scan. The journal gets one line (op=scan, speeds, numbers,\n"
         "outcome, tries, found, noise).\n"
         "\n"
         "Progress shows on stderr when it is a terminal. Ctrl-C (or SIGTERM) acts like\n"
         "the Stop button: the current record completes, the line is released, the\n"
         "port is closed and the exit code is 1, also during the probe of a register\n"
         "that does not answer (after its tries). A second Ctrl-C ends the program at\n"
         "once, without the release.\n"
         "\n"
         "Every read, write and clear is noted in the journal, one line each (time,\n"
         "port, register, table, range, outcome, counts, failed records, files; no\n"
         "record texts; reason=no_answer, port_busy, cannot_open or device_lost when\n"
         "the register was not connected to): $XDG_STATE_HOME/ks740cfg/journal.log,\n"
         "by default ~/.local/state/ks740cfg/journal.log, owner-only, journal.log.1\n"
         "past 1 MiB.\n"
         "What a grid table's records were last read as or written as is remembered\n"
         "beside it, owner-only, in registers/DEVICE/ecr-NN/ (see --changed); a record\n"
         "that failed, and every record a clear writes, are forgotten.\n"
         "\n"
         "Exit codes: 0 done; 1 some records failed or the run was stopped; 2 usage\n"
         "error or bad file; 3 the port cannot be opened or no register answers. With\n"
         "--ecr LIST: 0 only when every register succeeded; 1 when one failed or did not\n"
         "answer; 2 when one was refused (its file or folder); 3 the port cannot be opened.\n"
         "diff prints each field that differs on stdout (record, field: \"in the register\"\n"
         "-> \"in FILE\", as a write would send them) and exits 0 when the register holds\n"
         "FILE, 1 when it does not or records could not be read.\n";
}

}  // namespace ks

/*
 * Turns a finished scan into one journal line and appends it. The outcome word is derived from the
 * return code and the result, while the speeds and register numbers are worked out again from the
 * plan, so the line shows what was asked for beside what was found.
 */
#include "transfer/ScanJournal.h"

#include "link/RegisterList.h"
#include "transfer/Journal.h"

namespace ks {

const char* scanOutcomeName(const ScanRecord& record) {
  // EcrScan's -2: a speed or a number it does not take; nothing was opened.
  if (record.code == -2) return "refused";
  // The code is judged before the result, and a stop before the finds: a scan stopped after
  // finding two registers is "stopped", with both still listed under found.
  if (record.code < 0) return "failed";
  if (record.result.stopped) return "stopped";
  return record.result.found.empty() ? "none" : "found";
}

std::string scanPointsText(const std::vector<ScanPoint>& points) {
  std::string text;
  for (const ScanPoint& p : points)
    text += (text.empty() ? "" : ",") + std::to_string(p.baud) + ":" + std::to_string(p.number);
  return text.empty() ? "-" : text;
}

std::string scanJournalLine(const ScanRecord& record, std::time_t when) {
  std::string speeds;
  for (int32_t baud : scanSpeeds(record.plan))
    speeds += (speeds.empty() ? "" : ",") + std::to_string(baud);
  const std::vector<int32_t> planned = scanNumbers(record.plan);
  const std::vector<int> numbers(planned.begin(), planned.end());
  return journalLine(record.program, when,
                     {
                         {"port", record.port},
                         {"op", "scan"},
                         {"speeds", speeds},
                         {"ecr", registerListText(numbers)},
                         {"outcome", scanOutcomeName(record)},
                         {"tries", std::to_string(record.result.tries)},
                         {"found", scanPointsText(record.result.found)},
                         {"noise", scanPointsText(record.result.noise)},
                     });
}

std::string writeScanJournal(const ScanRecord& record) {
  // The time is taken here, so it marks the writing of the line, not the start of the scan.
  return appendToJournal(scanJournalLine(record, std::time(nullptr)));
}

}  // namespace ks

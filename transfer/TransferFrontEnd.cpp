/*
 * Default report of a write's unencodable rows: shows only the first, ignores the total, stays
 * silent when empty.
 */
#include "transfer/TransferFrontEnd.h"

#include "transfer/TransferMessages.h"
#include "transfer/WriteRangeCheck.h"

namespace ks {

void TransferFrontEnd::showEncodingProblems(const std::vector<RecordEncodingProblem>& problems, int) {
  if (!problems.empty()) showMessage(MessageKind::Plain, messages::unencodableRecord(problems.front()));
}

}  // namespace ks

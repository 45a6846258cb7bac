/*
 * Gives the fixed words and range text for an operation without changing it: an unsaved file takes
 * precedence over the transfer's own outcome, and an interval counts only on the articles page.
 */
#include "transfer/OperationRecord.h"

#include "workspace/Catalogue.h"

namespace ks {

const char* operationOutcome(const OperationRecord& record) {
  return record.notSaved.empty() ? outcomeName(record.result.outcome) : "not_saved";
}

const char* outcomeName(TransferOutcome outcome) {
  switch (outcome) {
    case TransferOutcome::NotConnected: return "not_connected";
    case TransferOutcome::Declined: return "declined";
    case TransferOutcome::BadInterval: return "bad_interval";
    case TransferOutcome::UnencodableRecord: return "unencodable_record";
    case TransferOutcome::Completed: return "completed";
    case TransferOutcome::CompletedWithGaps: return "completed_with_gaps";
    case TransferOutcome::Aborted: return "aborted";
    case TransferOutcome::GivenUp: return "given_up";
    case TransferOutcome::BadSetting: return "bad_setting";
    case TransferOutcome::DeviceLost: return "device_lost";
  }
  // Reached only by a value with no case above, so a new outcome needs its own case before it has
  // a name of its own.
  return "unknown";
}

std::string rangeText(int page, const CodingIntervalInput& interval) {
  // The three parts are joined as they stand; nothing here checks their order or their form.
  if (page != kArticlesPage || !interval.use) return {};
  return interval.first + ":" + interval.last + "@" + interval.deviceFirst;
}

}  // namespace ks

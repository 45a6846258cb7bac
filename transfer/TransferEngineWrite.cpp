// The write operation of the transfer engine: the checks and the plan made
// before anything is asked or sent, then the run over the rows of the plan.

#include "transfer/ChangedRecords.h"
#include "transfer/CutFields.h"
#include "transfer/TransferEngine.h"
#include "transfer/TransferMessages.h"
#include "workspace/Catalogue.h"

namespace ks {
namespace {

TransferResult endedAs(TransferOutcome outcome) {
  TransferResult result;
  result.outcome = outcome;
  return result;
}

}  // namespace

TransferResult TransferEngine::write() {
  beginOperation();
  if (!beginReadOrWrite()) return endedAs(TransferOutcome::NotConnected);
  const int page = frontEnd_.activePage();
  return isParameterPage(page) ? writeParameters(page) : writeGrid(page);
}

TransferResult TransferEngine::writeParameters(int page) {
  state_.abortRequested = false;
  // Every box is checked first, and every box that breaks its rule listed.
  if (const auto problems = findParameterProblems(workspace_, page); !problems.empty()) {
    frontEnd_.showEncodingProblems(problems, int(problems.size()));
    TransferResult result = endedAs(TransferOutcome::UnencodableRecord);
    result.problem = problems.front();
    return result;
  }
  if (!writeParameterPage(page)) {
    if (attempts_.lost()) return endLostConnection(page, TransferKind::Write, false, false);
    TransferResult result = endedAs(TransferOutcome::GivenUp);
    result.givenUp = attempts_.givenUp();
    return result;
  }
  transferred_.push_back(1);
  frontEnd_.showMessage(MessageKind::Plain, messages::kParameterPageDone);
  return outcome(false, {});
}

TransferResult TransferEngine::writeGrid(int page) {
  // Every row is encoded before the confirmation and before the first is
  // sent: a bad price in row 9000 must not leave the register with half a
  // table, and every row that cannot be sent is listed at once, not one per
  // attempt. A coding interval that will be refused after the confirmation
  // has no rows to check, and no plan to state.
  const bool onlyChanged = frontEnd_.onlyChangedRecords();
  const CodingIntervalInput input = frontEnd_.codingInterval();
  const auto interval = input.use ? checkCodingInterval(input) : wholeTableRange(page);
  std::optional<WritePlan> plan;
  if (const auto* checked = std::get_if<TransferRange>(&interval)) {
    const TransferRange rows = page == kArticlesPage ? *checked : wholeTableRange(page);
    EncodingProblems problems = findUnencodableRecords(workspace_, page, rows, kListedProblems);
    if (problems.total > 0) {
      frontEnd_.showEncodingProblems(problems.listed, problems.total);
      TransferResult result = endedAs(TransferOutcome::UnencodableRecord);
      result.problem = problems.listed.front();
      return result;
    }
    plan = planWrite(workspace_, page, rows, options_.copy, onlyChanged);
    // Nothing is cut without the operator's word.
    const CutFields cut = findCutFields(workspace_, page, *plan, kListedProblems);
    if (cut.total > 0 && !frontEnd_.confirm(messages::cutFieldsQuestion(page, cut)))
      return endedAs(TransferOutcome::Declined);
  }
  if (!frontEnd_.confirm(messages::writeConfirmation(page, plan ? &*plan : nullptr, onlyChanged)))
    return endedAs(TransferOutcome::Declined);
  state_.abortRequested = false;
  state_.progressCount = 0;
  state_.deviceRecord = 0;
  TransferResult refusal;
  const std::optional<TransferRange> range = gridRange(page, refusal);
  if (!range) return refusal;
  // Only the changed records: the rows the plan leaves out are passed over,
  // and counted.
  if (onlyChanged) unchanged_ = 0;
  return runGridTransfer(page, *range, TransferKind::Write, [this, page, &plan](int row) {
    switch (plan->decision(row)) {
      case RowDecision::Send: return forProgram(page, row);
      case RowDecision::Unchanged: ++*unchanged_; break;
      case RowDecision::NotKnown: ++notKnown_; break;
    }
    return true;
  });
}

}  // namespace ks

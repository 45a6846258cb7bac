#include "ui/EditHistory.h"

namespace ks {

void EditHistory::push(std::unique_ptr<EditStep> step) {
  step->redo();
  while (int(steps_.size()) > index_) {
    bytes_ -= steps_.back()->bytes();
    steps_.pop_back();
  }
  bytes_ += step->bytes();
  steps_.push_back(std::move(step));
  // The newest step stays, even alone beyond the limit.
  while (steps_.size() > 1 && (int(steps_.size()) > stepLimit_ || bytes_ > byteLimit_)) {
    bytes_ -= steps_.front()->bytes();
    steps_.erase(steps_.begin());
  }
  index_ = int(steps_.size());
}

void EditHistory::undo() {
  if (index_ == 0) return;
  steps_[size_t(--index_)]->undo();
}

void EditHistory::redo() {
  if (index_ == int(steps_.size())) return;
  steps_[size_t(index_++)]->redo();
}

void EditHistory::clear() {
  steps_.clear();
  index_ = 0;
  bytes_ = 0;
}

}  // namespace ks

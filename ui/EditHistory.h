#pragma once
// The undo history of one grid page: the steps done, the ones undone (redo
// takes them again), at most a number of steps and a number of bytes. When
// a new step would go beyond either, the oldest steps are forgotten; a new
// step drops the steps undone before it.

#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

namespace ks {

class EditStep {
 public:
  virtual ~EditStep() = default;
  virtual void redo() = 0;
  virtual void undo() = 0;
  // The memory the step holds, roughly.
  virtual size_t bytes() const = 0;
};

class EditHistory {
 public:
  EditHistory(int stepLimit, size_t byteLimit) : stepLimit_(stepLimit), byteLimit_(byteLimit) {}

  // Does the step and keeps it.
  void push(std::unique_ptr<EditStep> step);
  void undo();
  void redo();
  void clear();

  int count() const { return int(steps_.size()); }
  // Steps done (the next undo takes step index() - 1).
  int index() const { return index_; }
  size_t bytes() const { return bytes_; }

 private:
  int stepLimit_;
  size_t byteLimit_;
  std::vector<std::unique_ptr<EditStep>> steps_;
  int index_ = 0;
  size_t bytes_ = 0;
};

}  // namespace ks

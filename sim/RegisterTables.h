#pragma once
// The register's device tables: in memory, and optionally kept in a state
// folder (one StateFile per table) so that they outlive the simulator.

#include <map>
#include <string>
#include <vector>

namespace ks {

class RegisterTables {
 public:
  // A freshly cleared register with number `ecr`, in memory only.
  explicit RegisterTables(int ecr);
  ~RegisterTables();
  RegisterTables(const RegisterTables&) = delete;
  RegisterTables& operator=(const RegisterTables&) = delete;

  // From now on keeps the tables in `dir` (created if missing): loads the
  // records found there, leaves the others fresh, and writes every table file
  // complete. Only one simulator may use a folder at a time. Throws
  // std::runtime_error with a message naming the file and line.
  void keepIn(const std::string& dir);

  // Records of `table`, or 0 when the register has no such table.
  int recordCount(int table) const;

  // Text of an existing record (check recordCount first).
  const std::string& record(int table, int record) const;

  // Replaces an existing record; with a state folder the line is on disk
  // when this returns. False when the file cannot be written (the record
  // is then unchanged).
  bool store(int table, int record, const std::string& text);

  // Rewrites the files that have had records appended, in record order.
  void compact();

 private:
  struct Table {
    std::vector<std::string> records;  // record n at index n - 1
    int appendFd = -1;
    int appended = 0;  // lines appended since the file was last written whole
  };

  Table* find(int table);
  const Table* find(int table) const;
  void load(int table, Table& data);
  void rewrite(int table, Table& data);

  std::map<int, Table> tables_;
  std::string dir_;
  int lockFd_ = -1;
};

}  // namespace ks

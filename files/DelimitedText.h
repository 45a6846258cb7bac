#pragma once
// Text of fields between separators and of records between line breaks, as
// spreadsheet programs write it (RFC 4180): a quoted field may hold
// separators, doubled quotes and line breaks. CSV files use it with ";", ","
// or TAB; the clipboard's blocks of cells with TAB.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace ks {

class DelimitedRecords {
 public:
  DelimitedRecords(QStringView text, QChar separator) : text_(text), separator_(separator) {}

  // The next record into `fields`; false at the end of the text. A record
  // ends at CR LF, LF or CR outside quotes. `line` is the line (from 1) it
  // starts on; `badQuotes` tells of a quoted field without its closing quote
  // or with text after it, which ends the reading.
  bool next(QStringList& fields, int& line, bool& badQuotes);

 private:
  bool endsField(QChar c) const { return c == separator_ || c == u'\r' || c == u'\n'; }
  bool readQuoted(QString& field);

  QStringView text_;
  QChar separator_;
  qsizetype pos_ = 0;
  int line_ = 1;
};

// `field` as written between `separator`s: quoted, with its quotes doubled,
// when it holds the separator, a quote or a line break, or begins or ends
// with a blank that a reader might trim.
void appendDelimitedField(QString& out, const QString& field, QChar separator);

}  // namespace ks

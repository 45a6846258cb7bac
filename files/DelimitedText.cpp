/*
 * Splits text into records and fields and writes single fields in the same quoting.
 * DelimitedRecords moves one position through the text, each call of next() going on where the
 * last one stopped, while a line counter keeps pace, also inside quoted fields. The text is only
 * viewed, so it must outlive the reader.
 */
#include "files/DelimitedText.h"

namespace ks {
namespace {

constexpr QChar kQuote = u'"';

bool needsQuotes(const QString& field, QChar separator) {
  if (field.isEmpty()) return false;
  if (field.front().isSpace() || field.back().isSpace()) return true;
  for (QChar c : field)
    if (c == separator || c == kQuote || c == u'\r' || c == u'\n') return true;
  return false;
}

}  // namespace

bool DelimitedRecords::next(QStringList& fields, int& line, bool& badQuotes) {
  fields.clear();
  badQuotes = false;
  if (pos_ >= text_.size()) return false;
  line = line_;
  for (;;) {
    QString field;
    if (pos_ < text_.size() && text_[pos_] == kQuote) {
      if (!readQuoted(field)) {
        badQuotes = true;
        // Moving to the end makes the next call return false.
        pos_ = text_.size();
        return true;
      }
    } else {
      const qsizetype start = pos_;
      while (pos_ < text_.size() && !endsField(text_[pos_])) ++pos_;
      field = text_.sliced(start, pos_ - start).toString();
    }
    fields.append(std::move(field));
    // A separator at the very end still gives an empty last field: "a;" is "a" and "". A final
    // line break starts no further record.
    if (pos_ >= text_.size()) return true;
    const QChar c = text_[pos_++];
    if (c == separator_) continue;
    if (c == u'\r' && pos_ < text_.size() && text_[pos_] == u'\n') ++pos_;
    ++line_;
    return true;
  }
}

bool DelimitedRecords::readQuoted(QString& field) {
  ++pos_;
  for (;;) {
    if (pos_ >= text_.size()) return false;
    const QChar c = text_[pos_++];
    if (c == kQuote) {
      if (pos_ < text_.size() && text_[pos_] == kQuote) {
        field += kQuote;  // a doubled quote stands for one
        ++pos_;
        continue;
      }
      // The separator or line break is left in place for next() to consume.
      return pos_ >= text_.size() || endsField(text_[pos_]);
    }
    // A CR LF pair is counted once, at its LF.
    if (c == u'\n' || (c == u'\r' && (pos_ >= text_.size() || text_[pos_] != u'\n'))) ++line_;
    field += c;
  }
}

void appendDelimitedField(QString& out, const QString& field, QChar separator) {
  if (!needsQuotes(field, separator)) {
    out += field;
    return;
  }
  out += kQuote;
  for (QChar c : field) {
    if (c == kQuote) out += kQuote;
    out += c;
  }
  out += kQuote;
}

}  // namespace ks

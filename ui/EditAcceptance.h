#pragma once
// What a grid cell or a parameter box accepts from the keyboard. The
// workspace holds Windows-1251 bytes, so an edit is converted when it is
// committed; an edit that cannot be stored whole is refused and the cell or
// box keeps its previous text. Refused: a character Windows-1251 cannot hold,
// and whatever the register may not be sent (isSendableByte): a ";" (it would
// split the field on the line and shift fields in a file) and control
// characters (line breaks, tabs).
//
// A text read from the register or a file may already hold bytes that may
// not be sent and that show nothing: control bytes and 0x98, the one byte
// without a character. They are shown as visible marks, and an edit is judged
// only by what the operator typed or pasted: the unchanged start and end of
// the text keep their bytes.

#include <QString>
#include <optional>
#include <string>

namespace ks {

struct EditAcceptance {
  std::optional<std::string> bytes;  // the Windows-1251 text to store
  QString refusal;                   // why not, for the operator; empty when accepted
  qsizetype position = -1;           // where the refused character stands in the edited text
};

EditAcceptance acceptEditedText(const QString& text);

// A stored text as a cell or box shows it: one character per byte, with a
// visible mark for each byte that shows nothing (control bytes as the
// control pictures ␀ to ␟ and ␡, 0x98 as �).
QString shownText(const std::string& bytes);

// The edit of a cell or box that showed `stored` (as shownText shows it):
// what the operator typed or pasted in place of the old text's middle is
// checked as above; the start and end they left untouched keep their bytes,
// whatever those are. An unchanged text is always accepted.
EditAcceptance acceptEdit(const std::string& stored, const QString& edited);

// Why `text` cannot be stored, in one sentence; empty when it can.
QString refusalReason(const QString& text);

// Why `edited` cannot go into field `field` of grid page `page`, whose cell
// holds `stored`: it is longer than the field's width (codec/FieldRule.h),
// and longer than the text already there (a longer text loaded from a file
// or read stays until it is shortened). Empty when it can.
QString widthRefusal(int page, int field, const QString& edited, const std::string& stored);

}  // namespace ks

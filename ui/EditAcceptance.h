#pragma once
// What a grid cell or a parameter box accepts from the keyboard. The
// workspace holds Windows-1251 bytes, so an edit is converted when it is
// committed; an edit that cannot be stored whole is refused and the cell or
// box keeps its previous text. Refused: a character Windows-1251 cannot hold,
// and whatever the register may not be sent (isSendableByte): a ";" (it would
// split the field on the line and shift fields in a file) and control
// characters (line breaks, tabs).

#include <QString>
#include <optional>
#include <string>

namespace ks {

struct EditAcceptance {
  std::optional<std::string> bytes;  // the Windows-1251 text to store
  QString refusal;                   // why not, for the operator; empty when accepted
};

EditAcceptance acceptEditedText(const QString& text);

}  // namespace ks

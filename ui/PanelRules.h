#pragma once
// How the connection panel's boxes turn into the numbers the link takes, and
// what the panel says when the port cannot be opened. Pure functions.

#include <QString>
#include <QStringList>

namespace ks {

// Position of `text` among the items of a box, as the item the operator chose;
// -1 for text that is not one of the items (typed into an editable box).
int panelPosition(const QStringList& items, const QString& text);

// COMn from ComboBox1: the chosen item's position + 1; typed text gives 0.
int panelPortNumber(const QStringList& items, const QString& text);

// Line speed from ComboBox2: its text as a whole number; 0 when it is none.
int panelSpeed(const QString& text);

// Register number from ComboBox3: a typed whole number from 1 to 99 is that
// number (so registers beyond the listed five are reachable); otherwise the
// chosen item's position + 1, and 0 for other typed text.
int panelRegisterNumber(const QStringList& items, const QString& text);

// Why ComboBox3's text names no register (panelRegisterNumber gives 0), for
// the operator, naming the numbers allowed; empty when it names one.
QString registerNumberRefusal(const QStringList& items, const QString& text);

// The text of the "Ошибка подключения" box for a failed EcrOpenPort: the
// link's own refusals (-1 port number, -2 speed) in plain words, every other
// failure with the system's text of what went wrong.
QString openFailureText(int result, int port, int speed, const QString& systemText);

}  // namespace ks

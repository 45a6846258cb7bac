// The main window's keys: Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp
// change the page even from inside a grid (where Tab moves between cells, as
// in spreadsheets); F6 moves the focus between the page and the buttons
// below it; after a transfer or a dialog the focus goes back to the page.

#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

#include "ui/ParameterPage.h"
#include "ui/StringGrid.h"
#include "ui/Unit1.h"

namespace ks {

void TForm1::connectKeys() {
  const auto add = [this](QKeySequence keys, void (TForm1::*action)()) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this, action);
  };
  for (QKeySequence keys : {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)})
    add(keys, &TForm1::nextPage);
  // Shift+Tab arrives as Backtab, with or without Shift among the modifiers.
  for (QKeySequence keys : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                            QKeySequence(Qt::CTRL | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)})
    add(keys, &TForm1::previousPage);
  for (QKeySequence keys : {QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)})
    add(keys, &TForm1::switchFocusArea);
}

void TForm1::nextPage() { turnPage(+1); }

void TForm1::previousPage() { turnPage(-1); }

// Round the notebook, as a tab bar does; not while a transfer holds the page.
void TForm1::turnPage(int step) {
  if (!PageControl1->isEnabled()) return;
  PageControl1->setCurrentIndex((PageControl1->currentIndex() + step + kPageCount) % kPageCount);
  focusActivePage();
}

void TForm1::switchFocusArea() {
  if (PageControl1->isAncestorOf(focusWidget())) {
    // The first of the lower buttons that can be used now: Stop while a
    // transfer runs, else Read, and so on.
    for (QPushButton* button : {Button6, Button9, Button4, Button8, Button3, Button2, Button5, Button10, Button1}) {
      if (!button->isEnabled()) continue;
      button->setFocus(Qt::ShortcutFocusReason);
      return;
    }
  }
  focusActivePage();
}

void TForm1::focusActivePage() {
  if (StringGrid* g = grid(activePage())) {
    g->setFocus(Qt::OtherFocusReason);
  } else if (ParameterPage* p = parameterPage(activePage())) {
    // The box last used on the page, else its first.
    QWidget* last = p->focusWidget();
    (last ? last : static_cast<QWidget*>(p->box(1)))->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace ks

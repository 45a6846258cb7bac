// Every text of the three windows can be read whole: each caption, label,
// heading, row label, tab, button and box item is compared with the room its
// widget gives it, in the widget's own font. Run at DejaVu Sans, and again
// at 125% scaling (see CMakeLists.txt).

#include <QtTest>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>

#include "ui/StringGrid.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

using namespace ks;

namespace {

// Texts that may be cut, and why.
const QStringList kExceptions = {
    QStringLiteral("Label5"),  // the file's path: as long as the folders make it; its hint holds it whole
};

// Room kept free between a text and its widget's edges.
constexpr int kEdgeGap = 2;

// One text that did not fit. Both sizes are in device-independent pixels, so they compare the same
// way at any scaling.
struct Misfit {
  QString where;
  QString text;
  int needs;
  int room;
};

// Gathers misfits instead of stopping at the first, so one run lists them all; the list keeps
// growing when several windows are walked in turn.
class TextWalk {
 public:
  QList<Misfit> misfits;

  // Blank text passes whatever the room, and an exact fit passes too: needs 50 in room 50 is fine,
  // 51 is recorded.
  void check(const QString& where, const QString& text, int needs, int room) {
    if (!text.trimmed().isEmpty() && needs > room) misfits.append({where, text, needs, room});
  }

  void walk(QWidget* window) {
    // The search is recursive and takes in hidden widgets, so the pages behind the current tab are
    // measured as well. An excepted widget is skipped alone; its children still get their turn.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
      if (kExceptions.contains(widget->objectName())) continue;
      const QString where = path(widget);
      if (auto* label = qobject_cast<QLabel*>(widget)) checkLabel(where, label);
      else if (auto* check = qobject_cast<QCheckBox*>(widget)) checkCheckBox(where, check);
      else if (auto* button = qobject_cast<QPushButton*>(widget)) checkButton(where, button);
      else if (auto* group = qobject_cast<QGroupBox*>(widget)) checkGroup(where, group);
      else if (auto* tabs = qobject_cast<QTabBar*>(widget)) checkTabs(where, tabs);
      else if (auto* combo = qobject_cast<QComboBox*>(widget)) checkCombo(where, combo);
      else if (auto* grid = qobject_cast<StringGrid*>(widget)) checkGrid(where, grid);
    }
  }

 private:
  // Builds the name from the outermost parent down. A widget without an object name appears as its
  // class, so the report can still place it.
  static QString path(QWidget* widget) {
    QStringList names;
    for (QWidget* w = widget; w; w = w->parentWidget())
      names.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return names.join(u'/');
  }

  void checkLabel(const QString& where, QLabel* label) {
    const QRect room = label->contentsRect();
    const QFontMetrics metrics(label->font());
    if (label->wordWrap()) {
      // The width is the label's own and the height limit is far beyond any label, so the result
      // is the height the wrapped text really takes.
      const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, label->text());
      check(where + " (height)", label->text(), needed.height(), room.height());
      // A single word longer than the line is cut even when wrapping.
      for (const QString& word : label->text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
        check(where, word, metrics.horizontalAdvance(word), room.width());
      // A wrapped label has no fixed lines, so the line widths below would not apply to it.
      return;
    }
    // An unwrapped label breaks only at its newlines. The widest line decides the width and the
    // number of lines the height: two lines in a 15 pixel font need 30.
    const QStringList lines = label->text().split(u'\n');
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    check(where, label->text(), widest, room.width());
    check(where + " (height)", label->text(), int(lines.size()) * metrics.height(), room.height());
  }

  void checkButton(const QString& where, QPushButton* button) {
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    // The "&" of an Alt letter is not drawn; the letter is underlined.
    const QString shown = QString(button->text()).remove(u'&');
    // Frame and gap count on both sides: a 60 pixel text with a 1 pixel frame needs 60 + 2 * (1 +
    // 2) = 66.
    const int needs = QFontMetrics(button->font()).horizontalAdvance(shown) + 2 * (frame + kEdgeGap);
    check(where, shown, needs, button->width());
  }

  void checkCheckBox(const QString& where, QCheckBox* box) {
    QStyle* style = box->style();
    // The text starts after the tick square and the style's spacing, so both are taken from the
    // box's width.
    const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                          style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
    check(where, box->text(), indicator + QFontMetrics(box->font()).horizontalAdvance(box->text()) + kEdgeGap,
          box->width());
  }

  void checkGroup(const QString& where, QGroupBox* group) {
    // The title sits inside the frame, with a little space at both ends.
    check(where, group->title(), QFontMetrics(group->font()).horizontalAdvance(group->title()) + 16, group->width());
  }

  void checkTabs(const QString& where, QTabBar* tabs) {
    const QFontMetrics metrics(tabs->font());
    for (int i = 0; i < tabs->count(); ++i)
      check(where + "/" + QString::number(i), tabs->tabText(i), metrics.horizontalAdvance(tabs->tabText(i)) + 2,
            tabs->tabRect(i).width());
    // Every tab in sight at once, without the scroll buttons.
    const QRect last = tabs->tabRect(tabs->count() - 1);
    // The bar is compared with the notebook around it, the room the tabs really have; a bar
    // standing alone is compared with its own width.
    const auto* notebook = qobject_cast<QTabWidget*>(tabs->parentWidget());
    // QRect::right() is the last pixel inside, hence the + 1: a last tab at x 600, 80 wide, has
    // right() 679 and needs 680. With no tabs the text is empty and nothing is recorded.
    check(where + " (all tabs)", tabs->tabText(tabs->count() - 1), last.right() + 1,
          notebook ? notebook->width() : tabs->width());
  }

  void checkCombo(const QString& where, QComboBox* combo) {
    // The style works out the edit field from this option alone, so it must carry the box's state
    // and size before the call below. The field leaves out the arrow and the frame.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.rect = combo->rect();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const QFontMetrics metrics(combo->font());
    // The whole list is measured, not just the current item, since any of them may be chosen
    // later.
    for (int i = 0; i < combo->count(); ++i)
      check(where, combo->itemText(i), metrics.horizontalAdvance(combo->itemText(i)) + kEdgeGap, field.width());
  }

  void checkGrid(const QString& where, StringGrid* grid) {
    const QAbstractItemModel& model = grid->gridModel();
    // The model may give a heading a font of its own, which can be wider than the header's; the
    // header's font counts only when the model gives none.
    const auto headerFont = [&](Qt::Orientation orientation, int section, const QHeaderView* header) {
      const QVariant font = model.headerData(section, orientation, Qt::FontRole);
      return font.isValid() ? font.value<QFont>() : header->font();
    };
    const QHeaderView* columns = grid->horizontalHeader();
    // The header keeps its margin at both ends of a section, hence twice.
    const int margin = 2 * columns->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, columns);
    for (int c = 0; c < model.columnCount(); ++c) {
      const QString text = model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
      const QFontMetrics metrics(headerFont(Qt::Horizontal, c, columns));
      check(where + " heading " + QString::number(c + 1), text, metrics.horizontalAdvance(text) + margin,
            columns->sectionSize(c));
      check(where + " heading " + QString::number(c + 1) + " (height)", text, metrics.height(), columns->height());
    }
    // The row labels share one header width, so the longest label decides whether it is enough.
    const QHeaderView* rows = grid->verticalHeader();
    for (int r = 0; r < model.rowCount(); ++r) {
      const QString text = model.headerData(r, Qt::Vertical, Qt::DisplayRole).toString();
      const QFontMetrics metrics(headerFont(Qt::Vertical, r, rows));
      check(where + " row label", text, metrics.horizontalAdvance(text) + margin, rows->width());
    }
    // The corner text stands above the row labels and has only their header's width.
    const QString corner = grid->gridModel().cornerText();
    check(where + " corner", corner, QFontMetrics(rows->font()).horizontalAdvance(corner) + margin, rows->width());
  }
};

QString report(const QList<Misfit>& misfits) {
  QStringList lines;
  // Place and text go in with a single arg() call, so a percent sign in the place cannot be taken
  // for the text's marker.
  for (const Misfit& m : misfits)
    lines.append(QStringLiteral("%1: \"%2\" needs %3, has %4").arg(m.where, m.text).arg(m.needs).arg(m.room));
  return lines.join(u'\n');
}

}  // namespace

class TextFitTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before the tests, because the font must be set before a window is built. QFontInfo
  // tells the font really matched: were DejaVu replaced by another, the run would end here instead
  // of measuring the wrong letters.
  void initTestCase() {
    // A desktop's usual font: the message boxes take it; the windows take its
    // family at their own pixel size.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    QVERIFY(QFontInfo(QApplication::font()).family().contains(QStringLiteral("DejaVu")));
  }

  void everyTextOfTheMainWindowFits() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.FormActivate();
    // The pages' changed marks widen their tabs.
    for (int page = 0; page < kPageCount; ++page) form.workspace().setText(page, 1, 1, "1");
    TextWalk walk;
    // A page's layout may settle only once it has been shown, so each is brought up and its
    // pending events handled before the single walk measures them.
    for (int page = 0; page < kPageCount; ++page) {
      form.PageControl1->setCurrentIndex(page);
      QCoreApplication::processEvents();
    }
    walk.walk(&form);
    // No control of the window lies over another and hides its text.
    const QList<QWidget*> controls = form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Direct children share the window's coordinates, so their rectangles compare as they are.
    // Each pair is met once: three controls give 0-1, 0-2 and 1-2. An overlap is appended
    // directly, since check() would drop its empty text.
    for (qsizetype i = 0; i < controls.size(); ++i)
      for (qsizetype j = i + 1; j < controls.size(); ++j)
        if (controls[i]->isVisibleTo(&form) && controls[j]->isVisibleTo(&form) &&
            controls[i]->geometry().intersects(controls[j]->geometry()))
          walk.misfits.append({controls[i]->objectName() + " over " + controls[j]->objectName(), {}, 1, 0});
    // The list is printed before the check, which leaves the test on failure. The "%s" keeps
    // percent signs in the texts from being read as formats.
    if (!walk.misfits.isEmpty()) qWarning("%s", qPrintable(report(walk.misfits)));
    QVERIFY2(walk.misfits.isEmpty(), "texts that do not fit, listed above");
  }

  void everyTextOfTheDialogsFits() {
    TForm2 about;
    TForm3 error;
    // The casts give the list one element type; both dialogs are on screen before either is
    // measured.
    for (QDialog* dialog : {static_cast<QDialog*>(&about), static_cast<QDialog*>(&error)}) {
      dialog->show();
      QVERIFY(QTest::qWaitForWindowExposed(dialog));
    }
    // One walk serves both dialogs, so a misfit in the first does not hide those in the second.
    TextWalk walk;
    walk.walk(&about);
    walk.walk(&error);
    if (!walk.misfits.isEmpty()) qWarning("%s", qPrintable(report(walk.misfits)));
    QVERIFY2(walk.misfits.isEmpty(), "texts that do not fit, listed above");
  }
};

// Supplies main() with a QApplication, which widgets and fonts need; the moc file is included
// after it because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TextFitTest)
#include "TextFitTest.moc"

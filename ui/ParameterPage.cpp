#include "ui/ParameterPage.h"

#include <QLabel>
#include <algorithm>
#include <QLineEdit>

#include "codec/ParameterRule.h"
#include "ui/EditAcceptance.h"
#include "workspace/Cp1251.h"

namespace ks {
namespace {

// Box size, and the gap between a caption label and its box.
constexpr int kBoxWidth = 121;
constexpr int kBoxHeight = 21;
constexpr int kLabelGap = 12;

}  // namespace

QString displayText(const char* utf8) { return QString::fromUtf8(utf8).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

ParameterPage::ParameterPage(TableWorkspace& workspace, int page, QWidget* parent)
    : QWidget(parent), workspace_(workspace), page_(page) {
  const TableInfo& info = tableInfo(page);
  setObjectName(QString::fromUtf8(info.sheetName));
  int field = 0;
  for (const ParameterBox& spec : info.boxes) {
    ++field;
    auto* label = new QLabel(QString::fromUtf8(spec.label), this);
    // Long captions wrap onto a second line beside their box.
    label->setWordWrap(true);
    const int left = labelLeft(spec);
    // The label reaches 6 pixels above and below its box and ends 12 pixels before it: from 20 to
    // a box at 200, it is 168 wide.
    label->setGeometry(left, spec.top - 6, spec.left - left - kLabelGap, kBoxHeight + 12);
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromUtf8(spec.name));
    box->setGeometry(spec.left, spec.top, kBoxWidth, kBoxHeight);
    box->setToolTip(displayText(spec.hint));
    label->setBuddy(box);
    // textEdited, unlike textChanged, stays silent on setText(), so show() does not come back into
    // commit().
    connect(box, &QLineEdit::textEdited, this, [this, field](const QString& text) { commit(field, text); });
    boxes_.push_back(box);
  }
}

void ParameterPage::refresh() {
  for (int field = 1; field <= int(boxes_.size()); ++field) show(field);
}

void ParameterPage::show(int field) {
  const QString text = shownText(workspace_.text(page_, 1, field));
  QLineEdit* edit = box(field);
  // setText() moves the cursor to the end, so a box that already has the text is left alone.
  if (edit->text() != text) edit->setText(text);
}

void ParameterPage::commit(int field, const QString& text) {
  EditAcceptance accepted = acceptEdit(workspace_.text(page_, 1, field), text);
  if (!accepted.bytes) {
    // Back to the stored text, the cursor where the refused character was.
    show(field);
    box(field)->setCursorPosition(int(std::max<qsizetype>(accepted.position, 0)));
    emit editRefused(accepted.refusal);
    return;
  }
  // A box takes what its field may hold. A text that broke the rule already
  // (read or loaded so) may be mended step by step, and a box may be emptied
  // on the way to a new number; the write checks it.
  const auto bad = checkParameterBox(page_, field, *accepted.bytes);
  const auto before = checkParameterBox(page_, field, workspace_.text(page_, 1, field));
  const bool keptRuleBefore = !before || before->kind == ParameterProblem::Kind::Empty;
  if (bad && bad->kind != ParameterProblem::Kind::Empty && keptRuleBefore) {
    show(field);
    emit editRefused(QStringLiteral("В поле «%1» — целое число: %2. Прежний текст оставлен.")
                         .arg(QString::fromUtf8(tableInfo(page_).boxes.at(size_t(field - 1)).label),
                              QString::fromStdString(bad->allowed)));
    return;
  }
  workspace_.setText(page_, 1, field, std::move(*accepted.bytes));
}

}  // namespace ks

// The controls of the main window, with their captions, design places and
// initial states. The tops of the controls below the notebook are set again
// by the layout rule.

#include <QAction>
#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "link/PortList.h"
#include "ui/PageControl.h"
#include "ui/ParameterPage.h"
#include "ui/StringGrid.h"
#include "ui/Unit1.h"

namespace ks {
namespace {

template <typename Control>
Control* named(Control* control, const char* name, QRect place) {
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(place);
  return control;
}

QPushButton* button(const char* name, const char* caption, QRect place, QWidget* parent) {
  auto* b = named(new QPushButton(QString::fromUtf8(caption), parent), name, place);
  b->setAutoDefault(false);
  return b;
}

QLabel* label(const char* caption, QWidget* parent) { return new QLabel(displayText(caption), parent); }

void place(QLabel* label, QRect place) {
  label->setGeometry(place);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// The items of the connection panel's boxes.
const QStringList kPorts = {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9"};
const QStringList kSpeeds = {"4800", "9600", "14400", "19200", "28800", "38400", "56000", "57600", "115200"};
const QStringList kRegisters = {"1", "2", "3", "4", "5"};

}  // namespace

void TForm1::buildControls() {
  buildNotebook();
  buildCodingInterval();
  buildTransferControls();
  buildConnectionPanel();
}

void TForm1::buildNotebook() {
  PageControl1 = named(new PageControl(this), "PageControl1", {8, 8, 713, 233});
  for (int page = 0; page < kPageCount; ++page) {
    const TableInfo& info = tableInfo(page);
    QWidget* sheet = nullptr;
    if (isGridPage(page)) {
      sheet = new QWidget;
      sheet->setObjectName(QString::fromUtf8(info.sheetName));
      grids_[size_t(page)] = new StringGrid(workspace_, page, sheet);
      grids_[size_t(page)]->setGeometry(8, 4, 689, 181);
    } else {
      auto* parameters = new ParameterPage(workspace_, page, nullptr);
      parameterPages_[size_t(page - kFirstParameterPage)] = parameters;
      sheet = parameters;
    }
    TabSheets[size_t(page)] = sheet;
    PageControl1->addTab(sheet, QString::fromUtf8(info.caption));
  }
  StringGrid1 = grids_[0];
  StringGrid2 = grids_[1];
  StringGrid3 = grids_[2];
  StringGrid4 = grids_[3];
  StringGrid5 = grids_[4];
  // The file label starts as its design caption, three blanks.
  Label5 = named(new QLabel(QString::fromStdString(workspace_.loadedFileLabel(kArticlesPage)), this), "Label5",
                 {16, 244, 705, 16});
}

void TForm1::buildCodingInterval() {
  GroupBox2 = named(new QGroupBox(QStringLiteral("Интервал кодирования"), this), "GroupBox2", {16, 264, 713, 49});
  CheckBox1 = named(new QCheckBox(QStringLiteral("Использовать"), GroupBox2), "CheckBox1", {8, 20, 120, 17});
  place(label("Начало", GroupBox2), {130, 23, 58, 15});
  Edit2 = named(new QLineEdit(QStringLiteral("1"), GroupBox2), "Edit2", {192, 20, 80, 21});
  place(label("Конец", GroupBox2), {300, 23, 64, 15});
  Edit3 = named(new QLineEdit(QStringLiteral("10000"), GroupBox2), "Edit3", {368, 20, 80, 21});
  place(label("Номер первой записи в ЭККА:", GroupBox2), {450, 23, 175, 15});
  Edit4 = named(new QLineEdit(GroupBox2), "Edit4", {628, 20, 78, 21});
}

void TForm1::buildTransferControls() {
  Edit1 = named(new QLineEdit(this), "Edit1", {632, 320, 89, 21});
  Edit1->setReadOnly(true);
  ProgressBar1 = named(new QProgressBar(this), "ProgressBar1", {232, 328, 377, 16});
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  Button6 = button("Button6", "Стоп", {240, 360, 75, 25}, this);
  // A little wider than designed, so that its text clears the edges. The "&"
  // marks the letter that Alt presses the button with (underlined).
  Button9 = button("Button9", "&Прочитать из KS740R", {320, 360, 133, 25}, this);
  Button4 = button("Button4", "&Записать в KS740R", {456, 360, 137, 25}, this);
  Button8 = button("Button8", "О&чистить", {608, 360, 75, 25}, this);
  Button3 = button("Button3", "&Открыть", {240, 400, 75, 25}, this);
  Button2 = button("Button2", "&Сохранить", {320, 400, 75, 25}, this);
  Button10 = button("Button10", "О программе", {558, 432, 85, 25}, this);
  Button1 = button("Button1", "За&крыть", {648, 432, 75, 25}, this);
  for (QPushButton* idle : {Button6, Button9, Button4, Button8}) idle->setEnabled(false);
  // Not a control of the design: it sits in the free room between Stop and
  // the counter, above Read and Write, and moves nothing.
  OnlyChangedBox = named(new QCheckBox(QStringLiteral("Только изменённые записи"), this), "OnlyChangedBox",
                         {324, 364, 300, 17});
  OnlyChangedBox->resize(OnlyChangedBox->width(), std::max(17, OnlyChangedBox->sizeHint().height()));
}

void TForm1::buildConnectionPanel() {
  GroupBox1 = named(new QGroupBox(QStringLiteral("Подключить Norvik KS-740R"), this), "GroupBox1",
                    {8, 331, 217, 126});
  Label1 = named(label("Последовательный \r\nпорт:", GroupBox1), "Label1", {8, 20, 116, 30});
  ComboBox1 = named(new QComboBox(GroupBox1), "ComboBox1", {125, 24, 84, 21});
  ComboBox1->setEditable(true);
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ComboBox1->addItems(kPorts);
  // Each COMn item's hint is the device it stands for.
  const std::vector<std::string> devices = serialPortList();
  for (int item = 0; item < kPorts.size(); ++item) {
    const QString device = size_t(item) < devices.size() ? QString::fromStdString(devices[size_t(item)])
                                                         : QStringLiteral("нет устройства");
    ComboBox1->setItemData(item, device, Qt::ToolTipRole);
  }
  Label2 = named(label("Скорость:", GroupBox1), "Label2", {8, 51, 116, 15});
  ComboBox2 = named(new QComboBox(GroupBox1), "ComboBox2", {125, 48, 84, 21});
  ComboBox2->addItems(kSpeeds);
  Label4 = named(label("Номер ЭККА:", GroupBox1), "Label4", {8, 75, 116, 15});
  ComboBox3 = named(new QComboBox(GroupBox1), "ComboBox3", {125, 72, 84, 21});
  ComboBox3->setEditable(true);
  ComboBox3->setInsertPolicy(QComboBox::NoInsert);
  ComboBox3->addItems(kRegisters);
  // Nothing is chosen until the activation handler chooses COM1, 19200, 1.
  for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3}) box->setCurrentIndex(-1);
  Label3 = named(new QLabel(GroupBox1), "Label3", {8, 101, 123, 15});
  showNotConnected();
  Button5 = button("Button5", "Подключить", {132, 96, 79, 25}, GroupBox1);
  // Not a control of the design: the scan is offered in the panel's context
  // menu (a right click on the panel), so that no designed control moves.
  ScanAction = new QAction(QStringLiteral("Найти кассы на линии…"), GroupBox1);
  ScanAction->setObjectName(QStringLiteral("ScanAction"));
  GroupBox1->addAction(ScanAction);
  GroupBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
}

}  // namespace ks

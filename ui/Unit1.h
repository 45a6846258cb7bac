#pragma once
// TForm1, the main window: the notebook of the eight tables, the coding
// interval, the transfer buttons with progress and counter, the file buttons,
// the connection panel, About and Close. It owns the table workspace and the
// transfer state for the whole run, and is the transfers' front end.
//
// Handlers live in several files by subject: Unit1.cpp (frame, phases,
// layout, page change, Close, About, the front end), Unit1Build.cpp (the
// controls), Unit1Panel.cpp (connection panel and Stop), Unit1Transfers.cpp
// (read, write, clear), Unit1Remembered.cpp (the register's remembered
// copy), Unit1Files.cpp (open and save), Unit1Changes.cpp
// (the changed pages' tab marks and the question before their edits go) and
// Unit1Keys.cpp (page keys, F6, where the focus goes).

#include <QWidget>
#include <array>
#include <chrono>
#include <memory>

#include "transfer/RememberedCopy.h"
#include "transfer/TransferFrontEnd.h"
#include "transfer/TransferEngine.h"
#include "transfer/TransferState.h"
#include "ui/FileDialog.h"
#include "ui/PageFiles.h"
#include "ui/UserDialogs.h"
#include "workspace/TableWorkspace.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace ks {

class FileProgress;
class GridEditor;
class ParameterPage;
class StringGrid;

class TForm1 : public QWidget, public TransferState, public TransferFrontEnd {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  TableWorkspace& workspace() { return workspace_; }
  const TableWorkspace& workspace() const { return workspace_; }

  // The dialog seam; the window starts with the Qt implementation.
  void setDialogs(std::unique_ptr<UserDialogs> dialogs);
  UserDialogs& dialogs() { return *dialogs_; }

  // Grid of page 0 to 4, parameter page of page 5 to 7.
  StringGrid* grid(int page) const;
  ParameterPage* parameterPage(int page) const;
  // Find, blocks, undo and redo of the grid pages.
  GridEditor& gridEditor() { return *gridEditor_; }
  // The first visible row of a grid page as last set or scrolled to.
  int topRow(int page) const;
  // Whether the activation handler has run.
  bool activated() const { return activated_; }

  // Layout rule for a proposed outer size: places the controls and gives
  // the size allowed. Always allows a size.
  bool FormCanResize(int& newWidth, int& newHeight);

  // Saves page `page` through the save dialog, as "Сохранить" does on the
  // active page; true when the file was written.
  bool savePage(int page);
  // Before a page's edits would be lost: when the page is changed, asks
  // "Сохранить изменения?" and saves it on Save. True when the caller may go
  // on (nothing changed, Discard, or saved), false on Cancel or a save that
  // did not happen.
  bool keepChanges(int page);
  // Before closing: when the page's file holds other texts than the page
  // (it was written or read since), asks whether to save the page to it.
  // True when the caller may go on.
  bool keepFile(int page);
  // Tells of each page's file that was changed on the disk by someone else
  // since this window opened or saved it, once per change (on activation).
  void checkFilesOnDisk();

  // Shows an error that escaped a handler, with its text.
  void reportError(const QString& text);

  // Gives the focus to the active page: its grid, or the box last used on a
  // parameter page.
  void focusActivePage();

  // TransferFrontEnd
  void processPendingMessages() override;
  void repaint() override;
  void showMessage(MessageKind kind, const std::string& text) override;
  void showEncodingProblems(const std::vector<RecordEncodingProblem>& problems, int total) override;
  bool confirm(const std::string& text) override;
  bool confirmWithNoDefault(const std::string& text) override;
  void showRetry(const RecordFailure& failure, int attempt) override;
  void clearRetry() override;
  void showErrorDialog(const RecordFailure& failure) override;
  void connectionLost(const std::string& reason) override;
  void setControlEnabled(TransferControl control, bool enabled) override;
  void setCounterText(const std::string& text) override;
  void setProgressMaximum(int maximum) override;
  void setProgressPosition(int position) override;
  void advanceProgress() override;
  void setGridEditable(int page, bool editable) override;
  void setTopRow(int page, int row) override;
  int activePage() const override;
  CodingIntervalInput codingInterval() const override;
  bool onlyChangedRecords() const override;
  // Port number (COMn) and speed as the connection panel shows them.
  int panelPort() const;
  int panelSpeed() const;
  // Register number as the panel gives it (ComboBox3).
  int panelRegister() const;

  // Controls, named as on the form.
  QTabWidget* PageControl1;
  std::array<QWidget*, kPageCount> TabSheets{};
  StringGrid *StringGrid1, *StringGrid2, *StringGrid3, *StringGrid4, *StringGrid5;
  QLabel* Label5;
  QGroupBox* GroupBox2;
  QCheckBox* CheckBox1;
  // "Только изменённые записи": Write sends only the records that differ
  // from what was last read from or written to the connected register.
  QCheckBox* OnlyChangedBox;
  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
  QProgressBar* ProgressBar1;
  QGroupBox* GroupBox1;
  QLabel *Label1, *Label2, *Label3, *Label4;
  QComboBox *ComboBox1, *ComboBox2, *ComboBox3;
  QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button8, *Button9, *Button10;
  // "Найти кассы на линии…" in the connection panel's context menu.
  QAction* ScanAction;
  // The file dialogs of Open and Save (Unit1Files.cpp).
  FileDialog OpenDialog1{FileDialog::Kind::Open};
  FileDialog SaveDialog1{FileDialog::Kind::Save};

 public slots:
  void FormActivate();
  void PageControl1Change();
  void Button1Click();   // Close
  void Button5Click();   // Connect / Disconnect
  void Button6Click();   // Stop
  void Button10Click();  // About
  void Button9Click();   // Read (Unit1Transfers.cpp)
  void Button4Click();   // Write (Unit1Transfers.cpp)
  void Button8Click();   // Clear (Unit1Transfers.cpp)
  void Button3Click();   // Open (Unit1Files.cpp)
  void Button2Click();   // Save (Unit1Files.cpp)
  // The scan of the panel's port, while not connected (Unit1Scan.cpp).
  void scanLine();

 protected:
  bool event(QEvent* event) override;
  // Close, the window manager's close and Alt+F4: while a transfer runs,
  // closing waits for it to end at its next record; then asks for each
  // changed page.
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildControls();
  void buildNotebook();
  void buildCodingInterval();
  void buildTransferControls();
  void buildConnectionPanel();
  void connectHandlers();
  // The window's keys (Unit1Keys.cpp).
  void connectKeys();
  void nextPage();
  void previousPage();
  void turnPage(int step);
  // F6: from the page to the buttons below it, or back.
  void switchFocusArea();
  // The link's wait for the register, and the clear's pause between tries.
  void waitOnLine();
  void pauseOnLine(std::chrono::milliseconds pause);
  void setStatus(const QString& text, const QColor& colour);
  void showNotConnected();
  // The disconnected state of the panel, with `reason` in the status's hint.
  void showDisconnected(const QString& reason);
  void disconnectPort();
  // Turns the panel red at once when the system says the connected line's
  // device is gone while no transfer runs (watchLine() listens for it).
  void watchLine();
  void noticeLostLine();
  // Runs one of the engine's operations and notes it in the journal; then
  // whatever Disconnect or Close asked for while it ran.
  TransferResult runTransfer(const char* operation, bool onlyChanged, TransferResult (TransferEngine::*run)());
  // While the probe searches for the register: the wait cursor and a busy bar.
  void showSearching(bool searching);
  void stopBarAnimation();
  void setTransferButtonsEnabled(bool enabled);
  void setSelectorsEnabled(bool enabled);
  void workspaceChanged(int page, int record);
  void showChangedMark(int page);
  // Label5: the file of the active page.
  void showFileLabel();
  // The engine of a transfer, with the copy of the connected register.
  TransferEngine engine();
  // After a probe found register `ecr`: its remembered copy, every grid page.
  void takeRememberedCopy(int ecr);
  // Around a grid write or clear: forgets the page's copy on the disk first,
  // so that a run that dies half-way leaves nothing stale; false (said)
  // when it cannot, and then nothing may be sent.
  bool forgetRememberedPage(int page);
  // After a grid transfer: the copy saved; a clear forgets its range.
  void saveRememberedPage(int page, bool cleared);
  // Notes a finished read, write or clear in the journal.
  void journal(const char* operation, int page, bool onlyChanged, const TransferResult& result);
  void refuseEdit(const QString& reason);
  void openCsv(int page, const QString& path, FileProgress& progress);
  // Whether a save of `page` may replace `path`: asks when it is another
  // page's file, a file this page did not open or save, or was changed on the
  // disk since.
  bool mayReplaceFile(int page, const QString& path);
  QWidget* control(TransferControl control) const;

  TableWorkspace workspace_;
  PageFiles pageFiles_;
  std::unique_ptr<UserDialogs> dialogs_;
  GridEditor* gridEditor_ = nullptr;
  std::array<StringGrid*, 5> grids_{};
  std::array<ParameterPage*, 3> parameterPages_{};
  bool activated_ = false;
  // The port this panel opened last and has not closed since; 0 for none.
  int openedPort_ = 0;
  // What the connected register holds, as far as it was read or written
  // here or by ks740ctl: taken from its remembered copy on connect, brought
  // up to date on the disk by every grid transfer, emptied (in memory only)
  // on every disconnect.
  RememberedCopy remembered_{std::filesystem::path()};
  // What the operator asked for during a transfer, done when it has ended.
  enum class AfterTransfer { Nothing, Disconnect, Close };
  bool transferRunning_ = false;
  // Inside the link's wait for the register, where the window only repaints:
  // a Stop that comes there sends its release after the record.
  bool waitingOnLine_ = false;
  bool stopPending_ = false;
  AfterTransfer afterTransfer_ = AfterTransfer::Nothing;
  // What the system said when the line's device went.
  QString lostReason_;
};

}  // namespace ks

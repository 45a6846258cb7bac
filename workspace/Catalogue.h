#pragma once
// The table catalogue: the eight tables of the register that the tool handles,
// by the index of their page in the main window's notebook (0 to 7). This is
// the one list of them; every other layer takes shapes and names from here.
// Interface texts are UTF-8 (they are shown by the window); the workspace's
// data texts are Windows-1251 bytes (see TableWorkspace).

#include <string>
#include <vector>

namespace ks {

enum class TableKind { Grid, Parameter };

inline constexpr int kPageCount = 8;
inline constexpr int kFirstParameterPage = 5;
inline constexpr int kArticlesPage = 0;
inline constexpr int kServicePage = 7;

// One labelled edit box of a parameter page.
struct ParameterBox {
  const char* name;   // "Edit5"
  const char* label;  // "Номер аппарата:"
  const char* hint;   // line breaks as "\r\n", exactly as given
  int left, top;      // box place on its page
};

// Parameter pages have two columns: labels at x 8 with boxes at x 216, and
// labels at x 376 with boxes at x 576.
inline int labelLeft(const ParameterBox& box) { return box.left < 576 ? 8 : 376; }

struct TableInfo {
  int page;
  TableKind kind;
  const char* caption;      // tab caption, "Товары"
  const char* sheetName;    // "TabSheet1"
  const char* controlName;  // "StringGrid1" for grids, empty for parameter pages
  const char* name;         // short English name used by the command line, "articles"
  int deviceTable;
  int records;              // 10000, 20, 5, 20, 7, then 1 for parameter tables
  int fields;               // workspace texts per record: 10, 3, 5, 1, 1, 10, 8, 10
  int recordFields;         // fields in the record layout: as fields, but 11 on page 7
  const char* extension;    // "ART"
  // Grids: headings of row 0, column 0 first (fields + 1 entries).
  std::vector<const char*> headings;
  // Grids: design column widths (label column first) and row height.
  std::vector<int> designColumnWidths;
  int rowHeight;
  // Parameter pages: the boxes in field order.
  std::vector<ParameterBox> boxes;
};

const TableInfo& tableInfo(int page);
inline bool isGridPage(int page) { return page >= 0 && page < kFirstParameterPage; }
inline bool isParameterPage(int page) { return page >= kFirstParameterPage && page < kPageCount; }
// Whether field `field` of the table of `page` is an operator's password (the
// operators' first column): messages name its row and field, never its text.
inline bool isPasswordField(int page, int field) { return page == 1 && field == 1; }

// The text of column 0 of a grid row (1 and up): the row number, or on the
// header and advertising page "Заголовок 1" ... "Рекламный текст 3". UTF-8.
std::string rowLabel(int page, int row);

}  // namespace ks

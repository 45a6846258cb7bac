/*
 * Lets a tab widget show its captions whole: the tab bar gets narrower padding and a 10-pixel
 * font, and scroll buttons appear when the tabs still exceed the width.
 */
#include "ui/PageControl.h"

#include <QProxyStyle>
#include <QTabBar>

#include "ui/WindowFont.h"

namespace ks {
namespace {

// The window's style with less room beside each tab's caption.
class NarrowTabStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_TabBarTabHSpace) return 8;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace

PageControl::PageControl(QWidget* parent) : QTabWidget(parent) {
  QTabBar* bar = tabBar();
  // setStyle() takes no ownership; the bar, as parent, deletes the style.
  auto* style = new NarrowTabStyle;
  style->setParent(bar);
  bar->setStyle(style);
  QFont font = windowFont();
  font.setPixelSize(10);
  bar->setFont(font);
  setElideMode(Qt::ElideNone);
  setUsesScrollButtons(true);
}

}  // namespace ks

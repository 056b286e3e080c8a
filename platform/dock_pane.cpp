/*
 * Gives a dock widget its own title bar, with an icon, a caption and auto-hide, float and close
 * buttons, plus a simple auto-hide mode. In that mode Expand shows or hides the content and caps
 * the pane to its title bar across the edge it docks to. Entering the pane expands it. Leaving it,
 * or any focus change while it is open, starts a 400 ms single-shot timer that collapses it unless
 * the pointer or the focus is inside. UpdateButtons keeps the pin icon, pin visibility and title
 * icon in step with the state.
 */
#include "platform/dock_pane.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "platform/image_painter.h"

namespace tvl {
namespace {

// With NoFocus, clicking a title button leaves the keyboard focus where it was.
QToolButton* TitleButton(QWidget* parent, QStyle::StandardPixmap icon, const char* name) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::NoFocus);
  b->setIcon(parent->style()->standardIcon(icon));
  b->setIconSize(QSize(12, 12));
  return b;
}

}  // namespace

DockPane::DockPane(unsigned id, const QString& caption, QWidget* parent)
    : QDockWidget(caption, parent), id_(id) {
  // Each pane gets a distinct object name from its id, which QMainWindow::saveState and
  // restoreState use to identify it.
  setObjectName(QStringLiteral("pane%1").arg(id));
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
              QDockWidget::DockWidgetFloatable);
  setAllowedAreas(Qt::AllDockWidgetAreas);

  // A title bar of our own: icon, caption, auto-hide, float and close. Mouse presses on the
  // caption pass to the pane, which moves it and docks or floats it on a double click.
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("paneTitle"));
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(4, 1, 1, 1);
  layout->setSpacing(2);
  auto* icon = new QLabel(bar);
  icon->setObjectName(QStringLiteral("paneIcon"));
  auto* text = new QLabel(caption, bar);
  text->setObjectName(QStringLiteral("paneCaption"));
  layout->addWidget(icon);
  layout->addWidget(text, 1);
  pin_ = TitleButton(bar, QStyle::SP_TitleBarShadeButton, "paneAutoHide");
  float_ = TitleButton(bar, QStyle::SP_TitleBarNormalButton, "paneFloat");
  auto* close = TitleButton(bar, QStyle::SP_TitleBarCloseButton, "paneClose");
  layout->addWidget(pin_);
  layout->addWidget(float_);
  layout->addWidget(close);
  setTitleBarWidget(bar);
  connect(pin_, &QToolButton::clicked, this, [this] { SetAutoHide(!autoHide_); });
  connect(float_, &QToolButton::clicked, this, [this] { setFloating(!isFloating()); });
  connect(close, &QToolButton::clicked, this, [this] { ShowPane(false, false); });
  // Keeps the caption label in step with setWindowTitle.
  connect(this, &QDockWidget::windowTitleChanged, text, &QLabel::setText);
  connect(this, &QDockWidget::topLevelChanged, this, [this] { UpdateButtons(); });

  collapse_ = new QTimer(this);
  collapse_->setSingleShot(true);
  collapse_->setInterval(400);
  // Collapses only if the pane is still auto-hidden and neither the pointer nor the focus is
  // inside it.
  connect(collapse_, &QTimer::timeout, this, [this] {
    const QWidget* focus = QApplication::focusWidget();
    if (autoHide_ && !underMouse() && !(focus && isAncestorOf(focus))) Expand(false);
  });
  // An auto-hidden pane closes once the focus has left it.
  connect(qApp, &QApplication::focusChanged, this, [this] {
    // Any focus change in the application restarts the timer, and the timeout makes the decision.
    if (autoHide_ && expanded_) collapse_->start();
  });
  UpdateButtons();
}

void DockPane::UpdateButtons() {
  pin_->setIcon(style()->standardIcon(autoHide_ ? QStyle::SP_TitleBarUnshadeButton
                                                : QStyle::SP_TitleBarShadeButton));
  // The pin is hidden on a floating pane, where Expand lifts every size cap.
  pin_->setVisible(!isFloating());
  if (auto* icon = titleBarWidget()->findChild<QLabel*>(QStringLiteral("paneIcon")))
    icon->setPixmap(windowIcon().pixmap(16, 16));
}

void DockPane::SetAutoHide(bool on) {
  if (on == autoHide_) return;
  autoHide_ = on;
  // Turning auto-hide on collapses the pane, and turning it off opens it.
  Expand(!on);
  UpdateButtons();
  emit autoHideChanged(on);
}

void DockPane::Expand(bool open) {
  expanded_ = open;
  if (QWidget* content = widget()) content->setVisible(open);
  // The collapsed size is the title bar's preferred height plus 2 pixels.
  const int titleHeight = titleBarWidget()->sizeHint().height() + 2;
  auto* main = qobject_cast<QMainWindow*>(parentWidget());
  // A pane whose parent is not a QMainWindow is treated as docked at the bottom.
  const Qt::DockWidgetArea area = main ? main->dockWidgetArea(this) : Qt::BottomDockWidgetArea;
  const bool horizontalEdge = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
  if (open || !autoHide_ || isFloating()) {
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else if (horizontalEdge) {
    setMaximumHeight(titleHeight);
  } else {
    // At a left or right edge the width is capped to the larger of that height and the title bar's
    // minimum width.
    setMaximumWidth(std::max(titleHeight, titleBarWidget()->minimumSizeHint().width()));
  }
}

void DockPane::ShowPane(bool show, bool activate) {
  setVisible(show);
  if (show && activate) {
    raise();
    // An auto-hidden pane opens first so that the focus goes to visible content.
    if (autoHide_) Expand(true);
    if (QWidget* content = widget()) content->setFocus();
  }
}

bool DockPane::event(QEvent* e) {
  if (e->type() == QEvent::WindowIconChange) UpdateButtons();
  if (autoHide_) {
    if (e->type() == QEvent::Enter) {
      collapse_->stop();
      // Entering stops a pending collapse.
      if (!expanded_) Expand(true);
    } else if (e->type() == QEvent::Leave) {
      collapse_->start();
    }
  }
  // Every event still reaches QDockWidget, so normal docking keeps working.
  return QDockWidget::event(e);
}

}  // namespace tvl

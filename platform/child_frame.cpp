#include "platform/child_frame.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

#include "platform/application.h"
#include "platform/doc_template.h"
#include "platform/mdi_frame.h"
#include "platform/text.h"
#include "platform/view.h"

namespace tvl {

ChildFrame::ChildFrame(DocTemplate& tmpl, Document& doc) : QMainWindow(nullptr), tmpl_(tmpl), doc_(doc) {
  setObjectName(QStringLiteral("childFrame%1").arg(tmpl.GetResourceId()));
  // Panes docked in a child frame keep their ability to float.
  setDockOptions(QMainWindow::AllowTabbedDocks | QMainWindow::AnimatedDocks);
}

ChildFrame::~ChildFrame() { Destroy(); }

void ChildFrame::SetView(View* view) {
  view_ = view;
  view->Bind(&doc_, this);
  setCentralWidget(view->GetWidget());
}

void ChildFrame::ActivateFrame() {
  if (!sub_) return;
  // A new window opens maximised; an open one is maximised too unless the user arranged the
  // windows (cascade, tile).
  Application* app = Application::Instance();
  MdiFrame* main = app ? app->GetMainFrame() : nullptr;
  if (!sub_->isVisible() || !main || main->KeepsChildrenMaximized()) {
    sub_->showMaximized();
  } else if (sub_->isMinimized()) {
    sub_->showNormal();
  }
  if (auto* area = sub_->mdiArea()) area->setActiveSubWindow(sub_);
  FocusView();
}

void ChildFrame::FocusView() {
  if (view_) view_->GetWidget()->setFocus();
}

void ChildFrame::UpdateTitle() {
  const auto frames = tmpl_.FramesOf(doc_);
  std::string title = tmpl_.GetTitle(doc_);
  if (frames.size() > 1) {
    const auto it = std::find(frames.begin(), frames.end(), this);
    title += ":" + std::to_string(it - frames.begin() + 1);
  }
  // The file name is the file system's bytes: shown decoded (the window list shows this too).
  const QString shown = QString::fromStdString(DecodeForDisplay(title));
  setWindowTitle(shown);
  if (sub_) sub_->setWindowTitle(shown);
}

bool ChildFrame::CloseFrame() { return sub_ ? sub_->close() : close(); }

void ChildFrame::closeEvent(QCloseEvent* event) {
  if (destroyed_) {
    event->accept();
    return;
  }
  if (!endingSession_) {
    // The last window of a modified document: ask whether to save it first.
    if (tmpl_.FramesOf(doc_).size() == 1 && Application::Instance() &&
        !Application::Instance()->SaveModified(doc_)) {
      event->ignore();
      return;
    }
    OnClose();
  }
  Destroy();
  event->accept();
}

void ChildFrame::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  OnDestroy();
  if (view_) {
    // The document may go before the view's widget does.
    view_->Bind(nullptr, this);
  }
  tmpl_.OnFrameDestroyed(this);
}

}  // namespace tvl

/*
 * Binds views to their document and frame, keeping each bound view registered as its document's
 * observer, and supplies an empty focusable pane for documents without their own view.
 */
#include "platform/view.h"

#include <QWidget>

#include "platform/child_frame.h"

namespace tvl {

View::~View() {
  if (document_) document_->RemoveObserver(this);
}

void View::Bind(Document* doc, ChildFrame* frame) {
  // Unregisters from the old document first, so a rebound view gets no changes from a document it
  // no longer shows; a null doc only detaches.
  if (document_) document_->RemoveObserver(this);
  document_ = doc;
  frame_ = frame;
  if (document_) document_->AddObserver(this);
}

class PlaceholderView : public QWidget, public View {
 public:
  explicit PlaceholderView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("placeholderView"));
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
  }
  QWidget* GetWidget() override { return this; }
};

View* CreatePlaceholderView(Document&, ChildFrame& frame) { return new PlaceholderView(&frame); }

}  // namespace tvl

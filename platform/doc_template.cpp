/*
 * Keeps each open document of one kind in an Open record that owns the document, lists its child
 * frames and holds its own save, save-as and close commands. OpenDocumentFile makes the document,
 * loads or initializes it and registers the record, then MakeFrame builds the frame and view. A
 * failure at any step leaves nothing registered. Frames report their end through OnFrameDestroyed,
 * and erasing the record there when the last frame goes deletes the document. CloseDocument only
 * destroys the frames.
 */
#include "platform/doc_template.h"

#include <QMdiSubWindow>
#include <algorithm>

#include "platform/application.h"
#include "platform/child_frame.h"
#include "platform/mdi_frame.h"
#include "platform/standard_ids.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "platform/view.h"

namespace tvl {

// Owns the document but not the frames it lists. untitledTitle is empty for a document loaded from
// a file.
struct DocTemplate::Open {
  std::unique_ptr<Document> doc;
  std::string untitledTitle;
  std::vector<ChildFrame*> frames;
  CommandMap commands;
};

DocTemplate::DocTemplate(unsigned resourceId, DocumentFactory makeDocument, FrameFactory makeFrame,
                         ViewFactory makeView)
    : resourceId_(resourceId),
      strings_(ParseDocStrings(LoadResString(resourceId))),
      makeDocument_(std::move(makeDocument)),
      makeFrame_(std::move(makeFrame)),
      makeView_(std::move(makeView)) {}

DocTemplate::~DocTemplate() = default;

// Looks a document up by the identity of the object, not by its path.
DocTemplate::Open* DocTemplate::Find(const Document& doc) const {
  for (const auto& o : open_)
    if (o->doc.get() == &doc) return o.get();
  return nullptr;
}

bool DocTemplate::Owns(const Document& doc) const { return Find(doc) != nullptr; }

std::vector<Document*> DocTemplate::GetDocuments() const {
  std::vector<Document*> out;
  for (const auto& o : open_) out.push_back(o->doc.get());
  return out;
}

std::vector<ChildFrame*> DocTemplate::FramesOf(const Document& doc) const {
  const Open* o = Find(doc);
  return o ? o->frames : std::vector<ChildFrame*>{};
}

std::string DocTemplate::GetTitle(const Document& doc) const {
  // A saved document is titled by the text after the last '/' or '\' of its path.
  if (!doc.GetPathName().empty()) return std::string(FileNameOf(doc.GetPathName()));
  const Open* o = Find(doc);
  return o ? o->untitledTitle : std::string();
}

ICommandTarget* DocTemplate::DocumentCommands(const Document& doc) const {
  Open* o = Find(doc);
  return o ? &o->commands : nullptr;
}

DocTemplate::Confidence DocTemplate::MatchDocType(const std::string& canonicalPath,
                                                  Document** open) const {
  // Cleared first so that a caller sees null for the Native and Foreign results.
  if (open) *open = nullptr;
  for (const auto& o : open_) {
    // Documents are compared by their absolute, canonical paths, letter case counting.
    if (!canonicalPath.empty() && o->doc->GetPathName() == canonicalPath) {
      if (open) *open = o->doc.get();
      return Confidence::AlreadyOpen;
    }
  }
  // For example, "/maps/a.CSF" with filterExt ".csf" gives Native.
  if (!strings_.filterExt.empty() && EqualNoCase(ExtensionOf(canonicalPath), strings_.filterExt))
    return Confidence::Native;
  return Confidence::Foreign;
}

Document* DocTemplate::OpenDocumentFile(const std::string& canonicalPath, bool makeVisible) {
  std::unique_ptr<Document> doc = makeDocument_ ? makeDocument_() : nullptr;
  if (!doc) return nullptr;
  std::string untitled;
  if (canonicalPath.empty()) {
    if (!doc->OnNewDocument()) return nullptr;
    // The counter only grows, is shared by every new document of this template and advances only
    // after OnNewDocument succeeds: the first two get docName plus "1" and "2".
    untitled = strings_.docName + std::to_string(++untitledCount_);
  } else {
    if (!doc->OnOpenDocument(canonicalPath)) return nullptr;
    // The path is set only after a successful load.
    doc->SetPathName(canonicalPath);
  }
  // The new document starts unmodified, whatever loading or initializing did to the flag.
  doc->SetModifiedFlag(false);
  auto open = std::make_unique<Open>();
  open->doc = std::move(doc);
  open->untitledTitle = std::move(untitled);
  Document* d = open->doc.get();
  Open* o = open.get();
  // The handlers keep a raw document pointer. They live in the record that owns the document and
  // are dropped with it.
  o->commands.On(ID_FILE_SAVE, [d] {
    if (auto* app = Application::Instance()) app->DoSave(*d, false);
  });
  o->commands.On(ID_FILE_SAVE_AS, [d] {
    if (auto* app = Application::Instance()) app->DoSave(*d, true);
  });
  // The close command first offers to save. If SaveModified returns false, the document stays
  // open.
  o->commands.On(ID_FILE_CLOSE, [this, d] {
    auto* app = Application::Instance();
    if (app && !app->SaveModified(*d)) return;
    CloseDocument(*d);
  });
  // The record must be in open_ before MakeFrame, which finds it through Find.
  open_.push_back(std::move(open));
  // Removing the record on failure also deletes the document it owns.
  if (!MakeFrame(*d, makeVisible)) {
    // The frame could not be made: nothing stays open.
    open_.erase(std::remove_if(open_.begin(), open_.end(),
                               [d](const auto& p) { return p->doc.get() == d; }),
                open_.end());
    return nullptr;
  }
  if (!canonicalPath.empty()) {
    // Only files go on the recent-file list, not new documents.
    if (auto* app = Application::Instance()) app->AddToRecentFileList(canonicalPath);
  }
  return d;
}

ChildFrame* DocTemplate::CreateNewFrame(Document& doc) {
  // Refuses a document this template does not hold.
  if (!Owns(doc)) return nullptr;
  return MakeFrame(doc, true);
}

ChildFrame* DocTemplate::MakeFrame(Document& doc, bool makeVisible) {
  Application* app = Application::Instance();
  MdiFrame* main = app ? app->GetMainFrame() : nullptr;
  Open* o = Find(doc);
  if (!main || !o) return nullptr;
  ChildFrame* frame = makeFrame_ ? makeFrame_(*this, doc) : new ChildFrame(*this, doc);
  if (!frame) return nullptr;
  // The frame is listed before OnCreate so that a failed creation can be undone by removing it
  // again.
  o->frames.push_back(frame);
  main->AddChildFrame(frame);
  if (!frame->OnCreate()) {
    frame->destroyed_ = true;  // nothing to save or tell: it never showed
    o->frames.erase(std::find(o->frames.begin(), o->frames.end(), frame));
    delete frame->SubWindow();
    return nullptr;
  }
  View* view = makeView_ ? makeView_(doc, *frame) : nullptr;
  // The placeholder view is used when there is no factory or the factory returns null.
  if (!view) view = CreatePlaceholderView(doc, *frame);
  frame->SetView(view);
  view->OnInitialUpdate();
  for (ChildFrame* f : o->frames) f->UpdateTitle();
  if (makeVisible) frame->ActivateFrame();
  main->UpdateFrameMenu();
  main->UpdateFrameTitle();
  return frame;
}

// Frames call this as friends. A frame that no document lists is ignored. Erasing the record
// deletes the document and invalidates the iterator, so the loop returns at once.
void DocTemplate::OnFrameDestroyed(ChildFrame* frame) {
  for (auto it = open_.begin(); it != open_.end(); ++it) {
    Open& o = **it;
    const auto f = std::find(o.frames.begin(), o.frames.end(), frame);
    if (f == o.frames.end()) continue;
    o.frames.erase(f);
    if (o.frames.empty()) {
      open_.erase(it);  // the last window of the document: the document goes with it
    } else {
      for (ChildFrame* other : o.frames) other->UpdateTitle();
    }
    return;
  }
}

void DocTemplate::CloseDocument(Document& doc) {
  Open* o = Find(doc);
  if (!o) return;
  // The list is copied because destroying frames can remove them from o->frames through
  // OnFrameDestroyed, which also frees o when the last one goes.
  const std::vector<ChildFrame*> frames = o->frames;
  for (ChildFrame* f : frames) {
    f->endingSession_ = true;
    QMdiSubWindow* sub = f->SubWindow();
    f->Destroy();
    if (sub) {
      // The sub window is hidden now and deleted once control returns to Qt's event loop.
      sub->hide();
      sub->deleteLater();
    }
  }
}

}  // namespace tvl

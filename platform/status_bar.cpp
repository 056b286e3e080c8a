/*
 * Builds the status bar's panes from indicator ids and keeps their texts, progress bars and
 * lock-key states. SetIndicators gives each id a stacked widget with a label page and a
 * progress-bar page, and stores them with a ProgressState in panes_. Every other method reaches a
 * pane by its index through At, which returns nullptr outside the bar. UpdateLockIndicators reads
 * the keys through QueryKeyLocks, which on X11 loads the keyboard extension's functions once
 * through LoadXkb.
 */
#include "platform/status_bar.h"

#include <dlfcn.h>

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>

#include "platform/resources.h"
#include "platform/standard_ids.h"

#if __has_include(<QtGui/qguiapplication_platform.h>)
#include <QtGui/qguiapplication_platform.h>
#endif

namespace tvl {
namespace {

QString Text(unsigned id) { return QString::fromStdString(LoadResString(id)); }

bool IsLockPane(unsigned id) {
  return id == ID_INDICATOR_CAPS || id == ID_INDICATOR_NUM || id == ID_INDICATOR_SCRL;
}

// The X keyboard extension, reached through the X library that the Qt platform plugin has
// already loaded (no build dependency on its headers).
struct Xkb {
  using InternAtom = unsigned long (*)(void*, const char*, int);
  using GetNamedIndicator = int (*)(void*, unsigned long, int*, int*, void*, int*);
  InternAtom internAtom = nullptr;
  GetNamedIndicator getNamedIndicator = nullptr;
  unsigned long atoms[3] = {0, 0, 0};
  bool loaded = false;
};

// Runs its load only once per process: the statics keep the result, so a failed load is never
// retried and later calls return nullptr. RTLD_NOLOAD first reuses an X library already in the
// process. The atoms are interned for the display of the first call, in the caps, num, scroll
// order that QueryKeyLocks relies on.
Xkb* LoadXkb(void* display) {
  static Xkb xkb;
  static bool tried = false;
  if (tried) return xkb.loaded ? &xkb : nullptr;
  tried = true;
  void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!lib) lib = dlopen("libX11.so.6", RTLD_LAZY);
  if (!lib) return nullptr;
  xkb.internAtom = reinterpret_cast<Xkb::InternAtom>(dlsym(lib, "XInternAtom"));
  xkb.getNamedIndicator =
      reinterpret_cast<Xkb::GetNamedIndicator>(dlsym(lib, "XkbGetNamedIndicator"));
  if (!xkb.internAtom || !xkb.getNamedIndicator) return nullptr;
  const char* names[3] = {"Caps Lock", "Num Lock", "Scroll Lock"};
  for (int i = 0; i < 3; ++i) xkb.atoms[i] = xkb.internAtom(display, names[i], 0);
  xkb.loaded = true;
  return &xkb;
}

}  // namespace

// Returns known false with every key off when the build lacks xcb, there is no X11 display or the
// functions could not be loaded. An indicator whose query fails stays off, but known is still set.
KeyLocks QueryKeyLocks() {
  KeyLocks locks;
#if defined(QT_FEATURE_xcb) && QT_CONFIG(xcb)
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->display()) return locks;
  void* display = x11->display();
  Xkb* xkb = LoadXkb(display);
  if (!xkb) return locks;
  bool* out[3] = {&locks.caps, &locks.num, &locks.scroll};
  for (int i = 0; i < 3; ++i) {
    int index = 0, state = 0, real = 0;
    // XkbUseCoreKbd is 0x0100.
    if (xkb->getNamedIndicator(display, xkb->atoms[i], &index, &state, nullptr, &real))
      *out[i] = state != 0;
  }
  locks.known = true;
#endif
  return locks;
}

// The idle message is read from the string table only here; SetMessage falls back to it.
StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent), idle_(Text(IDS_IDLE_MESSAGE)) {
  setObjectName(QStringLiteral("statusBar"));
  setSizeGripEnabled(true);
}

// Can be called again: each old stack is deleted together with its label and bar, which are its
// children. The label is added first, so it is the page shown until EnableProgress turns the bar
// on. Any pane other than the message pane is fixed at its string's width plus 12: a 30-pixel text
// gives 42. An id with no string is sized to four Ms.
void StatusBar::SetIndicators(const std::vector<unsigned>& ids) {
  for (Pane& p : panes_) {
    removeWidget(p.stack);
    delete p.stack;
  }
  panes_.clear();
  for (unsigned id : ids) {
    Pane p;
    p.id = id;
    p.stack = new QStackedWidget(this);
    p.label = new QLabel(p.stack);
    p.bar = new QProgressBar(p.stack);
    p.bar->setTextVisible(false);
    p.stack->addWidget(p.label);
    p.stack->addWidget(p.bar);
    p.stack->setObjectName(QStringLiteral("pane%1").arg(id));
    if (id == ID_INDICATOR_MESSAGE) {
      p.label->setText(idle_);
      p.label->setMinimumWidth(80);
      addWidget(p.stack, 1);
    } else {
      const QString sample = Text(id);
      const int width = fontMetrics().horizontalAdvance(sample.isEmpty() ? QStringLiteral("MMMM")
                                                                         : sample);
      p.label->setAlignment(Qt::AlignCenter);
      p.stack->setFixedWidth(width + 12);
      addPermanentWidget(p.stack);
    }
    panes_.push_back(p);
  }
  UpdateLockIndicators();
}

StatusBar::Pane* StatusBar::At(int index) {
  return index >= 0 && index < PaneCount() ? &panes_[static_cast<std::size_t>(index)] : nullptr;
}
const StatusBar::Pane* StatusBar::At(int index) const {
  return index >= 0 && index < PaneCount() ? &panes_[static_cast<std::size_t>(index)] : nullptr;
}

unsigned StatusBar::PaneId(int index) const {
  const Pane* p = At(index);
  return p ? p->id : 0;
}

// Sets and repaints only when the text differs, and repaint draws at once instead of waiting for
// the event loop. An unchanged text still returns true.
bool StatusBar::SetPaneText(int index, const QString& text) {
  Pane* p = At(index);
  if (!p) return false;
  if (p->label->text() != text) {
    p->label->setText(text);
    p->label->repaint();
  }
  return true;
}

QString StatusBar::PaneText(int index) const {
  const Pane* p = At(index);
  return p ? p->label->text() : QString();
}

// Uses pane 0 whatever its id, and does nothing until SetIndicators has made a pane.
void StatusBar::SetMessage(const QString& text) {
  if (!panes_.empty()) SetPaneText(0, text.isEmpty() ? idle_ : text);
}

QString StatusBar::Message() const { return PaneText(0); }

// A range of 0 or less leaves the bar as it is and shows the label page again. Otherwise the range
// is cast to int for the widget, and the style sheet paints the chunk as a left-to-right gradient
// from bar to barEnd.
void StatusBar::EnableProgress(int index, long range, bool showText, QColor bar, QColor barEnd,
                               QColor text) {
  Pane* p = At(index);
  if (!p) return;
  p->progress.Enable(range);
  if (!p->progress.shown) {
    p->stack->setCurrentWidget(p->label);
    return;
  }
  p->bar->setRange(0, static_cast<int>(range));
  p->bar->setValue(0);
  p->bar->setTextVisible(showText);
  p->bar->setStyleSheet(
      QStringLiteral("QProgressBar { color: %1; text-align: center; }"
                     "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                     " stop:0 %2, stop:1 %3); }")
          .arg(text.name(), bar.name(), barEnd.name()));
  p->stack->setCurrentWidget(p->bar);
  p->bar->repaint();
}

// With a range of 100, a position of 150 draws at 100. A later 120 also clamps to 100, so Set
// returns false and nothing is redrawn.
void StatusBar::SetProgress(int index, long pos) {
  Pane* p = At(index);
  if (!p || !p->progress.Set(pos)) return;
  p->bar->setValue(static_cast<int>(p->progress.pos));
  // Loads run on the UI thread: draw now, not when the loop next runs.
  p->bar->repaint();
}

const ProgressState* StatusBar::Progress(int index) const {
  const Pane* p = At(index);
  return p ? &p->progress : nullptr;
}

QProgressBar* StatusBar::ProgressBar(int index) const {
  const Pane* p = At(index);
  return p ? p->bar : nullptr;
}

// The platform is queried only when some pane is a lock pane. A lock pane shows the string of its
// id only when the state is known and the key is on. The text is set only when it changes, because
// this runs on each idle pass.
void StatusBar::UpdateLockIndicators() {
  KeyLocks locks;
  bool any = false;
  for (const Pane& p : panes_) any = any || IsLockPane(p.id);
  if (any) locks = QueryKeyLocks();
  for (Pane& p : panes_) {
    if (!IsLockPane(p.id)) continue;
    const bool on = p.id == ID_INDICATOR_CAPS ? locks.caps
                    : p.id == ID_INDICATOR_NUM ? locks.num
                                               : locks.scroll;
    const QString text = locks.known && on ? Text(p.id) : QString();
    if (p.label->text() != text) p.label->setText(text);
  }
}

}  // namespace tvl

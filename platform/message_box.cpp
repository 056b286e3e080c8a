/*
 * Routes every message box through one replaceable service pointer, which by default prints
 * caption and text to standard error and returns the Enter answer. SetMessageBoxService swaps the
 * pointer, and ScopedMessageBoxService swaps it for a scope, restoring the previous one when
 * destroyed.
 */
#include "platform/message_box.h"

#include <cstdio>

#include "platform/resources.h"
#include "platform/standard_ids.h"

namespace tvl {
namespace {

// What Enter answers: the default button, else the first one.
MbAnswer EnterAnswer(const MessageBoxRequest& r) {
  if (r.defaultButton) return *r.defaultButton;
  // With no default given, Ok and OkCancel answer Ok; YesNo and YesNoCancel answer Yes.
  return r.buttons == MbButtons::Ok || r.buttons == MbButtons::OkCancel ? MbAnswer::Ok
                                                                          : MbAnswer::Yes;
}

class StderrMessageBoxes : public IMessageBoxService {
 public:
  MbAnswer Show(const MessageBoxRequest& r) override {
    std::fprintf(stderr, "[%s] %s\n", r.caption.c_str(), r.text.c_str());
    return EnterAnswer(r);
  }
};

StderrMessageBoxes g_default;
IMessageBoxService* g_service = &g_default;

}  // namespace

IMessageBoxService& MessageBoxes() { return *g_service; }

void SetMessageBoxService(IMessageBoxService* service) {
  // Null falls back to the standard-error default, so MessageBoxes never dereferences null.
  g_service = service ? service : &g_default;
}

MbAnswer ShowMessage(const std::string& text, const std::string& caption, MbIcon icon,
                     MbButtons buttons, std::optional<MbAnswer> defaultButton) {
  return MessageBoxes().Show({text, caption, icon, buttons, defaultButton});
}

MbAnswer AppMessageBox(const std::string& text, MbIcon icon, MbButtons buttons) {
  return ShowMessage(text, LoadResString(IDS_APP_NAME), icon, buttons);
}

MbAnswer RecordingMessageBoxes::Show(const MessageBoxRequest& request) {
  shown.push_back(request);
  // Scripted answers are used front first; once none remain, each box gets the Enter answer.
  if (!script.empty()) {
    const MbAnswer a = script.front();
    script.pop_front();
    return a;
  }
  return EnterAnswer(request);
}

ScopedMessageBoxService::ScopedMessageBoxService(IMessageBoxService* service)
    : previous_(&MessageBoxes()) {
  SetMessageBoxService(service);
}

ScopedMessageBoxService::~ScopedMessageBoxService() { SetMessageBoxService(previous_); }

}  // namespace tvl

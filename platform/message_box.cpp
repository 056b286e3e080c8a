#include "platform/message_box.h"

#include <cstdio>

#include "platform/resources.h"
#include "platform/standard_ids.h"

namespace tvl {
namespace {

MbAnswer FirstButton(MbButtons buttons) {
  return buttons == MbButtons::Ok || buttons == MbButtons::OkCancel ? MbAnswer::Ok : MbAnswer::Yes;
}

class StderrMessageBoxes : public IMessageBoxService {
 public:
  MbAnswer Show(const MessageBoxRequest& r) override {
    std::fprintf(stderr, "[%s] %s\n", r.caption.c_str(), r.text.c_str());
    return FirstButton(r.buttons);
  }
};

StderrMessageBoxes g_default;
IMessageBoxService* g_service = &g_default;

}  // namespace

IMessageBoxService& MessageBoxes() { return *g_service; }

void SetMessageBoxService(IMessageBoxService* service) {
  g_service = service ? service : &g_default;
}

MbAnswer ShowMessage(const std::string& text, const std::string& caption, MbIcon icon,
                     MbButtons buttons) {
  return MessageBoxes().Show({text, caption, icon, buttons});
}

MbAnswer AppMessageBox(const std::string& text, MbIcon icon, MbButtons buttons) {
  return ShowMessage(text, LoadResString(IDS_APP_NAME), icon, buttons);
}

MbAnswer RecordingMessageBoxes::Show(const MessageBoxRequest& request) {
  shown.push_back(request);
  if (!script.empty()) {
    const MbAnswer a = script.front();
    script.pop_front();
    return a;
  }
  return FirstButton(request.buttons);
}

ScopedMessageBoxService::ScopedMessageBoxService(IMessageBoxService* service)
    : previous_(&MessageBoxes()) {
  SetMessageBoxService(service);
}

ScopedMessageBoxService::~ScopedMessageBoxService() { SetMessageBoxService(previous_); }

}  // namespace tvl

#include "inidoc/text_document.h"

#include <sys/stat.h>

#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/path_text.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

using namespace tvl;

namespace {

void RefuseTooLarge() { AppMessageBox(LoadResString(IDS_FILE_TOO_LARGE), MbIcon::Warning); }

}  // namespace

bool CTVLResTextDoc::OnNewDocument() {
  m_file = ReadTextFile({});
  m_text.clear();
  m_bEdited = false;
  SetModifiedFlag(false);
  return true;
}

bool CTVLResTextDoc::OnOpenDocument(const std::string& path) {
  // A look at the size first, so that a huge file is refused without being read.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<unsigned long long>(st.st_size) > kMaxFileSize) {
    RefuseTooLarge();
    return false;
  }
  Bytes bytes;
  if (!ReadWholeFileOrReport(path, bytes, IDS_INIDOC_READ_FAILED, MbIcon::Warning)) return false;
  if (bytes.size() > kMaxFileSize) {
    RefuseTooLarge();
    return false;
  }
  m_file = ReadTextFile(std::move(bytes));
  m_text = m_file.text;
  m_bEdited = false;
  SetPathName(path);
  SetModifiedFlag(false);
  return true;
}

void CTVLResTextDoc::SetText(std::string text) {
  if (text == m_text) return;
  m_text = std::move(text);
  m_bEdited = true;
  SetModifiedFlag(true);
}

bool CTVLResTextDoc::OnSaveDocument(const std::string& path) {
  TextFile written;
  if (m_bEdited) {
    std::string badChar;
    if (!WriteTextFile(m_text, m_file, written, &badChar)) {
      AppMessageBox(Format(LoadResString(IDS_INIDOC_CANNOT_ENCODE), badChar,
                           EncodingName(m_file.form.encoding)),
                    MbIcon::Warning);
      return false;
    }
  } else {
    written = m_file;
  }
  std::string error;
  if (!WriteFileAtomic(path, written.bytes, &error)) {
    AppMessageBox(Format(LoadResString(IDS_INIDOC_WRITE_FAILED), PathForDisplay(path), error), MbIcon::Warning);
    return false;
  }
  m_file = std::move(written);
  m_bEdited = false;
  SetPathName(path);
  SetModifiedFlag(false);
  return true;
}

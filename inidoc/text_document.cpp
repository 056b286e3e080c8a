/*
 * Loads a text file into pieces and saves it back. A file is refused when it exceeds kMaxFileSize,
 * checked once before reading and again after. A save first builds the bytes, then writes them
 * atomically. If the text is unmodified, the bytes stored at the last read or save are written.
 * Otherwise the text is re-encoded from the attached source or the document's own pieces.
 */
#include "inidoc/text_document.h"

#include <sys/stat.h>

#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/open_file.h"
#include "platform/path_text.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

using namespace tvl;

namespace {

void RefuseTooLarge() { AppMessageBox(LoadResString(IDS_FILE_TOO_LARGE), MbIcon::Warning); }

}  // namespace

CTVLResTextDoc::~CTVLResTextDoc() {
  // The shared buffer can outlive the document through its views, so it must stop marking this
  // document modified.
  if (m_source) m_source->DetachDocument();
}

bool CTVLResTextDoc::OnNewDocument() {
  m_file = ReadTextFile({});
  SetModifiedFlag(false);
  return true;
}

bool CTVLResTextDoc::OnOpenDocument(const std::string& path) {
  // A look at the size first, so that a huge file is refused without being read.
  struct stat st {};
  // If stat fails or the path is not a regular file, reading goes ahead and the size check below
  // still applies.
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
  SetPathName(path);
  SetModifiedFlag(false);
  return true;
}

void CTVLResTextDoc::SetPieces(TextPieces pieces) {
  m_file.pieces = std::move(pieces);
  SetModifiedFlag(true);
}

bool CTVLResTextDoc::OnSaveDocument(const std::string& path) {
  Bytes written;
  if (IsModified()) {
    TextFileWriter writer(m_file.form);
    if (m_source) {
      m_source->WriteText(writer);
    } else {
      for (const TextPiece& piece : m_file.pieces) writer.Piece(piece);
    }
    std::string badChar;
    if (!writer.Finish(written, &badChar)) {
      AppMessageBox(Format(LoadResString(IDS_INIDOC_CANNOT_ENCODE), badChar,
                           EncodingName(m_file.form)),
                    MbIcon::Warning);
      return false;
    }
  } else {
    written = m_file.bytes;
  }
  std::string error;
  if (!WriteFileAtomic(path, written, &error)) {
    AppMessageBox(Format(LoadResString(IDS_INIDOC_WRITE_FAILED), PathForDisplay(path), error), MbIcon::Warning);
    return false;
  }
  // These bytes are what the next unmodified save writes.
  m_file.bytes = std::move(written);
  if (m_source) m_source->MarkSaved();
  SetPathName(path);
  SetModifiedFlag(false);
  return true;
}

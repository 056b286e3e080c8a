// The document of plain text files: .txt and .wnd files, and every .ini file that is not a
// HeaderTemplate or Language file. It keeps the file as read, hands its view the decoded text, and
// takes the edited text back; a save writes every line the user did not change byte for byte as
// it was read, with its own line end.
#pragma once

#include <cstddef>
#include <string>

#include "inidoc/text_codec.h"
#include "platform/document.h"

class CTVLResTextDoc : public tvl::Document {
 public:
  // The largest file the document opens, in bytes.
  static constexpr std::size_t kMaxFileSize = 0xFFFFF;

  bool OnNewDocument() override;
  // Refuses, with message 61701, a file larger than kMaxFileSize.
  bool OnOpenDocument(const std::string& path) override;
  // Writes the bytes as read while the text is unedited; else each unchanged line as it was read
  // and each changed line encoded as the file was (WriteTextFile). A changed line with a
  // character the file's encoding cannot hold refuses the save and nothing is written.
  bool OnSaveDocument(const std::string& path) override;

  // The text for the view: UTF-8, every line end as "\n".
  const std::string& GetText() const { return m_text; }
  // The text as edited in the view (line ends as "\n"); a different text marks the document
  // modified.
  void SetText(std::string text);

  // The file's encoding and usual line end, which a save of an edited text keeps.
  const tvl::TextFileForm& GetForm() const { return m_file.form; }
  // The text as read or last saved, which an edit is compared with.
  const std::string& GetFileText() const { return m_file.text; }

 private:
  tvl::TextFile m_file;  // the file as read or last saved
  std::string m_text;
  bool m_bEdited = false;  // m_text is no longer m_file's text
};

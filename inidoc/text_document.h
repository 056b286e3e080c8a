// The document of plain text files: .txt and .wnd files, and every .ini file that is not a
// HeaderTemplate or Language file. It reads the file into pieces for its view; while a view is
// open the text lives in the view's edit control, which writes it back piece by piece when the
// document is saved: every character and line end the user did not type with the bytes it came
// from, and only what is new encoded.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "inidoc/text_codec.h"
#include "platform/document.h"

namespace tvl {

// Where the text of a document lives while it is edited: the edit control of its views.
class TextContentSource {
 public:
  virtual ~TextContentSource() = default;
  // Writes the whole text, piece by piece.
  virtual void WriteText(TextFileWriter& writer) const = 0;
  // The text was saved as it is now.
  virtual void MarkSaved() = 0;
  // The document goes: it is told of nothing any more.
  virtual void DetachDocument() = 0;
};

}  // namespace tvl

class CTVLResTextDoc : public tvl::Document {
 public:
  CTVLResTextDoc() = default;
  ~CTVLResTextDoc() override;

  // The largest file the document opens, in bytes.
  static constexpr std::size_t kMaxFileSize = 0xFFFFF;

  bool OnNewDocument() override;
  // Refuses, with message 61701, a file larger than kMaxFileSize.
  bool OnOpenDocument(const std::string& path) override;
  // Writes the bytes as read (or last saved) while the text is unmodified; else the text piece by
  // piece (TextFileWriter). A new character the file's encoding cannot hold refuses the save and
  // nothing is written.
  bool OnSaveDocument(const std::string& path) override;

  // The file's encoding and usual line end, which a save keeps.
  const tvl::TextFileForm& GetForm() const { return m_file.form; }
  // The text as read, for the first view to show.
  const tvl::TextPieces& GetPieces() const { return m_file.pieces; }

  // The edit control that holds the text from now on, shared by the document's views (nullptr:
  // the document's own pieces).
  void SetSource(std::shared_ptr<tvl::TextContentSource> source) { m_source = std::move(source); }
  const std::shared_ptr<tvl::TextContentSource>& GetSource() const { return m_source; }
  // Without a view: the text as edited; marks the document modified.
  void SetPieces(tvl::TextPieces pieces);

 private:
  tvl::TextFile m_file;  // the file as read; its bytes as last saved
  std::shared_ptr<tvl::TextContentSource> m_source;
};

// Every reader over the seeds of its fuzz target: each seed meant to be read is read (a seed whose
// name begins with "bad_" is one the reader must refuse). A fuzz target checks what becomes of
// what its reader accepts and passes quietly over what it refuses, so a reader that refused every
// file would pass the targets; here it fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "archive/big_archive.h"
#include "compare/csd_file.h"
#include "csf/csf_file.h"
#include "csf/resource_doc.h"
#include "fuzz/fuzz_table.h"
#include "inidoc/gnrl_format.h"
#include "inidoc/text_codec.h"
#include "platform/file_io.h"
#include "platform/message_box.h"
#include "platform/profile_ini.h"
#include "platform/random_source.h"

namespace tvl {
namespace {

namespace fs = std::filesystem;

std::string_view AsText(const Bytes& b) {
  return {reinterpret_cast<const char*>(b.data()), b.size()};
}

// Whether the reader takes the seed at `path` (its bytes in `bytes`).
using Reader = std::function<bool(const fs::path& path, const Bytes& bytes)>;

bool ReadsCsf(const fs::path&, const Bytes& bytes) {
  CsfTable table;
  return ReadCsf(bytes, table) == CSF_OK;
}

bool OpensBig(const fs::path& path, const Bytes&) {
  CBigArchive big;
  return big.Open(path.string());
}

bool UnpacksRefPack(const fs::path&, const Bytes& bytes) {
  std::uint32_t size = 0, offset = 0;
  if (!CBigArchive::IsRefPack(bytes, size, offset)) return false;
  std::vector<std::uint8_t> out(size);
  return CBigArchive::DecodeRefPack(ByteSpan(bytes).subspan(offset), out);
}

bool ReadsCsd(const fs::path&, const Bytes& bytes) {
  std::vector<ImportItem> items;
  return ParseImportFile(bytes, items) == CsdStatus::Ok;
}

// The kind the seed's name gives, with at least one item.
bool ReadsIni(const fs::path& path, const Bytes& bytes) {
  const int kind = GNRLKindFromFileName(path.string());
  return kind != kGnrlNone && !ReadGNRLFile(kind, AsText(bytes)).items.empty();
}

// The text as the view holds it writes back to the very bytes.
bool DecodesText(const fs::path&, const Bytes& bytes) {
  const TextFile file = ReadTextFile(bytes);
  Bytes back;
  return WriteTextFile(file.pieces, file.form, back) && back == bytes;
}

bool ImportsText(const fs::path&, const Bytes& bytes) {
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scope(&boxes);
  FixedRandom random;
  random.values = {tvlfuzz::kImportTableDraw};
  SetRandomSource(&random);
  CTVLResEditorDoc doc;
  const bool loaded = doc.LoadFromBytes(tvlfuzz::ImportTableFile());
  SetRandomSource(nullptr);
  return loaded && doc.ImportTextBytes(bytes, "seed.txt");
}

// The bytes are kept, and the first section the file names is found.
bool ReadsProfile(const fs::path&, const Bytes& bytes) {
  const ProfileIni ini(AsText(bytes));
  const std::string_view text = AsText(bytes);
  const std::size_t open = text.find('['), close = text.find(']', open);
  return ini.Text() == text && open != std::string_view::npos &&
         close != std::string_view::npos &&
         ini.HasSection(text.substr(open + 1, close - open - 1));
}

TEST(FuzzSeeds, EveryReaderReadsItsSeeds) {
  const struct {
    const char* target;
    Reader reads;
  } targets[] = {
      {"csf", ReadsCsf},         {"big", OpensBig},        {"refpack", UnpacksRefPack},
      {"csd", ReadsCsd},         {"ini", ReadsIni},        {"text", DecodesText},
      {"text_import", ImportsText}, {"profile_ini", ReadsProfile},
  };
  for (const auto& t : targets) {
    const fs::path folder = fs::path(TVL_FUZZ_CORPUS_DIR) / t.target;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    int read = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const fs::path& path = entry.path();
      SCOPED_TRACE(path.string());
      Bytes bytes;
      ASSERT_TRUE(ReadWholeFile(path.string(), bytes));
      const bool meant = !path.filename().string().starts_with("bad_");
      EXPECT_EQ(t.reads(path, bytes), meant);
      read += meant ? 1 : 0;
    }
    EXPECT_GT(read, 0) << t.target << ": no seed to read";
  }
}

}  // namespace
}  // namespace tvl

// The BIG archives of the games: the directory of one archive, kept in memory, and the extraction
// of its entries into a folder tree, unpacking RefPack-packed entries on the way. The archive is
// only read, never written. Nothing here shows a message: every failure is a return value.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/file_io.h"

namespace tvl {

// One directory record.
struct BigEntry {
  std::uint32_t dwOffset = 0;  // position of the entry's data from the start of the file
  std::uint32_t dwSize = 0;    // bytes stored (the packed size of a RefPack-packed entry)
  std::string strName;         // the name's bytes as stored, folders included
};

// Why an entry was not extracted.
enum class ExtractError {
  None,
  BadIndex,           // no such entry
  BadName,            // absolute, a drive letter, "." or "..", or no file name: refused
  ArchiveUnreadable,  // the archive can no longer be opened or read
  ArchiveChanged,     // the file no longer has the length that was loaded
  BadData,            // a RefPack header whose stream does not decode, or too big to hold
  FolderFailed,       // the target folder is missing, or a folder of the name cannot be made
  WriteFailed,        // the file cannot be written
};

// Why an archive did not load.
enum class BigOpenError {
  None,
  Unreadable,  // the file cannot be opened or read (`sysError` says why)
  NotBig,      // no "BIGF" or "BIG4" signature, or longer than a BIG can be
  Truncated,   // shorter than its header, or than the length its header records
  Damaged,     // the directory does not fit in the file
};

struct BigOpenFailure {
  BigOpenError error = BigOpenError::None;
  int sysError = 0;  // errno, for Unreadable
};

struct ExtractFailure {
  std::uint32_t index = 0;
  ExtractError error = ExtractError::None;
  bool operator==(const ExtractFailure&) const = default;
};

// The outcome of extracting several entries: how many files were written, and which entries
// were not, in the order they were tried.
struct ExtractResult {
  std::size_t written = 0;
  std::vector<ExtractFailure> failed;
};

class CBigArchive {
 public:
  static constexpr std::uint32_t kSignatureBigF = 0x46474942;  // "BIGF" read little-endian
  static constexpr std::uint32_t kSignatureBig4 = 0x34474942;  // "BIG4"
  // The longest name a directory record holds, without its NUL.
  static constexpr std::size_t kMaxNameLength = 259;

  CBigArchive() = default;

  // Loads the directory of the archive at `path`. Opening the archive that is loaded (the same
  // file by its canonical path) reads nothing unless the file's size or modification time
  // changed. An empty path succeeds only while nothing is loaded. On failure the archive that
  // was loaded stays loaded, unchanged, and `failure` (when given) says why.
  bool Open(const std::string& path, BigOpenFailure* failure = nullptr);

  bool IsLoaded() const { return !m_strPath.empty(); }
  // The path as it was passed to Open; empty while nothing is loaded.
  const std::string& GetPath() const { return m_strPath; }
  std::uint32_t GetLength() const { return m_dwLength; }
  std::uint32_t GetSignature() const { return m_dwSignature; }
  std::size_t GetEntryCount() const { return m_aEntries.size(); }
  const std::vector<BigEntry>& GetEntries() const { return m_aEntries; }

  // The text the file list shows for each entry, in directory order: its file name, the part of
  // its name after the last folder separator.
  std::vector<std::string> GetDisplayNames() const;

  void GetArchiveInfo(std::string& path, std::uint32_t& length) const;
  // The entry's full name (as text) and stored size; both left as they were for a bad index.
  void GetEntryInfo(std::uint32_t index, std::string& name, std::uint32_t& size) const;

  // Writes entry `index` below `folder`, creating the folders its name names; on success
  // `target` is the written file's path. An existing file is replaced only once the new content
  // is complete.
  bool ExtractEntry(std::uint32_t index, const std::string& folder, std::string& target,
                    ExtractError* error = nullptr) const;
  // Extracts the given entries in the given order, going on past failures.
  ExtractResult ExtractEntries(std::span<const std::uint32_t> indexes,
                               const std::string& folder) const;
  ExtractResult ExtractAll(const std::string& folder) const;
  // The path that extracting entry `index` below `folder` writes; false for a name that
  // extraction refuses.
  bool EntryTarget(std::uint32_t index, const std::string& folder, std::string& target) const;
  // The content that extracting entry `index` writes (unpacked when RefPack-packed), in memory.
  bool ReadEntry(std::uint32_t index, Bytes& out, ExtractError* error = nullptr) const;

  // --- RefPack: these use no state of the archive. ---

  // Reads the RefPack header at the start of `data`. False, with both outputs unchanged, when
  // the flags do not mark RefPack data or the header does not lie wholly within `data`.
  // Otherwise sets `unpackedSize` and adds the header's length to `offset`.
  static bool IsRefPack(ByteSpan data, std::uint32_t& unpackedSize, std::uint32_t& offset);
  // Whether a command stream of `streamLength` bytes can produce `unpackedSize` bytes at all: no
  // command makes more than 257 bytes per byte it takes. Checked before the output is allocated.
  static bool RefPackSizeIsPossible(std::size_t streamLength, std::uint32_t unpackedSize);
  // Decodes the command stream into `out`, which has the unpacked size. True only when the
  // stream produced exactly out.size() bytes; false on a command that would read past the
  // stream, write past `out` or reach back before its start. `used`, when given, receives the
  // number of stream bytes taken.
  static bool DecodeRefPack(ByteSpan stream, std::span<std::uint8_t> out,
                            std::size_t* used = nullptr);

 private:
  class Source;
  bool ExtractWith(Source& source, int folderFd, std::uint32_t index, const std::string& folder,
                   std::string& target, ExtractError& error) const;
  // Produces the entry's content in pieces through `write`; `begin` runs once before the first
  // piece (also for an empty entry), after a packed entry has been decoded whole.
  bool ProduceEntry(Source& source, const BigEntry& entry,
                    const std::function<ExtractError()>& begin,
                    const std::function<bool(ByteSpan)>& write, ExtractError& error) const;

  std::uint32_t m_dwLength = 0;
  std::string m_strPath;
  std::uint32_t m_dwSignature = 0;
  std::vector<BigEntry> m_aEntries;
  // What identifies the loaded file for a reopen: its canonical path, size and change time.
  std::string m_strCanonicalPath;
  std::timespec m_modified{};
};

}  // namespace tvl

#include "archive/big_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "archive/extract_file.h"
#include "platform/text.h"

namespace tvl {
namespace {

constexpr std::size_t kHeaderSize = 16;
// Offset and size, then at least the NUL of an empty name.
constexpr std::size_t kMinRecordSize = 9;
constexpr std::size_t kNameWindow = CBigArchive::kMaxNameLength + 1;
// Stored entries are copied through a buffer of this size.
constexpr std::size_t kCopyChunk = 256 * 1024;

std::uint32_t ReadLe32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

std::uint32_t ReadBe32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
         std::uint32_t{p[3]};
}

class FileHandle {
 public:
  explicit FileHandle(int fd = -1) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads exactly `size` bytes at `offset`; false on an error or a file that ends before.
bool ReadAt(int fd, std::uint64_t offset, std::uint8_t* out, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::pread(fd, out, size, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = 0;  // the file ended early: no system error
      return false;
    }
    out += n;
    offset += static_cast<std::uint64_t>(n);
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The front of the archive, read as far as the directory needs and no further: a directory's
// length is known only once its last name has been found.
class DirectoryBuffer {
 public:
  DirectoryBuffer(int fd, std::uint64_t fileSize) : fd_(fd), fileSize_(fileSize) {}

  // Makes the file's bytes before `end` (cut at the end of the file) available.
  bool Cover(std::uint64_t end) {
    end = std::min(end, fileSize_);
    if (end <= bytes_.size()) return true;
    const std::uint64_t grown = std::max<std::uint64_t>(end, bytes_.size() * 2);
    const std::size_t newSize = static_cast<std::size_t>(std::min(grown, fileSize_));
    const std::size_t oldSize = bytes_.size();
    bytes_.resize(newSize);
    if (!ReadAt(fd_, oldSize, bytes_.data() + oldSize, newSize - oldSize)) {
      bytes_.resize(oldSize);
      return false;
    }
    return true;
  }
  const std::uint8_t* At(std::uint64_t pos) const { return bytes_.data() + pos; }

 private:
  int fd_;
  std::uint64_t fileSize_;
  Bytes bytes_;
};

// The entry's file name: what follows its last folder separator.
std::string_view FileNamePart(std::string_view name) {
  const std::size_t sep = name.find_last_of("\\/");
  return sep == std::string_view::npos ? name : name.substr(sep + 1);
}

bool SameTime(const std::timespec& a, const std::timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A buffer for unpacked bytes, left uninitialised: the decoder writes every byte before it is
// used, and a buffer it cannot fill is never written out.
std::unique_ptr<std::uint8_t[]> AllocateBytes(std::size_t size) {
  return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[std::max<std::size_t>(size, 1)]);
}

}  // namespace

// The loaded archive, opened again for a run of extractions. Every extraction checks that the
// file still has the loaded length, so that no entry is read past its end.
class CBigArchive::Source {
 public:
  Source(const std::string& path, std::uint32_t length) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      status_ = ExtractError::ArchiveUnreadable;
    } else if (static_cast<std::uint64_t>(st.st_size) != length) {
      status_ = ExtractError::ArchiveChanged;
    }
  }
  ~Source() {
    if (fd_ >= 0) ::close(fd_);
  }
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  ExtractError status() const { return status_; }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  ExtractError status_ = ExtractError::None;
};

bool CBigArchive::Open(const std::string& path, BigOpenFailure* failure) {
  const auto fail = [failure](BigOpenError error, int sysError = 0) {
    if (failure) *failure = {error, sysError};
    return false;
  };
  // A read that fails on a file that ended early (it shrank meanwhile) leaves errno 0.
  const auto readFailed = [&fail] {
    return errno ? fail(BigOpenError::Unreadable, errno) : fail(BigOpenError::Truncated);
  };
  if (failure) *failure = {};
  if (path.empty()) return !IsLoaded();

  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return fail(BigOpenError::Unreadable, errno);
  const std::string canonical(real);
  std::free(real);

  // Non-blocking, so that a named pipe given by mistake cannot hang the program.
  FileHandle file(::open(canonical.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat st {};
  if (file.get() < 0 || ::fstat(file.get(), &st) != 0)
    return fail(BigOpenError::Unreadable, errno);
  if (!S_ISREG(st.st_mode)) return fail(BigOpenError::Unreadable, S_ISDIR(st.st_mode) ? EISDIR : 0);
  const auto fileSize = static_cast<std::uint64_t>(st.st_size);

  if (IsLoaded() && canonical == m_strCanonicalPath && fileSize == m_dwLength &&
      SameTime(st.st_mtim, m_modified))
    return true;

  DirectoryBuffer dir(file.get(), fileSize);
  if (!dir.Cover(kHeaderSize)) return readFailed();
  const std::uint8_t* header = dir.At(0);
  const std::uint32_t signature = fileSize >= 4 ? ReadLe32(header) : 0;
  if (fileSize >= 4 && signature != kSignatureBigF && signature != kSignatureBig4)
    return fail(BigOpenError::NotBig);
  if (fileSize < kHeaderSize) return fail(BigOpenError::Truncated);
  // The length field is 32 bits wide, so a larger file can never match it.
  if (fileSize > std::numeric_limits<std::uint32_t>::max()) return fail(BigOpenError::NotBig);
  const std::uint32_t lengthField = ReadLe32(header + 4);
  const auto length = static_cast<std::uint32_t>(fileSize);
  if (lengthField != length && ReadBe32(header + 4) != length)
    return fail(BigOpenError::Truncated);
  const std::uint32_t count = ReadBe32(header + 8);
  if (count > (fileSize - kHeaderSize) / kMinRecordSize) return fail(BigOpenError::Damaged);

  std::vector<BigEntry> entries;
  entries.reserve(count);
  // Most names are short: read a guess of the directory at once, and more only when needed.
  if (!dir.Cover(kHeaderSize + std::uint64_t{count} * 64 + 4096)) return readFailed();
  std::uint64_t pos = kHeaderSize;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!dir.Cover(pos + 8 + kNameWindow)) return readFailed();
    if (fileSize - pos < kMinRecordSize) return fail(BigOpenError::Damaged);
    const std::uint8_t* record = dir.At(pos);
    BigEntry entry;
    entry.dwOffset = ReadBe32(record);
    entry.dwSize = ReadBe32(record + 4);
    if (std::uint64_t{entry.dwOffset} + entry.dwSize > fileSize)
      return fail(BigOpenError::Damaged);
    const std::size_t window =
        static_cast<std::size_t>(std::min<std::uint64_t>(kNameWindow, fileSize - pos - 8));
    const auto* name = reinterpret_cast<const char*>(record + 8);
    const auto* nul = static_cast<const char*>(std::memchr(name, 0, window));
    if (!nul) return fail(BigOpenError::Damaged);
    entry.strName.assign(name, nul);
    entries.push_back(std::move(entry));
    pos += 8 + static_cast<std::uint64_t>(nul - name) + 1;
  }

  m_dwLength = length;
  m_strPath = path;
  m_dwSignature = signature;
  m_aEntries = std::move(entries);
  m_strCanonicalPath = canonical;
  m_modified = st.st_mtim;
  return true;
}

std::vector<std::string> CBigArchive::GetDisplayNames() const {
  std::vector<std::string> names;
  names.reserve(m_aEntries.size());
  for (const BigEntry& entry : m_aEntries) {
    if (IsValidUtf8(entry.strName)) {
      names.emplace_back(FileNamePart(entry.strName));
    } else {
      // Decoded before it is split: a trail byte of a legacy double-byte character can be '\'.
      names.emplace_back(FileNamePart(DecodeForDisplay(entry.strName)));
    }
  }
  return names;
}

void CBigArchive::GetArchiveInfo(std::string& path, std::uint32_t& length) const {
  path = m_strPath;
  length = m_dwLength;
}

void CBigArchive::GetEntryInfo(std::uint32_t index, std::string& name, std::uint32_t& size) const {
  if (index >= m_aEntries.size()) return;
  name = DecodeForDisplay(m_aEntries[index].strName);
  size = m_aEntries[index].dwSize;
}

bool CBigArchive::ExtractEntry(std::uint32_t index, const std::string& folder, std::string& target,
                               ExtractError* error) const {
  ExtractError failure = ExtractError::None;
  bool ok = false;
  if (index >= m_aEntries.size()) {
    failure = ExtractError::BadIndex;
  } else {
    Source source(m_strCanonicalPath, m_dwLength);
    FileHandle folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ok = ExtractWith(source, folderFd.get(), index, folder, target, failure);
  }
  if (error) *error = failure;
  return ok;
}

ExtractResult CBigArchive::ExtractEntries(std::span<const std::uint32_t> indexes,
                                          const std::string& folder) const {
  ExtractResult result;
  Source source(m_strCanonicalPath, m_dwLength);
  FileHandle folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  std::string target;
  for (const std::uint32_t index : indexes) {
    ExtractError error = ExtractError::None;
    if (index >= m_aEntries.size()) {
      error = ExtractError::BadIndex;
    } else if (ExtractWith(source, folderFd.get(), index, folder, target, error)) {
      ++result.written;
      continue;
    }
    result.failed.push_back({index, error});
  }
  return result;
}

ExtractResult CBigArchive::ExtractAll(const std::string& folder) const {
  std::vector<std::uint32_t> all(m_aEntries.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint32_t>(i);
  return ExtractEntries(all, folder);
}

bool CBigArchive::ExtractWith(Source& source, int folderFd, std::uint32_t index,
                              const std::string& folder, std::string& target,
                              ExtractError& error) const {
  const BigEntry& entry = m_aEntries[index];
  const std::string name = DecodeForDisplay(entry.strName);
  std::vector<std::string_view> parts;
  if (!SplitEntryName(name, parts)) {
    error = ExtractError::BadName;
    return false;
  }
  if (source.status() != ExtractError::None) {
    error = source.status();
    return false;
  }
  if (folderFd < 0) {
    error = ExtractError::FolderFailed;
    return false;
  }
  ExtractedFile file;
  const bool produced = ProduceEntry(
      source, entry, [&] { return file.Open(folderFd, parts); },
      [&](ByteSpan data) { return file.Write(data); }, error);
  if (!produced) return false;
  if (!file.Commit()) {
    error = ExtractError::WriteFailed;
    return false;
  }
  target = JoinTargetPath(folder, parts);
  error = ExtractError::None;
  return true;
}

bool CBigArchive::ProduceEntry(Source& source, const BigEntry& entry,
                               const std::function<ExtractError()>& begin,
                               const std::function<bool(ByteSpan)>& write,
                               ExtractError& error) const {
  // A RefPack header counts only when it lies wholly within the entry; a shorter entry, or one
  // without the header, is copied as stored.
  std::uint8_t head[10];
  const std::size_t headSize = std::min<std::size_t>(entry.dwSize, sizeof head);
  if (!ReadAt(source.fd(), entry.dwOffset, head, headSize)) {
    error = ExtractError::ArchiveUnreadable;
    return false;
  }
  std::uint32_t unpackedSize = 0;
  std::uint32_t streamOffset = 0;
  const bool packed = IsRefPack(ByteSpan(head, headSize), unpackedSize, streamOffset);

  if (packed) {
    // Decoded whole before the target is touched: a stream that fails leaves nothing behind.
    if (!RefPackSizeIsPossible(entry.dwSize - streamOffset, unpackedSize)) {
      error = ExtractError::BadData;
      return false;
    }
    const auto stored = AllocateBytes(entry.dwSize);
    const auto unpacked = AllocateBytes(unpackedSize);
    if (!stored || !unpacked) {
      error = ExtractError::BadData;
      return false;
    }
    if (!ReadAt(source.fd(), entry.dwOffset, stored.get(), entry.dwSize)) {
      error = ExtractError::ArchiveUnreadable;
      return false;
    }
    const ByteSpan stream(stored.get() + streamOffset, entry.dwSize - streamOffset);
    if (!DecodeRefPack(stream, std::span<std::uint8_t>(unpacked.get(), unpackedSize))) {
      error = ExtractError::BadData;
      return false;
    }
    if ((error = begin()) != ExtractError::None) return false;
    if (!write(ByteSpan(unpacked.get(), unpackedSize))) {
      error = ExtractError::WriteFailed;
      return false;
    }
    return true;
  }
  if ((error = begin()) != ExtractError::None) return false;
  std::vector<std::uint8_t> buffer(std::min<std::size_t>(entry.dwSize, kCopyChunk));
  std::uint64_t offset = entry.dwOffset;
  std::size_t left = entry.dwSize;
  while (left > 0) {
    const std::size_t n = std::min(left, buffer.size());
    if (!ReadAt(source.fd(), offset, buffer.data(), n)) {
      error = ExtractError::ArchiveUnreadable;
      return false;
    }
    if (!write(ByteSpan(buffer.data(), n))) {
      error = ExtractError::WriteFailed;
      return false;
    }
    offset += n;
    left -= n;
  }
  return true;
}

bool CBigArchive::EntryTarget(std::uint32_t index, const std::string& folder,
                              std::string& target) const {
  std::vector<std::string_view> parts;
  if (index >= m_aEntries.size()) return false;
  const std::string name = DecodeForDisplay(m_aEntries[index].strName);
  if (!SplitEntryName(name, parts)) return false;
  target = JoinTargetPath(folder, parts);
  return true;
}

bool CBigArchive::ReadEntry(std::uint32_t index, Bytes& out, ExtractError* error) const {
  out.clear();
  ExtractError failure = ExtractError::None;
  bool ok = false;
  if (index >= m_aEntries.size()) {
    failure = ExtractError::BadIndex;
  } else {
    Source source(m_strCanonicalPath, m_dwLength);
    if ((failure = source.status()) == ExtractError::None) {
      ok = ProduceEntry(
          source, m_aEntries[index], [] { return ExtractError::None; },
          [&out](ByteSpan data) {
            out.insert(out.end(), data.begin(), data.end());
            return true;
          },
          failure);
    }
  }
  if (!ok) out.clear();
  if (error) *error = failure;
  return ok;
}

}  // namespace tvl

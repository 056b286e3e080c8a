/*
 * Turns the UI's typed settings into named values of the current settings workspace, which each
 * call looks up through CTVLPWorkspace::Current(); when there is none, every operation fails. Open
 * or CreateKey sets the workspace's current key path, and later reads and writes go under that
 * path. The path is kept by the workspace, not the wrapper. Rectangles, points and doubles travel
 * as fixed-form text. Arrays, collections and objects travel as StoreArchive images, written
 * through StoreImage and read back through LoadImage.
 */
#include "settings/registry.h"

#include <array>
#include <charconv>

#include "platform/format.h"
#include "platform/profile.h"
#include "settings/settings_store.h"

namespace tvl {
namespace {

// Each rectangle or point field is six characters: any value from -99999 to 999999 fills exactly
// six, while a wider one lengthens the text so the reader's length check refuses it.
constexpr std::size_t kFieldWidth = 6;

CTVLPWorkspace* Store() { return CTVLPWorkspace::Current(); }

// One "%06d" field: the whole field must be the number.
bool ParseField(std::string_view text, std::size_t index, int& out) {
  // Field i covers characters 6i to 6i+5; e.g. index 2 is characters 12 to 17.
  return ParseProfileInt(text.substr(index * kFieldWidth, kFieldWidth), out);
}

// Writes `count` then every element, through `put`.
template <typename T, typename Put>
StoreArchive StoreSequence(const std::vector<T>& items, Put put) {
  StoreArchive ar;
  // The 32-bit count comes first so LoadSequence can check it against the bytes left before
  // reading any element.
  ar << static_cast<std::uint32_t>(items.size());
  for (const T& item : items) put(ar, item);
  return ar;
}

// Reads a count (each element taking at least `minItemSize` bytes) and that many elements into
// `out`, which is replaced only when all of them were read.
template <typename T, typename Get>
void LoadSequence(StoreArchive& ar, std::size_t minItemSize, std::vector<T>& out, Get get) {
  std::uint32_t count;
  // ReadCount gets the least size of one element, so a count the remaining bytes cannot hold (1000
  // dwords need 4000 bytes) stops here, before reserve() could allocate for it.
  if (!ar.ReadCount(count, minItemSize)) return;
  std::vector<T> items;
  items.reserve(count);
  // Stops at the first element that fails; the partial list is then dropped and `out` keeps what
  // it held.
  for (std::uint32_t i = 0; i < count && !ar.Failed(); ++i) items.push_back(get(ar));
  if (!ar.Failed()) out = std::move(items);
}

// The class name goes before the image so LoadWithClass can create the right type before Serialize
// reads the rest.
void StoreWithClass(StoreArchive& ar, StoreObject& object) {
  ar << object.StoreClassName();
  object.Serialize(ar);
}

std::unique_ptr<StoreObject> LoadWithClass(StoreArchive& ar) {
  std::string name;
  ar >> name;
  if (ar.Failed()) return nullptr;
  std::unique_ptr<StoreObject> object = CreateStoreObject(name);
  // An unknown class name marks the archive failed, so the caller's Failed() check reports the
  // image as damaged instead of reading its bytes as some other type.
  if (!object) {
    ar.SetFailed();
    return nullptr;
  }
  object->Serialize(ar);
  return object;
}

}  // namespace

std::string FormatStoreRect(const StoreRect& rect) {
  // E.g. left 10, top 20, right 300, bottom 400 gives "000010000300000020000400", 24 characters.
  return Format("%06d%06d%06d%06d", rect.left, rect.right, rect.top, rect.bottom);
}

bool ParseStoreRect(std::string_view text, StoreRect& out) {
  // Parsed into a local so `out` changes only when the text is exactly 24 characters and all four
  // fields parse.
  StoreRect rect;
  if (text.size() != 4 * kFieldWidth || !ParseField(text, 0, rect.left) ||
      !ParseField(text, 1, rect.right) || !ParseField(text, 2, rect.top) ||
      !ParseField(text, 3, rect.bottom)) {
    return false;
  }
  out = rect;
  return true;
}

std::string FormatStorePoint(const StorePoint& point) {
  return Format("%06d%06d", point.x, point.y);
}

bool ParseStorePoint(std::string_view text, StorePoint& out) {
  StorePoint point;
  if (text.size() != 2 * kFieldWidth || !ParseField(text, 0, point.x) ||
      !ParseField(text, 1, point.y)) {
    return false;
  }
  out = point;
  return true;
}

std::string FormatStoreDouble(double value) {
  std::array<char, 400> buf;  // the widest double in fixed notation needs 317 characters
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                               std::chars_format::fixed, 6);
  return std::string(buf.data(), r.ptr);
}

bool ParseStoreDouble(std::string_view text, double& out) {
  double value;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text: "2.25" is read, while "2.25 " or "2.25x" is refused and
  // `out` keeps its value.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  out = value;
  return true;
}

std::string GetSettingsKeyPath(std::string_view componentName, std::string_view profileName) {
  // A non-empty profile name is returned as given, with nothing appended.
  if (!profileName.empty()) return std::string(profileName);
  return std::string(kSettingsRootPath);
}

std::string GetSectionKeyPath(std::string_view componentName) {
  std::string path = GetSettingsKeyPath();
  // E.g. "WindowPlacement" gives "TVLSETING\WindowPlacement\"; an empty name gives the root alone.
  if (!componentName.empty()) {
    path += componentName;
    path += '\\';
  }
  return path;
}

CTVLPRegistry::CTVLPRegistry(bool admin, bool readOnly)
    : m_hKey(admin ? RegistryRoot::kLocalMachine : RegistryRoot::kCurrentUser),
      m_bAdmin(admin),
      m_bReadOnly(readOnly) {}

CTVLPRegistry::~CTVLPRegistry() { Close(); }

// Only the handle is cleared; the workspace's key path stays as the last Open or CreateKey set it.
void CTVLPRegistry::Close() { m_hKey = RegistryRoot::kNone; }

bool CTVLPRegistry::CreateKey(std::string_view keyPath) {
  // CreateKey differs from Open only in refusing a read-only wrapper; both merely set the shared
  // path, which later calls through any wrapper then use.
  if (m_bReadOnly || !Store()) return false;
  Store()->SetStorePath(keyPath);
  return true;
}

bool CTVLPRegistry::Open(std::string_view keyPath) {
  if (!Store()) return false;
  Store()->SetStorePath(keyPath);
  return true;
}

bool CTVLPRegistry::WriteInt(std::string_view name, int value) {
  // The signed and unsigned writes share StoreWriteInt: WriteInt passes its value second with a
  // last argument of 0, WriteDword passes its value third with 1.
  return !m_bReadOnly && Store() && Store()->StoreWriteInt(name, value, 0, 0);
}

bool CTVLPRegistry::WriteDword(std::string_view name, std::uint32_t value) {
  return !m_bReadOnly && Store() && Store()->StoreWriteInt(name, 0, value, 1);
}

bool CTVLPRegistry::WriteDouble(std::string_view name, double value) {
  return WriteString(name, FormatStoreDouble(value));
}

bool CTVLPRegistry::WriteString(std::string_view name, std::string_view value) {
  return !m_bReadOnly && Store() && Store()->StoreWriteString(name, value);
}

bool CTVLPRegistry::WriteRect(std::string_view name, const StoreRect& rect) {
  return WriteString(name, FormatStoreRect(rect));
}

bool CTVLPRegistry::WritePoint(std::string_view name, const StorePoint& point) {
  return WriteString(name, FormatStorePoint(point));
}

bool CTVLPRegistry::WriteBinary(std::string_view name, ByteSpan bytes) {
  return !m_bReadOnly && Store() && Store()->StoreWriteBinary(name, bytes);
}

bool CTVLPRegistry::StoreImage(std::string_view name, const StoreArchive& ar) {
  // Nothing is written for an archive that failed or holds no bytes, e.g. an object whose
  // Serialize stores nothing.
  if (ar.Failed() || ar.StoredBytes().empty()) return false;
  return WriteBinary(name, ar.StoredBytes());
}

bool CTVLPRegistry::WriteWordArray(std::string_view name, std::span<const std::uint16_t> words) {
  // Checked before the archive is built, so a read-only wrapper does no serializing.
  if (m_bReadOnly) return false;
  StoreArchive ar;
  ar << static_cast<std::uint32_t>(words.size());
  for (const std::uint16_t w : words) ar << w;
  return StoreImage(name, ar);
}

bool CTVLPRegistry::WriteObject(std::string_view name, StoreObject& object) {
  if (m_bReadOnly) return false;
  StoreArchive ar;
  object.Serialize(ar);
  return StoreImage(name, ar);
}

bool CTVLPRegistry::WriteObjectWithClass(std::string_view name, StoreObject& object) {
  if (m_bReadOnly || object.StoreClassName().empty()) return false;
  StoreArchive ar;
  StoreWithClass(ar, object);
  return StoreImage(name, ar);
}

bool CTVLPRegistry::WriteCollection(std::string_view name,
                                    const std::vector<std::string>& strings) {
  if (m_bReadOnly) return false;
  return StoreImage(name, StoreSequence(strings, [](StoreArchive& ar, const std::string& s) {
                      ar << std::string_view(s);
                    }));
}

bool CTVLPRegistry::WriteCollection(std::string_view name, const std::vector<std::uint8_t>& bytes) {
  if (m_bReadOnly) return false;
  return StoreImage(name,
                    StoreSequence(bytes, [](StoreArchive& ar, std::uint8_t b) { ar << b; }));
}

bool CTVLPRegistry::WriteCollection(std::string_view name,
                                    const std::vector<std::uint32_t>& dwords) {
  if (m_bReadOnly) return false;
  return StoreImage(name,
                    StoreSequence(dwords, [](StoreArchive& ar, std::uint32_t d) { ar << d; }));
}

bool CTVLPRegistry::WriteCollection(std::string_view name,
                                    const std::vector<std::unique_ptr<StoreObject>>& objects) {
  if (m_bReadOnly) return false;
  for (const auto& object : objects) {
    // Every object is checked before any is stored, so one null or nameless object leaves the
    // value unwritten rather than partly written.
    if (!object || object->StoreClassName().empty()) return false;
  }
  return StoreImage(name, StoreSequence(objects, [](StoreArchive& ar,
                                                    const std::unique_ptr<StoreObject>& object) {
                      StoreWithClass(ar, *object);
                    }));
}

bool CTVLPRegistry::ReadInt(std::string_view name, int& value) {
  return Store() && Store()->StoreReadInt(name, &value, nullptr, true);
}

bool CTVLPRegistry::ReadDword(std::string_view name, std::uint32_t& value) {
  return Store() && Store()->StoreReadInt(name, nullptr, &value, false);
}

bool CTVLPRegistry::ReadDouble(std::string_view name, double& value) {
  std::string text;
  if (ReadString(name, text) && ParseStoreDouble(text, value)) return true;
  // Also reached when the text was found but is not a number.
  value = 0.0;
  return false;
}

bool CTVLPRegistry::ReadString(std::string_view name, std::string& value) {
  if (Store()) return Store()->StoreReadString(name, value);
  // Without a workspace the target is cleared, as when the value is not found.
  value.clear();
  return false;
}

bool CTVLPRegistry::ReadRect(std::string_view name, StoreRect& rect) {
  std::string text;
  return ReadString(name, text) && ParseStoreRect(text, rect);
}

bool CTVLPRegistry::ReadPoint(std::string_view name, StorePoint& point) {
  std::string text;
  return ReadString(name, text) && ParseStorePoint(text, point);
}

bool CTVLPRegistry::ReadBinary(std::string_view name, Bytes& bytes) {
  // Cleared first so any failure leaves an empty block.
  bytes.clear();
  return Store() && Store()->StoreReadBinary(name, bytes);
}

template <typename Body>
bool CTVLPRegistry::LoadImage(std::string_view name, Body&& body) {
  Bytes bytes;
  // A missing value returns false without running `body`; otherwise success means the archive did
  // not fail while `body` read it.
  if (!ReadBinary(name, bytes)) return false;
  StoreArchive ar(bytes);
  body(ar);
  return !ar.Failed();
}

bool CTVLPRegistry::ReadWordArray(std::string_view name, std::vector<std::uint16_t>& words) {
  words.clear();
  return LoadImage(name, [&](StoreArchive& ar) {
    // The second LoadSequence argument is the least size of one element: 2 here, 1 for bytes, 4
    // for strings, dwords and objects.
    LoadSequence(ar, 2, words, [](StoreArchive& a) {
      std::uint16_t w = 0;
      a >> w;
      return w;
    });
  });
}

bool CTVLPRegistry::ReadObject(std::string_view name, StoreObject& object) {
  return LoadImage(name, [&](StoreArchive& ar) { object.Serialize(ar); });
}

bool CTVLPRegistry::ReadObjectWithClass(std::string_view name,
                                        std::unique_ptr<StoreObject>& object) {
  std::unique_ptr<StoreObject> loaded;
  // `loaded` replaces the caller's pointer only when the whole image was read; a success always
  // gives a non-null object, since LoadWithClass fails the archive whenever it returns null.
  if (!LoadImage(name, [&](StoreArchive& ar) { loaded = LoadWithClass(ar); })) return false;
  object = std::move(loaded);
  return true;
}

bool CTVLPRegistry::ReadStringList(std::string_view name, std::vector<std::string>& strings) {
  strings.clear();
  return LoadImage(name, [&](StoreArchive& ar) {
    LoadSequence(ar, 4, strings, [](StoreArchive& a) {
      std::string s;
      a >> s;
      return s;
    });
  });
}

bool CTVLPRegistry::ReadStringArray(std::string_view name, std::vector<std::string>& strings) {
  // Same stored form as ReadStringList; both read what WriteCollection writes for a string vector.
  return ReadStringList(name, strings);
}

bool CTVLPRegistry::ReadByteArray(std::string_view name, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  return LoadImage(name, [&](StoreArchive& ar) {
    LoadSequence(ar, 1, bytes, [](StoreArchive& a) {
      std::uint8_t b = 0;
      a >> b;
      return b;
    });
  });
}

bool CTVLPRegistry::ReadDwordArray(std::string_view name, std::vector<std::uint32_t>& dwords) {
  dwords.clear();
  return LoadImage(name, [&](StoreArchive& ar) {
    LoadSequence(ar, 4, dwords, [](StoreArchive& a) {
      std::uint32_t d = 0;
      a >> d;
      return d;
    });
  });
}

bool CTVLPRegistry::ReadObList(std::string_view name,
                               std::vector<std::unique_ptr<StoreObject>>& objects) {
  objects.clear();
  return LoadImage(name, [&](StoreArchive& ar) {
    // One unknown class name fails the archive, so the list stays empty and the call returns
    // false.
    LoadSequence(ar, 4, objects, [](StoreArchive& a) { return LoadWithClass(a); });
  });
}

CTVLPRegistry& CTVLPRegistryHolder::Create(bool admin, bool readOnly) {
  // Later calls ignore their flags: Create(false, true) after Create(false, false) returns the
  // writable wrapper.
  if (!registry_) registry_ = std::make_unique<CTVLPRegistry>(admin, readOnly);
  return *registry_;
}

}  // namespace tvl

// The UI's registry wrapper over the settings store: the UI loads and saves its state by opening
// (to read) or creating (to write) a key path and reading or writing values by name. Every
// operation goes to the settings store (settings/settings_store.h), so everything ends in the
// profile INI file; the root key is only a handle that the wrapper closes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"
#include "settings/store_archive.h"

namespace tvl {

// A rectangle as the UI keeps it: kept in the profile as the text "%06d%06d%06d%06d" of left,
// right, top, bottom (in that order), each field six characters wide.
struct StoreRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const StoreRect&, const StoreRect&) = default;
};

// A point, kept as "%06d%06d" of x, y.
struct StorePoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const StorePoint&, const StorePoint&) = default;
};

// The text forms of rectangles, points and doubles in the profile, and their strict readers: a
// text of another width, or a field that is not a number filling its six characters, is not a
// rectangle or point; a double must be a whole decimal number (C locale).
std::string FormatStoreRect(const StoreRect& rect);
bool ParseStoreRect(std::string_view text, StoreRect& out);
std::string FormatStorePoint(const StorePoint& point);
bool ParseStorePoint(std::string_view text, StorePoint& out);
std::string FormatStoreDouble(double value);  // "%f": six decimals
bool ParseStoreDouble(std::string_view text, double& out);

// The start of every key path of the UI's settings: `profileName` when it is given and not
// empty, else the root "TVLSETING\". The component name is not used.
std::string GetSettingsKeyPath(std::string_view componentName = {},
                               std::string_view profileName = {});
// The key path of one component of the UI: the root, then "<component>\" when one is given.
// The window placement lives under "TVLSETING\WindowPlacement\".
std::string GetSectionKeyPath(std::string_view componentName);

// The root key handle of a wrapper: the current user's (the admin flag off, always in this
// program), the machine's, or none once closed.
enum class RegistryRoot { kNone, kCurrentUser, kLocalMachine };

class CTVLPRegistry {
 public:
  CTVLPRegistry(bool admin, bool readOnly);
  ~CTVLPRegistry();  // Close()
  CTVLPRegistry(const CTVLPRegistry&) = delete;
  CTVLPRegistry& operator=(const CTVLPRegistry&) = delete;

  bool IsReadOnly() const { return m_bReadOnly; }
  bool IsAdmin() const { return m_bAdmin; }
  RegistryRoot GetRootKey() const { return m_hKey; }

  // Makes `keyPath` the store's current key path. CreateKey refuses on a read-only wrapper
  // (false, the path unchanged); Open always succeeds, whether or not anything is stored there.
  bool CreateKey(std::string_view keyPath);
  bool Open(std::string_view keyPath);
  // Closes the root key handle.
  void Close();

  // Writes refuse on a read-only wrapper (false, nothing written) and report whether the
  // profile file was saved otherwise.
  bool WriteInt(std::string_view name, int value);
  bool WriteDword(std::string_view name, std::uint32_t value);
  bool WriteDouble(std::string_view name, double value);
  bool WriteString(std::string_view name, std::string_view value);
  bool WriteRect(std::string_view name, const StoreRect& rect);
  bool WritePoint(std::string_view name, const StorePoint& point);
  bool WriteBinary(std::string_view name, ByteSpan bytes);
  // The count (32-bit) followed by every element (16-bit), little-endian, as a binary value.
  bool WriteWordArray(std::string_view name, std::span<const std::uint16_t> words);
  // The object's image (StoreObject::Serialize) as a binary value; false when it is empty.
  bool WriteObject(std::string_view name, StoreObject& object);
  // As WriteObject, with the object's class name first so ReadObjectWithClass can create it;
  // false for an object whose class has no name.
  bool WriteObjectWithClass(std::string_view name, StoreObject& object);
  // Collections of the UI: string lists and arrays, byte arrays, 32-bit arrays, object lists.
  bool WriteCollection(std::string_view name, const std::vector<std::string>& strings);
  bool WriteCollection(std::string_view name, const std::vector<std::uint8_t>& bytes);
  bool WriteCollection(std::string_view name, const std::vector<std::uint32_t>& dwords);
  bool WriteCollection(std::string_view name,
                       const std::vector<std::unique_ptr<StoreObject>>& objects);

  // Reads report whether the value was found. Unless said otherwise the target keeps its value
  // when it was not.
  bool ReadInt(std::string_view name, int& value);  // a stored -1 counts as not found
  bool ReadDword(std::string_view name, std::uint32_t& value);
  // Not found: the target becomes 0.0.
  bool ReadDouble(std::string_view name, double& value);
  // Not found (missing or empty): the target becomes empty.
  bool ReadString(std::string_view name, std::string& value);
  bool ReadRect(std::string_view name, StoreRect& rect);
  bool ReadPoint(std::string_view name, StorePoint& point);
  // The bytes, or an empty block when not found.
  bool ReadBinary(std::string_view name, Bytes& bytes);
  // The collection reads empty their target first; a count that exceeds the bytes is refused.
  bool ReadWordArray(std::string_view name, std::vector<std::uint16_t>& words);
  // False when the value is missing or its image is damaged (the object may then be partly
  // read).
  bool ReadObject(std::string_view name, StoreObject& object);
  bool ReadObjectWithClass(std::string_view name, std::unique_ptr<StoreObject>& object);
  bool ReadStringList(std::string_view name, std::vector<std::string>& strings);
  bool ReadStringArray(std::string_view name, std::vector<std::string>& strings);
  bool ReadByteArray(std::string_view name, std::vector<std::uint8_t>& bytes);
  bool ReadDwordArray(std::string_view name, std::vector<std::uint32_t>& dwords);
  bool ReadObList(std::string_view name, std::vector<std::unique_ptr<StoreObject>>& objects);

 private:
  bool StoreImage(std::string_view name, const StoreArchive& ar);
  template <typename Body>
  bool LoadImage(std::string_view name, Body&& body);

  RegistryRoot m_hKey;
  bool m_bAdmin;
  bool m_bReadOnly;
};

// Holds the one wrapper of one load or save of the UI: created by the first Create, deleted with
// the holder.
class CTVLPRegistryHolder {
 public:
  CTVLPRegistryHolder() = default;
  CTVLPRegistryHolder(const CTVLPRegistryHolder&) = delete;
  CTVLPRegistryHolder& operator=(const CTVLPRegistryHolder&) = delete;

  // The first call makes the wrapper with these flags; later calls return it unchanged.
  CTVLPRegistry& Create(bool admin, bool readOnly);

 private:
  std::unique_ptr<CTVLPRegistry> registry_;
};

}  // namespace tvl

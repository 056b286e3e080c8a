/*
 * Tests of CTVLPRegistry, which keeps registry-style keys and typed values in the workspace's
 * profile INI file. The fixture opens one workspace and two wrappers from separate holders:
 * `writer` may write, `reader` is read-only, and both read and write through the same file.
 * Opening or creating a key sets the workspace's store path with its trailing backslash dropped,
 * while values land in the [TVLSETING] section, as the expected texts show. The tests pin the
 * exact text of each value form, round trips, the rejection of malformed or damaged values,
 * independence from the locale, and objects and collections stored as binary images.
 */
#include "settings/registry.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <locale>

#include "settings/settings_store.h"
#include "tests/common/comma_locale.h"
#include "tests/common/temp_dir.h"

using namespace tvl;
using tvltest::ReadText;
using tvltest::TempDir;
using tvltest::WriteText;

namespace {

class Registry : public testing::Test {
 protected:
  std::string Text() const { return ReadText(profile.GetPath()); }
  // Replaces the profile file with [TVLSETING] holding `lines`.
  void Store(const std::string& lines) { WriteText(profile.GetPath(), "[TVLSETING]\n" + lines); }

  TempDir dir;
  Profile profile{dir.File("TVLResEditor.INI")};
  // Built before the wrappers; with no workspace every wrapper operation fails, as
  // RegistryWithoutWorkspace checks.
  CTVLPWorkspace workspace{profile};
  CTVLPRegistryHolder holder;
  // Create's first flag picks the machine root and its second makes the wrapper read-only; each
  // holder gives back its first wrapper on every call, so the reader needs a holder of its own.
  CTVLPRegistry& writer = holder.Create(false, false);
  CTVLPRegistryHolder readHolder;
  CTVLPRegistry& reader = readHolder.Create(false, true);
};

// Each value form: the text it leaves in the file, and the value read back.
TEST_F(Registry, ValueFormsAsTheFileHoldsThem) {
  // The trailing backslash is dropped from the store path.
  ASSERT_TRUE(writer.CreateKey("TVLSETING\\Forms\\"));
  EXPECT_EQ(workspace.GetStorePath(), "TVLSETING\\Forms");
  ASSERT_TRUE(writer.WriteInt("Int", -42));
  // Stored as the signed 32-bit value, 4000000000 − 4294967296 = −294967296, and read back as
  // unsigned.
  ASSERT_TRUE(writer.WriteDword("Dword", 4000000000u));
  ASSERT_TRUE(writer.WriteString("String", "文本 text"));
  ASSERT_TRUE(writer.WriteDouble("Double", 1.5));
  ASSERT_TRUE(writer.WriteRect("Rect", StoreRect{10, 20, 810, 620}));
  // Each coordinate takes six characters with its sign: −5 gives -00005 and 7 gives 000007.
  ASSERT_TRUE(writer.WritePoint("Point", StorePoint{-5, 7}));
  const std::uint8_t bytes[] = {0x12, 0xAB};
  // A binary value is a <name>Len line with the byte count and one letter from 'A' to 'P' per half
  // byte, low half first: 0x12 gives "CB" and 0xAB gives "LK".
  ASSERT_TRUE(writer.WriteBinary("Bin", bytes));
  const std::uint16_t words[] = {1, 2};
  // The image is a four-byte count followed by two bytes per word, so 2 words give WordsLen=8.
  ASSERT_TRUE(writer.WriteWordArray("Words", words));
  EXPECT_EQ(Text(),
            "[TVLSETING]\n"
            "Int=-42\n"
            "Dword=-294967296\n"
            "String=文本 text\n"
            "Double=1.500000\n"
            "Rect=000010000810000020000620\n"
            "Point=-00005000007\n"
            "BinLen=2\n"
            "Bin=CBLK\n"
            "WordsLen=8\n"
            "Words=CAAAAAAABAAACAAA\n");  // 02 00 00 00 01 00 02 00

  ASSERT_TRUE(reader.Open("TVLSETING\\Forms\\"));
  int i = 0;
  std::uint32_t d = 0;
  std::string s;
  double x = 0;
  StoreRect r;
  StorePoint p;
  Bytes b;
  std::vector<std::uint16_t> w;
  EXPECT_TRUE(reader.ReadInt("Int", i));
  EXPECT_EQ(i, -42);
  EXPECT_TRUE(reader.ReadDword("Dword", d));
  EXPECT_EQ(d, 4000000000u);
  EXPECT_TRUE(reader.ReadString("String", s));
  EXPECT_EQ(s, "文本 text");
  EXPECT_TRUE(reader.ReadDouble("Double", x));
  EXPECT_EQ(x, 1.5);
  EXPECT_TRUE(reader.ReadRect("Rect", r));
  EXPECT_EQ(r, (StoreRect{10, 20, 810, 620}));
  EXPECT_TRUE(reader.ReadPoint("Point", p));
  EXPECT_EQ(p, (StorePoint{-5, 7}));
  EXPECT_TRUE(reader.ReadBinary("Bin", b));
  EXPECT_EQ(b, (Bytes{0x12, 0xAB}));
  EXPECT_TRUE(reader.ReadWordArray("Words", w));
  EXPECT_EQ(w, (std::vector<std::uint16_t>{1, 2}));
}

// Six characters hold −99999 to 999999, and the fields keep their order even where the first
// exceeds the third.
TEST_F(Registry, RectanglesRoundTripOverTheSixDigitRange) {
  ASSERT_TRUE(writer.CreateKey(GetSectionKeyPath("WindowPlacement")));
  for (const StoreRect& rect : {StoreRect{-99999, -99999, 999999, 999999},
                                StoreRect{999999, 0, -99999, -1}, StoreRect{0, 0, 0, 0},
                                StoreRect{-1, -22, 333, -4444}}) {
    ASSERT_TRUE(writer.WriteRect("R", rect));
    StoreRect back{1, 2, 3, 4};
    // The writable wrapper reads its own values back.
    EXPECT_TRUE(writer.ReadRect("R", back));
    EXPECT_EQ(back, rect);
  }
  for (const StorePoint& point : {StorePoint{-99999, 999999}, StorePoint{0, -1}}) {
    ASSERT_TRUE(writer.WritePoint("P", point));
    StorePoint back{1, 2};
    EXPECT_TRUE(writer.ReadPoint("P", back));
    EXPECT_EQ(back, point);
  }
}

// Missing and malformed values read as not found; the targets keep their values (a double
// becomes 0.0, a text empty, a word array empty).
TEST_F(Registry, MissingAndMalformedValuesAreNotFound) {
  struct Case {
    const char* stored;  // the value's line, or "" for a missing value
    std::function<bool(CTVLPRegistry&)> read;
  };
  // Each reader starts its targets at values a found read would change, so a failed read that
  // still writes them shows up.
  const auto rectKept = [](CTVLPRegistry& reg) {
    StoreRect r{1, 2, 3, 4};
    const bool found = reg.ReadRect("V", r);
    EXPECT_EQ(r, (StoreRect{1, 2, 3, 4}));
    return found;
  };
  const auto pointKept = [](CTVLPRegistry& reg) {
    StorePoint p{1, 2};
    const bool found = reg.ReadPoint("V", p);
    EXPECT_EQ(p, (StorePoint{1, 2}));
    return found;
  };
  const auto intKept = [](CTVLPRegistry& reg) {
    int i = 77;
    std::uint32_t d = 77;
    const bool found = reg.ReadInt("V", i) || reg.ReadDword("V", d);
    EXPECT_EQ(i, 77);
    EXPECT_EQ(d, 77u);
    return found;
  };
  const auto doubleZero = [](CTVLPRegistry& reg) {
    double x = 9.0;
    const bool found = reg.ReadDouble("V", x);
    EXPECT_EQ(x, 0.0);
    return found;
  };
  const auto stringEmpty = [](CTVLPRegistry& reg) {
    std::string s = "old";
    const bool found = reg.ReadString("V", s);
    EXPECT_EQ(s, "");
    return found;
  };
  const auto wordsEmpty = [](CTVLPRegistry& reg) {
    std::vector<std::uint16_t> w{9};
    const bool found = reg.ReadWordArray("V", w);
    EXPECT_TRUE(w.empty());
    return found;
  };
  const Case cases[] = {
      {"", rectKept},
      {"V=00001000081000002000062\n", rectKept},     // 23 characters
      {"V=0000100000810000020000620\n", rectKept},   // 27: a field out of range
      {"V=000010000810000020 00620\n", rectKept},    // a blank in a field
      {"V=00001x000810000020000620\n", rectKept},
      {"", pointKept},
      {"V=00000500000\n", pointKept},                // 11 characters
      {"V=0000050000007\n", pointKept},
      {"V=-0-005000007\n", pointKept},
      {"", intKept},
      {"V=-1\n", intKept},                           // -1 is never found
      {"V=12px\n", intKept},
      {"V=99999999999\n", intKept},
      {"", doubleZero},
      {"V=1.5x\n", doubleZero},
      {"V=1,500000\n", doubleZero},
      {"V=\n", doubleZero},
      {"", stringEmpty},
      {"V=\n", stringEmpty},
      {"", wordsEmpty},
      {"VLen=8\nV=DAAAAAAABAAACAAA\n", wordsEmpty},  // count 3, two words of data
      {"VLen=2\nV=CAAA\n", wordsEmpty},              // no whole count
      {"VLen=8\nV=CAAAAAAABAAACAAQ\n", wordsEmpty},  // a letter past 'P'
  };
  // Store replaces the whole file, so each case sees only its own line.
  for (const Case& c : cases) {
    Store(c.stored);
    ASSERT_TRUE(reader.Open("TVLSETING\\Any\\"));
    EXPECT_FALSE(c.read(reader)) << c.stored;
  }
}

TEST_F(Registry, DoubleAsSixDecimals) {
  ASSERT_TRUE(writer.CreateKey("TVLSETING\\D"));
  // Every double is written with six decimals, including one that has more, such as one third.
  for (const auto& [value, text] : {std::pair{0.0, "0.000000"}, std::pair{-2.25, "-2.250000"},
                                    std::pair{1.0 / 3, "0.333333"},
                                    std::pair{123456789.5, "123456789.500000"}}) {
    ASSERT_TRUE(writer.WriteDouble("D", value));
    std::string stored;
    // A double's value can be read as its stored text.
    ASSERT_TRUE(writer.ReadString("D", stored));
    EXPECT_EQ(stored, text);
  }
  // Written by hand, bypassing the writer, to show the reader parses this text itself.
  Store("D=1.500000\n");
  double x = 0;
  EXPECT_TRUE(reader.ReadDouble("D", x));
  EXPECT_EQ(x, 1.5);
}

// Numbers are written and read in the C locale whatever the user's locale is: `setLocale`
// switches to a locale with a decimal comma and returns false when none is installed.
void CheckNumbersUnderLocale(CTVLPRegistry& writer, CTVLPRegistry& reader, const Profile& profile,
                             const std::function<void()>& setLocale,
                             const std::function<void()>& restore) {
  // The locale is switched before both the writes and the reads and restored before any check
  // runs.
  setLocale();
  const bool written = writer.CreateKey("TVLSETING\\N") && writer.WriteDouble("D", 1234.5) &&
                       writer.WriteInt("I", 1234567);
  double x = 0;
  int i = 0;
  const bool readDouble = reader.ReadDouble("D", x);
  const bool readInt = reader.ReadInt("I", i);
  restore();
  EXPECT_TRUE(written);
  // No decimal comma and no grouping separators, whichever locale was in force.
  EXPECT_EQ(ReadText(profile.GetPath()), "[TVLSETING]\nD=1234.500000\nI=1234567\n");
  EXPECT_TRUE(readDouble);
  EXPECT_EQ(x, 1234.5);
  EXPECT_TRUE(readInt);
  EXPECT_EQ(i, 1234567);
}

TEST_F(Registry, NumbersIgnoreTheCxxLocale) {
  // A numpunct facet with a decimal comma and '.' between groups of three digits.
  struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
  };
  std::locale saved;
  // std::locale::global returns the previous global locale, which is kept for the restore.
  CheckNumbersUnderLocale(
      writer, reader, profile,
      [&] { saved = std::locale::global(std::locale(std::locale(), new CommaDecimal)); },
      [&] { std::locale::global(saved); });
}

TEST_F(Registry, NumbersIgnoreTheCLocale) {
  // Copied into a string, since later setlocale calls may overwrite the text that setlocale
  // returns.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  // Only probes for a comma locale, skipping the test if none is installed; the switch is then
  // undone and redone inside the check.
  if (!tvltest::UseCommaDecimalLocale(LC_ALL)) GTEST_SKIP() << tvltest::kNoCommaLocale;
  std::setlocale(LC_ALL, saved.c_str());
  CheckNumbersUnderLocale(
      writer, reader, profile, [] { ASSERT_TRUE(tvltest::UseCommaDecimalLocale(LC_ALL)); },
      [&] { std::setlocale(LC_ALL, saved.c_str()); });
}

// A read-only wrapper refuses every write, the rectangle and the point included.
TEST_F(Registry, ReadOnlyWrapperRefusesEveryWrite) {
  // Writes four bytes so its image is not empty; an empty image is refused even by a writable
  // wrapper.
  struct Object : StoreObject {
    void Serialize(StoreArchive& ar) override {
      if (ar.IsStoring()) ar << std::uint32_t{1};
    }
    std::string_view StoreClassName() const override { return "Object"; }
  } object;
  ASSERT_TRUE(writer.CreateKey("TVLSETING\\Before"));
  const std::uint8_t one[] = {1};
  const std::uint16_t word[] = {1};
  const std::function<bool()> writes[] = {
      [&] { return reader.CreateKey("TVLSETING\\After"); },
      [&] { return reader.WriteInt("V", 1); },
      [&] { return reader.WriteDword("V", 1); },
      [&] { return reader.WriteDouble("V", 1); },
      [&] { return reader.WriteString("V", "x"); },
      [&] { return reader.WriteRect("V", StoreRect{1, 2, 3, 4}); },
      [&] { return reader.WritePoint("V", StorePoint{1, 2}); },
      [&] { return reader.WriteBinary("V", one); },
      [&] { return reader.WriteWordArray("V", word); },
      [&] { return reader.WriteObject("V", object); },
      [&] { return reader.WriteObjectWithClass("V", object); },
      [&] { return reader.WriteCollection("V", std::vector<std::string>{"a"}); },
      [&] { return reader.WriteCollection("V", std::vector<std::uint8_t>{1}); },
      [&] { return reader.WriteCollection("V", std::vector<std::uint32_t>{1}); },
  };
  // Every form fails, objects and collections included.
  for (const auto& write : writes) EXPECT_FALSE(write());
  // The refused CreateKey leaves the store path where the writer's call put it.
  EXPECT_EQ(workspace.GetStorePath(), "TVLSETING\\Before");
  // Creating a key alone writes nothing to the file.
  EXPECT_EQ(dir.Count(), 0);
}

// Opening sets the store path even though nothing was ever written under it.
TEST_F(Registry, OpenOfAnUnwrittenPathSucceedsAndFindsNothing) {
  ASSERT_TRUE(reader.Open("TVLSETING\\Never\\"));
  EXPECT_EQ(workspace.GetStorePath(), "TVLSETING\\Never");
  int i = 3;
  EXPECT_FALSE(reader.ReadInt("Flags", i));
  EXPECT_EQ(i, 3);
}

// The flags of the first Create are kept; the second call's flags are ignored.
TEST_F(Registry, HolderKeepsItsFirstWrapper) {
  CTVLPRegistryHolder h;
  CTVLPRegistry& first = h.Create(false, true);
  CTVLPRegistry& second = h.Create(true, false);
  EXPECT_EQ(&first, &second);
  EXPECT_TRUE(second.IsReadOnly());
  EXPECT_FALSE(second.IsAdmin());
  EXPECT_EQ(second.GetRootKey(), RegistryRoot::kCurrentUser);
  // Close drops the root key.
  second.Close();
  EXPECT_EQ(second.GetRootKey(), RegistryRoot::kNone);

  CTVLPRegistryHolder admin;
  EXPECT_EQ(admin.Create(true, true).GetRootKey(), RegistryRoot::kLocalMachine);
}

// An empty second argument falls back to the settings root; a section path is the root, the
// section and a backslash, and an empty section gives the root alone.
TEST(RegistryPaths, SettingsKeyPath) {
  EXPECT_EQ(GetSettingsKeyPath(), "TVLSETING\\");
  EXPECT_EQ(GetSettingsKeyPath("ToolBar", ""), "TVLSETING\\");
  EXPECT_EQ(GetSettingsKeyPath("ToolBar", "TVLSETING\\Custom\\"), "TVLSETING\\Custom\\");
  EXPECT_EQ(GetSectionKeyPath("WindowPlacement"), "TVLSETING\\WindowPlacement\\");
  EXPECT_EQ(GetSectionKeyPath(""), "TVLSETING\\");
}

TEST(RegistryWithoutWorkspace, EveryOperationFails) {
  ASSERT_EQ(CTVLPWorkspace::Current(), nullptr);
  CTVLPRegistry reg(false, false);
  std::string s = "x";
  EXPECT_FALSE(reg.Open("TVLSETING\\"));
  EXPECT_FALSE(reg.CreateKey("TVLSETING\\"));
  EXPECT_FALSE(reg.WriteInt("V", 1));
  EXPECT_FALSE(reg.ReadString("V", s));
  // A failed string read still clears its target.
  EXPECT_EQ(s, "");
}

// --- Objects and collections ---

struct Sample : StoreObject {
  std::int32_t number = 0;
  std::string name;
  double ratio = 0;
  // Reads must take the fields in the order they were stored.
  void Serialize(StoreArchive& ar) override {
    if (ar.IsStoring()) {
      ar << number << std::string_view(name) << ratio;
    } else {
      ar >> number >> name >> ratio;
    }
  }
  std::string_view StoreClassName() const override { return "Sample"; }
};

// Registered by class name during static initialisation, so ReadObjectWithClass and ReadObList can
// create a Sample from its stored name.
const bool kSampleRegistered =
    RegisterStoreClass("Sample", [] { return std::unique_ptr<StoreObject>(new Sample); });

TEST_F(Registry, ObjectsRoundTripAndDamagedImagesFail) {
  ASSERT_TRUE(kSampleRegistered);
  ASSERT_TRUE(writer.CreateKey("TVLSETING\\Objects\\"));
  Sample in;
  in.number = -7;
  in.name = "名字";
  in.ratio = 0.25;
  ASSERT_TRUE(writer.WriteObject("Obj", in));
  Sample out;
  ASSERT_TRUE(writer.ReadObject("Obj", out));
  EXPECT_EQ(out.number, -7);
  EXPECT_EQ(out.name, "名字");
  EXPECT_EQ(out.ratio, 0.25);

  // The same bytes cut inside the object.
  Bytes image;
  ASSERT_TRUE(writer.ReadBinary("Obj", image));
  // Three bytes off the end cuts into the stored double that ends the image.
  image.resize(image.size() - 3);
  ASSERT_TRUE(writer.WriteBinary("Cut", image));
  EXPECT_FALSE(writer.ReadObject("Cut", out));
  EXPECT_FALSE(writer.ReadObject("Missing", out));

  // A text length far beyond the bytes is refused before anything is allocated.
  const Bytes huge = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 'a'};
  ASSERT_TRUE(writer.WriteBinary("Huge", huge));
  EXPECT_FALSE(writer.ReadObject("Huge", out));

  std::unique_ptr<StoreObject> created;
  ASSERT_TRUE(writer.WriteObjectWithClass("WithClass", in));
  ASSERT_TRUE(writer.ReadObjectWithClass("WithClass", created));
  auto* sample = dynamic_cast<Sample*>(created.get());
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->name, "名字");

  // An object written without its class cannot be created from it.
  created.reset();
  // The image holds no class name, so nothing can be created and the pointer stays null.
  EXPECT_FALSE(writer.ReadObjectWithClass("Obj", created));
  EXPECT_EQ(created, nullptr);
}

TEST_F(Registry, CollectionsRoundTrip) {
  ASSERT_TRUE(kSampleRegistered);
  ASSERT_TRUE(writer.CreateKey("TVLSETING\\Lists"));
  // An empty string sits in the middle to check that it keeps its place.
  const std::vector<std::string> strings{"a", "", "第三"};
  const std::vector<std::uint8_t> bytes{0, 255, 7};
  const std::vector<std::uint32_t> dwords{0, 0xFFFFFFFFu, 12345};
  std::vector<std::unique_ptr<StoreObject>> objects;
  objects.push_back(std::make_unique<Sample>());
  static_cast<Sample&>(*objects.back()).number = 5;
  ASSERT_TRUE(writer.WriteCollection("Strings", strings));
  ASSERT_TRUE(writer.WriteCollection("Bytes", bytes));
  ASSERT_TRUE(writer.WriteCollection("Dwords", dwords));
  ASSERT_TRUE(writer.WriteCollection("Objects", objects));

  std::vector<std::string> s{"old"};
  std::vector<std::uint8_t> b{1};
  std::vector<std::uint32_t> d{1};
  std::vector<std::unique_ptr<StoreObject>> o;
  EXPECT_TRUE(writer.ReadStringList("Strings", s));
  EXPECT_EQ(s, strings);
  // Reset so the array read is shown to replace the contents rather than append to them.
  s = {"old"};
  EXPECT_TRUE(writer.ReadStringArray("Strings", s));
  EXPECT_EQ(s, strings);
  EXPECT_TRUE(writer.ReadByteArray("Bytes", b));
  EXPECT_EQ(b, bytes);
  EXPECT_TRUE(writer.ReadDwordArray("Dwords", d));
  EXPECT_EQ(d, dwords);
  EXPECT_TRUE(writer.ReadObList("Objects", o));
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(dynamic_cast<Sample&>(*o[0]).number, 5);

  // A count beyond the bytes is refused, and the collection is left empty.
  const Bytes lying = {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 'x'};
  ASSERT_TRUE(writer.WriteBinary("Lying", lying));
  EXPECT_FALSE(writer.ReadStringList("Lying", s));
  EXPECT_TRUE(s.empty());
  EXPECT_FALSE(writer.ReadDwordArray("Lying", d));
  EXPECT_TRUE(d.empty());
  EXPECT_FALSE(writer.ReadObList("Lying", o));
  EXPECT_TRUE(o.empty());
}

TEST_F(Registry, EmptyImagesAreNotWritten) {
  // Serializes nothing and leaves StoreClassName at its base version.
  struct Nothing : StoreObject {
    void Serialize(StoreArchive&) override {}
  } nothing;
  ASSERT_TRUE(writer.CreateKey("TVLSETING\\E"));
  EXPECT_FALSE(writer.WriteObject("N", nothing));
  EXPECT_FALSE(writer.WriteObjectWithClass("N", nothing));  // its class has no name
  // Neither refused write created the profile file.
  EXPECT_EQ(dir.Count(), 0);
}

}  // namespace

// Writes the seed corpus of every fuzz target: small files made by the project's own writers,
// one folder per target. Run as `tvl_fuzz_corpus fuzz/corpus`; the result is committed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compare/compare_engine.h"
#include "compare/csd_file.h"
#include "csf/csf_file.h"
#include "csf/resource_doc.h"
#include "fuzz/fuzz_table.h"
#include "platform/random_source.h"
#include "tests/archive/big_builder.h"
#include "tests/archive/refpack_encoder.h"

using namespace tvl;
namespace fs = std::filesystem;

namespace {

fs::path g_root;

void Put(const std::string& target, const std::string& name, std::string_view bytes) {
  const fs::path dir = g_root / target;
  fs::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Put(const std::string& target, const std::string& name, const Bytes& bytes) {
  Put(target, name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Bytes ToBytes(std::string_view s) { return {s.begin(), s.end()}; }

Bytes Csf(const std::vector<CResItem>& items, int version = 3) {
  CsfHeader header;
  header.version = version;
  Bytes out;
  WriteCsf(items, header, out);
  return out;
}

// A table shaped as users' files are: labels differing only in letter case, a label repeated
// exactly, labels without strings, W-form records (with and without an extra value), CR LF in
// values, Cyrillic kept as code-page bytes widened to units, lone surrogates.
std::vector<CResItem> RealShapedItems() {
  using tvlfuzz::Label;
  std::vector<CResItem> items{
      Label("txt_defense_tab", {"Defense"}),
      Label("TXT_DEFENSE_TAB", {"Verteidigung"}),
      Label("GUI:OK", {"OK"}),
      Label("GUI:OK", {"OK"}),
      Label("GUI:NoStrings", {""}),
      Label("NAME:Wide", {"中文\r\n第二行", "W form", "W form with extra"}),
      Label("RUS:Widened", {"\xC3\x8F\xC3\xB0\xC3\xA8"}),  // CP1251 "При", a unit per byte
      Label("MAP:Lone", {"\xED\xA0\x80 high, low \xED\xBF\xBF"}),
  };
  items[4].m_nOp = ITEM_STATE_NO_STRINGS;
  items[5].m_aWForm = {0, 1, 1};
  items[5].SetExtra("speech\\tank.wav", 2);
  return items;
}

void MakeCsf() {
  using tvlfuzz::Label;
  Put("csf", "empty.csf", Csf({}));
  std::vector<CResItem> items{Label("GUI:OK", {"OK"}), Label("GUI:Lines", {"a\nb", "c\r\nd"}),
                              Label("NAME_Wide", {"中文", "\xED\xA0\x80 lone"}),
                              Label("TVLRes_EditInfo", {"old"}), Label("NoStrings", {""})};
  items[1].SetExtra("extra", 1);
  items[4].m_nOp = ITEM_STATE_NO_STRINGS;
  Put("csf", "table.csf", Csf(items));
  Put("csf", "version2.csf", Csf({Label("A:b", {"x", "y"}), Label("A:c", {"é"})}, 2));
  // Version 0 with a language field, as some games' tables have.
  CsfHeader header;
  header.version = 0;
  header.reserved = {0, 0, 0, 0, 9, 0, 0, 0};
  Bytes real;
  WriteCsf(RealShapedItems(), header, real);
  Put("csf", "real_shapes_v0.csf", real);
  Bytes cut = Csf(items);
  cut.resize(cut.size() - 3);
  Put("csf", "bad_cut.csf", cut);
}

void MakeRefPack() {
  const Bytes text = ToBytes(
      "HeaderTemplate TitleFont\r\n  Font = \"Arial\"\r\n  Point = 12\r\n  Bold = Yes\r\nEnd\r\n"
      "HeaderTemplate TextFont\r\n  Font = \"Arial\"\r\n  Point = 10\r\n  Bold = No\r\nEnd\r\n");
  Bytes runs(300, 'x');
  for (std::size_t i = 0; i < 200; ++i) runs.push_back(static_cast<std::uint8_t>(i * 7));
  runs.insert(runs.end(), runs.begin(), runs.begin() + 250);
  for (const std::uint16_t flags : {0x10FB, 0x90FB, 0x11FB, 0x91FB}) {
    char name[32];
    std::snprintf(name, sizeof name, "text_%04x.bin", flags);
    Put("refpack", name, tvltest::EncodeRefPack(text, flags));
  }
  Put("refpack", "runs.bin", tvltest::EncodeRefPack(runs));
  Put("refpack", "empty.bin", tvltest::EncodeRefPack({}));
}

void MakeBig() {
  const Bytes text = ToBytes("[Section]\r\nKey=Value\r\n");
  const std::vector<tvltest::BigItem> items{
      {"data\\english\\a.ini", text},
      {"data\\english\\packed.txt", tvltest::EncodeRefPack(ToBytes(std::string(120, 'p') + "end"))},
      {"data/other/b.csf", Csf({tvlfuzz::Label("GUI:OK", {"OK"})})},
      {"top.txt", {}},
      {"..\\outside.txt", text},
      {"data\\english\\a.ini", ToBytes("again")},
  };
  Put("big", "folders.big", tvltest::BuildBig(items));
  Put("big", "big4_be_length.big", tvltest::BuildBig({items[0], items[3]}, "BIG4", true));
  Put("big", "no_entries.big", tvltest::BuildBig({}));
  // A game's language archive: the string table packed with RefPack, the fonts file plain.
  Bytes table;
  WriteCsf(RealShapedItems(), {}, table);
  Put("big", "language.big",
      tvltest::BuildBig({{"Data\\English\\generals.csf", tvltest::EncodeRefPack(table, 0x10FB)},
                         {"Data\\English\\Language.ini",
                          ToBytes("Language\r\n  UnicodeFontName = \"Arial Unicode MS\"\r\nEnd\r\n")}}));
}

void MakeCsd() {
  CsdWriter writer;
  writer.Add(IMPORT_DIFFERS, "GUI:OK", 0, 0, "Okay", "");
  writer.Add(IMPORT_ADDED, "GUI:\xD6\xD0", 1, 1, "中文\n\xED\xA0\x80", "\xB0\xA1");
  writer.Add(IMPORT_MISSING, "NAME_Tank", 0, 0, std::string(300, 'v'), "x");
  Put("csd", "ours.csd", writer.Finish());
  Put("csd", "empty.csd", EncodeImportFile({}));
  // The older form: format byte 0, the count in the header, values in the legacy code page.
  Bytes legacy = {0x20, 0x44, 0x53, 0x43, 0, 0, 0, 2, 0, 0, 0, 0};
  auto u32 = [&](std::uint32_t v) {
    for (int k = 0; k < 4; ++k) legacy.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
  };
  for (const auto& [wide, value] : {std::pair<int, std::string>{0, "caf\xE9"}, {1, "\xD6\xD0\xCE\xC4"}}) {
    u32(1);
    AppendArchiveString(legacy, "GUI:A");
    u32(0);
    u32(static_cast<std::uint32_t>(wide));
    AppendArchiveString(legacy, value);
    AppendArchiveString(legacy, "");
  }
  Put("csd", "legacy.csd", legacy);
  // What the compare writes for two real-shaped tables: case twins, labels without strings,
  // W-form records with extra values, lone surrogates.
  std::vector<CResItem> standard = RealShapedItems(), target = RealShapedItems();
  standard.erase(standard.begin() + 6);
  target[1].SetValue("Abwehr", 0);
  target[5].SetExtra("speech\\other.wav", 2);
  target.push_back(tvlfuzz::Label("GUI:New", {"\xED\xB0\x80"}));
  Put("csd", "compare_real_shapes.csd",
      MakeImportFile(CompareTables(standard, target, nullptr).differences));
}

void MakeIni() {
  // A Language file in GBK (宋体, 黑体) and one in Big5 (新細明體), as the games' Chinese
  // versions carry them: quoted and plain fonts, sizes, styles, single values, comments.
  Put("ini", "language_gbk.ini",
      "; \xD7\xD6\xCC\xE5\r\nLanguage\r\n  UnicodeFontName = \"\xCB\xCE\xCC\xE5\"\r\n"
      "  CopyrightFont = \"\xBA\xDA\xCC\xE5\" 12 Yes\r\n  MessageFont = \xCB\xCE\xCC\xE5 9 No ; x\r\n"
      "  MilitaryCaptionSpeed = 1\r\nEnd\r\n");
  Put("ini", "language_big5.ini",
      "Language\r\n  UnicodeFontName = \"\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9\"\r\n"
      "  TooltipFont = \"\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9\" 10 No\r\nEnd\r\n");
  Put("ini", "headertemplate.ini",
      "; fonts\r\nHeaderTemplate TitleFont ; big\r\n  Font = \"Arial\"\r\n  Point = 12pt\r\n"
      "  Bold = Yes\r\n  Shadow = 1 ; other key\r\n  Stray\r\nEnd ;done\r\n\r\nouter line\r\n"
      "HeaderTemplate NoEnd\r\n  Font = Times\r\n");
  Put("ini", "language.ini",
      "Language\n  UnicodeFontName = \"Arial Unicode MS\"\n  CopyrightFont = Courier 12 Yes ; c\n"
      "  Shadow = Arial 10\n  Orphan ; x\n  Speed = 1\n  Quoted = \"Times New Roman\" 9 no\nEnd");
  Put("ini", "headertemplate_bom_utf8.ini", "\xEF\xBB\xBFHeaderTemplate A\nFont = \xE5\xAE\x8B\xE4\xBD\x93\nEnd\n");
  Put("ini", "headertemplate_later_bom.ini", "\r\n  \xEF\xBB\xBFHeaderTemplate A\nEnd\nHeaderTemplate B\nEnd\n");
  Put("ini", "language_one_line_gbk.ini", "A = \"\xCB\xCE\xCC\xE5\" 12 No ; \xD7\xD6\r\n");
}

void MakeText() {
  Put("text", "utf8.txt", "第一行\r\n第二行\r\n");
  Put("text", "utf8_bom.wnd", "\xEF\xBB\xBFSTARTLAYOUTBLOCK\nEND\n");
  Put("text", "utf16le.txt", std::string("\xFF\xFE" "a\0\r\0\n\0\x2D\x4E", 10));
  Put("text", "utf16be.txt", std::string("\xFE\xFF\0a\0\n", 6));
  Put("text", "gbk.ini", "[\xD6\xD0]\r\nkey=\xCE\xC4\r\n\x80\xFF stray\n");
  Put("text", "ascii_mixed.txt", "one\r\ntwo\nthree\rfour");
  Put("text", "lone_cr_before_crlf.txt", "a\r\r\nb\r\n");
  Put("text", "utf16le_odd_length.txt",
      std::string("\xFF\xFE" "a\0\r\0\x29\x20\xD0\xFD\x00\xDC\r\0\n\0\x41", 17));
}

void MakeTextImport() {
  FixedRandom random;
  random.values = {tvlfuzz::kImportTableDraw};
  SetRandomSource(&random);
  CTVLResEditorDoc doc;
  doc.LoadFromBytes(tvlfuzz::ImportTableFile());
  const std::string exported = doc.ExportTextBytes();
  Put("text_import", "export.txt", exported);
  std::string edited = exported;
  edited += "0000010001changed[TVL_RES]line\r\n  ; comment\r\n0000000007seventh\r\n";
  Put("text_import", "edited.txt", edited);
  Put("text_import", "bad_out_of_range.txt", "0000990000x\r\n");
  Put("text_import", "bad_line.txt", "00000x0000x\r\n");
  // A pair's halves each in three bytes (CESU-8): not UTF-8, so read in the legacy code page.
  Put("text_import", "cesu8_pair_halves.txt",
      ";TVLRes_EditInfo=000002\r\n0000000000\xED\xA0\xBD\xED\xB8\x80\r\n");
  // The first line also reads as a user's session (fuzz/text_import_fuzz.cpp): ';' puts the label
  // at 3 when the table is exported, the next byte says where it stands at the import, the next
  // the file's form, then come the edits (a line, how many pieces, the pieces). Each file is a
  // valid import on its own too.
  auto session = [](const std::string& script) {
    return ";" + script + "\r\n;TVLRes_EditInfo=000002\r\n0000000000typed\r\n";
  };
  // An older file with the label at 1 now, the rank of the edited line (the second value of
  // GUI:Two): the edit belongs one place past the label.
  Put("text_import", "session_older_label_at_edited_rank.txt", session("11Acaaa"));
  // Complete, with the label's line, the label gone meanwhile; edits on several lines.
  Put("text_import", "session_label_gone.txt", session("70\x01\x02" "ab\x05\x03" "xyz"));
  // Only the edited lines, the label moved to the last place but one.
  Put("text_import", "session_edited_only.txt", session("62\x07\x01" "q"));
  // UTF-16 LE with its mark.
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string(";TVLRes_EditInfo=000002\r\n0000000000v\r\n")) {
    utf16.push_back(c);
    utf16.push_back('\0');
  }
  Put("text_import", "utf16.txt", utf16);
  SetRandomSource(nullptr);
}

void MakeProfileIni() {
  Put("profile_ini", "settings.ini",
      "[TVLSETING]\r\nMainWindowRect=000010000810000020000620\r\nFlags=0\r\nShowCmd=1\r\n"
      "TypeBar=A:B\r\n\r\n[Recent File List]\r\nFile1=/home/u/a.csf\r\n");
  Put("profile_ini", "bom_lf.ini", "\xEF\xBB\xBF[A]\nx = \"quoted\" \n; comment\nk\n[b]\ny='1'\n");
  Put("profile_ini", "lone_cr_end.ini", "[A]\nx=1\nlast=v\r");
  Put("profile_ini", "later_bom.ini", "\n\xEF\xBB\xBF[A]\nx=1\n[A]\nx=2");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  g_root = argv[1];
  MakeCsf();
  MakeRefPack();
  MakeBig();
  MakeCsd();
  MakeIni();
  MakeText();
  MakeTextImport();
  MakeProfileIni();
  return 0;
}

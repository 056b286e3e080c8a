// Random editing sessions in the text view against a model of what the user did: files full of
// bytes the view cannot show as they are and of characters and lines that look alike, edited by
// typing (characters outside the printable ones too, Enter and Shift+Enter), deleting, the
// clipboard, drops, moves by drag within one window and across two windows of the text, Replace
// and Replace All, undo and redo, and lines moved, reversed, rotated and shuffled. After each
// step the view must hold, for every character and line end, the bytes it came with, or none when
// it is new; each save must write those bytes, encode only what the user typed, or refuse when
// the file's encoding cannot hold it.
#include <optional>
#include <random>

#include "tests/inidoc/views_fixture.h"

using namespace tvl;

namespace tvl {
void PrintTo(const TextPiece& piece, std::ostream* os) {
  static const char* const kinds[] = {"Text", "Kept", "LineEnd"};
  *os << kinds[static_cast<int>(piece.kind)] << " " << testing::PrintToString(piece.shown) << " "
      << testing::PrintToString(piece.bytes);
}
}  // namespace tvl

namespace {

using tvltest::ViewsTest;

std::u16string_view Units(const QString& s) {
  return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}

// One character or line end of the text as the user sees it, with what the model knows of it.
struct Item {
  std::u16string shown;  // the view's units; empty for a line end
  std::string bytes;     // the bytes it came with; empty when it is new
  bool lineEnd = false;
  bool standIn = false;  // the view keeps the bytes with the character (else it encodes it)
  bool operator==(const Item&) const = default;
  int Size() const { return lineEnd ? 1 : static_cast<int>(shown.size()); }
};
using Items = std::vector<Item>;

// A kind of file: its encoding, its mark, and the characters (with their bytes) it is made of.
struct Token {
  std::u16string shown;
  std::string bytes;
  bool last = false;  // only right before a line end (a lead byte that a next byte would complete)
};
struct Scenario {
  const char* name;
  int codePage;
  std::string mark;
  bool utf16 = false, le = false;
  std::vector<Token> tokens;
  std::u16string typed;     // characters the user types (all of them encodable)
  std::u16string findable;  // characters searched for
};

std::string U16(std::u16string_view units, bool le) {
  std::string out;
  for (char16_t u : units) {
    const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    out += le ? std::string{lo, hi} : std::string{hi, lo};
  }
  return out;
}

std::vector<Scenario> Scenarios() {
  const std::u16string ff(1, u'\xFFFD');
  std::vector<Scenario> all;
  all.push_back({"GBK", 936, "", false, false,
                 {{u"a", "a"}, {u"b", "b"}, {u"中", "\xD6\xD0"}, {ff, "\xFF"}, {u"\x20AC", "\x80"},
                  {u"\x240D", "\r"}, {ff, "\x81", true}, {ff, "\x82", true}, {ff, "\xFE", true}},
                 u"ab中", u"ab\xFFFD"});
  all.push_back({"Big5 under 950", 950, "", false, false,
                 {{u"a", "a"}, {u"\x2550", "\xF9\xF9"}, {u"\x2550", "\xA2\xA4"}, {u"中", "\xA4\xA4"},
                  {ff, "\xFF"}, {u"\x240D", "\r"}},
                 u"a\x2550中", u"a\x2550"});
  const std::vector<Token> utf8 = {{u"a", "a"}, {u"\xE9", "\xC3\xA9"}, {ff, "\xEF\xBF\xBD"},
                                   {u"\xB6", "\xE2\x80\xA9"}, {ff, "\xEF\xB7\x90"},
                                   {u"\x240D", "\r"}, {u"\xA0", "\xC2\xA0"}};
  Scenario bom{"UTF-8 with its mark", 936, "\xEF\xBB\xBF", false, false, utf8,
               u"a\xFFFD\x240D\xB6", u"a\xFFFD\xB6"};
  for (const char* stray : {"\xC0", "\xAF", "\x80", "\xFF"}) bom.tokens.push_back({ff, stray});
  all.push_back(bom);
  all.push_back({"UTF-8", 936, "", false, false, utf8, u"a\xFFFD\x240D", u"a\xFFFD"});
  for (const bool le : {true, false}) {
    Scenario s{le ? "UTF-16 LE" : "UTF-16 BE", 936, le ? "\xFF\xFE" : "\xFE\xFF", true, le, {},
               u"a\xFFFD\x240D", u"a\xFFFD"};
    for (const std::u16string& u :
         {std::u16string(u"a"), std::u16string(u"中"), ff, std::u16string(u"\xD83D\xDE00")})
      s.tokens.push_back({u, U16(u, le)});
    s.tokens.push_back({ff, U16(u"\xDC00", le)});
    s.tokens.push_back({ff, U16(u"\xDFFF", le)});
    s.tokens.push_back({u"\x240D", U16(u"\r", le)});
    s.tokens.push_back({u"\xB6", U16(u"\x2029", le)});
    all.push_back(s);
  }
  return all;
}

// Characters outside the printable ones that a keyboard or an input method types.
const std::u16string kOutsidePrint = u"\x200B\x200E\x2060\xFEFF\xAD\xE000\xF8FF";

// The model: the text as cells, the file's usual line end, and the undo history.
class Model {
 public:
  // Without `keepHistory` only the text as it is now is kept (no undo).
  Model(const Scenario& s, Items cells, std::string usual, bool keepHistory)
      : s_(s), usual_(std::move(usual)), keep_(keepHistory), history_{std::move(cells)} {}

  const Items& Now() const { return history_[at_]; }
  // The pieces the view must hold.
  TextPieces Pieces() const {
    TextPieces out;
    for (const Item& c : Now()) {
      if (c.lineEnd) {
        out.push_back({TextPiece::Kind::LineEnd, {}, c.bytes});
      } else if (c.standIn) {
        out.push_back({TextPiece::Kind::Kept, c.shown, c.bytes});
      } else {
        if (out.empty() || out.back().kind != TextPiece::Kind::Text) out.push_back({});
        out.back().shown += c.shown;
      }
    }
    return out;
  }
  std::u16string Shown() const {
    std::u16string out;
    for (const Item& c : Now()) out += c.lineEnd ? u"\n" : c.shown;
    return out;
  }
  // The cell that starts at `pos`, or the number of cells at the end.
  std::size_t CellAt(int pos) const {
    int p = 0;
    for (std::size_t k = 0; k < Now().size(); ++k) {
      if (p >= pos) return k;
      p += Now()[k].Size();
    }
    return Now().size();
  }
  int PosOf(std::size_t cell) const {
    int p = 0;
    for (std::size_t k = 0; k < cell; ++k) p += Now()[k].Size();
    return p;
  }
  int Length() const { return PosOf(Now().size()); }
  Items Range(int from, int to) const {
    return Items(Now().begin() + static_cast<std::ptrdiff_t>(CellAt(from)),
                 Now().begin() + static_cast<std::ptrdiff_t>(CellAt(to)));
  }
  // The text after replacing [from, to) with `cells`.
  Items Replaced(const Items& text, int from, int to, const Items& cells) const {
    Items out = text;
    int p = 0;
    std::size_t a = 0;
    for (; a < out.size() && p < from; ++a) p += out[a].Size();
    std::size_t b = a;
    for (; b < out.size() && p < to; ++b) p += out[b].Size();
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(a), out.begin() + static_cast<std::ptrdiff_t>(b));
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(a), cells.begin(), cells.end());
    return out;
  }
  // An edit the view made: a step of its own, or one merged into the last.
  void Edit(Items text, int stepsBefore, int stepsAfter) {
    EXPECT_TRUE(stepsAfter == stepsBefore || stepsAfter == stepsBefore + 1)
        << stepsBefore << " -> " << stepsAfter;
    if (stepsAfter == stepsBefore && text == Now()) return;  // nothing done, nothing undone
    history_.resize(at_ + 1);
    if (keep_ && stepsAfter == stepsBefore + 1) {
      history_.push_back(std::move(text));
      ++at_;
    } else {
      history_[at_] = std::move(text);
    }
  }
  void Undo() { --at_; }
  void Redo() { ++at_; }
  bool CanRedo() const { return at_ + 1 < history_.size(); }

  // The bytes a save must write; none when the file's code page cannot hold a character typed.
  std::optional<std::string> Bytes() const {
    std::string out = s_.mark;
    std::u16string run;
    bool encodable = true;
    const auto flush = [&] {
      if (run.empty()) return;
      if (s_.utf16) {
        out += U16(run, s_.le);
      } else if (s_.mark == "\xEF\xBB\xBF" || std::string(s_.name) == "UTF-8") {
        out += Utf16ToUtf8(run);
      } else {
        std::string legacy;
        encodable = encodable && Utf8ToLegacy(Utf16ToUtf8(run), legacy);
        out += legacy;
      }
      run.clear();
    };
    for (const Item& c : Now()) {
      if (!c.bytes.empty()) {
        flush();
        out += c.bytes;
      } else if (c.lineEnd) {
        for (char ch : usual_) run.push_back(static_cast<char16_t>(ch));
      } else {
        run += c.shown;
      }
    }
    flush();
    if (!encodable) return std::nullopt;
    return out;
  }

 private:
  const Scenario& s_;
  std::string usual_;
  bool keep_;
  std::vector<Items> history_;
  std::size_t at_ = 0;
};

// A file of `lines` random lines of the scenario's tokens, as bytes and as the model's cells.
std::pair<std::string, Items> MakeFile(const Scenario& s, int lines, std::mt19937& rng,
                                       std::string& usual) {
  std::string bytes = s.mark;
  Items cells;
  int lf = 0, crlf = 0;
  const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  if (std::string(s.name) == "UTF-8") {
    // Without a mark, UTF-8 is told by a character beyond ASCII.
    bytes += "\xC3\xA9";
    cells.push_back({u"\xE9", "\xC3\xA9"});
  }
  for (int l = 0; l < lines; ++l) {
    const int n = pick(5);
    for (int k = 0; k < n; ++k) {
      const Token& t = s.tokens[pick(static_cast<int>(s.tokens.size()))];
      // A lead byte only where nothing can complete it; a lone CR never right before a LF.
      if ((t.last || t.bytes == "\r") && k + 1 == n) {
        if (t.bytes == "\r") continue;
      } else if (t.last) {
        continue;
      }
      bytes += t.bytes;
      cells.push_back({t.shown, t.bytes});
    }
    const bool last = l + 1 == lines;
    if (last && pick(2) == 0) break;
    // A lone CR right before a LF would make a CR LF.
    const bool crBefore = !cells.empty() && !cells.back().lineEnd && cells.back().shown == u"\x240D";
    const bool isCrlf = pick(2) == 0 || crBefore;
    (isCrlf ? crlf : lf) += 1;
    const std::string end = s.utf16 ? U16(isCrlf ? u"\r\n" : u"\n", s.le) : isCrlf ? "\r\n" : "\n";
    bytes += end;
    cells.push_back({{}, end, true});
  }
  // A file in a code page that begins with FF FE would read as UTF-16.
  if (s.mark.empty() && bytes.rfind("\xFF\xFE", 0) == 0) {
    bytes.insert(0, "a");
    cells.insert(cells.begin(), {u"a", "a"});
  }
  // A UTF-16 file of odd length: its last byte stands in alone.
  if (s.utf16 && pick(4) == 0) {
    const std::string odd(1, static_cast<char>(pick(256)));
    bytes += odd;
    cells.push_back({u"\xFFFD", odd});
  }
  usual = lf > crlf ? "\n" : "\r\n";
  return {bytes, cells};
}

// Which characters of the file the view holds as stand-ins, as it showed them on opening.
void MarkStandIns(Items& cells, const TextPieces& pieces) {
  std::size_t p = 0, unit = 0;
  for (Item& c : cells) {
    if (c.lineEnd) {
      while (p < pieces.size() && pieces[p].kind != TextPiece::Kind::LineEnd) ++p;
      ++p;
      unit = 0;
      continue;
    }
    if (p < pieces.size() && pieces[p].kind == TextPiece::Kind::Kept) {
      c.standIn = true;
      ++p;
      continue;
    }
    unit += c.shown.size();
    if (p < pieces.size() && unit >= pieces[p].shown.size()) {
      ++p;
      unit = 0;
    }
  }
}

class TextSessions : public ViewsTest {
 protected:
  void Key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, mods);
  }
  // Selects [from, to) as the mouse or the keys would.
  void Select(CTVLResTextView* v, int from, int to) { v->SetSelection({from, to}); }
  // How many levels of undo the view added so far (an edit merged into the last adds none).
  int Steps(CTVLResTextView*) { return levels_; }
  void CountLevels(CTVLResTextView* v) {
    levels_ = 0;
    QObject::connect(v->document(), &QTextDocument::undoCommandAdded, v, [this] { ++levels_; });
  }
  int levels_ = 0;
};

// The place a drop aimed at `pos` of the view lands on: zero-width characters (format characters,
// the soft hyphen) share their place on the screen with the next one.
int Reachable(CTVLResTextView* v, int pos) {
  QTextCursor at(v->document());
  at.setPosition(pos);
  return v->cursorForPosition(v->cursorRect(at).center()).position();
}

// Line `l` of the model starts at this position.
int LineStart(const Model& m, int l) {
  int p = 0, line = 0;
  for (const Item& c : m.Now()) {
    if (line == l) return p;
    p += c.Size();
    if (c.lineEnd) ++line;
  }
  return line == l ? p : m.Length();
}

int LineCount(const Model& m) {
  int n = 1;
  for (const Item& c : m.Now()) n += c.lineEnd ? 1 : 0;
  return n;
}

TEST_F(TextSessions, SavedBytesAreTheModels) {
  tvltest::ScopedCodePage codePage(936);
  const std::vector<Scenario> scenarios = Scenarios();
  std::mt19937 rng(20261214);
  const auto pick = [&](int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); };
  int session = 0, checks = 0;
  // Small files with every kind of edit, then large ones whose lines are moved around.
  const std::vector<std::pair<int, int>> plan = {{150, 0}, {4, 2000}, {2, 30000}};
  for (const auto& [sessions, largeLines] : plan) {
    for (int run = 0; run < sessions; ++run, ++session) {
      const Scenario& s = scenarios[static_cast<std::size_t>(session) % scenarios.size()];
      SetLegacyCodePage(s.codePage);
      std::string usual;
      const bool large = largeLines > 0;
      auto [bytes, cells] = MakeFile(s, large ? largeLines : 1 + pick(12), rng, usual);
      const std::string name = "s" + std::to_string(session) + ".txt";
      auto* v = Open<CTVLResTextView>(name, bytes);
      ASSERT_NE(v, nullptr) << s.name;
      MarkStandIns(cells, v->Pieces());
      Model m(s, cells, usual, !large);
      SCOPED_TRACE(std::string(s.name) + ", session " + std::to_string(session));
      ASSERT_EQ(v->Pieces(), m.Pieces());
      // A second window of the text, the two tiled: the user works in the new one and drags
      // text between them.
      CTVLResTextView* other = nullptr;
      if (!large && pick(3) == 0) {
        other = v;
        ASSERT_TRUE(main->Commands().Execute(ID_WINDOW_NEW));
        if (pick(2)) main->Commands().Execute(ID_WINDOW_TILE_HORZ);
        QApplication::processEvents();
        v = dynamic_cast<CTVLResTextView*>(main->MDIGetActive()->GetActiveView());
        ASSERT_NE(v, nullptr);
        ASSERT_NE(v, other);
      }
      tvltest::ClickForFocus(v->viewport(), QPoint(5, 5));
      CountLevels(v);
      std::vector<std::string> done;
      const auto check = [&](const char* what) {
        done.emplace_back(what);
        ++checks;
        ASSERT_EQ(v->Pieces(), m.Pieces()) << done.size() << " " << what;
      };
      std::string lastSaved = bytes;
      const auto save = [&] {
        const std::optional<std::string> expected = m.Bytes();
        const std::size_t boxesBefore = boxes.shown.size();
        ASSERT_TRUE(main->Commands().Execute(ID_FILE_SAVE)) << "save";
        ++checks;
        const std::string saved = tvltest::ReadText(dir.File(name));
        // A character the code page lacks refuses the save and leaves the file as it was.
        ASSERT_EQ(boxes.shown.size(), boxesBefore + (expected ? 0 : 1));
        ASSERT_TRUE(saved == expected.value_or(lastSaved))
            << "after: " << testing::PrintToString(done);
        lastSaved = saved;
      };
      const auto randomRange = [&](int& from, int& to, bool nonEmpty) {
        const int cellsNow = static_cast<int>(m.Now().size());
        int a = pick(cellsNow + 1), b = pick(cellsNow + 1);
        if (a > b) std::swap(a, b);
        if (nonEmpty && a == b) b = std::min(cellsNow, a + 1);
        from = m.PosOf(static_cast<std::size_t>(a));
        to = m.PosOf(static_cast<std::size_t>(b));
      };
      Items clipboard;
      bool clipboardSet = false;
      const int ops = large ? 8 : 24;
      for (int op = 0; op < ops; ++op) {
        const int before = Steps(v);
        int from = 0, to = 0;
        SCOPED_TRACE("op " + std::to_string(op) + " after " + testing::PrintToString(done));
        // Lines are shuffled one by one only in the smaller of the large files.
        constexpr int kLargeKinds[] = {100, 101, 103};
        const int kind = !large ? pick(11) : largeLines > 5000 ? kLargeKinds[pick(3)] : 100 + pick(4);
        switch (kind) {
          case 0:
          case 1: {  // typing over a selection, or at the caret
            randomRange(from, to, false);
            if (pick(2)) to = from;
            Select(v, from, to);
            // Each key is an edit of its own, which the view may merge into the last.
            for (int k = 1 + pick(3); k > 0; --k) {
              const int stepsBefore = Steps(v);
              Item typed;
              const int how = pick(12);
              if (how < 3) {
                // Shift+Enter is Enter too.
                Key(Qt::Key_Return, how == 0 ? Qt::ShiftModifier : Qt::NoModifier);
                typed.lineEnd = true;
              } else {
                // At times a character outside the printable ones: format characters, private
                // use, the byte-order mark, the soft hyphen.
                const std::u16string& set = how < 5 ? kOutsidePrint : s.typed;
                const QString ch(QChar(set[static_cast<std::size_t>(pick(static_cast<int>(set.size())))]));
                // A character as a key event of the window system brings it.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
                QApplication::sendEvent(QApplication::focusWidget(), &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, ch);
                QApplication::sendEvent(QApplication::focusWidget(), &release);
                typed.shown = std::u16string(Units(ch));
              }
              m.Edit(m.Replaced(m.Now(), from, to, {typed}), stepsBefore, Steps(v));
              from += typed.Size();
              to = from;
            }
            check("type");
            break;
          }
          case 2: {  // delete a selection
            randomRange(from, to, true);
            if (from == to) break;
            Select(v, from, to);
            Key(Qt::Key_Delete);
            m.Edit(m.Replaced(m.Now(), from, to, {}), before, Steps(v));
            check("delete");
            break;
          }
          case 3:
          case 4: {  // cut or copy
            randomRange(from, to, true);
            if (from == to) break;
            Select(v, from, to);
            clipboard = m.Range(from, to);
            clipboardSet = true;
            if (kind == 3) {
              Key(Qt::Key_X, Qt::ControlModifier);
              m.Edit(m.Replaced(m.Now(), from, to, {}), before, Steps(v));
              check("cut");
            } else {
              Key(Qt::Key_C, Qt::ControlModifier);
            }
            break;
          }
          case 5: {  // paste over a selection or at the caret
            if (!clipboardSet) break;
            randomRange(from, to, false);
            if (pick(2)) to = from;
            Select(v, from, to);
            Key(Qt::Key_V, Qt::ControlModifier);
            m.Edit(m.Replaced(m.Now(), from, to, clipboard), before, Steps(v));
            check("paste");
            break;
          }
          case 6: {  // a drop of what was copied
            if (!clipboardSet) break;
            randomRange(from, to, false);
            // Where the mouse can point: zero-width characters share their place with the next.
            Select(v, from, from);
            from = Reachable(v, from);
            tvltest::DropClipboardAt(v, from);
            m.Edit(m.Replaced(m.Now(), from, from, clipboard), before, Steps(v));
            check("drop");
            break;
          }
          case 7: {  // Replace All, or one Replace
            TextFindState& state = SharedTextFindState();
            state.matchCase = true;
            state.find = std::u16string(1, s.findable[static_cast<std::size_t>(pick(static_cast<int>(s.findable.size())))]);
            state.replace = pick(3) == 0 ? u"" : std::u16string(1, s.typed[0]);
            const std::u16string shown = m.Shown();
            Items replacement;
            for (char16_t ch : state.replace) replacement.push_back({std::u16string(1, ch), {}});
            if (pick(2)) {
              Items text = m.Now();
              for (std::size_t at = shown.rfind(state.find); at != std::u16string::npos;
                   at = at == 0 ? std::u16string::npos : shown.rfind(state.find, at - 1)) {
                const int p = static_cast<int>(at);
                text = m.Replaced(text, p, p + static_cast<int>(state.find.size()), replacement);
              }
              v->OnReplaceAll();
              m.Edit(text, before, Steps(v));
              check("replace all");
            } else {
              const std::size_t at = shown.find(state.find);
              if (at == std::u16string::npos) break;
              const int p = static_cast<int>(at);
              Select(v, p, p + static_cast<int>(state.find.size()));
              v->OnReplaceSel();
              m.Edit(m.Replaced(m.Now(), p, p + static_cast<int>(state.find.size()), replacement),
                     before, Steps(v));
              check("replace");
            }
            break;
          }
          case 8: {  // undo, more than once at times
            for (int k = 1 + pick(3); k > 0 && v->document()->isUndoAvailable(); --k) {
              v->undo();
              m.Undo();
              check("undo");
            }
            break;
          }
          case 9: {
            for (int k = 1 + pick(2); k > 0 && v->document()->isRedoAvailable(); --k) {
              ASSERT_TRUE(m.CanRedo());
              v->redo();
              m.Redo();
              check("redo");
            }
            break;
          }
          case 10: {  // a drag of a selection within the text, in one window or across two
            CTVLResTextView* source = other && pick(2) ? other : v;
            CTVLResTextView* target = other && pick(2) ? other : v;
            int a = 0, b = 0;
            randomRange(a, b, true);
            if (a == b) break;
            const int cellsNow = static_cast<int>(m.Now().size());
            // Now and then onto itself.
            // Selecting may scroll the window: the place is aimed at after it.
            Select(source, a, b);
            const int at = Reachable(target, pick(4) == 0 ? a + pick(b - a + 1)
                                                          : m.PosOf(static_cast<std::size_t>(pick(cellsNow + 1))));
            const Items moved = m.Range(a, b);
            const Qt::DropAction action = tvltest::MoveSelectionTo(source, target, at);
            if (at >= a && at <= b) {
              ASSERT_EQ(action, Qt::IgnoreAction);
              m.Edit(m.Now(), before, Steps(v));
            } else {
              const Items text = at < a ? m.Replaced(m.Replaced(m.Now(), a, b, {}), at, at, moved)
                                        : m.Replaced(m.Replaced(m.Now(), at, at, moved), a, b, {});
              m.Edit(text, before, Steps(v));
            }
            check("drag");
            break;
          }
          case 100:
          case 101:
          case 102:
          case 103: {
            // Whole lines moved by cut and paste: one block to another place (rotating when it
            // goes to the end), or a run of lines reversed, or many lines shuffled one by one.
            const int lines = LineCount(m);
            const int moves = kind == 100 ? 1 : kind == 101 ? 40 : kind == 102 ? 200 : 1;
            const int runStart = pick(lines / 2);
            for (int k = 0; k < moves; ++k) {
              const int stepsBefore = Steps(v);
              int a, b, target;
              if (kind == 100) {
                a = 0;
                b = lines / 2;
                target = lines;  // the first half after the rest
              } else if (kind == 101) {
                a = runStart + 39;  // reverse lines runStart..runStart+39
                b = a + 1;
                target = runStart + k;
              } else if (kind == 102) {
                a = pick(lines - 1);
                b = a + 1 + pick(3);
                target = pick(lines);
              } else {
                a = pick(lines / 2);
                b = a + 1 + pick(lines / 4);
                target = pick(lines);
              }
              b = std::min(b, lines - 1);
              if (a >= b || (target > a && target < b)) continue;
              const int from = LineStart(m, a), to = LineStart(m, b);
              Select(v, from, to);
              const Items moved = m.Range(from, to);
              Key(Qt::Key_X, Qt::ControlModifier);
              Items text = m.Replaced(m.Now(), from, to, {});
              m.Edit(text, stepsBefore, Steps(v));
              const int stepsCut = Steps(v);
              const int at = LineStart(m, target > a ? target - (b - a) : target);
              Select(v, at, at);
              Key(Qt::Key_V, Qt::ControlModifier);
              m.Edit(m.Replaced(m.Now(), at, at, moved), stepsCut, Steps(v));
            }
            check("lines moved");
            break;
          }
        }
        if (op % 6 == 5 || op + 1 == ops) save();
        if (HasFatalFailure()) return;
      }
      // A save the code page refused leaves the text modified: it goes unsaved.
      v->GetTextDocument()->SetModifiedFlag(false);
      main->Commands().Execute(ID_FILE_CLOSE);
      QApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      ASSERT_EQ(main->MDIGetActive(), nullptr);
    }
  }
  RecordProperty("checks", checks);
}

}  // namespace

// The text view as the user meets it, offscreen: the edit control, the bytes it keeps, the
// commands, the context menu and the find and replace dialogs.
#include <QMdiSubWindow>

#include "tests/inidoc/views_fixture.h"

using namespace tvl;

namespace {

using tvltest::kHeaderTemplate;
using tvltest::kLanguage;
using tvltest::S;
using tvltest::ViewsTest;

TEST_F(ViewsTest, TextFileOpensInItsFrameAndSavesWhatIsTyped) {
  auto* v = Open<CTVLResTextView>("readme.txt", "one\r\ntwo\r\n");
  ASSERT_NE(v, nullptr);
  EXPECT_NE(dynamic_cast<CTVLTChildFrame*>(v->GetParentFrame()), nullptr);
  auto* doc = v->GetTextDocument();
  EXPECT_EQ(S(v->toPlainText()), "one\ntwo\n");
  EXPECT_FALSE(doc->IsModified());
  v->moveCursor(QTextCursor::End);
  QTest::keyClicks(v, "three");
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(ShownText(v->Pieces()), u"one\ntwo\nthree");
  ASSERT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
  EXPECT_EQ(tvltest::ReadText(dir.File("readme.txt")), "one\r\ntwo\r\nthree");
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(ViewsTest, LoneCarriageReturnsAreKeptThroughAnEdit) {
  auto* v = Open<CTVLResTextView>("a.wnd", "a\rb\r\nc\r\n");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->document()->blockCount(), 3);  // "a␍b", "c", ""
  v->moveCursor(QTextCursor::End);
  QTest::keyClicks(v, "d");
  ASSERT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
  EXPECT_EQ(tvltest::ReadText(dir.File("a.wnd")), "a\rb\r\nc\r\nd");
}

// A character typed into a text keeps every byte the user did not touch: bytes that are no
// character of the file's encoding, characters the edit control would turn into line breaks,
// noncharacters, lone surrogates of a UTF-16 file and code page 950's duplicate byte pairs.
TEST_F(ViewsTest, TypingKeepsEveryUntouchedByte) {
  tvltest::ScopedCodePage codePage(936);
  const struct {
    const char* name;
    int codePage;
    std::string bytes;
    std::size_t typedAt;  // where the typed "X" lands: after the byte-order mark
    std::string typed;
  } cases[] = {
      {"UTF-8 with its mark, a GBK comment and a Latin-1 byte", 936,
       "\xEF\xBB\xBF; \xD6\xD0\xCE\xC4\r\ncaf\xE9 caf\xC3\xA9\r\n\xEE\xBE\x80\xED\xB2\x80\r\n", 3, "X"},
      {"UTF-8 separators and noncharacters", 936,
       "a\xE2\x80\xA9" "b\xE2\x80\xA8" "c\xEF\xB7\x90\xEF\xB7\x91\xEF\xBF\xBE\xE2\x90\x8D" "d\re\n", 0,
       "X"},
      {"a lone CR right before a line end", 936, "a\r\r\nb\r\r\n", 0, "X"},
      {"code page 950 duplicates", 950, "\xA2\xA4\xF9\xF9\xA2\xCC\r\n\xB7\x73\xFF\r\n", 0, "X"},
      {"UTF-16 with a lone surrogate", 936,
       std::string("\xFF\xFE" "a\0\x00\xDC\x29\x20" "b\0", 10), 2, std::string("X\0", 2)},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLegacyCodePage(c.codePage);
    const std::string name = "t" + std::to_string(n++) + ".txt";
    auto* v = Open<CTVLResTextView>(name, c.bytes);
    ASSERT_NE(v, nullptr);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "X");
    ASSERT_TRUE(v->GetTextDocument()->IsModified());
    ASSERT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
    std::string expected = c.bytes;
    expected.insert(c.typedAt, c.typed);
    EXPECT_TRUE(tvltest::ReadText(dir.File(name)) == expected);
    if (c.codePage == 950) {
      EXPECT_EQ(v->toPlainText().count(QChar(0x2550)), 2) << S(v->toPlainText());
    }
    main->Commands().Execute(ID_FILE_CLOSE);
    QApplication::processEvents();
  }
}

// The stand-in of a lone CR is no key: the same character typed after it is just that character.
TEST_F(ViewsTest, TypedStandInCharacterIsPlainText) {
  auto* v = Open<CTVLResTextView>("t.txt", "\xC3\xA9\r");
  ASSERT_NE(v, nullptr);
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
  // The character as a key event of the window system brings it (no key code of its own).
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x240D)));
  QApplication::sendEvent(QApplication::focusWidget(), &press);
  ASSERT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
  EXPECT_EQ(tvltest::ReadText(dir.File("t.txt")), "\xC3\xA9\r\xE2\x90\x8D");
}

// Whatever a key, an input method or a dead key types is new, with a selection over stand-ins and
// line ends or with the caret right after one; Shift+Enter and the keypad's Enter type the file's
// usual line end.
TEST_F(ViewsTest, EveryTypedCharacterIsNew) {
  tvltest::ScopedCodePage codePage(936);
  // What the user does: a key of the window system bringing text (with its modifiers), a key
  // without text of its own, or text an input method commits.
  struct Input {
    enum { Text, Key, Commit } how;
    QString text;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
  };
  const auto typed = [](char16_t ch, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return Input{Input::Text, QString(QChar(ch)), Qt::Key_unknown, mods};
  };
  const auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return Input{Input::Key, {}, k, mods};
  };
  const std::string bom = "\xEF\xBB\xBF";
  const struct {
    const char* name;
    std::string bytes;
    bool selectAll;  // else the caret goes to the end, right after a stand-in
    std::vector<Input> inputs;
    std::string saved;  // empty: the save refuses, and the file stays as it was
  } cases[] = {
      {"a zero-width space over GBK with a stray byte", "abc\xFF", true, {typed(0x200B)}, ""},
      {"a private-use character over UTF-8", bom + "abc\x80", true, {typed(0xE000)},
       bom + "\xEE\x80\x80"},
      {"a left-to-right mark after a stray byte", bom + "abc\x80", false, {typed(0x200E)},
       bom + "abc\x80\xE2\x80\x8E"},
      {"U+FEFF over a stray byte and a lone CR", bom + "\x80\r", true, {typed(0xFEFF)},
       bom + "\xEF\xBB\xBF"},
      {"a soft hyphen after a lone CR", bom + "a\r", false, {typed(0x00AD)},
       bom + "a\r\xC2\xAD"},
      {"a format character typed with Ctrl+Shift", bom + "a\x80", true,
       {typed(0x200C, Qt::ControlModifier | Qt::ShiftModifier)}, bom + "\xE2\x80\x8C"},
      {"a character typed with AltGr", bom + "a\x80", true,
       {typed(0x20AC, Qt::ControlModifier | Qt::AltModifier)}, bom + "\xE2\x82\xAC"},
      {"a character beyond U+FFFF", bom + "a\x80", false,
       {Input{Input::Text, QString::fromUtf16(u"\U0001F600")}}, bom + "a\x80\xF0\x9F\x98\x80"},
      {"UTF-16 BE: a zero-width space over a lone surrogate",
       std::string("\xFE\xFF\x00\x61\xDC\x00", 6), true, {typed(0x200B)},
       std::string("\xFE\xFF\x20\x0B", 4)},
      {"an input method's text over a stand-in", bom + "a\x80", true,
       {Input{Input::Commit, QStringLiteral("\u00E9")}}, bom + "\xC3\xA9"},
      {"a dead key's character after a stand-in", bom + "a\x80", false,
       {Input{Input::Commit, QStringLiteral("\u00EA")}}, bom + "a\x80\xC3\xAA"},
      {"Shift+Enter in GBK is the usual line end", "\xD6\xD0\xFF", false,
       {key(Qt::Key_Return, Qt::ShiftModifier), typed(u'k')}, "\xD6\xD0\xFF\r\nk"},
      {"Shift+Enter in UTF-8 with LF line ends", "\xC3\xA9\n", false,
       {key(Qt::Key_Return, Qt::ShiftModifier), typed(u'k')}, "\xC3\xA9\n\nk"},
      {"the keypad's Enter over a stand-in and a line end", bom + "a\x80\n", true,
       {key(Qt::Key_Enter, Qt::KeypadModifier)}, bom + "\n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "e" + std::to_string(n++) + ".txt";
    auto* v = Open<CTVLResTextView>(name, c.bytes);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(tvltest::ClickForFocus(v->viewport(), QPoint(5, 5)), nullptr);
    QTest::keyClick(QApplication::focusWidget(), c.selectAll ? Qt::Key_A : Qt::Key_End,
                    Qt::ControlModifier);
    for (const Input& in : c.inputs) {
      QWidget* focus = QApplication::focusWidget();
      if (in.how == Input::Key) {
        QTest::keyClick(focus, in.key, in.mods);
      } else if (in.how == Input::Text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, in.mods, in.text);
        QApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, in.mods, in.text);
        QApplication::sendEvent(focus, &release);
      } else {
        QInputMethodEvent composing(in.text, {});
        QApplication::sendEvent(focus, &composing);
        QInputMethodEvent commit;
        commit.setCommitString(in.text);
        QApplication::sendEvent(focus, &commit);
      }
    }
    ASSERT_TRUE(v->GetTextDocument()->IsModified());
    const std::size_t shown = boxes.shown.size();
    ASSERT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
    if (c.saved.empty()) {
      ASSERT_EQ(boxes.shown.size(), shown + 1);
      EXPECT_NE(boxes.shown.back().text.find("936"), std::string::npos) << boxes.shown.back().text;
      EXPECT_TRUE(tvltest::ReadText(dir.File(name)) == c.bytes);
      v->GetTextDocument()->SetModifiedFlag(false);
    } else {
      EXPECT_EQ(boxes.shown.size(), shown);
      EXPECT_TRUE(tvltest::ReadText(dir.File(name)) == c.saved)
          << testing::PrintToString(tvltest::ReadText(dir.File(name)));
    }
    main->Commands().Execute(ID_FILE_CLOSE);
    QApplication::processEvents();
  }
}

// A file with a UTF-16 mark is UTF-16 whatever its length: an odd last byte stands in alone, and
// stays through an edit.
TEST_F(ViewsTest, OddLengthUtf16FileIsUtf16) {
  for (const bool le : {true, false}) {
    SCOPED_TRACE(le);
    const std::string bytes =
        le ? std::string("\xFF\xFE" "A\0B\0\x2D\x4E\r\0\n\0C\0D\0\x41", 17)
           : std::string("\xFE\xFF\0A\0B\x4E\x2D\0\r\0\n\0C\0D\x41", 17);
    const std::string name = le ? "le.txt" : "be.txt";
    auto* v = Open<CTVLResTextView>(name, bytes);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetTextDocument()->GetForm().encoding,
              le ? TextEncoding::Utf16Le : TextEncoding::Utf16Be);
    EXPECT_EQ(ShownText(v->Pieces()), u"AB中\nCD\xFFFD");
    tvltest::ClickForFocus(v->viewport(), QPoint(5, 5));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), "x");
    ASSERT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
    std::string expected = bytes;
    expected.insert(8, le ? std::string("x\0", 2) : std::string("\0x", 2));
    EXPECT_TRUE(tvltest::ReadText(dir.File(name)) == expected);
    main->Commands().Execute(ID_FILE_CLOSE);
    QApplication::processEvents();
  }
}

// A move onto itself changes nothing, in one window or in another of the same text, however the
// windows lie (the other one covered by a maximised window); a move elsewhere in the text is one
// edit, undone by one Ctrl+Z.
TEST_F(ViewsTest, MovingTextWithinItsOwnTextIsOneEditOrNone) {
  tvltest::ScopedCodePage codePage(936);
  const std::string original = "ab\x81\r\n\xD6\xD0\xCE\xC4\xFF\n" "cd\n";
  // The first line with its line end: "ab", the stand-in of 81, the line end.
  const TextRange line1{0, 4};
  for (const bool twoWindows : {false, true}) {
    SCOPED_TRACE(twoWindows ? "two windows" : "one window");
    auto* v = Open<CTVLResTextView>("m.txt", original);
    ASSERT_NE(v, nullptr);
    CTVLResTextView* target = v;
    if (twoWindows) {
      // The new window is maximised over the first one.
      ASSERT_TRUE(main->Commands().Execute(ID_WINDOW_NEW));
      QApplication::processEvents();
      v = dynamic_cast<CTVLResTextView*>(main->MDIGetActive()->GetActiveView());
      ASSERT_NE(v, nullptr);
      ASSERT_NE(v, target);
    }
    tvltest::ClickForFocus(v->viewport(), QPoint(5, 5));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(v->Selection(), line1);
    // Between "a" and "b", at either end of the selection: refused.
    for (const int at : {1, 0, 4}) {
      EXPECT_EQ(tvltest::MoveSelectionTo(v, target, at), Qt::IgnoreAction) << at;
      EXPECT_FALSE(v->GetTextDocument()->IsModified()) << at;
      EXPECT_FALSE(v->document()->isUndoAvailable()) << at;
    }
    // To the end of the text: the line goes there, in one edit.
    tvltest::MoveSelectionTo(v, target, v->document()->characterCount() - 1);
    EXPECT_EQ(ShownText(v->Pieces()), u"中文\xFFFD\ncd\nab\xFFFD\n");
    ASSERT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
    EXPECT_TRUE(tvltest::ReadText(dir.File("m.txt")) ==
                "\xD6\xD0\xCE\xC4\xFF\n" "cd\n" "ab\x81\r\n");
    tvltest::ClickForFocus(v->viewport(), QPoint(5, 5));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(v->document()->isUndoAvailable());
    ASSERT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
    EXPECT_TRUE(tvltest::ReadText(dir.File("m.txt")) == original);
    // A copy (no move) of the text onto itself is a copy.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ShiftModifier);
    v->copy();
    EXPECT_EQ(tvltest::DropClipboardAt(target, 1), Qt::CopyAction);
    EXPECT_EQ(ShownText(v->Pieces()).substr(0, 3), u"aab");
    v->GetTextDocument()->SetModifiedFlag(false);
    main->Commands().Execute(ID_FILE_CLOSE);
    QApplication::processEvents();
    while (main->MDIGetActive()) {
      main->MDIGetActive()->SubWindow()->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QApplication::processEvents();
    }
  }
}

// How a file holds ASCII: a byte each, or UTF-16 units little- or big-endian.
enum class AsciiIn { Bytes, Le, Be };

// A text file as bytes, line by line: its mark, then each line's characters and line end.
struct ByteLines {
  const char* name;
  int codePage;
  std::string mark;
  std::vector<std::pair<std::string, std::string>> lines;  // characters, line end
  AsciiIn ascii;
  std::string usual;  // the line end a new line gets
  int standInLine;    // a line holding a stand-in and "foo" on both sides of it
  int typeLine;       // a line at whose end the user types
};

std::string Bytes(const ByteLines& f) {
  std::string out = f.mark;
  for (const auto& [chars, end] : f.lines) out += chars + end;
  return out;
}

std::string Ascii(std::string_view text, AsciiIn in) {
  std::string out;
  for (char ch : text) {
    if (in == AsciiIn::Be) out += '\0';
    out += ch;
    if (in == AsciiIn::Le) out += '\0';
  }
  return out;
}

// `f` with "foo" replaced by "baz" (the first one only, or all).
std::string ReplaceFoo(const ByteLines& f, bool all) {
  const std::string foo = Ascii("foo", f.ascii), baz = Ascii("baz", f.ascii);
  std::string out = f.mark;
  bool done = false;
  for (auto [chars, end] : f.lines) {
    for (std::size_t at = 0; !done && (at = chars.find(foo, at)) != std::string::npos;) {
      if (f.ascii != AsciiIn::Bytes && at % 2 != 0) {
        ++at;
        continue;
      }
      chars.replace(at, foo.size(), baz);
      at += baz.size();
      done = !all;
    }
    out += chars + end;
  }
  return out;
}

std::vector<ByteLines> UneditedByteFiles() {
  const auto le = [](std::string_view text) { return Ascii(text, AsciiIn::Le); };
  const auto be = [](std::string_view text) { return Ascii(text, AsciiIn::Be); };
  const AsciiIn bytes = AsciiIn::Bytes;
  return {
      {"UTF-8 with its mark, a cut-off sequence at a line end, GBK and Latin-1 bytes", 936,
       "\xEF\xBB\xBF",
       {{"; head", "\r\n"},
        {"plain line", "\r\n"},
        {"foo \xD6\xD0 caf\xE9 foo \xE4\xB8", "\r\n"},
        {"last \xC3\xA9", ""}},
       bytes, "\r\n", 2, 2},
      {"UTF-8 without a mark: U+2029, U+2028, U+FDD0 and a lone CR", 936, "",
       {{"; \xE4\xB8\xAD\xE6\x96\x87", "\n"},
        {"x", "\r\n"},
        {"foo\xE2\x80\xA9\xEF\xB7\x90\rfoo", "\n"},
        // U+2028 breaks the line it is in on the screen: the line is last, below the keys' way.
        {"end\xE2\x80\xA8z", ""}},
       bytes, "\n", 2, 1},
      {"a lone CR", 936, "",
       {{"one", "\r\n"}, {"two", "\r\n"}, {"foo\rfoo", "\r\n"}, {"end", "\r\n"}, {"", ""}},
       bytes, "\r\n", 2, 3},
      {"CR line ends only", 936, "", {{"foo\rbar\rfoo\r", ""}}, bytes, "\r\n", 0, 0},
      {"4 CR LF and 2 LF line ends", 936, "",
       {{"a", "\r\n"},
        {"b", "\r\n"},
        {"foo \xFF foo", "\n"},
        {"c", "\r\n"},
        {"d", "\n"},
        {"e", "\r\n"},
        {"", ""}},
       bytes, "\r\n", 2, 3},
      {"UTF-16 LE with a lone surrogate", 936, "\xFF\xFE",
       {{le("head"), le("\r\n")},
        {le("x"), le("\n")},
        {le("foo") + std::string("\x00\xD8", 2) + le("foo"), le("\r\n")},
        {le("end"), ""}},
       AsciiIn::Le, le("\r\n"), 2, 1},
      {"UTF-16 BE with a lone low surrogate", 936, "\xFE\xFF",
       {{be("head"), be("\n")},
        {be("x"), be("\r\n")},
        {be("foo") + std::string("\xDC\x00", 2) + be("foo"), be("\n")},
        {be("end"), be("\n")},
        {"", ""}},
       AsciiIn::Be, be("\n"), 2, 1},
      {"Big5 with F9F9 under code page 950", 950, "",
       {{"[Box]", "\r\n"}, {"\xA4\xA4", "\r\n"}, {"foo\xF9\xF9" "foo", "\r\n"}, {"", ""}},
       bytes, "\r\n", 2, 1},
  };
}

// Whatever the user does in a text file, the bytes the user did not edit are the bytes saved: a
// selection alone (keys, mouse, copy, find) changes nothing; Replace All changes the matches only;
// a line cut and pasted elsewhere brings its bytes and its line end along; undoing everything
// gives the file back; a character typed at the end of a line changes that line only, and Enter
// after it types the usual line end.
TEST_F(ViewsTest, UneditedBytesAreKeptWhateverTheUserDoes) {
  tvltest::ScopedCodePage codePage(936);
  const auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, mods);
  };
  const auto toLine = [&](int line) {
    key(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < line; ++i) key(Qt::Key_Down);
    key(Qt::Key_Home);
  };
  const auto replaceAll = [&](CTVLResTextView* v) {
    ASSERT_TRUE(main->Commands().Execute(ID_EDIT_REPLACE));
    CTextFindDialog* dlg = CTextFindDialog::Current();
    ASSERT_NE(dlg, nullptr);
    dlg->SetControlText(IDC_FIND_WHAT, "foo");
    dlg->SetControlText(IDC_REPLACE_WITH, "baz");
    QTest::mouseClick(dlg->Control(IDC_REPLACE_ALL), Qt::LeftButton);
    dlg->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    tvltest::ClickForFocus(v->viewport(), QPoint(5, 5));
  };
  const auto moveLineToTop = [&](const ByteLines& f) {
    toLine(f.standInLine);
    const bool last = f.standInLine + 1 == static_cast<int>(f.lines.size());
    key(last ? Qt::Key_End : Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_X, Qt::ControlModifier);
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier);
  };
  int n = 0;
  for (const ByteLines& f : UneditedByteFiles()) {
    SCOPED_TRACE(f.name);
    SetLegacyCodePage(f.codePage);
    const std::string original = Bytes(f);
    // Opens the file afresh, clicks into its text, lets the user act, saves, and gives the bytes.
    const auto run = [&](const char* what, const std::function<void(CTVLResTextView*)>& act) {
      SCOPED_TRACE(what);
      const std::string name = "u" + std::to_string(n++) + ".txt";
      auto* v = Open<CTVLResTextView>(name, original);
      if (!v) {
        ADD_FAILURE() << "not opened";
        return std::string();
      }
      tvltest::ClickForFocus(v->viewport(), QPoint(5, 5));
      act(v);
      EXPECT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
      std::string saved = tvltest::ReadText(dir.File(name));
      main->Commands().Execute(ID_FILE_CLOSE);
      QApplication::processEvents();
      return saved;
    };

    EXPECT_EQ(run("selection only",
                  [&](CTVLResTextView* v) {
                    toLine(f.standInLine);
                    key(Qt::Key_End, Qt::ShiftModifier);
                    key(Qt::Key_C, Qt::ControlModifier);
                    key(Qt::Key_Home, Qt::ControlModifier);
                    key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
                    key(Qt::Key_C, Qt::ControlModifier);
                    key(Qt::Key_PageUp);
                    key(Qt::Key_PageDown, Qt::ShiftModifier);
                    // A drag of the mouse over the text, from outside the selection.
                    key(Qt::Key_Home, Qt::ControlModifier);
                    QWidget* port = v->viewport();
                    const QPoint far(port->width() - 5, port->height() - 5);
                    QTest::mousePress(port, Qt::LeftButton, {}, QPoint(5, 5));
                    QTest::mouseMove(port, far);
                    QTest::mouseRelease(port, Qt::LeftButton, {}, far);
                    EXPECT_TRUE(v->textCursor().hasSelection());
                    FindToolbarComboButton(IDC_FIND_BOX)->setEditText(QStringLiteral("foo"));
                    main->Commands().Execute(IDC_FIND_BOX);
                    EXPECT_FALSE(v->GetTextDocument()->IsModified());
                  }),
              original);

    EXPECT_EQ(run("replace all", replaceAll), ReplaceFoo(f, true));
    EXPECT_EQ(run("replace one",
                  [&](CTVLResTextView* v) {
                    ASSERT_TRUE(main->Commands().Execute(ID_EDIT_REPLACE));
                    CTextFindDialog* dlg = CTextFindDialog::Current();
                    ASSERT_NE(dlg, nullptr);
                    dlg->SetControlText(IDC_FIND_WHAT, "foo");
                    dlg->SetControlText(IDC_REPLACE_WITH, "baz");
                    QTest::mouseClick(dlg->Control(IDC_REPLACE), Qt::LeftButton);  // found
                    EXPECT_TRUE(v->textCursor().hasSelection());
                    QTest::mouseClick(dlg->Control(IDC_REPLACE), Qt::LeftButton);  // replaced
                    dlg->close();
                  }),
              ReplaceFoo(f, false));

    ByteLines moved = f;
    if (f.standInLine + 1 < static_cast<int>(f.lines.size())) {
      auto line = moved.lines[f.standInLine];
      moved.lines.erase(moved.lines.begin() + f.standInLine);
      moved.lines.insert(moved.lines.begin(), line);
    }
    EXPECT_EQ(run("cut and paste of a line", [&](CTVLResTextView*) { moveLineToTop(f); }),
              Bytes(moved));

    EXPECT_EQ(run("everything undone",
                  [&](CTVLResTextView* v) {
                    toLine(f.typeLine);
                    key(Qt::Key_End);
                    QTest::keyClicks(QApplication::focusWidget(), "X");
                    key(Qt::Key_Return);
                    replaceAll(v);
                    moveLineToTop(f);
                    for (int i = 0; i < 100 && v->document()->isUndoAvailable(); ++i)
                      key(Qt::Key_Z, Qt::ControlModifier);
                    EXPECT_FALSE(v->document()->isUndoAvailable());
                  }),
              original);

    ByteLines typed = f;
    typed.lines[f.typeLine].first += Ascii("X", f.ascii);
    EXPECT_EQ(run("a character typed at the end of a line",
                  [&](CTVLResTextView*) {
                    toLine(f.typeLine);
                    key(Qt::Key_End);
                    QTest::keyClicks(QApplication::focusWidget(), "X");
                  }),
              Bytes(typed));

    // The line end typed is the usual one; the line end the line had now ends the new line.
    const std::string ownEnd = typed.lines[f.typeLine].second;
    typed.lines[f.typeLine].second = f.usual;
    typed.lines.insert(typed.lines.begin() + f.typeLine + 1, {Ascii("Y", f.ascii), ownEnd});
    EXPECT_EQ(run("a new line after it",
                  [&](CTVLResTextView*) {
                    toLine(f.typeLine);
                    key(Qt::Key_End);
                    QTest::keyClicks(QApplication::focusWidget(), "X");
                    key(Qt::Key_Return);
                    QTest::keyClicks(QApplication::focusWidget(), "Y");
                  }),
              Bytes(typed));
  }
}

// Text copied in a text view brings back its units when it is pasted or dropped in a text view of
// a file in the same encoding; from another program, or into a file in another encoding, it is
// the characters shown.
TEST_F(ViewsTest, CopiedTextBringsItsUnitsBackBetweenTextViewsOnly) {
  const auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, mods);
  };
  // A UTF-8 file with two bytes that are no UTF-8: both show as U+FFFD.
  auto* v = Open<CTVLResTextView>("a.txt", "\xEF\xBB\xBF" "x\xFE\r\ny\xFF");
  ASSERT_NE(v, nullptr);
  tvltest::ClickForFocus(v->viewport(), QPoint(5, 5));
  const auto copyLastLine = [&] {
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_Home, Qt::ShiftModifier);
    key(Qt::Key_C, Qt::ControlModifier);
  };
  copyLastLine();
  // Pasted at the end of the first line: "y" and the byte FF.
  key(Qt::Key_Home, Qt::ControlModifier);
  key(Qt::Key_End);
  key(Qt::Key_V, Qt::ControlModifier);
  // Dropped at the start of the text.
  tvltest::DropClipboardAt(v, 0);
  // From another program the clipboard holds the characters alone.
  QApplication::clipboard()->setText(QString(QChar(0xFFFD)));
  key(Qt::Key_End, Qt::ControlModifier);
  key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
  EXPECT_EQ(tvltest::ReadText(dir.File("a.txt")),
            "\xEF\xBB\xBF" "y\xFFx\xFEy\xFF\r\ny\xFF\xEF\xBF\xBD");

  // Into a UTF-16 file a copy of the last line ("y", the byte FF, the U+FFFD pasted) is the
  // characters.
  copyLastLine();
  auto* other = Open<CTVLResTextView>("w.txt", std::string("\xFF\xFEz\0", 4));
  ASSERT_NE(other, nullptr);
  tvltest::ClickForFocus(other->viewport(), QPoint(5, 5));
  key(Qt::Key_End, Qt::ControlModifier);
  key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
  EXPECT_EQ(tvltest::ReadText(dir.File("w.txt")),
            std::string("\xFF\xFEz\0y\0\xFD\xFF\xFD\xFF", 10));
}

// A character and a line end keep the bytes they came with wherever the user's edits take them,
// however alike two of them look; only what the user typed is encoded.
TEST_F(ViewsTest, CharactersAndLineEndsKeepTheirOwnBytes) {
  tvltest::ScopedCodePage codePage(936);
  using Keys = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
  const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier,
                              shift = Qt::ShiftModifier;
  const auto lines = [](int from, int to) {
    std::string out;
    for (int i = from; i < to; ++i) out += std::string(1, "\x81\x82\xFE\xFF"[i % 4]) + "\r\n";
    return out;
  };
  // Moves the last of 10 lines up to line i, for i = 0..9: the lines reversed.
  Keys reverse;
  for (int i = 0; i < 10; ++i) {
    reverse.push_back({Qt::Key_Home, ctrl});
    for (int k = 0; k < 9; ++k) reverse.push_back({Qt::Key_Down, none});
    reverse.insert(reverse.end(), {{Qt::Key_Down, shift}, {Qt::Key_X, ctrl}, {Qt::Key_Home, ctrl}});
    for (int k = 0; k < i; ++k) reverse.push_back({Qt::Key_Down, none});
    reverse.push_back({Qt::Key_V, ctrl});
  }
  std::string reversed;
  for (int i = 9; i >= 0; --i) reversed += lines(i, i + 1);
  Keys rotate{{Qt::Key_Home, ctrl}};
  for (int k = 0; k < 500; ++k) rotate.push_back({Qt::Key_Down, shift});
  rotate.insert(rotate.end(), {{Qt::Key_X, ctrl}, {Qt::Key_End, ctrl}, {Qt::Key_V, ctrl}});
  const struct {
    const char* name;
    int codePage;
    std::string bytes;
    Keys keys;
    std::string saved;
  } cases[] = {
      {"a stray byte pasted over another that looks the same", 936,
       "x\r\na\x81\r\na\xFF\r\ny\r\n",
       {{Qt::Key_Home, ctrl}, {Qt::Key_Down, none}, {Qt::Key_Down, none}, {Qt::Key_End, none},
        {Qt::Key_Left, shift}, {Qt::Key_C, ctrl}, {Qt::Key_Up, none}, {Qt::Key_End, none},
        {Qt::Key_Left, shift}, {Qt::Key_V, ctrl}},
       "x\r\na\xFF\r\na\xFF\r\ny\r\n"},
      {"two stray bytes swapped", 936, "\xEF\xBB\xBF\xC0\xAF\r\nz\r\n",
       {{Qt::Key_Home, ctrl}, {Qt::Key_Right, shift}, {Qt::Key_X, ctrl}, {Qt::Key_Right, none},
        {Qt::Key_V, ctrl}},
       "\xEF\xBB\xBF\xAF\xC0\r\nz\r\n"},
      {"a stand-in deleted before a real U+FFFD", 936, "\xEF\xBB\xBF" "a\x80\r\n\xEF\xBF\xBD",
       {{Qt::Key_Home, ctrl}, {Qt::Key_Right, none}, {Qt::Key_End, shift}, {Qt::Key_Right, shift},
        {Qt::Key_Delete, none}},
       "\xEF\xBB\xBF" "a\xEF\xBF\xBD"},
      {"code page 950's F9F9 deleted before an A2A4", 950, "a\xF9\xF9\r\n\xA2\xA4",
       {{Qt::Key_Home, ctrl}, {Qt::Key_Right, none}, {Qt::Key_End, shift}, {Qt::Key_Right, shift},
        {Qt::Key_Delete, none}},
       "a\xA2\xA4"},
      {"a deleted line takes its own line end", 936, "X\r\nX\nY\n",
       {{Qt::Key_Home, ctrl}, {Qt::Key_Down, shift}, {Qt::Key_Delete, none}}, "X\nY\n"},
      {"Enter types the usual line end", 936, "a\nb\nc\r\n",
       {{Qt::Key_End, ctrl}, {Qt::Key_Return, none}, {Qt::Key_Home, ctrl}, {Qt::Key_End, none},
        {Qt::Key_Return, none}},
       "a\n\nb\nc\r\n\n"},
      {"ten lines reversed", 936, lines(0, 10), reverse, reversed},
      {"500 of 1,000 lines cut and pasted at the end", 936, lines(0, 1000), rotate,
       lines(500, 1000) + lines(0, 500)},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLegacyCodePage(c.codePage);
    const std::string name = "k" + std::to_string(n++) + ".txt";
    auto* v = Open<CTVLResTextView>(name, c.bytes);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(tvltest::ClickForFocus(v->viewport(), QPoint(5, 5)), nullptr);
    for (const auto& [key, mods] : c.keys) QTest::keyClick(QApplication::focusWidget(), key, mods);
    EXPECT_TRUE(v->GetTextDocument()->IsModified());
    ASSERT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
    EXPECT_TRUE(tvltest::ReadText(dir.File(name)) == c.saved);
    main->Commands().Execute(ID_FILE_CLOSE);
    QApplication::processEvents();
  }
}

// Other programs, and a text view of a file in another encoding, get the characters as they are:
// only the line ends become line breaks.
TEST_F(ViewsTest, PlainTextOfACopyIsTheCharactersThemselves) {
  auto* v = Open<CTVLResTextView>("u.txt", "a\xC2\xA0" "b\xE2\x80\xA8" "c\r\n\xE4\xB8\xAD");
  ASSERT_NE(v, nullptr);
  tvltest::ClickForFocus(v->viewport(), QPoint(5, 5));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("a\xC2\xA0" "b\xE2\x80\xA8" "c\n中"));
  auto* other = Open<CTVLResTextView>("w.txt", std::string("\xFF\xFEz\0", 4));
  ASSERT_NE(other, nullptr);
  tvltest::ClickForFocus(other->viewport(), QPoint(5, 5));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
  EXPECT_EQ(tvltest::ReadText(dir.File("w.txt")),
            std::string("\xFF\xFEz\0a\0\xA0\0b\0\x28\x20" "c\0\r\0\n\0\x2D\x4E", 20));
}

// Other programs get each stand-in that stands for a character as that character: a lone CR,
// U+2029, the noncharacters, code page 950's F9F9; only what is no character is U+FFFD.
TEST_F(ViewsTest, PlainTextOfACopyGivesWhatStandInsStandFor) {
  tvltest::ScopedCodePage codePage(936);
  const struct {
    const char* name;
    int codePage;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"UTF-16 LE", 936,
       std::string("\xFF\xFE" "a\0\r\0\x29\x20\xD0\xFD\xD1\xFD\x00\xDC" "b\0", 16),
       u"a\r\x2029\xFDD0\xFDD1\xFFFD" "b"},
      {"UTF-8 with its mark", 936, "\xEF\xBB\xBF\xEF\xB7\x90\r\xE2\x80\xA9\xFF\r\nz",
       u"\xFDD0\r\x2029\xFFFD\nz"},
      {"GBK", 936, "\xD6\xD0\r\x81\n", u"中\r\xFFFD\n"},
      {"Big5", 950, "\xF9\xF9\xA2\xA4\r", u"\x2550\x2550\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLegacyCodePage(c.codePage);
    auto* v = Open<CTVLResTextView>("c.txt", c.bytes);
    ASSERT_NE(v, nullptr);
    tvltest::ClickForFocus(v->viewport(), QPoint(5, 5));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(std::u16string(QApplication::clipboard()->text().toStdU16String()), c.text);
    main->Commands().Execute(ID_FILE_CLOSE);
    QApplication::processEvents();
  }
}

// A copied U+FEFF alone goes in again, though as plain text from another program's clipboard it
// reads as no text at all.
TEST_F(ViewsTest, ACopiedByteOrderMarkCharacterPastesAndDrops) {
  auto* v = Open<CTVLResTextView>("f.txt", "\xEF\xBB\xBF" "a\xEF\xBB\xBF" "b");
  ASSERT_NE(v, nullptr);
  tvltest::ClickForFocus(v->viewport(), QPoint(5, 5));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
  // The clipboard as the window system gives it back: bytes of each format.
  auto* bytes = new QMimeData;
  for (const QString& format : QApplication::clipboard()->mimeData()->formats())
    bytes->setData(format, QApplication::clipboard()->mimeData()->data(format));
  QApplication::clipboard()->setMimeData(bytes);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(tvltest::DropClipboardAt(v, 0), Qt::CopyAction);
  ASSERT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
  EXPECT_TRUE(tvltest::ReadText(dir.File("f.txt")) ==
              "\xEF\xBB\xBF\xEF\xBB\xBF" "a\xEF\xBB\xBF" "b\xEF\xBB\xBF");
}

// Pasted into a text view of a file in another encoding, a stand-in is the character it stands
// for: a lone CR stays a lone CR, U+2029 and U+FDD0 stay themselves, in that file's encoding;
// only what is no character (a lone surrogate) is U+FFFD.
TEST_F(ViewsTest, StandInsPastedIntoAnotherEncodingAreTheirCharacters) {
  tvltest::ScopedCodePage codePage(936);
  auto* v = Open<CTVLResTextView>(
      "le.txt", std::string("\xFF\xFE" "a\0\r\0\x29\x20\xD0\xFD\x00\xDC" "b\0", 14));
  ASSERT_NE(v, nullptr);
  tvltest::ClickForFocus(v->viewport(), QPoint(5, 5));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
  const struct {
    const char* name;
    std::string bytes;
    std::string saved;
  } cases[] = {
      {"UTF-16 BE", std::string("\xFE\xFF\0z", 4),
       std::string("\xFE\xFF\0z\0a\0\r\x20\x29\xFD\xD0\xFF\xFD\0b", 16)},
      {"UTF-8", "\xEF\xBB\xBFz", "\xEF\xBB\xBFza\r\xE2\x80\xA9\xEF\xB7\x90\xEF\xBF\xBD" "b"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "p" + std::to_string(n++) + ".txt";
    auto* other = Open<CTVLResTextView>(name, c.bytes);
    ASSERT_NE(other, nullptr);
    tvltest::ClickForFocus(other->viewport(), QPoint(5, 5));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
    EXPECT_TRUE(tvltest::ReadText(dir.File(name)) == c.saved)
        << testing::PrintToString(tvltest::ReadText(dir.File(name)));
    main->Commands().Execute(ID_FILE_CLOSE);
    QApplication::processEvents();
  }
  // Code page 936 holds a CR but neither U+2029, which becomes a line end, nor U+FDD0.
  auto* gbk = Open<CTVLResTextView>("g.txt", "z");
  ASSERT_NE(gbk, nullptr);
  tvltest::ClickForFocus(gbk->viewport(), QPoint(5, 5));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(gbk->Pieces(), (TextPieces{{TextPiece::Kind::Text, u"za", {}},
                                       {TextPiece::Kind::Kept, u"\x240D", "\r"},
                                       {TextPiece::Kind::LineEnd, {}, {}},
                                       {TextPiece::Kind::Text, u"\xFFFD\xFFFD" "b", {}}}));
}

// Each legacy text file keeps the code page it was read with: a stand-in copied from a file read
// as 936 and pasted into one read as 950 (and back) is the character it stands for, never its
// bytes of the other code page.
TEST_F(ViewsTest, CopiesBetweenFilesOfTwoCodePagesAreCharacters) {
  tvltest::ScopedCodePage codePage(936);
  const auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, mods);
  };
  const auto copyAll = [&](CTVLResTextView* v) {
    tvltest::ClickForFocus(v->viewport(), QPoint(5, 5));
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_C, Qt::ControlModifier);
  };
  const auto pasteAtEnd = [&](CTVLResTextView* v) {
    tvltest::ClickForFocus(v->viewport(), QPoint(5, 5));
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier);
  };
  // 中, a stray byte.
  auto* gbk = Open<CTVLResTextView>("gbk.txt", "\xD6\xD0\xFF");
  ASSERT_NE(gbk, nullptr);
  SetLegacyCodePage(950);
  // a, F9F9 (standing in as U+2550, which is A2A4 in Big5), 中.
  auto* big5 = Open<CTVLResTextView>("big5.txt", "a\xF9\xF9\xA4\xA4");
  ASSERT_NE(big5, nullptr);
  ASSERT_EQ(CodePageOf(gbk->GetTextDocument()->GetForm()), 936);
  ASSERT_EQ(CodePageOf(big5->GetTextDocument()->GetForm()), 950);

  // From 950 into 936: U+2550 is A8 54 in code page 936.
  copyAll(big5);
  pasteAtEnd(gbk);
  ASSERT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
  EXPECT_TRUE(tvltest::ReadText(dir.File("gbk.txt")) == "\xD6\xD0\xFF" "a\xA8\x54\xD6\xD0")
      << testing::PrintToString(tvltest::ReadText(dir.File("gbk.txt")));

  // From 936 into 950: the stray byte is no character, a U+FFFD that Big5 cannot hold.
  tvltest::ClickForFocus(gbk->viewport(), QPoint(5, 5));
  key(Qt::Key_Home, Qt::ControlModifier);
  key(Qt::Key_Right, Qt::ShiftModifier);
  key(Qt::Key_Right, Qt::ShiftModifier);
  key(Qt::Key_C, Qt::ControlModifier);
  pasteAtEnd(big5);
  EXPECT_EQ(big5->Pieces(1), (TextPieces{{TextPiece::Kind::Kept, u"\x2550", "\xF9\xF9"},
                                         {TextPiece::Kind::Text, u"中中\xFFFD", {}}}));
  const std::size_t shown = boxes.shown.size();
  ASSERT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
  ASSERT_EQ(boxes.shown.size(), shown + 1);
  EXPECT_NE(boxes.shown.back().text.find("950"), std::string::npos);
  EXPECT_TRUE(tvltest::ReadText(dir.File("big5.txt")) == "a\xF9\xF9\xA4\xA4");
  // Without the stray byte the characters save in Big5.
  key(Qt::Key_Backspace);
  ASSERT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
  EXPECT_TRUE(tvltest::ReadText(dir.File("big5.txt")) == "a\xF9\xF9\xA4\xA4\xA4\xA4");
}

TEST_F(ViewsTest, TextCommandsAndTheirStates) {
  auto* v = Open<CTVLResTextView>("t.txt", "Hello World");
  ASSERT_NE(v, nullptr);
  CommandManager& cm = main->Commands();
  EXPECT_FALSE(cm.Query(ID_EDIT_CLEAR).enabled);
  EXPECT_FALSE(cm.Query(ID_EDIT_COPY).enabled);
  EXPECT_TRUE(cm.Query(ID_EDIT_PASTE).enabled);
  EXPECT_TRUE(cm.Query(ID_EDIT_CLEAR_ALL).enabled);
  EXPECT_TRUE(cm.Query(ID_EDIT_SELECT_ALL).enabled);
  EXPECT_FALSE(cm.Query(ID_EDIT_UNDO).enabled);
  EXPECT_FALSE(cm.Query(ID_FIND_NEXT).enabled);
  EXPECT_FALSE(cm.Query(ID_FIND_PREV).enabled);
  EXPECT_TRUE(cm.Query(ID_EDIT_FIND).enabled);
  EXPECT_TRUE(cm.Query(ID_EDIT_REPLACE).enabled);
  v->SetSelection({0, 5});
  EXPECT_TRUE(cm.Query(ID_EDIT_CLEAR).enabled);
  ASSERT_TRUE(cm.Execute(ID_EDIT_CLEAR));
  EXPECT_EQ(S(v->toPlainText()), " World");
  EXPECT_TRUE(cm.Query(ID_EDIT_UNDO).enabled);
  ASSERT_TRUE(cm.Execute(ID_EDIT_UNDO));
  EXPECT_EQ(S(v->toPlainText()), "Hello World");
  ASSERT_TRUE(cm.Execute(ID_EDIT_CLEAR_ALL));
  EXPECT_EQ(S(v->toPlainText()), "");
  EXPECT_FALSE(cm.Query(ID_EDIT_CLEAR_ALL).enabled);
  EXPECT_FALSE(cm.Query(ID_EDIT_SELECT_ALL).enabled);
  EXPECT_FALSE(cm.Query(ID_EDIT_FIND).enabled);
  EXPECT_FALSE(cm.Query(IDC_FIND_BOX).enabled);
  EXPECT_TRUE(cm.Query(ID_EDIT_PASTE).enabled);
}

TEST_F(ViewsTest, FindBoxSearchesForwardWithoutMessage) {
  auto* v = Open<CTVLResTextView>("t.txt", "Font = Arial\nfont = arial\n");
  ASSERT_NE(v, nullptr);
  ToolbarComboBox* find = FindToolbarComboButton(IDC_FIND_BOX);
  ASSERT_NE(find, nullptr);
  CommandManager& cm = main->Commands();
  find->setEditText(QStringLiteral("  ARIAL "));
  ASSERT_TRUE(cm.Execute(IDC_FIND_BOX));
  EXPECT_EQ(v->Selection(), (TextRange{7, 12}));
  ASSERT_TRUE(cm.Execute(IDC_FIND_BOX));
  EXPECT_EQ(v->Selection(), (TextRange{20, 25}));
  ASSERT_TRUE(cm.Execute(IDC_FIND_BOX));  // the end: nothing happens, nothing is said
  EXPECT_EQ(v->Selection(), (TextRange{20, 25}));
  find->setEditText(QString());
  ASSERT_TRUE(cm.Execute(IDC_FIND_BOX));
  EXPECT_EQ(v->Selection(), (TextRange{20, 25}));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ViewsTest, EnterInTheFindBoxSearchesTheText) {
  auto* v = Open<CTVLResTextView>("t.txt", "Font = Arial\nfont = arial\n");
  ASSERT_NE(v, nullptr);
  ToolbarComboBox* find = FindToolbarComboButton(IDC_FIND_BOX);
  ASSERT_NE(find, nullptr);
  main->Commands().UpdateToolbars();  // the box is enabled while the text is not empty
  // The user clicks into the box, types, and presses Enter, then the keypad's Enter.
  QWidget* focus = tvltest::ClickForFocus(find->lineEdit());
  ASSERT_NE(focus, nullptr);
  QTest::keyClicks(focus, QStringLiteral("ARIAL"));
  EXPECT_EQ(S(find->currentText()), "ARIAL");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(v->Selection(), (TextRange{7, 12}));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(v->Selection(), (TextRange{20, 25}));
  EXPECT_EQ(S(v->toPlainText()), "Font = Arial\nfont = arial\n");  // no key reached the text
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ViewsTest, FindDialogSearchesAndSaysWhenNothingIsFound) {
  auto* v = Open<CTVLResTextView>("t.txt", "abc ABC abc");
  ASSERT_NE(v, nullptr);
  v->SetSelection({4, 7});
  ASSERT_TRUE(main->Commands().Execute(ID_EDIT_FIND));
  CTextFindDialog* dlg = CTextFindDialog::Current();
  ASSERT_NE(dlg, nullptr);
  EXPECT_FALSE(dlg->IsReplace());
  EXPECT_EQ(dlg->ControlText(IDC_FIND_WHAT), "ABC");
  dlg->ControlAs<QPushButton>(IDOK)->click();
  EXPECT_EQ(v->Selection(), (TextRange{8, 11}));
  dlg->ControlAs<QPushButton>(IDOK)->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], (MessageBoxRequest{"查找结束，未找到 [ ABC ]。", "信息",
                                              MbIcon::Information, MbButtons::Ok}));
  // Upwards, case counted.
  dlg->ControlAs<QAbstractButton>(IDC_SEARCH_UP)->setChecked(true);
  dlg->ControlAs<QAbstractButton>(IDC_MATCH_CASE)->setChecked(true);
  dlg->ControlAs<QPushButton>(IDOK)->click();
  EXPECT_EQ(v->Selection(), (TextRange{4, 7}));
  // An empty text cannot be searched for.
  dlg->SetControlText(IDC_FIND_WHAT, "");
  EXPECT_FALSE(dlg->Control(IDOK)->isEnabled());
  // The dialog goes with its view.
  ASSERT_TRUE(main->Commands().Execute(ID_FILE_CLOSE));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(CTextFindDialog::Current(), nullptr);
}

TEST_F(ViewsTest, ReplaceDialogReplacesOneOrAll) {
  auto* v = Open<CTVLResTextView>("t.txt", "Arial 10\narial 12\nArial 14\n");
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(main->Commands().Execute(ID_EDIT_REPLACE));
  CTextFindDialog* dlg = CTextFindDialog::Current();
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(dlg->IsReplace());
  dlg->SetControlText(IDC_FIND_WHAT, "arial");
  dlg->SetControlText(IDC_REPLACE_WITH, "Courier");
  dlg->ControlAs<QAbstractButton>(IDC_MATCH_CASE)->setChecked(false);
  dlg->ControlAs<QPushButton>(IDC_REPLACE)->click();  // finds the first one
  EXPECT_EQ(v->Selection(), (TextRange{0, 5}));
  dlg->ControlAs<QPushButton>(IDC_REPLACE)->click();  // replaces it, finds the next
  EXPECT_EQ(S(v->toPlainText()), "Courier 10\narial 12\nArial 14\n");
  EXPECT_EQ(v->Selection(), (TextRange{11, 16}));
  dlg->ControlAs<QPushButton>(IDC_REPLACE_ALL)->click();
  EXPECT_EQ(S(v->toPlainText()), "Courier 10\nCourier 12\nCourier 14\n");
  EXPECT_EQ(ShownText(v->Pieces()), u"Courier 10\nCourier 12\nCourier 14\n");
  // Replace All is one step of undo.
  v->undo();
  EXPECT_EQ(S(v->toPlainText()), "Courier 10\narial 12\nArial 14\n");
  dlg->SetControlText(IDC_FIND_WHAT, "Times");
  dlg->ControlAs<QPushButton>(IDC_REPLACE_ALL)->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "查找结束，未找到 [ Times ]。");
  // Cancel closes the dialog for good; the next one starts with the last searched text.
  dlg->ControlAs<QPushButton>(IDCANCEL)->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(CTextFindDialog::Current(), nullptr);
  v->SetSelection({0, 0});
  ASSERT_TRUE(main->Commands().Execute(ID_EDIT_FIND));
  ASSERT_NE(CTextFindDialog::Current(), nullptr);
  EXPECT_EQ(CTextFindDialog::Current()->ControlText(IDC_FIND_WHAT), "Times");
  CTextFindDialog::Current()->close();
}

TEST_F(ViewsTest, TextContextMenu) {
  auto* v = Open<CTVLResTextView>("t.txt", "x");
  ASSERT_NE(v, nullptr);
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), v->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(v->viewport(), &event);
  QMenu* menu = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
  ASSERT_NE(menu, nullptr);
  std::vector<unsigned> ids;
  for (QAction* a : menu->actions()) ids.push_back(CommandManager::CommandOf(a));
  EXPECT_EQ(ids, (std::vector<unsigned>{ID_EDIT_UNDO, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                                        ID_EDIT_SELECT_ALL, 0, ID_EDIT_FIND, ID_FIND_NEXT,
                                        ID_FIND_PREV, ID_EDIT_REPLACE, 0, ID_EDIT_CLEAR,
                                        ID_EDIT_CLEAR_ALL, 0, ID_FILE_CLOSE, ID_FILE_SAVE}));
  menu->close();
}

// Two windows of one text share its edits and its undo; either may close first.
TEST_F(ViewsTest, TwoWindowsOfOneTextShareItsEdits) {
  for (const bool firstCloses : {true, false}) {
    SCOPED_TRACE(firstCloses);
    auto* v = Open<CTVLResTextView>("t.txt", "abc\xFF");
    ASSERT_NE(v, nullptr);
    ChildFrame* first = main->MDIGetActive();
    ASSERT_TRUE(main->Commands().Execute(ID_WINDOW_NEW));
    QApplication::processEvents();
    auto* other = dynamic_cast<CTVLResTextView*>(main->MDIGetActive()->GetActiveView());
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, v);
    tvltest::ClickForFocus(other->viewport(), QPoint(5, 5));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "d");
    EXPECT_EQ(S(v->toPlainText()), "abc\xEF\xBF\xBD" "d");
    EXPECT_TRUE(v->GetTextDocument()->IsModified());
    v->undo();
    EXPECT_EQ(S(other->toPlainText()), "abc\xEF\xBF\xBD");
    EXPECT_TRUE(v->GetTextDocument()->IsModified());  // as any change, until it is saved
    v->redo();
    // One window closes; the other goes on editing and saves the bytes.
    CTVLResTextView* stays = firstCloses ? other : v;
    (firstCloses ? first : main->MDIGetActive())->SubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_NE(main->MDIGetActive(), nullptr);
    ASSERT_EQ(main->MDIGetActive()->GetActiveView(), stays);
    tvltest::ClickForFocus(stays->viewport(), QPoint(5, 5));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "x");
    ASSERT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
    EXPECT_EQ(tvltest::ReadText(dir.File("t.txt")), "xabc\xFF" "d");
    ASSERT_TRUE(main->Commands().Execute(ID_FILE_CLOSE));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Text from an input method is new, whatever stands next to it.
TEST_F(ViewsTest, InputMethodTextIsNew) {
  auto* v = Open<CTVLResTextView>("t.txt", "\xEF\xBB\xBF" "a\xFF");
  ASSERT_NE(v, nullptr);
  tvltest::ClickForFocus(v->viewport(), QPoint(5, 5));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
  QInputMethodEvent composing(QStringLiteral("x"), {});
  QApplication::sendEvent(QApplication::focusWidget(), &composing);
  QInputMethodEvent commit;
  commit.setCommitString(QString(QChar(0xFFFD)));
  QApplication::sendEvent(QApplication::focusWidget(), &commit);
  ASSERT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
  EXPECT_EQ(tvltest::ReadText(dir.File("t.txt")), "\xEF\xBB\xBF" "a\xFF\xEF\xBF\xBD");
}

}  // namespace

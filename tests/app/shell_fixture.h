// The application shell as the user meets it, offscreen: the fixture of the shell's UI tests,
// which split by theme (the main window, documents and their windows, keys, files and names,
// panes, placement, dialogs).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QListWidget>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLibraryInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QWindow>
#include <utime.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/about_dialog.h"
#include "app/application.h"
#include "app/file_kind.h"
#include "app/main_frame.h"
#include "app/output_bar.h"
#include "app/program_info_dialog.h"
#include "editor/child_frame.h"
#include "editor/list_view.h"
#include "editor/type_pane.h"
#include "csf/resource_doc.h"
#include "inidoc/gnrl_document.h"
#include "inidoc/gnrl_view.h"
#include "inidoc/text_document.h"
#include "inidoc/text_view.h"
#include "inidoc/text_view_find_dialog.h"
#include "platform/app_paths.h"
#include "platform/command_bars.h"
#include "platform/format.h"
#include "platform/image_painter.h"
#include "platform/look_style.h"
#include "platform/message_box.h"
#include "platform/message_box_widget.h"
#include "platform/path_text.h"
#include "platform/file_dialog_widgets.h"
#include "platform/qt_text.h"
#include "platform/profile.h"
#include "platform/qt_translations.h"
#include "platform/resources.h"
#include "platform/status_bar.h"
#include "res/resource_data.h"
#include "settings/kit_settings.h"
#include "tests/app/app_fixture.h"
#include "tests/common/samples.h"
#include "tests/csf/csf_builder.h"
#include "tests/editor/editor_fixtures.h"
#include "tests/platform/file_dialog_driver.h"
#include "tests/platform/qt_test_app.h"
#include "tests/common/temp_dir.h"

namespace tvltest {

using namespace tvl;

// A language INI file of two font settings.
inline constexpr char kHeaderTemplate[] =
    "HeaderTemplate Title\r\n  Font = \"Arial\"\r\n  Point = 18\r\n  Bold = No\r\nEnd\r\n"
    "HeaderTemplate Button\r\n  Font = \"Arial\"\r\n  Point = 8\r\n  Bold = Yes\r\nEnd\r\n";

class Shell : public tvltest::AppFixture {
 protected:
  // The user meets the window once it is on the screen (and kept inside it).
  void Started() override { ASSERT_TRUE(QTest::qWaitForWindowExposed(main)); }

  std::string WriteCsf(const std::string& name) {
    const Bytes bytes = tvltest::CsfBuilder().Label("GUI:OK", 1).Ascii("OK").Build();
    tvltest::WriteText(dir.File(name), std::string(bytes.begin(), bytes.end()));
    return dir.File(name);
  }
  // A sample language file copied into the test folder, or "" when the samples are absent.
  std::string SampleIni(const std::string& sample, const std::string& name) {
    const auto from = tvltest::SamplesDir() / "ini" / sample;
    std::error_code ec;
    if (!std::filesystem::exists(from, ec)) return {};
    std::filesystem::copy_file(from, dir.path / name, ec);
    return dir.File(name);
  }
  // Opens a language INI file and clicks its row `row`, as the user picks a font line.
  CTVLResGNRLDoc* OpenIniAndClickRow(const std::string& path, int row) {
    auto* ini = dynamic_cast<CTVLResGNRLDoc*>(app->OpenDocumentFile(path));
    if (!ini) return nullptr;
    auto* view = dynamic_cast<CTVLResGNRLView*>(main->MDIGetActive()->GetActiveView());
    if (!view) return nullptr;
    QTableView* rows = view->List();
    if (!tvltest::ClickForFocus(rows->viewport(),
                                rows->visualRect(rows->model()->index(row, 0)).center()))
      return nullptr;
    return ini;
  }
  std::vector<unsigned> ToolbarIds(QToolBar* bar) {
    std::vector<unsigned> out;
    for (QAction* a : bar->actions()) out.push_back(CommandManager::CommandOf(a));
    return out;
  }
};

}  // namespace tvltest

// Accepting Qt's file dialog as a user does, for tests that run one.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "tests/common/modal_guard.h"

namespace tvltest {

// While it lives, the next file dialog is accepted as a user does: click its name box, End,
// Enter. With `question`, the question before a file is replaced must come and is answered yes
// (a refusal of the name, without a yes, is closed). `shown` receives the name box's text,
// `asked` the question; both must outlive it. A dialog that never comes, or stays open after its
// script, fails the test instead of keeping it waiting.
class AcceptFileDialog {
 public:
  AcceptFileDialog(QString& shown, QString& asked, bool question) {
    if (question) {
      question_.emplace([&asked](QMessageBox* box) {
        asked = box->text();
        if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
          yes->click();
        } else {
          box->reject();
        }
      });
    }
    dialog_.emplace([&shown](QFileDialog* dlg) {
      auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      shown = name->text();
      dlg->activateWindow();
      // Active for the application too (a window of the program may hold that a while longer).
      ASSERT_TRUE(QTest::qWaitFor([dlg] { return QApplication::activeWindow() == dlg; }, 10000));
      QTest::mouseClick(name, Qt::LeftButton);
      ASSERT_EQ(QApplication::focusWidget(), name);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
  }

 private:
  // The dialog's script goes first, then the question's.
  std::optional<ModalScript<QMessageBox>> question_;
  std::optional<ModalScript<QFileDialog>> dialog_;
};

}  // namespace tvltest

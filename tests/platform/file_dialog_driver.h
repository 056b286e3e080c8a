// Accepting Qt's file dialog as a user does, for tests that run one.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace tvltest {

// When the next file dialog opens: click its name box, press Enter, and answer yes to a
// question before a file is replaced. `shown` receives the name box's text, `asked` the
// question; both must outlive the dialog.
inline void AcceptNextFileDialog(QString& shown, QString& asked) {
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    // Whatever fails below, the dialog does not stay open.
    struct Closer {
      QFileDialog* d;
      ~Closer() {
        if (d->isVisible()) d->reject();
      }
    } closer{dlg};
    auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    shown = name->text();
    dlg->activateWindow();
    // Active for the application too (a window of the program may hold that a while longer).
    ASSERT_TRUE(QTest::qWaitFor([dlg] { return QApplication::activeWindow() == dlg; }, 10000));
    QTest::mouseClick(name, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    // A question before a file is replaced: yes.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      asked = box->text();
      if (auto* yes = box->button(QMessageBox::Yes)) {
        yes->click();
      } else {
        box->reject();  // a refusal of the name
      }
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
}

}  // namespace tvltest

// Helpers shared by the form tests: a private runtime directory, windows with or without their
// start-up port scan done, typing as a user types, and an answerer for the modal boxes.
#pragma once

#include "tervalink.h"
#include "ui_tervalink.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTemporaryDir>
#include <QVector>
#include <QtTest>

#include <functional>
#include <memory>

class QLineEdit;

// Gives the test process its own runtime directory (mode 0700) as XDG_RUNTIME_DIR, so that the
// start-up scan never finds the virtual ports of an emulator that happens to run meanwhile.
class PrivateRuntime
{
public:
    PrivateRuntime();
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

// The test's main function: the private runtime directory exists before the application
// object, which already asks for it.
#define FORM_TEST_MAIN(TestClass)                                                                  \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        PrivateRuntime runtime;                                                                    \
        if (!runtime.isValid())                                                                    \
            return 1;                                                                              \
        QApplication application(argc, argv);                                                      \
        QApplication::setAttribute(Qt::AA_Use96Dpi, true);                                         \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

// A new window, straight from its constructor: the zero-delay port scan has not run yet.
std::unique_ptr<Tervalink> newWindow();

// True once the window's port scan has come to its end (bounded wait).
bool waitForScanEnd(Tervalink &window, int timeoutMs = 10000);

// A new window whose start-up scan has run; nullptr if the scan did not end in time.
std::unique_ptr<Tervalink> newWindowAfterScan();

// Types `text` into the field key by key, as a user would. Characters outside Latin-1 (Polish
// letters) are sent as key events carrying that text, since QTest::keyClicks cannot.
void typeInto(QLineEdit *field, const QString &text);

// What a modal box showed before it was answered.
struct SeenBox
{
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool applicationModal = false;
    bool hasParent = false;
};

// Runs `action` and answers every modal box it opens, in the box's own event loop, with OK, or
// with the escape button when there is no OK. Boxes are answered at the first poll, so no box
// stays open; returns what the boxes showed, in order.
QVector<SeenBox> answerBoxes(const std::function<void()> &action);

// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the form tests: windows with or without their start-up port scan done, and
// typing as a user types. The private runtime directory and the answerer of the modal boxes are
// the shared ones of tests/support.
#pragma once

#include "modalanswerer.h"
#include "privateruntime.h"
#include "tervalink.h"
#include "ui_tervalink.h"

#include <QApplication>
#include <QString>
#include <QtTest>

#include <memory>

class QLineEdit;

// The test's main function: the private runtime directory, which keeps the start-up scan from
// finding the virtual ports of an emulator that happens to run meanwhile, exists before the
// application object, which already asks for it.
#define FORM_TEST_MAIN(TestClass)                                                                  \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        PrivateRuntimeDir runtime;                                                                 \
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "formtestsupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Builds form-test windows, waits out their start-up scan by polling a button's style, and turns
// text into key events.
std::unique_ptr<Tervalink> newWindow()
{
    return std::make_unique<Tervalink>();
}

bool waitForScanEnd(Tervalink &window, int timeoutMs)
{
    // The scan's last step gives the rescan button a black caption; nothing else does.
    QPushButton *rescan = window.form()->rescan;
    // qWaitFor processes events between checks, which lets the pending scan run; a caption already
    // black returns true at once.
    return QTest::qWaitFor(
        [rescan] { return rescan->styleSheet() == QLatin1String("color: black"); }, timeoutMs);
}

std::unique_ptr<Tervalink> newWindowAfterScan()
{
    std::unique_ptr<Tervalink> window = newWindow();
    if (!waitForScanEnd(*window))
        return nullptr;
    return window;
}

void typeInto(QLineEdit *field, const QString &text)
{
    for (const QChar c : text) {
        // The split is at ASCII: 'ó' (U+00F3) is Latin-1 yet takes the key event branch.
        if (c.unicode() < 0x80)
            QTest::keyClicks(field, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

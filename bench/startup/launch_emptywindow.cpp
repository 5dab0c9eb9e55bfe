// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick: the same start-up with an empty main window of Tervalink's size.
#include "firstpaint.h"
#include "startup.h"

#include <QApplication>
#include <QMainWindow>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    FirstPaintReporter reporter;
    QTranslator translator;
    installTranslation(translator);
    QMainWindow window;
    window.setFixedSize(770, 405);
    window.show();
    return application.exec();
}

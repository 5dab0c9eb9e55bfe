// SPDX-License-Identifier: GPL-3.0-or-later
// A second yardstick: the empty main window with one caption, so that its first frame also
// loads the fonts, which an empty window never needs.
#include "firstpaint.h"
#include "startup.h"

#include <QApplication>
#include <QLabel>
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
    QLabel caption(QStringLiteral("Numer portu"), &window);
    caption.setGeometry(10, 30, 101, 20);
    window.show();
    return application.exec();
}

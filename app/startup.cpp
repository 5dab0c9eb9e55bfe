// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup.h"

#include "catalogue.h"
#include "look.h"
#include "windowscale.h"
#include "zoommenu.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QTranslator>
#include <QWidget>

// The resource of a static library is registered by name, outside any namespace.
static void initIconResource()
{
    Q_INIT_RESOURCE(tervalink);
}

namespace {

// Pressure_l has 35 px of room for its six digits. At kTextPixels they take 34 px while the
// desktop hints fonts lightly (the usual default), but 37 px under full hinting, which rounds
// every digit up to 6 px; one pixel smaller they take 31 px either way.
constexpr int kPressurePixels = kTextPixels - 1;

int pixelsAt96Dpi(qreal points)
{
    return qRound(points * 96.0 / 72.0);
}

void prepareDisplay()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // A screen of 125 % shows the window at 1.25 times, not rounded to 1 or 2 (Qt 5's default).
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // Fusion widens its tab and button paddings with the logical DPI; the program's fonts, in
    // pixels, do not grow with it, so neither must the paddings, or the tab titles are cut at
    // 120 dpi.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
}

} // namespace

std::unique_ptr<QApplication> startApplication(int &argc, char **argv)
{
    prepareDisplay();
    return makeScaledApplication(argc, argv);
}

void setUpApplication()
{
    useProgramLook();

    // The message boxes take their title from the application's name; a display name would
    // also be appended to every window title, the main window's among them.
    QCoreApplication::setApplicationName(QStringLiteral("Tervalink"));

    // The icon rendered from packaging/tervalink.svg at the usual sizes (scripts/render-icons.sh):
    // no image plugin is needed to show it. The resources are under the program's own prefix:
    // libraries loaded by a platform theme (KDE's) have files of their own in ":/icons".
    initIconResource();
    QIcon icon;
    const QDir icons(QStringLiteral(":/tervalink/icons"));
    for (const QString &file : icons.entryList(QDir::Files))
        icon.addFile(icons.filePath(file));
    QApplication::setWindowIcon(icon);
}

void fixFormFonts(QWidget &window)
{
    const QList<QWidget *> widgets = window.findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        QFont font = widget->font();
        if (font.pointSizeF() <= 0)
            continue; // already in pixels: the program's font
        font.setPixelSize(pixelsAt96Dpi(font.pointSizeF()));
        widget->setFont(font);
    }
    if (auto *pressure = window.findChild<QLineEdit *>(QStringLiteral("Pressure_l"))) {
        QFont font = pressure->font();
        font.setPixelSize(kPressurePixels);
        pressure->setFont(font);
    }
}

void prepareWindow(QWidget &window, QMenu *fileMenu, QAction *exitAction)
{
    fixFormFonts(window);
    addZoomMenu(fileMenu, exitAction);
}

void installTranslation(QTranslator &translator)
{
    const QString english = QStringLiteral("Tervalink_en");
    if (!loadCheckedCatalogue(translator, english) && localeWantsEnglish())
        loadCatalogueBesideProgram(translator, english,
                                   {QStringLiteral(TERVALINK_INSTALLED_CATALOGUE)});
    QCoreApplication::installTranslator(&translator);
}

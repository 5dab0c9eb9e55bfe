// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into an installed tervalink by scripts/check-install.sh: once the event loop runs,
// it prints the captions that the main window shows, one "LANGUAGE-PROBE <name>=<text>" line
// each, and ends the program, so that the check can tell which language the program came up in.
#include <QApplication>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace {

const char *const kProbedWidgets[] = {"polacz", "rescan", "settings_b", "fuse_all_b"};

void reportCaptions()
{
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    for (QWidget *window : QApplication::topLevelWidgets()) {
        for (const char *name : kProbedWidgets) {
            if (QObject *widget = window->findChild<QObject *>(QLatin1String(name)))
                out << "LANGUAGE-PROBE " << name << '=' << widget->property("text").toString()
                    << '\n';
        }
    }
    out.flush();
    QCoreApplication::quit();
}

// The window is built and shown before the event loop starts; a zero-delay timer set while the
// application object is being built fires only then.
void scheduleReport()
{
    QTimer::singleShot(0, reportCaptions);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(scheduleReport)

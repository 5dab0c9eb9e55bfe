// SPDX-License-Identifier: GPL-3.0-or-later
// The scale the program's start-up gives all its windows, start after start in one process with
// settings of its own, offscreen: an 800 x 600 screen of 100 dpi, whose own scale of 1.04 is
// already too large for the window, so that the window is fitted to the screen. The first start
// makes its application object twice (Qt takes the scale only while the object is made, and
// tells the screen's size only after); a start after it tries the factor that fitted before and
// makes it once. A kept factor larger than the desktop now asks for is not used, and goes.
#include "privateruntime.h"
#include "startup.h"
#include "windowscale.h"

#include <QApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Application objects made since the count was last taken.
int made = 0;
void countApplication()
{
    ++made;
}

struct Start
{
    QByteArray desktopFactor; // QT_SCALE_FACTOR at the start; empty: unset
    int applicationsMade = 0;
    qreal ratio = 0;        // the device pixel ratio the windows have
    qreal fitting = 0;      // the largest at which the window and its frame fit the screen
    QVariant kept;          // the fitted factor kept in the settings afterwards
    QByteArray factorAfter; // QT_SCALE_FACTOR once the start is over
};

QVector<Start> starts;

// One start as main() makes it, with the desktop's QT_SCALE_FACTOR; the application object is
// gone again afterwards unless `keep` holds it.
void start(const QByteArray &desktopFactor, int &argc, char **argv,
           std::unique_ptr<QApplication> *keep = nullptr)
{
    if (desktopFactor.isEmpty())
        qunsetenv("QT_SCALE_FACTOR");
    else
        qputenv("QT_SCALE_FACTOR", desktopFactor);
    made = 0;
    std::unique_ptr<QApplication> application = startApplication(argc, argv);
    Start s;
    s.desktopFactor = desktopFactor;
    s.applicationsMade = made;
    const QScreen *screen = QGuiApplication::primaryScreen();
    s.ratio = screen->devicePixelRatio();
    const QSizeF available = QSizeF(screen->availableGeometry().size()) * s.ratio;
    const QSizeF framed = QSizeF(kWindowSize + kFrameAllowance);
    s.fitting = std::min(available.width() / framed.width(), available.height() / framed.height());
    s.kept = QSettings(QStringLiteral("Tervalink"), QStringLiteral("Tervalink"))
                 .value(QStringLiteral("window/fittedFactor"));
    s.factorAfter = qgetenv("QT_SCALE_FACTOR");
    starts.append(s);
    if (keep)
        *keep = std::move(application);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(countApplication)

class TestStartScale : public QObject
{
    Q_OBJECT

private slots:
    void scaleAtEachStart_data();
    void scaleAtEachStart();
};

void TestStartScale::scaleAtEachStart_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("applicationsMade");
    QTest::addColumn<bool>("fitted"); // the window fitted to the screen, below the desktop's
    QTest::newRow("first start: the window fitted") << 0 << 2 << true;
    QTest::newRow("second start: the kept factor fits") << 1 << 1 << true;
    QTest::newRow("desktop factor 0.5: nothing to fit, nothing kept") << 2 << 1 << false;
    QTest::newRow("desktop factor 1 again: fitted anew") << 3 << 2 << true;
}

void TestStartScale::scaleAtEachStart()
{
    QFETCH(int, index);
    QFETCH(int, applicationsMade);
    QFETCH(bool, fitted);
    QVERIFY(index < starts.size());
    const Start &s = starts.at(index);
    QCOMPARE(s.applicationsMade, applicationsMade);
    if (fitted) {
        QVERIFY2(qFuzzyCompare(s.ratio, s.fitting),
                 qPrintable(QStringLiteral("ratio %1, fitting %2").arg(s.ratio).arg(s.fitting)));
        QVERIFY2(s.kept.isValid(), "no fitted factor kept");
    } else {
        QVERIFY2(s.ratio < s.fitting, qPrintable(QString::number(s.ratio)));
        QVERIFY2(!s.kept.isValid(), qPrintable(s.kept.toString()));
    }
    // The program's own factor stays out of the environment of whatever it starts.
    QCOMPARE(s.factorAfter, s.desktopFactor);
}

int main(int argc, char *argv[])
{
    PrivateRuntimeDir runtime;
    QTemporaryDir settings;
    if (!runtime.isValid() || !settings.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    start(QByteArray(), argc, argv);
    start(QByteArray(), argc, argv);
    start(QByteArrayLiteral("0.5"), argc, argv);
    std::unique_ptr<QApplication> application;
    start(QByteArray(), argc, argv, &application);
    TestStartScale test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startscale.moc"

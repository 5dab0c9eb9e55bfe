// SPDX-License-Identifier: GPL-3.0-or-later
// The scale of the window: the desktop's times the user's zoom, no larger than lets the window
// fit its screen; the zoom kept in the program's settings; the submenu "Powiększenie" in the
// file menu, which saves a chosen zoom and says that it applies at the next start. The settings
// are a private folder's, offscreen (an 800 x 600 screen).
#include "formtestsupport.h"
#include "startup.h"
#include "windowscale.h"
#include "zoommenu.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The settings file the program keeps its zoom in, as a test writes it by hand.
void storeZoom(const QVariant &value)
{
    QSettings settings(QStringLiteral("Tervalink"), QStringLiteral("Tervalink"));
    settings.remove(QStringLiteral("window/zoom"));
    if (value.isValid())
        settings.setValue(QStringLiteral("window/zoom"), value);
}

QVariant storedZoom()
{
    return QSettings(QStringLiteral("Tervalink"), QStringLiteral("Tervalink"))
        .value(QStringLiteral("window/zoom"));
}

} // namespace

class TestZoom : public QObject
{
    Q_OBJECT

private slots:
    void windowScale_data();
    void windowScale();
    void savedZoom_data();
    void savedZoom();
    void zoomMenu();
};

void TestZoom::windowScale_data()
{
    QTest::addColumn<qreal>("desktopScale");
    QTest::addColumn<int>("zoomPercent");
    QTest::addColumn<QSizeF>("available");
    QTest::addColumn<qreal>("expected");

    const QSizeF large(2560, 1600);
    const QSize framed = QSize(770, 405) + kFrameAllowance;
    const auto fitting = [framed](qreal width, qreal height) {
        return std::min(width / framed.width(), height / framed.height());
    };
    QTest::newRow("the desktop's scale") << 1.0 << 100 << large << 1.0;
    QTest::newRow("a fraction kept") << 1.25 << 100 << large << 1.25;
    QTest::newRow("zoom times the desktop's scale") << 1.25 << 150 << large << 1.875;
    QTest::newRow("the largest zoom") << 1.0 << 200 << large << 2.0;
    QTest::newRow("a zoom beyond the largest is held") << 1.0 << 500 << large << 2.0;
    QTest::newRow("a zoom below 100 % is held") << 1.5 << 50 << large << 1.5;
    QTest::newRow("scale 2 on 1280 x 800: the largest that fits")
        << 2.0 << 100 << QSizeF(1280, 800) << fitting(1280, 800);
    QTest::newRow("scale 1.5 on 1280 x 800 fits") << 1.5 << 100 << QSizeF(1280, 800) << 1.5;
    QTest::newRow("zoom 200 % on 1366 x 768: the largest that fits")
        << 1.0 << 200 << QSizeF(1366, 768) << fitting(1366, 768);
    QTest::newRow("a screen too small even at 1")
        << 1.0 << 100 << QSizeF(640, 480) << fitting(640, 480);
    QTest::newRow("a screen of unknown size limits nothing") << 1.5 << 100 << QSizeF() << 1.5;
}

void TestZoom::windowScale()
{
    QFETCH(qreal, desktopScale);
    QFETCH(int, zoomPercent);
    QFETCH(QSizeF, available);
    QFETCH(qreal, expected);
    QCOMPARE(::windowScale(desktopScale, zoomPercent, available, QSize(770, 405)), expected);
}

void TestZoom::savedZoom_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("none saved") << QVariant() << 100;
    QTest::newRow("150") << QVariant(QStringLiteral("150")) << 150;
    QTest::newRow("between the menu's steps") << QVariant(QStringLiteral("130")) << 130;
    QTest::newRow("not a number") << QVariant(QStringLiteral("large")) << 100;
    QTest::newRow("too small") << QVariant(QStringLiteral("50")) << 100;
    QTest::newRow("too large") << QVariant(QStringLiteral("500")) << 200;
}

void TestZoom::savedZoom()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    storeZoom(stored);
    QCOMPARE(savedZoomPercent(), expected);
}

// The submenu sits in "Plik" before "Zakończ", which stays last, with the saved zoom ticked.
// A new zoom is saved at once and a box says that it applies at the next start, and, being
// larger than this screen holds the window at, at which zoom it will be; going back to the zoom
// in effect opens no box.
void TestZoom::zoomMenu()
{
    storeZoom(QStringLiteral("100"));
    std::unique_ptr<Tervalink> window = newWindow();
    Ui::Tervalink *ui = window->form();
    prepareWindow(*window, ui->menuPlik, ui->actionZako_cz);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The scale is fitted, before any window exists, to a window of this size.
    QCOMPARE(window->size(), kWindowSize);

    const QList<QAction *> fileEntries = ui->menuPlik->actions();
    QCOMPARE(fileEntries.size(), 2);
    QCOMPARE(fileEntries.last(), ui->actionZako_cz);
    QMenu *zoom = fileEntries.first()->menu();
    QVERIFY2(zoom, "the first entry of the file menu is not a submenu");
    QCOMPARE(zoom->title(), QStringLiteral("Powiększenie"));
    QStringList items;
    QStringList ticked;
    for (QAction *item : zoom->actions()) {
        items << item->text();
        if (item->isChecked())
            ticked << item->text();
    }
    QCOMPARE(items,
             QStringList({QStringLiteral("100 %"), QStringLiteral("125 %"), QStringLiteral("150 %"),
                          QStringLiteral("175 %"), QStringLiteral("200 %")}));
    QCOMPARE(ticked, QStringList{QStringLiteral("100 %")});

    const ZoomInEffect inEffect = zoomInEffect();
    QCOMPARE(inEffect.saved, 100);
    QVERIFY2(inEffect.largest < 150, qPrintable(QString::number(inEffect.largest)));

    QVector<ModalAnswerer::Box> boxes = answerBoxes([&] { zoom->actions().at(2)->trigger(); });
    QCOMPARE(storedZoom().toInt(), 150);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().icon, QMessageBox::Information);
    QCOMPARE(boxes.first().text,
             QStringLiteral("Powiększenie 150 % zostanie zastosowane po ponownym uruchomieniu "
                            "programu.\nNa tym ekranie okno zmieści się w powiększeniu "
                            "najwyżej %1 %; takie zostanie użyte.")
                 .arg(inEffect.largest));
    QVERIFY(zoom->actions().at(2)->isChecked());

    boxes = answerBoxes([&] { zoom->actions().at(0)->trigger(); });
    QCOMPARE(storedZoom().toInt(), 100);
    QVERIFY2(boxes.isEmpty(), "a box for the zoom the window already has");
}

int main(int argc, char *argv[])
{
    PrivateRuntimeDir runtime;
    QTemporaryDir settings;
    if (!runtime.isValid() || !settings.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    const std::unique_ptr<QApplication> application = startApplication(argc, argv);
    setUpApplication();
    TestZoom test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zoom.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The window as the user first sees it: title, link indicator, hidden widgets, disabled
// fields, starting texts and colours, word wrap and tab width, both right after construction
// and once the event loop has run the start-up port scan; and its size, which cannot change.
// This test pins the form's starting state: whoever edits ui/tervalink.ui edits it with it.
#include "formtestsupport.h"
#include "state.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QWindow>
#include <QtTest>

namespace {
const char kWhite[] = "background-color: white";
const char kRedLook[] = "background-color: red; subcontrol-position: center";
const char kConnectedStartText[] = "<html><head/><body><p align=\"center\"><span style=\" "
                                   "color:#000000;\">NIE POŁĄCZONY</span></p></body></html>";
} // namespace

class TestStartState : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void titleAndIndicator_data();
    void titleAndIndicator();
    void hiddenWidgets_data();
    void hiddenWidgets();
    void disabledFields_data();
    void disabledFields();
    void fieldStartTexts_data();
    void fieldStartTexts();
    void wordWrapAndTabWidth();
    void scanFindsNoPortHere();

    void fixedSize();
    void cannotBeResized();
    void readingFieldsLookAsEveryField();

private:
    static bool waitedForScan();
    void runScanIfAsked();

    std::unique_ptr<Tervalink> m_window;
};

void TestStartState::init()
{
    m_window = newWindow();
}

void TestStartState::cleanup()
{
    m_window.reset();
}

// Rows tagged "after scan" look at the window once the zero-delay scan has come and gone.
bool TestStartState::waitedForScan()
{
    return QByteArray(QTest::currentDataTag()).endsWith("after scan");
}

void TestStartState::runScanIfAsked()
{
    if (waitedForScan())
        QVERIFY2(waitForScanEnd(*m_window), "the start-up scan did not end");
}

void TestStartState::titleAndIndicator_data()
{
    QTest::addColumn<int>("unused");
    QTest::newRow("before scan") << 0;
    QTest::newRow("after scan") << 0;
}

void TestStartState::titleAndIndicator()
{
    runScanIfAsked();
    Ui::Tervalink *ui = m_window->form();
    QCOMPARE(m_window->windowTitle(), QString("Tervalink v.2.2"));
    QCOMPARE(ui->connected_l->styleSheet(), QString(kRedLook));
    QCOMPARE(ui->connected_l->text(), QString::fromUtf8(kConnectedStartText));
    QCOMPARE(ui->polacz->text(), QString::fromUtf8("Połącz"));
    QCOMPARE(ui->rescan->text(), QString("Przeskanuj"));
    // A scan that lists nothing says why (the texts: window_seriallink); nothing else is said.
    const bool nothingListed = waitedForScan() && ui->com_number->count() == 0;
    QCOMPARE(ui->statusBar->currentMessage(), nothingListed ? scanHint : QString());
    QVERIFY(!nothingListed || !scanHint.isEmpty());
    QCOMPARE(ui->tabWidget->currentIndex(), 0);
}

void TestStartState::hiddenWidgets_data()
{
    titleAndIndicator_data();
}

void TestStartState::hiddenWidgets()
{
    runScanIfAsked();
    Ui::Tervalink *ui = m_window->form();
    QVERIFY(ui->serial_number_b->isHidden());
    QVERIFY(ui->rescan_pb->isHidden());
    QVERIFY(ui->settings_pb->isHidden());
    QVERIFY(!ui->rescan->isHidden());
    QVERIFY(!ui->polacz->isHidden());
    QVERIFY(!ui->owner_name_b->isHidden());
    QVERIFY(!ui->owner_phone_b->isHidden());

    // Shown, the window still shows neither bar nor the serial number button.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(!ui->serial_number_b->isVisible());
    QVERIFY(!ui->rescan_pb->isVisible());
    QVERIFY(!ui->settings_pb->isVisible());
    QVERIFY(ui->rescan->isVisible());
}

void TestStartState::disabledFields_data()
{
    titleAndIndicator_data();
}

void TestStartState::disabledFields()
{
    runScanIfAsked();
    const QStringList disabled = {"serial_number_l", "A_0_g_l",  "Y_0_g_l",
                                  "Z_0_g_l",         "Ha_0_g_l", "T1_offset_l"};
    for (QLineEdit *field : m_window->findChildren<QLineEdit *>()) {
        const bool expected = disabled.contains(field->objectName());
        QVERIFY2(field->isEnabled() != expected, qPrintable(field->objectName()));
    }
    // A disabled field takes no typing at all.
    QLineEdit *serial = m_window->form()->serial_number_l;
    QTest::keyClicks(serial, "9");
    QCOMPARE(serial->text(), QString("0"));
    QCOMPARE(serial->styleSheet(), QString(kWhite));
}

void TestStartState::fieldStartTexts_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("styleSheet");

    const QString white = QLatin1String(kWhite);
    for (const char *tag : {"before scan", "after scan"}) {
        auto row = [tag](const QString &name, const QString &text, const QString &sheet) {
            QTest::addRow("%s %s", qPrintable(name), tag) << name << text << sheet;
        };
        for (int n = 1; n <= 4; ++n) {
            // The descent-speed fields keep the default look until first edited or filled.
            row(QStringLiteral("Para_fail_detect%1_l").arg(n), "1", QString());
            row(QStringLiteral("main_para_h%1_l").arg(n), "200", white);
            row(QStringLiteral("second_engine_delay_trigger%1_l").arg(n), "0", white);
            row(QStringLiteral("launchpad_height%1_l").arg(n), "1", white);
        }
        for (const char *name : {"A_0_g_l", "Y_0_g_l", "Z_0_g_l", "Ha_0_g_l", "T1_offset_l"})
            row(name, "0", white);
        row("serial_number_l", "0", white);
        row("owner_name_l", "", white);
        row("owner_phone_l", "", white);
        for (const char *name :
             {"Battery_l", "Kat_l", "X_l", "Y_l", "Z_l", "Hz_l", "T1_l", "Pressure_l"})
            row(name, "", QString());
    }
}

void TestStartState::fieldStartTexts()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, text);
    QFETCH(QString, styleSheet);
    runScanIfAsked();
    auto *field = m_window->findChild<QLineEdit *>(fieldName);
    QVERIFY(field);
    QCOMPARE(field->text(), text);
    QCOMPARE(field->styleSheet(), styleSheet);
}

void TestStartState::wordWrapAndTabWidth()
{
    Ui::Tervalink *ui = m_window->form();
    for (QLabel *label :
         {ui->second_engine_delay_trigger1_qlabel, ui->second_engine_delay_trigger2_qlabel,
          ui->second_engine_delay_trigger3_qlabel, ui->second_engine_delay_trigger4_qlabel,
          ui->Sekundy_14, ui->Sekundy_18, ui->Sekundy_31, ui->Sekundy_42})
        QVERIFY2(label->wordWrap(), qPrintable(label->objectName()));
    int wrapping = 0;
    for (QLabel *label : m_window->findChildren<QLabel *>())
        wrapping += label->wordWrap() ? 1 : 0;
    QCOMPARE(wrapping, 8);
    QCOMPARE(ui->tabWidget->styleSheet(), QString("QTabBar::tab { width: 56px; }"));
}

// With a private runtime directory and no adapter the scan finds nothing: the list stays
// empty and the scan's bar has gone again.
void TestStartState::scanFindsNoPortHere()
{
    QVERIFY2(waitForScanEnd(*m_window), "the start-up scan did not end");
    Ui::Tervalink *ui = m_window->form();
    if (ui->com_number->count() != 0)
        QSKIP("this machine has a serial adapter that the scan lists");
    QCOMPARE(ui->com_number->currentIndex(), -1);
    QCOMPARE(ui->rescan_pb->value(), 255);
    QVERIFY(ui->rescan_pb->isHidden());
}

void TestStartState::fixedSize()
{
    QCOMPARE(m_window->size(), QSize(770, 405));
    QCOMPARE(m_window->minimumSize(), QSize(770, 405));
    QCOMPARE(m_window->maximumSize(), QSize(770, 405));
    QCOMPARE(m_window->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(m_window->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

    QProgressBar *bar = m_window->form()->settings_pb;
    QCOMPARE(bar->size(), QSize(171, 8));
    QCOMPARE(bar->minimumSize(), QSize(171, 8));
    QCOMPARE(bar->maximumSize(), QSize(171, 8));
}

void TestStartState::cannotBeResized()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    for (const QSize &asked : {QSize(1000, 700), QSize(300, 200), QSize(770, 600)}) {
        m_window->resize(asked);
        QCoreApplication::processEvents();
        QCOMPARE(m_window->size(), QSize(770, 405));
    }
    // The window manager keeps the user from dragging the frame through these limits.
    QWindow *platformWindow = m_window->windowHandle();
    QVERIFY(platformWindow);
    QCOMPARE(platformWindow->minimumSize(), QSize(770, 405));
    QCOMPARE(platformWindow->maximumSize(), QSize(770, 405));
}

// The reading fields draw their frames from pictures and spare their group box a repaint; on
// screen they must look exactly as line edits drawn by the application's style, after many
// repaints, enabled and greyed.
void TestStartState::readingFieldsLookAsEveryField()
{
    std::unique_ptr<Tervalink> plain = newWindow();
    const auto readings = [](Tervalink &window) {
        Ui::Tervalink *ui = window.form();
        return QList<QLineEdit *>{ui->Battery_l, ui->Kat_l, ui->X_l,  ui->Y_l,
                                  ui->Z_l,       ui->Hz_l,  ui->T1_l, ui->Pressure_l};
    };
    for (QLineEdit *field : readings(*plain)) {
        field->setStyle(nullptr);
        field->setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    for (Tervalink *window : {m_window.get(), plain.get()}) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    // What the window's backing store holds, where the readings are.
    const auto shown = [](Tervalink &window) {
        const QRect area = window.form()->groupBoxReadData->geometry();
        return QGuiApplication::primaryScreen()
            ->grabWindow(window.winId(), area.x(), area.y(), area.width(), area.height())
            .toImage();
    };
    for (const bool enabled : {true, false}) {
        for (int round = 0; round < 20; ++round) {
            for (Tervalink *window : {m_window.get(), plain.get()}) {
                for (QLineEdit *field : readings(*window)) {
                    field->setEnabled(enabled);
                    field->setText(QString::number(round * 1.37 + field->y()));
                }
            }
            QTest::qWait(20);
        }
        const QImage styled = shown(*m_window);
        QVERIFY(!styled.isNull());
        QVERIFY2(styled == shown(*plain), enabled ? "enabled" : "greyed");
    }
}

FORM_TEST_MAIN(TestStartState)
#include "tst_startstate.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The program's look once set up: whatever sets another application font, palette or style
// later, as platform themes do while the program runs, finds the program's own put back, and
// the widgets keep drawing with it.
#include "formtestsupport.h"
#include "look.h"
#include "startup.h"

#include <QFontInfo>
#include <QLabel>
#include <QStyle>
#include <QToolTip>
#include <QtTest>

class TestLook : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void fontPutBack_data();
    void fontPutBack();
    void palettePutBack();
    void stylePutBack();
    void applicationStyleSheetGoes();

private:
    std::unique_ptr<QLabel> m_caption;
};

void TestLook::init()
{
    m_caption = std::make_unique<QLabel>(QStringLiteral("Numer telefonu właściciela"));
    m_caption->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_caption.get()));
}

void TestLook::fontPutBack_data()
{
    QTest::addColumn<bool>("guiOnly");
    QTest::newRow("QApplication::setFont") << false;
    QTest::newRow("QGuiApplication::setFont") << true; // as qt5ct also does
}

void TestLook::fontPutBack()
{
    QFETCH(bool, guiOnly);
    const QFont desktop(QStringLiteral("DejaVu Sans"), 14);
    if (guiOnly)
        QGuiApplication::setFont(desktop);
    else
        QApplication::setFont(desktop);
    QCOMPARE(QApplication::font(), programFont());
    QCOMPARE(QFontInfo(m_caption->font()).family(), QLatin1String(kProgramFamily));
    QCOMPARE(m_caption->font().pixelSize(), kTextPixels);
}

void TestLook::palettePutBack()
{
    QPalette dark(QColor(40, 40, 40));
    dark.setColor(QPalette::Text, Qt::white);
    QApplication::setPalette(dark);
    QVERIFY2(QApplication::palette() == programPalette(), "the dark palette stayed");
    QVERIFY2(m_caption->palette() == programPalette(), "the caption kept the dark palette");
    QVERIFY2(QToolTip::palette() == programPalette(), "tool tips have another palette");
}

void TestLook::stylePutBack()
{
    QApplication::setStyle(QStringLiteral("Windows"));
    QVERIFY2(QTest::qWaitFor(
                 [] { return QApplication::style()->objectName() == programStyleName(); }, 5000),
             qPrintable(QApplication::style()->objectName()));
    QCOMPARE(m_caption->style()->objectName(), programStyleName());
}

// qt5ct sets the user's style sheets for the whole application; its own "fusion-fixes" draws
// the current tab's title in the palette's white.
void TestLook::applicationStyleSheetGoes()
{
    qApp->setStyleSheet(QStringLiteral("QLabel { color: palette(bright-text); }"));
    QVERIFY2(QTest::qWaitFor([] { return qApp->styleSheet().isEmpty(); }, 5000),
             qPrintable(qApp->styleSheet()));
    QCOMPARE(QApplication::style()->objectName(), programStyleName());
    QCOMPARE(m_caption->palette().color(m_caption->foregroundRole()),
             programPalette().color(QPalette::WindowText));
}

int main(int argc, char *argv[])
{
    const std::unique_ptr<QApplication> application = startApplication(argc, argv);
    setUpApplication();
    TestLook test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_look.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Closing the window, through the menu's "Zakończ" and through the window's own close button,
// with and without edited fields that the recorder has not confirmed, connected to the
// emulator and not: when it asks, what the question says, which answers keep the window and
// the edits, and the exact bytes on the wire in every case.
#include "emulatorfixture.h"
#include "linkchecks.h"
#include "modalanswerer.h"
#include "privateruntime.h"
#include "windowdriver.h"

#include <QAction>
#include <QCloseEvent>
#include <QSerialPort>
#include <QWindow>
#include <QtTest>

using namespace windowdriver;

namespace {

// The question names the edited fields, tab by tab, the owner's data last: here the main
// parachute's height of the first configuration and the owner's name.
const QString kQuestion =
    QStringLiteral("Te zmienione pola (różowe) nie zostały zapisane w Kestrologu:\n\n"
                   "Konf 1, Spadochron główny [m]\nImię i Nazwisko właściciela\n\n"
                   "Czy na pewno chcesz zamknąć program bez zapisywania zmian?");
const QString kYes = QStringLiteral("Tak, zamknij bez zapisywania");
const QString kNo = QStringLiteral("Nie, nie zamykaj programu");
const QString kPink = QStringLiteral("background-color: pink");
constexpr int kStayedOpen = 3; // what the test's event loop returns when the window stayed

enum class Route { Menu, WindowButton };
enum class Answer { None, Enter, Escape, No, Yes };

QByteArray shown(QByteArray bytes)
{
    return bytes.replace('\n', "\\n");
}

} // namespace

Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(Answer)

class TestClosing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void close_data();
    void close();

private:
    PrivateRuntimeDir m_runtime;
    std::unique_ptr<EmulatorProcess> m_emulator;
    std::unique_ptr<ModalAnswerer> m_boxes;
    std::unique_ptr<Tervalink> m_window;
};

void TestClosing::init()
{
    QVERIFY2(m_runtime.isValid(), "no runtime directory");
    m_boxes = std::make_unique<ModalAnswerer>();
}

void TestClosing::cleanup()
{
    m_window.reset();
    m_emulator.reset();
    m_boxes.reset();
}

void TestClosing::close_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<Answer>("answer");

    const QPair<const char *, Route> routes[] = {{"Zakończ", Route::Menu},
                                                 {"window's close button", Route::WindowButton}};
    const QPair<const char *, Answer> answers[] = {{"Enter", Answer::Enter},
                                                   {"Escape", Answer::Escape},
                                                   {"No", Answer::No},
                                                   {"Yes", Answer::Yes}};
    for (const auto &route : routes) {
        for (const bool connected : {true, false}) {
            const char *link = connected ? "connected" : "not connected";
            QTest::addRow("%s, %s, nothing edited", route.first, link)
                << route.second << connected << false << Answer::None;
            for (const auto &answer : answers) {
                QTest::addRow("%s, %s, edited, %s", route.first, link, answer.first)
                    << route.second << connected << true << answer.second;
            }
        }
    }
}

void TestClosing::close()
{
    QFETCH(Route, route);
    QFETCH(bool, connected);
    QFETCH(bool, edited);
    QFETCH(Answer, answer);

    m_emulator = std::make_unique<EmulatorProcess>();
    QVERIFY2(m_emulator->start({"--number", QString::number(uniquePortNumber(0))}),
             qPrintable(m_emulator->errorString()));
    m_window = freshWindow();
    QByteArray expected;
    if (connected) {
        connectTo(*m_window, m_emulator->listedName());
        QVERIFY2(m_emulator->waitForTranscript(kStartSequence), shown(m_emulator->transcript()));
        QTRY_COMPARE(linkState, int(RecorderConnected));
        expected = kStartSequence;
    }
    QLineEdit *height = field(*m_window, 8);
    QLineEdit *name = field(*m_window, 39);
    if (edited) {
        retype(height, "250");
        type(name, "Jan");
        QCOMPARE(height->styleSheet(), kPink);
    }

    switch (answer) {
    case Answer::Enter:
        m_boxes->enqueueKey(Qt::Key_Enter);
        break;
    case Answer::Escape:
        m_boxes->enqueueKey(Qt::Key_Escape);
        break;
    case Answer::No:
        m_boxes->enqueueButton(QMessageBox::No);
        break;
    case Answer::Yes:
        m_boxes->enqueueButton(QMessageBox::Yes);
        break;
    case Answer::None:
        break;
    }

    // Closed from inside the application's own loop, as in the program, which ends when the
    // window closes; a window that stays ends the loop with kStayedOpen instead.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { qApp->exit(1); });
    guard.start(10000);
    QTimer::singleShot(0, m_window.get(), [&] {
        if (route == Route::Menu) {
            m_window->form()->actionZako_cz->trigger();
        } else {
            // What the window manager sends when the user clicks the title bar's close button.
            QCloseEvent closeRequest;
            QCoreApplication::sendEvent(m_window->windowHandle(), &closeRequest);
        }
        if (m_window->isVisible())
            qApp->exit(kStayedOpen);
    });
    const int loopResult = qApp->exec();

    const bool closes = !edited || answer == Answer::Yes;
    QCOMPARE(loopResult, closes ? 0 : kStayedOpen);
    QCOMPARE(m_window->isVisible(), !closes);
    if (edited) {
        QCOMPARE(m_boxes->boxes().size(), 1);
        const ModalAnswerer::Box &box = m_boxes->boxes().first();
        QCOMPARE(box.text, kQuestion);
        QCOMPARE(box.icon, QMessageBox::Warning);
        QStringList buttons = box.buttons;
        buttons.sort();
        QCOMPARE(buttons, (QStringList{kNo, kYes}));
        QCOMPARE(box.defaultButton, kNo);
    } else {
        QCOMPARE(m_boxes->boxes().size(), 0);
    }

    if (!closes) {
        // Nothing sent, nothing changed: the edits wait to be saved, the link is as it was.
        QTest::qWait(300);
        QCOMPARE(shown(m_emulator->transcript()), shown(expected));
        QCOMPARE(height->text(), QStringLiteral("250"));
        QCOMPARE(height->styleSheet(), kPink);
        QVERIFY(isEdited(8) && isEdited(39));
        QCOMPARE(linkState, int(connected ? RecorderConnected : NotConnected));
        QCOMPARE(serialPort->isOpen(), connected);
        return;
    }
    // The program destroys its window once the loop has ended: the stop command leaves the
    // computer before the port is closed.
    m_window.reset();
    QVERIFY(!serialPort->isOpen());
    if (connected)
        expected += "ATS0\n";
    QVERIFY2(m_emulator->waitForTranscript(expected), shown(m_emulator->transcript()));
    QTest::qWait(200);
    QCOMPARE(shown(m_emulator->transcript()), shown(expected));
}

QTEST_MAIN(TestClosing)
#include "tst_closing.moc"

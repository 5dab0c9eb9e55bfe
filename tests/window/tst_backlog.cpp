// SPDX-License-Identifier: GPL-3.0-or-later
// A recorder that floods the port with stray lines as fast as the port takes them, while a box
// of the window is open and while a save runs: what waits unread stays bounded, the window
// works through it once the box closes, the lines that follow are still handled in order, and
// a save still finds its echoes and keeps its promise.
#include "linkchecks.h"
#include "modalanswerer.h"
#include "privateruntime.h"
#include "threadrecorder.h"
#include "windowdriver.h"

#include "protocol.h"

#include <QSerialPort>
#include <QTabWidget>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <mutex>

using namespace windowdriver;

namespace {

const QString kSaved = QStringLiteral("Dane zapisane poprawnie.");

// What QSerialPort may hold unread in the window (mainwindow/serialport.cpp).
constexpr qint64 kPortBufferBytes = 64 * 1024;

// The window traces every line a save consumes; a flood would fill the test log with them.
void dropDebugOutput(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg)
        qt_message_output(type, context, message);
}

} // namespace

// A recorder played by a thread (threadrecorder.h) that echoes every write, streams
// measurement lines after "ATS1" until "ATS0", and while flooding is on writes stray lines
// whenever the port takes more, whatever it was asked.
class FloodingRecorder
{
public:
    FloodingRecorder(int number, const QByteArray &identification)
        : m_recorder(number, identification)
    {
        m_recorder.setRule([this](const QByteArray &line) -> QVector<ThreadRecorder::Piece> {
            if (line == "ATS1")
                m_streaming = true;
            else if (line == "ATS0")
                m_streaming = false;
            else if (line.startsWith(kestrolog::kEchoPrefix))
                return {{0, line + '\n'}};
            return {};
        });
        m_recorder.setSource([this](int waiting) { return unasked(waiting); });
    }

    bool isValid() const { return m_recorder.isValid(); }
    QString errorString() const { return m_recorder.errorString(); }
    QString listedName() const { return m_recorder.listedName(); }

    void setFlooding(bool on) { m_flooding = on; }
    // The pressure field of the measurement lines streamed from now on.
    void setPressure(const QByteArray &pressure)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pressure = pressure;
    }
    // Sends a line of its own, behind what is already on its way.
    void sendLine(const QByteArray &line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_extra += line;
    }

    // Every byte the port has taken from the recorder so far.
    qint64 sentBytes() const { return m_recorder.sentBytes(); }
    QByteArray received() const { return m_recorder.received(); }

private:
    // On the recorder's thread, at every turn: what to send behind `waiting` bytes.
    QByteArray unasked(int waiting)
    {
        QByteArray out;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            out += m_extra;
            m_extra.clear();
            if (m_streaming && std::chrono::steady_clock::now() >= m_nextMeasurement) {
                out += "M,85,0,0,24," + m_pressure + ",21.50,88,0,0,0,3.97\n";
                m_nextMeasurement += std::chrono::milliseconds(5);
            }
        }
        if (m_flooding && waiting + out.size() < 4096) {
            for (int i = 0; i < 200; ++i)
                out += "DBG,stray line " + QByteArray::number(++m_strayCount) + '\n';
        }
        return out;
    }

    std::atomic<bool> m_flooding{false};
    std::atomic<bool> m_streaming{false};
    qint64 m_strayCount = 0; // the recorder's thread only
    std::chrono::steady_clock::time_point m_nextMeasurement = std::chrono::steady_clock::now();
    std::mutex m_mutex;
    QByteArray m_pressure = "101325";
    QByteArray m_extra;
    // Last, so that its thread ends before the state above goes.
    ThreadRecorder m_recorder;
};

class TestBacklog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void identificationBoxOpenUnderFlood();
    void saveUnderFlood_data();
    void saveUnderFlood();

private:
    // Samples what waits unread in the window every 10 ms while the test runs.
    void startSampling();

    std::unique_ptr<PrivateRuntimeDir> m_runtime;
    std::unique_ptr<FloodingRecorder> m_recorder;
    std::unique_ptr<Tervalink> m_window;
    std::unique_ptr<ModalAnswerer> m_boxes;
    QTimer m_sampler;
    qint64 m_mostUnreadBytes = 0;
    int m_mostPendingChars = 0;
    qint64 m_sentWhileBoxOpen = 0; // the recorder's count at the last sample with a box open
};

void TestBacklog::initTestCase()
{
    m_runtime = std::make_unique<PrivateRuntimeDir>();
    QVERIFY2(m_runtime->isValid(), "no runtime directory");
    qInstallMessageHandler(dropDebugOutput);
    m_sampler.setInterval(10);
    connect(&m_sampler, &QTimer::timeout, this, [this] {
        m_mostUnreadBytes = qMax(m_mostUnreadBytes, serialPort->bytesAvailable());
        m_mostPendingChars = qMax(m_mostPendingChars, receiveBuffer.pending().size());
        if (m_recorder && QApplication::activeModalWidget())
            m_sentWhileBoxOpen = m_recorder->sentBytes();
    });
}

void TestBacklog::init()
{
    m_boxes = std::make_unique<ModalAnswerer>();
    m_mostUnreadBytes = 0;
    m_mostPendingChars = 0;
}

void TestBacklog::cleanup()
{
    m_sampler.stop();
    m_boxes.reset();
    m_window.reset();
    m_recorder.reset();
}

void TestBacklog::startSampling()
{
    m_mostUnreadBytes = 0;
    m_mostPendingChars = 0;
    m_sampler.start();
}

// The box of a rejected identification stays open for 2 s while the recorder floods: what the
// window holds unread stays within its bound (the recorder can only send as much as the window
// takes), and once the box is closed the window works through the backlog and still handles
// the line that follows it.
void TestBacklog::identificationBoxOpenUnderFlood()
{
    m_recorder = std::make_unique<FloodingRecorder>(uniquePortNumber(), "I,Kestrel,EMU,2.2\n");
    QVERIFY2(m_recorder->isValid(), qPrintable(m_recorder->errorString()));
    m_window = freshWindow();
    m_recorder->setFlooding(true);
    qint64 sentBeforeBox = -1;
    m_boxes->setHoldMs(2000);
    m_boxes->setWhileOpen([&](QMessageBox *) {
        sentBeforeBox = m_recorder->sentBytes();
        startSampling();
    });
    connectTo(*m_window, m_recorder->listedName());
    QVERIFY2(m_boxes->waitForBoxes(1, 10000), "no identification box");
    const qint64 floodedWithBox = m_sentWhileBoxOpen - sentBeforeBox;
    QCOMPARE(m_boxes->boxes().at(0).text, QStringLiteral("Nie rozpoznano Kestrologa."));

    QVERIFY2(m_mostUnreadBytes <= kPortBufferBytes,
             qPrintable(QString("%1 bytes held unread").arg(m_mostUnreadBytes)));
    // Without a bound the window would take in hundreds of megabytes in 2 s.
    QVERIFY2(floodedWithBox < 1024 * 1024,
             qPrintable(QString("%1 bytes taken in while the box was open").arg(floodedWithBox)));

    m_recorder->setFlooding(false);
    m_recorder->sendLine("I,Kestrolog,EMU,2.2\n");
    const auto askedForPage = [&] { return m_recorder->received().endsWith("ATP1\n"); };
    QVERIFY2(QTest::qWaitFor(askedForPage, 10000),
             qPrintable("the identification after the flood was not handled; sent: " +
                        m_recorder->received()));
    QCOMPARE(m_recorder->received(), QByteArray("ATI\nATP1\n"));
    QVERIFY2(m_mostPendingChars <= kestrolog::kMaxLineLength,
             qPrintable(QString("%1 characters pending").arg(m_mostPendingChars)));
    QTRY_COMPARE(statusText(*m_window), QStringLiteral("Polaczono z Kestrologem"));
}

void TestBacklog::saveUnderFlood_data()
{
    QTest::addColumn<int>("holdMs"); // how long the result box stays open
    QTest::newRow("result box answered at once") << 0;
    QTest::newRow("result box open while the flood fills the port") << 2000;
}

// A save while the recorder floods: every echo is found behind the stray lines, the save is
// confirmed, and after the result box (however long it stayed open) the stream that follows
// reaches the readings.
void TestBacklog::saveUnderFlood()
{
    QFETCH(int, holdMs);
    m_recorder = std::make_unique<FloodingRecorder>(uniquePortNumber(), "I,Kestrolog,EMU,2.2\n");
    QVERIFY2(m_recorder->isValid(), qPrintable(m_recorder->errorString()));
    m_window = freshWindow();
    connectTo(*m_window, m_recorder->listedName());
    const auto started = [&] { return m_recorder->received() == kStartSequence; };
    QVERIFY2(QTest::qWaitFor(started, 5000), m_recorder->received().constData());
    QTRY_VERIFY(linkState == RecorderConnected);

    // One field of each kind, each on another tab, with a value its field accepts.
    const QMap<int, QString> values{{8, "350"}, {13, "12"}, {18, "7"}, {23, "25"}};
    QTabWidget *tabs = m_window->form()->tabWidget;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        QLineEdit *line = field(*m_window, it.key());
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->widget(i)->isAncestorOf(line))
                tabs->setCurrentIndex(i);
        }
        retype(line, it.value());
        QVERIFY(isEdited(it.key()));
    }
    const qint64 sentBeforeFlood = m_recorder->sentBytes();
    m_recorder->setFlooding(true);
    QTRY_VERIFY(m_recorder->sentBytes() - sentBeforeFlood > 1024 * 1024);

    m_boxes->setHoldMs(holdMs);
    m_boxes->setWhileOpen([&](QMessageBox *) {
        startSampling();
        m_recorder->setPressure("77777");
    });
    click(m_window->form()->settings_b);
    QVERIFY2(m_boxes->waitForBoxes(1, 20000), "no result box");
    m_recorder->setFlooding(false);
    QCOMPARE(m_boxes->boxes().at(0).text, kSaved);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        QCOMPARE(field(*m_window, it.key())->text(), it.value());
        QVERIFY2(!isEdited(it.key()), qPrintable(QString("address %1 not saved").arg(it.key())));
        const QByteArray command =
            "ATW(" + QByteArray::number(it.key()) + ',' + it.value().toLatin1() + ")\n";
        QVERIFY2(m_recorder->received().contains(command), command.constData());
    }
    QVERIFY2(m_mostUnreadBytes <= kPortBufferBytes,
             qPrintable(QString("%1 bytes held unread").arg(m_mostUnreadBytes)));
    const auto restarted = [&] { return m_recorder->received().endsWith("ATS1\n"); };
    QVERIFY2(QTest::qWaitFor(restarted, 5000), m_recorder->received().constData());
    QTRY_COMPARE_WITH_TIMEOUT(m_window->form()->Pressure_l->text(), QStringLiteral("77777"), 10000);
}

QTEST_MAIN(TestBacklog)
#include "tst_backlog.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The Tervalink window as the program runs it (same window, same translation set-up, same
// event loop), connected to a recorder for a long run: it waits for the start-up scan, picks
// the given port from the list, presses "Połącz" and lets the event loop run for the given
// time while the recorder streams. scripts/soak.sh samples its memory and CPU from outside.
//
// Usage: soak_driver <listed port name, e.g. ttyV0> <seconds> [--box]
// With --box it presses "Zapisz" 5 s after the start and leaves the result box open until 20 s
// before the end, as a user who walked away would: meanwhile the receive path is held and the
// recorder goes on sending whatever it sends unasked. After the box the readings must move
// again.
// Prints one line of progress every 10 s and a summary at the end; exits 1 when the recorder
// was not accepted, the link was lost, (almost) nothing arrived or the readings did not move
// again after the box.
#include "startup.h"
#include "state.h"
#include "tervalink.h"
#include "ui_tervalink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

namespace {

constexpr int kReportIntervalMs = 10000;
constexpr int kConnectTimeoutMs = 5000;
constexpr int kBoxOpensAtMs = 5000;
constexpr int kBoxClosesBeforeEndMs = 20000;

// Whether the result box is open; while it is, the window reads nothing and deliveries are
// not counted (the same unread bytes would be seen again at every announcement).
bool boxOpen = false;

// Bytes and lines the port delivered to the window. Counted before the window's own receive
// slot runs, so each delivery is seen before onDataAvailable reads it all.
qint64 bytesDelivered = 0;
qint64 linesDelivered = 0;

void countDelivery()
{
    if (boxOpen)
        return;
    const QByteArray pending = serialPort->peek(serialPort->bytesAvailable());
    bytesDelivered += pending.size();
    linesDelivered += pending.count('\n');
}

const char *linkStateName()
{
    switch (linkState) {
    case RecorderConnected:
        return "recorder connected";
    case PortConnected:
        return "port connected";
    default:
        return "not connected";
    }
}

void report(const char *when, const QElapsedTimer &clock, Tervalink &window)
{
    const double seconds = clock.elapsed() / 1000.0;
    std::printf("soak_driver %s: %.0f s, %s, %lld bytes, %lld lines received (%.0f lines/s), "
                "X %s, status \"%s\"\n",
                when, seconds, linkStateName(), static_cast<long long>(bytesDelivered),
                static_cast<long long>(linesDelivered),
                seconds > 0 ? linesDelivered / seconds : 0.0,
                qPrintable(window.form()->X_l->text()),
                qPrintable(window.form()->statusBar->currentMessage()));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    const bool withBox = argc == 4 && QByteArray(argv[3]) == "--box";
    if (argc != 3 && !withBox) {
        std::fprintf(stderr, "usage: %s <listed port name> <seconds> [--box]\n", argv[0]);
        return 2;
    }
    const QString portName = QString::fromLocal8Bit(argv[1]);
    const int seconds = QByteArray(argv[2]).toInt();
    if (withBox && seconds * 1000 <= kBoxOpensAtMs + kBoxClosesBeforeEndMs) {
        std::fprintf(stderr, "soak_driver: --box needs more than %d s\n",
                     (kBoxOpensAtMs + kBoxClosesBeforeEndMs) / 1000);
        return 2;
    }

    QApplication application(argc, argv);
    QTranslator translator;
    installTranslation(translator);
    Tervalink window;
    window.show();
    QCoreApplication::processEvents(); // the start-up scan

    QComboBox *ports = window.form()->com_number;
    const int index = ports->findText(portName);
    if (index < 0) {
        std::fprintf(stderr, "soak_driver: %s is not in the port list\n", qPrintable(portName));
        return 1;
    }
    ports->setCurrentIndex(index);
    QObject::connect(serialPort, &QIODevice::readyRead, countDelivery);
    window.form()->polacz->click();

    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(kConnectTimeoutMs, [&window] {
        if (linkState != RecorderConnected) {
            std::fprintf(stderr, "soak_driver: the recorder was not accepted within %d ms\n",
                         kConnectTimeoutMs);
            QCoreApplication::exit(1);
        }
    });
    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout, [&] { report("running", clock, window); });
    progress.start(kReportIntervalMs);
    QTimer::singleShot(seconds * 1000, &application, &QCoreApplication::quit);

    bool boxWasOpen = false;
    int readingsAfterBox = 0;
    if (withBox) {
        QTimer::singleShot(seconds * 1000 - kBoxClosesBeforeEndMs, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Ok)->click();
        });
        QTimer::singleShot(kBoxOpensAtMs, [&] {
            // Runs the save; its result box stays open in here until the timer above.
            QTimer::singleShot(0, [&] {
                boxOpen = boxWasOpen = qobject_cast<QMessageBox *>(
                                           QApplication::activeModalWidget()) != nullptr;
                std::printf("soak_driver: result box %s\n", boxOpen ? "open" : "NOT open");
                std::fflush(stdout);
            });
            window.form()->settings_b->click();
            boxOpen = false;
            report("box closed", clock, window);
            QObject::connect(window.form()->Pressure_l, &QLineEdit::textChanged,
                             [&readingsAfterBox] { ++readingsAfterBox; });
        });
    }

    const int status = application.exec();
    report("finished", clock, window);
    if (status != 0)
        return status;
    if (withBox) {
        std::printf("soak_driver: %d readings shown after the box\n", readingsAfterBox);
        // At 230 lines/s the pressure field changes many times a second.
        if (!boxWasOpen || readingsAfterBox < 10) {
            std::fprintf(stderr, "soak_driver: the box did not open, or the readings did not "
                                 "move again after it\n");
            return 1;
        }
    }
    // Even a quiet recorder sends its identification and both pages, a few hundred bytes.
    if (linkState != RecorderConnected || bytesDelivered < 1000) {
        std::fprintf(stderr, "soak_driver: the link did not stay up or carried almost nothing\n");
        return 1;
    }
    return 0;
}

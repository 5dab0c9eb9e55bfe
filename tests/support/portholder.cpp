// SPDX-License-Identifier: GPL-3.0-or-later
// Another program that has a serial port open: opens the path given with QSerialPort, as any
// Qt program would (lock file included), prints "HELD" and keeps the port until its standard
// input closes. Prints "FAILED <reason>" and exits with 1 when the port does not open.
#include <QCoreApplication>
#include <QSerialPort>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: portholder <port path>\n");
        return 2;
    }
    QSerialPort port(QString::fromLocal8Bit(argv[1]));
    if (!port.open(QIODevice::ReadWrite)) {
        std::printf("FAILED %s\n", qPrintable(port.errorString()));
        return 1;
    }
    std::printf("HELD\n");
    std::fflush(stdout);

    char buffer[64];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno != EINTR))
            break;
    }
    port.close();
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Pushes a few megabytes of measurement lines through line framing and reply classification,
// in chunks the size of one port read, and prints the lines per second against the line rate
// of the link. Then frames a backlog of 8 MB handed over in one read, as the port delivers what
// piled up while a box was open, and prints how long that takes.
#include "linerate.h"
#include "lineframer.h"
#include "replyformat.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <cstdio>

int main()
{
    constexpr int kLines = 100000;
    constexpr int kReadSize = 4095; // what one readyRead delivers at most on a pseudo-terminal

    QByteArray stream;
    for (int i = 0; i < kLines; ++i)
        stream += "M," + QByteArray::number(80 + i % 11) + ",1,-2,24,101325,21.50,88,0,0,0,3.97\n";
    const double bytesPerLine = double(stream.size()) / kLines;

    double best = 0;
    for (int round = 0; round < 5; ++round) {
        kestrolog::LineFramer framer;
        QElapsedTimer clock;
        clock.start();
        int measurements = 0;
        for (int offset = 0; offset < stream.size(); offset += kReadSize) {
            framer.append(stream.constData() + offset, qMin<qint64>(kReadSize, stream.size() - offset));
            QString line;
            while (framer.takeLine(&line)) {
                if (kestrolog::classify(kestrolog::splitFields(line)) ==
                    kestrolog::ReplyKind::Measurement)
                    ++measurements;
            }
        }
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (measurements != kLines) {
            std::fprintf(stderr, "framing lost lines: %d of %d\n", measurements, kLines);
            return 1;
        }
        best = qMax(best, kLines / seconds);
    }

    const double linkRate = linkLinesPerSecond(bytesPerLine);
    std::printf("framing + classification: %.0f lines/s (best of 5 rounds, %d lines, %.1f MB)\n",
                best, kLines, stream.size() / 1e6);
    std::printf("link line rate at 115200 baud: %.0f lines/s (%.1f bytes per line)\n", linkRate,
                bytesPerLine);
    std::printf("ratio: %.0fx the link's line rate (target: at least 1000x)\n", best / linkRate);

    constexpr int kBacklogBytes = 8 * 1000 * 1000;
    QByteArray backlog;
    backlog.reserve(kBacklogBytes + stream.size());
    while (backlog.size() < kBacklogBytes)
        backlog += stream;
    backlog.truncate(backlog.lastIndexOf('\n', kBacklogBytes - 1) + 1);
    const int backlogLines = backlog.count('\n');
    double fastest = 0;
    for (int round = 0; round < 3; ++round) {
        kestrolog::LineFramer framer;
        QElapsedTimer clock;
        clock.start();
        framer.append(backlog);
        int lines = 0;
        QString line;
        while (framer.takeLine(&line))
            ++lines;
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (lines != backlogLines) {
            std::fprintf(stderr, "backlog framing lost lines: %d of %d\n", lines, backlogLines);
            return 1;
        }
        fastest = round == 0 ? seconds : qMin(fastest, seconds);
    }
    std::printf("backlog of %.1f MB (%d lines) in one read: framed in %.3f s (best of 3), "
                "%.0f MB/s\n",
                backlog.size() / 1e6, backlogLines, fastest, backlog.size() / 1e6 / fastest);
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Formats write commands from arbitrary addresses and values and checks the rules a save relies
// on: a command fits the 50-byte command buffer with its line feed or is not made at all (a cut
// command would run into the next one on the recorder's side), and the recorder's echo of a
// command confirms that command and no other.
//
// Input layout: byte 0 picks the buffer size (0 to 63 bytes, exactly that much is allocated so
// that a write past it is caught), bytes 1 to 4 the address, the rest is the value.
#include "protocol.h"
#include "replyformat.h"
#include "writecommand.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace kestrolog;

namespace {

[[noreturn]] void fail(const char *what, int address, const QByteArray &value)
{
    std::fprintf(stderr, "fuzz_echo: %s\n  address %d, value (%d bytes, hex): %s\n", what, address,
                 int(value.size()), value.toHex().constData());
    std::abort();
}

QByteArray referenceCommand(int address, const QByteArray &value)
{
    return "ATW(" + QByteArray::number(address) + ',' + value + ")\n";
}

// A value as the option and owner fields can hold it: printable ASCII, blanks never two in a
// row. Only for such values does the echo equal the simplified command character for character.
bool isFieldLike(const QByteArray &value)
{
    for (int i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        if (c < 0x20 || c > 0x7e)
            return false;
        if (c == ' ' && i > 0 && value.at(i - 1) == ' ')
            return false;
    }
    return true;
}

// The recorder repeats a command without its line feed; the program reads that as UTF-8.
QString echoOf(const QByteArray &command)
{
    return QString::fromUtf8(command.left(command.size() - 1));
}

// Formats into a buffer of exactly `size` bytes and checks the outcome against the reference.
void checkFormatting(int size, int address, const QByteArray &value)
{
    std::unique_ptr<char[]> buffer(new char[size > 0 ? size : 1]);
    if (size > 0)
        std::memset(buffer.get(), 'x', size_t(size));
    const int length = formatWriteCommand(buffer.get(), size, address, value);

    const QByteArray reference = referenceCommand(address, value);
    const bool fits = reference.size() < size && !value.contains('\0');
    if (fits) {
        if (length != reference.size() ||
            std::memcmp(buffer.get(), reference.constData(), size_t(length)) != 0 ||
            buffer[length] != '\0')
            fail("a command that fits was not formatted exactly", address, value);
    } else {
        if (length != -1)
            fail("a command that does not fit whole was formatted (cut)", address, value);
        if (size > 0 && buffer[0] != '\0')
            fail("a refused command left text in the buffer", address, value);
    }
}

void checkEcho(int address, const QByteArray &value)
{
    char buffer[kCommandBufferSize];
    const int length = formatWriteCommand(buffer, sizeof buffer, address, value);
    if (length < 0)
        return;
    if (length > kCommandBufferSize - 1 || buffer[length - 1] != '\n' ||
        int(std::strlen(buffer)) != length)
        fail("a formatted command breaks the 49-byte, line-feed-ended form", address, value);

    const QByteArray command(buffer, length);
    const QString expected = expectedEcho(QString::fromLatin1(command));
    if (expected.contains(QLatin1Char('\n')))
        fail("the expected echo holds a line feed", address, value);

    const QString echo = QString::fromLatin1(command.left(length - 1));
    if (confirmsWrite(echo, expected) != (echo == echo.simplified()))
        fail("the echo rule is not 'equal to the simplified command'", address, value);
    if (!isFieldLike(value))
        return;

    if (!confirmsWrite(echoOf(command), expected))
        fail("the recorder's echo does not confirm its command", address, value);
    if (confirmsWrite(echoOf(command) + QLatin1Char('\r'), expected))
        fail("an echo with a carriage return confirms", address, value);
    if (confirmsWrite(echoOf(command) + QLatin1Char(' '), expected))
        fail("an echo with a trailing blank confirms", address, value);

    // The echo of another command must never count as this one's confirmation.
    const QByteArray shorter = value.left(value.size() - 1);
    if (!value.isEmpty() && confirmsWrite(echoOf(referenceCommand(address, shorter)), expected))
        fail("the echo of a shortened value confirms", address, value);
    if (address < INT32_MAX &&
        confirmsWrite(echoOf(referenceCommand(address + 1, value)), expected))
        fail("the echo for another address confirms", address, value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 5)
        return 0;
    const int bufferSize = data[0] % 64;
    int32_t address;
    std::memcpy(&address, data + 1, sizeof address);
    const QByteArray value(reinterpret_cast<const char *>(data + 5), int(size - 5));

    checkFormatting(bufferSize, address, value);
    checkFormatting(kCommandBufferSize, address, value);
    checkEcho(address, value);
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "parameterstore.h"

#include "wholefile.h"

#include "protocol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace emulator {

// File format: one line per address, "<address>,<value>". A value never holds a line feed,
// because a write command ends at the first one, so the rest of the line after the first
// comma is the value byte for byte.

ParameterStore::ParameterStore()
{
    for (const kestrolog::Parameter &p : kestrolog::parameters())
        m_values.insert(p.address, p.startText ? QByteArray(p.startText) : QByteArray());
    m_values.insert(5, QByteArray::number(kCountsPerG));
    m_values.insert(6, QByteArray::number(kCountsPerGHigh));
}

QByteArray ParameterStore::value(int address) const
{
    return m_values.value(address);
}

QByteArray ParameterStore::page(kestrolog::Page which) const
{
    const bool first = which == kestrolog::Page::First;
    QVector<QByteArray> fields(first ? kestrolog::kFirstPageFields : kestrolog::kSecondPageFields);
    fields[0] = first ? kestrolog::kTagFirstPage : kestrolog::kTagSecondPage;
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        if (p.page == which)
            fields[p.position] = value(p.address);
    }
    QByteArray text = fields[0];
    for (int i = 1; i < fields.size(); ++i)
        text += kestrolog::kFieldSeparator + fields[i];
    return text;
}

bool ParameterStore::setValue(int address, const QByteArray &value, QString *error)
{
    m_values.insert(address, value);
    QString ignored;
    return m_path.isEmpty() || save(error ? error : &ignored);
}

bool ParameterStore::useFile(const QString &path, QString *error)
{
    // Every save writes a new file beside the old one and renames it, so the folder itself must
    // be there and writable.
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir()) {
        *error = QStringLiteral("the folder of the store %1 does not exist").arg(path);
        return false;
    }
    if (!folder.isWritable()) {
        *error = QStringLiteral("the folder of the store %1 cannot be written").arg(path);
        return false;
    }
    m_path = path;
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    int lineNumber = 0;
    for (const QByteArray &line : lines) {
        ++lineNumber;
        if (line.isEmpty())
            continue;
        const int comma = line.indexOf(',');
        bool ok = false;
        const int address = comma > 0 ? line.left(comma).toInt(&ok) : -1;
        if (!ok || address < 0) {
            *error =
                QStringLiteral("%1:%2: not an \"address,value\" line").arg(path).arg(lineNumber);
            return false;
        }
        m_values.insert(address, line.mid(comma + 1));
    }
    return true;
}

bool ParameterStore::save(QString *error) const
{
    QByteArray text;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        text += QByteArray::number(it.key()) + ',' + it.value() + '\n';
    QString problem;
    if (!files::writeWhole(m_path, text, &problem)) {
        *error = QStringLiteral("cannot write %1: %2").arg(m_path, problem);
        return false;
    }
    return true;
}

} // namespace emulator

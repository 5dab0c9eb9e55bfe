// SPDX-License-Identifier: GPL-3.0-or-later
// What the windows beside the form see of the main window and may do to it: the recorder's
// values as this connection's pages carried them, what the fields show, and values put into the
// fields as edits. Everything else stays inside the window.
#include "tervalink.h"

#include "parametermap.h"
#include "state.h"

#include <QLineEdit>

bool Tervalink::recorderValuesKnown() const
{
    return linkState == RecorderConnected && connectedRecorder.valuesKnown();
}

QString Tervalink::recorderValue(int address) const
{
    const kestrolog::Parameter *p = kestrolog::parameterAt(address);
    if (!p || !recorderValuesKnown())
        return QString();
    return connectedRecorder.pages.value(*p);
}

QString Tervalink::recorderFirmware() const
{
    return recorderValuesKnown() ? firmwareVersion : QString();
}

QString Tervalink::fieldValue(int address) const
{
    const QLineEdit *field = fieldOf(address);
    return field ? field->text() : QString();
}

bool Tervalink::isFieldEdited(int address) const
{
    return fieldOf(address) && fieldEditedAt(address);
}

void Tervalink::loadIntoFields(const QMap<int, QString> &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const kestrolog::Parameter *p = kestrolog::parameterAt(it.key());
        QLineEdit *field = fieldOf(it.key());
        if (!p || !field || !kestrolog::isWritable(*p))
            continue;
        field->setText(it.value());
        if (it.value() == recorderValue(it.key()))
            markSaved(it.key());
        else
            markEdited(it.key());
    }
}

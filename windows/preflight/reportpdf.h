// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checkreport.h"

#include <QByteArray>

// The report of a pre-flight check as a PDF of one A4 page (Qt's own PDF writer): the content of
// its plain-text twin (checkreport.h), laid out in tables, its type made smaller until it fits.
QByteArray reportPdf(const preflight::Report &report);

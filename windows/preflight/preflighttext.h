// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>

// The texts of the check window are looked up, as all of the program's, under the translator's
// context "Tervalink": PreflightText::tr("...").
struct PreflightText
{
    Q_DECLARE_TR_FUNCTIONS(Tervalink)
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checkrules.h"

// The colour of an item's state in the check window and in its report: green and red as the
// recorder's indicator shows a link, grey for what is not known; each with white text at a
// contrast above 4.5:1.
inline const char *statusColour(preflight::Status status)
{
    switch (status) {
    case preflight::Status::Go:
        return "#1a7f37";
    case preflight::Status::NoGo:
        return "#c62828";
    case preflight::Status::Unknown:
        break;
    }
    return "#5f6b76";
}

#include "parametermap.h"

#include <algorithm>

namespace kestrolog {
namespace {

constexpr char kCorrection[] = "^\\-?[0-9]{1,3}$";
constexpr char kMainHeight[] = "^[1-9][0-9]{1,2}$";
constexpr char kDelay[] = "^[0-9]{1,2}$";
constexpr char kPadHeight[] = "^[1-9]{1,1}$";
constexpr char kDescentSpeed[] = "^?[0-9]{1,3}$";
constexpr char kSerialNumber[] = "^[0-9]{1,5}$";
constexpr char kOwnerPhonePrefix[] = "^([0-9]| |_|\\-|\\+){0,";
constexpr char kOwnerNamePrefix[] = "^([A-Z]|[a-z]| |_|\\.|-){0,";

const Page P1 = Page::First;
const Page P2 = Page::Second;
const Writer Save = Writer::OptionsSave;

// clang-format off
const QVector<Parameter> kParameters = {
//  addr  name                            page  pos  field                             pattern            max  start    writer                disabled  order  step
    {1,    "A_0_g",                        P1,   1,   "A_0_g_l",                        kCorrection,       0,   "0",     Save,                 true,     1,     1},
    {2,    "Y_0_g",                        P1,   2,   "Y_0_g_l",                        kCorrection,       0,   "0",     Save,                 true,     2,     1},
    {3,    "Z_0_g",                        P1,   3,   "Z_0_g_l",                        kCorrection,       0,   "0",     Save,                 true,     3,     2},
    {4,    "Ha_0_g",                       P1,   4,   "Ha_0_g_l",                       kCorrection,       0,   "0",     Save,                 true,     4,     3},
    {5,    "countsPerG",                   P1,   5,   nullptr,                          nullptr,           0,   nullptr, Writer::ReadOnly,     false,    0,     -1},
    {6,    "countsPerGHigh",               P1,   6,   nullptr,                          nullptr,           0,   nullptr, Writer::ReadOnly,     false,    0,     -1},
    {7,    "T1_offset",                    P1,   7,   "T1_offset_l",                    kCorrection,       0,   "0",     Save,                 true,     5,     4},
    {8,    "main_para_h1",                 P1,   8,   "main_para_h1_l",                 kMainHeight,       0,   "200",   Save,                 false,    10,    9},
    {9,    "main_para_h2",                 P1,   9,   "main_para_h2_l",                 kMainHeight,       0,   "200",   Save,                 false,    11,    10},
    {10,   "main_para_h3",                 P1,   10,  "main_para_h3_l",                 kMainHeight,       0,   "200",   Save,                 false,    12,    11},
    {11,   "main_para_h4",                 P1,   11,  "main_para_h4_l",                 kMainHeight,       0,   "200",   Save,                 false,    13,    12},
    {12,   "second_engine_delay_trigger1", P1,   12,  "second_engine_delay_trigger1_l", kDelay,            0,   "0",     Save,                 false,    6,     5},
    {13,   "second_engine_delay_trigger2", P1,   13,  "second_engine_delay_trigger2_l", kDelay,            0,   "0",     Save,                 false,    7,     6},
    {14,   "second_engine_delay_trigger3", P1,   14,  "second_engine_delay_trigger3_l", kDelay,            0,   "0",     Save,                 false,    8,     7},
    {15,   "second_engine_delay_trigger4", P1,   15,  "second_engine_delay_trigger4_l", kDelay,            0,   "0",     Save,                 false,    9,     8},
    {16,   "launchpad_height1",            P1,   16,  "launchpad_height1_l",            kPadHeight,        0,   "1",     Save,                 false,    14,    13},
    {17,   "launchpad_height2",            P1,   17,  "launchpad_height2_l",            kPadHeight,        0,   "1",     Save,                 false,    15,    14},
    {18,   "launchpad_height3",            P1,   18,  "launchpad_height3_l",            kPadHeight,        0,   "1",     Save,                 false,    16,    15},
    {19,   "launchpad_height4",            P1,   19,  "launchpad_height4_l",            kPadHeight,        0,   "1",     Save,                 false,    17,    16},
    {20,   "para_fail_detect1",            P2,   1,   "Para_fail_detect1_l",            kDescentSpeed,     0,   "1",     Save,                 false,    18,    -1},
    {21,   "para_fail_detect2",            P2,   2,   "Para_fail_detect2_l",            kDescentSpeed,     0,   "1",     Save,                 false,    19,    -1},
    {22,   "para_fail_detect3",            P2,   3,   "Para_fail_detect3_l",            kDescentSpeed,     0,   "1",     Save,                 false,    20,    -1},
    {23,   "para_fail_detect4",            P2,   4,   "Para_fail_detect4_l",            kDescentSpeed,     0,   "1",     Save,                 false,    21,    -1},
    {28,   "serial_number",                P2,   5,   "serial_number_l",                kSerialNumber,     0,   "0",     Writer::SerialNumber, true,     0,     -1},
    {29,   "owner_phone",                  P2,   6,   "owner_phone_l",                  kOwnerPhonePrefix, 20,  nullptr, Writer::OwnerPhone,   false,    0,     -1},
    {39,   "owner_name",                   P2,   7,   "owner_name_l",                   kOwnerNamePrefix,  30,  nullptr, Writer::OwnerName,    false,    0,     -1},
};
// clang-format on

} // namespace

const QVector<Parameter> &parameters()
{
    return kParameters;
}

const Parameter *parameterAt(int address)
{
    for (const Parameter &p : kParameters) {
        if (p.address == address)
            return &p;
    }
    return nullptr;
}

int parameterIndex(const Parameter &parameter)
{
    return int(&parameter - kParameters.constData());
}

const QVector<const Parameter *> &optionsSaveOrder()
{
    static const QVector<const Parameter *> order = [] {
        QVector<const Parameter *> rows;
        for (const Parameter &p : kParameters) {
            if (p.saveOrder > 0)
                rows.append(&p);
        }
        std::sort(rows.begin(), rows.end(), [](const Parameter *a, const Parameter *b) {
            return a->saveOrder < b->saveOrder;
        });
        return rows;
    }();
    return order;
}

QString validatorPattern(const Parameter &parameter)
{
    if (parameter.maxLength > 0)
        return QString::fromLatin1(parameter.pattern) +
               QStringLiteral("%1").arg(parameter.maxLength) + QStringLiteral("}$");
    return QString::fromLatin1(parameter.pattern);
}

} // namespace kestrolog

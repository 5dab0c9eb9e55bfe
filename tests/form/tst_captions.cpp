// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption, title, tab text and tool tip of the form as the user sees it without a
// translation: the Polish source texts, exactly, with their line breaks and Polish letters.
// This test pins the form: whoever edits a text in ui/tervalink.ui edits it here too.
#include "formtestsupport.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// caption_data() uses these values as indexes into its array of kind names, so the order here and
// the order there must stay the same: Text is 0, Title 1, ToolTip 2 and TabText 3.
enum class Kind { Text, Title, ToolTip, TabText };

// One text of one object. An object with several texts has a row for each kind: owner_name_b
// appears once with Text and once with ToolTip. The pointers refer to string literals, so copying
// a row is cheap and nothing has to be freed.
struct Caption
{
    // The Qt object name, matched exactly and read as Latin-1, unlike the text below.
    const char *object;
    Kind kind;
    const char *text; // UTF-8
};

// The table is built on the first call and stays constant afterwards. That lets caption_data()
// hand out plain indexes which caption() later resolves against the same rows.
const QVector<Caption> &captions()
{
    static const QVector<Caption> table = [] {
        // The rows written out here are those that occur once. The four option pages repeat the
        // same texts, so their rows are appended by the loop further down, which is why the vector
        // is not const yet.
        QVector<Caption> t = {
            {"menuPlik", Kind::Title, "Plik"},
            {"actionZako_cz", Kind::Text, "Zakończ"},
            {"menuPomoc", Kind::Title, "Pomoc"},
            {"actionPomoc", Kind::Text, "Pomoc"},
            {"actionO_programie", Kind::Text, "O programie"},

            {"Sekundy_4", Kind::Text, "Numer seryjny"},
            {"serial_number_l", Kind::ToolTip, "Numer seryjny Kestrologa"},
            {"serial_number_b", Kind::Text, "Zapisz"},
            {"groupBoxOwner", Kind::Title, "Dane właściciela"},
            {"Sekundy_2", Kind::Text, "Imię i Nazwisko właściciela"},
            {"owner_name_l", Kind::ToolTip,
             "Imię i nazwisko właściciela rakiety zapisywane\njest w każdym pliku z pomiarami na "
             "karcie SD,\nprzydatne w przypadku zgubienia rakiety"},
            {"owner_name_b", Kind::Text, "Zapisz"},
            {"owner_name_b", Kind::ToolTip, "Zapis zmian w imieniu i nazwisku właściciela rakiety"},
            {"Sekundy_3", Kind::Text, "Numer telefonu właściciela"},
            {"owner_phone_l", Kind::ToolTip,
             "Numer telefonu właściciela rakiety zapisywane\njest w każdym pliku z pomiarami na "
             "karcie SD,\nprzydatne w przypadku zgubienia rakiety"},
            {"owner_phone_b", Kind::Text, "Zapisz"},
            {"owner_phone_b", Kind::ToolTip, "Zapis zmian w numerze telefonu właściciela rakiety"},

            {"groupBoxReadData", Kind::Title, "Dane odczytane"},
            {"Sekundy_5", Kind::Text, "Bateria"},
            {"Battery_l", Kind::ToolTip,
             "Napięcie na baterii\n(standardowe ogniwo litowo-polimerowe\npowinno mieć napięcie w "
             "zakresie 3,6-4,2 V)"},
            {"Sekundy_40", Kind::Text, "V"},
            {"Sekundy_22", Kind::Text, "Kąt"},
            {"Kat_l", Kind::ToolTip,
             "Kąt, pod którym Kestrolog jest ustawiony do poziomu,\npowinien być na poziomie 88-89 "
             "stopni\ngdy Kestrolog ustawiony jest pionowo"},
            {"Sekundy_33", Kind::Text, "\u00ba"},
            {"Sekundy_23", Kind::Text, "X"},
            {"X_l", Kind::ToolTip,
             "Aktualnie mierzone przyspieszenie w osi X,\npowinno wynosić 1 g, gdy\nKestrolog jest "
             "ustawiony pionowo"},
            {"Sekundy_34", Kind::Text, "g"},
            {"Sekundy_24", Kind::Text, "Y"},
            {"Y_l", Kind::ToolTip,
             "Aktualnie mierzone przyspieszenie w osi Y,\npowinno wynosić 0 g,\ngdy Kestrolog jest "
             "ustawiony pionowo"},
            {"Sekundy_35", Kind::Text, "g"},
            {"Sekundy_25", Kind::Text, "Z"},
            {"Z_l", Kind::ToolTip,
             "Aktualnie mierzone przyspieszenie w osi Z,\npowinno wynosić 0 g,\ngdy Kestrolog jest "
             "ustawiony pionowo"},
            {"Sekundy_36", Kind::Text, "g"},
            {"Sekundy_26", Kind::Text, "Ha"},
            {"Hz_l", Kind::ToolTip,
             "Aktualnie mierzone przyspieszenie w osi X\nakcelerometru mierzącego wysokie "
             "przyspieszenia,\npowinno wynosić 1 g, gdy\nKestrolog jest ustawiony pionowo"},
            {"Sekundy_37", Kind::Text, "g"},
            {"Sekundy_27", Kind::Text, "Temp"},
            {"T1_l", Kind::ToolTip, "Aktualnie mierzona temperatura"},
            {"Sekundy_38", Kind::Text, "\u00baC"},
            {"Sekundy_28", Kind::Text, "Ciśnienie"},
            {"Pressure_l", Kind::ToolTip, "Aktualnie mierzone ciśnienie"},
            {"Sekundy_39", Kind::Text, "Pa"},

            {"groupBoxOptions", Kind::Title, "Opcje"},
            {"Sekundy_13", Kind::Text, "A_0_g"},
            {"A_0_g_l", Kind::ToolTip,
             "Dana konfiguracyjna\n- korekcja wskazań akcelerometru w osi X"},
            {"Sekundy_15", Kind::Text, "Y_0_g"},
            {"Y_0_g_l", Kind::ToolTip,
             "Dana konfiguracyjna\n- korekcja wskazań akcelerometru w osi Y"},
            {"Sekundy_16", Kind::Text, "Z_0_g"},
            {"Z_0_g_l", Kind::ToolTip,
             "Dana konfiguracyjna\n- korekcja wskazań akcelerometru w osi Z"},
            {"Sekundy_17", Kind::Text, "Ha_0_g"},
            {"Ha_0_g_l", Kind::ToolTip,
             "Dana konfiguracyjna\n- korekcja wskazań akcelerometru\nmierzącego wysokie "
             "przyspieszenia"},
            {"Sekundy_21", Kind::Text, "T offset"},
            {"T1_offset_l", Kind::ToolTip,
             "Dana konfiguracyjna\n- korekcja wskazań czujnika temperatury"},
            {"settings_b", Kind::Text, "Zapisz"},
            {"settings_b", Kind::ToolTip, "Zapisz zmiany opcji"},
            {"tab", Kind::TabText, "Konf 1"},
            {"tab_2", Kind::TabText, "Konf 2"},
            {"tab_3", Kind::TabText, "Konf 3"},
            {"tab_4", Kind::TabText, "Konf 4"},

            {"groupBoxFuse", Kind::Title, "Zapalniki"},
            {"fuse_para1_l", Kind::Text, "Spadochron-pilot"},
            {"fuse_para1_l", Kind::ToolTip,
             "Zapalnik od spadochronu-pilota\noznaczony na Kestrologze jako PAR1"},
            {"fuse_para1_g", Kind::ToolTip,
             "Zapalnik od spadochronu-pilota\noznaczony na Kestrologze jako PAR1"},
            {"fuse_para1_b", Kind::Text, "Odpal"},
            {"fuse_para1_b", Kind::ToolTip, "Wyzwolenie zapalnika od spadochronu-pilota"},
            {"fuse_para2_l", Kind::Text, "Spadochron główny"},
            {"fuse_para2_l", Kind::ToolTip,
             "Zapalnik od głównego spadochronu\noznaczony na Kestrologze jako PAR2"},
            {"fuse_para2_g", Kind::ToolTip,
             "Zapalnik od głównego spadochronu\noznaczony na Kestrologze jako PAR2"},
            {"fuse_para2_b", Kind::Text, "Odpal"},
            {"fuse_para2_b", Kind::ToolTip, "Wyzwolenie zapalnika od spadochronu głównego"},
            {"fuse_stage2_l", Kind::Text, "Drugi stopień rakiety"},
            {"fuse_stage2_l", Kind::ToolTip,
             "Zapalnik od drugiego stopnia rakiety\noznaczony na Kestrologze jako STG2"},
            {"fuse_stage2_g", Kind::ToolTip,
             "Zapalnik od drugiego stopnia rakiety\noznaczony na Kestrologze jako STG2"},
            {"fuse_stage2_b", Kind::Text, "Odpal"},
            {"fuse_stage2_b", Kind::ToolTip,
             "Wyzwolenie zapalnika wyzwalającego drugi stopień rakiety"},
            {"fuse_all_b", Kind::Text, "Odpal wszystkie po kolei"},
            {"fuse_all_b", Kind::ToolTip, "Wyzwolenie wszystkich zapalników po kolei"},

            {"groupBoxComPort", Kind::Title, "Port"},
            {"Sekundy_30", Kind::Text, "Przeskanuj ponownie"},
            {"rescan", Kind::Text, "Przeskanuj"},
            {"rescan", Kind::ToolTip, "Ponowne przeskanowanie\nwszystkich portów w komputerze"},
            {"Sekundy_29", Kind::Text, "Numer portu"},
            {"com_number", Kind::ToolTip, "Numer portu, z którym ma\nzostać połączony Tervalink"},
            {"polacz", Kind::Text, "Połącz"},
            {"polacz", Kind::ToolTip, "Połączenie z aktualnie wybranym portem"},
            {"connected_l", Kind::Text,
             "<html><head/><body><p align=\"center\"><span style=\" color:#000000;\">NIE "
             "POŁĄCZONY</span></p></body></html>"},
        };
        // Names of the labels beside the option fields, one row per tab page. The columns are main
        // parachute height, launch pad height, second stage delay and greatest descent speed. The
        // Sekundy numbers follow no rule from page to page (the last column runs 14, 18, 31, 42),
        // so they are listed and not computed.
        const char *pages[][4] = {
            {"Sekundy_11", "Sekundy_12", "second_engine_delay_trigger1_qlabel", "Sekundy_14"},
            {"Sekundy_19", "Sekundy_20", "second_engine_delay_trigger2_qlabel", "Sekundy_18"},
            {"Sekundy_32", "Sekundy_41", "second_engine_delay_trigger3_qlabel", "Sekundy_31"},
            {"Sekundy_43", "Sekundy_44", "second_engine_delay_trigger4_qlabel", "Sekundy_42"}};
        // The fields those labels belong to, with the same page order and the same column order as
        // above. Swapping two columns in just one of the arrays would pair a label's text with
        // another field's tool tip.
        const char *fields[][4] = {{"main_para_h1_l", "launchpad_height1_l",
                                    "second_engine_delay_trigger1_l", "Para_fail_detect1_l"},
                                   {"main_para_h2_l", "launchpad_height2_l",
                                    "second_engine_delay_trigger2_l", "Para_fail_detect2_l"},
                                   {"main_para_h3_l", "launchpad_height3_l",
                                    "second_engine_delay_trigger3_l", "Para_fail_detect3_l"},
                                   {"main_para_h4_l", "launchpad_height4_l",
                                    "second_engine_delay_trigger4_l", "Para_fail_detect4_l"}};
        // Each page adds eight rows, a label text and a field tool tip for each of four options,
        // 32 in all. With p = 2, for example, column 1 expects the launch pad caption on
        // Sekundy_41 and its tool tip on launchpad_height3_l.
        for (int p = 0; p < 4; ++p) {
            t.append({pages[p][0], Kind::Text, "Spadochron główny [m]"});
            t.append({fields[p][0], Kind::ToolTip,
                      "Wysokość, na której powinien zostać\nwyzwolony spadochron główny"});
            t.append({pages[p][1], Kind::Text, "Wysokość wyrzutni [m]"});
            t.append({fields[p][1], Kind::ToolTip, "Wysokość wyrzutni"});
            t.append({pages[p][2], Kind::Text, "Opóźnienie zapalnika drugiego stopnia [s]"});
            t.append({fields[p][2], Kind::ToolTip,
                      "Opóźnienie pomiędzy wykryciem końca\npracy silnika pierwszego stopnia "
                      "a\nodpaleniem silnika drugiego stopnia"});
            t.append({pages[p][3], Kind::Text, "Maksymalna prędkość opadania rakiety [m/s]"});
            t.append({fields[p][3], Kind::ToolTip,
                      "Prędkość opadania rakiety, powyżej której\nnastąpi awaryjne wyzwolenie "
                      "spadochronu\ngłównego (0 - wyłączenie algorytmu)"});
        }
        return t;
    }();
    return table;
}

// The buttons that need the recorder, which say beneath their own tool tips, after a blank line,
// why they cannot act yet (tests/window/tst_replies.cpp): not connected, here.
bool saysWhyNot(const QObject *object)
{
    // A button that shows such a reason but is left out here would have its whole tool tip
    // compared, and its row would fail. The rescan and polacz buttons are not listed, so their
    // tool tips must match in full.
    static const QStringList buttons = {"settings_b",   "owner_name_b", "owner_phone_b",
                                        "fuse_para1_b", "fuse_para2_b", "fuse_stage2_b",
                                        "fuse_all_b"};
    return buttons.contains(object->objectName());
}

// Reads back from the live window the text that a table row describes. Trouble is reported through
// the returned string, so the comparison in caption() fails with a readable value.
QString shown(Tervalink &window, const Caption &caption)
{
    // The search covers all descendants and asks for QObject, because the table also names menu
    // actions, which are not widgets.
    QObject *object = window.findChild<QObject *>(QLatin1String(caption.object));
    // A renamed or removed object ends up here: the row then fails showing the name that was
    // looked for, and no null pointer is used below.
    if (!object)
        return QStringLiteral("<no object %1>").arg(QLatin1String(caption.object));
    switch (caption.kind) {
    // Reading the property by name serves labels, buttons and actions alike without a cast. An
    // object lacking the property yields an empty string, which matches no row, since no expected
    // text is empty.
    case Kind::Text:
        return object->property("text").toString();
    // Menus and group boxes both have a property of this name.
    case Kind::Title:
        return object->property("title").toString();
    case Kind::ToolTip: {
        const QString tip = object->property("toolTip").toString();
        // Keeps what stands before the first blank line. Single line breaks survive: "A\nB\n\nC"
        // gives "A\nB", and a tip without a blank line comes back whole. The listed buttons' own
        // tips must therefore contain no blank line.
        return saysWhyNot(object) ? tip.section(QStringLiteral("\n\n"), 0, 0) : tip;
    }
    // The title of a tab belongs to the tab widget and not to the page, so the page is first
    // turned into its index. An object that is not a page gives index -1 and an empty text, and
    // the row fails.
    case Kind::TabText: {
        QTabWidget *tabs = window.form()->tabWidget;
        return tabs->tabText(tabs->indexOf(qobject_cast<QWidget *>(object)));
    }
    }
    // Reached just for a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestCaptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void caption_data();
    void caption();
    void noOtherToolTips();
    void everyCaptionSet();
    void unitsUseTheOrdinalIndicator();

private:
    // One window serves all the tests here. They only read from it, so their order does not
    // matter; a test that changed a text would have to put it back.
    std::unique_ptr<Tervalink> m_window;
};

void TestCaptions::initTestCase()
{
    m_window = newWindowAfterScan();
    // When this fails, Qt Test does not run the test functions, so they can use m_window without
    // checking it for null.
    QVERIFY2(m_window, "the start-up scan did not end");
}

void TestCaptions::cleanupTestCase()
{
    m_window.reset();
}

void TestCaptions::caption_data()
{
    // The row carries an index and not the Caption itself, which would have to be registered as a
    // meta type first.
    QTest::addColumn<int>("index");
    // In the order of Kind.
    const char *kinds[] = {"text", "title", "tool tip", "tab text"};
    for (int i = 0; i < captions().size(); ++i) {
        const Caption &c = captions().at(i);
        // The kind is part of the row's name to keep an object's rows apart, as in "owner_name_b
        // text" and "owner_name_b tool tip".
        QTest::addRow("%s %s", c.object, kinds[int(c.kind)]) << i;
    }
}

void TestCaptions::caption()
{
    QFETCH(int, index);
    const Caption &c = captions().at(index);
    // The match is exact, so a changed space, line break or letter fails the row.
    QCOMPARE(shown(*m_window, c), QString::fromUtf8(c.text));
}

// Only the widgets of the table carry a tool tip.
void TestCaptions::noOtherToolTips()
{
    // Names that may have a tool tip; whether its wording is right is left to caption().
    QSet<QString> withToolTip;
    for (const Caption &c : captions()) {
        if (c.kind == Kind::ToolTip)
            withToolTip.insert(QLatin1String(c.object));
    }
    // Asking for QWidget leaves out the actions, whose tool tip defaults to their own text and
    // would fail here. Widgets without an object name are included, and they must have no tool
    // tip.
    for (QWidget *widget : m_window->findChildren<QWidget *>()) {
        if (!withToolTip.contains(widget->objectName()))
            QVERIFY2(widget->toolTip().isEmpty(), qPrintable(widget->objectName()));
    }
}

// Every label, button and group box has its caption: none is left empty.
void TestCaptions::everyCaptionSet()
{
    // This goes by type and not by the table, so a blank label is found even if it has no row. A
    // new label that has a text but no row passes unnoticed.
    for (QLabel *label : m_window->findChildren<QLabel *>()) {
        // The note beside a field that refused a keystroke holds a text only while it is shown.
        if (label->objectName() == QLatin1String("inputHint"))
            continue;
        QVERIFY2(!label->text().isEmpty(), qPrintable(label->objectName()));
    }
    // Tool buttons are another class and are not covered, so those without a caption do no harm
    // here.
    for (QPushButton *button : m_window->findChildren<QPushButton *>())
        QVERIFY2(!button->text().isEmpty(), qPrintable(button->objectName()));
    for (QGroupBox *box : m_window->findChildren<QGroupBox *>())
        QVERIFY2(!box->title().isEmpty(), qPrintable(box->objectName()));
}

// The ordinal indicator U+00BA and the degree sign U+00B0 look nearly alike on screen. Comparing
// the UTF-8 bytes, C2 BA against C2 B0, makes a mix-up plain in the failure message.
void TestCaptions::unitsUseTheOrdinalIndicator()
{
    Ui::Tervalink *ui = m_window->form();
    QCOMPARE(ui->Sekundy_33->text().toUtf8(), QByteArray("\xc2\xba"));
    QCOMPARE(ui->Sekundy_38->text().toUtf8(), QByteArray("\xc2\xba"
                                                         "C"));
    QVERIFY(!ui->Sekundy_33->text().contains(QChar(0x00b0)));
}

FORM_TEST_MAIN(TestCaptions)
#include "tst_captions.moc"

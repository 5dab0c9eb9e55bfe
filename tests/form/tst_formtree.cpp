// SPDX-License-Identifier: GPL-3.0-or-later
// The widget tree of the main window: names, classes, parents, rectangles and properties of
// every object, the wiring of every button, field and menu action to its slot, the keyboard
// focus chain and the stacking of the igniter strips and their name labels.
// This test pins the form: whoever edits ui/tervalink.ui edits the tables here with it.
#include "formtestsupport.h"
#include "state.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QtTest>

namespace {

// One expected object of the form, kept as plain data so that the same row feeds several checks.
// className must be the exact name from the object's metaobject, so a subclass of QLabel would not
// pass as "QLabel". parent is the parent as formParent() reports it, which for a tab page is the
// tab widget and not its page stack.
struct FormObject
{
    const char *name;
    const char *className;
    const char *parent;
    // An entry of {} gives a default QRect, for which isNull() is true, and tree() then skips the
    // geometry check. A row such as r(0, 0, 770, 21) is not null although it starts at 0, 0,
    // because isNull() looks at width and height.
    QRect rect; // a null rectangle: placed by the toolkit, not by the form
};

// Takes position and size, not two corners: r(260, 100, 131, 20) covers x from 260 to 390 and y
// from 100 to 119.
QRect r(int x, int y, int w, int h)
{
    return QRect(x, y, w, h);
}

// Every object of the form: 3 actions and 109 widgets.
const QVector<FormObject> &formObjects()
{
    // Built on the first call and kept for the whole run, so the returned reference and the name
    // pointers stay valid for every caller. Names must be unique, because they become the data
    // tags by which tree() finds its object. A new widget needs a row here, and the class totals
    // in objectCount() have to change with it.
    static const QVector<FormObject> objects = {
        {"actionZako_cz", "QAction", "Tervalink", {}},
        {"actionO_programie", "QAction", "Tervalink", {}},
        {"actionPomoc", "QAction", "Tervalink", {}},
        {"centralWidget", "QWidget", "Tervalink", {}},
        {"menuBar", "QMenuBar", "Tervalink", r(0, 0, 770, 21)},
        {"menuPlik", "QMenu", "menuBar", {}},
        {"menuPomoc", "QMenu", "menuBar", {}},
        {"statusBar", "QStatusBar", "Tervalink", {}},

        {"serial_number_l", "QLineEdit", "centralWidget", r(260, 100, 131, 20)},
        {"Sekundy_4", "QLabel", "centralWidget", r(170, 100, 81, 16)},
        {"groupBoxFuse", "QGroupBox", "centralWidget", r(510, 10, 251, 151)},
        {"groupBoxOptions", "QGroupBox", "centralWidget", r(150, 130, 346, 231)},
        {"groupBoxOwner", "QGroupBox", "centralWidget", r(10, 10, 485, 81)},
        {"groupBoxComPort", "QGroupBox", "centralWidget", r(510, 170, 251, 191)},
        {"serial_number_b", "QPushButton", "centralWidget", r(400, 100, 75, 23)},
        {"groupBoxReadData", "QGroupBox", "centralWidget", r(10, 100, 131, 261)},

        {"owner_name_b", "QPushButton", "groupBoxOwner", r(390, 20, 75, 23)},
        {"owner_name_l", "QLineEdit", "groupBoxOwner", r(150, 20, 231, 20)},
        {"owner_phone_l", "QLineEdit", "groupBoxOwner", r(150, 50, 231, 20)},
        {"owner_phone_b", "QPushButton", "groupBoxOwner", r(390, 50, 75, 23)},
        {"Sekundy_3", "QLabel", "groupBoxOwner", r(10, 50, 131, 16)},
        {"Sekundy_2", "QLabel", "groupBoxOwner", r(10, 20, 131, 16)},

        {"Sekundy_5", "QLabel", "groupBoxReadData", r(10, 20, 41, 20)},
        {"Battery_l", "QLineEdit", "groupBoxReadData", r(60, 20, 41, 20)},
        {"Sekundy_40", "QLabel", "groupBoxReadData", r(110, 20, 16, 20)},
        {"Sekundy_22", "QLabel", "groupBoxReadData", r(20, 50, 31, 20)},
        {"Kat_l", "QLineEdit", "groupBoxReadData", r(60, 50, 41, 20)},
        {"Sekundy_33", "QLabel", "groupBoxReadData", r(110, 50, 21, 20)},
        {"Sekundy_23", "QLabel", "groupBoxReadData", r(20, 80, 31, 20)},
        {"X_l", "QLineEdit", "groupBoxReadData", r(60, 80, 41, 20)},
        {"Sekundy_34", "QLabel", "groupBoxReadData", r(110, 80, 16, 20)},
        {"Sekundy_24", "QLabel", "groupBoxReadData", r(20, 110, 31, 20)},
        {"Y_l", "QLineEdit", "groupBoxReadData", r(60, 110, 41, 20)},
        {"Sekundy_35", "QLabel", "groupBoxReadData", r(110, 110, 16, 20)},
        {"Sekundy_25", "QLabel", "groupBoxReadData", r(20, 140, 31, 20)},
        {"Z_l", "QLineEdit", "groupBoxReadData", r(60, 140, 41, 20)},
        {"Sekundy_36", "QLabel", "groupBoxReadData", r(110, 140, 16, 20)},
        {"Sekundy_26", "QLabel", "groupBoxReadData", r(20, 170, 31, 20)},
        {"Hz_l", "QLineEdit", "groupBoxReadData", r(60, 170, 41, 20)},
        {"Sekundy_37", "QLabel", "groupBoxReadData", r(110, 170, 16, 20)},
        {"Sekundy_27", "QLabel", "groupBoxReadData", r(20, 200, 31, 20)},
        {"T1_l", "QLineEdit", "groupBoxReadData", r(60, 200, 41, 20)},
        {"Sekundy_38", "QLabel", "groupBoxReadData", r(110, 200, 16, 20)},
        {"Sekundy_28", "QLabel", "groupBoxReadData", r(0, 230, 51, 20)},
        {"Pressure_l", "QLineEdit", "groupBoxReadData", r(60, 230, 41, 20)},
        {"Sekundy_39", "QLabel", "groupBoxReadData", r(110, 230, 16, 20)},

        {"Sekundy_13", "QLabel", "groupBoxOptions", r(20, 50, 31, 20)},
        {"A_0_g_l", "QLineEdit", "groupBoxOptions", r(60, 50, 51, 20)},
        {"Sekundy_15", "QLabel", "groupBoxOptions", r(20, 80, 31, 20)},
        {"Y_0_g_l", "QLineEdit", "groupBoxOptions", r(60, 80, 51, 20)},
        {"Sekundy_16", "QLabel", "groupBoxOptions", r(20, 110, 31, 20)},
        {"Z_0_g_l", "QLineEdit", "groupBoxOptions", r(60, 110, 51, 20)},
        {"Sekundy_17", "QLabel", "groupBoxOptions", r(10, 140, 41, 20)},
        {"Ha_0_g_l", "QLineEdit", "groupBoxOptions", r(60, 140, 51, 20)},
        {"Sekundy_21", "QLabel", "groupBoxOptions", r(10, 170, 41, 20)},
        {"T1_offset_l", "QLineEdit", "groupBoxOptions", r(60, 170, 51, 20)},
        {"tabWidget", "QTabWidget", "groupBoxOptions", r(116, 15, 224, 151)},
        {"settings_b", "QPushButton", "groupBoxOptions", r(116, 170, 224, 45)},
        // The window fixes the save bar to 171 x 8 after the form placed it.
        {"settings_pb", "QProgressBar", "groupBoxOptions", r(116, 215, 171, 8)},

        {"tab", "QWidget", "tabWidget", {}},
        {"Sekundy_11", "QLabel", "tab", r(10, 10, 140, 16)},
        {"main_para_h1_l", "QLineEdit", "tab", r(158, 10, 51, 20)},
        {"Sekundy_12", "QLabel", "tab", r(10, 40, 140, 16)},
        {"launchpad_height1_l", "QLineEdit", "tab", r(158, 40, 51, 20)},
        {"second_engine_delay_trigger1_qlabel", "QLabel", "tab", r(10, 60, 140, 31)},
        {"second_engine_delay_trigger1_l", "QLineEdit", "tab", r(158, 70, 51, 20)},
        {"Sekundy_14", "QLabel", "tab", r(10, 90, 140, 31)},
        {"Para_fail_detect1_l", "QLineEdit", "tab", r(158, 100, 51, 20)},
        {"tab_2", "QWidget", "tabWidget", {}},
        {"Sekundy_19", "QLabel", "tab_2", r(10, 10, 140, 16)},
        {"main_para_h2_l", "QLineEdit", "tab_2", r(158, 10, 51, 20)},
        {"Sekundy_20", "QLabel", "tab_2", r(10, 40, 140, 16)},
        {"launchpad_height2_l", "QLineEdit", "tab_2", r(158, 40, 51, 20)},
        {"second_engine_delay_trigger2_qlabel", "QLabel", "tab_2", r(10, 60, 140, 31)},
        {"second_engine_delay_trigger2_l", "QLineEdit", "tab_2", r(158, 70, 51, 20)},
        {"Sekundy_18", "QLabel", "tab_2", r(10, 90, 140, 31)},
        {"Para_fail_detect2_l", "QLineEdit", "tab_2", r(158, 100, 51, 20)},
        {"tab_3", "QWidget", "tabWidget", {}},
        {"Sekundy_32", "QLabel", "tab_3", r(10, 10, 140, 16)},
        {"main_para_h3_l", "QLineEdit", "tab_3", r(158, 10, 51, 20)},
        {"Sekundy_41", "QLabel", "tab_3", r(10, 40, 140, 16)},
        {"launchpad_height3_l", "QLineEdit", "tab_3", r(158, 40, 51, 20)},
        {"second_engine_delay_trigger3_qlabel", "QLabel", "tab_3", r(10, 60, 140, 31)},
        {"second_engine_delay_trigger3_l", "QLineEdit", "tab_3", r(158, 70, 51, 20)},
        {"Sekundy_31", "QLabel", "tab_3", r(10, 90, 140, 31)},
        {"Para_fail_detect3_l", "QLineEdit", "tab_3", r(158, 100, 51, 20)},
        {"tab_4", "QWidget", "tabWidget", {}},
        {"Sekundy_43", "QLabel", "tab_4", r(10, 10, 140, 16)},
        {"main_para_h4_l", "QLineEdit", "tab_4", r(158, 10, 51, 20)},
        {"Sekundy_44", "QLabel", "tab_4", r(10, 40, 140, 16)},
        {"launchpad_height4_l", "QLineEdit", "tab_4", r(158, 40, 51, 20)},
        {"second_engine_delay_trigger4_qlabel", "QLabel", "tab_4", r(10, 60, 140, 31)},
        {"second_engine_delay_trigger4_l", "QLineEdit", "tab_4", r(158, 70, 51, 20)},
        {"Sekundy_42", "QLabel", "tab_4", r(10, 90, 140, 31)},
        {"Para_fail_detect4_l", "QLineEdit", "tab_4", r(158, 100, 51, 20)},

        {"fuse_para1_g", "QGraphicsView", "groupBoxFuse", r(10, 20, 141, 21)},
        {"fuse_para1_l", "QLabel", "groupBoxFuse", r(20, 20, 131, 16)},
        {"fuse_para1_b", "QPushButton", "groupBoxFuse", r(170, 20, 71, 23)},
        {"fuse_para2_g", "QGraphicsView", "groupBoxFuse", r(10, 50, 141, 21)},
        {"fuse_para2_l", "QLabel", "groupBoxFuse", r(20, 50, 131, 16)},
        {"fuse_para2_b", "QPushButton", "groupBoxFuse", r(170, 50, 71, 23)},
        {"fuse_stage2_g", "QGraphicsView", "groupBoxFuse", r(10, 80, 141, 21)},
        {"fuse_stage2_l", "QLabel", "groupBoxFuse", r(20, 80, 131, 16)},
        {"fuse_stage2_b", "QPushButton", "groupBoxFuse", r(170, 80, 71, 23)},
        {"fuse_all_b", "QPushButton", "groupBoxFuse", r(40, 120, 171, 23)},

        {"Sekundy_30", "QLabel", "groupBoxComPort", r(10, 30, 101, 20)},
        {"rescan", "QPushButton", "groupBoxComPort", r(130, 20, 111, 31)},
        {"com_number", "QComboBox", "groupBoxComPort", r(130, 60, 111, 20)},
        {"Sekundy_29", "QLabel", "groupBoxComPort", r(10, 60, 71, 20)},
        {"polacz", "QPushButton", "groupBoxComPort", r(130, 90, 111, 31)},
        {"connected_l", "QLabel", "groupBoxComPort", r(10, 140, 231, 41)},
        {"rescan_pb", "QProgressBar", "groupBoxComPort", r(140, 26, 91, 20)},
    };
    return objects;
}

// The names as a set, for telling form objects from toolkit parts. A name listed twice in the
// table would collapse to one entry here, which is why objectCount() compares this size as well as
// the size of the table.
QSet<QString> formObjectNames()
{
    QSet<QString> names;
    for (const FormObject &o : formObjects())
        names.insert(QLatin1String(o.name));
    return names;
}

// Widgets and actions that the toolkit makes inside its own composite widgets (the tab
// widget's page stack and tab bar, scroll area viewports, menu actions) are not part of the
// form; they carry either no object name or one of the toolkit's own. Nor are layouts and
// other plain objects, such as the main window's own layout.
bool isToolkitInternal(const QObject *object)
{
    // QAction is not a widget but does belong to the form, so it needs its own test next to
    // isWidgetType(). Everything else that is not a widget, such as a layout, is dropped here.
    if (!object->isWidgetType() && !qobject_cast<const QAction *>(object))
        return true;
    // An empty name covers, for instance, the action a QMenu creates for itself to sit in the menu
    // bar. The form's own actions are named and pass on.
    const QString name = object->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
        return true;
    // Catches children of a tab bar whose names do not start with "qt_". The walk starts at the
    // parent, so the tab bar itself has to be recognised by the name test above.
    for (const QObject *p = object->parent(); p; p = p->parent()) {
        if (qobject_cast<const QTabBar *>(p))
            return true;
    }
    return false;
}

// The parent as the form sees it: a tab page's parent is the tab widget, whose private page
// stack the toolkit puts in between.
QObject *formParent(const QObject *object)
{
    // For the page "tab" the direct parent is "qt_tabwidget_stackedwidget", and one step further
    // up is "tabWidget", which is what the table lists. Any other object keeps its direct parent,
    // and an object without a parent gives null, which tree() checks before using the result.
    QObject *p = object->parent();
    if (p && p->objectName() == QLatin1String("qt_tabwidget_stackedwidget"))
        p = p->parent();
    return p;
}

// The named form widget that a widget belongs to: itself, or for a toolkit part (the tab bar
// of the tab widget, the viewport of a graphics view) its nearest form ancestor.
QString formNameOf(QWidget *widget, const QSet<QString> &names)
{
    // For the viewport of fuse_para1_g the first name is not in the set, so the walk goes up one
    // level and returns "fuse_para1_g". The main window's own name is not in the table either, so
    // a widget with no form ancestor, or a null one, ends with an empty string, and focusChain()
    // leaves it out.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (names.contains(w->objectName()))
            return w->objectName();
    }
    return QString();
}

// The expected Tab order, starting at owner_name_l because focusChain() starts its walk there. The
// real chain is a ring, so another starting widget would give the same order rotated and the
// comparison would fail. Labels, group boxes and progress bars do not appear, and the fields of
// the hidden tab pages do, since the chain does not depend on visibility.
const QStringList kFocusChain = {"owner_name_l",
                                 "owner_name_b",
                                 "owner_phone_l",
                                 "owner_phone_b",
                                 "serial_number_l",
                                 "serial_number_b",
                                 "A_0_g_l",
                                 "Y_0_g_l",
                                 "Z_0_g_l",
                                 "Ha_0_g_l",
                                 "T1_offset_l",
                                 "settings_b",
                                 "rescan",
                                 "com_number",
                                 "polacz",
                                 "fuse_para1_g",
                                 "fuse_para1_b",
                                 "fuse_para2_g",
                                 "fuse_para2_b",
                                 "fuse_stage2_g",
                                 "fuse_stage2_b",
                                 "fuse_all_b",
                                 "Battery_l",
                                 "Kat_l",
                                 "X_l",
                                 "Y_l",
                                 "Z_l",
                                 "Hz_l",
                                 "T1_l",
                                 "Pressure_l",
                                 "tabWidget",
                                 "main_para_h1_l",
                                 "launchpad_height1_l",
                                 "second_engine_delay_trigger1_l",
                                 "Para_fail_detect1_l",
                                 "main_para_h2_l",
                                 "launchpad_height2_l",
                                 "second_engine_delay_trigger2_l",
                                 "Para_fail_detect2_l",
                                 "main_para_h3_l",
                                 "launchpad_height3_l",
                                 "second_engine_delay_trigger3_l",
                                 "Para_fail_detect3_l",
                                 "main_para_h4_l",
                                 "launchpad_height4_l",
                                 "second_engine_delay_trigger4_l",
                                 "Para_fail_detect4_l"};

// The 24 editable fields with the slot each one calls; the descent-speed fields call slots
// spelled with a lower-case p.
const QVector<QPair<QString, QString>> kFieldSlots = {
    {"A_0_g_l", "A_0_g_l_changed()"},
    {"Y_0_g_l", "Y_0_g_l_changed()"},
    {"Z_0_g_l", "Z_0_g_l_changed()"},
    {"Ha_0_g_l", "Ha_0_g_l_changed()"},
    {"T1_offset_l", "T1_offset_l_changed()"},
    {"serial_number_l", "serial_number_l_changed()"},
    {"owner_phone_l", "owner_phone_l_changed()"},
    {"owner_name_l", "owner_name_l_changed()"},
    {"main_para_h1_l", "main_para_h1_l_changed()"},
    {"main_para_h2_l", "main_para_h2_l_changed()"},
    {"main_para_h3_l", "main_para_h3_l_changed()"},
    {"main_para_h4_l", "main_para_h4_l_changed()"},
    {"second_engine_delay_trigger1_l", "second_engine_delay_trigger1_l_changed()"},
    {"second_engine_delay_trigger2_l", "second_engine_delay_trigger2_l_changed()"},
    {"second_engine_delay_trigger3_l", "second_engine_delay_trigger3_l_changed()"},
    {"second_engine_delay_trigger4_l", "second_engine_delay_trigger4_l_changed()"},
    {"launchpad_height1_l", "launchpad_height1_l_changed()"},
    {"launchpad_height2_l", "launchpad_height2_l_changed()"},
    {"launchpad_height3_l", "launchpad_height3_l_changed()"},
    {"launchpad_height4_l", "launchpad_height4_l_changed()"},
    {"Para_fail_detect1_l", "para_fail_detect1_l_changed()"},
    {"Para_fail_detect2_l", "para_fail_detect2_l_changed()"},
    {"Para_fail_detect3_l", "para_fail_detect3_l_changed()"},
    {"Para_fail_detect4_l", "para_fail_detect4_l_changed()"},
};

// Compared with the field's style sheet as a whole string, so a trailing semicolon or different
// spacing in the program's text would fail userEditCallsItsSlot().
const char kPink[] = "background-color: pink";

// A snapshot of the style sheets of all editable fields, keyed by field name. Comparing two
// snapshots shows at once which fields changed colour and that the others did not. Each name in
// kFieldSlots must exist as a QLineEdit in the window, as the found pointer is used directly.
QMap<QString, QString> styleSheetsOfFields(Tervalink &window)
{
    QMap<QString, QString> sheets;
    for (const auto &field : kFieldSlots)
        sheets.insert(field.first, window.findChild<QLineEdit *>(field.first)->styleSheet());
    return sheets;
}

} // namespace

// Qt Test finds the private slots through the metaobject. A slot X_data() supplies the rows for
// X(), which then runs once per row with the row's tag as its current data tag. Many tests here
// use that tag as the object name to look up, so a tag is more than a label and must be spelled as
// in the form.
class TestFormTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tree_data();
    void tree();
    void objectCount();
    void windowItself();
    void tabPages();
    void menus();

    void lineEdits_data();
    void lineEdits();
    void readingFieldsShowWhatTheProgramPuts_data();
    void readingFieldsShowWhatTheProgramPuts();
    void labels();
    void fonts();
    void stripsAndNameLabels();
    void progressBars_data();
    void progressBars();
    void comboBoxAndStatusBar();

    void connectionTable_data();
    void connectionTable();
    void userEditCallsItsSlot_data();
    void userEditCallsItsSlot();
    void buttonsAndActionsCallTheirSlots_data();
    void buttonsAndActionsCallTheirSlots();
    void quitActionClosesTheWindow();

    void focusChain();
    void stacking();

private:
    // Owned by the test object and replaced for each test function and each data row: init() fills
    // it and cleanup() destroys it. The _data() functions run before init(), so they must work
    // from the static tables and never touch this pointer.
    std::unique_ptr<Tervalink> m_window;
};

void TestFormTree::initTestCase()
{
    // quitActionClosesTheWindow() closes the only visible window while further tests are still to
    // run. With the default setting that would ask the application to quit.
    QApplication::setQuitOnLastWindowClosed(false);
}

// Each test gets a fresh window straight from its constructor; tests that need the start-up
// scan done wait for it themselves.
void TestFormTree::init()
{
    m_window = newWindow();
}

void TestFormTree::cleanup()
{
    // Destroys the window between rows, so text, colours and removed connections cannot carry over
    // through the window. State kept outside it, such as fieldEdited, is not reset by this.
    m_window.reset();
}

// Makes one row per object, so a wrong rectangle is reported under the name of its widget and does
// not keep the other objects from being checked.
void TestFormTree::tree_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("rect");
    for (const FormObject &o : formObjects())
        QTest::newRow(o.name) << o.className << o.parent << o.rect;
}

void TestFormTree::tree()
{
    QFETCH(QString, className);
    QFETCH(QString, parent);
    QFETCH(QRect, rect);
    const QString name = QLatin1String(QTest::currentDataTag());

    // findChildren() searches the whole tree below the window, so the count catches both a missing
    // object and a second one with the same name at any depth. findChild() would return the first
    // match and hide a duplicate.
    const QList<QObject *> found = m_window->findChildren<QObject *>(name);
    QVERIFY2(found.size() == 1,
             qPrintable(QString("%1 objects named %2").arg(found.size()).arg(name)));
    QObject *object = found.first();
    QCOMPARE(QString(object->metaObject()->className()), className);
    // Checked separately because the next line dereferences the result, and a failed QVERIFY
    // returns from the test.
    QVERIFY(formParent(object));
    QCOMPARE(formParent(object)->objectName(), parent);
    // Rows without a rectangle include the three actions, which have no geometry at all, so the
    // cast to QWidget is only made for rows that give one.
    if (!rect.isNull()) {
        auto *widget = qobject_cast<QWidget *>(object);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), rect);
    }
}

// The counterpart of tree(): that test finds objects that are missing or wrong, this one finds
// objects that are in the window but not in the table. It counts in both directions, first the
// table itself and then the live objects once toolkit parts are removed.
void TestFormTree::objectCount()
{
    QCOMPARE(formObjects().size(), 112);
    QCOMPARE(formObjectNames().size(), 112);

    QMap<QString, int> perClass;
    QStringList unexpected;
    const QSet<QString> names = formObjectNames();
    for (QObject *object : m_window->findChildren<QObject *>()) {
        if (isToolkitInternal(object))
            continue;
        // Unknown names are collected and not reported one at a time, so a single run lists
        // everything that was added to the form without a row in the table.
        if (!names.contains(object->objectName()))
            unexpected << object->objectName();
        // Unexpected objects are counted too, but the check on the list below fails first and
        // names them, which says more than a wrong total would.
        ++perClass[QLatin1String(object->metaObject()->className())];
    }
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(", ")));

    // The QWidget entry is 5 because it counts only plain QWidget objects: the central widget and
    // the four tab pages. The comparison covers the keys as well, so a class that newly appears in
    // the form fails even if the total stays at 112.
    const QMap<QString, int> expected = {
        {"QAction", 3},    {"QLabel", 46},   {"QLineEdit", 32},    {"QPushButton", 10},
        {"QGroupBox", 5},  {"QWidget", 5},   {"QGraphicsView", 3}, {"QProgressBar", 2},
        {"QTabWidget", 1}, {"QComboBox", 1}, {"QMenuBar", 1},      {"QMenu", 2},
        {"QStatusBar", 1}};
    QCOMPARE(perClass, expected);
    // Adds up the live counts: 3 + 46 + 32 + 10 + 5 + 5 + 3 + 2 + 1 + 1 + 1 + 2 + 1 = 112, the 3
    // actions and 109 widgets of the table.
    int total = 0;
    for (int n : perClass)
        total += n;
    QCOMPARE(total, 112);
}

void TestFormTree::windowItself()
{
    QCOMPARE(m_window->objectName(), QString("Tervalink"));
    QCOMPARE(m_window->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(m_window->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(m_window->sizePolicy().horizontalStretch(), 0);
    QCOMPARE(m_window->sizePolicy().verticalStretch(), 0);
    Ui::Tervalink *ui = m_window->form();
    // These compare pointers, not just presence. QMainWindow's menuBar() and statusBar() create an
    // empty bar when none is set, so a check for non-null would pass even if the form's own bars
    // had not been installed.
    QCOMPARE(m_window->centralWidget(), ui->centralWidget);
    QCOMPARE(m_window->menuBar(), ui->menuBar);
    QCOMPARE(m_window->statusBar(), ui->statusBar);
}

void TestFormTree::tabPages()
{
    Ui::Tervalink *ui = m_window->form();
    // Position matters: the tree test knows the pages only by name and parent, so swapped tabs
    // would pass there and fail here.
    QCOMPARE(ui->tabWidget->count(), 4);
    QCOMPARE(ui->tabWidget->widget(0), ui->tab);
    QCOMPARE(ui->tabWidget->widget(1), ui->tab_2);
    QCOMPARE(ui->tabWidget->widget(2), ui->tab_3);
    QCOMPARE(ui->tabWidget->widget(3), ui->tab_4);
    QCOMPARE(ui->tabWidget->currentIndex(), 0);
    QCOMPARE(ui->tabWidget->currentWidget(), ui->tab);
}

void TestFormTree::menus()
{
    Ui::Tervalink *ui = m_window->form();
    // actions() returns the entries in display order, so this fixes the order of the menus and not
    // just their presence. The extra parentheses around the two-element lists are needed, because
    // QCOMPARE is a macro and would take the comma inside the braces as the start of another
    // argument.
    QCOMPARE(ui->menuBar->actions(),
             (QList<QAction *>{ui->menuPlik->menuAction(), ui->menuPomoc->menuAction()}));
    QCOMPARE(ui->menuPlik->actions(), QList<QAction *>{ui->actionZako_cz});
    QCOMPARE(ui->menuPomoc->actions(), (QList<QAction *>{ui->actionPomoc, ui->actionO_programie}));
}

// Gives every QLineEdit of the form a row: 3 text fields, 8 read-only readings, 5 named number
// fields and 4 x 4 from the loop, 32 in all. lineEdits() checks the same total against the window,
// so a new field cannot be left out unnoticed.
void TestFormTree::lineEdits_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("hints");

    // Stored as int because the column is an int; lineEdits() converts the widget's hints the same
    // way before comparing.
    const int digits = Qt::ImhDigitsOnly;
    const int none = Qt::ImhNone;
    // Taken from a fresh QLineEdit so that the row does not repeat a toolkit constant. Battery_l
    // must have this value, while the -1 in other rows is a different value that the field itself
    // has to report.
    const int toolkitDefaultLength = QLineEdit().maxLength();

    QTest::newRow("serial_number_l") << false << -1 << none;
    QTest::newRow("owner_name_l") << false << -1 << none;
    QTest::newRow("owner_phone_l") << false << -1 << none;
    QTest::newRow("Battery_l") << true << toolkitDefaultLength << none;
    QTest::newRow("Kat_l") << true << 4 << digits;
    QTest::newRow("X_l") << true << 5 << digits;
    QTest::newRow("Y_l") << true << 5 << digits;
    QTest::newRow("Z_l") << true << 5 << digits;
    QTest::newRow("Hz_l") << true << 5 << digits;
    QTest::newRow("T1_l") << true << 4 << digits;
    QTest::newRow("Pressure_l") << true << 6 << digits;
    for (const char *name : {"A_0_g_l", "Y_0_g_l", "Z_0_g_l", "Ha_0_g_l", "T1_offset_l"})
        QTest::newRow(name) << false << -1 << digits;
    for (int n = 1; n <= 4; ++n) {
        // Each pattern is filled in with the tab number, so for n = 1 the rows are main_para_h1_l,
        // launchpad_height1_l, second_engine_delay_trigger1_l and Para_fail_detect1_l.
        for (const QString &pattern :
             {QStringLiteral("main_para_h%1_l"), QStringLiteral("launchpad_height%1_l"),
              QStringLiteral("second_engine_delay_trigger%1_l"),
              QStringLiteral("Para_fail_detect%1_l")})
            QTest::newRow(qPrintable(pattern.arg(n))) << false << -1 << digits;
    }
}

void TestFormTree::lineEdits()
{
    QFETCH(bool, readOnly);
    QFETCH(int, maxLength);
    QFETCH(int, hints);
    auto *field = m_window->findChild<QLineEdit *>(QLatin1String(QTest::currentDataTag()));
    QVERIFY(field);
    QCOMPARE(field->isReadOnly(), readOnly);
    QCOMPARE(field->maxLength(), maxLength);
    QCOMPARE(int(field->inputMethodHints()), hints);
    // Independent of the current row: it holds the number of fields in the window to the number of
    // rows supplied by the data function.
    QCOMPARE(m_window->findChildren<QLineEdit *>().size(), 32);
}

// Each sample except the one for Battery_l is exactly as long as its field allows, such as "88.5"
// for the 4 characters of Kat_l and "101325" for the 6 of Pressure_l. A limit shortened by one
// would therefore cut the sample and fail the first comparison.
void TestFormTree::readingFieldsShowWhatTheProgramPuts_data()
{
    QTest::addColumn<QString>("shown");
    QTest::newRow("Battery_l") << "3.97";
    QTest::newRow("Kat_l") << "88.5";
    QTest::newRow("X_l") << "-1.00";
    QTest::newRow("Y_l") << "0.013";
    QTest::newRow("Z_l") << "0.020";
    QTest::newRow("Hz_l") << "1.012";
    QTest::newRow("T1_l") << "21.5";
    QTest::newRow("Pressure_l") << "101325";
}

// The live readings put their texts into the fields; the user cannot type into them, and a
// text longer than a field's maximum length is cut to it.
void TestFormTree::readingFieldsShowWhatTheProgramPuts()
{
    QFETCH(QString, shown);
    auto *field = m_window->findChild<QLineEdit *>(QLatin1String(QTest::currentDataTag()));
    QVERIFY(field);

    field->setText(shown);
    QCOMPARE(field->text(), shown);
    // In the fields that the sample already fills, the length limit alone would keep the 7 out.
    // Battery_l has room for more, so there the unchanged text depends on the field not taking
    // keyboard input.
    QTest::keyClicks(field, "7");
    QCOMPARE(field->text(), shown);

    // For Kat_l the text becomes "88.5123456789" and must come back as "88.5". For Battery_l the
    // 13 characters of "3.97123456789" are far below the toolkit's default limit, so the whole
    // text stays.
    const QString longer = shown + QStringLiteral("123456789");
    field->setText(longer);
    if (field->maxLength() < longer.size())
        QCOMPARE(field->text(), longer.left(field->maxLength()));
    else
        QCOMPARE(field->text(), longer);
}

void TestFormTree::labels()
{
    // These are captions in the readings group. A label in neither this list nor the connected_l
    // case must keep the alignment of a plain QLabel, so aligning another label in the form needs
    // an entry here.
    const QStringList rightAligned = {"Sekundy_5",  "Sekundy_22", "Sekundy_23", "Sekundy_24",
                                      "Sekundy_25", "Sekundy_26", "Sekundy_27", "Sekundy_28"};
    const Qt::Alignment toolkitDefault = QLabel().alignment();
    const QList<QLabel *> labels = m_window->findChildren<QLabel *>();
    QCOMPARE(labels.size(), 46);
    for (QLabel *label : labels) {
        Qt::Alignment expected = toolkitDefault;
        if (rightAligned.contains(label->objectName()))
            expected = Qt::AlignRight | Qt::AlignVCenter;
        else if (label->objectName() == QLatin1String("connected_l"))
            expected = Qt::AlignCenter;
        // The label's name is given as the failure message because the loop has no data tag that
        // would tell which label is wrong.
        QVERIFY2(label->alignment() == expected, qPrintable(label->objectName()));
    }

    Ui::Tervalink *ui = m_window->form();
    QCOMPARE(ui->connected_l->layoutDirection(), Qt::LeftToRight);
    // With AutoText the label decides from the text itself whether to render markup, so the next
    // check, that the text looks like rich text, is what makes it appear formatted.
    QCOMPARE(ui->connected_l->textFormat(), Qt::AutoText);
    QVERIFY(Qt::mightBeRichText(ui->connected_l->text()));
    for (QLabel *label : {ui->Sekundy_14, ui->Sekundy_18, ui->Sekundy_31, ui->Sekundy_42})
        QVERIFY2(label->wordWrap(), qPrintable(label->objectName()));
}

// Only five widgets have fonts of their own, each the application's font with the point size
// and/or the weight changed.
void TestFormTree::fonts()
{
    // Lists only what differs from the application's font. Zero can serve as "not changed" because
    // neither a usable point size nor QFont::Normal or QFont::Bold is 0; {12, QFont::Normal} thus
    // demands the normal weight, while {14, 0} accepts whatever weight the application uses.
    struct OwnFont
    {
        int pointSize; // 0: the application's
        int weight;    // 0: the application's
    };
    const QMap<QString, OwnFont> ownFonts = {
        {"settings_b", {22, QFont::Bold}},  {"rescan", {12, QFont::Normal}},
        {"polacz", {16, QFont::Normal}},    {"connected_l", {14, 0}},
        {"fuse_para1_l", {0, QFont::Bold}}, {"fuse_para2_l", {0, QFont::Bold}},
        {"fuse_stage2_l", {0, QFont::Bold}}};
    const QFont application = QApplication::font();
    const QSet<QString> names = formObjectNames();

    for (QWidget *widget : m_window->findChildren<QWidget *>()) {
        const QString name = widget->objectName();
        // Toolkit parts may carry fonts of their own making, so only widgets named in the table
        // are judged.
        if (!names.contains(name))
            continue;
        if (!ownFonts.contains(name)) {
            // WA_SetFont tells whether a font was set on this widget itself. Comparing fonts would
            // not be enough, since a font set explicitly but equal to the application's would look
            // the same.
            QVERIFY2(!widget->testAttribute(Qt::WA_SetFont), qPrintable(name));
            continue;
        }
        const OwnFont own = ownFonts.value(name);
        const QFont font = widget->font();
        QVERIFY2(widget->testAttribute(Qt::WA_SetFont), qPrintable(name));
        QCOMPARE(font.family(), application.family());
        QCOMPARE(font.italic(), application.italic());
        // The application's values are read at run time, so the test does not depend on the
        // platform's default font. For connected_l the size must be 14 and the weight that of the
        // application; for fuse_para1_l the size is the application's and the weight bold.
        QCOMPARE(font.pointSize(), own.pointSize ? own.pointSize : application.pointSize());
        QCOMPARE(font.weight(), own.weight ? own.weight : application.weight());
    }
}

void TestFormTree::stripsAndNameLabels()
{
    Ui::Tervalink *ui = m_window->form();
    for (QGraphicsView *strip : {ui->fuse_para1_g, ui->fuse_para2_g, ui->fuse_stage2_g}) {
        QCOMPARE(strip->styleSheet(), QString("background-color: black"));
        // A newly built window has not yet given its strips a scene. They are plain black until
        // then, and the white label text is readable against that.
        QVERIFY2(!strip->scene(), qPrintable(strip->objectName()));
    }
    for (QLabel *label : {ui->fuse_para1_l, ui->fuse_para2_l, ui->fuse_stage2_l}) {
        QCOMPARE(label->styleSheet(), QString("color:white;"));
        QVERIFY(label->font().bold());
    }
}

void TestFormTree::progressBars_data()
{
    QTest::addColumn<int>("maximum");
    QTest::newRow("settings_pb") << 8;
    QTest::newRow("rescan_pb") << 255;
}

void TestFormTree::progressBars()
{
    QFETCH(int, maximum);
    auto *bar = m_window->findChild<QProgressBar *>(QLatin1String(QTest::currentDataTag()));
    QVERIFY(bar);
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), maximum);
    // With a minimum of 0 this expects -1, which is how QProgressBar marks a value that was never
    // set. A form that sets the value to 0 would look much the same but fail here.
    QCOMPARE(bar->value(), bar->minimum() - 1); // never set: the bar shows no progress
    QCOMPARE(bar->alignment(), Qt::AlignCenter);
    QVERIFY(!bar->isTextVisible());
    QCOMPARE(bar->orientation(), Qt::Horizontal);
    QVERIFY(!bar->invertedAppearance());
    QCOMPARE(bar->textDirection(), QProgressBar::TopToBottom);
}

void TestFormTree::comboBoxAndStatusBar()
{
    Ui::Tervalink *ui = m_window->form();
    QVERIFY(!ui->com_number->isEditable());
    // Read without waitForScanEnd(), so the empty port list and the empty status bar describe the
    // window straight from its constructor and not the result of a scan.
    QCOMPARE(ui->com_number->count(), 0);
    QCOMPARE(ui->statusBar->currentMessage(), QString());
}

// One row per connection: 13 buttons and actions from the local table and 24 fields from
// kFieldSlots. Sender names serve as tags and do not repeat between the two. The signatures must
// be written in normalised form, as textEdited(QString) is, without const or a reference sign.
void TestFormTree::connectionTable_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("slot");

    const QString clicked = QStringLiteral("clicked()");
    const QString edited = QStringLiteral("textEdited(QString)");
    const QString triggered = QStringLiteral("triggered()");
    const QVector<std::array<QString, 3>> table = {
        {"polacz", clicked, "polaczHandler()"},
        {"settings_b", clicked, "settingsHandler()"},
        {"owner_name_b", clicked, "owner_nameHandler()"},
        {"owner_phone_b", clicked, "owner_phoneHandler()"},
        {"rescan", clicked, "rescanHandler()"},
        {"fuse_para1_b", clicked, "fuse_para1Handler()"},
        {"fuse_para2_b", clicked, "fuse_para2Handler()"},
        {"fuse_stage2_b", clicked, "fuse_stage2Handler()"},
        {"fuse_all_b", clicked, "fuse_allHandler()"},
        {"serial_number_b", clicked, "serial_numberHandler()"},
        {"actionZako_cz", triggered, "close()"},
        {"actionO_programie", triggered, "o_programieHandler()"},
        {"actionPomoc", triggered, "pomocHandler()"},
    };
    for (const auto &row : table)
        QTest::newRow(qPrintable(row[0])) << row[0] << row[1] << row[2];
    for (const auto &field : kFieldSlots)
        QTest::newRow(qPrintable(field.first)) << field.first << edited << field.second;
    // A guard on the tables themselves, 13 + 24 = 37: a row removed by mistake would otherwise
    // simply mean one connection fewer being tested.
    QCOMPARE(table.size() + kFieldSlots.size(), 37);
}

// Each sender's signal reaches the window through exactly the one connection of the table:
// it can be taken away once, and then nothing else joins that signal to the window.
void TestFormTree::connectionTable()
{
    QFETCH(QString, sender);
    QFETCH(QString, signal);
    QFETCH(QString, slot);

    QObject *from = m_window->findChild<QObject *>(sender);
    QVERIFY(from);
    // Builds by hand the strings that the SIGNAL() and SLOT() macros make from literals, a digit
    // for the kind followed by the signature. The macros cannot be used because the names come
    // from the data row at run time.
    const QByteArray signalSignature = QByteArray::number(QSIGNAL_CODE) + signal.toLatin1();
    const QByteArray slotSignature = QByteArray::number(QSLOT_CODE) + slot.toLatin1();
    // disconnect() returns true only if it removed something, so it serves as a test for the
    // connection's existence. The removal does no harm, because the next row gets a new window.
    QVERIFY2(QObject::disconnect(from, signalSignature.constData(), m_window.get(),
                                 slotSignature.constData()),
             "the connection of the table is missing");
    // A null slot stands for any member of the receiver. The expected connection is already gone,
    // so success here would mean that the signal also reaches the window by another way.
    // Connections to other receivers are not looked at.
    QVERIFY2(!QObject::disconnect(from, signalSignature.constData(), m_window.get(), nullptr),
             "a further connection joins this signal to the window");
}

void TestFormTree::userEditCallsItsSlot_data()
{
    QTest::addColumn<QString>("typed");
    for (const auto &field : kFieldSlots) {
        // One character that every field's validator admits as the whole text.
        const QString typed = field.first == QLatin1String("owner_name_l") ? "a" : "5";
        QTest::newRow(qPrintable(field.first)) << typed;
    }
}

// Typing into a field turns that field, and no other, pink; a text the program puts there
// changes nothing.
void TestFormTree::userEditCallsItsSlot()
{
    QFETCH(QString, typed);
    auto *field = m_window->findChild<QLineEdit *>(QLatin1String(QTest::currentDataTag()));
    QVERIFY(field);
    // The window disables the fields it only displays; enabling one here exercises its wiring.
    field->setEnabled(true);

    const QMap<QString, QString> before = styleSheetsOfFields(*m_window);
    // Goes through empty, "1" and empty again so that the text really changes even if the field
    // started out empty. QLineEdit emits textChanged for these calls but textEdited only for user
    // input, so a field wired to the wrong signal would turn pink here. The last call also leaves
    // the field empty for the typing below.
    field->setText(QString());
    field->setText(QStringLiteral("1"));
    field->setText(QString());
    QCOMPARE(styleSheetsOfFields(*m_window), before);

    QTest::keyClicks(field, typed);
    // Checked before the colours: if the key were rejected, no edit signal would follow, and this
    // line shows that the input was at fault and not the wiring.
    QCOMPARE(field->text(), typed);
    // Only the typed field's entry is replaced, so the final comparison fails if the field stays
    // as it was and also if a slot colours a neighbour, as would happen with the slots of two tabs
    // swapped.
    QMap<QString, QString> expected = before;
    expected[field->objectName()] = QLatin1String(kPink);
    QCOMPARE(styleSheetsOfFields(*m_window), expected);
}

// The texts differ by group, which is what shows that a button reached its own kind of slot:
// saving, firing one igniter or firing all of them. A text ending in a full stop is the complete
// message, while one ending in a line break is only the beginning of a longer one.
void TestFormTree::buttonsAndActionsCallTheirSlots_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("boxText"); // empty: no box expected

    const QString cannotSave =
        QStringLiteral("Kestrolog nie podłączony,\nnie można zapisać zmian.");
    const QString cannotFire =
        QStringLiteral("Kestrolog nie podłączony,\nnie można wyzwolić zapalnika.");
    QTest::newRow("settings_b") << "settings_b" << cannotSave;
    QTest::newRow("owner_name_b") << "owner_name_b" << cannotSave;
    QTest::newRow("owner_phone_b") << "owner_phone_b" << cannotSave;
    QTest::newRow("serial_number_b") << "serial_number_b" << cannotSave;
    QTest::newRow("fuse_para1_b") << "fuse_para1_b" << cannotFire;
    QTest::newRow("fuse_para2_b") << "fuse_para2_b" << cannotFire;
    QTest::newRow("fuse_stage2_b") << "fuse_stage2_b" << cannotFire;
    QTest::newRow("fuse_all_b") << "fuse_all_b"
                                << QStringLiteral(
                                       "Kestrolog nie podłączony,\nnie można wyzwolić zapalników.");
    QTest::newRow("actionPomoc") << "actionPomoc" << QStringLiteral("Pomoc programu Tervalink\n");
    QTest::newRow("actionO_programie")
        << "actionO_programie" << QStringLiteral("Tervalink, wersja 2.2\n");
    QTest::newRow("polacz") << "polacz" << QString();
    QTest::newRow("rescan") << "rescan" << QString();
}

// With no recorder connected each button and menu action shows what its own slot shows: the
// save and firing buttons their refusal, the help actions their boxes, the connect button the
// failure in the status bar, the rescan button a finished scan.
void TestFormTree::buttonsAndActionsCallTheirSlots()
{
    QFETCH(QString, sender);
    QFETCH(QString, boxText);
    // Must come before the clearing below. A start-up scan still running could otherwise write to
    // the status bar or restyle the rescan button later, and its traces would be taken for the
    // effect of the click.
    QVERIFY(waitForScanEnd(*m_window));
    Ui::Tervalink *ui = m_window->form();
    ui->com_number->clear(); // whatever this machine has, the connect attempt must fail
    // Cleared so that a black rescan button after the click can only come from the click itself.
    // The last check of the test relies on this for all senders.
    ui->rescan->setStyleSheet(QString());
    ui->statusBar->clearMessage(); // what the start-up scan said

    QObject *target = m_window->findChild<QObject *>(sender);
    // A modal box blocks click() or trigger() until it is closed, so the call is made inside
    // answerBoxes(), which deals with the boxes and returns what they showed. Called directly, the
    // test would hang at the first refusal.
    const QVector<ModalAnswerer::Box> boxes = answerBoxes([target] {
        if (auto *button = qobject_cast<QAbstractButton *>(target))
            button->click();
        else
            qobject_cast<QAction *>(target)->trigger();
    });

    if (boxText.isEmpty()) {
        QCOMPARE(boxes.size(), 0);
    } else {
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().text.startsWith(boxText), qPrintable(boxes.first().text));
        // Messages that end in a full stop are compared in full, so extra text after the refusal
        // would fail. The two help texts end in a line break and are held to their beginning only.
        if (boxText.endsWith(QLatin1Char('.')))
            QCOMPARE(boxes.first().text, boxText);
    }
    // The connect failure and a scan that lists nothing say why after their first words.
    const QString message = ui->statusBar->currentMessage();
    const bool scanned = sender == QLatin1String("rescan");
    // The connect button must leave a message starting with "Blad", the rescan button exactly
    // scanHint, and every other sender an empty status bar. A save button wrongly wired to the
    // scan would therefore be caught here as well as by the missing box.
    if (sender == QLatin1String("polacz"))
        QVERIFY2(message.startsWith(QLatin1String("Blad")), qPrintable(message));
    else
        QCOMPARE(message, scanned ? scanHint : QString());
    QCOMPARE(ui->rescan->styleSheet(), scanned ? QString("color: black") : QString());
}

// With no edited field left unsaved (earlier cases typed into this window) nothing is asked.
void TestFormTree::quitActionClosesTheWindow()
{
    // fieldEdited is not a member of the window, so getting a new window from init() does not by
    // itself say that the flags are clear. A flag left set could bring up a question, and the
    // check for zero boxes would fail.
    fieldEdited.fill(false);
    // The window has to be visible first. A window that was never shown is already invisible, and
    // the final check would pass without the action doing anything.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QVector<ModalAnswerer::Box> boxes =
        answerBoxes([this] { m_window->form()->actionZako_cz->trigger(); });
    QCOMPARE(boxes.size(), 0);
    QVERIFY(!m_window->isVisible());
}

// The Tab order over every widget that takes keyboard focus, read from the window's focus
// chain; toolkit parts such as the tab bar count as their form widget.
void TestFormTree::focusChain()
{
    const QSet<QString> names = formObjectNames();
    QWidget *start = m_window->form()->owner_name_l;
    QStringList chain;
    // nextInFocusChain() links all widgets of the window in a ring, whether or not they accept
    // focus, so the walk ends when it is back at the start. It only reads the chain and needs
    // neither a shown window nor key presses.
    QWidget *w = start;
    int steps = 0;
    do {
        // Tests the Tab bit and not equality, because a policy such as Qt::StrongFocus includes
        // Tab focus along with click focus.
        if (w->focusPolicy() & Qt::TabFocus) {
            const QString name = formNameOf(w, names);
            // Neighbouring entries with the same form name count once: the tab widget and its tab
            // bar both resolve to "tabWidget" but are one stop for this table. Only the last name
            // is compared, so a widget that turned up again later in the chain would still show as
            // a second entry.
            if (!name.isEmpty() && (chain.isEmpty() || chain.last() != name))
                chain << name;
        }
        w = w->nextInFocusChain();
        // An upper limit far above the number of widgets, so that a chain that never returns to
        // owner_name_l ends in a failure and not in an endless loop.
        QVERIFY2(++steps < 10000, "the focus chain does not come back to its start");
    } while (w != start);
    QCOMPARE(chain, kFocusChain);
}

void TestFormTree::stacking()
{
    Ui::Tervalink *ui = m_window->form();
    QStringList bottomToTop;
    // The order of children() is also the stacking order of sibling widgets: later ones are
    // painted over earlier ones, and raise() moves a widget to the end. Children that are not
    // widgets have no place in the stack and are skipped.
    for (QObject *child : ui->groupBoxFuse->children()) {
        if (child->isWidgetType())
            bottomToTop << child->objectName();
    }
    const QStringList expected = {"fuse_stage2_g", "fuse_para2_g", "fuse_para1_g", "fuse_para1_b",
                                  "fuse_para1_l",  "fuse_para2_b", "fuse_para2_l", "fuse_stage2_l",
                                  "fuse_stage2_b", "fuse_all_b"};
    QCOMPARE(bottomToTop, expected);
    // The full order above already implies this, but these checks spell out the part that matters
    // on screen. The label at r(20, 20, 131, 16) lies inside its strip at r(10, 20, 141, 21), so
    // if it were lower in the stack, the black strip would hide it.
    for (const char *label : {"fuse_para1_l", "fuse_para2_l", "fuse_stage2_l"}) {
        for (const char *strip : {"fuse_para1_g", "fuse_para2_g", "fuse_stage2_g"})
            QVERIFY2(bottomToTop.indexOf(label) > bottomToTop.indexOf(strip),
                     qPrintable(QString("%1 under %2").arg(label, strip)));
    }

    const QObjectList port = ui->groupBoxComPort->children();
    // The scan's progress bar, at r(140, 26, 91, 20), lies wholly within the rescan button at
    // r(130, 20, 111, 31), so it can be seen only if it comes after the button among the children.
    QVERIFY(port.indexOf(ui->rescan_pb) > port.indexOf(ui->rescan));
}

// The test class is defined in this source file and uses Q_OBJECT, so the generated .moc file has
// to be included after the class; without it the metaobject would be missing at link time.
FORM_TEST_MAIN(TestFormTree)
#include "tst_formtree.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a 112-widget form: the same start-up with Tervalink's form built by setupUi
// alone, on a window whose slots do nothing: no validators, no style sheets, no port scan.
#include "firstpaint.h"
#include "startup.h"
#include "ui_tervalink.h"

#include <QApplication>
#include <QMainWindow>
#include <QTranslator>

// The slots the form connects its buttons, fields and actions to, so that every connection of
// setupUi is made as in the program.
class BareForm : public QMainWindow
{
    Q_OBJECT

public:
    BareForm() { ui.setupUi(this); }

public slots:
    // clang-format off
    void fuse_para1Handler() {}
    void fuse_para2Handler() {}
    void fuse_stage2Handler() {}
    void fuse_allHandler() {}
    void rescanHandler() {}
    void polaczHandler() {}
    void settingsHandler() {}
    void serial_numberHandler() {}
    void owner_nameHandler() {}
    void owner_phoneHandler() {}
    void onDataAvailable() {}
    void o_programieHandler() {}
    void pomocHandler() {}
    void A_0_g_l_changed() {}
    void Y_0_g_l_changed() {}
    void Z_0_g_l_changed() {}
    void Ha_0_g_l_changed() {}
    void T1_offset_l_changed() {}
    void serial_number_l_changed() {}
    void owner_phone_l_changed() {}
    void owner_name_l_changed() {}
    void main_para_h1_l_changed() {}
    void main_para_h2_l_changed() {}
    void main_para_h3_l_changed() {}
    void main_para_h4_l_changed() {}
    void second_engine_delay_trigger1_l_changed() {}
    void second_engine_delay_trigger2_l_changed() {}
    void second_engine_delay_trigger3_l_changed() {}
    void second_engine_delay_trigger4_l_changed() {}
    void launchpad_height1_l_changed() {}
    void launchpad_height2_l_changed() {}
    void launchpad_height3_l_changed() {}
    void launchpad_height4_l_changed() {}
    void para_fail_detect1_l_changed() {}
    void para_fail_detect2_l_changed() {}
    void para_fail_detect3_l_changed() {}
    void para_fail_detect4_l_changed() {}
    // clang-format on

private:
    Ui::Tervalink ui;
};

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    FirstPaintReporter reporter;
    QTranslator translator;
    installTranslation(translator);
    BareForm window;
    window.show();
    return application.exec();
}

#include "launch_bareform.moc"

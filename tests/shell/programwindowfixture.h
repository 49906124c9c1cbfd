#pragma once

// The main window as the program builds it, over a new company with one section, one employee and
// the working month, and the explorer that presses its keys and answers the windows they open.

#include "programfolder.h"
#include "startupscript.h"

#include <companies.h>
#include <dialogs.h>
#include <mainwindow.h>
#include <monitor.h>
#include <programwindow.h>

#include <programparts.h>
#include <forms/tfcumulfirme.h>
#include <forms/tfsanatate.h>
#include <forms/tfmodulpreluari.h>
#include <forms/tfepersonal.h>

#include <tfadeverinte.h>
#include <tfinstalareaplicatie.h>
#include <tffisa.h>
#include <report.h>
#include <uvextorpreview.h>

#include <seedtexts.h>
#include <testdatabase.h>

#include <inputprompts.h>
#include <messageboxes.h>
#include <tdmfluturas.h>
#include <udm.h>
#include <uextra_dm.h>
#include <uselsectie.h>
#include <vextorbutton.h>
#include <tfliste.h>
#include <tflichidare.h>
#include <forms/tfmodule.h>
#include <uintrebare.h>
#include <uviramente.h>
#include <vextorgrid.h>
#include <formfit.h>
#include <ledbanner.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <QFile>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QFileDialog>
#include <QTimer>

#include <iostream>


using namespace zv::shell;
using zv::shell::test::MonitorScript;
using zv::shell::test::ScriptedLogin;

namespace {

/// The windows that the program makes and that a window opens, not a menu: the pickers and the
/// dialogs of the forms, by object name (or class name when the form has none).
const QStringList kOpenedFromWindows = {
    // the start-up: login, server settings, company selection, the update
    QStringLiteral("fLogin"), QStringLiteral("fRetea"), QStringLiteral("fMonitor"), QStringLiteral("fLiveUpdate"),
    // the pickers and the dialogs behind a form's buttons and fields
    QStringLiteral("fAnexa12"),
    QStringLiteral("fArataPersoana"), QStringLiteral("fBazeCalcul"), QStringLiteral("fCataCor"), QStringLiteral("fCausale"),
    QStringLiteral("fCereDenumire"), QStringLiteral("fCerePerioada"), QStringLiteral("fCereSalariat"),
    QStringLiteral("fCertificatInitial"), QStringLiteral("fConcediiMedicale"), QStringLiteral("fConcediiRectificate"),
    QStringLiteral("fContBancar"), QStringLiteral("fDirectoareCumul"), QStringLiteral("fErori"), QStringLiteral("fEsalonareCo"),
    QStringLiteral("fMinim"), QStringLiteral("fOpeuri"),
    QStringLiteral("fOreAvans"), QStringLiteral("fOreSporuri"), QStringLiteral("fPontajPrezenta"),
    QStringLiteral("fProcentPenalizari"), QStringLiteral("fProcentSpor"), QStringLiteral("fRectificativa"),
    QStringLiteral("fRepartizareNote"), QStringLiteral("fRepartizare_CentruCost"), QStringLiteral("fSelAcord"),
    QStringLiteral("fSelCoduriBoli"), QStringLiteral("fSelData"), QStringLiteral("fSelOperatie"), QStringLiteral("fSelPunctLucru"),
    QStringLiteral("fSelectezaluna"), QStringLiteral("fSigla"), QStringLiteral("fTextStat"),
    // the dialogs behind the card payments' and the meal tickets' forms; a social-aid dependant
    QStringLiteral("fCeTransferaAlteSume"), QStringLiteral("fSerii"), QStringLiteral("fCoasigurati_sociali"),
    // the rich-text window and the leave days' dialog of the personnel documents
    QStringLiteral("fFisa"), QStringLiteral("fZileCM"),
    // the staffing tables' posts dialog, behind a key that only a school's salary type reaches
    QStringLiteral("fSelFormaInvatamant"),
    // the other sums of universities, behind the payroll menu's '6' for their salary type only
    QStringLiteral("fCumulSiAltele"),
    // the convention sections' picker of the modules menu's 'E', when sections are in use
    QStringLiteral("fSelSectiiConventii"),
    // the salary grid: the nomenclature menu's '6' under salary type 3, the modules menu's '8'
    // under types 1, 2 and 6 (TheStaffingTablesAndTheSalaryGridOpenFromTheirMenusForTheirSalaryTypes)
    QStringLiteral("fGrila"),
};

QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

/// A window that is no form of the program: a bare dialog or widget of Qt's own classes, made
/// to stand where a form should be. The program's forms are classes of their own (in zv:: or,
/// for the older ones, the global namespace: TfSelSectie); Qt's dialogs made for a purpose (the
/// file chooser of a backup or an import) are no stand-ins.
bool standsIn(const QWidget *w)
{
    static const QSet<QByteArray> bare = {"QDialog", "QWidget", "QMainWindow", "QFrame", "QLabel"};
    return bare.contains(QByteArray(w->metaObject()->className()));
}

/// Presses keys and answers every modal window that opens: records it under the key that opened
/// it, picks the first section in the section picker, goes through the keys of a numbered menu
/// once, and closes it.
class Explorer : public QObject {
public:
    struct Press {
        QString window, key;
        QStringList opened;
    };

    Explorer()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &Explorer::tick);
        m_timer.start();
    }

    QList<Press> presses;
    QSet<QString> opened, standInsOpened;
    QStringList keysThatDidNothing;
    /// Called with each modal window once it is shown, before it is explored and closed.
    std::function<void(QWidget *)> onShown;
    /// A numbered menu that opens has each of its keys pressed once (off: only what onShown presses).
    bool exploreMenus = true;

    /// Presses the key of `action` (its shortcut) on `window`.
    void press(QWidget *window, QAction *action, const QString &key)
    {
        Press p{nameOf(window), key, {}};
        QStringList *outer = m_current;
        m_current = &p.opened;
        bool fired = false;
        const QMetaObject::Connection c = connect(action, &QAction::triggered, this, [&fired] { fired = true; });
        // the window in front again once the window of the previous key is closed
        if (!window->isActiveWindow()) {
            window->activateWindow();
            static_cast<void>(QTest::qWaitForWindowActive(window, 500));
        }
        const QKeySequence shortcut = action->shortcut();
        if (!shortcut.isEmpty())
            QTest::keyClick(window, shortcut[0].key(), shortcut[0].keyboardModifiers());
        disconnect(c);
        if (!fired) {
            keysThatDidNothing << p.window + QLatin1Char(' ') + key;
            action->trigger();
        }
        for (int i = 0; i < 4; ++i)
            QTest::qWait(5);
        m_current = outer;
        presses << p;
    }

    /// The painted buttons with a key of `menu` (two or more make a numbered menu).
    static QList<zv::controls::VextorButton *> keyedButtons(QWidget *menu)
    {
        QList<zv::controls::VextorButton *> keyed;
        for (zv::controls::VextorButton *b : menu->findChildren<zv::controls::VextorButton *>())
            if (b->window() == menu && b->keyAction() && !b->firstCaption().isEmpty())
                keyed << b;
        return keyed;
    }

    void explore(QWidget *menu)
    {
        for (zv::controls::VextorButton *b : keyedButtons(menu))
            if (b->isEnabled() && menu->isVisible())
                press(menu, b->keyAction(), b->firstCaption());
    }

private:
    /// Notes the modal window in front once and handles it from a timer of its own: a timer is
    /// not fired again inside the loops that its own handler runs.
    void tick()
    {
        QWidget *m = QApplication::activeModalWidget();
        if (!m || m_handling.contains(m))
            return;
        m_handling << m;
        const QString name = nameOf(m);
        if (qEnvironmentVariableIsSet("ZOVIRAV_TRACE_WINDOWS"))
            std::cerr << QString(m_handling.size() * 2, QLatin1Char(' ')).toStdString() << name.toStdString() << std::endl;
        if (m_current)
            *m_current << name;
        opened << name;
        if (standsIn(m))
            standInsOpened << name;
        QTimer::singleShot(0, this, [this, w = QPointer<QWidget>(m), name] {
            if (w) {
                if (onShown)
                    onShown(w);
                if (!w) {
                } else if (auto *sections = qobject_cast<TfSelSectie *>(w.data())) {
                    sections->dbgDblClick();
                } else {
                    if (exploreMenus && keyedButtons(w).size() >= 2 && !m_explored.contains(name)) {
                        m_explored << name;
                        explore(w);
                    }
                    if (w)
                        close(w);
                }
            }
            m_handling.removeAll(w);
        });
    }

    static void close(QWidget *m)
    {
        auto *d = qobject_cast<QDialog *>(m);
        if (!d) {
            m->close();
            return;
        }
        if (d->isVisible())
            d->reject();
        if (d->isVisible())
            d->QDialog::done(QDialog::Rejected);
    }

    QTimer m_timer;
    QList<QPointer<QWidget>> m_handling;
    QSet<QString> m_explored;
    QStringList *m_current = nullptr;
};

/// The program as `zovirav` puts it together, in a folder of its own, over a new company with one
/// section, one employee and the working month.
class ProgramWindowTest : public zv::shell::test::ProgramModulesTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        db().exec(schemaseed::schemeZoviravText());
        db().exec(schemaseed::utilizatoriText());
        // the server's administrator logs in with the program's administrator's row, as an
        // installation's first steps give it
        db().exec(QStringLiteral("delete from public.utilizatori where nume = current_user"));
        db().exec(QStringLiteral("insert into public.utilizatori (nume, administrare) values (current_user, true)"));
    }
    void SetUp() override
    {
        DbTest::SetUp();
        for (const CompanyRow &c : listCompanies(db()))
            deleteCompany(db(), c);
        zv::shell::test::installProgramFiles(QDir(folder.path()), QStringLiteral(ZOVIRAV_UPDATE_XML),
                                             QStringLiteral(ZOVIRAV_SETTINGS_XML));
        makeModules(folder.path(), login, true);
    }
    void TearDown() override
    {
        program.reset();
        dropModules();
        DbTest::TearDown();
    }

    /// Builds the program, logs in, makes a company and opens it; then gives it a section with an
    /// employee and the working days of its month.
    TfMain &started()
    {
        program = buildMainWindow(*session, *mainModule, *extraModule, *payslips);
        TfMain &main = program->window();
        main.startupUi = &login;
        boxes.answer(zv::ui::Answer::Yes);  // "Doriti sa adaugati o firma noua?"
        MonitorScript script(main, {[this](TfMonitor &m) {
            names.answer(QStringLiteral("SC TEST SRL"));
            names.answer(QStringLiteral("01.2012"));
            m.j1Click();
        }, [this](TfMonitor &m) {
            boxes.answer(zv::ui::Answer::Yes); // the server's administrator is warned, and goes on
            m.j2Click();
        }});
        EXPECT_TRUE(main.FormShow()) << boxes.texts().join(QLatin1Char('|')).toStdString();
        main.liveupdatetm.stop();
        Tdm &d = *mainModule;
        const QString schema = d.schema;
        const QVariant section =
            db().scalar(QStringLiteral("insert into %1sectii (denumire, tip) values ('PRODUCTIE', 1) returning id").arg(schema));
        db().exec(QStringLiteral("insert into %1personal (idsectie, nume, prenume, marca) values ($1, 'POPESCU', 'ION', '1')")
                      .arg(schema), {section});
        if (db().scalar(QStringLiteral("select count(*) from %1parametri where luna = $1 and anul = $2").arg(schema),
                        {d.luna, d.anul}).toInt() == 0)
            db().exec(QStringLiteral("insert into %1parametri (luna, anul) values ($1, $2)").arg(schema), {d.luna, d.anul});
        db().exec(QStringLiteral("update %1parametri set zilelucratoare = 21 where luna = $1 and anul = $2").arg(schema),
                  {d.luna, d.anul});
        for (zv::data::DataSet *t : {static_cast<zv::data::DataSet *>(&d.tSectii), static_cast<zv::data::DataSet *>(&d.tPersonal),
                                     static_cast<zv::data::DataSet *>(&d.tParametrii)}) {
            t->close();
            t->open();
        }
        boxes.clear();
        return main;
    }

    /// The company's salary type in the month's parameters, read again by the program.
    void setSalaryType(int type)
    {
        db().exec(QStringLiteral("update %1parametri set tipsalarizare = $1").arg(mainModule->schema), {type});
        mainModule->tParametrii.close();
        mainModule->tParametrii.open();
        mainModule->tParametrii.locate(QStringLiteral("luna;anul"), {mainModule->luna, mainModule->anul});
    }

    /// The main window's button whose caption starts with the key.
    static VextorButton *buttonOf(TfMain &main, const QString &key)
    {
        for (VextorButton *b : main.buttons)
            if (b->firstCaption() == key)
                return b;
        return nullptr;
    }

    QTemporaryDir folder;
    std::unique_ptr<ProgramWindow> program;
    ScriptedLogin login;
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
    zv::ui::ScriptedInputPrompts names;
    zv::ui::ScopedInputPrompts scopedNames{&names};
};

[[maybe_unused]] QStringList sorted(QSet<QString> names)
{
    QStringList list(names.begin(), names.end());
    list.sort();
    return list;
}

} // namespace

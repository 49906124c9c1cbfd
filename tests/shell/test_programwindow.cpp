// The main window as the program builds it, over a new company: every button of the main window
// and every key of the numbered menus they open pressed, the windows that open recorded by
// object name. A stand-in of a form that the stand-ins' table no longer lists, a stale entry of
// that table, and a form of the program that no menu opens fail the test.

#include "startupscript.h"

#include <companies.h>
#include <dialogs.h>
#include <mainwindow.h>
#include <monitor.h>
#include <programwindow.h>

#include <program/placeholderform.h>
#include <program/programparts.h>

#include <seedtexts.h>
#include <testdatabase.h>

#include <inputprompts.h>
#include <messageboxes.h>
#include <tdmfluturas.h>
#include <udm.h>
#include <uextra_dm.h>
#include <uselsectie.h>
#include <vextorbutton.h>

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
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
    QStringLiteral("fActualizareBanciForm"), QStringLiteral("fActualizareLocalitati"), QStringLiteral("fAnexa12"),
    QStringLiteral("fArataPersoana"), QStringLiteral("fBazeCalcul"), QStringLiteral("fCataCor"), QStringLiteral("fCausale"),
    QStringLiteral("fCereDenumire"), QStringLiteral("fCerePerioada"), QStringLiteral("fCereSalariat"),
    QStringLiteral("fCertificatInitial"), QStringLiteral("fConcediiMedicale"), QStringLiteral("fConcediiRectificate"),
    QStringLiteral("fContBancar"), QStringLiteral("fDirectoareCumul"), QStringLiteral("fErori"), QStringLiteral("fEsalonareCo"),
    QStringLiteral("fFunctii"), QStringLiteral("fIntegritate"), QStringLiteral("fMinim"), QStringLiteral("fOpeuri"),
    QStringLiteral("fOreAvans"), QStringLiteral("fOreSporuri"), QStringLiteral("fPontajPrezenta"),
    QStringLiteral("fProcentPenalizari"), QStringLiteral("fProcentSpor"), QStringLiteral("fRectificativa"),
    QStringLiteral("fRepartizareNote"), QStringLiteral("fRepartizare_CentruCost"), QStringLiteral("fSelAcord"),
    QStringLiteral("fSelCoduriBoli"), QStringLiteral("fSelData"), QStringLiteral("fSelOperatie"), QStringLiteral("fSelPunctLucru"),
    QStringLiteral("fSelectezaluna"), QStringLiteral("fSigla"), QStringLiteral("fTextStat"),
    // the staffing tables' posts dialog, behind a key that only a school's salary type reaches
    QStringLiteral("fSelFormaInvatamant"),
    // the dialogs of the card payments and of the meal tickets, behind their menus that wait for the
    // modules menu
    QStringLiteral("fCareLaBanca"), QStringLiteral("fCeTransfera"), QStringLiteral("fCeTransferaAlteSume"),
    QStringLiteral("fSerii"), QStringLiteral("fTichete"), QStringLiteral("fTransferPeCard"),
};

QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

bool standsIn(const QWidget *w)
{
    return zv::personnel::isStandIn(w) || qobject_cast<const MenuForm *>(w);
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
                if (auto *sections = qobject_cast<TfSelSectie *>(w.data())) {
                    sections->dbgDblClick();
                } else {
                    if (keyedButtons(w).size() >= 2 && !m_explored.contains(name)) {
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
class ProgramWindowTest : public zv::test::DbTest {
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
        QFile::copy(QStringLiteral(ZOVIRAV_UPDATE_XML), folder.filePath(QStringLiteral("update.xml")));
        QFile::copy(QStringLiteral(ZOVIRAV_SETTINGS_XML), folder.filePath(QStringLiteral("zovirav.xml")));
        QFile::setPermissions(folder.filePath(QStringLiteral("zovirav.xml")), QFile::ReadOwner | QFile::WriteOwner);
        mainModule = std::make_unique<Tdm>(folder.path());
        dm = mainModule.get();
        extraModule = std::make_unique<Textra_dm>(*mainModule);
        extra_dm = extraModule.get();
        payslips = std::make_unique<zv::layoutprint::TdmFluturas>(&mainModule->db);
        session = std::make_unique<Session>(*mainModule);
        session->programFolder = folder.path();
        session->settings.share(mainModule->xmlSetari, mainModule->settingsPath());
        const auto admin = database().settings();
        session->settings.setValue(QStringLiteral("informatiiutilizator/gazda"), admin.host);
        session->settings.setValue(QStringLiteral("informatiiutilizator/port"), QString::number(admin.port));
        session->settings.setValue(QStringLiteral("informatiiutilizator/bazadedate"), admin.database);
        login.user = admin.user;
        login.password = admin.password;
        login.enter = {true};
    }
    void TearDown() override
    {
        program.reset();
        session.reset();
        payslips.reset();
        extra_dm = nullptr;
        extraModule.reset();
        dm = nullptr;
        mainModule.reset();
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

    QTemporaryDir folder;
    std::unique_ptr<Tdm> mainModule;
    std::unique_ptr<Textra_dm> extraModule;
    std::unique_ptr<zv::layoutprint::TdmFluturas> payslips;
    std::unique_ptr<Session> session;
    std::unique_ptr<ProgramWindow> program;
    ScriptedLogin login;
    zv::ui::ScriptedMessageBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
    zv::ui::ScriptedInputPrompts names;
    zv::ui::ScopedInputPrompts scopedNames{&names};
};

QStringList sorted(QSet<QString> names)
{
    QStringList list(names.begin(), names.end());
    list.sort();
    return list;
}

} // namespace

TEST_F(ProgramWindowTest, EveryMenuKeyOpensABuiltFormOrAListedStandInAndEveryFormHasAMenu)
{
    TfMain &main = started();
    ASSERT_FALSE(HasFatalFailure());
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    Explorer explorer;
    for (VextorButton *b : main.buttons)
        explorer.press(&main, b->keyAction(), b->firstCaption());
    explorer.press(&main, main.Action2, QStringLiteral("F11"));

    QStringList log;
    for (const Explorer::Press &p : explorer.presses)
        log << p.window + QLatin1Char(' ') + p.key + QStringLiteral(" -> ") + p.opened.join(QStringLiteral(", "));
    std::cout << log.join(QLatin1Char('\n')).toStdString() << std::endl;

    // every key of the main window opens its menu, and the keys work as keys
    for (const Explorer::Press &p : explorer.presses) {
        if (p.window == QLatin1String("fMain")) {
            EXPECT_FALSE(p.opened.isEmpty()) << p.key.toStdString() << " "
                                             << boxes.texts().join(QLatin1Char('|')).toStdString();
        }
    }
    EXPECT_EQ(explorer.keysThatDidNothing, QStringList{});

    // a stand-in opens only for a form of the stand-ins' table, and every form of the table still
    // has its stand-in in the program (some open only under a salary type or a customer variant)
    QSet<QString> table;
    for (const zv::personnel::StandIn &s : zv::personnel::standIns())
        table << QString::fromLatin1(s.objectName);
    EXPECT_EQ(sorted(explorer.standInsOpened - table), QStringList{}) << "stand-ins of forms missing from the table";
    QSet<QString> madeStandIns;
    for (QDialog *d : main.findChildren<QDialog *>())
        if (d->isWindow() && standsIn(d))
            madeStandIns << d->objectName();
    EXPECT_EQ(sorted(table - madeStandIns), QStringList{}) << "forms of the table that the program no longer stands in for";

    // every form of the program is opened by a menu, but those waiting for theirs and those that
    // a window opens
    QSet<QString> made;
    for (QDialog *d : main.findChildren<QDialog *>())
        if (d->isWindow() && !standsIn(d))
            made << nameOf(d);
    const QStringList &waiting = zv::personnel::builtButNotInAMenu();
    const QSet<QString> expected = QSet<QString>(waiting.begin(), waiting.end()) +
                                   QSet<QString>(kOpenedFromWindows.begin(), kOpenedFromWindows.end());
    EXPECT_EQ(sorted(made - explorer.opened), sorted(expected)) << "forms that no menu opens";
    // the waiting forms are made, and no menu opens them yet
    for (const QString &form : waiting) {
        EXPECT_TRUE(made.contains(form)) << form.toStdString();
        EXPECT_FALSE(explorer.opened.contains(form)) << form.toStdString();
    }
}

TEST_F(ProgramWindowTest, TheStaffingTablesAndTheSalaryGridOpenFromTheirMenusForTheirSalaryTypes)
{
    TfMain &main = started();
    ASSERT_FALSE(HasFatalFailure());
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    const QString schema = mainModule->schema;
    auto salaryType = [&](int type) {
        db().exec(QStringLiteral("update %1parametri set tipsalarizare = $1").arg(schema), {type});
        mainModule->tParametrii.close();
        mainModule->tParametrii.open();
        mainModule->tParametrii.locate(QStringLiteral("luna;anul"), {mainModule->luna, mainModule->anul});
    };
    auto button = [&](const QString &key) -> VextorButton * {
        for (VextorButton *b : main.buttons)
            if (b->firstCaption() == key)
                return b;
        return nullptr;
    };

    Explorer explorer;
    salaryType(3);  // "Operatii banca date", '6': "Grila salarizare"
    ASSERT_TRUE(button(QStringLiteral("5")));
    explorer.press(&main, button(QStringLiteral("5"))->keyAction(), QStringLiteral("5"));
    salaryType(1);  // a school: "Personal", "Stat functii" and each of its keys
    ASSERT_TRUE(button(QStringLiteral("3")));
    explorer.press(&main, button(QStringLiteral("3"))->keyAction(), QStringLiteral("3"));

    QMap<QString, QStringList> opened;
    for (const Explorer::Press &p : explorer.presses)
        opened.insert(p.window + QLatin1Char(' ') + p.key, p.opened);
    auto first = [&](const char *press) { return opened.value(QString::fromLatin1(press)).value(0); };
    EXPECT_EQ(first("fOperatiiBancaDate 6"), "fGrila");
    EXPECT_EQ(first("fEPersonal 4"), "fModulStateFunctii");
    EXPECT_EQ(first("fModulStateFunctii 1"), "fCereSporuri");
    EXPECT_EQ(first("fModulStateFunctii 3"), "fVextorPreview");
    EXPECT_EQ(first("fModulStateFunctii 4"), "fSelFormaInvatamant");
    EXPECT_EQ(first("fModulStateFunctii 5"), "fVextorPreview");
    EXPECT_EQ(first("fModulStateFunctii 6"), "fCereSectii");
    // '2', "Incarca grila", after its two confirmations: the program's update.xml has no grid script
    EXPECT_TRUE(boxes.texts().join(QLatin1Char('|')).contains(QStringLiteral("Nu este instalat niciun script de grila")))
        << boxes.texts().join(QLatin1Char('|')).toStdString();
    for (const char *form : {"fGrila", "fModulStateFunctii", "fCereSporuri", "fSelFormaInvatamant"})
        EXPECT_FALSE(explorer.standInsOpened.contains(QString::fromLatin1(form))) << form;
    EXPECT_EQ(explorer.keysThatDidNothing, QStringList{});
}

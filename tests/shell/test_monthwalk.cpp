// January 2012 of a new company walked through the main window's menus, offscreen, the way a
// clerk works it: the company's data and the month's parameters typed, three employees (full
// time with a dependant, part time, one with a sick-leave certificate) entered in the employee
// record with their dates typed dd.mm.yyyy, the timesheet, the payroll sheet and the payslips
// exported to PDF, the single declaration generated, form 100 with its payment order, and the
// opening of February. Each step's figures are compared with the server's own pay sheet
// (calcul_stat); the files are read back by readers that share no code with their writers
// (pdftotext, xmllint against the authority's schema, the authority's kit where it is installed).

#include <outsidereaders.h>
#include "programfolder.h"
#include "startupscript.h"

#include <companies.h>
#include <mainwindow.h>
#include <monitor.h>
#include <programwindow.h>

#include <checklist.h>
#include <dateedit.h>
#include <report.h>
#include <reportexport.h>
#include <tfcoasigurati.h>
#include <tfconcediimedicale.h>
#include <tfinstalareaplicatie.h>
#include <tfparametrii.h>
#include <tfpersonal.h>
#include <tfpontajsalarizare.h>
#include <tftextstat.h>
#include <uceresalariat.h>
#include <uceresectii.h>
#include <ud100.h>
#include <udeclunica.h>
#include <uintrebare.h>
#include <uselsectie.h>
#include <uvextorpreview.h>
#include <uviramente.h>
#include <tfdescluna.h>
#include <unav.h>
#include <tiparireformulare.h>
#include <pgresult.h>
#include <vextorgrid.h>
#include <zanboautocompletitionedit.h>

#include <seedtexts.h>
#include <formfit.h>
#include <testdatabase.h>

#include <inputprompts.h>
#include <messageboxes.h>
#include <tdmfluturas.h>
#include <udm.h>
#include <uextra_dm.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <iostream>

using namespace zv::shell;
using zv::shell::test::MonitorScript;
using zv::shell::test::ScriptedLogin;

namespace {

QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

/// The message boxes of the walk: every text kept, a question answered Yes unless a rule says
/// otherwise (the walk goes on where a clerk would).
class WalkBoxes : public zv::ui::MessageBoxes {
public:
    zv::ui::Answer show(const zv::ui::Message &m) override
    {
        texts << m.text;
        if (qEnvironmentVariableIsSet("ZOVIRAV_TRACE_WINDOWS"))
            std::cerr << "  box: " << m.text.toStdString() << std::endl;
        for (const auto &[part, answer] : rules)
            if (m.text.contains(part))
                return answer;
        if (m.buttons & zv::ui::Yes)
            return zv::ui::Answer::Yes;
        return zv::ui::defaultAnswer(m.buttons);
    }
    QStringList texts;
    QList<std::pair<QString, zv::ui::Answer>> rules;
};

/// The walk's windows in the order they must come to the front, each with what the clerk does
/// in it; a window left open by its step is closed (Esc). A window that comes out of turn is
/// recorded and closed.
class Walk : public QObject {
public:
    using Step = std::function<void(QWidget *)>;
    Walk()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &Walk::tick);
        m_timer.start();
    }
    void then(const QString &window, Step step = {}) { m_steps.push_back({window, std::move(step)}); }
    bool done() const { return m_steps.empty(); }
    QString waitingFor() const { return m_steps.empty() ? QString() : m_steps.front().first; }

    QStringList seen, outOfTurn;
    /// Windows that come and go by themselves (the backup's progress).
    QStringList leftAlone;

private:
    void tick()
    {
        QWidget *m = QApplication::activeModalWidget();
        if (!m || m_handling.contains(m) || !m->isVisible())
            return;
        m_handling << m;
        const QString name = nameOf(m);
        if (leftAlone.contains(name))
            return;
        seen << name;
        if (qEnvironmentVariableIsSet("ZOVIRAV_TRACE_WINDOWS"))
            std::cerr << QString(m_handling.size() * 2, QLatin1Char(' ')).toStdString() << name.toStdString() << std::endl;
        Step step;
        if (!m_steps.empty() && m_steps.front().first == name) {
            step = std::move(m_steps.front().second);
            m_steps.pop_front();
        } else {
            outOfTurn << name;
        }
        QTimer::singleShot(0, this, [this, w = QPointer<QWidget>(m), step] {
            if (w && step)
                step(w.data());
            if (w && w->isVisible()) {
                if (auto *d = qobject_cast<QDialog *>(w.data()))
                    d->reject();
                else
                    w->close();
            }
            m_handling.removeAll(w);
        });
    }

    QTimer m_timer;
    QList<QPointer<QWidget>> m_handling;
    std::deque<std::pair<QString, Step>> m_steps;
};

void typeInto(QLineEdit *e, const QString &text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
}

void typeDate(zv::controls::DateEdit *d, const QString &text)
{
    typeInto(d->lineEdit(), text);
    QTest::keyClick(d->lineEdit(), Qt::Key_Return);
}

void press(QWidget *w, Qt::Key key)
{
    w->activateWindow();
    static_cast<void>(QTest::qWaitForWindowActive(w, 500));
    QTest::keyClick(w, key);
}

/// pdftotext's text of a PDF (empty when it cannot read it).
QString pdfText(const QString &file)
{
    return zv::test::pdfText(file);
}

QString kit() { return QDir(QStringLiteral(REPO_ROOT "/../shared/tools/anaf-kit")).absoluteFilePath(QStringLiteral("validate")); }

struct Employee {
    const char *nume, *prenume, *cnp, *hired;
    int hoursPerDay, salary;
};

// the walk's three employees: full time with a dependant, part time, and one with a certificate
const Employee kEmployees[] = {
    {"POPESCU", "ION", "1800101123418", "03.01.2011", 8, 2500},
    {"IONESCU", "MARIA", "2810101123426", "15.06.2011", 4, 1400},
    {"VASILE", "DAN", "1810101123416", "01.09.2010", 8, 3000},
};

class MonthWalkTest : public zv::shell::test::ProgramModulesTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        for (const QString &t : {schemaseed::schemeZoviravText(), schemaseed::utilizatoriText(), schemaseed::trezoreriiText(),
                                 schemaseed::coduriBoliText(), schemaseed::zileLucratoareText(), schemaseed::sarbatoriText(),
                                 schemaseed::caenText(), schemaseed::corText()})
            db().tryExec(t);
        // the working days of the period, as the database's creation gives them
        db().exec(QStringLiteral("delete from public.zilelucratoare"));
        db().exec(schemaseed::zileLucratoareSeedText());
        db().exec(QStringLiteral("delete from public.utilizatori where nume = current_user"));
        db().exec(QStringLiteral("insert into public.utilizatori (nume, administrare) values (current_user, true)"));
        db().exec(QStringLiteral("delete from public.trezorerii"));
        db().exec(QStringLiteral("insert into public.trezorerii (cod, denumire) values (4070, 'Trezoreria Iasi')"));
    }
    void SetUp() override
    {
        DbTest::SetUp();
        QStandardPaths::setTestModeEnabled(true);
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

    /// The program started, logged in, a new company made and opened.
    TfMain &started()
    {
        program = buildMainWindow(*session, *mainModule, *extraModule, *payslips);
        TfMain &main = program->window();
        main.startupUi = &login;
        names.answer(QStringLiteral("SC WALK SRL"));
        names.answer(QStringLiteral("01.2012"));
        MonitorScript script(main, {[](TfMonitor &m) { m.j1Click(); }, [](TfMonitor &m) { m.j2Click(); }});
        EXPECT_TRUE(main.FormShow()) << boxes.texts.join(QLatin1Char('|')).toStdString();
        main.liveupdatetm.stop();
        return main;
    }

    /// Presses `key` on the main window and lets the walk's windows come and go.
    void onMain(TfMain &main, Qt::Key key, Walk &walk)
    {
        press(&main, key);
        for (int i = 0; i < 200 && !walk.done(); ++i)
            QTest::qWait(10);
        EXPECT_TRUE(walk.done()) << "waiting for " << walk.waitingFor().toStdString() << " after "
                                 << walk.seen.join(QLatin1Char(',')).toStdString() << "; boxes "
                                 << boxes.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(walk.outOfTurn, QStringList{}) << walk.seen.join(QLatin1Char(',')).toStdString();
    }

    QString sql(const QString &text, const QVariantList &params = {})
    {
        return db().scalar(QString(text).replace(QStringLiteral("$s."), mainModule->schema), params).toString();
    }
    /// The month's sum of a column of the server's pay sheet.
    qlonglong sheet(const char *column, int luna = 1)
    {
        return sql(QStringLiteral("select coalesce(sum(%1), 0)::bigint from $s.calcul_stat(0, $1, 2012, 0, 0, 1)")
                       .arg(QLatin1String(column)), {luna})
            .toLongLong();
    }

    /// The window as the walk shows it, with the month's data in it: what does not fit the
    /// clerk's screen or cannot be read whole.
    void readable(QWidget *w)
    {
        unreadable << zv::test::formFitProblems(w) << zv::test::cutTexts(w);
        zv::test::keepScreenShot(w, QStringLiteral("monthwalk"), w->objectName());
    }

    QStringList unreadable;
    QTemporaryDir folder, out;
    std::unique_ptr<ProgramWindow> program;
    ScriptedLogin login;
    WalkBoxes boxes;
    zv::ui::ScopedMessageBoxes scoped{&boxes};
    zv::ui::ScriptedInputPrompts names;
    zv::ui::ScopedInputPrompts scopedNames{&names};
};

} // namespace

TEST_F(MonthWalkTest, JanuaryOfANewCompanyThroughTheWindowsToTheOpeningOfFebruary)
{
    TfMain &main = started();
    ASSERT_FALSE(HasFatalFailure());
    Tdm &d = *mainModule;
    ASSERT_EQ(d.luna, 1);
    ASSERT_EQ(d.anul, 2012);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    // the nomenclatures a clerk picks from: the section, the job function, the health fund
    db().exec(QStringLiteral("insert into %1sectii (denumire, tip) values ('PRODUCTIE', 1)").arg(d.schema));
    db().exec(QStringLiteral("insert into %1functii (denumire) values ('ECONOMIST')").arg(d.schema));
    db().exec(QStringLiteral("insert into %1casesanatate (denumire, abreviere, sediu) values ('CAS IASI', 'IS', true)").arg(d.schema));
    for (zv::data::DataSet *t : {static_cast<zv::data::DataSet *>(&d.tSectii), static_cast<zv::data::DataSet *>(&d.tFunctii),
                                 static_cast<zv::data::DataSet *>(&d.tCaseAsigurari)}) {
        t->close();
        t->open();
    }

    // 1. "Operatii speciale", "Date Societate": the fiscal code and the address typed
    {
        Walk walk;
        walk.then(QStringLiteral("fOperatiiSpeciale"), [](QWidget *m) { press(m, Qt::Key_1); });
        walk.then(QStringLiteral("fInstalareAplicatie"), [this](QWidget *w) {
            auto *f = static_cast<zv::admin::TfInstalareAplicatie *>(w);
            readable(w);
            typeInto(f->JvDBMaskEdit2, QStringLiteral("123453"));
            for (const auto &[field, text] : {std::pair{"localitate", "Iasi"}, std::pair{"strada", "Lapusneanu"},
                                              std::pair{"nr", "3"}, std::pair{"telefon", "0232123456"}})
                typeInto(f->findChild<QLineEdit *>(QString::fromLatin1(field)), QString::fromLatin1(text));
            // a new company has the counties' list: the county is chosen from it
            auto *judet = f->findChild<QComboBox *>(QStringLiteral("judet"));
            ASSERT_FALSE(judet->isEditable());
            ASSERT_GE(judet->findText(QStringLiteral("Iasi")), 0);
            judet->setCurrentIndex(judet->findText(QStringLiteral("Iasi")));
            emit judet->activated(judet->currentIndex());
            f->jvx3->click();
        });
        onMain(main, Qt::Key_7, walk);
        EXPECT_EQ(sql(QStringLiteral("select concat(cui, '/', localitate, '/', judet, '/', luna, '/', anul) from public.scheme_zovirav")),
                  QStringLiteral("123453/Iasi/Iasi/1/2012"));
    }

    // 2. "Operatii banca date", "Salariati": three employees typed in the record, a dependant
    {
        Walk walk;
        walk.then(QStringLiteral("fOperatiiBancaDate"), [](QWidget *m) { press(m, Qt::Key_2); });
        walk.then(QStringLiteral("fSelSectie"), [](QWidget *w) { static_cast<TfSelSectie *>(w)->dbgDblClick(); });
        walk.then(QStringLiteral("fPersonal"), [this](QWidget *w) {
            auto *f = static_cast<zv::personnel::TfPersonal *>(w);
            for (const Employee &e : kEmployees) {
                QTest::keyClick(f->dbg, Qt::Key_Insert);
                typeInto(f->DBEdit1, QString::fromLatin1(e.nume));
                typeInto(f->DBEdit2, QString::fromLatin1(e.prenume));
                typeInto(f->DBEdit3, QString::fromLatin1(e.cnp));
                typeDate(f->JvDBDateTimePicker1, QString::fromLatin1(e.hired));
                typeInto(f->ZANBOAutoCompletitionEdit1, QStringLiteral("ECONOMIST"));
                typeInto(f->ZANBOAutoCompletitionEdit3, QStringLiteral("CAS IASI"));
                typeInto(f->DBEdit19, QString::number(e.hoursPerDay));
                f->nav->Apasa(3); // "De acord"
            }
            // the first one's child, supported from the first of the month
            readable(w);
            f->dbg->setFocus();
            ASSERT_TRUE(mainModule->tPersonal.locate(QStringLiteral("nume"), QStringLiteral("POPESCU")));
            f->nav->Apasa(2); // "Modifica"
            f->b1->click();   // "Adauga" under "Persoane in intretinere"
            f->nav->Apasa(3);
        });
        walk.then(QStringLiteral("fCoasigurati"), [](QWidget *w) {
            auto *c = static_cast<zv::personnel::TfCoasigurati *>(w);
            typeInto(c->DBEdit1, QStringLiteral("POPESCU ANDREI"));
            typeDate(c->startintretinere, QStringLiteral("01.01.2012"));
            c->JvXPButton1->click();
        });
        onMain(main, Qt::Key_5, walk);
        EXPECT_EQ(sql(QStringLiteral("select string_agg(concat(nume, '/', cnp, '/', to_char(dataangajarii, 'DD.MM.YYYY'), '/', orepezi,"
                                     " '/', f.denumire, '/', c.abreviere), ',' order by p.id) from $s.personal p"
                                     " join $s.functii f on f.id = p.id_functie join $s.casesanatate c on c.id = p.idcasaasigurari")),
                  QStringLiteral("POPESCU/1800101123418/03.01.2011/8/ECONOMIST/IS,IONESCU/2810101123426/15.06.2011/4/ECONOMIST/IS,"
                                 "VASILE/1810101123416/01.09.2010/8/ECONOMIST/IS"))
            << boxes.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(sql(QStringLiteral("select concat(nume, '/', startintretinere) from $s.coasigurati")),
                  QStringLiteral("POPESCU ANDREI/2012-01-01"));
    }
    ASSERT_FALSE(HasFailure()) << "the employees are needed for the rest of the walk";
    QList<qlonglong> ids;
    for (const Employee &e : kEmployees)
        ids << sql(QStringLiteral("select id from $s.personal where nume = $1"), {QString::fromLatin1(e.nume)}).toLongLong();
    // the salaries, as the pay entitlements window stores them in the month's pay rows
    for (int i = 0; i < 3; ++i)
        db().exec(QStringLiteral("update %1salarizare set tarifar = $1 where idpers = $2 and luna = 1 and anul = 2012").arg(d.schema),
                  {kEmployees[i].salary, ids[i]});

    // 3. "Operatii speciale", "Parametrii aplicatiei": the period's defaults, the CAEN code typed,
    //    the declarations' signatory picked among the employees
    {
        Walk walk;
        walk.then(QStringLiteral("fOperatiiSpeciale"), [](QWidget *m) { press(m, Qt::Key_2); });
        walk.then(QStringLiteral("fParametrii"), [this](QWidget *w) {
            auto *f = static_cast<zv::admin::TfParametrii *>(w);
            readable(w);
            f->zile->setFocus();
            QTest::keyClick(f->zile, Qt::Key_F2);
            f->JvXPButton4->click(); // "Valori implicite", after its question
            // the class chosen from the shipped CAEN list; Enter on it fills the class's work-accident rate
            ASSERT_FALSE(f->caen->isEditable());
            ASSERT_GE(f->caen->findText(QStringLiteral("0111")), 0);
            f->caen->setCurrentIndex(f->caen->findText(QStringLiteral("0111")));
            emit f->caen->activated(f->caen->currentIndex());
            f->caen->setFocus();
            QTest::keyClick(f->caen, Qt::Key_Return);
            f->JvXPButton2->click(); // "Responsabil declaratii"
            f->JvXPButton3->click(); // "De acord"
        });
        walk.then(QStringLiteral("fSelSectie"), [](QWidget *w) { static_cast<TfSelSectie *>(w)->dbgDblClick(); });
        walk.then(QStringLiteral("fTextStat"), [](QWidget *w) {
            auto *t = static_cast<zv::admin::TfTextStat *>(w);
            for (int i = 0; i < t->DBLookupListBox1->count(); ++i)
                if (t->DBLookupListBox1->item(i)->text().contains(QStringLiteral("POPESCU")))
                    t->DBLookupListBox1->setCurrentRow(i);
            t->listaActiva = 0;
            QTest::keyClick(t->DBLookupListBox1, Qt::Key_Insert);
            t->j4Click();
        });
        onMain(main, Qt::Key_7, walk);
        EXPECT_EQ(sql(QStringLiteral("select concat(zilelucratoare, '/', salminim::bigint, '/', caen, '/', procentfambp::float8)"
                                     " from $s.parametri where luna = 1 and anul = 2012")),
                  QStringLiteral("21/700/0111/0.242"));
        EXPECT_EQ(sql(QStringLiteral("select string_agg(p.nume, ',') from $s.responsabili r join $s.personal p on p.id = r.idpers"
                                     " where r.declaratie = 1")),
                  QStringLiteral("POPESCU"));
    }

    // 4. "Lichidare", "Pontaj": each employee's hours, the third one's certificate with its dates
    //    typed (Monday 9 to Friday 13 January, three days paid by the employer)
    {
        Walk walk;
        walk.then(QStringLiteral("fLichidare"), [](QWidget *m) { press(m, Qt::Key_1); });
        walk.then(QStringLiteral("fSelSectie"), [](QWidget *w) { static_cast<TfSelSectie *>(w)->dbgDblClick(); });
        walk.then(QStringLiteral("fPontajSalarizare"), [this, &d, &ids](QWidget *w) {
            auto *f = static_cast<zv::timesheet::TfPontajSalarizare *>(w);
            const char *hours[] = {"168", "84", "128"};
            for (int i = 0; i < 3; ++i) {
                ASSERT_TRUE(d.qSalarizare.locate(QStringLiteral("idpers"), ids[i]));
                f->dbg->setFocus();
                QTest::keyClick(f->dbg, Qt::Key_Return);
                ASSERT_TRUE(f->editing());
                typeInto(f->edit("DBEdit1"), QString::fromLatin1(hours[i]));
                if (i == 2) {
                    f->b1->click(); // "Adauga certificat"
                    readable(w);    // the certificate listed beside the hours
                    // every field and "De acord" without scrolling sideways
                    EXPECT_EQ(f->findChild<QScrollArea *>(QStringLiteral("fieldsArea"))->horizontalScrollBar()->maximum(), 0);
                    EXPECT_FALSE(f->Panel1->isVisibleTo(f)) << "the hours and the certificate's days agree";
                }
                QTest::keyClick(f->edit("DBEdit1"), Qt::Key_F12);
            }
        });
        walk.then(QStringLiteral("fConcediiMedicale"), [this](QWidget *w) {
            auto *c = static_cast<TfConcediiMedicale *>(w);
            readable(w);
            typeInto(c->DBEdit2, QStringLiteral("AB"));
            typeInto(c->DBEdit1, QStringLiteral("123456"));
            typeDate(c->data1, QStringLiteral("09.01.2012"));
            typeDate(c->JvDBDateTimePicker2, QStringLiteral("13.01.2012"));
            EXPECT_EQ(c->DBEdit4->text(), QStringLiteral("5"));
            typeInto(c->DBEdit3, QStringLiteral("3"));
            typeInto(c->DBEdit7, QStringLiteral("2"));
            c->j1->click();    // "Calcul"
            c->Button1->click(); // "De acord"
        });
        onMain(main, Qt::Key_2, walk);
        EXPECT_EQ(sql(QStringLiteral("select string_agg(orelucrate::bigint::text, ',' order by idpers) from $s.salarizare"
                                     " where luna = 1 and anul = 2012")),
                  QStringLiteral("168,84,128"));
        EXPECT_EQ(sql(QStringLiteral("select concat(serie, numar, '/', dela, '/', panala, '/', nrzile, '/', zilecmu, '/', zilecma)"
                                     " from $s.concediimedicale where idpers = $1"), {ids[2]}),
                  QStringLiteral("AB123456/2012-01-09/2012-01-13/5/3/2"));
    }
    // the server's sheet of the month, which every later step must agree with
    const qlonglong gross = sheet("salbrut"), tax = sheet("impozit"), net = sheet("salnet"), cas = sheet("cas"),
                    cass = sheet("cass"), somaj = sheet("somaj");
    EXPECT_GT(gross, 0);
    EXPECT_GT(tax, 0);
    std::cout << "sheet: gross " << gross << " cas " << cas << " cass " << cass << " somaj " << somaj << " tax " << tax << " net "
              << net << std::endl;

    // 5. "Lichidare", "Stat plata lichidare" and "Fluturasi lichidare", each exported to PDF from
    //    the preview
    QString exported;
    fVextorPreview->chooseExportFile = [&exported](QString &name, zv::preview::ExportType &type) {
        name = exported;
        type = zv::preview::ExportType::Pdf;
        return true;
    };
    QStringList previewed;
    const auto exportPreview = [&](QWidget *w) {
        auto *p = static_cast<TfVextorPreview *>(w);
        previewed << (p->raport ? p->raport->name() : QString());
        p->exportuClick();
    };
    const auto allSections = [](QWidget *w) {
        auto *s = static_cast<TfCereSectii *>(w);
        s->jclb->setAll(true);
        s->accept();
    };
    {
        Walk walk;
        walk.then(QStringLiteral("fLichidare"), [&](QWidget *m) {
            press(m, Qt::Key_3);
            press(m, Qt::Key_4);
        });
        walk.then(QStringLiteral("fIntrebareStat"), [](QWidget *w) { static_cast<TfIntrebareStat *>(w)->j1->click(); });
        walk.then(QStringLiteral("fCereSectii"), allSections);
        walk.then(QStringLiteral("fVextorPreview"), [&](QWidget *w) {
            exported = out.filePath(QStringLiteral("stat.pdf"));
            exportPreview(w);
        });
        walk.then(QStringLiteral("fVextorPreview"), [&](QWidget *w) { // the company's total sheet after the sections'
            exported = out.filePath(QStringLiteral("total.pdf"));
            exportPreview(w);
        });
        walk.then(QStringLiteral("fCereSectii"), allSections);
        // one section's payslips: the employees picked, none checked being all of them
        walk.then(QStringLiteral("fCereSalariat"), [](QWidget *w) { static_cast<TfCereSalariat *>(w)->accept(); });
        walk.then(QStringLiteral("fVextorPreview"), [&](QWidget *w) {
            exported = out.filePath(QStringLiteral("fluturasi.pdf"));
            exportPreview(w);
        });
        onMain(main, Qt::Key_2, walk);
        EXPECT_EQ(previewed, (QStringList{"qrStatLichidare", "qrStatLichidareTotal", "qrFluturasLichidare"}));
        const QString statText = pdfText(out.filePath(QStringLiteral("stat.pdf")));
        const QString payslipText = pdfText(out.filePath(QStringLiteral("fluturasi.pdf")));
        for (const Employee &e : kEmployees) {
            EXPECT_TRUE(statText.contains(QString::fromLatin1(e.nume))) << e.nume;
            EXPECT_TRUE(payslipText.contains(QString::fromLatin1(e.nume))) << e.nume;
        }
        // every employee's net pay of the server's sheet printed on the sheet and on his payslip
        const zv::db::PgResult rows = db().exec(
            QStringLiteral("select salnet::bigint, salbrut::bigint from %1calcul_stat(0, 1, 2012, 0, 0, 1)").arg(d.schema));
        ASSERT_EQ(rows.rowCount(), 3);
        for (int i = 0; i < rows.rowCount(); ++i) {
            const QRegularExpression number(QStringLiteral("(^|[^0-9.,])%1([.,]00)?($|[^0-9.,])").arg(rows.text(i, 0)));
            EXPECT_TRUE(statText.contains(number)) << rows.text(i, 0).toStdString() << "\n" << statText.toStdString();
            EXPECT_TRUE(payslipText.contains(number)) << rows.text(i, 0).toStdString() << "\n" << payslipText.toStdString();
        }
    }

    // 6. The single declaration: generated, validated, read back
    QStringList errorLines;
    QString totalToPay;
    zv::d112::fDeclUnica->folderProgram = QStringLiteral(D112_FOLDER);
    zv::d112::fDeclUnica->bffd1 = [this](const QString &) { return out.path(); };
    zv::d112::fDeclUnica->arataErori = [&errorLines] {
        for (int i = 0; i < zv::d112::fErori->erori->count(); ++i)
            errorLines << zv::d112::fErori->erori->item(i)->text();
    };
    {
        Walk walk;
        // "Raportari": form 100's list of the month's obligations laid out ("Initializare"), then
        // "Declaratie unica 112"
        walk.then(QStringLiteral("fRaportari"), [](QWidget *m) {
            press(m, Qt::Key_8);
            press(m, Qt::Key_9);
        });
        walk.then(QStringLiteral("fd100"), [](QWidget *w) { static_cast<zv::budget::Tfd100 *>(w)->Button2->click(); });
        walk.then(QStringLiteral("fDeclUnica"), [this](QWidget *w) {
            static_cast<zv::d112::TfDeclUnica *>(w)->JvXPButton1->click();
            readable(w);
        });
        onMain(main, Qt::Key_4, walk);
    }
    const QString xml = out.filePath(QStringLiteral("d112_123453_2012_01.xml"));
    ASSERT_TRUE(QFile::exists(xml)) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(errorLines, QStringList{});
    {
        QProcess lint;
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), QStringLiteral(D112_XSD), xml});
        lint.waitForFinished(60000);
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
        // the employer's total tax of the declaration is the sheet's
        const auto xpath = [&xml](const QString &path) {
            QProcess x;
            x.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), path, xml});
            x.waitForFinished(60000);
            return QString::fromUtf8(x.readAllStandardOutput()).trimmed();
        };
        totalToPay = xpath(QStringLiteral("string(//*[local-name()='angajator']/@totalPlata_A)"));
        EXPECT_FALSE(totalToPay.isEmpty());
        EXPECT_EQ(xpath(QStringLiteral("count(//*[local-name()='asigurat'])")), QStringLiteral("3"));
        // the company as typed in its window, the code and rate of the parameters
        EXPECT_EQ(xpath(QStringLiteral("string(//*[local-name()='angajator']/@caen)")), QStringLiteral("0111"));
        EXPECT_EQ(xpath(QStringLiteral("string(//*[local-name()='angajator']/@tRisc)")), QStringLiteral("0.242"));
        EXPECT_EQ(xpath(QStringLiteral("string(//*[local-name()='angajator']/@adrSoc)")),
                  QStringLiteral("Iasi, Str. Lapusneanu, nr. 3, Judet: Iasi"));
    }
    if (QFileInfo(kit()).isExecutable()) {
        QProcess k;
        k.start(kit(), {QStringLiteral("D112"), xml});
        k.waitForFinished(180000);
        const QString verdict = QString::fromUtf8(k.readAllStandardOutput()).trimmed();
        EXPECT_TRUE(verdict.startsWith(QStringLiteral("ok"))) << verdict.toStdString() << k.readAllStandardError().toStdString();
    } else {
        EXPECT_NE(qgetenv("CI"), QByteArray("true")) << "the authority's kit is missing: " << kit().toStdString();
    }

    // 7. "Raportari", "Declaratia 100/102": the tax to pay from the declaration's run, its
    //    payment order generated (number 1) and handed to the payment order printer
    QList<QByteArray> handedOff;
    auto *d100 = main.findChild<zv::budget::Tfd100 *>(QStringLiteral("fd100"));
    ASSERT_NE(d100, nullptr);
    d100->tipareste = [&handedOff](const QString &program, const QStringList &, const QList<zv::budget::FisierPredare> &files, QString *) {
        if (program == QLatin1String("payorder") && !files.isEmpty())
            handedOff << files[0].continut;
        return zv::budget::StareTiparire::Terminat;
    };
    {
        Walk walk;
        walk.then(QStringLiteral("fRaportari"), [](QWidget *m) { press(m, Qt::Key_8); });
        walk.then(QStringLiteral("fd100"), [this](QWidget *w) {
            auto *f = static_cast<zv::budget::Tfd100 *>(w);
            readable(w);
            f->DBLookupComboBox1->setCurrentIndex(f->DBLookupComboBox1->findText(QStringLiteral("Trezoreria Iasi")));
            typeInto(f->Edit2, QStringLiteral("25"));
            f->generare->click();
            f->exop->setChecked(true);
            f->JvXPButton3->click();
        });
        onMain(main, Qt::Key_4, walk);
    }
    // the tax row pays the sheet's tax; the month's one order pays every row, the declaration's total
    EXPECT_EQ(sql(QStringLiteral("select suma_plata::bigint from $s.d100 where rand = '01'")).toLongLong(), tax);
    const QString toPay = sql(QStringLiteral("select sum(suma_plata)::bigint from $s.d100"));
    EXPECT_EQ(toPay, totalToPay);
    EXPECT_EQ(sql(QStringLiteral("select string_agg(numar || ':' || suma::bigint, ',') from $s.opeuri")),
              QStringLiteral("1:") + toPay);
    ASSERT_FALSE(handedOff.isEmpty());
    EXPECT_EQ(QString::fromLatin1(handedOff[0]).split(QStringLiteral("\r\n")).value(1), toPay);

    // 8. "Deschidere luna": the backup, then February
    {
        Walk walk;
        walk.leftAlone << QStringLiteral("zv::admin::Bzip2Window");
        walk.then(QStringLiteral("fDescluna"), [this](QWidget *w) {
            readable(w);
            static_cast<zv::monthend::TfDescluna *>(w)->j1->click();
        });
        onMain(main, Qt::Key_8, walk);
    }
    EXPECT_EQ(d.luna, 2);
    EXPECT_EQ(d.anul, 2012);
    EXPECT_EQ(sql(QStringLiteral("select concat(luna, '/', anul) from public.scheme_zovirav")), QStringLiteral("2/2012"));
    EXPECT_EQ(boxes.texts.last(), QStringLiteral("Luna 02/2012 a fost deschisa.")) << boxes.texts.join(QLatin1Char('|')).toStdString();
    // every window of the walk fits the clerk's screen with the month's data in it and reads whole
    EXPECT_EQ(unreadable, QStringList{}) << unreadable.join(QLatin1Char('\n')).toStdString();
    // the three employees carried into February with their salaries
    EXPECT_EQ(sql(QStringLiteral("select string_agg(tarifar::bigint::text, ',' order by idpers) from $s.salarizare"
                                 " where luna = 2 and anul = 2012")),
              QStringLiteral("2500,1400,3000"));
}

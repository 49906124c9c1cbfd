#pragma once

// What the walks of a public institution's month share: the company made a school or a university
// in "Date Societate", its staff typed in the employee record (the staff type, a second job, the
// hours a day, a dependant), their salaries and seniority bonus in "Personal drepturi banesti", the
// month's parameters with the CAEN class of the institution, the timesheet, and the month's
// documents through the windows: the pay sheet and the payslips, the transfers list, the single
// declaration through the authority's kit, the unemployment declaration's files, form 100, the
// opening of the next month. The documents are read back by readers sharing no code with their
// writers (pdftotext, xmllint, the kit, python3-dbfread) and checked against each other.

#include "walksupport.h"

#include <outsidereaders.h>

#include <forms/tfsomaj.h>
#include <pay/tfpersonaldrepturibanesti.h>
#include <forms/tfprocentspor.h>
#include <tftransevechime.h>

#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zv::shell::test::walk {

/// One person of the institution as the clerk types him.
struct Staff {
    const char *nume, *prenume, *cnp, *hired, *job;
    int hoursPerDay;
    bool mainJob;          ///< "are functie de baza" (off for a second job)
    const char *staffType; ///< "Tip salariat", nullptr to leave it
    int salary;            ///< "Salariul de incadrare"
    int seniority;         ///< the seniority bonus, percent (0 none)
};

/// The records of a dBase file as python3-dbfread reads them, each field by its name in lower case.
inline QList<QJsonObject> dbfRecords(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import dbfread, json, sys\n"
                            "t = dbfread.DBF(sys.argv[1], lowernames=True)\n"
                            "print(json.dumps([{k: (None if v is None else str(v)) for k, v in r.items()} for r in t]))"),
             path});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << path.toStdString() << ": " << p.readAllStandardError().toStdString();
    QList<QJsonObject> out;
    for (const QJsonValue &v : QJsonDocument::fromJson(p.readAllStandardOutput()).array())
        out << v.toObject();
    return out;
}

/// A field of a dBase record as whole lei (0 when empty).
inline qlonglong lei(const QJsonObject &r, const char *field) { return qRound64(r.value(QLatin1String(field)).toString().toDouble()); }

/// xmllint's value of an XPath expression over `file`.
inline QString xpath(const QString &file, const QString &path)
{
    QProcess x;
    x.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), path, file});
    x.waitForFinished(60000);
    return QString::fromUtf8(x.readAllStandardOutput()).trimmed();
}

/// The amount after "=" on the transfers list's line that starts with `caption`; -1 without one.
inline qlonglong amountOf(const QString &text, const QString &caption)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^\\s*%1[^\\n=A-Z]*=\\s*(-?\\d+)").arg(QRegularExpression::escape(caption)),
                           QRegularExpression::MultilineOption)
            .match(text);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

/// The amounts withheld on the transfers list's line of `caption`: the employees', the
/// collaborators' and the contracts' columns (-1 for a column without one).
inline QList<qlonglong> withheld(const QString &text, const QString &caption)
{
    const QString c = QRegularExpression::escape(caption);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^\\s*%1\\s+(\\d+)\\s+\\S+\\s+(\\d+)(?:\\s+\\S+\\s+(\\d+))?\\s*$").arg(c),
                           QRegularExpression::MultilineOption)
            .match(text);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toLongLong(), m.captured(2).toLongLong(), m.captured(3).isEmpty() ? -1 : m.captured(3).toLongLong()};
}

/// `amount` printed as a number of its own in `text` (with or without ".00").
inline bool printed(const QString &text, qlonglong amount)
{
    return text.contains(QRegularExpression(QStringLiteral("(^|[^0-9.,])%1([.,]00)?($|[^0-9.,])").arg(amount)));
}

/// One person's month by the law of 2012, computed by hand: contributions of 10.5 %, 5.5 % and
/// 0.5 % of the gross, each rounded to the leu; the personal deduction of a main job (250 lei
/// and 100 for each dependant, less in proportion between 1,000 and 3,000 lei of gross, rounded
/// up to 10 lei); the tax of 16 % of what is left, rounded to the leu.
struct HandPay {
    qlonglong gross, cas, cass, somaj, deduction, tax, net;
};
inline HandPay handPay(qlonglong gross, bool mainJob, int dependants)
{
    const auto r = [](qlonglong base, int perThousand) { return (base * perThousand + 500) / 1000; };
    HandPay p{gross, r(gross, 105), r(gross, 55), r(gross, 5), 0, 0, 0};
    if (mainJob && gross <= 3000) {
        // full x (1 - (gross - 1000) / 2000) = full x (3000 - gross) / 2000, up to 10 lei
        const qlonglong full = 250 + 100 * qMin(dependants, 4);
        p.deduction = gross <= 1000 ? full : (full * (3000 - gross) + 19999) / 20000 * 10;
    }
    const qlonglong taxable = qMax<qlonglong>(0, gross - p.cas - p.cass - p.somaj - p.deduction);
    p.tax = (taxable * 16 + 50) / 100;
    p.net = gross - p.cas - p.cass - p.somaj - p.tax;
    return p;
}

class InstitutionWalkTest : public WalkTest {
protected:
    void SetUp() override
    {
        // the declarations' templates beside update.xml, as an installation lays them out
        QDir(folder.path()).mkpath(QStringLiteral("Data"));
        for (const QString &f : QDir(QStringLiteral(DECLARATION_TEMPLATES)).entryList({QStringLiteral("*.dbf")}, QDir::Files)) {
            const QString to = QDir(folder.path()).filePath(QStringLiteral("Data/") + f);
            QFile::copy(QDir(QStringLiteral(DECLARATION_TEMPLATES)).filePath(f), to);
            QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        qputenv("ZOVIRAV_DEFAULTS_DIR", folder.path().toLocal8Bit());
        WalkTest::SetUp();
    }
    void TearDown() override
    {
        WalkTest::TearDown();
        qunsetenv("ZOVIRAV_DEFAULTS_DIR");
    }

    /// A post of the salary grid: its name, studies and staff type ("Tip personal").
    struct Post {
        const char *name, *studies;
        int staffType;
    };

    /// The nomenclatures the clerk picks from: the section, the posts of the salary grid (step
    /// "I") as the administrator loads them, the health fund, the seniority bonus.
    void nomenclatures(const QString &section, const QList<Post> &grid)
    {
        Tdm &d = *mainModule;
        db().exec(QStringLiteral("insert into %1sectii (denumire, tip) values ($1, 1)").arg(d.schema), {section});
        const QVariant step = db().scalar(QStringLiteral("insert into %1trepte_ierarhice (denumire) values ('I') returning id").arg(d.schema));
        for (const Post &p : grid)
            db().exec(QStringLiteral("insert into %1functii (denumire, studii, id_treapta, tip) values ($1, $2, $3, $4)").arg(d.schema),
                      {QString::fromLatin1(p.name), QString::fromLatin1(p.studies), step, p.staffType});
        db().exec(QStringLiteral("insert into %1casesanatate (denumire, abreviere, sediu) values ('CAS IASI', 'IS', true)").arg(d.schema));
        db().exec(QStringLiteral("insert into %1sporuri (denumire, permanent) values ('SPOR VECHIME', true)").arg(d.schema));
        for (zv::data::DataSet *t : {static_cast<zv::data::DataSet *>(&d.tSectii), static_cast<zv::data::DataSet *>(&d.tFunctii),
                                     static_cast<zv::data::DataSet *>(&d.tCaseAsigurari),
                                     static_cast<zv::data::DataSet *>(&d.tSporuri)}) {
            t->close();
            t->open();
        }
    }

    /// 7 "Operatii speciale", 1 "Date Societate": the fiscal code, the address, the county and the
    /// salary type `salaryType` chosen.
    void companyData(TfMain &main, const QString &cui, int salaryType)
    {
        Walk walk;
        walk.then(QStringLiteral("fOperatiiSpeciale"), [](QWidget *m) { press(m, Qt::Key_1); });
        walk.then(QStringLiteral("fInstalareAplicatie"), [this, cui, salaryType](QWidget *w) {
            auto *f = static_cast<zv::admin::TfInstalareAplicatie *>(w);
            typeInto(f->JvDBMaskEdit2, cui);
            for (const auto &[field, text] : {std::pair{"localitate", "Iasi"}, std::pair{"strada", "Lapusneanu"},
                                              std::pair{"nr", "3"}, std::pair{"telefon", "0232123456"}})
                typeInto(f->findChild<QLineEdit *>(QString::fromLatin1(field)), QString::fromLatin1(text));
            auto *judet = f->findChild<QComboBox *>(QStringLiteral("judet"));
            judet->setCurrentIndex(judet->findText(QStringLiteral("Iasi")));
            emit judet->activated(judet->currentIndex());
            const int type = f->tipSalarizare->findData(salaryType);
            ASSERT_GE(type, 0);
            f->tipSalarizare->setCurrentIndex(type);
            emit f->tipSalarizare->activated(type);
            readable(w);
            f->jvx3->click();
        });
        onMain(main, Qt::Key_7, walk);
        EXPECT_EQ(sql(QStringLiteral("select concat(cui, '/', judet) from public.scheme_zovirav")), cui + QStringLiteral("/Iasi"));
        EXPECT_EQ(sql(QStringLiteral("select tipsalarizare from $s.parametri where luna = $1 and anul = $2"),
                      {mainModule->luna, mainModule->anul}),
                  QString::number(salaryType));
    }

    /// 5 "Operatii banca date", 2 "Salariati": the staff typed in the record, numbered from 1
    /// ("Marca"); `dependantOf` (a
    /// name) gets a child supported from `supportedFrom`. Their ids, in order.
    QList<qlonglong> hire(TfMain &main, const QList<Staff> &staff, const QString &dependantOf, const QString &supportedFrom)
    {
        {
            Walk walk;
            walk.then(QStringLiteral("fOperatiiBancaDate"), [](QWidget *m) { press(m, Qt::Key_2); });
            walk.then(QStringLiteral("fSelSectie"), [](QWidget *w) { static_cast<TfSelSectie *>(w)->dbgDblClick(); });
            walk.then(QStringLiteral("fPersonal"), [this, &staff, dependantOf](QWidget *w) {
                auto *f = static_cast<zv::personnel::TfPersonal *>(w);
                for (const Staff &e : staff) {
                    QTest::keyClick(f->dbg, Qt::Key_Insert);
                    typeInto(f->DBEdit16, QString::number(&e - staff.data() + 1)); // "Marca"
                    typeInto(f->DBEdit1, QString::fromLatin1(e.nume));
                    typeInto(f->DBEdit2, QString::fromLatin1(e.prenume));
                    typeInto(f->DBEdit3, QString::fromLatin1(e.cnp));
                    typeDate(f->JvDBDateTimePicker1, QString::fromLatin1(e.hired));
                    if (f->ZANBOAutoCompletitionEdit1->isVisible())
                        typeInto(f->ZANBOAutoCompletitionEdit1, QString::fromLatin1(e.job));
                    else
                        typeInto(f->DBEdit9, QString::fromLatin1(e.job)); // typed in a university
                    typeInto(f->ZANBOAutoCompletitionEdit3, QStringLiteral("CAS IASI"));
                    typeInto(f->DBEdit19, QString::number(e.hoursPerDay));
                    if (f->DBCheckBox4->isChecked() != e.mainJob)
                        f->DBCheckBox4->click();
                    if (e.staffType) {
                        const int i = f->jdbc2->findText(QString::fromLatin1(e.staffType));
                        EXPECT_GE(i, 0) << e.staffType;
                        f->jdbc2->setCurrentIndex(i);
                        emit f->jdbc2->activated(i);
                    }
                    f->nav->Apasa(3); // "De acord"
                }
                readable(w);
                f->dbg->setFocus();
                ASSERT_TRUE(mainModule->tPersonal.locate(QStringLiteral("nume"), dependantOf));
                f->nav->Apasa(2); // "Modifica"
                f->b1->click();   // "Adauga" under "Persoane in intretinere"
                f->nav->Apasa(3);
            });
            walk.then(QStringLiteral("fCoasigurati"), [dependantOf, supportedFrom](QWidget *w) {
                auto *c = static_cast<zv::personnel::TfCoasigurati *>(w);
                typeInto(c->DBEdit1, dependantOf + QStringLiteral(" ANDREI"));
                typeDate(c->startintretinere, supportedFrom);
                c->JvXPButton1->click();
            });
            onMain(main, Qt::Key_5, walk);
        }
        QList<qlonglong> ids;
        for (const Staff &e : staff)
            ids << sql(QStringLiteral("select id from $s.personal where nume = $1"), {QString::fromLatin1(e.nume)}).toLongLong();
        return ids;
    }

    /// 7 "Operatii speciale", 6 "Transe vechime": the month's seniority bonus is "SPOR VECHIME".
    void seniorityBonusType(TfMain &main)
    {
        Walk walk;
        walk.then(QStringLiteral("fOperatiiSpeciale"), [](QWidget *m) { press(m, Qt::Key_6); });
        walk.then(QStringLiteral("fTranseVechime"), [](QWidget *w) {
            auto *f = static_cast<zv::admin::TfTranseVechime *>(w);
            const int i = f->DBLookupComboBox1->findText(QStringLiteral("SPOR VECHIME"));
            ASSERT_GE(i, 0);
            f->DBLookupComboBox1->setCurrentIndex(i);
            emit f->DBLookupComboBox1->activated(i);
            f->JvXPButton1->click(); // "Close"
        });
        onMain(main, Qt::Key_7, walk);
        EXPECT_EQ(sql(QStringLiteral("select s.denumire from $s.parametri p join $s.sporuri s on s.id = p.idsporvechime"
                                     " where p.luna = $1 and p.anul = $2"),
                      {mainModule->luna, mainModule->anul}),
                  QStringLiteral("SPOR VECHIME"));
    }

    /// 5 "Operatii banca date", 5 "Personal drepturi banesti": each one's salary and seniority
    /// bonus ("Adauga spor").
    void entitlements(TfMain &main, const QList<Staff> &staff, const QList<qlonglong> &ids)
    {
        Tdm &d = *mainModule;
        Walk walk;
        walk.then(QStringLiteral("fOperatiiBancaDate"), [](QWidget *m) { press(m, Qt::Key_5); });
        walk.then(QStringLiteral("fSelSectie"), [](QWidget *w) { static_cast<TfSelSectie *>(w)->dbgDblClick(); });
        walk.then(QStringLiteral("fPersonalDrepturiBanesti"), [this, &d, &staff, &ids](QWidget *w) {
            auto *f = static_cast<zv::personnel::TfPersonalDrepturiBanesti *>(w);
            for (int i = 0; i < staff.size(); ++i) {
                ASSERT_TRUE(d.qSalarizare.locate(QStringLiteral("idpers"), ids[i]));
                f->dbg->setFocus();
                QTest::keyClick(f->dbg, Qt::Key_Return);
                ASSERT_TRUE(f->editing()) << staff[i].nume;
                typeInto(f->camp("DBEdit1"), QString::number(staff[i].salary));
                QTest::keyClick(f->camp("DBEdit1"), Qt::Key_Tab);
                if (staff[i].seniority)
                    f->bs1->click(); // "Adauga spor"
                if (i == 0)
                    readable(w);
                f->b2->click(); // "De acord (F12)"
                ASSERT_FALSE(f->editing()) << staff[i].nume;
            }
        });
        for (const Staff &e : staff)
            if (e.seniority)
                walk.then(QStringLiteral("fProcentSpor"), [percent = e.seniority](QWidget *w) {
                    auto *p = static_cast<zv::personnel::TfProcentSpor *>(w);
                    const int i = p->DBLookupComboBox1->findText(QStringLiteral("SPOR VECHIME"));
                    ASSERT_GE(i, 0);
                    p->DBLookupComboBox1->setCurrentIndex(i);
                    emit p->DBLookupComboBox1->activated(i);
                    typeInto(p->DBEdit1, QString::number(percent));
                    static_cast<QDialog *>(w)->done(1);
                });
        onMain(main, Qt::Key_5, walk);
        QStringList expected;
        for (const Staff &e : staff)
            expected << QStringLiteral("%1/%2/%3").arg(QLatin1String(e.nume)).arg(e.salary).arg(e.seniority);
        EXPECT_EQ(sql(QStringLiteral("select string_agg(concat(p.nume, '/', s.tarifar::bigint, '/', coalesce(("
                                     "select sum(ps.procent)::bigint from $s.persoanesporuri ps where ps.idpers = p.id"
                                     " and ps.luna = s.luna and ps.anul = s.anul), 0)), ',' order by p.id)"
                                     " from $s.personal p join $s.salarizare s on s.idpers = p.id and s.luna = $1 and s.anul = $2"),
                      {d.luna, d.anul}),
                  expected.join(QLatin1Char(',')))
            << boxes.texts.join(QLatin1Char('|')).toStdString();
    }

    /// 7 "Operatii speciale", 2 "Parametrii aplicatiei": "Valori implicite", the CAEN class (Enter
    /// on it fills its work-accident rate where the program knows it, else the clerk types
    /// `rate`, the class's rate of the law's annex), the declarations' signatory `signatory`.
    void parameters(TfMain &main, const QString &caen, const QString &signatory, const QString &rate = {})
    {
        Walk walk;
        walk.then(QStringLiteral("fOperatiiSpeciale"), [](QWidget *m) { press(m, Qt::Key_2); });
        walk.then(QStringLiteral("fParametrii"), [this, caen, rate](QWidget *w) {
            auto *f = static_cast<zv::admin::TfParametrii *>(w);
            f->zile->setFocus();
            QTest::keyClick(f->zile, Qt::Key_F2);
            f->JvXPButton4->click(); // "Valori implicite", after its question
            const int i = f->caen->findText(caen);
            ASSERT_GE(i, 0) << caen.toStdString();
            f->caen->setCurrentIndex(i);
            emit f->caen->activated(i);
            f->caen->setFocus();
            QTest::keyClick(f->caen, Qt::Key_Return);
            if (!rate.isEmpty())
                typeInto(f->findChild<QLineEdit *>(QStringLiteral("procentfambp")), rate); // "Procent F.A.M.B.P"
            readable(w);
            f->JvXPButton2->click(); // "Responsabil declaratii"
            f->JvXPButton3->click(); // "De acord"
        });
        walk.then(QStringLiteral("fSelSectie"), [](QWidget *w) { static_cast<TfSelSectie *>(w)->dbgDblClick(); });
        walk.then(QStringLiteral("fTextStat"), [signatory](QWidget *w) {
            auto *t = static_cast<zv::admin::TfTextStat *>(w);
            for (int i = 0; i < t->DBLookupListBox1->count(); ++i)
                if (t->DBLookupListBox1->item(i)->text().contains(signatory))
                    t->DBLookupListBox1->setCurrentRow(i);
            t->listaActiva = 0;
            QTest::keyClick(t->DBLookupListBox1, Qt::Key_Insert);
            t->j4Click();
        });
        onMain(main, Qt::Key_7, walk);
    }

    /// 2 "Lichidare", 1 "Pontaj": each one's page typed by `type` (given his index); the windows
    /// the pages open (a certificate's) follow in turn.
    void timesheet(TfMain &main, const QList<qlonglong> &ids,
                   const std::function<void(zv::timesheet::TfPontajSalarizare *, int)> &type,
                   const QList<std::pair<QString, Walk::Step>> &opened = {})
    {
        Tdm &d = *mainModule;
        Walk walk;
        walk.then(QStringLiteral("fLichidare"), [](QWidget *m) { press(m, Qt::Key_1); });
        walk.then(QStringLiteral("fSelSectie"), [](QWidget *w) { static_cast<TfSelSectie *>(w)->dbgDblClick(); });
        walk.then(QStringLiteral("fPontajSalarizare"), [this, &d, &ids, type](QWidget *w) {
            auto *f = static_cast<zv::timesheet::TfPontajSalarizare *>(w);
            for (int i = 0; i < ids.size(); ++i) {
                ASSERT_TRUE(d.qSalarizare.locate(QStringLiteral("idpers"), ids[i]));
                f->dbg->setFocus();
                QTest::keyClick(f->dbg, Qt::Key_Return);
                ASSERT_TRUE(f->editing());
                type(f, i);
                if (i == 0)
                    readable(w);
                // "De acord (F12)", the window active again after a certificate's
                press(f->edit("DBEdit1"), Qt::Key_F12);
                ASSERT_FALSE(f->editing()) << i;
            }
        });
        for (const auto &[window, step] : opened)
            walk.then(window, step);
        onMain(main, Qt::Key_2, walk);
    }

    /// The month's documents as the walk saved them.
    struct Documents {
        QString sheet, total, payslips, transfers, xml, folder;
    };

    /// 2 "Lichidare": 3 "Stat plata lichidare", 4 "Fluturasi lichidare" (the employees picked
    /// when `picksEmployees`, none checked being all of them) and 8 "Lista viramente", each to
    /// PDF from its preview.
    void sheetsPayslipsTransfers(TfMain &main, Documents &docs, bool picksEmployees = true)
    {
        QString exported;
        fVextorPreview->chooseExportFile = [&exported](QString &name, zv::preview::ExportType &type) {
            name = exported;
            type = zv::preview::ExportType::Pdf;
            return true;
        };
        QStringList previewed;
        const auto exportTo = [&](const QString &file) {
            return [&, file](QWidget *w) {
                auto *p = static_cast<TfVextorPreview *>(w);
                previewed << (p->raport ? p->raport->name() : QString());
                exported = out.filePath(file);
                p->exportuClick();
            };
        };
        const auto allSections = [](QWidget *w) {
            auto *s = static_cast<TfCereSectii *>(w);
            s->jclb->setAll(true);
            s->accept();
        };
        Walk walk;
        walk.then(QStringLiteral("fLichidare"), [](QWidget *m) {
            press(m, Qt::Key_3);
            press(m, Qt::Key_4);
            press(m, Qt::Key_8);
        });
        walk.then(QStringLiteral("fIntrebareStat"), [](QWidget *w) { static_cast<TfIntrebareStat *>(w)->j1->click(); });
        walk.then(QStringLiteral("fCereSectii"), allSections);
        walk.then(QStringLiteral("fVextorPreview"), exportTo(QStringLiteral("stat.pdf")));
        walk.then(QStringLiteral("fVextorPreview"), exportTo(QStringLiteral("total.pdf")));
        walk.then(QStringLiteral("fCereSectii"), allSections);
        if (picksEmployees)
            walk.then(QStringLiteral("fCereSalariat"), [](QWidget *w) { static_cast<TfCereSalariat *>(w)->accept(); });
        walk.then(QStringLiteral("fVextorPreview"), exportTo(QStringLiteral("fluturasi.pdf")));
        walk.then(QStringLiteral("fViramente"), [this](QWidget *w) {
            readable(w);
            static_cast<zv::budget::TfViramente *>(w)->j1->click();
        });
        walk.then(QStringLiteral("fVextorPreview"), exportTo(QStringLiteral("viramente.pdf")));
        onMain(main, Qt::Key_2, walk);
        ASSERT_EQ(previewed.size(), 4) << previewed.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(previewed.mid(0, 2), (QStringList{"qrStatLichidare", "qrStatLichidareTotal"}));
        EXPECT_TRUE(previewed[2].startsWith(QStringLiteral("qrFlut"))) << previewed[2].toStdString();
        EXPECT_EQ(previewed[3], QStringLiteral("qrViramente"));
        docs.sheet = pdfText(out.filePath(QStringLiteral("stat.pdf")));
        docs.total = pdfText(out.filePath(QStringLiteral("total.pdf")));
        docs.payslips = pdfText(out.filePath(QStringLiteral("fluturasi.pdf")));
        docs.transfers = pdfText(out.filePath(QStringLiteral("viramente.pdf")));
    }

    /// 4 "Raportari": form 100's list laid out ("Initializare"), the single declaration generated
    /// into the walk's folder, read by xmllint against the schema and judged by the kit; then the
    /// unemployment declaration saved ("Salvare declaratie") into a folder of its own.
    void declarations(TfMain &main, const QString &cui, Documents &docs)
    {
        QStringList errorLines;
        zv::d112::fDeclUnica->folderProgram = QStringLiteral(D112_FOLDER);
        zv::d112::fDeclUnica->bffd1 = [this](const QString &) { return out.path(); };
        zv::d112::fDeclUnica->arataErori = [&errorLines] {
            for (int i = 0; i < zv::d112::fErori->erori->count(); ++i)
                errorLines << zv::d112::fErori->erori->item(i)->text();
        };
        docs.folder = out.filePath(QStringLiteral("somaj"));
        QDir().mkpath(docs.folder);
        {
            Walk walk;
            walk.then(QStringLiteral("fRaportari"), [](QWidget *m) {
                press(m, Qt::Key_8);
                press(m, Qt::Key_9);
                press(m, Qt::Key_1);
            });
            walk.then(QStringLiteral("fd100"), [](QWidget *w) { static_cast<zv::budget::Tfd100 *>(w)->Button2->click(); });
            walk.then(QStringLiteral("fDeclUnica"), [this](QWidget *w) {
                static_cast<zv::d112::TfDeclUnica *>(w)->JvXPButton1->click();
                readable(w);
            });
            walk.then(QStringLiteral("fSomaj"), [](QWidget *w) { static_cast<zv::declarations::TfSomaj *>(w)->j3->click(); });
            walk.then(QStringLiteral("QFileDialog"), [&docs](QWidget *w) {
                auto *f = static_cast<QFileDialog *>(w);
                f->setDirectory(docs.folder);
                static_cast<QDialog *>(f)->accept();
            });
            onMain(main, Qt::Key_4, walk);
        }
        docs.xml = out.filePath(QStringLiteral("d112_%1_%2_%3.xml").arg(cui).arg(mainModule->anul).arg(mainModule->luna, 2, 10, QLatin1Char('0')));
        ASSERT_TRUE(QFile::exists(docs.xml)) << boxes.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(errorLines, QStringList{});
        EXPECT_EQ(zv::test::xsdErrors(QStringLiteral(D112_XSD), docs.xml), QString());
        if (QFileInfo(kit()).isExecutable())
            EXPECT_EQ(zv::test::kitVerdict(kit(), QStringLiteral("D112"), docs.xml), QStringLiteral("ok"));
        else
            EXPECT_NE(qgetenv("CI"), QByteArray("true")) << "the authority's kit is missing: " << kit().toStdString();
    }

    /// 4 "Raportari", 8 "Declaratia 100/102": the month's payment order generated.
    void form100(TfMain &main)
    {
        auto *d100 = main.findChild<zv::budget::Tfd100 *>(QStringLiteral("fd100"));
        ASSERT_NE(d100, nullptr);
        d100->tipareste = [](const QString &, const QStringList &, const QList<zv::budget::FisierPredare> &, QString *) {
            return zv::budget::StareTiparire::Terminat;
        };
        Walk walk;
        walk.then(QStringLiteral("fRaportari"), [](QWidget *m) { press(m, Qt::Key_8); });
        walk.then(QStringLiteral("fd100"), [](QWidget *w) {
            auto *f = static_cast<zv::budget::Tfd100 *>(w);
            f->DBLookupComboBox1->setCurrentIndex(f->DBLookupComboBox1->findText(QStringLiteral("Trezoreria Iasi")));
            typeInto(f->Edit2, QStringLiteral("25"));
            f->generare->click();
            f->exop->setChecked(true);
            f->JvXPButton3->click();
        });
        onMain(main, Qt::Key_4, walk);
    }

    /// 8 "Deschidere luna", "De acord".
    void openNextMonth(TfMain &main)
    {
        Walk walk;
        walk.leftAlone << QStringLiteral("zv::admin::Bzip2Window");
        walk.then(QStringLiteral("fDescluna"), [](QWidget *w) { static_cast<zv::monthend::TfDescluna *>(w)->j1->click(); });
        onMain(main, Qt::Key_8, walk);
    }

    /// The server's pay sheet of the working month: a column's sum, or one person's.
    qlonglong sheetOf(const char *column, qlonglong idpers = 0)
    {
        return sql(QStringLiteral("select coalesce(sum(%1), 0)::bigint from $s.calcul_stat(0, $1, $2, 0, 0, 1)%2")
                       .arg(QLatin1String(column), idpers ? QStringLiteral(" where idpers = %1").arg(idpers) : QString()),
                   {mainModule->luna, mainModule->anul})
            .toLongLong();
    }

    /// One person of the server's sheet against the hand computation of the law.
    void sheetIsTheLaw(qlonglong idpers, const HandPay &p, const QString &who)
    {
        SCOPED_TRACE(who.toStdString());
        EXPECT_EQ(sheetOf("salbrut", idpers), p.gross);
        EXPECT_EQ(sheetOf("cas", idpers), p.cas);
        EXPECT_EQ(sheetOf("cass", idpers), p.cass);
        EXPECT_EQ(sheetOf("somaj", idpers), p.somaj);
        EXPECT_EQ(sheetOf("deducere", idpers), p.deduction);
        EXPECT_EQ(sheetOf("impozit", idpers), p.tax);
        EXPECT_EQ(sheetOf("salnet", idpers), p.net);
    }

    /// The documents' totals against each other and the server's sheet: every person's net on
    /// the sheet and the payslips, the gross on the total sheet and in section B, the declaration's
    /// section A as form 100's rows and their total, the transfers list's obligations as the
    /// declaration's, the salary tax the sheet's, no guarantee fund anywhere (an institution pays
    /// none), the work-accident rate of the CAEN class.
    void documentsAgree(const Documents &docs, const QStringList &names, const QString &riskRate)
    {
        Tdm &d = *mainModule;
        const qlonglong gross = sheetOf("salbrut"), tax = sheetOf("impozit");
        EXPECT_GT(gross, 0);
        for (const QString &n : names) {
            EXPECT_TRUE(docs.sheet.contains(n)) << n.toStdString();
            EXPECT_TRUE(docs.payslips.contains(n)) << n.toStdString();
        }
        const zv::db::PgResult rows = db().exec(
            QStringLiteral("select salnet::bigint from %1calcul_stat(0, $1, $2, 0, 0, 1)").arg(d.schema), {d.luna, d.anul});
        EXPECT_EQ(rows.rowCount(), names.size());
        for (int i = 0; i < rows.rowCount(); ++i) {
            const qlonglong net = rows.text(i, 0).toLongLong();
            EXPECT_TRUE(printed(docs.sheet, net)) << net << "\n" << docs.sheet.toStdString();
            EXPECT_TRUE(printed(docs.payslips, net)) << net << "\n" << docs.payslips.toStdString();
        }
        EXPECT_TRUE(printed(docs.total, gross)) << gross << "\n" << docs.total.toStdString();

        const auto number = [&docs](const QString &path) { return xpath(docs.xml, path).toLongLong(); };
        const QString a = QStringLiteral("//*[local-name()='angajatorA']");
        EXPECT_EQ(number(QStringLiteral("number(//*[local-name()='angajatorB']/@B_brutSalarii)")), gross);
        EXPECT_EQ(xpath(docs.xml, QStringLiteral("string(//*[local-name()='angajator']/@tRisc)")), riskRate);
        // section A is form 100's rows, row by row, and its total theirs; the month's one order pays it
        const zv::db::PgResult r100 = db().exec(
            QStringLiteral("select trim(cod), suma_datorata::bigint, suma_plata::bigint from %1d100"
                           " where suma_datorata <> 0 or suma_deductibila <> 0 or suma_plata <> 0 order by rand").arg(d.schema));
        qlonglong toPay = 0;
        for (int i = 0; i < r100.rowCount(); ++i) {
            const QString row = QStringLiteral("%1[@A_codOblig='%2']").arg(a, r100.text(i, 0).section(QLatin1Char('-'), -1));
            EXPECT_EQ(number(QStringLiteral("number(%1/@A_datorat)").arg(row)), r100.text(i, 1).toLongLong()) << r100.text(i, 0).toStdString();
            EXPECT_EQ(number(QStringLiteral("number(%1/@A_plata)").arg(row)), r100.text(i, 2).toLongLong()) << r100.text(i, 0).toStdString();
            toPay += r100.text(i, 2).toLongLong();
        }
        EXPECT_EQ(number(QStringLiteral("count(%1[@A_datorat!=0 or @A_deductibil!=0 or @A_plata!=0])").arg(a)), r100.rowCount());
        const qlonglong totalToPay = number(QStringLiteral("number(//*[local-name()='angajator']/@totalPlata_A)"));
        EXPECT_EQ(totalToPay, toPay);
        EXPECT_EQ(sql(QStringLiteral("select string_agg(numar || ':' || suma::bigint, ',') from $s.opeuri")),
                  QStringLiteral("1:%1").arg(toPay));
        EXPECT_EQ(sql(QStringLiteral("select suma_plata::bigint from $s.d100 where rand = '01'")).toLongLong(), tax);
        // no guarantee fund: nothing due under code 423, nor in section C7, nor on the list
        EXPECT_EQ(number(QStringLiteral("sum(%1[@A_codOblig='423']/@A_datorat)").arg(a)), 0);
        EXPECT_EQ(number(QStringLiteral("sum(%1[@A_codOblig='423']/@A_plata)").arg(a)), 0);
        EXPECT_EQ(number(QStringLiteral("sum(//*[local-name()='angajatorC7']/@C7_baza)")), 0);
        EXPECT_EQ(number(QStringLiteral("sum(//*[local-name()='angajatorC7']/@C7_ct)")), 0);
        EXPECT_LE(amountOf(docs.transfers, QStringLiteral("Fond garantare")), 0) << docs.transfers.toStdString();
        // the transfers list's obligations are the declaration's
        const auto declared = [&](const char *code) {
            return number(QStringLiteral("number(%1[@A_codOblig='%2']/@A_plata)").arg(a, QLatin1String(code)));
        };
        const struct {
            const char *caption, *code;
        } employer[] = {{"Somaj (CAD1)", "421"}, {"TOTAL C.A.S.", "411"}, {"Sanatate", "431"}, {"F.A.M.B.P. de virat", "416"},
                        {"C.C.I. de virat", "439"}};
        for (const auto &e : employer)
            EXPECT_EQ(amountOf(docs.transfers, QLatin1String(e.caption)), declared(e.code)) << e.caption << "\n"
                                                                                          << docs.transfers.toStdString();
        const struct {
            const char *caption, *code;
        } employees[] = {{"Somaj", "422"}, {"C.A.S.", "412"}, {"Sanatate", "432"}, {"Impozit", "602"}};
        for (const auto &e : employees) {
            const QList<qlonglong> w = withheld(docs.transfers, QLatin1String(e.caption));
            ASSERT_EQ(w.size(), 3) << e.caption << "\n" << docs.transfers.toStdString();
            EXPECT_EQ(w[0], declared(e.code)) << e.caption;
        }
        EXPECT_EQ(withheld(docs.transfers, QStringLiteral("Impozit")).value(0), tax);
    }

    /// The D112 and the unemployment file's record of a person: hours worked (`A_6`, `NOEL`),
    /// not worked (`A_7`, `NOS`), the month's norm (`NOL`) and the unemployment base (`A_9`, `BC`).
    void hoursDeclared(const Documents &docs, const QString &cnp, const QString &name, int worked, int norm, qlonglong base)
    {
        SCOPED_TRACE(name.toStdString());
        const QString a = QStringLiteral("//*[local-name()='asigurat'][@cnpAsig='%1']/*[local-name()='asiguratA']").arg(cnp);
        EXPECT_EQ(xpath(docs.xml, QStringLiteral("string(%1/@A_6)").arg(a)), QString::number(worked));
        EXPECT_EQ(xpath(docs.xml, QStringLiteral("string(%1/@A_7)").arg(a)), QString::number(norm - worked));
        EXPECT_EQ(xpath(docs.xml, QStringLiteral("string(%1/@A_9)").arg(a)), QString::number(base));
        bool found = false;
        for (const QJsonObject &r : dbfRecords(QDir(docs.folder).filePath(QStringLiteral("cap1.dbf")))) {
            if (!r.value(QStringLiteral("cnp")).toString().contains(cnp) && !r.value(QStringLiteral("nume")).toString().contains(name))
                continue;
            found = true;
            EXPECT_EQ(lei(r, "nol"), norm);
            EXPECT_EQ(lei(r, "noel"), worked);
            EXPECT_EQ(lei(r, "nos"), norm - worked);
            EXPECT_EQ(lei(r, "bc"), base);
        }
        EXPECT_TRUE(found) << "cap1.dbf";
    }
};

} // namespace zv::shell::test::walk

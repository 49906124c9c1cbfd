// January 2012 of a new company walked through the main window's menus, offscreen, with the
// changes of a month: an employee hired on the 16th, one leaving on the 13th (left in his active
// section), one with a sick-leave certificate, and a civil contract, through the opening of
// February. The month's documents are read back by readers that share no code with their writers
// (pdftotext for the pay sheet and the transfers list, xmllint for the single declaration) and
// their totals compared with each other: the pay sheet's gross and tax, the declaration's sections
// A and B, the transfers list and form 100. February gives the leaver no hours and names him.

#include "walksupport.h"

using namespace zv::shell;
using namespace zv::shell::test::walk;

namespace {

struct Employee {
    const char *nume, *prenume, *cnp, *hired, *left;
    int salary;
    const char *hours, *daysAway; // January's timesheet
};

// full time; with a certificate (Monday 9 to Friday 13, five days); hired on Monday 16 (12 of
// January's 21 working days); left on Friday 13 (9 working days)
const Employee kEmployees[] = {
    {"POPESCU", "ION", "1800101123418", "03.01.2011", "", 2500, "168", "0"},
    {"VASILE", "DAN", "1810101123416", "01.09.2010", "", 3000, "128", "0"},
    {"GEORGESCU", "ANA", "2850316123425", "16.01.2012", "", 2000, "96", "9"},
    {"DUMITRU", "IOAN", "1780704123433", "01.09.2010", "13.01.2012", 2200, "72", "12"},
};

class LeaverWalkTest : public WalkTest {
protected:
    void SetUp() override
    {
        WalkTest::SetUp();
        walkName = QStringLiteral("leaverwalk");
    }
    /// xmllint's value of an XPath expression over `file`.
    static QString xpath(const QString &file, const QString &path)
    {
        QProcess x;
        x.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), path, file});
        x.waitForFinished(60000);
        return QString::fromUtf8(x.readAllStandardOutput()).trimmed();
    }
    /// The amount after "=" on the line of `text` that starts with `caption`; -1 without one.
    static qlonglong amountOf(const QString &text, const QString &caption)
    {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^\\s*%1[^\\n=]*=\\s*(\\d+)").arg(QRegularExpression::escape(caption)),
                               QRegularExpression::MultilineOption)
                .match(text);
        return m.hasMatch() ? m.captured(1).toLongLong() : -1;
    }
    /// The amounts withheld on the line of `caption`: the employees', the collaborators' and the
    /// contracts' columns (-1 for a column without one).
    static QList<qlonglong> withheld(const QString &text, const QString &caption)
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
};

} // namespace

TEST_F(LeaverWalkTest, AMonthWithAHireALeaverASickLeaveAndACivilContractAddsUpToTheOpeningOfFebruary)
{
    TfMain &main = started();
    ASSERT_FALSE(HasFatalFailure());
    Tdm &d = *mainModule;
    ASSERT_EQ(d.luna, 1);
    ASSERT_EQ(d.anul, 2012);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    // the nomenclatures a clerk picks from: the active section, the job function, the health fund
    db().exec(QStringLiteral("insert into %1sectii (denumire, tip) values ('PRODUCTIE', 1)").arg(d.schema));
    db().exec(QStringLiteral("insert into %1functii (denumire) values ('ECONOMIST')").arg(d.schema));
    db().exec(QStringLiteral("insert into %1casesanatate (denumire, abreviere, sediu) values ('CAS IASI', 'IS', true)").arg(d.schema));
    for (zv::data::DataSet *t : {static_cast<zv::data::DataSet *>(&d.tSectii), static_cast<zv::data::DataSet *>(&d.tFunctii),
                                 static_cast<zv::data::DataSet *>(&d.tCaseAsigurari)}) {
        t->close();
        t->open();
    }

    // 1. "Operatii speciale", "Date Societate": the fiscal code, the address, the county
    {
        Walk walk;
        walk.then(QStringLiteral("fOperatiiSpeciale"), [](QWidget *m) { press(m, Qt::Key_1); });
        walk.then(QStringLiteral("fInstalareAplicatie"), [](QWidget *w) {
            auto *f = static_cast<zv::admin::TfInstalareAplicatie *>(w);
            typeInto(f->JvDBMaskEdit2, QStringLiteral("123453"));
            for (const auto &[field, text] : {std::pair{"localitate", "Iasi"}, std::pair{"strada", "Lapusneanu"},
                                              std::pair{"nr", "3"}, std::pair{"telefon", "0232123456"}})
                typeInto(f->findChild<QLineEdit *>(QString::fromLatin1(field)), QString::fromLatin1(text));
            auto *judet = f->findChild<QComboBox *>(QStringLiteral("judet"));
            judet->setCurrentIndex(judet->findText(QStringLiteral("Iasi")));
            emit judet->activated(judet->currentIndex());
            f->jvx3->click();
        });
        onMain(main, Qt::Key_7, walk);
    }

    // 2. "Operatii banca date", "Salariati": the four employees typed in the record, the leaver
    //    with his leave date
    {
        Walk walk;
        walk.then(QStringLiteral("fOperatiiBancaDate"), [](QWidget *m) { press(m, Qt::Key_2); });
        walk.then(QStringLiteral("fSelSectie"), [](QWidget *w) { static_cast<TfSelSectie *>(w)->dbgDblClick(); });
        walk.then(QStringLiteral("fPersonal"), [](QWidget *w) {
            auto *f = static_cast<zv::personnel::TfPersonal *>(w);
            for (const Employee &e : kEmployees) {
                QTest::keyClick(f->dbg, Qt::Key_Insert);
                typeInto(f->DBEdit1, QString::fromLatin1(e.nume));
                typeInto(f->DBEdit2, QString::fromLatin1(e.prenume));
                typeInto(f->DBEdit3, QString::fromLatin1(e.cnp));
                typeDate(f->JvDBDateTimePicker1, QString::fromLatin1(e.hired));
                if (*e.left)
                    typeDate(f->DBEdit8, QString::fromLatin1(e.left));
                typeInto(f->ZANBOAutoCompletitionEdit1, QStringLiteral("ECONOMIST"));
                typeInto(f->ZANBOAutoCompletitionEdit3, QStringLiteral("CAS IASI"));
                typeInto(f->DBEdit19, QStringLiteral("8"));
                f->nav->Apasa(3); // "De acord"
            }
        });
        onMain(main, Qt::Key_5, walk);
        EXPECT_EQ(sql(QStringLiteral("select string_agg(concat(nume, '/', to_char(dataangajarii, 'DD.MM.YYYY'), '/',"
                                     " to_char(dataplecarii, 'DD.MM.YYYY')), ',' order by id) from $s.personal")),
                  QStringLiteral("POPESCU/03.01.2011/,VASILE/01.09.2010/,GEORGESCU/16.01.2012/,DUMITRU/01.09.2010/13.01.2012"))
            << boxes.texts.join(QLatin1Char('|')).toStdString();
    }
    ASSERT_FALSE(HasFailure()) << "the employees are needed for the rest of the walk";
    QList<qlonglong> ids;
    for (const Employee &e : kEmployees)
        ids << sql(QStringLiteral("select id from $s.personal where nume = $1"), {QString::fromLatin1(e.nume)}).toLongLong();
    // the salaries, as the pay entitlements window stores them in the month's pay rows
    for (int i = 0; i < 4; ++i)
        db().exec(QStringLiteral("update %1salarizare set tarifar = $1 where idpers = $2 and luna = 1 and anul = 2012").arg(d.schema),
                  {kEmployees[i].salary, ids[i]});

    // 3. "Operatii speciale", "Parametrii aplicatiei": the period's defaults, the CAEN class, the
    //    declarations' signatory
    {
        Walk walk;
        walk.then(QStringLiteral("fOperatiiSpeciale"), [](QWidget *m) { press(m, Qt::Key_2); });
        walk.then(QStringLiteral("fParametrii"), [](QWidget *w) {
            auto *f = static_cast<zv::admin::TfParametrii *>(w);
            f->zile->setFocus();
            QTest::keyClick(f->zile, Qt::Key_F2);
            f->JvXPButton4->click(); // "Valori implicite", after its question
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
        EXPECT_EQ(sql(QStringLiteral("select concat(zilelucratoare, '/', caen) from $s.parametri where luna = 1 and anul = 2012")),
                  QStringLiteral("21/0111"));
    }

    // 4. "Lichidare", "Pontaj": the hours, the days the hired and the leaver were not employed,
    //    the certificate
    {
        Walk walk;
        walk.then(QStringLiteral("fLichidare"), [](QWidget *m) { press(m, Qt::Key_1); });
        walk.then(QStringLiteral("fSelSectie"), [](QWidget *w) { static_cast<TfSelSectie *>(w)->dbgDblClick(); });
        walk.then(QStringLiteral("fPontajSalarizare"), [&d, &ids](QWidget *w) {
            auto *f = static_cast<zv::timesheet::TfPontajSalarizare *>(w);
            for (int i = 0; i < 4; ++i) {
                ASSERT_TRUE(d.qSalarizare.locate(QStringLiteral("idpers"), ids[i]));
                f->dbg->setFocus();
                QTest::keyClick(f->dbg, Qt::Key_Return);
                ASSERT_TRUE(f->editing());
                typeInto(f->edit("DBEdit1"), QString::fromLatin1(kEmployees[i].hours));
                typeInto(f->edit("DBEdit21"), QString::fromLatin1(kEmployees[i].daysAway));
                if (i == 1)
                    f->b1->click(); // "Adauga certificat"
                // "De acord (F12)", the window active again after the certificate's
                press(f->edit("DBEdit1"), Qt::Key_F12);
                ASSERT_FALSE(f->editing()) << kEmployees[i].nume;
            }
        });
        walk.then(QStringLiteral("fConcediiMedicale"), [](QWidget *w) {
            auto *c = static_cast<TfConcediiMedicale *>(w);
            typeInto(c->DBEdit2, QStringLiteral("AB"));
            typeInto(c->DBEdit1, QStringLiteral("123456"));
            typeDate(c->data1, QStringLiteral("09.01.2012"));
            typeDate(c->JvDBDateTimePicker2, QStringLiteral("13.01.2012"));
            typeInto(c->DBEdit3, QStringLiteral("3"));
            typeInto(c->DBEdit7, QStringLiteral("2"));
            c->j1->click();      // "Calcul"
            c->Button1->click(); // "De acord"
        });
        onMain(main, Qt::Key_2, walk);
        EXPECT_EQ(sql(QStringLiteral("select string_agg(orelucrate::bigint || '/' || zilenel::bigint, ',' order by idpers)"
                                     " from $s.salarizare where luna = 1 and anul = 2012")),
                  QStringLiteral("168/0,128/0,96/9,72/12"));
        EXPECT_EQ(sql(QStringLiteral("select count(*) from $s.concediimedicale where idpers = $1"), {ids[1]}), QStringLiteral("1"));
    }

    // 5. "Module", "Conventii Cod Civil": a contract of 1,000 lei gross for the month, with the
    //    contributions a new contract starts with
    {
        Walk walk;
        walk.then(QStringLiteral("fModule"), [](QWidget *m) { press(m, Qt::Key_E); });
        walk.then(QStringLiteral("fdda"), [this](QWidget *w) {
            auto *f = static_cast<zv::documents::Tfdda *>(w);
            readable(w);
            f->b1->click(); // "Adauga persoana (Ins)"
            typeInto(f->DBEdit1, QStringLiteral("MARIN"));
            typeInto(f->DBEdit2, QStringLiteral("ELENA"));
            typeInto(f->DBEdit3, QStringLiteral("2691122123441"));
            // "Data angajarii", typed zz.ll.aaaa in the date field; a plain text field keeps
            // only yyyy-mm-dd
            QWidget *hired = f->findChild<QWidget *>(QStringLiteral("DBEdit6"));
            if (auto *date = dynamic_cast<zv::controls::DateEdit *>(hired))
                typeDate(date, QStringLiteral("03.01.2012"));
            else
                typeInto(dynamic_cast<QLineEdit *>(hired), QStringLiteral("2012-01-03"));
            typeInto(f->casa, QStringLiteral("CAS IASI"));
            f->c1->click(); // "De acord"
            f->b4->click(); // "Modifica zile si sume (Enter)"
            typeInto(f->DBEdit4, QStringLiteral("1"));
            typeInto(f->DBEdit5, QStringLiteral("1000"));
            f->s1->click(); // "De acord"
        });
        onMain(main, Qt::Key_9, walk);
        EXPECT_EQ(sql(QStringLiteral("select string_agg(concat(p.nume, '/', s.venit::bigint, '/', p.platestesomaj, p.platestepensie,"
                                     " p.platestesanatate), ',') from $s.dda p join $s.sdda s on s.idpers = p.id"
                                     " where s.luna = 1 and s.anul = 2012")),
                  QStringLiteral("MARIN/1000/ftt"))
            << boxes.texts.join(QLatin1Char('|')).toStdString();
        // the contract's start, typed zz.ll.aaaa, which the declaration needs
        EXPECT_EQ(sql(QStringLiteral("select to_char(dataangajarii, 'DD.MM.YYYY') from $s.dda where nume = 'MARIN'")),
                  QStringLiteral("03.01.2012"))
            << boxes.texts.join(QLatin1Char('|')).toStdString();
    }

    // the server's sheet of the month, which every document must agree with
    const qlonglong gross = sheet("salbrut"), tax = sheet("impozit"), net = sheet("salnet");
    EXPECT_GT(gross, 0);
    EXPECT_GT(tax, 0);
    std::cout << "sheet: gross " << gross << " tax " << tax << " net " << net << std::endl;

    // 6. "Lichidare", "Stat plata lichidare" to PDF; "Lista viramente" to PDF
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
    {
        Walk walk;
        walk.then(QStringLiteral("fLichidare"), [&](QWidget *m) {
            press(m, Qt::Key_3);
            press(m, Qt::Key_8);
        });
        walk.then(QStringLiteral("fIntrebareStat"), [](QWidget *w) { static_cast<TfIntrebareStat *>(w)->j1->click(); });
        walk.then(QStringLiteral("fCereSectii"), [](QWidget *w) {
            auto *s = static_cast<TfCereSectii *>(w);
            s->jclb->setAll(true);
            s->accept();
        });
        walk.then(QStringLiteral("fVextorPreview"), [&](QWidget *w) {
            exported = out.filePath(QStringLiteral("stat.pdf"));
            exportPreview(w);
        });
        walk.then(QStringLiteral("fVextorPreview"), [&](QWidget *w) {
            exported = out.filePath(QStringLiteral("total.pdf"));
            exportPreview(w);
        });
        walk.then(QStringLiteral("fViramente"), [](QWidget *w) { static_cast<zv::budget::TfViramente *>(w)->j1->click(); });
        walk.then(QStringLiteral("fVextorPreview"), [&](QWidget *w) {
            exported = out.filePath(QStringLiteral("viramente.pdf"));
            exportPreview(w);
        });
        onMain(main, Qt::Key_2, walk);
        EXPECT_EQ(previewed, (QStringList{"qrStatLichidare", "qrStatLichidareTotal", "qrViramente"}));
    }
    const QString totalText = pdfText(out.filePath(QStringLiteral("total.pdf")));
    const QString transfersText = pdfText(out.filePath(QStringLiteral("viramente.pdf")));

    // 7. "Raportari": form 100's list laid out ("Initializare"), then the single declaration
    QStringList errorLines;
    zv::d112::fDeclUnica->folderProgram = QStringLiteral(D112_FOLDER);
    zv::d112::fDeclUnica->bffd1 = [this](const QString &) { return out.path(); };
    zv::d112::fDeclUnica->arataErori = [&errorLines] {
        for (int i = 0; i < zv::d112::fErori->erori->count(); ++i)
            errorLines << zv::d112::fErori->erori->item(i)->text();
    };
    {
        Walk walk;
        walk.then(QStringLiteral("fRaportari"), [](QWidget *m) {
            press(m, Qt::Key_8);
            press(m, Qt::Key_9);
        });
        walk.then(QStringLiteral("fd100"), [](QWidget *w) { static_cast<zv::budget::Tfd100 *>(w)->Button2->click(); });
        walk.then(QStringLiteral("fDeclUnica"), [](QWidget *w) { static_cast<zv::d112::TfDeclUnica *>(w)->JvXPButton1->click(); });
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
    const auto number = [&xml](const QString &path) { return xpath(xml, path).toLongLong(); };
    const QString a = QStringLiteral("//*[local-name()='angajatorA']");
    const qlonglong totalToPay = number(QStringLiteral("number(//*[local-name()='angajator']/@totalPlata_A)"));

    // 8. "Raportari", "Declaratia 100/102": the month's payment order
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

    // the documents' totals against each other
    // - the declaration's section A is form 100's rows, row by row, and its total theirs
    const zv::db::PgResult rows = db().exec(
        QStringLiteral("select trim(cod), suma_datorata::bigint, suma_deductibila::bigint, suma_plata::bigint from %1d100"
                       " where suma_datorata <> 0 or suma_deductibila <> 0 or suma_plata <> 0 order by rand").arg(d.schema));
    qlonglong toPay = 0;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QString row = QStringLiteral("%1[@A_codOblig='%2']").arg(a, rows.text(i, 0).section(QLatin1Char('-'), -1));
        EXPECT_EQ(number(QStringLiteral("number(%1/@A_datorat)").arg(row)), rows.text(i, 1).toLongLong()) << rows.text(i, 0).toStdString();
        EXPECT_EQ(number(QStringLiteral("number(%1/@A_plata)").arg(row)), rows.text(i, 3).toLongLong()) << rows.text(i, 0).toStdString();
        toPay += rows.text(i, 3).toLongLong();
    }
    EXPECT_EQ(number(QStringLiteral("count(%1)").arg(a)), rows.rowCount());
    EXPECT_EQ(totalToPay, toPay);
    EXPECT_EQ(number(QStringLiteral("sum(%1/@A_plata)").arg(a)), totalToPay);
    // - the month's one payment order pays it
    EXPECT_EQ(sql(QStringLiteral("select string_agg(numar || ':' || suma::bigint, ',') from $s.opeuri")),
              QStringLiteral("1:%1").arg(toPay));
    ASSERT_FALSE(handedOff.isEmpty());
    EXPECT_EQ(QString::fromLatin1(handedOff[0]).split(QStringLiteral("\r\n")).value(1), QString::number(toPay));
    // - section B's gross salaries are the pay sheet's gross, printed on the sheet's total
    EXPECT_EQ(number(QStringLiteral("number(//*[local-name()='angajatorB']/@B_brutSalarii)")), gross);
    EXPECT_TRUE(totalText.contains(QRegularExpression(QStringLiteral("(^|[^0-9.,])%1([.,]00)?($|[^0-9.,])").arg(gross))))
        << gross << "\n" << totalText.toStdString();
    // - the transfers list: each obligation is the declaration's, the salary tax the sheet's; its
    //   total is the declaration's with the inspectorate's commission (paid to the inspectorate)
    //   and the contract's health contribution (declared nowhere until June 2012)
    const auto declared = [&](const char *code) {
        return number(QStringLiteral("number(%1[@A_codOblig='%2']/@A_plata)").arg(a, QLatin1String(code)));
    };
    const struct {
        const char *caption, *code;
    } employer[] = {{"Somaj (CAD1)", "421"}, {"Fond garantare", "423"}, {"TOTAL C.A.S.", "411"}, {"Sanatate", "431"},
                    {"F.A.M.B.P. de virat", "416"}, {"C.C.I. de virat", "439"}};
    for (const auto &e : employer)
        EXPECT_EQ(amountOf(transfersText, QLatin1String(e.caption)), declared(e.code)) << e.caption;
    const struct {
        const char *caption, *employees, *contracts;
    } employees[] = {{"Somaj", "422", nullptr}, {"C.A.S.", "412", "419"}, {"Sanatate", "432", nullptr}, {"Impozit", "602", "616"}};
    for (const auto &e : employees) {
        const QList<qlonglong> w = withheld(transfersText, QLatin1String(e.caption));
        ASSERT_EQ(w.size(), 3) << e.caption << "\n" << transfersText.toStdString();
        EXPECT_EQ(w[0], declared(e.employees)) << e.caption;
        if (e.contracts)
            EXPECT_EQ(w[2], declared(e.contracts)) << e.caption;
    }
    EXPECT_EQ(withheld(transfersText, QStringLiteral("Impozit")).value(0), tax);
    EXPECT_EQ(sql(QStringLiteral("select suma_plata::bigint from $s.d100 where rand = '01'")).toLongLong(), tax);
    const qlonglong commission = amountOf(transfersText, QStringLiteral("I.T.M.")),
                    contractsHealth = amountOf(transfersText, QStringLiteral("CASS conventii, dda"));
    EXPECT_GT(commission, 0);
    EXPECT_GT(contractsHealth, 0);
    const QRegularExpressionMatch general =
        QRegularExpression(QStringLiteral("^\\s*TOTAL GENERAL\\s+(\\d+)\\s*$"), QRegularExpression::MultilineOption).match(transfersText);
    ASSERT_TRUE(general.hasMatch()) << transfersText.toStdString();
    EXPECT_EQ(general.captured(1).toLongLong(), totalToPay + commission + contractsHealth) << transfersText.toStdString();

    // 9. "Deschidere luna": February
    {
        Walk walk;
        walk.leftAlone << QStringLiteral("zv::admin::Bzip2Window");
        walk.then(QStringLiteral("fDescluna"), [](QWidget *w) { static_cast<zv::monthend::TfDescluna *>(w)->j1->click(); });
        onMain(main, Qt::Key_8, walk);
    }
    EXPECT_EQ(d.luna, 2);
    EXPECT_TRUE(boxes.texts.contains(QStringLiteral("Luna 02/2012 a fost deschisa."))) << boxes.texts.join(QLatin1Char('|')).toStdString();
    // the leaver, left in his active section, is named and gets no February hours; the others
    // are carried with their salaries and a full month (21 working days of February 2012)
    EXPECT_TRUE(boxes.texts.join(QLatin1Char('|')).contains(QStringLiteral("DUMITRU IOAN (plecat la 13.01.2012")))
        << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sql(QStringLiteral("select string_agg(tarifar::bigint || '/' || orelucrate::bigint, ',' order by idpers)"
                                 " from $s.salarizare where luna = 2 and anul = 2012")),
              QStringLiteral("2500/168,3000/168,2000/168,2200/0"));
    EXPECT_EQ(unreadable, QStringList{}) << unreadable.join(QLatin1Char('\n')).toStdString();
}

/*
 * Tests how the accounting note lines of a company are regenerated and then edited. The first
 * group calls initializeazaNote on a prepared company: it replaces the lines with one per
 * obligation, or one per obligation and note type, and on request rebuilds the budget pairs from
 * the schema of an accounting program. The list query from textListaNote shows one of the two
 * kinds of line at a time, depending on its flag. The second group opens TfNote on such lines,
 * where moving in the list positions the table that the fields edit.
 */
#include <notecontabile.h>
#include <tfnote.h>

#include "../../core/data/companyschema.h"

#include <companyfixture.h>
#include <formfit.h>
#include <udm.h>
#include <unav.h>

#include <dataset.h>
#include <messageboxes.h>
#include <seedtexts.h>
#include <vextorgrid.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace zv::admin;

namespace {

class AccountingNotes : public zv::test::CompanyTest {
protected:
    static void SetUpTestSuite()
    {
        CompanyTest::SetUpTestSuite();
        db().exec(QStringLiteral("create table if not exists public.scheme_contabilitate (id integer primary key, nume varchar(50))"));
        // The accounting program's schema: only the columns read here.
        db().exec(QStringLiteral("create schema \"Contab 1\""));
        // The space and the capital letter make this schema name valid only inside double quotes,
        // so the code under test has to quote it.
        db().exec(QStringLiteral("create table \"Contab 1\".capitole (id integer, capitol varchar(100))"));
        db().exec(QStringLiteral("create table \"Contab 1\".clasificatii_economice (id integer, nume varchar(100), cod varchar(30))"));
        db().exec(QStringLiteral("insert into \"Contab 1\".capitole values (1, '65.02 Invatamant'), (2, '66.02 Sanatate')"));
        db().exec(QStringLiteral("insert into \"Contab 1\".clasificatii_economice values (10, 'Salarii de baza', '10.01.01'),"
                                 " (11, 'Sporuri', '10.01.05'), (12, 'Tichete', '10.02.06')"));
        // This schema has both tables, each with a row, but is not entered in
        // scheme_contabilitate. If the list were not consulted, its row would turn up as a budget
        // pair.
        db().exec(QStringLiteral("create schema nelistata"));
        db().exec(QStringLiteral("create table nelistata.capitole (id integer, capitol varchar(100))"));
        db().exec(QStringLiteral("create table nelistata.clasificatii_economice (id integer, nume varchar(100), cod varchar(30))"));
        db().exec(QStringLiteral("insert into nelistata.capitole values (1, 'x')"));
        db().exec(QStringLiteral("insert into nelistata.clasificatii_economice values (1, 'y', 'z')"));
        // The table may exist already, as its creation allows for, so old entries are removed
        // before the two known ones go in.
        db().exec(QStringLiteral("delete from public.scheme_contabilitate"));
        // The second entry is the opposite case: listed, but no schema of that name is created
        // here. Contab 1 alone is both listed and complete.
        db().exec(QStringLiteral("insert into public.scheme_contabilitate (id, nume) values (1, 'Contab 1'), (2, 'fara_tabele')"));
    }
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The accounts differ from one obligation to the next, from 641/431 to 645/435, so a line
        // that took them from the wrong obligation would show.
        for (int i = 1; i <= 5; ++i)
            db().exec(QStringLiteral("insert into %1 (nume, contd, contc) values ($1, $2, $3)").arg(t("obligatii")),
                      {QStringLiteral("Obligatia %1").arg(i), QStringLiteral("64%1").arg(i), QStringLiteral("43%1").arg(i)});
        for (const char *cod : {"A", "B", "C"})
            db().exec(QStringLiteral("insert into %1 (cod) values ($1)").arg(t("note")), {QString::fromLatin1(cod)});
        // Leftovers of an earlier run: a line with accounts 999 and a sum of 50, and an old budget
        // pair. They show whether a run clears the table it fills and leaves the other one alone.
        db().exec(QStringLiteral("insert into %1 (id_oblig, id_sectie, contd, contc, suma) values (1, -1, '999', '999', 50)").arg(t("note_cont")));
        db().exec(QStringLiteral("insert into %1 (id_capitol, denumire_capitol) values (99, 'vechi')").arg(t("note_bugetare")));
    }
    QString lines()
    {
        // The cast to float8 prints a zero sum as 0, however many decimals the column stores.
        return db().scalar(QStringLiteral("select string_agg(id_oblig || '/' || id_sectie || ':' || contd || '-' || contc || '=' || suma::float8,"
                                          " ' ' order by id) from %1").arg(t("note_cont"))).toString();
    }
    qlonglong budgetRows() { return count(QStringLiteral("select count(*) from %1").arg(t("note_bugetare"))); }
    QStringList listed(bool defalcate)
    {
        // The query text must come without an ordering of its own and must use the alias c,
        // because the order by is appended to it here.
        const zv::db::PgResult r = db().exec(textListaNote(*company, defalcate) + QStringLiteral(" order by c.id"));
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i)
            out << r.text(i, QStringLiteral("den_nota"));
        return out;
    }
};

} // namespace

TEST_F(AccountingNotes, PlainModeOneLinePerObligation)
{
    // The return value is the number of lines made, one for each of the five obligations. The -1
    // in id_sectie below marks a line that is not broken down.
    EXPECT_EQ(initializeazaNote(*company, false, false, QString()), 5);
    EXPECT_EQ(lines(), QStringLiteral("1/-1:641-431=0 2/-1:642-432=0 3/-1:643-433=0 4/-1:644-434=0 5/-1:645-435=0"));
    EXPECT_EQ(listed(false).value(4), QStringLiteral("Obligatia 5"));
    // Plain lines do not show in the broken-down list.
    EXPECT_TRUE(listed(true).isEmpty());
    EXPECT_EQ(budgetRows(), 1); // the budget pairs untouched
}

// Five obligations times the note types A, B and C give 15 lines, named by the obligation followed
// by the type and listed obligation by obligation.
TEST_F(AccountingNotes, BrokenDownModeOneLinePerObligationAndNoteType)
{
    EXPECT_EQ(initializeazaNote(*company, true, false, QStringLiteral("Contab 1")), 15);
    const QStringList names = listed(true);
    ASSERT_EQ(names.size(), 15);
    EXPECT_EQ(names.first(), QStringLiteral("Obligatia 1 A"));
    EXPECT_EQ(names.last(), QStringLiteral("Obligatia 5 C"));
    // One count covers two rules: new lines start with a sum of 0, and none carries the -1 of a
    // plain line. The planted line breaks both, so it must be gone as well.
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where suma <> 0 or id_sectie = -1").arg(t("note_cont"))), 0);
}

TEST_F(AccountingNotes, BudgetPairsFromTheListedAccountingSchema)
{
    EXPECT_TRUE(noteBugetare(true, 0));
    EXPECT_FALSE(noteBugetare(false, 0)); // a VAT payer
    EXPECT_FALSE(noteBugetare(true, 1));  // a company with a legal-form prefix
    initializeazaNote(*company, false, true, QStringLiteral("Contab 1"));
    // Two chapters times three classifications give six pairs. The classification code serves as
    // both accounts of the pair, so 10.01.01 appears three times in its entry.
    EXPECT_EQ(db().scalar(QStringLiteral("select string_agg(id_capitol || '/' || id_clasificatie || ':' || cod_clasificatie || '=' || contd"
                                         " || '-' || contc, ' ' order by id) from %1").arg(t("note_bugetare"))).toString(),
              QStringLiteral("1/10:10.01.01=10.01.01-10.01.01 1/11:10.01.05=10.01.05-10.01.05 1/12:10.02.06=10.02.06-10.02.06"
                             " 2/10:10.01.01=10.01.01-10.01.01 2/11:10.01.05=10.01.05-10.01.05 2/12:10.02.06=10.02.06-10.02.06"));
    EXPECT_EQ(db().scalar(QStringLiteral("select denumire_capitol || '|' || denumire_clasificatie from %1 order by id limit 1")
                              .arg(t("note_bugetare"))).toString(),
              QStringLiteral("65.02 Invatamant|Salarii de baza"));
    // An empty key, a schema not listed, one without the tables, a name made to break out of the
    // identifier: an empty table and no error.
    for (const QString &schema : {QString(), QStringLiteral("nelistata"), QStringLiteral("fara_tabele"),
                                  QStringLiteral("Contab 1\".capitole; drop table x; --")}) {
        EXPECT_NO_THROW(initializeazaNote(*company, false, true, schema)) << schema.toStdString();
        // The first pass starts with the six pairs made above, so 0 here also shows that the old
        // pairs are cleared when the schema cannot be used. The five note lines are still
        // generated.
        EXPECT_EQ(budgetRows(), 0) << schema.toStdString();
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t("note_cont"))), 5);
    }
}

namespace {

// Unlike the group above, this one works through Tdm and its open datasets, because the editor
// window is bound to them.
class NoteEditor : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        zv::test::createCompany(db(), QStringLiteral("zovirav0001"));
    }
    void SetUp() override
    {
        DbTest::SetUp();
        // The restarted ids make CAS obligation 1 and Impozit obligation 2, which the test below
        // uses as fixed numbers.
        db().exec(QStringLiteral("truncate zovirav0001.obligatii, zovirav0001.note, zovirav0001.note_cont restart identity"));
        db().exec(QStringLiteral("insert into zovirav0001.obligatii (nume, contd, contc) values ('CAS', '641', '431'), ('Impozit', '421', '444')"));
        db().exec(QStringLiteral("insert into zovirav0001.note (cod) values ('A')"));
        dm = std::make_unique<Tdm>(dir.path());
        ASSERT_TRUE(dm->db.open(database().settings()));
        dm->schema = QStringLiteral("zovirav0001.");
        zv::test::substituteAndOpen(dm->substitution, {dm.get()}, QStringLiteral("zovirav0001"), 2012, 3);
        zv::ui::setMessageBoxes(&boxes);
    }
    void TearDown() override
    {
        zv::ui::setMessageBoxes(nullptr);
        // Windows built on dm are local to the test body, so they are already gone when dm is
        // destroyed here.
        dm.reset();
    }
    void list(bool defalcate)
    {
        // The query is closed before its text is replaced and opened again afterwards, so its rows
        // belong to the requested mode.
        dm->qNote.close();
        dm->qNote.setSql(textListaNote(*dm->company(), defalcate));
        dm->qNote.open();
    }

    QTemporaryDir dir;
    std::unique_ptr<Tdm> dm;
    zv::ui::ScriptedMessageBoxes boxes;
};

} // namespace

TEST_F(NoteEditor, TheObligationsAccountsCopiedOnEnter)
{
    initializeazaNote(*dm->company(), false, false, QString());
    dm->tNote.refresh();
    // Accounts that match no obligation are written to the line, so that the later 421 and 444 can
    // only have come from the copy.
    db().exec(QStringLiteral("update zovirav0001.note_cont set contd = 'x', contc = 'y' where id_oblig = 2"));
    dm->tNote.refresh();
    list(true);
    EXPECT_EQ(dm->qNote.recordCount(), 0); // plain lines are not broken down
    list(false);
    TfNote f(*dm);
    f.show();
    EXPECT_EQ(zv::test::formFitProblems(&f), QStringList());
    // Moving in the list must bring tNote to the same line, since the list is a query and the
    // editing is done in tNote.
    dm->qNote.setRecNo(2);
    EXPECT_EQ(dm->tNote[QStringLiteral("id_oblig")].asInteger(), 2);
    QTest::keyClick(f.dbg, Qt::Key_Return); // "Modifica" on the selected line
    ASSERT_EQ(dm->tNote.state(), zv::data::DataSetState::Edit);
    EXPECT_TRUE(f.panel->isEnabled());
    // Enter in the obligation box overwrites both account fields with those of the obligation. The
    // numbering runs crosswise: DBEdit2 shows contd and DBEdit1 shows contc.
    QTest::keyClick(f.cb, Qt::Key_Return);
    EXPECT_EQ(f.DBEdit2->text(), QStringLiteral("421"));
    EXPECT_EQ(f.DBEdit1->text(), QStringLiteral("444"));
    // Confirming writes the line to the database and locks the panel again, which is open only
    // while a line is edited.
    f.nav->DeAcord();
    EXPECT_EQ(db().scalar(QStringLiteral("select contd || '-' || contc from zovirav0001.note_cont where id_oblig = 2")).toString(),
              QStringLiteral("421-444"));
    EXPECT_FALSE(f.panel->isEnabled());
}

/*
 * Replaces the schema, year and month placeholders in the texts of a data module's components and
 * opens the components by kind and tag, all on fakes in memory without a database. A
 * `SubstitutionRecord` remembers the components with their design texts, so it can restore them,
 * move them to another company or reopen them later. The fakes note openings and closings and fail
 * on request. Their lists `failing` and `opened` are static and outlive a test, so a test that
 * depends on them sets or clears them first.
 */
#include <substitution.h>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zv::core;

namespace {

/// A dataset stand-in: opens only when its texts name a schema in `existing`.
class FakeComponent : public SubstComponent {
public:
    FakeComponent(ComponentKind k, QString n, int t, QStringList texts) : m_kind(k), m_name(n), m_tag(t), m_texts(texts) {}
    ComponentKind kind() const override { return m_kind; }
    QString name() const override { return m_name; }
    int tag() const override { return m_tag; }
    QStringList texts() const override { return m_texts; }
    void setTexts(const QStringList &t) override { m_texts = t; }
    void open() override
    {
        // A fragment matches anywhere in the joined texts: "zovirav0007.a" stops `qry` with its
        // table `a`, and would also match `zovirav0007.arhiva`.
        for (const QString &bad : failing)
            if (m_texts.join(QLatin1Char(' ')).contains(bad))
                throw std::runtime_error("relation does not exist");
        isOpen = true;
        opened << m_name;
    }
    void close() override
    {
        isOpen = false;
        // Counts each call, also on a component that is already closed. The read-ahead tests rely
        // on the exact number.
        ++closes;
    }

    bool isOpen = false;
    int closes = 0;
    // Shared by all fakes, so that one assignment decides which of them fail.
    static inline QStringList failing;
    /// The components opened, in order.
    static inline QStringList opened;

private:
    ComponentKind m_kind;
    QString m_name;
    int m_tag;
    QStringList m_texts;
};

// Covers each kind of component with the tags that decide about opening, plus a query without
// text. The tests expect specific components of it to open or stay closed.
struct Module {
    FakeComponent table{ComponentKind::Table, QStringLiteral("tPrezenta"), 0, {QStringLiteral(":schema.prezenta")}};
    // The year placeholder in a table name shows that just the schema is replaced there.
    FakeComponent table2{ComponentKind::Table, QStringLiteral("tArhiva"), 2, {QStringLiteral(":schema.arhiva:anul_curent")}};
    // The month stands here twice, so replacing the first occurrence alone is not enough.
    // `:idsectie` is an ordinary parameter and has to survive.
    FakeComponent query{ComponentKind::Query, QStringLiteral("qLuna"), 0,
                        {QStringLiteral("select * from :schema.salarizare where luna = :luna_curenta and anul = "
                                        ":anul_curent and lunaant <> :luna_curenta and idsectie = :idsectie")}};
    FakeComponent query1{ComponentKind::Query, QStringLiteral("qParam"), 1, {QStringLiteral("select :id from :schema.x")}};
    FakeComponent empty{ComponentKind::Query, QStringLiteral("qConcedii"), 0, {QString()}};
    FakeComponent ro0{ComponentKind::ReadOnlyQuery, QStringLiteral("qry"), 0, {QStringLiteral("select 1 from :schema.a")}};
    FakeComponent ro1{ComponentKind::ReadOnlyQuery, QStringLiteral("qRo"), 1, {QStringLiteral("select 1 from :schema.b")}};
    // An update component has three texts, and all of them are substituted. `:OLD_id` is filled in
    // when a row is written, so it stays as it is.
    FakeComponent upd{ComponentKind::UpdateSql, QStringLiteral("uSal"), 0,
                      {QStringLiteral("update :schema.s set l = :luna_curenta where id = :OLD_id"),
                       QStringLiteral("insert into :schema.s values (:anul_curent)"),
                       QStringLiteral("delete from :schema.s where id = :OLD_id")}};
    // The module holds pointers to the members of this object, so the object must outlive it.
    DataModule module() { return {QStringLiteral("dm"), {&table, &table2, &query, &query1, &empty, &ro0, &ro1, &upd}, {}, {}, {}}; }
};

// Schema prefix, year and month, in this order. The prefix includes the dot because it replaces
// `:schema.` as a whole.
const Period company7{QStringLiteral("zovirav0007."), 2012, 3};
const Period company9{QStringLiteral("zovirav0009."), 2013, 11};

} // namespace

// Checks the texts and the opening rule of one first substitution.
TEST(Substitution, PlaceholdersAndTheTagRule)
{
    FakeComponent::failing.clear();
    Module m;
    SubstitutionRecord record;
    record.substitute(m.module(), company7);

    EXPECT_EQ(m.table.texts().value(0), QLatin1String("zovirav0007.prezenta"));
    EXPECT_EQ(m.table2.texts().value(0), QLatin1String("zovirav0007.arhiva:anul_curent")); // table names: schema only
    EXPECT_EQ(m.query.texts().value(0), QLatin1String("select * from zovirav0007.salarizare where luna = 3 and anul = "
                                                      "2012 and lunaant <> 3 and idsectie = :idsectie"));
    EXPECT_EQ(m.upd.texts(), QStringList({QStringLiteral("update zovirav0007.s set l = 3 where id = :OLD_id"),
                                          QStringLiteral("insert into zovirav0007.s values (2012)"),
                                          QStringLiteral("delete from zovirav0007.s where id = :OLD_id")}));
    // tables open unless tag 2, queries when tag 0 (an empty text is skipped), read-only queries unless tag 0
    EXPECT_TRUE(m.table.isOpen);
    EXPECT_FALSE(m.table2.isOpen);
    EXPECT_TRUE(m.query.isOpen);
    EXPECT_FALSE(m.query1.isOpen);
    EXPECT_FALSE(m.empty.isOpen);
    EXPECT_FALSE(m.ro0.isOpen);
    EXPECT_TRUE(m.ro1.isOpen);
    // All eight components are recorded, including those that stay closed and the one with the
    // empty text.
    EXPECT_EQ(record.recordedCount(), 8);
}

// Walks through choosing another company and through giving up that choice; both start by
// restoring the design texts.
TEST(Substitution, ReselectionRestoresThenMovesOrComesBack)
{
    FakeComponent::failing.clear();
    Module m;
    SubstitutionRecord record;
    record.substitute(m.module(), company7);

    // re-selection: restore the design texts, choose another company
    record.originaleSalvate = true;
    record.restoreOriginals();
    // The first 30 characters end inside the table name, enough to show that `:schema.` is back.
    EXPECT_EQ(m.query.texts().value(0).left(30), QLatin1String("select * from :schema.salariza"));
    // Restoring also closes the components, so none goes on showing rows of the company just left.
    EXPECT_FALSE(m.table.isOpen);
    record.substitute(m.module(), company9);
    EXPECT_EQ(m.table.texts().value(0), QLatin1String("zovirav0009.prezenta"));
    EXPECT_TRUE(m.query.texts().value(0).contains(QLatin1String("luna = 11 and anul = 2013")));
    // Still 8, not 16: a component that is substituted again is not recorded a second time.
    EXPECT_EQ(record.recordedCount(), 8);

    // re-selection cancelled: back to the previous company and period
    record.restoreOriginals();
    record.originaleSalvate = false;
    QStringList reports;
    // Takes no module, since the components come from the record. The function receives one line
    // of text for each component that fails to open.
    record.resubstitute(company9, [&](const QString &r) { reports << r; });
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(m.table.texts().value(0), QLatin1String("zovirav0009.prezenta"));
    // The reopening follows the same tag rule as the first opening.
    EXPECT_TRUE(m.table.isOpen);
    EXPECT_FALSE(m.table2.isOpen);
    EXPECT_TRUE(m.ro1.isOpen);
    EXPECT_FALSE(m.query1.isOpen);
}

TEST(Substitution, FailedOpeningThenAnotherCompany)
{
    Module m;
    SubstitutionRecord record;
    // Of the three, the middle one stops the run. `qry` reads `zovirav0007.a` but has tag 0 and is
    // not opened, so its entry changes nothing.
    FakeComponent::failing = {QStringLiteral("zovirav0007.a"), QStringLiteral("zovirav0007.b"),
                              QStringLiteral("zovirav0007.prezenta")};
    // the table fails silently, the read-only query with tag 1 ends the substitution
    try {
        record.substitute(m.module(), company7);
        FAIL() << "the failing query must stop the substitution";
    } catch (const SubstitutionError &e) {
        // The error names the component that failed, so the caller can tell the user.
        EXPECT_EQ(e.component, QLatin1String("qRo"));
    }
    EXPECT_FALSE(m.table.isOpen);
    FakeComponent::failing.clear();
    // The same record is used again after the aborted run. It has to start from the design texts,
    // for texts that already name company 7 have no placeholder left to replace.
    record.substitute(m.module(), company9);
    // No text may still name the old company or hold an unreplaced schema, whether or not its
    // component was reached before the failure.
    for (SubstComponent *c : m.module().components)
        for (const QString &t : c->texts())
            EXPECT_FALSE(t.contains(QLatin1String("zovirav0007")) || t.contains(QLatin1String(":schema."))) << t.toStdString();
    EXPECT_EQ(m.upd.texts().value(0), QLatin1String("update zovirav0009.s set l = 11 where id = :OLD_id"));

    // during a re-substitution each failure is reported and the rest go on
    FakeComponent::failing = {QStringLiteral("zovirav0009.prezenta"), QStringLiteral("zovirav0009.b")};
    QStringList reports;
    record.resubstitute(company9, [&](const QString &r) { reports << r; });
    // A report is the component's name and its substituted text in quotes. The reports follow the
    // module's order, and `qRo` does not end the run here as it did in the first substitution.
    EXPECT_EQ(reports, QStringList({QStringLiteral("tPrezenta=\"zovirav0009.prezenta\""),
                                    QStringLiteral("qRo=\"select 1 from zovirav0009.b\"")}));
    EXPECT_TRUE(m.query.isOpen);
    FakeComponent::failing.clear();
}

TEST(Substitution, TheTableReadAheadOpensAfterTheOthers)
{
    FakeComponent::failing.clear();
    FakeComponent::opened.clear();
    Module m;
    // Named apart from the other tables by the text "dud", so that `failing` can stop it alone.
    FakeComponent big{ComponentKind::Table, QStringLiteral("tSalarizare"), 0, {QStringLiteral(":schema.dud")}};
    // The table to be read ahead stands second, so its place at the end of `opened` cannot come
    // from the module's order.
    DataModule module{QStringLiteral("dm"), {&m.table, &big, &m.table2, &m.query, &m.empty, &m.ro1, &m.upd}, {}, {}, {}};
    QList<SubstComponent *> offered;
    QStringList textsWhenOffered;
    // The callback gets the tables about to open and returns the one it will read ahead. It notes
    // what it was offered and checks that nothing has been opened yet.
    module.readAhead = [&](const QList<SubstComponent *> &tables) -> SubstComponent * {
        offered = tables;
        textsWhenOffered = big.texts();
        EXPECT_TRUE(FakeComponent::opened.isEmpty()) << "read ahead before the others open";
        return &big;
    };
    SubstitutionRecord record;
    QStringList notOpened;
    record.substitute(module, company7, {}, [&](const QString &name, const QString &) { notOpened << name; });
    // the tables about to open, with their texts replaced; tag 2 stays closed
    EXPECT_EQ(offered, (QList<SubstComponent *>{&m.table, &big}));
    EXPECT_EQ(textsWhenOffered, QStringList{QStringLiteral("zovirav0007.dud")});
    // `tSalarizare` comes after the queries although it stands before them in the module.
    EXPECT_EQ(FakeComponent::opened, (QStringList{QStringLiteral("tPrezenta"), QStringLiteral("qLuna"), QStringLiteral("qRo"),
                                                  QStringLiteral("tSalarizare")}));
    EXPECT_TRUE(notOpened.isEmpty());

    // a table read ahead that fails to open is reported like any other, after the rest
    FakeComponent::opened.clear();
    FakeComponent::failing = {QStringLiteral("zovirav0009.dud")};
    record.substitute(module, company9, {}, [&](const QString &name, const QString &) { notOpened << name; });
    // A table that fails is passed to the callback and the substitution still returns normally; a
    // failing query throws.
    EXPECT_EQ(notOpened, QStringList{QStringLiteral("tSalarizare")});
    EXPECT_FALSE(big.isOpen);
    EXPECT_TRUE(m.query.isOpen);

    // a query that fails ends the opening: what the table read ahead is dropped, the table stays closed
    FakeComponent::opened.clear();
    // `qRo` fails, and it comes before the table read ahead, which by then is still waiting to be
    // opened.
    FakeComponent::failing = {QStringLiteral("zovirav0007.b")};
    // The earlier runs have already closed the table, so the check compares with the count before
    // this run.
    const int closes = big.closes;
    EXPECT_THROW(record.substitute(module, company7), SubstitutionError);
    EXPECT_EQ(big.closes, closes + 2); // once as every recorded component, once for the read ahead
    EXPECT_FALSE(big.isOpen);
    EXPECT_FALSE(FakeComponent::opened.contains(QStringLiteral("tSalarizare")));
    FakeComponent::failing.clear();
}

// Several tables read ahead open after the others, in the module's order whatever the order
// they were returned in; a failed query closes every one of them.
TEST(Substitution, TheTablesReadAheadOpenAfterTheOthersInTheModulesOrder)
{
    FakeComponent::failing.clear();
    FakeComponent::opened.clear();
    Module m;
    FakeComponent pay{ComponentKind::Table, QStringLiteral("tSalarizare"), 0, {QStringLiteral(":schema.salarizare")}};
    FakeComponent accounts{ComponentKind::Table, QStringLiteral("tConturi"), 0, {QStringLiteral(":schema.conturi")}};
    // The two tables are listed with `accounts` first, while the callback below returns them with
    // `pay` first.
    DataModule module{QStringLiteral("dm"), {&accounts, &m.table, &m.query, &pay, &m.ro1, &m.upd}, {}, {}, {}};
    // Becomes true if the callback for a single table is called, which must not happen when the
    // one for several tables is set.
    bool single = false;
    module.readAhead = [&](const QList<SubstComponent *> &) -> SubstComponent * {
        single = true;
        return nullptr;
    };
    QList<SubstComponent *> offered;
    module.readAheadTables = [&](const QList<SubstComponent *> &tables) -> QList<SubstComponent *> {
        offered = tables;
        EXPECT_TRUE(FakeComponent::opened.isEmpty()) << "read ahead before the others open";
        return {&pay, &accounts};
    };
    SubstitutionRecord record;
    record.substitute(module, company7);
    EXPECT_FALSE(single);
    // All tables that will open are offered, in the module's order; queries and update components
    // are not.
    EXPECT_EQ(offered, (QList<SubstComponent *>{&accounts, &m.table, &pay}));
    // `tConturi` opens before `tSalarizare`: the module's order wins over the order returned.
    EXPECT_EQ(FakeComponent::opened, (QStringList{QStringLiteral("tPrezenta"), QStringLiteral("qLuna"), QStringLiteral("qRo"),
                                                  QStringLiteral("tConturi"), QStringLiteral("tSalarizare")}));

    FakeComponent::opened.clear();
    FakeComponent::failing = {QStringLiteral("zovirav0007.b")};
    const int payCloses = pay.closes, accountCloses = accounts.closes;
    EXPECT_THROW(record.substitute(module, company7), SubstitutionError);
    // Two closings, one when the run starts over with the recorded components and one when the
    // failed query drops what was read ahead.
    EXPECT_EQ(pay.closes, payCloses + 2);
    EXPECT_EQ(accounts.closes, accountCloses + 2);
    EXPECT_FALSE(pay.isOpen || accounts.isOpen);
    FakeComponent::failing.clear();
}

TEST(Substitution, AReopeningSkipsTheWorkTablesWithoutAName)
{
    // A table named only when a window needs it cannot be opened: the reopening neither tries
    // nor reports it, and still reports a table that fails.
    struct Unnamed : FakeComponent {
        using FakeComponent::FakeComponent;
        void open() override
        {
            // Behaves like a table without a name, for which an opening is an error.
            if (texts().value(0).trimmed().isEmpty())
                throw std::runtime_error("no table name");
            FakeComponent::open();
        }
    };
    FakeComponent::failing.clear();
    Module m;
    Unnamed concedii{ComponentKind::Table, QStringLiteral("tConcedii"), 0, {QString()}};
    Unnamed ff{ComponentKind::Table, QStringLiteral("tFF"), 0, {QString()}};
    // The module is a copy with its own component list, so the two tables are added to this one
    // alone.
    DataModule module = m.module();
    module.components.push_back(&concedii);
    module.components.push_back(&ff);
    SubstitutionRecord record;
    // The first substitution passes over the nameless tables without an error; what matters is
    // that the reopening below does so too.
    record.substitute(module, company7);
    FakeComponent::failing = {QStringLiteral("zovirav0009.prezenta")};
    QStringList reports;
    record.resubstitute(company9, [&](const QString &r) { reports << r; });
    // If the nameless tables were tried, `tConcedii` and `tFF` would add two more reports.
    EXPECT_EQ(reports, QStringList({QStringLiteral("tPrezenta=\"zovirav0009.prezenta\"")}));
    EXPECT_FALSE(concedii.isOpen);
    FakeComponent::failing.clear();
}

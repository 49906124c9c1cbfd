// Every SQL text of the data modules `dm`, `extra_dm` and `dmFluturas` names the schema of each
// company table it reads or writes (`:schema.`), so that no text depends on the session's search
// path, which a pooler sharing server sessions between clerks may have set for another company.

#include <tdmfluturas.h>
#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>
#include <schemasteps.h>
#include <testdatabase.h>

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SchemaNames : public zv::test::DbTest {
protected:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        zv::schema::createCompanySchema(db(), QStringLiteral("zovirav0001"));
    }

    /// The company schema's tables and views.
    QSet<QString> companyTables()
    {
        const zv::db::PgResult r = db().exec(QStringLiteral(
            "select c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace "
            "where n.nspname = 'zovirav0001' and c.relkind in ('r', 'v', 'm', 'p')"));
        QSet<QString> names;
        for (int i = 0; i < r.rowCount(); ++i)
            names.insert(r.text(i, 0).toLower());
        return names;
    }
};

/// The company tables a text names without a schema.
QStringList unqualified(const QString &text, const QSet<QString> &tables)
{
    static const QRegularExpression reference(
        QStringLiteral("\\b(?:from|join|update|into|table)\\s+(\"?[A-Za-z_][A-Za-z0-9_]*\"?)(?!\\s*\\.)(?=\\s|\\(|;|,|\\)|$)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured(1).remove(QLatin1Char('"')).toLower();
        if (tables.contains(name))
            out << name;
    }
    return out;
}

TEST_F(SchemaNames, EveryDatasetTextNamesItsCompanyTablesSchema)
{
    const QSet<QString> tables = companyTables();
    ASSERT_TRUE(tables.contains(QStringLiteral("personal_decizii")));
    // the check itself: a bare name is found, a qualified one, a function and a column are not
    EXPECT_EQ(unqualified(QStringLiteral("select * from personal_decizii d join :schema.personal p on p.id = d.idpers"), tables),
              QStringList({"personal_decizii"}));
    EXPECT_TRUE(unqualified(QStringLiteral("select extract(year from dataangajarii) from :schema.personal"), tables).isEmpty());

    QTemporaryDir dir;
    Tdm dm(dir.path());
    Textra_dm extra(dm);
    zv::layoutprint::TdmFluturas fluturas;
    QStringList texts;
    QStringList names;
    auto add = [&](const QString &name, const QString &text) {
        names << name;
        texts << text;
    };
    QList<zv::data::DataSet *> dataSets = dm.dataSets() + extra.dataSets();
    for (zv::data::DataSet *d : {static_cast<zv::data::DataSet *>(fluturas.NumeFirma), static_cast<zv::data::DataSet *>(fluturas.Sectii),
                                 static_cast<zv::data::DataSet *>(fluturas.qCalcul)})
        dataSets << d;
    for (zv::data::DataSet *d : dataSets) {
        if (auto *t = qobject_cast<zv::data::Table *>(d)) {
            if (t->tableName().isEmpty())
                continue;
            EXPECT_TRUE(t->tableName().contains(QLatin1Char('.')) || !tables.contains(t->tableName().toLower()))
                << d->name().toStdString() << ": " << t->tableName().toStdString();
            add(d->name(), QStringLiteral("select * from ") + t->tableName());
        } else if (auto *q = qobject_cast<zv::data::Query *>(d)) {
            add(d->name(), q->sql());
        }
    }
    for (zv::data::UpdateSql *u : dm.updateObjects() + extra.updateObjects()) {
        add(u->name() + QStringLiteral(".insert"), u->insertSql);
        add(u->name() + QStringLiteral(".modify"), u->modifySql);
        add(u->name() + QStringLiteral(".delete"), u->deleteSql);
    }
    EXPECT_GT(texts.size(), 100);
    for (int i = 0; i < texts.size(); ++i) {
        const QStringList bare = unqualified(texts[i], tables);
        EXPECT_TRUE(bare.isEmpty()) << names[i].toStdString() << " names " << bare.join(QStringLiteral(", ")).toStdString()
                                    << " without its schema";
    }
}

} // namespace

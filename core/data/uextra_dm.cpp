/*
 * Builds a data module whose datasets all come from one list, expanded once in the class to
 * declare the members and once in the constructor to set them up. The constructor gives each
 * listed dataset its name, connection, text or table and tag, and adds it to the component list
 * that the accessors filter. It then sets up the two dBase tables by hand, writes the SQL of the
 * update objects, declares the attendance fields and connects the dataset events. The main module
 * supplies the connection and the form hooks, so it has to outlive this one.
 */
#include "uextra_dm.h"
#include "componentlist.h"
#include "udm.h"

#include <programpaths.h>
#include <QFileInfo>
#include <QCoreApplication>

// Null until the code that creates the module assigns it; the constructor does not set it.
Textra_dm *extra_dm = nullptr;

// The order matters: the listed datasets are configured first, then the update objects are
// appended, so the component list holds the datasets in list order followed by uPrezenta and
// uqConcediiMedicale.
Textra_dm::Textra_dm(Tdm &main, QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("extra_dm"));
    // Sets up one listed table. The datasets are members that also get this module as parent,
    // which makes them findable by name as children. They are destroyed as members before the
    // QObject base would delete its children, and each leaves the child list as it goes, so none
    // is deleted twice.
    auto table = [&](zv::data::Table &t, const char *name, const char *tableName, zv::data::DataSource *source,
                     const char *sourceName, const char *sort, int tag) {
        t.setObjectName(QLatin1String(name));
        t.setParent(this);
        t.setConnection(&main.db);
        t.setTableName(QLatin1String(tableName));
        t.setSortedFields(QLatin1String(sort));
        t.tag = tag;
        // A null source means the entry has no DataSource; the source name is then unused. Sources
        // become children of the module but are not added to the component list.
        if (source) {
            source->setObjectName(QLatin1String(sourceName));
            source->setParent(this);
            source->setDataSet(&t);
        }
        m_components << &t;
    };
    // The same set-up for a query. Its SQL is read as UTF-8, while the names are read as Latin-1,
    // so text outside ASCII belongs only in the SQL.
    auto query = [&](zv::data::Query &q, const char *name, zv::data::DataSource *source, const char *sourceName,
                     int tag, const char *text) {
        q.setObjectName(QLatin1String(name));
        q.setParent(this);
        q.setConnection(&main.db);
        q.setSql(QString::fromUtf8(text));
        q.tag = tag;
        if (source) {
            source->setObjectName(QLatin1String(sourceName));
            source->setParent(this);
            source->setDataSet(&q);
        }
        m_components << &q;
    };
// The macros turn each list entry into a call of one of the lambdas above. Stringizing the member
// makes its object name equal to its C++ name, so renaming an entry also changes the name that
// lookups by string must use. The header defines the same four macros with the same argument
// order; a change to the arguments has to be made in both places and in the list.
#define ZV_TABLE(ds, tn, source, sort, tg) table(ds, #ds, tn, &source, #source, sort, tg);
#define ZV_TABLE_NOSOURCE(ds, tn, sort, tg) table(ds, #ds, tn, nullptr, "", sort, tg);
#define ZV_QUERY(ds, source, tg, text) query(ds, #ds, &source, #source, tg, text);
#define ZV_QUERY_NOSOURCE(ds, tg, text) query(ds, #ds, nullptr, "", tg, text);
#include "uextra_dm_datasets.inc"
#undef ZV_TABLE
#undef ZV_TABLE_NOSOURCE
#undef ZV_QUERY
#undef ZV_QUERY_NOSOURCE
    // The dBase tables are not company datasets: the company opening neither substitutes nor
    // opens them, so they are not among the components.
    tMindbf.setObjectName(QStringLiteral("tMindbf"));
    // Only the file name is given here; no folder is set for this table in the constructor.
    tMindbf.setTableName(QStringLiteral("min.dbf"));
    sMindbf.setObjectName(QStringLiteral("sMindbf"));
    sMindbf.setDataSet(&tMindbf);
    tViramente.setObjectName(QStringLiteral("tViramente"));
    // The working copy of the transfer file is the user's: copied from the defaults on first use.
    tViramente.setDatabaseName(QFileInfo(zv::rtl::dataFile(QStringLiteral("Data/viramente.dbf"), true)).absolutePath());
    // The folder was set above and the file name is set apart from it: for /x/Data/viramente.dbf
    // the folder is /x/Data and the table is viramente.dbf.
    tViramente.setTableName(QStringLiteral("viramente.dbf"));
    sViramente.setObjectName(QStringLiteral("sViramente"));
    sViramente.setDataSet(&tViramente);

    uPrezenta.setObjectName(QStringLiteral("uPrezenta"));
    // The insert names no id column. Every column has a parameter of the same name, so a new
    // attendance column must be added to the column list and the value list here, and to the
    // update below.
    uPrezenta.insertSql = QStringLiteral(
        "insert into :schema.prezenta (idpers, idsect, nume, prenume, marca, luna, anul, causal_1, causal_2, "
        "causal_3, causal_4, causal_5, causal_6, causal_7, causal_8, causal_9, causal_10, causal_11, "
        "causal_12, causal_13, causal_14, causal_15, causal_16, causal_17, causal_18, causal_19, causal_20, "
        "causal_21, causal_22, causal_23, causal_24, causal_25, causal_26, causal_27, causal_28, causal_29, "
        "causal_30, causal_31, minute_1, minute_2, minute_3, minute_4, minute_5, minute_6, minute_7, "
        "minute_8, minute_9, minute_10, minute_11, minute_12, minute_13, minute_14, minute_15, minute_16, "
        "minute_17, minute_18, minute_19, minute_20, minute_21, minute_22, minute_23, minute_24, minute_25, "
        "minute_26, minute_27, minute_28, minute_29, minute_30, minute_31, noapte, invoire_neretribuita, "
        "invoire_retribuita, suplim1, oresd, suplim2, orenel, orenemotivate, suplimneplatite, stopproductie, "
        "total_lucrate, total_lucrate_norma, co, cc, bo, lehuzie, total_nelucrate, gresit) values (:idpers, "
        ":idsect, :nume, :prenume, :marca, :luna, :anul, :causal_1, :causal_2, :causal_3, :causal_4, "
        ":causal_5, :causal_6, :causal_7, :causal_8, :causal_9, :causal_10, :causal_11, :causal_12, "
        ":causal_13, :causal_14, :causal_15, :causal_16, :causal_17, :causal_18, :causal_19, :causal_20, "
        ":causal_21, :causal_22, :causal_23, :causal_24, :causal_25, :causal_26, :causal_27, :causal_28, "
        ":causal_29, :causal_30, :causal_31, :minute_1, :minute_2, :minute_3, :minute_4, :minute_5, "
        ":minute_6, :minute_7, :minute_8, :minute_9, :minute_10, :minute_11, :minute_12, :minute_13, "
        ":minute_14, :minute_15, :minute_16, :minute_17, :minute_18, :minute_19, :minute_20, :minute_21, "
        ":minute_22, :minute_23, :minute_24, :minute_25, :minute_26, :minute_27, :minute_28, :minute_29, "
        ":minute_30, :minute_31, :noapte, :invoire_neretribuita, :invoire_retribuita, :suplim1, :oresd, "
        ":suplim2, :orenel, :orenemotivate, :suplimneplatite, :stopproductie, :total_lucrate, "
        ":total_lucrate_norma, :co, :cc, :bo, :lehuzie, :total_nelucrate, :gresit)");
    // The row is found by OLD_id, and id itself is not among the columns set, so an update leaves
    // the key of the row unchanged.
    uPrezenta.modifySql = QStringLiteral(
        "update :schema.prezenta set idpers = :idpers, idsect = :idsect, nume = :nume, prenume = :prenume, "
        "marca = :marca, luna = :luna, anul = :anul, causal_1 = :causal_1, causal_2 = :causal_2, causal_3 = "
        ":causal_3, causal_4 = :causal_4, causal_5 = :causal_5, causal_6 = :causal_6, causal_7 = :causal_7, "
        "causal_8 = :causal_8, causal_9 = :causal_9, causal_10 = :causal_10, causal_11 = :causal_11, "
        "causal_12 = :causal_12, causal_13 = :causal_13, causal_14 = :causal_14, causal_15 = :causal_15, "
        "causal_16 = :causal_16, causal_17 = :causal_17, causal_18 = :causal_18, causal_19 = :causal_19, "
        "causal_20 = :causal_20, causal_21 = :causal_21, causal_22 = :causal_22, causal_23 = :causal_23, "
        "causal_24 = :causal_24, causal_25 = :causal_25, causal_26 = :causal_26, causal_27 = :causal_27, "
        "causal_28 = :causal_28, causal_29 = :causal_29, causal_30 = :causal_30, causal_31 = :causal_31, "
        "minute_1 = :minute_1, minute_2 = :minute_2, minute_3 = :minute_3, minute_4 = :minute_4, minute_5 = "
        ":minute_5, minute_6 = :minute_6, minute_7 = :minute_7, minute_8 = :minute_8, minute_9 = :minute_9, "
        "minute_10 = :minute_10, minute_11 = :minute_11, minute_12 = :minute_12, minute_13 = :minute_13, "
        "minute_14 = :minute_14, minute_15 = :minute_15, minute_16 = :minute_16, minute_17 = :minute_17, "
        "minute_18 = :minute_18, minute_19 = :minute_19, minute_20 = :minute_20, minute_21 = :minute_21, "
        "minute_22 = :minute_22, minute_23 = :minute_23, minute_24 = :minute_24, minute_25 = :minute_25, "
        "minute_26 = :minute_26, minute_27 = :minute_27, minute_28 = :minute_28, minute_29 = :minute_29, "
        "minute_30 = :minute_30, minute_31 = :minute_31, noapte = :noapte, invoire_neretribuita = "
        ":invoire_neretribuita, invoire_retribuita = :invoire_retribuita, suplim1 = :suplim1, oresd = :oresd, "
        "suplim2 = :suplim2, orenel = :orenel, orenemotivate = :orenemotivate, suplimneplatite = "
        ":suplimneplatite, stopproductie = :stopproductie, total_lucrate = :total_lucrate, "
        "total_lucrate_norma = :total_lucrate_norma, co = :co, cc = :cc, bo = :bo, lehuzie = :lehuzie, "
        "total_nelucrate = :total_nelucrate, gresit = :gresit where id = :OLD_id");
    uPrezenta.deleteSql = QStringLiteral("delete from :schema.prezenta where id = :OLD_id");

    uqConcediiMedicale.setObjectName(QStringLiteral("uqConcediiMedicale"));
    // Only these two columns are written back; edits to other fields of the certificate query are
    // not part of this statement.
    uqConcediiMedicale.modifySql = QStringLiteral(
        "update :schema.concediimedicale set rectificare = :rectificare, tipm = :tipm where id = :OLD_id");
    qConcediiMedicale.setUpdateObject(&uqConcediiMedicale);
    // The update objects join the components because their SQL also carries the :schema
    // placeholder that the substitution works on.
    m_components << &uPrezenta << &uqConcediiMedicale;
    // Forms and events find the components by name among the module's children.
    for (QObject *o : std::initializer_list<QObject *>{&tMindbf, &sMindbf, &tViramente, &sViramente, &uPrezenta,
                                                       &uqConcediiMedicale})
        o->setParent(this);

    // The attendance rows: the day codes looked up in the attendance codes by their
    // abbreviation, and the fields in their declared order.
    {
        // Day 1 opens the list with its code and its lookup, so the two loops over causal_ and
        // causal_x start at day 2, while the minutes, not yet listed, start at day 1. Starting the
        // first loops at 1 would declare causal_1 and causal_x1 twice.
        QStringList order{QStringLiteral("causal_1"), QStringLiteral("causal_x1"), QStringLiteral("idpers"),
                          QStringLiteral("luna"), QStringLiteral("anul")};
        for (int d = 2; d <= 31; ++d)
            order << QStringLiteral("causal_%1").arg(d);
        for (int d = 1; d <= 31; ++d)
            order << QStringLiteral("minute_%1").arg(d);
        for (int d = 2; d <= 31; ++d)
            order << QStringLiteral("causal_x%1").arg(d);
        order << QStringLiteral("noapte") << QStringLiteral("invoire_neretribuita") << QStringLiteral("invoire_retribuita")
              << QStringLiteral("suplim1") << QStringLiteral("oresd") << QStringLiteral("suplim2") << QStringLiteral("orenel")
              << QStringLiteral("orenemotivate") << QStringLiteral("suplimneplatite") << QStringLiteral("stopproductie")
              << QStringLiteral("nume") << QStringLiteral("prenume") << QStringLiteral("idsect") << QStringLiteral("marca")
              << QStringLiteral("total_lucrate") << QStringLiteral("total_lucrate_norma") << QStringLiteral("co")
              << QStringLiteral("cc") << QStringLiteral("total_nelucrate") << QStringLiteral("bo") << QStringLiteral("lehuzie")
              << QStringLiteral("gresit") << QStringLiteral("functia") << QStringLiteral("plecat")
              << QStringLiteral("suplimneplatite_") << QStringLiteral("st") << QStringLiteral("cfs");
        tPrezenta.setDeclaredFields(order);
        // For day 5 this defines causal_x5, which takes the code in causal_5 and finds it in
        // tCausale by prescurtare. The result column is prescurtare too. The names must match
        // those declared in the order list above.
        for (int d = 1; d <= 31; ++d)
            tPrezenta.addLookupField({QStringLiteral("causal_x%1").arg(d), QStringLiteral("causal_%1").arg(d), &tCausale,
                                      QStringLiteral("prescurtare"), QStringLiteral("prescurtare")});
    }

    // A saved attendance row: its window recomputes the day's breakdown and the row's totals.
    tPrezenta.afterPost = [&main](zv::data::DataSet &) { main.formHooks.callAttendancePosted(); };
    // These two closures call methods of this module, whereas the attendance one above goes
    // through the main module's hooks.
    tConcedii.afterInsert = [this](zv::data::DataSet &d) { tConcediiAfterInsert(d); };
    tCentreCost.afterScroll = [this](zv::data::DataSet &d) { tCentreCostAfterScroll(d); };
}

// Runs on the new leave row before it is posted, so the zeros are part of what the user goes on to
// edit.
void Textra_dm::tConcediiAfterInsert(zv::data::DataSet &d)
{
    static const char *const kinds[] = {"zileco", "zilecmu", "zilecmbfunass", "zilecmfambp", "zileconeefectuat",
                                        "zilecfs"};
    // Field names are built as kind plus month without padding, from zileco1 to zilecfs12: 12
    // months by 6 kinds. A name the dataset lacks is skipped, so a table with fewer columns still
    // gets the rest zeroed.
    for (int k = 1; k <= 12; ++k)
        for (const char *kind : kinds)
            if (zv::data::Field *f = d.findField(QLatin1String(kind) + QString::number(k)))
                f->setValue(0);
}

// Filters the component list, so the two dBase tables, which were never added to it, do not appear
// here.
QList<zv::data::DataSet *> Textra_dm::dataSets() const
{
    return zv::data::componentsOfType<zv::data::DataSet>(m_components);
}

// Returns the update objects from the same list, which the constructor appended after the
// datasets.
QList<zv::data::UpdateSql *> Textra_dm::updateObjects() const
{
    return zv::data::componentsOfType<zv::data::UpdateSql>(m_components);
}

// Searches the component list only. The data sources and the dBase tables are not in it and have
// to be found as children of the module instead.
QObject *Textra_dm::component(const QString &name) const
{
    return zv::data::componentNamed(m_components, name);
}

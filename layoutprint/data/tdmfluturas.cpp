/*
 * Prints payslips, one page for each record of the payroll query. The constructor ties the layout
 * printer to this module, whose three queries supply the data; printPayslips opens them for a
 * company, section and month and calls Print on each payroll record. Print in turn asks
 * readOnlyQueries for the datasets, so the layout reads whatever record the loop stands on.
 */
#include "tdmfluturas.h"

#include "datasetadapter.h"

#include <programpaths.h>
#include <company.h>
#include <dataset.h>

#include <QCoreApplication>
#include <QDir>

#include <stdexcept>

namespace zv::layoutprint {

using zv::data::ReadOnlyQuery;

namespace {

// Without an application object the bare file name is used, which is then looked up in the current
// directory.
QString layoutFileInProgramFolder()
{
    const QString folder = QCoreApplication::instance() ? zv::rtl::defaultsFolder() : QString();
    return folder.isEmpty() ? QStringLiteral("fluturas.xml") : QDir(folder).filePath(QStringLiteral("fluturas.xml"));
}

/// A company schema name followed by a dot (the program's one check of the name).
void checkSchema(const QString &schema)
{
    // The schema is pasted into the SQL text, since a name cannot be a query parameter, so this
    // check must run before any text is built from it.
    if (!schema.endsWith(QLatin1Char('.')) || !zv::core::isCompanySchemaName(schema.chopped(1)))
        throw std::invalid_argument("not a company schema name: " + schema.toStdString());
}

QString calculStat(const QString &schema)
{
    return QStringLiteral("select * from ") + schema + QStringLiteral("calcul_stat(:idsectie,:luna_curenta,:anul_curent,0,0,1)");
}

} // namespace

// The queries are children of this object: that gives them their owner and is also how
// readOnlyQueries finds them.
TdmFluturas::TdmFluturas(zv::db::PgConnection *db, QObject *parent)
    : QObject(parent), NumeFirma(new ReadOnlyQuery(this)), Sectii(new ReadOnlyQuery(this)), qCalcul(new ReadOnlyQuery(this))
{
    setObjectName(QStringLiteral("dmFluturas"));
    fluturas.XMLDataFile = layoutFileInProgramFolder();
    fluturas.DataModule = this;
    // Print runs once per payslip and would otherwise ask for the printer before each page.
    fluturas.ShowPrinterDialog = false;
    NumeFirma->setObjectName(QStringLiteral("NumeFirma"));
    Sectii->setObjectName(QStringLiteral("Sectii"));
    qCalcul->setObjectName(QStringLiteral("qCalcul"));
    NumeFirma->setSql(numeFirmaText());
    Sectii->setSql(sectiiText());
    qCalcul->setSql(qCalculText());
    setConnection(db);
}

TdmFluturas::~TdmFluturas() = default;

void TdmFluturas::setConnection(zv::db::PgConnection *db)
{
    for (ReadOnlyQuery *q : {NumeFirma, Sectii, qCalcul})
        q->setConnection(db);
}

QString TdmFluturas::numeFirmaText() { return zv::core::companyRowDatasetText(); }
QString TdmFluturas::sectiiText() { return QStringLiteral("select * from :schema.sectii where id=:id"); }
QString TdmFluturas::qCalculText()
{
    return QStringLiteral("select * from :schema.calcul_stat(:idsectie,:luna_curenta,:anul_curent,0,0) ");
}

QList<LayoutDataset *> TdmFluturas::readOnlyQueries() const
{
    // Each call discards the adapters of the call before, so the returned pointers hold only until
    // the next call or the end of this object.
    auto *self = const_cast<TdmFluturas *>(this);
    self->m_adapters.clear();
    QList<LayoutDataset *> out;
    for (QObject *child : children()) {
        auto *q = qobject_cast<zv::data::DataSet *>(child);
        if (q && q->kind() == zv::data::DataSet::Kind::ReadOnlyQuery) {
            self->m_adapters.push_back(std::make_unique<DataSetLayoutAdapter>(*q));
            out.append(self->m_adapters.back().get());
        }
    }
    return out;
}

void TdmFluturas::printPayslips(qlonglong companyId, qlonglong sectionId, const QString &schema, int month, int year,
                                const QList<qlonglong> &employees, PrintJob &job)
{
    checkSchema(schema);
    Sectii->setSql(QStringLiteral("select * from ") + schema + QStringLiteral("sectii where id=:id"));
    NumeFirma->close();
    NumeFirma->paramByName(QStringLiteral("id")).setValue(companyId);
    NumeFirma->open();
    Sectii->close();
    Sectii->paramByName(QStringLiteral("id")).setValue(sectionId);
    Sectii->open();

    // Employees 5 and 9 give "where (idpers=5) or (idpers=9)". An empty list adds no condition, so
    // every row the function returns is printed.
    QString filter;
    for (qsizetype i = 0; i < employees.size(); ++i)
        filter += (i == 0 ? QStringLiteral(" where (idpers=") : QStringLiteral(" or (idpers="))
                  + QString::number(employees.at(i)) + QStringLiteral(") ");
    qCalcul->close();
    qCalcul->setSql(calculStat(schema) + filter);
    qCalcul->paramByName(QStringLiteral("idsectie")).setValue(sectionId);
    qCalcul->paramByName(QStringLiteral("luna_curenta")).setValue(month);
    qCalcul->paramByName(QStringLiteral("anul_curent")).setValue(year);
    qCalcul->open();

    // The job belongs to the caller, so its pointer is put back after the loop and not kept.
    PrintJob *previous = fluturas.Job;
    fluturas.Job = &job;
    // Works only because Print leaves the datasets on the record it found, even when a repeated
    // item has run through this very query.
    for (qCalcul->first(); !qCalcul->eof(); qCalcul->next()) {
        try {
            fluturas.Print();
        } catch (const std::exception &) {
            // A page that could not be printed does not stop the others.
        }
    }
    fluturas.Job = previous;

    NumeFirma->close();
    Sectii->close();
    qCalcul->close();
    // The employee filter is removed again; the query stays closed, with the month and year
    // already set.
    qCalcul->setSql(calculStat(schema));
    qCalcul->paramByName(QStringLiteral("luna_curenta")).setValue(month);
    qCalcul->paramByName(QStringLiteral("anul_curent")).setValue(year);
}

} // namespace zv::layoutprint

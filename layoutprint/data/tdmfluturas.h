#pragma once

#include <dadaduvadav.h>
#include <layoutdataset.h>

#include <QList>
#include <QObject>

#include <memory>
#include <vector>

namespace zv::db { class PgConnection; }
namespace zv::data { class ReadOnlyQuery; }

namespace zv::layoutprint {

class PrintJob;

/// The data module behind payslips printed on pre-printed forms: the layout printer `fluturas`
/// and the three read-only queries the layout file reads (the company's row, the section's row,
/// the employees' pay-sheet rows). It never opens its queries by itself but in `printPayslips`.
class TdmFluturas : public QObject, public LayoutDataModule {
    Q_OBJECT
public:
    /// `db`: the main connection (not owned).
    explicit TdmFluturas(zv::db::PgConnection *db = nullptr, QObject *parent = nullptr);
    ~TdmFluturas() override;

    void setConnection(zv::db::PgConnection *db);

    /// The layout printer: the layout file `fluturas.xml` in the program's own folder.
    DAdaduvadav fluturas;
    zv::data::ReadOnlyQuery *NumeFirma;
    zv::data::ReadOnlyQuery *Sectii;
    zv::data::ReadOnlyQuery *qCalcul;

    /// The read-only queries of the module, in component order.
    QList<LayoutDataset *> readOnlyQueries() const override;

    /// The design texts with their placeholders.
    static QString numeFirmaText();
    static QString sectiiText();
    static QString qCalculText();

    /// Prints one payslip per employee of a section on forms: opens the company's and the
    /// section's rows and the pay-sheet rows of the chosen employees (all when none is chosen),
    /// prints a page per row on `job`, then closes the queries and leaves the pay-sheet query
    /// without a restriction. Throws std::invalid_argument for a name that is not a company
    /// schema's.
    void printPayslips(qlonglong companyId, qlonglong sectionId, const QString &schema, int month, int year,
                       const QList<qlonglong> &employees, PrintJob &job);

private:
    std::vector<std::unique_ptr<LayoutDataset>> m_adapters;
};

} // namespace zv::layoutprint

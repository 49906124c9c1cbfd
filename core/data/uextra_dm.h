#pragma once

// The second data module: the queries over the server calculation functions, the declaration
// work tables, the attendance table and a few plain queries that reports and the monthly work
// share. It has no connection of its own: every dataset uses `dm->db`.
//
// Forms reach it through the global `extra_dm`: `extra_dm->qCalcul`, `extra_dm->sPrezenta`, ...

#include <dataset.h>
#include <dbftable.h>

#include <QList>

class Tdm;

class Textra_dm : public QObject {
    Q_OBJECT
public:
    /// Builds the datasets on the connection of `main`.
    explicit Textra_dm(Tdm &main, QObject *parent = nullptr);

#define ZV_TABLE(ds, table, source, sort, tg) zv::data::Table ds; zv::data::DataSource source;
#define ZV_TABLE_NOSOURCE(ds, table, sort, tg) zv::data::Table ds;
#define ZV_QUERY(ds, source, tg, text) zv::data::Query ds; zv::data::DataSource source;
#define ZV_QUERY_NOSOURCE(ds, tg, text) zv::data::Query ds;
#include "uextra_dm_datasets.inc"
#undef ZV_TABLE
#undef ZV_TABLE_NOSOURCE
#undef ZV_QUERY
#undef ZV_QUERY_NOSOURCE

    /// The dBase file "min.dbf" of the piece-work results; its user sets the folder.
    zv::dbase::DbfTable tMindbf;
    zv::data::DataSource sMindbf;
    /// The transfer file for consolidation, "viramente.dbf" in the program's `Data` folder.
    zv::dbase::DbfTable tViramente;
    zv::data::DataSource sViramente;

    /// Attendance rows (insert, update by id, delete by id); bound to no dataset here.
    zv::data::UpdateSql uPrezenta;
    /// Writes `rectificare` and `tipm` of a sick-leave certificate by its id.
    zv::data::UpdateSql uqConcediiMedicale;

    /// Every table, query and update object, in component order (for the substitution).
    const QList<QObject *> &components() const { return m_components; }
    QList<zv::data::DataSet *> dataSets() const;
    QList<zv::data::UpdateSql *> updateObjects() const;
    QObject *component(const QString &name) const;

    /// A new leave row starts with its 72 leave day counts at 0.
    void tConcediiAfterInsert(zv::data::DataSet &dataSet);
    /// Does nothing.
    void tCentreCostAfterScroll(zv::data::DataSet &) {}

private:
    QList<QObject *> m_components;
};

extern Textra_dm *extra_dm;

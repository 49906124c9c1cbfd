#pragma once

#include <stdexcept>

// The employer's data of the declaration in the company's tables: the obligation rows of `d100`
// (read, laid out for the period, the run's amounts stored), the month's rows of `a12` and `cap2`
// and the work points' tax. Every write is one transaction.

#include "angajator.h"

#include <QMap>

namespace zv::db {
class PgConnection;
}

namespace zv::d112 {

/// The rows of `d100` by `rand`.
std::vector<RandD100> citesteObligatii(zv::db::PgConnection &db, const QString &schema);

/// Replaces every row of `d100` (form 100's rows too) by the period's list, amounts 0, `perioada`
/// "0"; a failure leaves the table as it was. A period without the law's figures takes the
/// company's.
void initializeazaObligatii(zv::db::PgConnection &db, const QString &schema, const Perioada &p);

/// Stores the run's amounts in the rows of the same number and code.
void scrieSumeObligatii(zv::db::PgConnection &db, const QString &schema, const std::vector<SumaD100> &sume);

/// The month's rows of `a12` (ln, an) and `cap2` (ld, ad); a missing row reads as zeros.
FiguriLuna citesteFiguri(zv::db::PgConnection &db, const QString &schema, int luna, int anul);

/// Creates the month's rows of `a12` (every figure 0) and `cap2` (the keys; the figures take the
/// table's defaults) when they are missing; returns whether one was made.
bool creeazaFiguri(zv::db::PgConnection &db, const QString &schema, int luna, int anul);

/// The columns of the month's figures the declaration window edits, in its order.
const QStringList &coloaneA12();
const QStringList &coloaneCap2();

/// Stores the figures typed for the month (only columns of the two lists above), in one
/// transaction; the rows must exist (creeazaFiguri). A figure that `citite` holds (as the window
/// read it) is written only while its row still holds that value: one another clerk changed
/// meanwhile refuses the whole save (`FiguriModificate`, nothing written).
void scrieFiguri(zv::db::PgConnection &db, const QString &schema, int luna, int anul, const QMap<QString, qint64> &a12,
                 const QMap<QString, qint64> &cap2, const QMap<QString, qint64> &citite = {});

/// The month's figures' save refused: another clerk changed one of them meanwhile.
class FiguriModificate : public std::runtime_error {
public:
    explicit FiguriModificate(const QString &text) : std::runtime_error(text.toStdString()) {}
};

/// The work points of the schema, by id.
std::vector<PunctLucruF> citestePuncteLucru(zv::db::PgConnection &db, const QString &schema);

} // namespace zv::d112

namespace zv::data {
class DataSet;
}

namespace zv::d112::rules {

/// The month's obligations set to their starting rows (initializeazaObligatii); the form's
/// dataset, when open, read again on its first row.
void initializeazaSiRedeschide(zv::data::DataSet &d100, zv::db::PgConnection &db, const QString &schema, const Perioada &p);

} // namespace zv::d112::rules

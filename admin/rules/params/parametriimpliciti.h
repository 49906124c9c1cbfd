#pragma once

// The default payroll figures of a month: rates and wages from the year sections of app.ini or
// fixed by the month's date, the fixed on-call, norm and meal-ticket values, the month's working
// days and the days counted for the advance.

#include <decimal.h>

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class IniFile;

class Tdm;

namespace zv::core {
class CifreLege;
}
namespace zv::data {
class DataSet;
}
namespace zv::db {
class PgConnection;
}

namespace zv::admin {

/// Column and value, in the order they are assigned.
using ParameterValues = QList<QPair<QString, zv::rtl::Decimal>>;

/// The defaults of month `luna` of `anul`. `ini` (null: no app.ini) is read in the section the
/// law's figure `implicit_sectiune_ini` of the month names ("2007" up to 2007, "2008" from 2008
/// on); the minimum wage is the law's (`salminim`) in the months of `implicit_salminim_lege`, the
/// average wage and the CAS rates the figures `implicit_salmediu`, `implicit_procentcas...` where
/// they are not 0 (from February 2009), else the file's; the health rates `procentcassangajat`
/// and, without the file's key, `procentcassangajator` of the month. `zileLucratoare` is the
/// public calendar's value (nothing when the month is missing: 21). Throws
/// zv::rtl::ConvertError for a key whose value is not a number.
ParameterValues defaultParameters(const IniFile *ini, const zv::core::CifreLege &cifre, int anul, int luna,
                                  std::optional<int> zileLucratoare);

/// The Monday-to-Friday days among the 1st to the 15th of the month.
int zileAvans(int anul, int luna);

/// The public calendar's working days of the month (public.zilelucratoare), nothing when it
/// does not list the month.
std::optional<int> calendarWorkingDays(zv::db::PgConnection &db, int anul, int luna);

/// The work-accident rate of the CAEN class `caen` in the installation's list (public.caen), in
/// the months whose rates the list holds (the law's rule `tarife_caen_lista`); nothing otherwise.
std::optional<zv::rtl::Decimal> tarifRiscClasa(zv::db::PgConnection &db, const zv::core::CifreLege &cifre, const QString &caen,
                                               int anul, int luna);

/// The calculation percentages script of update.xml (`sql/postgresql/params`), empty when the
/// file, the element or its text is missing.
QString paramsScript(const QString &updateXmlPath);

/// Writes the defaults into `tParametrii` (positioned on the month's row, put in edit mode when
/// it is not) and posts it; then, in one transaction, forgets the figures the script last wrote
/// into the month (`parametri_lege`: none of the defaults is the clerk's) and runs `script`
/// (":schema" replaced by `schema`). False when that failed (the defaults stay stored).
bool storeDefaultParameters(zv::data::DataSet &tParametrii, zv::db::PgConnection &db, const ParameterValues &values,
                            const QString &script, const QString &schema);

namespace rules {

/// The month's parameters (`tParametrii`), opened when closed.
void deschideParametrii(Tdm &dm);
/// The month's parameters read again and put on the working month's row; false when it has none.
bool redeschideParametrii(Tdm &dm);

} // namespace rules

} // namespace zv::admin

/*
 * Works out a month's default payroll parameters and stores them. defaultParameters merges the
 * law's figures, the ini file and built-in values into a list of column and value pairs;
 * calendarWorkingDays can supply one of its inputs. storeDefaultParameters posts that list to the
 * parameter row, then clears the month's `parametri_lege` lines and runs the script that
 * paramsScript takes from the update file. tarifRiscClasa looks up a tariff separately, by
 * activity code.
 */
#include "parametriimpliciti.h"

#include <cifrelege.h>
#include <coduricaen.h>
#include <inifile.h>
#include <sqlscript.h>

#include <dataset.h>
#include <dberror.h>
#include <pgconnection.h>
#include <schemaname.h>

#include <QDate>
#include <QDomDocument>
#include <QFile>
#include <udm.h>

namespace zv::admin {

using zv::rtl::Decimal;

int zileAvans(int anul, int luna)
{
    // Counts Monday to Friday from the 1st to the 15th, with public holidays included: November
    // 2024 starts on a Friday, so 1 + 5 + 5 gives 11. The month must be valid, because an invalid
    // date has weekday 0 and would be counted.
    int days = 0;
    for (int d = 1; d <= 15; ++d)
        if (QDate(anul, luna, d).dayOfWeek() <= 5)
            ++days;
    return days;
}

ParameterValues defaultParameters(const IniFile *ini, const zv::core::CifreLege &cifre, int anul, int luna,
                                  std::optional<int> zileLucratoare)
{
    const auto cifra = [&](const char *cod) { return cifre.valoare(QString::fromLatin1(cod), anul, luna); };
    // The ini section to read is itself a figure of the law table, so it can change with the
    // month.
    const QString section = cifra("implicit_sectiune_ini").toString();
    // Without an ini file each key gives its fallback, so the defaults can be built with no file
    // at all.
    const auto key = [&](const char *name, const QString &fallback) {
        const QString text = ini ? ini->readString(section, QString::fromLatin1(name), fallback) : fallback;
        return Decimal::fromString(text.trimmed());
    };
    // the law's figure of the month where the table has one for the defaults, else the file's key
    const auto legeSauFisier = [&](const char *cod, const char *name, const char *fallback) {
        // Zero stands for "no figure", so a figure that is really zero in the table also gives way
        // to the file's key.
        const Decimal lege = cifra(cod);
        return lege.isZero() ? key(name, QString::fromLatin1(fallback)) : lege;
    };
    ParameterValues v;

    // The integer part of the file's value (600.9 gives 600).
    Decimal salminim = cifre.regula(QStringLiteral("implicit_salminim_lege"), anul, luna)
                           ? cifra("salminim")
                           : Decimal::fromString(key("SalariuMinim", QStringLiteral("500")).toString().section(QLatin1Char('.'), 0, 0));
    // Where the rule applies to the month, the law's figure is taken even if it is zero; otherwise
    // the file decides, with 500 when the key is absent.
    v.append({QStringLiteral("salminim"), salminim});
    v.append({QStringLiteral("salmediu"), legeSauFisier("implicit_salmediu", "SalariuMediu", "1550")});

    const struct {
        const char *column, *cod, *key, *fallback;
    } cas[] = {
        {"procentcasangajator", "implicit_procentcasangajator", "CASAngajator3", "19.5"},
        {"procentcasgrupa2", "implicit_procentcasgrupa2", "CASAngajator2", "24.5"},
        {"procentcasgrupa1", "implicit_procentcasgrupa1", "CASAngajator1", "29.5"},
        {"procentcasangajat", "implicit_procentcasangajat", "CASAngajat", "9.5"},
    };
    // Three levels for each rate: the law's figure, then the file's key, then the built-in text.
    // For `procentcasangajat` that ends at 9.5.
    for (const auto &c : cas)
        v.append({QString::fromLatin1(c.column), legeSauFisier(c.cod, c.key, c.fallback)});

    // The employee's health rate comes from the law alone. For the employer's the order is
    // reversed: the file's key wins and the law's figure is the fallback.
    v.append({QStringLiteral("procentcassangajat"), cifra("procentcassangajat")});
    v.append({QStringLiteral("procentcassangajator"), key("SanatateAngajator", cifra("procentcassangajator").toString())});

    const struct {
        const char *column, *key, *fallback;
    } rest[] = {
        {"procentimpozit", "ProcentImpozit", "16"},   {"deducerepersonala", "Deducere", "250"},
        {"procentfambp", "FAMBP", "0.5"},             {"procentcci", "CCI", "0.85"},
        {"procentcomisionitm", "ITM", "0.75"},        {"procentoresup1", "OS1", "175"},
        {"procentoresup2", "OS2", "200"},             {"procentoranoapte", "Noapte", "15"},
        {"procentoresd", "OSD", "100"},               {"procentorastop", "OSP", "75"},
        {"procentgarantare", "Garantare", "0.25"},    {"procentsomajangajat", "SomajAngajat", "0.5"},
        {"procentsomajangajator", "SomajAngajator", "1"},
    };
    for (const auto &r : rest)
        v.append({QString::fromLatin1(r.column), key(r.key, QString::fromLatin1(r.fallback))});

    // These depend on neither the law nor the file; 21 working days stand in when the caller has
    // no calendar figure.
    v.append({QStringLiteral("procgarda1"), 150});
    v.append({QStringLiteral("procgarda2"), 200});
    v.append({QStringLiteral("normamedie"), 170});
    v.append({QStringLiteral("tichetnet"), 7});
    v.append({QStringLiteral("zilelucratoare"), zileLucratoare.value_or(21)});
    v.append({QStringLiteral("zileavans"), zileAvans(anul, luna)});
    return v;
}

std::optional<int> calendarWorkingDays(zv::db::PgConnection &db, int anul, int luna)
{
    // With several rows for a month the lowest id wins. No row and a null value both give nullopt,
    // which lets the caller's default apply.
    const QVariant v = db.scalar(QStringLiteral("select zilelucratoare from public.zilelucratoare where luna = $1 and anul = $2"
                                                " order by id limit 1"),
                                 {luna, anul});
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

std::optional<zv::rtl::Decimal> tarifRiscClasa(zv::db::PgConnection &db, const zv::core::CifreLege &cifre, const QString &caen,
                                               int anul, int luna)
{
    // The order matters: `to_regclass` gives null for a missing table instead of an error, so the
    // query below runs only where `public.caen` exists.
    if (caen.trimmed().isEmpty() || !cifre.regula(QString::fromLatin1(zv::core::RegulaTarifeCaenLista), anul, luna) ||
        !db.scalar(QStringLiteral("select to_regclass('public.caen') is not null")).toBool())
        return std::nullopt;
    // Read as text so that the decimal digits reach Decimal without passing through a
    // floating-point number.
    const QVariant v = db.scalar(QStringLiteral("select tarif::text from public.caen where btrim(caen) = $1 and tarif is "
                                                "not null order by id limit 1"),
                                 {caen.trimmed()});
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return zv::rtl::Decimal::fromString(v.toString());
}

QString paramsScript(const QString &updateXmlPath)
{
    QFile f(updateXmlPath);
    // An unreadable file, malformed XML and a missing `sql/postgresql/params` path all give an
    // empty text, which storeDefaultParameters takes as no script to run.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QDomDocument doc;
    if (!doc.setContent(&f))
        return {};
    const QDomElement params =
        doc.documentElement().firstChildElement(QStringLiteral("sql")).firstChildElement(QStringLiteral("postgresql"))
            .firstChildElement(QStringLiteral("params"));
    return params.isNull() ? QString() : params.text();
}

bool storeDefaultParameters(zv::data::DataSet &tParametrii, zv::db::PgConnection &db, const ParameterValues &values,
                            const QString &script, const QString &schema)
{
    if (tParametrii.state() == zv::data::DataSetState::Browse)
        tParametrii.edit();
    for (const auto &[column, value] : values)
        tParametrii[column].setValue(value);
    tParametrii.post();
    // The name is put into the script as plain text, so it must have the form of a company schema.
    // This exception lies outside the try and reaches the caller, after the row has been posted.
    if (!zv::schema::isCompanySchemaName(schema))
        throw std::invalid_argument("not a company schema");
    try {
        // A statement in the script that controls transactions could end the one opened below and
        // split the delete from the script, so such a script is refused before anything is
        // deleted.
        const QString control = zv::core::transactionControlStatement(script);
        if (!control.isEmpty())
            throw zv::db::DbError(control);
        zv::db::Transaction tx(db);
        // The defaults are no figure of the clerk's: the script brings every column of the law
        // to the month's figure again.
        db.exec(QStringLiteral("delete from %1.parametri_lege where anul = $1 and luna = $2").arg(db.quoteIdentifier(schema)),
                {tParametrii[QStringLiteral("anul")].asInteger(), tParametrii[QStringLiteral("luna")].asInteger()});
        if (!script.trimmed().isEmpty())
            db.exec(QString(script).replace(QLatin1String(":schema"), schema));
        tx.commit();
    } catch (const zv::db::DbError &) {
        // The delete and the script are undone together, but the parameter row was posted before
        // this transaction began; false speaks of the law's figures, not of that row.
        return false;
    }
    return true;
}

namespace rules {

void deschideParametrii(Tdm &dm)
{
    if (!dm.tParametrii.isActive())
        dm.tParametrii.open();
}

bool redeschideParametrii(Tdm &dm)
{
    zv::data::DataSet &t = dm.tParametrii;
    // Reopening reads the rows again and loses the position, hence the search for the working
    // month; false means that it has no row yet.
    t.close();
    t.open();
    return t.locate(QStringLiteral("luna;anul"), {dm.luna, dm.anul});
}

} // namespace rules

} // namespace zv::admin

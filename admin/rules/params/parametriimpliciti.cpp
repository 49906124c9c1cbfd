#include "parametriimpliciti.h"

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

namespace zv::admin {

using zv::rtl::Decimal;

namespace {

Decimal number(const char *text)
{
    return Decimal::fromString(QString::fromLatin1(text));
}

} // namespace

int zileAvans(int anul, int luna)
{
    int days = 0;
    for (int d = 1; d <= 15; ++d)
        if (QDate(anul, luna, d).dayOfWeek() <= 5)
            ++days;
    return days;
}

ParameterValues defaultParameters(const IniFile *ini, int anul, int luna, std::optional<int> zileLucratoare)
{
    const QString section = anul <= 2007 ? QStringLiteral("2007") : QStringLiteral("2008");
    const auto key = [&](const char *name, const char *fallback) {
        const QString text = ini ? ini->readString(section, QString::fromLatin1(name), QString::fromLatin1(fallback))
                                 : QString::fromLatin1(fallback);
        return Decimal::fromString(text.trimmed());
    };
    const bool from2009February = anul > 2009 || (anul == 2009 && luna >= 2);
    ParameterValues v;

    // The integer part of the file's value (600.9 gives 600).
    Decimal salminim = Decimal::fromString(key("SalariuMinim", "500").toString().section(QLatin1Char('.'), 0, 0));
    if (anul == 2007)
        salminim = 390;
    else if (anul == 2008)
        salminim = luna <= 9 ? 500 : 540;
    else if (anul == 2009)
        salminim = 600;
    v.append({QStringLiteral("salminim"), salminim});

    Decimal salmediu = key("SalariuMediu", "1550");
    if (anul >= 2010)
        salmediu = 1836;
    else if (from2009February)
        salmediu = 1693;
    v.append({QStringLiteral("salmediu"), salmediu});

    const struct {
        const char *column, *key, *fallback, *from2009;
    } cas[] = {
        {"procentcasangajator", "CASAngajator3", "19.5", "20.8"},
        {"procentcasgrupa2", "CASAngajator2", "24.5", "25.8"},
        {"procentcasgrupa1", "CASAngajator1", "29.5", "30.8"},
        {"procentcasangajat", "CASAngajat", "9.5", "10.5"},
    };
    for (const auto &c : cas)
        v.append({QString::fromLatin1(c.column), from2009February ? number(c.from2009) : key(c.key, c.fallback)});

    const bool from2008July = anul > 2008 || (anul == 2008 && luna >= 7);
    v.append({QStringLiteral("procentcassangajat"), from2008July ? number("5.5") : number("6.5")});
    const bool from2008December = anul > 2008 || (anul == 2008 && luna == 12);
    v.append({QStringLiteral("procentcassangajator"), key("SanatateAngajator", from2008December ? "5.2" : "5.5")});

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
        v.append({QString::fromLatin1(r.column), key(r.key, r.fallback)});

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
    const QVariant v = db.scalar(QStringLiteral("select zilelucratoare from public.zilelucratoare where luna = $1 and anul = $2"
                                                " order by id limit 1"),
                                 {luna, anul});
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

std::optional<zv::rtl::Decimal> tarifRiscClasa(zv::db::PgConnection &db, const QString &caen, int anul)
{
    if (caen.trimmed().isEmpty() || !zv::core::TarifeCaenPentruAnul(anul) ||
        !db.scalar(QStringLiteral("select to_regclass('public.caen') is not null")).toBool())
        return std::nullopt;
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
    if (!zv::schema::isCompanySchemaName(schema))
        throw std::invalid_argument("not a company schema");
    try {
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
        return false;
    }
    return true;
}

} // namespace zv::admin

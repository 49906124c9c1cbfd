#include "liniiangajat.h"

#include <interogari.h>
#include <company.h>
#include <define.h>
#include <uextra_dm.h>

#include <dataset.h>
#include <report.h>

#include <optional>

namespace zv::reports {

namespace {

int intZero(const zv::data::DataSet &ds, const char *camp) { return StrToIntZero(ds[QString::fromLatin1(camp)].asString()); }

/// Reads and closes the query's rows, keyed by `cheie`.
QList<RandDetaliu> randuri(zv::data::Query &q, const QString &cheie, bool cuOre)
{
    QList<RandDetaliu> out;
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        RandDetaliu r;
        r.id = q[cheie].asString();
        r.procent = q[QStringLiteral("procent")].asDecimal();
        r.sumastat = q[QStringLiteral("sumastat")].asDecimal();
        if (cuOre) {
            r.modcalcul = q[QStringLiteral("modcalcul")].asInteger();
            r.nrore = FormatGeneral(q[QStringLiteral("nrore")].asDecimal());
        }
        out << r;
    }
    q.close();
    return out;
}

/// Puts a query's text back when it leaves.
struct TextPastrat {
    zv::data::Query &q;
    QString text = q.sql();
    ~TextPastrat()
    {
        try {
            q.close();
            q.setSql(text);
        } catch (...) {
        }
    }
};

} // namespace

QList<TipDetaliu> TipuriDetaliu(zv::data::DataSet &ds)
{
    QList<TipDetaliu> out;
    if (!ds.isActive())
        ds.open();
    for (ds.first(); !ds.eof(); ds.next())
        out << TipDetaliu{ds[QStringLiteral("id")].asString(), ds[QStringLiteral("denumire")].asString()};
    ds.first();
    return out;
}

QList<RandDetaliu> SporuriAngajat(Textra_dm &x, const zv::data::DataSet &c, const Diferenta &diferenta)
{
    const zv::rtl::Decimal ore = zv::rtl::Decimal(c[QStringLiteral("orelucrate")].asInteger())
        + zv::rtl::Decimal(c[QStringLiteral("zlp")].asInteger()) * c[QStringLiteral("orepezi")].asDecimal();
    qint64 oreIntregi = ore.mantissa(); // toward zero
    for (int i = 0; i < ore.scale(); ++i)
        oreIntregi /= 10;
    zv::data::Query &q = x.qSporuri;
    std::optional<TextPastrat> pastrat;
    if (!diferenta.schemaComparata.isEmpty()) {
        QString schema = diferenta.schema;
        if (schema.endsWith(QLatin1Char('.')))
            schema.chop(1);
        if (!zv::core::isCompanySchemaName(schema) || !zv::core::isCompanySchemaName(diferenta.schemaComparata))
            throw std::invalid_argument("Schema comparata nu este o schema de firma.");
        pastrat.emplace(q);
        q.close();
        q.setSql(SqlSporuriDiferenta(schema));
        q.setParam(QStringLiteral("luna"), diferenta.luna);
        q.setParam(QStringLiteral("anul"), diferenta.anul);
        q.setParam(QStringLiteral("schema"), diferenta.schemaComparata);
    }
    q.close();
    q.setParam(QStringLiteral("idpers"), c[QStringLiteral("idpers")].value());
    q.setParam(QStringLiteral("orelucrate"), oreIntregi);
    q.setParam(QStringLiteral("orepezi"), QVariant::fromValue(c[QStringLiteral("orepezi")].asDecimal()));
    q.setParam(QStringLiteral("tarifar"), intZero(c, "tarifarut"));
    q.setParam(QStringLiteral("tipcadru"), c[QStringLiteral("baza2009")].value());
    q.setParam(QStringLiteral("sumaacord"), QVariant::fromValue(c[QStringLiteral("sumaacord")].asDecimal()));
    return randuri(q, QStringLiteral("idspor"), true);
}

QList<RandDetaliu> RetineriAngajat(Textra_dm &x, const zv::data::DataSet &c, NetRetineri fel)
{
    zv::data::Query &q = x.qRetineri;
    q.close();
    int net = intZero(c, "salnet");
    if (fel == NetRetineri::DupaAvansuri)
        for (const char *camp : {"avans", "avansco", "primaneta", "sumacercetareacordata", "sumacursuriacordata",
                                 "stimulente_nete", "primavacantaacordata", "salariul13net"})
            net -= intZero(c, camp);
    zv::rtl::Decimal brut = c[QStringLiteral("salbrut")].asDecimal();
    if (!c[QStringLiteral("cs_st")].asBoolean())
        brut += c[QStringLiteral("suma_st")].asDecimal();
    q.setParam(QStringLiteral("idpers"), c[QStringLiteral("idpers")].value());
    q.setParam(QStringLiteral("net"), net);
    q.setParam(QStringLiteral("tarifar"), intZero(c, "tarifarut"));
    q.setParam(QStringLiteral("salbaza"), QVariant::fromValue(c[QStringLiteral("salbaza")].asDecimal()));
    q.setParam(QStringLiteral("salbrut"), QVariant::fromValue(brut));
    q.setParam(QStringLiteral("salnet"), QVariant::fromValue(c[QStringLiteral("salnet")].asDecimal()));
    return randuri(q, QStringLiteral("idretinere"), false);
}

QList<RandDetaliu> SporuriCu(Textra_dm &x, const ArgumenteSporuri &a)
{
    zv::data::Query &q = x.qSporuri;
    q.close();
    q.setParam(QStringLiteral("idpers"), a.idpers);
    q.setParam(QStringLiteral("orelucrate"), a.orelucrate);
    q.setParam(QStringLiteral("orepezi"), QVariant::fromValue(a.orepezi));
    q.setParam(QStringLiteral("tarifar"), a.tarifar);
    q.setParam(QStringLiteral("tipcadru"), a.tipcadru);
    q.setParam(QStringLiteral("sumaacord"), QVariant::fromValue(a.sumaacord));
    return randuri(q, QStringLiteral("idspor"), true);
}

QList<RandDetaliu> RetineriCu(Textra_dm &x, const ArgumenteRetineri &a)
{
    zv::data::Query &q = x.qRetineri;
    q.close();
    q.setParam(QStringLiteral("idpers"), a.idpers);
    q.setParam(QStringLiteral("net"), QVariant::fromValue(a.net));
    q.setParam(QStringLiteral("tarifar"), a.tarifar);
    q.setParam(QStringLiteral("salbaza"), QVariant::fromValue(a.salbaza));
    q.setParam(QStringLiteral("salbrut"), QVariant::fromValue(a.salbrut));
    q.setParam(QStringLiteral("salnet"), QVariant::fromValue(a.salnet));
    return randuri(q, QStringLiteral("idretinere"), false);
}

void ScrieLinii(zv::report::Report &r, const QString &prefix, int from, const QList<LinieDetaliu> &linii)
{
    for (int i = 0; i < linii.size(); ++i)
        if (zv::report::Label *l = r.label(prefix + QString::number(from + i))) {
            l->setCaption(linii.at(i).text);
            l->setItalic(linii.at(i).italic);
        }
}

} // namespace zv::reports

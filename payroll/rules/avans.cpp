/*
 * Reads the settings of the advance statements and opens the datasets they print from, held in the
 * shared data modules. AvansCoDeschis borrows qrAvansCo for one printing: its constructor saves
 * the query text, deschide builds a new text from the saved one through TextAvansCo, and its
 * destructor closes the query and puts the saved text back.
 */
#include "avans.h"

#include <inifile.h>
#include <pgconnection.h>
#include <udm.h>
#include <uextra_dm.h>

#include <dataset.h>

namespace zv::payroll {

QStringList RetineriDinAvans(const zv::core::Company &c)
{
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select coalesce(denumire, '') from %1 where dinavans order by id limit 4").arg(c.table(QStringLiteral("retineri"))),
        {});
    QStringList names;
    for (int i = 0; i < r.rowCount(); ++i)
        names << r.text(i, 0);
    return names;
}

bool TarifarPeAvans(const QString &iniPath)
{
    return IniFile(iniPath).readString(QStringLiteral("Configurari"), QStringLiteral("tarifar_pe_avans"), QStringLiteral("0")).trimmed()
           == QLatin1String("1");
}

void DeschideStatAvans(Textra_dm &x, int idsectie, int cat)
{
    x.qrAvans.close();
    x.qrAvans.setParam(QStringLiteral("idsectie"), idsectie);
    x.qrAvans.setParam(QStringLiteral("cat"), cat);
    x.qrAvans.open();
}

void RedeschideCentralizatorAvans(Textra_dm &x)
{
    x.qrCentralizatorAvans.close();
    x.qrCentralizatorAvans.open();
}

QString TextAvansCo(const QString &sql, bool peZi, bool sortareListe)
{
    QString text = sql.trimmed();
    // The design order is cut off so that the day test can be added to the where clause, which
    // must therefore come last in what remains.
    const qsizetype order = text.lastIndexOf(QStringLiteral(" order by "), -1, Qt::CaseInsensitive);
    if (order >= 0)
        text.truncate(order);
    if (peZi)
        text += QStringLiteral(" and s.ziuaacordariiavansco = :ziua");
    text += sortareListe ? QStringLiteral(" order by p.ordine") : QStringLiteral(" order by p.nume,p.prenume");
    return text;
}

AvansCoDeschis::AvansCoDeschis(Textra_dm &x) : m_x(x)
{
    m_x.qrAvansCo.close();
    m_text = m_x.qrAvansCo.sql();
}

AvansCoDeschis::~AvansCoDeschis()
{
    // An exception leaving a destructor would end the program, so none is let out.
    try {
        m_x.qrAvansCo.close();
        m_x.qrAvansCo.setSql(m_text);
    } catch (...) {
    }
}

void AvansCoDeschis::deschide(Tdm &dm, std::optional<int> ziua)
{
    zv::data::Query &q = m_x.qrAvansCo;
    // Built from the saved text, not the query's current one, so that day tests do not pile up
    // over repeated calls.
    q.setSql(TextAvansCo(m_text, ziua.has_value(), dm.sortareListe != 0));
    // The text holds :ziua only when a day is given, hence the same condition.
    if (ziua)
        q.setParam(QStringLiteral("ziua"), *ziua);
    // Month 12 of 2023 gives month 1 of 2024; month 5 gives month 6 of the same year.
    const bool decembrie = dm.luna >= 12;
    q.setParam(QStringLiteral("luna"), decembrie ? 1 : dm.luna + 1);
    q.setParam(QStringLiteral("anul"), decembrie ? dm.anul + 1 : dm.anul);
    q.open();
}

} // namespace zv::payroll

namespace zv::payroll::rules {

void deschideAvansurile(Tdm &dm)
{
    if (!dm.tSalarizare.isActive())
        dm.tSalarizare.open();
}

} // namespace zv::payroll::rules

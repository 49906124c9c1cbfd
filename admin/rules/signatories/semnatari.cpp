/*
 * Maintains the signatory lists through the caller's data set and the statement text through a
 * file in a given folder. Both lists share one table and are told apart by the field declaratie,
 * so row searches compare it along with the person. Adding or removing a person ends by closing
 * and reopening the data set, so the caller's position in it is lost. In memory the text uses
 * plain LF line ends; the read and write functions convert from and to CR LF.
 */
#include "semnatari.h"

#include <boundedfile.h>

#include <company.h>

#include <dataset.h>
#include <pgconnection.h>
#include <pgresult.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace zv::admin {

namespace {

/// The row of list `tipLista` for `idpers`, found from the first row.
bool locateRow(zv::data::DataSet &t, const QVariant &idpers, int tipLista)
{
    // Success leaves the data set on the matching row, which is the row removeSignatory then
    // deletes. On failure it stands at the end.
    for (t.first(); !t.eof(); t.next()) {
        // A null person matches rows with a null idpers. Other keys are compared as text, so the
        // integer type held by the variant doesn't matter.
        const bool samePerson = idpers.isNull() ? t[QStringLiteral("idpers")].isNull()
                                                : t[QStringLiteral("idpers")].asString() == idpers.toString();
        if (samePerson && t[QStringLiteral("declaratie")].asString().toInt() == tipLista)
            return true;
    }
    return false;
}

} // namespace

void addSignatory(zv::data::DataSet &tresponsabili, const QVariant &idpers, int tipLista)
{
    zv::db::Transaction tx(*tresponsabili.connection());
    if (tipLista == 1) {
        // The loop has no step of its own: it relies on remove() leaving the cursor on the row
        // that followed, and calling next() after it would pass over that row.
        for (tresponsabili.first(); !tresponsabili.eof();) {
            if (tresponsabili[QStringLiteral("declaratie")].asString().toInt() == 1)
                tresponsabili.remove();
            else
                tresponsabili.next();
        }
    }
    tresponsabili.append();
    tresponsabili[QStringLiteral("idpers")].setValue(idpers);
    tresponsabili[QStringLiteral("declaratie")].setValue(tipLista);
    tresponsabili.post();
    tx.commit();
    tresponsabili.close();
    tresponsabili.open();
}

bool removeSignatory(zv::data::DataSet &tresponsabili, const QVariant &idpers, int tipLista)
{
    if (!locateRow(tresponsabili, idpers, tipLista))
        return false;
    tresponsabili.remove();
    tresponsabili.close();
    tresponsabili.open();
    return true;
}

int removeOrphanSignatories(const zv::core::Company &company)
{
    // "returning" yields one row for each deleted one, so the row count is the number deleted.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("delete from %1 r where r.idpers is null or not exists (select 1 from %2 p where p.id = r.idpers)"
                       " returning r.id")
            .arg(company.table(QStringLiteral("responsabili")), company.table(QStringLiteral("personal"))));
    return r.rowCount();
}

// Example: "a,b 'c'" becomes "a b c".
QString parametriText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char(' '));
    t.remove(QLatin1Char('\''));
    return t;
}

QString readTextStat(const QString &folder)
{
    QFile f(QDir(folder).filePath(QStringLiteral("text_stat.txt")));
    // Creating the missing file also shows at once whether the folder can be written; a failure
    // throws with the system's reason.
    if (!f.exists()) {
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error(QStringLiteral("Fisierul %1 nu poate fi creat: %2").arg(f.fileName(), f.errorString()).toStdString());
        return {};
    }
    // The read is limited to kMaxTextFileBytes, and its error is passed on as an exception.
    const zv::rtl::FileRead read = zv::rtl::readBoundedFile(f.fileName(), zv::rtl::kMaxTextFileBytes);
    if (!read.ok())
        throw std::runtime_error(read.error.toStdString());
    QString text = QString::fromUtf8(read.bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

void writeTextStat(const QString &folder, const QString &text)
{
    QSaveFile f(QDir(folder).filePath(QStringLiteral("text_stat.txt")));
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Fisierul %1 nu poate fi scris: %2").arg(f.fileName(), f.errorString()).toStdString());
    QString t = text;
    // Line ends are first brought to LF, because replacing LF directly would turn an existing CR
    // LF into CR CR LF.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    f.write(t.toUtf8());
    // QSaveFile writes to a temporary file and replaces the old one on commit, so a failure keeps
    // the former text. commit() also reports an earlier failed write, which is why write() isn't
    // checked itself.
    if (!f.commit())
        throw std::runtime_error(QStringLiteral("Fisierul %1 nu poate fi scris: %2").arg(f.fileName(), f.errorString()).toStdString());
}

namespace rules {

void deschideTextStat(zv::data::Query &qTextStat, int tipLista)
{
    // The parameter takes effect when the query is next opened, hence closing, setting and opening
    // in this order.
    qTextStat.close();
    qTextStat.setParam(QStringLiteral("d"), tipLista);
    qTextStat.open();
}

} // namespace rules

} // namespace zv::admin

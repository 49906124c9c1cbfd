/*
 * Recomputes the month's social aid amounts and prepares the rows and texts of the payment
 * statement. RecalculeazaStatSocial passes each amount due through SumaRecalculata and stores the
 * result; RanduriStatSocial reads the finished rows from a database function. Both take the month
 * and year from Company.
 */
#include "ajutorsocial.h"

#include <company.h>
#include <pgconnection.h>
#include <pgresult.h>

namespace zv::imports {

using zv::rtl::Decimal;

qlonglong SumaRecalculata(const std::optional<Decimal> &suma, const std::optional<Decimal> &procent)
{
    const Decimal s = suma.value_or(Decimal());
    const Decimal p = procent.value_or(Decimal());
    const Decimal v = s * p * Decimal::fromString(u"0.01") + Decimal::fromString(u"0.5");
    // The mantissa is the number without its decimal point, so one division by 10 per decimal
    // place leaves the whole part. For 250 at 85 percent, 212.5 + 0.5 gives 213.
    qlonglong m = v.mantissa();
    for (int k = v.scale(); k > 0; --k)
        m /= 10; // the fraction dropped
    return m;
}

int RecalculeazaStatSocial(const zv::core::Company &c, const std::optional<Decimal> &procent)
{
    zv::db::PgConnection &db = c.db();
    // The inner join leaves out statement rows whose person is not in ajutor_social; those keep
    // their old suma_calc.
    const zv::db::PgResult r = db.exec(QStringLiteral("select s.idpers, a.suma from %1 s join %2 a on a.id = s.idpers"
                                                      " where s.luna = $1 and s.anul = $2 order by a.nume, a.id")
                                           .arg(c.table(QStringLiteral("stat_social")), c.table(QStringLiteral("ajutor_social"))),
                                       {c.luna(), c.anul()});
    const QString update = QStringLiteral("update %1 set suma_calc = $1 where idpers = $2 and luna = $3 and anul = $4")
                               .arg(c.table(QStringLiteral("stat_social")));
    zv::db::Transaction t(db);
    for (int i = 0; i < r.rowCount(); ++i) {
        // A null amount stays empty here and is written as 0, not skipped.
        const std::optional<Decimal> suma = r.isNull(i, 1) ? std::nullopt : std::optional(Decimal::fromString(r.text(i, 1)));
        db.exec(update, {SumaRecalculata(suma, procent), r.text(i, 0).toLongLong(), c.luna(), c.anul()});
    }
    t.commit();
    return r.rowCount();
}

QString PerioadaStatSocial(const QString &numeLuna, int anul)
{
    QString month = numeLuna;
    // Only a to z are raised; a letter with a diacritic stays as given.
    for (QChar &ch : month)
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = ch.toUpper();
    return QStringLiteral("PENTRU LUNA ") + month + QStringLiteral("  ") + QString::number(anul);
}

std::array<QString, 4> SubsolStatSocial(const QString &text, const QList<std::optional<SemnatarSocial>> &semnatari)
{
    std::array<QString, 4> out;
    if (text.isEmpty()) {
        const int n = int(semnatari.size());
        // Returns before the division by n below.
        if (n == 0)
            return out;
        // Three signatories get 30 characters each; four get 22, using 88 of the 90.
        const int w = 90 / n;
        const auto fit = [w](const QString &s) { return s.left(w).leftJustified(w, QLatin1Char(' ')); };
        for (int i = 0; i < n; ++i) {
            const std::optional<SemnatarSocial> &s = semnatari[i];
            // A missing signatory adds no cell, so the next ones move left, while the width still
            // counts everyone in the list.
            if (!s)
                continue;
            const QString name = s->nume + QLatin1Char(' ') + s->prenume;
            out[1] += fit(i == n - 1 ? QStringLiteral("Intocmit") : s->functia);
            out[2] += fit(name);
            out[3] += fit(QString(name.size(), QLatin1Char('.')));
        }
        return out;
    }
    QString t = text;
    for (int i = 0; i < 3; ++i) {
        const qsizetype lf = t.indexOf(QLatin1Char('\n'));
        // Without a line feed the line stays blank and t is kept for the last one: "A\nB" gives
        // "A", two blank lines and "B". A leading line feed gives a blank line and is consumed.
        out[size_t(i)] = lf > 0 ? t.left(lf) : QString();
        if (lf >= 0)
            t = t.mid(lf + 1);
    }
    const qsizetype lf = t.indexOf(QLatin1Char('\n'));
    out[3] = lf >= 0 ? t.left(lf) : t;
    return out;
}

QList<RandStatSocial> RanduriStatSocial(const zv::core::Company &c)
{
    const zv::db::PgResult r =
        c.db().exec(QStringLiteral("select * from %1($1, $2)").arg(c.table(QStringLiteral("calcul_stat_ajutor_social"))),
                    {c.luna(), c.anul()});
    const auto text = [&r](int row, const char *col) {
        // Columns are found by name, so their order in the server's result does not matter; an
        // absent one reads as empty text, or as zero in amount().
        const int k = r.columnIndex(QString::fromLatin1(col));
        return k < 0 ? QString() : r.text(row, k);
    };
    const auto amount = [&r](int row, const char *col) {
        const int k = r.columnIndex(QString::fromLatin1(col));
        return k < 0 || r.isNull(row, k) ? Decimal() : Decimal::fromString(r.text(row, k));
    };
    QList<RandStatSocial> rows;
    // The values are given by position and must follow the member order of RandStatSocial.
    for (int i = 0; i < r.rowCount(); ++i)
        rows.push_back({text(i, "nume"), text(i, "prenume"), text(i, "serie"), text(i, "numar"), text(i, "cnp"), amount(i, "suma"),
                        amount(i, "suma_calc"), amount(i, "incalzire"), amount(i, "diferente"), amount(i, "sanatate"),
                        amount(i, "impozit"), amount(i, "restplata")});
    return rows;
}

QString SqlCoasiguratiSociali(const zv::core::Company &c)
{
    // The :idpers marker stays in the text; whoever runs the query must bind it.
    return QStringLiteral("select * from %1 where idpers = :idpers order by nume, prenume")
        .arg(c.table(QStringLiteral("coasigurati_sociali")));
}

} // namespace zv::imports

#pragma once

// The texts of outside files as the takeovers read them.

#include <dberror.h>

#include <QString>

#include <functional>

namespace zv::imports {

/// The text without the blanks and control characters (codes below 33) at both ends.
inline QString trimmedText(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() < 33)
        ++b;
    while (e > b && s.at(e - 1).unicode() < 33)
        --e;
    return s.mid(b, e - b);
}

/// The database's refusal of what a line or a record of the file gave, said in Romanian with
/// the place (`unde`: "Linia 3 a fisierului") and the reason, the server's own words after them;
/// the same SQLSTATE. The takeover's transaction is then undone: nothing is taken over.
inline zv::db::DbError refuzLaScriere(const QString &unde, const zv::db::DbError &e)
{
    const QString state = e.sqlState();
    QString motiv = QStringLiteral("baza de date a refuzat-o");
    if (state == QLatin1String("22001"))
        motiv = QStringLiteral("un text este mai lung decat primeste campul lui");
    else if (state == QLatin1String("22003"))
        motiv = QStringLiteral("un numar este prea mare pentru campul lui");
    else if (state == QLatin1String("22P02") || state == QLatin1String("22007") || state == QLatin1String("22008"))
        motiv = QStringLiteral("o valoare nu are forma ceruta de campul ei");
    else if (state.startsWith(QLatin1String("23")))
        motiv = QStringLiteral("o valoare incalca o regula a tabelei");
    return zv::db::DbError(QStringLiteral("%1 nu a putut fi scrisa: %2. Nu s-a preluat nimic.\nServerul: %3")
                               .arg(unde, motiv, e.message().trimmed()),
                           state);
}

/// Told before each person is written (`done` of `total`), so the caller's window can count.
using TakeoverStep = std::function<void(int done, int total)>;

} // namespace zv::imports

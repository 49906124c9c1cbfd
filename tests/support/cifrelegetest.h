#pragma once

// The law's figures of the company schema's steps for the tests that run without a database: the
// rows the steps write into `cifre_lege` (inserts and deletes, in the steps' order), read from the
// embedded step texts, so that a test asks the same table a company gets. Link zv_schemasteps
// and zv_core_pay.

#include <cifrelege.h>
#include <schemasteps.h>

#include <QMap>
#include <QPair>
#include <QRegularExpression>

namespace zv::test {

inline zv::core::CifreLege cifreLegeDinPasi()
{
    static const QRegularExpression instructiune(
        QStringLiteral(R"(\(\s*'(\d{4})-(\d{2})-01'\s*,\s*'(\w+)'\s*,\s*(-?[0-9.]+)\s*,|)"
                       R"(delete\s+from\s+:schema\.cifre_lege\s+where\s+cod\s*=\s*'(\w+)'\s+and\s+de_la\s*=\s*date\s*'(\d{4})-(\d{2})-01')"));
    QMap<QPair<QString, int>, zv::rtl::Decimal> randuri;
    for (const zv::schema::Step &s : zv::schema::steps()) {
        if (!s.sql.contains(QLatin1String("cifre_lege")))
            continue;
        for (auto it = instructiune.globalMatch(s.sql); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (!m.captured(3).isEmpty())
                randuri[{m.captured(3), m.captured(1).toInt() * 100 + m.captured(2).toInt()}] =
                    zv::rtl::Decimal::fromString(m.captured(4));
            else
                randuri.remove({m.captured(5), m.captured(6).toInt() * 100 + m.captured(7).toInt()});
        }
    }
    std::vector<zv::core::CifreLege::Rand> lista;
    for (auto it = randuri.constBegin(); it != randuri.constEnd(); ++it)
        lista.push_back({it.key().first, it.key().second, it.value()});
    return zv::core::CifreLege(lista);
}

} // namespace zv::test

/*
 * Writes small folders of DBF files that stand for other companies' saved declarations, as input
 * for the consolidation's tests. Each layout text is turned into a field list, which goes with
 * rows written as Python literals to `scrieDbf`. The field names a test can ask for come from the
 * same conversion, so they keep the order of the written files. Amounts are mostly multiples of a
 * factor chosen per folder, which makes each folder's share of a sum recognisable. The including
 * test must have `LAYOUT_DIR` defined as a string literal and `EXPECT_TRUE` available.
 */
#pragma once

// Fixture folders of other companies' saved declaration files, written with python3-dbf in the
// layouts of our templates (so the positions are known), for the consolidation's tests.

#include "dbfcitire.h"

#include <QDir>
#include <QFile>

inline const QString kLayouts = QStringLiteral(LAYOUT_DIR);

/// A layout text as the field list python3-dbf takes.
inline QString campuriDbf(const QString &layout)
{
    // A layout that cannot be opened is reported as a test failure but does not stop the function,
    // which then returns an empty list.
    QFile f(QDir(kLayouts).filePath(layout + QStringLiteral(".txt")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList out;
    for (const QString &raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        // A layout line holds name, type, width and optionally decimals; shorter lines and those
        // starting with # are skipped. `SUMA N 11` becomes `SUMA N(11,0)`, and a type other than D
        // or N is written as character.
        const QStringList p = raw.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (p.size() < 3 || p[0].startsWith(QLatin1Char('#')))
            continue;
        if (p[1] == QLatin1String("D"))
            out << p[0] + QStringLiteral(" D");
        else if (p[1] == QLatin1String("N"))
            out << QStringLiteral("%1 N(%2,%3)").arg(p[0], p[2], p.value(3, QStringLiteral("0")));
        else
            out << QStringLiteral("%1 C(%2)").arg(p[0], p[2]);
    }
    // `names` splits on this same separator, so the two must change together.
    return out.join(QStringLiteral("; "));
}

/// The names of a layout's fields in their order.
inline QStringList names(const QString &layout)
{
    // An empty field list yields one empty name, not an empty list, because splitting keeps empty
    // parts.
    QStringList n;
    for (const QString &f : campuriDbf(layout).split(QStringLiteral("; ")))
        n << f.section(QLatin1Char(' '), 0, 0);
    return n;
}

// The transfer rows are given as tuples without field names, so their values must follow this
// order.
inline const char *const kCampuriViramente = "ID C(20); DUD_INCADR N(11,0); RETINERI N(11,0); BAZACCI N(11,0)";

/// A folder `name` under `root` of one company's saved declaration files for August 2007 under
/// its fiscal code `cui`; `k` varies the amounts, `casa` names its first house. The employer's
/// totals are the company's own at the rates of the consolidating fixture (work accidents 0.5 %).
inline QString dosarCumul(const QString &root, const char *name, int k, const char *casa, bool ldInCap1 = false,
                          const char *cui = "1234567")
{
    const QString d = QDir(root).filePath(QString::fromLatin1(name));
    QDir().mkpath(d);
    // The suffix carries month 08 and year 07, giving names such as `1a_0807_1234567.dbf`; the
    // a11, a12, cap1, cap2 and transfer files go without it.
    const QString s = QStringLiteral("_0807_%1.dbf").arg(QString::fromLatin1(cui));
    const auto at = [&d](const QString &f) { return QDir(d).filePath(f); };
    // The factor is pasted into the rows as text, and products are left for Python to work out:
    // with k = 2, `%1*1000` becomes 2*1000, so 2000.
    const QString n = QString::number(k);
    scrieDbf(at(QStringLiteral("1a") + s), campuriDbf(QStringLiteral("3a")),
             {QStringLiteral("{'ln': 8, 'an': 2007, 'nume': 'POP%1', 'cnp': 1800101221144, 'sdl': %1}").arg(n)});
    scrieDbf(at(QStringLiteral("1b") + s), campuriDbf(QStringLiteral("3b")), {QStringLiteral("{'cnp': 1800101221144, 'numec': 'C%1'}").arg(n)});
    // Folders given the same `casa` share their first house, while the second is named after the
    // factor, such as IF2, and always carries 7.
    scrieDbf(at(QStringLiteral("1c") + s), campuriDbf(QStringLiteral("3c")),
             {QStringLiteral("{'ln': 8, 'an': 2007, 'cas_asig': '%1', 'sdla': %2, 'svta': %2, 'sdl_asig': 1, 'svt_asig': 2}")
                  .arg(QString::fromLatin1(casa), n),
              QStringLiteral("{'ln': 8, 'an': 2007, 'cas_asig': 'IF%1', 'sdla': 7}").arg(n)});
    scrieDbf(at(QStringLiteral("a2") + s), campuriDbf(QStringLiteral("a2")),
             {QStringLiteral("{'nume_asig': 'POP%1', 'den_ang': 'FILIALA', 'fn': %1}").arg(n)});
    scrieDbf(at(QStringLiteral("a1") + s), campuriDbf(QStringLiteral("a1")),
             {QStringLiteral("{'cas_ang': 'CASMB', 'ln': 8, 'an': 2007, 'den_ang': 'F%1', 'nr_angaj': %1, 'tot_dud_br': %1*1000,"
                             " 'faambp': 100, 'c_faambp': 3, 'tot_anter': 5, 'tot_cuant_': %1, 'adr_loc': 'LOC%1', 'compensat': 99}")
                  .arg(n)});
    scrieDbf(at(QStringLiteral("a11.dbf")), campuriDbf(QStringLiteral("a11")),
             {QStringLiteral("{'cnp': '1800101221144', 'tv': %1}").arg(n)});
    // `casan` exceeds `casvir` by 6 whatever the factor: for k = 2 they are 425 and 419.
    scrieDbf(at(QStringLiteral("a12.dbf")), campuriDbf(QStringLiteral("a12")),
             {QStringLiteral("{'an': 2007, 'ln': 8, 'den': 'F%1', 'fsn': %1*1000, 'fsd': 100, 'fss': 0, 'bass': 10, 'casan_cm': 4,"
                             " 'nrcazb': %1, 'contr_cm': %1, 'datorat': 0, 'pcambp': 9, 'tpp': %1, 'casan': %1*200+25,"
                             " 'casvir': %1*200+19, 'caambp': %1*6}")
                  .arg(n)});
    // Renames the month column in the field list to produce the LD variant of the file. The row's
    // key below has to switch with it, since it must name an existing field.
    QString cap1 = campuriDbf(QStringLiteral("cap1"));
    if (ldInCap1)
        cap1.replace(QStringLiteral("LN N("), QStringLiteral("LD N("));
    scrieDbf(at(QStringLiteral("cap1.dbf")), cap1,
             {QStringLiteral("{'%1': 8, 'nume': 'POP%2'}").arg(ldInCap1 ? QStringLiteral("ld") : QStringLiteral("ln"), n)});
    // The total stays the sum of its parts: for k = 2, `cad1` is 40, `cad2` is 2 and `tcad` is 42.
    scrieDbf(at(QStringLiteral("cap2.dbf")), campuriDbf(QStringLiteral("cap2")),
             {QStringLiteral("{'ld': 8, 'ad': 2007, 'den': 'F%1', 'fs1': %1*1000, 'fs2': 100, 'ssrr': 50, 'sub80res': %1,"
                             " 'sub17bres': 1, 'cad1': %1*20, 'cad2': 2, 'tcad': %1*20+2}")
                  .arg(n)});
    // Only the first amount of row X varies with the factor; row Y is the same in every folder.
    scrieDbf(at(QStringLiteral("viramente.dbf")), QString::fromLatin1(kCampuriViramente),
             {QStringLiteral("('X', %1, 10, 100)").arg(n), QStringLiteral("('Y', 1000, 1000, 1000)")});
    return d;
}

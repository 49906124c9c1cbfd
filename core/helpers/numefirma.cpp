/*
 * Turns legal-form codes into text and builds the printed firm name from them. Codes index the two
 * lists from one, and a code outside them becomes an empty text. The name builder and the warning
 * share the same two matching tests, so a form left out of the printed name is one the warning
 * reports.
 */
#include "numefirma.h"

namespace zv::core {

const QStringList &PrefixeFirma()
{
    // A code is the entry's position plus one, so new entries go at the end; inserting or
    // reordering would change what stored codes mean.
    static const QStringList l = {
        QStringLiteral("S.C."), QStringLiteral("P.F."), QStringLiteral("P.F.A."), QStringLiteral("A.F."),
        QStringLiteral("O.N.G./Asociatie"), QStringLiteral("O.N.G./Fundatie"), QStringLiteral("Asociatie locatari"),
        QStringLiteral("Asociatie proprietari"), QStringLiteral("Cabinet individual"), QStringLiteral("S.C.A."),
        QStringLiteral("Asociatie agricola"), QStringLiteral("Asociatie cooperatista"), QStringLiteral("Banca")};
    return l;
}

const QStringList &SufixeFirma()
{
    static const QStringList l = {QStringLiteral("S.R.L."), QStringLiteral("S.A."), QStringLiteral("S.N.C."),
                                  QStringLiteral("S.C.S."), QStringLiteral("S.C.A.")};
    return l;
}

QString TextPrefix(int cod) { return cod >= 1 && cod <= PrefixeFirma().size() ? PrefixeFirma().at(cod - 1) : QString(); }

QString TextSufix(int cod) { return cod >= 1 && cod <= SufixeFirma().size() ? SufixeFirma().at(cod - 1) : QString(); }

namespace {

/// Whether the name, as typed, already begins with the prefix's text or ends with the suffix's
/// (a word of its own, letters in either case).
bool IncepeCu(const QString &nume, const QString &prefix)
{
    const QString n = nume.trimmed();
    // The blank required after the prefix keeps "P.F.A. ALFA" from matching "P.F.". An empty
    // prefix never matches.
    return !prefix.isEmpty() && n.startsWith(prefix, Qt::CaseInsensitive) &&
           (n.size() == prefix.size() || n.at(prefix.size()).isSpace());
}

bool SeTerminaCu(const QString &nume, const QString &sufix)
{
    const QString n = nume.trimmed();
    // The size test comes first because a name equal to the suffix has no character before it, and
    // the index would be -1.
    return !sufix.isEmpty() && n.endsWith(sufix, Qt::CaseInsensitive) &&
           (n.size() == sufix.size() || n.at(n.size() - sufix.size() - 1).isSpace());
}

} // namespace

QString NumeFirmaComplet(int prefix, const QString &numefirma, int sufix)
{
    const QString p = TextPrefix(prefix), s = TextSufix(sufix);
    // Both blanks stay even when a form is dropped: codes 1 and 1 with "S.C. ALFA" give " S.C.
    // ALFA S.R.L.".
    return (IncepeCu(numefirma, p) ? QString() : p) + QLatin1Char(' ') + numefirma + QLatin1Char(' ') +
           (SeTerminaCu(numefirma, s) ? QString() : s);
}

QString FormaRepetataInNume(int prefix, const QString &numefirma, int sufix)
{
    QStringList repetate;
    if (const QString p = TextPrefix(prefix); IncepeCu(numefirma, p))
        repetate << p;
    if (const QString s = TextSufix(sufix); SeTerminaCu(numefirma, s))
        repetate << s;
    if (repetate.isEmpty())
        return {};
    return QStringLiteral("Denumirea firmei contine deja %1, pe care programul o adauga singur din \"Tip\" si "
                          "\"Forma de proprietate:\". Pe documente se scrie o singura data; stergeti-o din denumire.")
        .arg(repetate.join(QStringLiteral(" si ")));
}

} // namespace zv::core

/*
 * Turns a month's payroll state into the amounts of the accounting note, for the whole company or
 * for each note type. For a note type, each payroll row is copied, weighted by the employee's
 * share and added to that type's own state; CalculeazaSume then has to run on the state before
 * SumeNota reads it. The code works on the rows and shares it is given and touches no database.
 */
#include "note.h"

namespace zv::budget {

QMap<int, qint64> SumeNota(const StareViramente &s, qint64 fondHandicap)
{
    return {
        {1, Trunchiat(s.bazaSanatate - s.sumaCmu)},
        {2, Trunchiat(s.sumaCmu)},
        {3, s.cassUnitate},
        {4, s.somaj1.unitate + s.somaj2.unitate},
        {5, s.fondGarantare},
        {6, s.cas.unitate},
        {7, s.fambpUnitate},
        {8, s.comisionItm},
        {9, fondHandicap},
        {10, Trunchiat(s.casSalariati + s.casColaboratori - Decimal(s.casConcediiFnuass))},
        {11, Trunchiat(s.somajSalariati + s.somajColaboratori)},
        {12, Trunchiat(s.cassSalariati + s.cassColaboratori)},
        {13, Trunchiat(s.impozitSalariati + s.impozitColaboratori - Decimal(s.impozitConcedii))},
        {14, Trunchiat(s.prestatiiCci)},
        {15, 0},
        {16, s.casConcediiFnuass},
        {17, s.cciUnitate},
        {18, s.impozitConcedii},
        {19, Trunchiat(s.avansuri)},
    };
}

RandViramente RandPonderat(const RandViramente &r, const Decimal &cota)
{
    RandViramente w = r;
    // The pointers lead into the copy, so `r` stays unchanged. A field not listed here keeps its
    // full value.
    Decimal *campuri[] = {&w.seflucrat, &w.sumaco, &w.sumaCmu, &w.sumaCmru, &w.sumaCma, &w.sumaCmr, &w.sumaCml,
                          &w.primabruta, &w.salariul13, &w.sporuri1, &w.sporuri2, &w.sumaplora, &w.sumacumul,
                          &w.penalizari, &w.salbrut, &w.ajutordeces, &w.zilecmu, &w.zilecmbfunass, &w.zilecmfambp,
                          &w.indprofconsultanti, &w.avans, &w.avansco, &w.somaj, &w.cas, &w.cass, &w.impozit,
                          &w.deducere, &w.bazaCas, &w.plusBazaCas, &w.bazaCasFnuass, &w.bazaFambp, &w.bazaSomaj,
                          &w.bazaSomajScutita, &w.bazaGarantare, &w.bazaSanatate, &w.bazaCci, &w.prestatiiCci,
                          &w.bazaItm, &w.plafonCci};
    for (Decimal *c : campuri)
        *c = *c * cota;
    if (w.plafonCas)
        w.plafonCas = *w.plafonCas * cota;
    // the days are the row's own: a share does not shorten the sick leave's fraction of the month
    w.zilecmbfunass = r.zilecmbfunass;
    w.zilecmfambp = r.zilecmfambp;
    w.indprofconsultanti = r.indprofconsultanti;
    return w;
}

QList<NotaDefalcata> CalculeazaNoteDefalcate(int an, int luna, const ParametriViramente &p,
                                             const QList<RandViramente> &randuri, const QList<qint64> &tipuri,
                                             const QHash<QPair<qint64, qint64>, Decimal> &cote)
{
    int handicapati = 0;
    for (const RandViramente &r : randuri)
        handicapati += r.handicapat ? 1 : 0;
    const qint64 fond = FondHandicap(p.cifre, an, luna, p.nrMediu, int(randuri.size()), handicapati, p.salminim).fond;

    QList<NotaDefalcata> note;
    for (qint64 tip : tipuri) {
        NotaDefalcata n;
        n.idNota = tip;
        n.stare.an = an;
        n.stare.luna = luna;
        for (const RandViramente &r : randuri) {
            const auto it = cote.constFind({r.idpers, tip});
            if (it == cote.constEnd() || !(*it > Decimal()))
                continue;
            // Two more decimals than the percentage hold the quotient exactly: 33.33 becomes
            // 0.3333.
            const Decimal cota = it->divide(Decimal(100), it->scale() + 2);
            AcumuleazaRand(n.stare, RandPonderat(r, cota), r.tipSectie, p);
            n.cotaPersoane += cota;
        }
        CalculeazaSume(n.stare, p);
        // The divisor is the count of all payroll rows, with or without a share: a fund of 1000, 4
        // rows and shares summing to 1.5 give 375. With no rows the fund stays 0 and nothing is
        // divided by zero.
        if (!randuri.isEmpty())
            n.fondHandicap = Trunchiat((Decimal(fond) * n.cotaPersoane).divide(Decimal(qint64(randuri.size())), 2));
        n.sume = SumeNota(n.stare, n.fondHandicap);
        note.append(n);
    }
    return note;
}

} // namespace zv::budget

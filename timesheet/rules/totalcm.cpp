/*
 * Checks a month's certificates for overlapping periods, adds up their days and amounts by payer,
 * and words the totals as HTML for display.
 */
#include "totalcm.h"

namespace zv::timesheet {

bool perioadeSuprapuse(const QList<CertificatLuna> &c)
{
    for (qsizetype i = 0; i < c.size(); ++i)
        for (qsizetype j = i + 1; j < c.size(); ++j)
            if (c[i].dela <= c[j].panala && c[j].dela <= c[i].panala)
                return true;
    return false;
}

TotalConcedii totalConcedii(const QList<CertificatLuna> &c)
{
    TotalConcedii t;
    for (const CertificatLuna &x : c) {
        t.zilecmu += x.zilecmu;
        t.zilecma += x.zilecma;
        t.zilecmr += x.zilecmr;
        t.zilecmru += x.zilecmru;
        t.sumacmu += x.sumacmu;
        t.sumacma += x.sumacma;
        t.sumacmr += x.sumacmr;
        t.sumacmru += x.sumacmru;
    }
    return t;
}

QString TotalConcedii::rezumat() const
{
    // Each chained `arg` fills the lowest marker left, so the calls must follow the order of the
    // text, where `zilecmru` comes before `zilecmr`, unlike in the struct.
    return QStringLiteral("<li> %1 zile suportate unitate<BR>  <li>%2 zile suportate BFUNASS<BR>  <li>%3 zile acc.munca "
                          "unitate<BR><li>%4 zile acc.munca FAMBP<BR><BR><li>%5 suma suportata unitate<BR>  <li>%6 suma "
                          "suportata BFUNASS<BR>  <li>%7 suma acc.munca unitate<BR>  <li>%8 suma acc.munca FAMBP<BR>")
        .arg(zilecmu)
        .arg(zilecma)
        .arg(zilecmru)
        .arg(zilecmr)
        .arg(sumacmu)
        .arg(sumacma)
        .arg(sumacmru)
        .arg(sumacmr);
}

QString mesajSuprapunere()
{
    return QStringLiteral("Perioade suprapuse in certificatele medicale!");
}

} // namespace zv::timesheet

/*
 * Fills the health-insurance contract and its annexes from RTF templates. The chosen house is read
 * into a CasaContract, which together with the employer's record becomes a list of tokens;
 * umpleDocumentContract then puts these into a template and saves the result. The contract and the
 * annexes have separate token lists, and only the annexes carry the contract's number and date.
 */
#include "contractsanatate.h"

#include <somaj/somaj.h>

#include <company.h>
#include <boundedfile.h>
#include <companyidentity.h>
#include <pgconnection.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zv::declarations {

namespace {

zv::rtf::Replacement token(const char *t, const QString &value)
{
    return zv::rtf::Replacement{QString::fromLatin1(t), value, zv::rtf::FillMode::All};
}

} // namespace

CasaContract citesteCasaContract(const zv::core::Company &c, qint64 id)
{
    const zv::db::PgResult r = c.db().exec(
        QStringLiteral("select denumire, oras, strada, nr, telefon, fax, reprezentant, executiv, juridic, nr_contract, data_contract"
                       " from %1 where id = $1")
            .arg(c.table(QStringLiteral("casesanatate"))),
        {id});
    if (r.rowCount() == 0)
        throw BuildRefused(QStringLiteral("Casa de sanatate aleasa nu mai exista."));
    CasaContract h;
    // The pointers follow the first ten columns of the select; the eleventh, the date, is read
    // apart by its type. A text column added here also needs the loop's limit raised.
    QString *texts[] = {&h.denumire, &h.oras, &h.strada, &h.nr, &h.telefon, &h.fax, &h.reprezentant, &h.executiv, &h.juridic, &h.nr_contract};
    for (int k = 0; k < 10; ++k)
        *texts[k] = r.text(0, k);
    h.data_contract = r.value(0, 10).toDate();
    return h;
}

// A single character counts as no number: "7" or "-" gives the blanks, while "12" is printed as it
// is.
QString numarContract(const QString &nr) { return nr.size() >= 2 ? nr : QString(14, QLatin1Char(' ')); }

QString dataContract(const QDate &data)
{
    // The ten blanks are as wide as a printed date. 31 December 1989 comes out blank, 1 January
    // 1990 as 01.01.1990.
    if (!data.isValid() || data.year() < 1990)
        return QString(10, QLatin1Char(' '));
    return data.toString(QStringLiteral("dd.MM.yyyy"));
}

zv::rtf::Replacements tokeniContract(const zv::core::CompanyIdentity &f, const CasaContract &h)
{
    return {token("v01", f.numefirma), token("v02", f.localitate), token("v03", f.strada),      token("v04", f.nr),
            token("v05", f.telefon),   token("v06", f.directorgeneral), token("v11", h.denumire), token("v12", h.oras),
            token("v13", h.strada),    token("v14", h.nr),          token("v15", h.telefon),      token("v16", h.fax),
            token("v17", h.reprezentant), token("v18", h.executiv), token("v19", h.juridic)};
}

// Number and date pass through their print helpers, so a missing one leaves blank space in the
// annex and not the token itself.
zv::rtf::Replacements tokeniAnexaContract(const zv::core::CompanyIdentity &f, const CasaContract &h)
{
    return {token("v09", numarContract(h.nr_contract)), token("v11", h.denumire), token("v10", dataContract(h.data_contract)),
            token("v01", f.numefirma), token("v07", f.cui), token("v08", f.registrucomertului)};
}

void umpleDocumentContract(const QString &sablon, const QString &rezultat, const zv::rtf::Replacements &tokeni)
{
    const zv::rtl::FileRead in = zv::rtl::readBoundedFile(sablon, zv::rtl::kMaxTemplateBytes);
    if (!in.ok())
        throw BuildRefused(QStringLiteral("Nu se poate citi sablonul: %1").arg(in.error));
    const QByteArray filled = zv::rtf::fillTemplate(in.bytes, tokeni);
    // The result is not checked here; if the folder cannot be made, opening the file below fails
    // and is reported.
    QDir().mkpath(QFileInfo(rezultat).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an earlier document intact.
    QSaveFile out(rezultat);
    if (!out.open(QIODevice::WriteOnly) || out.write(filled) != filled.size() || !out.commit())
        throw BuildRefused(QStringLiteral("Nu se poate scrie documentul %1.").arg(QDir::toNativeSeparators(rezultat)));
}

} // namespace zv::declarations

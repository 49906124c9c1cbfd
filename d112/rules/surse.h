#pragma once

// What a generation run reads, behind two interfaces, so that the run itself is a plain
// computation over rows: the open company (its record, the month's parameters, the signatory,
// the health funds, the corrections, the convention payments) and one source per company schema
// the run declares (its pay rows in the declaration's order, sections, personnel records,
// co-insured persons, sick-leave certificates, and the tax of its work points).

#include "rand.h"

#include <companyidentity.h>

#include <QDate>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace zv::d112 {

struct Sectie {
    int tip = 0;
    qint64 punctLucru = 0; ///< 0 or less: no work point
};

struct Declarant {
    QString nume;
    QString prenume;
    QString functia;
};

class SursaFirma {
public:
    virtual ~SursaFirma() = default;
    /// The company's identity (its row of the list of companies).
    virtual zv::core::CompanyIdentity firma() = 0;
    /// The month's row of parametri, when there is one.
    virtual std::optional<Rand> parametri(int luna, int anul) = 0;
    /// The first signatory of the single declaration, when one is set.
    virtual std::optional<Declarant> declarant() = 0;
    /// `abreviere` of the health fund `id`, when there is such a fund.
    virtual std::optional<QString> casaSanatate(const QString &id) = 0;
    /// `abreviere` of the fund of the company's seat, when one is marked.
    virtual std::optional<QString> casaSediu() = 0;
    /// The person's correction record (cnpvechi, numevechi, prenumevechi), when there is one.
    virtual std::optional<Rand> rectificare(const QString &idpers) = 0;
    /// The month's convention and author-rights payments that carry a contribution or tax.
    virtual std::vector<Rand> conventii(int luna, int anul) = 0;
    /// The month's public holidays (none unless a source knows them).
    virtual QSet<QDate> sarbatori(int luna, int anul)
    {
        (void)luna;
        (void)anul;
        return {};
    }
};

class SursaSchema {
public:
    virtual ~SursaSchema() = default;
    /// The schema's name, for messages.
    virtual QString nume() const = 0;
    /// The month's pay rows, one per contract: unemployment payers first, within each group the
    /// payers of the sick-leave fund first.
    virtual std::vector<Rand> randuri(int luna, int anul) = 0;
    /// The section, when it exists.
    virtual std::optional<Sectie> sectie(const QString &idsectie) = 0;
    /// Whether a personnel record with this personal code exists outside sections of type 0,
    /// leaving out the record `exceptId` when given.
    virtual bool areAltaInregistrare(const QString &cnp, const std::optional<QString> &exceptId) = 0;
    /// The person's co-insured dependants, by name.
    virtual std::vector<Rand> coasigurati(const QString &idpers) = 0;
    /// The person's sick-leave certificates declared in the month (not carried from another one).
    virtual std::vector<Rand> concedii(const QString &idpers, int luna, int anul) = 0;
};

} // namespace zv::d112

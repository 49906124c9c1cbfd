#pragma once

// The sick-leave summary of a month and the three pages of the health-insurance contract.

#include <concediiluna.h>

#include <datasetrows.h>
#include <report.h>

#include <QTextDocument>

namespace zv::data {
class DataSet;
class Table;
}

/// "Centralizator Concedii Medicale" over the opener's dataset (the month's certificates with
/// their employee and section, ordered by section: `concediiLuniiSql`): a group per section, one
/// line per certificate, "Listat la" and the page number.
class TqrConcediiMedicale : public zv::report::Report {
public:
    explicit TqrConcediiMedicale(zv::data::DataSet &certificates);
    /// The company's name of the title.
    void setNumeFirma(const QString &numefirma);

private:
    zv::report::DataSetRows m_rows;
};

/// One page of the health-insurance contract: the contract's text filled from its template, in
/// a title band that starts a new page and grows with the text.
class TqContractSanatate : public zv::report::Report {
public:
    TqContractSanatate();
    /// The text printed; the report copies nothing until it is prepared.
    QTextDocument rich;
};

/// Annex 1 of the contract, the employees, over `tabela` (the opener names its table and sets its
/// filter): the filled heading, the column heads (repeated at the top of each further page), one
/// line per employee with a dotted signature, the legal representative and "Anexa 1 - pagina ".
class TqrAnexa1 : public zv::report::Report {
public:
    explicit TqrAnexa1(zv::data::Table &tabela);
    QTextDocument rich;

private:
    zv::report::DataSetRows m_rows;
};

/// Annex 2, the co-insured persons and children, over `tabela`: the heading, the heads, one line
/// per co-insured person, the legal representative with the notes and "Anexa 2 - pagina ".
class TqrAnexa2 : public zv::report::Report {
public:
    explicit TqrAnexa2(zv::data::Table &tabela);
    QTextDocument rich;

private:
    zv::report::DataSetRows m_rows;
};

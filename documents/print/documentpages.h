#pragma once

// The report pages of the personnel documents: the company header on every page above the
// document's rich text, which continues on as many pages as it needs.

#include <documentvalues.h>
#include <report.h>

#include <QImage>

class QTextDocument;

namespace zv::documents {

/// What the company header of a document page shows.
struct PageHeader {
    QString firma, localitate, adresa, registrucomertului, cui;
    QImage sigla, iso; ///< null: the picture stays empty
};

/// The header from the company's identity, its address built with `phoneLabel` (", Tel. " on
/// the shared page, ", Telf " on the certificate pages), and the month's logos.
PageHeader pageHeader(const CompanyDoc &company, const QString &phoneLabel, const QByteArray &sigla = {},
                      const QByteArray &iso = {});

/// A document page: A4 portrait in millimetres, Arial 10 point, the header band on every page
/// and the band of the rich text `adv`; prints without rows.
class DocumentPage : public zv::report::Report {
public:
    void setHeader(const PageHeader &header);
    /// The document printed (not owned; it must stay while the page is prepared).
    void setDocument(const QTextDocument *document);
    zv::report::RichTextItem *adv() const { return m_adv; }

protected:
    struct Layout {
        double top, bottom, left, right;
        double headerHeight;
        QPointF firma, localitate, adresa, regLabel, reg, cuiLabel, cui;
        QRectF iso, sigla;
        double bodyHeight;
        QRectF adv;
    };
    DocumentPage(const QString &name, const Layout &layout);

private:
    zv::report::Label *m_firma, *m_localitate, *m_adresa, *m_reg, *m_cui;
    zv::report::ImageItem *m_iso, *m_sigla;
    zv::report::RichTextItem *m_adv;
};

/// The shared page of the certificates, decisions and amendments.
class TqAdeverinta : public DocumentPage {
public:
    TqAdeverinta();
};

/// The employee certificate's page.
class TqAdeverintaSalariat : public DocumentPage {
public:
    TqAdeverintaSalariat();
};

/// The income certificate's page, with the boxed table of the six months after the document.
class TqAdeverintaVenit : public DocumentPage {
public:
    TqAdeverintaVenit();
    /// Rows 1 to 6 of the table: the listed months, the others blank.
    void setIncomeTable(const IncomeTable &table);
};

} // namespace zv::documents

/*
 * Builds the printed pages of the personnel documents: a page header with the company's identity
 * and logos, and below it a band that holds one rich text. Each concrete page is only a set of
 * positions in millimetres handed to the DocumentPage constructor, which creates the items and
 * keeps pointers to those that change. Before printing, setHeader and setDocument fill these
 * items. The income page adds a summary band with a table of six rows, whose cells setIncomeTable
 * finds again by name.
 */
#include "documentpages.h"

#include <QTextDocument>

namespace zv::documents {

using namespace zv::report;

PageHeader pageHeader(const CompanyDoc &company, const QString &phoneLabel, const QByteArray &sigla, const QByteArray &iso)
{
    PageHeader h;
    h.firma = company.fullName;
    h.localitate = company.localitate;
    h.adresa = headerAddress(company, phoneLabel);
    h.registrucomertului = company.registrucomertului;
    h.cui = company.cui;
    // Empty bytes leave the image null. Bytes that Qt cannot read as a picture end the same way,
    // since the result of loadFromData is not looked at, so a bad logo does not stop the document.
    if (!sigla.isEmpty())
        h.sigla.loadFromData(sigla);
    if (!iso.isEmpty())
        h.iso.loadFromData(iso);
    return h;
}

DocumentPage::DocumentPage(const QString &name, const Layout &l) : Report(name)
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(l.left, l.top, l.right, l.bottom);
    setPrintIfEmpty(true);
    Band *header = addBand(BandType::PageHeader, QStringLiteral("QRBand2"), l.headerHeight);
    // Creates a header label of one fixed size. The pointer is kept only for the labels that
    // setHeader fills; "Reg.Com." and "C.U.I" keep the caption given here.
    auto label = [&](const char *n, QPointF at, const QString &caption = {}) {
        Label *x = header->addLabel(QString::fromLatin1(n), QRectF(at, QSizeF(150, 4.5)), caption);
        x->setFontSize(10);
        return x;
    };
    m_firma = label("firma", l.firma);
    m_localitate = label("QRDBText1", l.localitate);
    m_adresa = label("adresa", l.adresa);
    label("QRLabel1", l.regLabel, QStringLiteral("Reg.Com."));
    m_reg = label("QRDBText2", l.reg);
    label("QRLabel2", l.cuiLabel, QStringLiteral("C.U.I"));
    m_cui = label("QRDBText4", l.cui);
    m_iso = header->addImage(QStringLiteral("iso"), l.iso);
    m_sigla = header->addImage(QStringLiteral("sigla"), l.sigla);
    Band *body = addBand(BandType::Detail, QStringLiteral("QRBand1"), l.bodyHeight);
    m_adv = body->addRichText(QStringLiteral("adv"), l.adv);
}

// Sets every changing item, the null images and empty texts included, so that a page used for a
// second company keeps nothing from the first.
void DocumentPage::setHeader(const PageHeader &h)
{
    m_firma->setCaption(h.firma);
    m_localitate->setCaption(h.localitate);
    m_adresa->setCaption(h.adresa);
    m_reg->setCaption(h.registrucomertului);
    m_cui->setCaption(h.cui);
    m_iso->setImage(h.iso);
    m_sigla->setImage(h.sigla);
}

void DocumentPage::setDocument(const QTextDocument *document) { m_adv->setDocument(document); }

TqAdeverinta::TqAdeverinta()
    : DocumentPage(QStringLiteral("qAdeverinta"),
                   {12.7, 12.7, 12.7, 25.7, 24.3, {0, 0.5}, {0, 5.0}, {0, 9.5}, {0, 14.0}, {18.3, 14.0}, {0, 18.5},
                    {9.3, 18.5}, {104.0, 0.5, 31.0, 23.0}, {141.0, 0.5, 29.4, 22.8}, 229.9, {1.1, 1.6, 168.5, 199.8}})
{
}

TqAdeverintaSalariat::TqAdeverintaSalariat()
    : DocumentPage(QStringLiteral("qAdeverintaSalariat"),
                   {12.7, 12.7, 12.7, 12.7, 26.2, {0, 1.1}, {0, 5.0}, {0, 9.3}, {0, 13.0}, {17.7, 13.0}, {0, 17.5},
                    {10.1, 17.5}, {152.7, 0.5, 31.0, 23.0}, {154.0, 1.9, 29.4, 22.8}, 106.1, {2.1, 2.1, 180.2, 101.9}})
{
}

TqAdeverintaVenit::TqAdeverintaVenit()
    : DocumentPage(QStringLiteral("qAdeverintaVenit"),
                   {12.7, 12.7, 12.7, 12.7, 25.4, {0, 0}, {0, 4.0}, {0, 8.2}, {0, 11.9}, {16.9, 11.9}, {0, 16.4},
                    {10.6, 16.4}, {137.8, 0.5, 31.0, 23.0}, {154.8, 1.1, 29.4, 22.8}, 50.3, {1.1, 1.6, 187.9, 47.1}})
{
    Band *s = addBand(BandType::Summary, QStringLiteral("QRBand2"), 69.1);
    Label *title = s->addLabel(QStringLiteral("QRLabel3"), {0, 4.0, 184.6, 6}, QStringLiteral("Venituri realizate in ultimele 6 luni"));
    title->setFontSize(12);
    title->setBold(true);
    title->setAlignment(Qt::AlignHCenter);
    s->addShape(QStringLiteral("QRShape1"), {43.9, 11.4, 106.6, 55.3}, ShapeKind::Rectangle);
    const double rules[] = {18.5, 25.7, 33.1, 41.0, 49.2, 56.6};
    // One counter runs through both loops, since the frame already has the name QRShape1: the six
    // horizontal rules become QRShape2 to QRShape7 and the three vertical ones QRShape8 to
    // QRShape10.
    int n = 2;
    for (double top : rules)
        s->addShape(QStringLiteral("QRShape%1").arg(n++), {44.2, top, 105.8, 0}, ShapeKind::HorizontalLine);
    for (double left : {54.0, 75.9, 99.2})
        s->addShape(QStringLiteral("QRShape%1").arg(n++), {left, 11.9, 0, 66.7 - 11.9}, ShapeKind::VerticalLine);
    s->addLabel(QStringLiteral("QRLabel4"), {59.3, 13.5, 15, 4.5}, QStringLiteral("Anul"));
    s->addLabel(QStringLiteral("QRLabel5"), {81.5, 13.5, 15, 4.5}, QStringLiteral("Luna"));
    s->addLabel(QStringLiteral("QRLabel6"), {105.8, 13.5, 30, 4.5}, QStringLiteral("Venituri"));
    const double rows[] = {20.6, 28.6, 36.0, 43.9, 51.6, 60.1};
    for (int i = 0; i < 6; ++i) {
        s->addLabel(QStringLiteral("QRLabel%1").arg(7 + i), {46.6, rows[i], 7, 4.5}, QStringLiteral("%1.").arg(i + 1));
        s->addLabel(QStringLiteral("an%1").arg(i + 1), {59.8, rows[i], 15, 4.5});
        s->addLabel(QStringLiteral("luna%1").arg(i + 1), {79.9, rows[i], 15, 4.5});
        s->addLabel(QStringLiteral("venit%1").arg(i + 1), {105.8, rows[i], 40, 4.5});
    }
}

// Writes all six rows each time, so that a shorter table clears what a longer one left: with four
// months, rows 5 and 6 become blank. Months after the sixth are not printed. The cells are found
// by the names the constructor gave them, an1, luna1, venit1 and so on; a name that is not found
// is passed over.
void TqAdeverintaVenit::setIncomeTable(const IncomeTable &table)
{
    for (int i = 0; i < 6; ++i) {
        const bool listed = size_t(i) < table.months.size();
        const IncomeMonth m = listed ? table.months[size_t(i)] : IncomeMonth{};
        auto set = [&](const char *prefix, const QString &text) {
            if (auto *l = dynamic_cast<Label *>(item(QString::fromLatin1(prefix) + QString::number(i + 1))))
                l->setCaption(text);
        };
        set("an", listed ? QString::number(m.anul) : QString());
        set("luna", listed ? QString::number(m.luna) : QString());
        set("venit", listed ? m.venit.toString() : QString());
    }
}

} // namespace zv::documents

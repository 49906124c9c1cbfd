/*
 * Builds a fixed sheet of eight accounting postings and fills in its figures by label name. The
 * constructor places the captions, the account pairs and the empty amount labels; umple then
 * writes the company name and the captions held in the caller's map. The label names set in the
 * constructor are therefore the keys that the map must use.
 */
#include "qrdiminuari.h"

using namespace zv::report;

namespace zv::budget {

TqrReducerileQuoril::TqrReducerileQuoril() : Report(QStringLiteral("qrReducerileQuoril"))
{
    setPage(QPageSize::A4, QPageLayout::Portrait);
    setMargins(12.7, 12.7, 12.7, 12.7);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(10);
    setDefaultFont(font);
    setPrintIfEmpty(true);
    Band *t = addBand(BandType::Title, QStringLiteral("QRBand1"), 120);
    Label *firma = t->addLabel(QStringLiteral("QRDBText2"), {0, 0, 110, 6});
    firma->setBold(true);
    t->addLabel(QStringLiteral("QRLabel17"), {110, 0, 74, 6})->setAlignment(Qt::AlignRight);
    Label *titlu = t->addLabel(QStringLiteral("QRLabel25"), {10, 12, 164, 20},
                               QStringLiteral("Inregistrarea in contabilitatea autoritatilor si institutiilor publice finantate "
                                              "integral din venituri proprii a principalelor operatii privind reducerile salariale"));
    titlu->setWordWrap(true);
    titlu->setBold(true);
    titlu->setAlignment(Qt::AlignHCenter);
    const char *nume[] = {"Total", "Somaj 0.5% ", "CAS 20,8% ", "CAS 25.8% ", "CAS 30,8% ", "Sanatate 5,2% ", "CCI 0,85% ", "FAMBP"};
    const char *conturi[] = {"641.10.01 = 4481",     "6452.10.03.02 = 4481", "6451.10.03.01 = 4481", "6451.10.03.01 = 4481",
                             "6451.10.03.01 = 4481", "6453.10.03.03 = 4481", "6455.10.03.06 = 4481", "6454.10.03.04 = 4481"};
    // Rows are 8 mm apart from 40 mm down, so row 0 sits at 40 and row 7 at 96. The rectangle
    // starts 1 mm higher and is also 8 mm tall, which makes neighbouring boxes share an edge. The
    // amount labels come out as l1 to l8.
    for (int i = 0; i < 8; ++i) {
        const double y = 40 + i * 8;
        t->addShape(QStringLiteral("QRShape%1").arg(i + 1), {0, y - 1, 184, 8}, ShapeKind::Rectangle);
        t->addLabel(QStringLiteral("QRLabel%1").arg(i + 1), {2, y, 50, 6}, QString::fromLatin1(nume[i]));
        t->addLabel(QStringLiteral("l%1").arg(i + 1), {60, y, 40, 6})->setAlignment(Qt::AlignRight);
        t->addLabel(QStringLiteral("QRLabel%1").arg(i + 11), {120, y, 62, 6}, QString::fromLatin1(conturi[i]));
    }
    // Shares the line of the last row (40 + 7 * 8 = 96), inside its name column.
    t->addLabel(QStringLiteral("l9"), {16, 40 + 7 * 8, 20, 6});
}

void TqrReducerileQuoril::umple(const QString &numefirma, const QMap<QString, QString> &etichete)
{
    label(QStringLiteral("QRDBText2"))->setCaption(numefirma);
    // A key that matches no label is skipped, and a label without a key keeps the caption it had.
    for (auto it = etichete.begin(); it != etichete.end(); ++it)
        if (Label *l = label(it.key()))
            l->setCaption(it.value());
}

} // namespace zv::budget

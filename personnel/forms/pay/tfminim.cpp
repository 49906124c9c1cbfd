/*
 * Produces a fixed HTML table of hierarchy coefficients with the salary each gives for a minimum
 * wage, and shows it in a dialog. The wage comes from a callback asked at each showing, passes
 * through `textMinim` to the cells, and each cell with a coefficient calls
 * `salariuMinimCoeficient`. The texts and coefficients are constants; only the amounts vary.
 */
#include "tfminim.h"

#include <decimal.h>
#include <rotunjire.h>

#include <QTextBrowser>
#include <QVBoxLayout>

#include <functional>

namespace zv::personnel {

using zv::rtl::Decimal;

// The coefficient arrives as text so that 1.2 stays exact, which a binary floating-point number
// could not hold. A wage of 555 with "1.25" gives 693.75, returned as 693.
qint64 salariuMinimCoeficient(qint64 salminim, const char *coeficient)
{
    const Decimal product = Decimal(static_cast<long long>(salminim)) * Decimal::fromString(QString::fromLatin1(coeficient));
    return zv::core::whole(product);
}

QString textMinim(qint64 salminim)
{
    // The coefficient inside `text` is only displayed; the amount comes from `coeficient`, so the
    // two must be changed together. A null `coeficient` makes a cell with text alone.
    const auto cell = [salminim](const char *text, const char *coeficient) {
        QString c = QStringLiteral("<td>") + QString::fromLatin1(text).toHtmlEscaped();
        if (coeficient)
            c += QStringLiteral(" <i>SalMinim=</i>") + QString::number(salariuMinimCoeficient(salminim, coeficient));
        return c + QStringLiteral("</td>");
    };
    // Fills the fourth column in the lower rows. That column's coefficient stands in the heading
    // row: with "2", a wage of 600 shows 1200 there.
    const QString blank = QStringLiteral("<td>&nbsp;</td>");
    QString h;
    h += QStringLiteral("<p align=\"center\"><b>Coeficientii minimi de ierarhizare stabiliti in Contractul colectiv de "
                        "munca la nivel national pe anii 2007-2010:</b></p><br>");
    h += QStringLiteral("<basefont face=\"Arial\" color=\"blue\" size=\"6\">");
    h += QStringLiteral("<font face=\"Arial\" color=\"blue\" size=\"6\">");
    h += QStringLiteral("<table border=\"4\" cellpadding=\"20\" bordercolor=\"maroon\" bordercolodark=\"red\" "
                        "frame=\"box\" rules=\"rows\">");
    h += QStringLiteral("<tr>") + cell("muncitori", nullptr)
         + cell("pers. administrativ incadrat in functii pt. care conditia de preg. este", nullptr)
         + cell("pers. de specialitate incadrat in functii pt. care condtia de preg. este ", nullptr)
         + cell("pers. de specialitate incadrat in functii pt. care conditia. de preg. este cea de studii superioare=2", "2")
         + QStringLiteral("</tr>");
    h += QStringLiteral("<tr>") + cell("necalificati=1", "1") + cell("liceala=1,2", "1.2")
         + cell("scoala de maistri=1,3", "1.3") + blank + QStringLiteral("</tr>");
    h += QStringLiteral("<tr>") + cell("calificati=1.2", "1.2") + cell("postliceala=1.25", "1.25")
         + cell("stud. superiore de scurta durata=1.5", "1.5") + blank + QStringLiteral("</tr>");
    h += QStringLiteral("</table></font>");
    return h;
}

TfMinim::TfMinim(std::function<qint64()> salminim, QWidget *parent) : QDialog(parent), m_salminim(std::move(salminim))
{
    setObjectName(QStringLiteral("fMinim"));
    setWindowTitle(QString());
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    resize(760, 520);
    html = new QTextBrowser(this);
    html->setObjectName(QStringLiteral("html"));
    html->setOpenLinks(false);
    QPalette palette = html->palette();
    palette.setColor(QPalette::Base, QColor(226, 226, 226));
    html->setPalette(palette);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(10);
    html->document()->setDefaultFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(html);
}

void TfMinim::showEvent(QShowEvent *event)
{
    // The page is rebuilt before the dialog appears, so a wage changed since the last showing is
    // picked up. Without a callback the wage is 0 and so are all the amounts.
    html->setHtml(textMinim(m_salminim ? m_salminim() : 0));
    QDialog::showEvent(event);
}

} // namespace zv::personnel

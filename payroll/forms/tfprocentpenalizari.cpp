/*
 * Collects and checks the values for the month's penalties and increases. The percent fields are
 * checked when they lose focus and again on OK, while the day count is checked only on OK.
 * valori() does the reading for both the OK button and the payroll menu, which calls it again
 * after the dialog closes. The event filter on the controls makes Enter move to the next one and
 * Escape cancel.
 */
#include "tfprocentpenalizari.h"

#include <messageboxes.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace zv::payroll {

namespace {

const QString kNumeric = QStringLiteral("Introduceti o valoare numerica!");
const QString kZile = QStringLiteral("Introduceti un numar intreg de zile!");

// Turns the exception of a failed conversion into an empty result. Only the number format is
// tested, not the range, and spaces around the text are ignored.
std::optional<zv::rtl::Decimal> procentDin(const QString &text)
{
    try {
        return zv::rtl::Decimal::fromText(text.trimmed());
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

TfProcentPenalizari::TfProcentPenalizari(QWidget *parent) : zv::widgets::LookDialog(parent)
{
    setObjectName(QStringLiteral("fProcentPenalizari"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *form = new QFormLayout(this);
    Edit1 = new QLineEdit(QStringLiteral("25"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(QStringLiteral("0"), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    CheckBox1 = new QCheckBox(QStringLiteral("calculat la brut"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Edit3 = new QLineEdit(QStringLiteral("15"), this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    JvXPButton1 = new QPushButton(QStringLiteral("&De acord"), this);
    JvXPButton1->setObjectName(QStringLiteral("JvXPButton1"));
    JvXPButton1->setAutoDefault(false);
    form->addRow(QStringLiteral("Procent diminuare (L118)"), Edit1);
    form->addRow(QStringLiteral("Numar zile pentru penalizare"), Edit2);
    form->addRow(QString(), CheckBox1);
    form->addRow(QStringLiteral("Procent majorare (L285)"), Edit3);
    form->addRow(JvXPButton1);
    // The button is included, so Enter on it moves the focus too and does not press it.
    for (QWidget *w : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Edit2), static_cast<QWidget *>(CheckBox1),
                       static_cast<QWidget *>(Edit3), static_cast<QWidget *>(JvXPButton1)})
        w->installEventFilter(this);
    connect(JvXPButton1, &QPushButton::clicked, this, &TfProcentPenalizari::JvXPButton1Click);
}

bool TfProcentPenalizari::Edit1Exit(QLineEdit *edit)
{
    if (procentDin(edit->text()))
        return true;
    zv::ui::showMessage(kNumeric);
    // The replacement is itself valid: after "12x" the field holds "0", and a further OK accepts 0
    // percent unless the user types another value.
    edit->setText(QStringLiteral("0"));
    edit->setFocus();
    return false;
}

// Stops at the first wrong field, in the order Edit1, Edit3, Edit2, so one message appears at a
// time. It is not a plain getter: a wrong percent is overwritten with "0" by Edit1Exit(), whereas
// a wrong day count keeps its text for correction.
std::optional<Penalizari> TfProcentPenalizari::valori()
{
    const std::optional<zv::rtl::Decimal> d = procentDin(Edit1->text());
    if (!d) {
        Edit1Exit(Edit1);
        return std::nullopt;
    }
    const std::optional<zv::rtl::Decimal> m = procentDin(Edit3->text());
    if (!m) {
        Edit1Exit(Edit3);
        return std::nullopt;
    }
    const std::optional<int> zile = ZilePenalizare(Edit2->text());
    if (!zile) {
        zv::ui::showMessage(kZile);
        Edit2->setFocus();
        return std::nullopt;
    }
    Penalizari p;
    p.procentDiminuare = *d;
    p.zile = *zile;
    p.laBrut = CheckBox1->isChecked();
    p.procentMajorare = *m;
    return p;
}

void TfProcentPenalizari::JvXPButton1Click()
{
    // On a wrong value the dialog stays open, as valori() has already shown the message.
    if (valori())
        done(mrOk);
}

bool TfProcentPenalizari::eventFilter(QObject *watched, QEvent *event)
{
    // Focus lost while the dialog is not visible is ignored, so hiding it does not bring up the
    // message. The event still goes on to the base filter.
    if (event->type() == QEvent::FocusOut && (watched == Edit1 || watched == Edit3) && isVisible() && !m_closing) {
        Edit1Exit(static_cast<QLineEdit *>(watched));
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Escape) {
            done(mrCancel);
            return true;
        }
    }
    return LookDialog::eventFilter(watched, event);
}

} // namespace zv::payroll

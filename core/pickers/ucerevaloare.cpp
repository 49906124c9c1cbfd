/*
 * Asks for one number, leaving the caption, the starting text and the checks to the rule functions
 * in zv::pickers. showEvent passes them the mode members, so the caller must set these first;
 * JvXPButton3Click passes them again with the typed text. The form closes with OK only when the
 * check accepts the entry, while Escape and the "x" button leave `valoare` as it was.
 */
#include "ucerevaloare.h"

#include <messageboxes.h>

#include <udm.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfCereValoare *fCereValoare = nullptr;

TfCereValoare::TfCereValoare(QWidget *parent)
    : LookDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fCereValoare"));
    setFixedSize(242, 106);
    Label1 = new QLabel(QStringLiteral("Numar zile concediu odihna"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setGeometry(8, 8, 226, 20);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(60, 36, 122, 24);
    Edit1->installEventFilter(this);
    JvXPButton3 = new QPushButton(QStringLiteral("&De acord"), this);
    JvXPButton3->setObjectName(QStringLiteral("JvXPButton3"));
    JvXPButton3->setGeometry(70, 70, 102, 28);
    JvXPButton3->setAutoDefault(false);
    j4 = new QPushButton(QStringLiteral("x"), this);
    j4->setObjectName(QStringLiteral("j4"));
    j4->setGeometry(216, 4, 20, 20);
    j4->setAutoDefault(false);
    // Keeps the focus in the edit field when the button is clicked.
    j4->setFocusPolicy(Qt::NoFocus);
    connect(JvXPButton3, &QPushButton::clicked, this, &TfCereValoare::JvXPButton3Click);
    connect(j4, &QPushButton::clicked, this, &QDialog::reject);
    // `dm` is looked up at each call, not when the form is built. A missing, closed or empty
    // parameter table gives 0 days.
    zileLucratoare = [] {
        return dm && dm->tParametrii.isActive() && !dm->tParametrii.isEmpty()
                   ? dm->tParametrii[QStringLiteral("zilelucratoare")].asInteger()
                   : 0;
    };
    lunaLucru = [] { return dm ? dm->luna : 1; };
}

void TfCereValoare::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    const zv::pickers::CereValoareMode mode{ceZile, ceLuna, ceZileLucratoare};
    const int days = ceZileLucratoare || ceZile ? zileLucratoare() : 0;
    Edit1->setText(zv::pickers::cereValoareInitialText(mode, days, ceLuna ? lunaLucru() : 0));
    // The label's present text goes in as well, and after the first showing that is the result of
    // the previous call.
    Label1->setText(zv::pickers::cereValoareTitle(mode, Label1->text()));
    Edit1->setFocus();
}

void TfCereValoare::JvXPButton3Click()
{
    const zv::pickers::CereValoareMode mode{ceZile, ceLuna, ceZileLucratoare};
    // `ceZile` must be exactly 1 here, while showEvent takes any non-zero value: with 2 and no
    // other mode set, showEvent passes the days and this check passes 0.
    const bool dayMode = ceZile == 1 || ceZileLucratoare;
    const auto check = zv::pickers::checkCereValoare(Edit1->text(), mode, dayMode ? zileLucratoare() : 0);
    // Stored before the verdict, so a refused entry also replaces the previous value.
    valoare = check.valoare;
    for (const QString &m : check.messages) {
        zv::ui::showMessage(m);
        if (check.notANumber && m == check.messages.first())
            Edit1->setFocus();
    }
    if (check.accepted)
        accept();
}

bool TfCereValoare::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Consuming the key keeps the line edit and the dialog from acting on it a second
            // time.
            JvXPButton3Click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

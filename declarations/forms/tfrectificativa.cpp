/*
 * Edits the current row of a corrections dataset in a frameless dialog. The text boxes and ticks
 * are tied to their fields by a binder, while the kind-of-change list is handled by hand, because
 * the row keeps one letter and the list shows a phrase. Showing the dialog reloads the controls
 * from the row. Agreeing first asks correctionRefusal and then posts; leaving without agreeing
 * goes through b1Click, which cancels a pending edit or insert.
 */
#include "tfrectificativa.h"

#include <corrections/corrections.h>
#include <dialogkeys.h>
#include <reported.h>

#include <databinder.h>
#include <dataset.h>
#include <messageboxes.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

namespace zv::declarations {

namespace {

/// What is typed shows in capitals.
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    // A validator may rewrite the text it is given, and that is how the capitals appear: "popescu"
    // becomes "POPESCU" as it is typed. Nothing is refused here; the length limit comes from
    // setMaxLength.
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

// Each entry must start with its own letter, since that letter is what gets stored and what
// showKind searches for. Two entries sharing a first letter could not be told apart when a row is
// loaded.
const QStringList &kindsOfChange()
{
    static const QStringList kinds = {QStringLiteral("M - modificare"), QStringLiteral("A - adaugare"),
                                      QStringLiteral("S - stergere"), QStringLiteral("C - modificare CNP (pentru somaj)")};
    return kinds;
}

TfRectificativa::TfRectificativa(zv::data::DataSource &source, QWidget *parent) : QDialog(parent), m_source(source)
{
    setObjectName(QStringLiteral("fRectificativa"));
    setWindowTitle(QStringLiteral("Rectificare"));
    setWindowFlag(Qt::FramelessWindowHint);
    m_binder = new zv::data::DataBinder(this);

    DBEdit1 = new QLineEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit3 = new QLineEdit(this);
    DBEdit3->setObjectName(QStringLiteral("DBEdit3"));
    DBEdit2 = new QLineEdit(this);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    for (QLineEdit *e : {DBEdit1, DBEdit3})
        e->setValidator(new UpperCase(e));
    DBEdit1->setMaxLength(50);
    DBEdit3->setMaxLength(50);
    DBEdit2->setMaxLength(13);
    JvDBComboBox1 = new QComboBox(this);
    JvDBComboBox1->setObjectName(QStringLiteral("JvDBComboBox1"));
    JvDBComboBox1->addItems(kindsOfChange());
    auto tick = [this](const char *name, const char *caption) {
        auto *box = new QCheckBox(QString::fromLatin1(caption), this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    DBCheckBox1 = tick("DBCheckBox1", "rectificare declaratie somaj");
    DBCheckBox2 = tick("DBCheckBox2", "rectificare declaratie pensii");
    DBCheckBox3 = tick("DBCheckBox3", "rectificare declaratie sanatate");
    DBCheckBox4 = tick("DBCheckBox4", "rectificare declaratie concedii medicale");
    DBCheckBox5 = tick("DBCheckBox5", "rectificare fisa fiscala");
    b1 = new QPushButton(QStringLiteral("A&nuleaza"), this);
    b1->setObjectName(QStringLiteral("b1"));
    b1->setFocusPolicy(Qt::ClickFocus);
    JvXPButton1 = new QPushButton(QStringLiteral("De &acord"), this);
    JvXPButton1->setObjectName(QStringLiteral("JvXPButton1"));
    JvXPButton2 = new QPushButton(QStringLiteral("Alege &concedii"), this);
    JvXPButton2->setObjectName(QStringLiteral("JvXPButton2"));
    JvXPButton2->setEnabled(false);
    // With auto-default on, Enter inside a line edit could press one of these buttons.
    for (QPushButton *b : {b1, JvXPButton1, JvXPButton2})
        b->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("NumeVechi"), DBEdit1);
    form->addRow(QStringLiteral("PrenumeVechi"), DBEdit3);
    form->addRow(QStringLiteral("CNP vechi"), DBEdit2);
    form->addRow(QStringLiteral("Tip modificare"), JvDBComboBox1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    for (QCheckBox *box : {DBCheckBox1, DBCheckBox2, DBCheckBox3})
        layout->addWidget(box);
    auto *sick = new QHBoxLayout;
    sick->addWidget(DBCheckBox4);
    sick->addWidget(JvXPButton2);
    layout->addLayout(sick);
    layout->addWidget(DBCheckBox5);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(b1);
    buttons->addWidget(JvXPButton1);
    layout->addLayout(buttons);

    m_binder->bind(DBEdit1, &source, QStringLiteral("numevechi"));
    m_binder->bind(DBEdit3, &source, QStringLiteral("prenumevechi"));
    m_binder->bind(DBEdit2, &source, QStringLiteral("cnpvechi"));
    m_binder->bind(DBCheckBox1, &source, QStringLiteral("rectsomaj"));
    m_binder->bind(DBCheckBox2, &source, QStringLiteral("rectpensii"));
    m_binder->bind(DBCheckBox3, &source, QStringLiteral("rectsanatate"));
    m_binder->bind(DBCheckBox4, &source, QStringLiteral("rectconcedii"));
    m_binder->bind(DBCheckBox5, &source, QStringLiteral("rectfiscala"));
    connect(m_binder, &zv::data::DataBinder::failed, this, [](const QString &text) { zv::ui::showError(text); });

    // activated fires on the user's choice and not on setCurrentIndex, so showKind can set the
    // list without putting the row in edit. Choosing index 1, "A - adaugare", stores "A"; a row
    // already in insert or edit keeps that state.
    connect(JvDBComboBox1, &QComboBox::activated, this, [this](int index) {
        zv::core::reported([this, index] {
            zv::data::DataSet &r = rec();
            if (r.state() == zv::data::DataSetState::Browse)
                r.edit();
            r[QStringLiteral("tipm")].setValue(kindsOfChange().value(index).left(1));
        });
    });
    connect(DBCheckBox4, &QCheckBox::toggled, JvXPButton2, &QWidget::setEnabled);
    connect(b1, &QPushButton::clicked, this, [this] { zv::core::reported([this] { b1Click(); }); });
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { zv::core::reported([this] { JvXPButton1Click(); }); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] {
        zv::core::reported([this] {
            if (alegeConcedii)
                alegeConcedii();
        });
    });

    auto *keys = new zv::core::FieldKeys(this, [this] { zv::core::reported([this] { b1Click(); }); });
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit1, DBEdit3, DBEdit2, JvDBComboBox1, DBCheckBox1, DBCheckBox2,
                                                       DBCheckBox3, DBCheckBox4, JvXPButton2, DBCheckBox5, JvXPButton1, b1})
        keys->watch(w);
}

// Looked up at each call, so the dialog follows the source if its dataset changes; the source must
// have a dataset by then.
zv::data::DataSet &TfRectificativa::rec() const { return *m_source.dataSet(); }

void TfRectificativa::showKind()
{
    const QString kind = rec()[QStringLiteral("tipm")].asString();
    int index = -1;
    // An empty kind must be skipped, because startsWith is true for an empty string and the last
    // entry would end up selected. "S" gives index 2; an empty or unknown letter leaves -1, which
    // shows no choice.
    for (int i = 0; i < kindsOfChange().size(); ++i)
        if (!kind.isEmpty() && kindsOfChange()[i].startsWith(kind))
            index = i;
    JvDBComboBox1->setCurrentIndex(index);
}

void TfRectificativa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_binder->refreshAll();
    showKind();
    // Set directly, because toggled stays silent when the tick loaded from the row equals the one
    // already shown.
    JvXPButton2->setEnabled(rec()[QStringLiteral("rectconcedii")].asBoolean());
    DBEdit1->setFocus();
}

void TfRectificativa::b1Click()
{
    zv::data::DataSet &r = rec();
    if (r.state() == zv::data::DataSetState::Edit || r.state() == zv::data::DataSetState::Insert)
        r.cancel();
    // Called on the base class by name: the override of reject leads back here and would recurse
    // without end.
    QDialog::reject();
}

// QDialog sends Escape and a window close here, so both cancel the row as the button does.
void TfRectificativa::reject() { b1Click(); }

void TfRectificativa::JvXPButton1Click()
{
    zv::data::DataSet &r = rec();
    // Asked before anything is posted, so a refusal leaves the dialog open and the typed values in
    // place.
    const QString refusal = correctionRefusal(r);
    if (!refusal.isEmpty()) {
        zv::ui::showMessage(refusal);
        return;
    }
    if (r.state() == zv::data::DataSetState::Edit || r.state() == zv::data::DataSetState::Insert)
        r.post();
    accept();
}

} // namespace zv::declarations

/*
 * Fills a window of labels and five lists with the data of the employee in front in `tPersonal`.
 * The constructor builds the controls and registers the text labels by name in `m_texts`; the
 * employee's data is read later, when `showEvent` calls `IncarcaPersoana`. That method closes the
 * detail queries, writes the labels from datasets found by name, then reopens the queries for the
 * company and the employee's id. `PrimaClick` and `UltimaClick` move the `tPersonal` cursor and
 * run the same filling again, and `done` closes the queries. The datasets belong to the data
 * module, so a cursor moved here stays moved for its other users.
 */
#include "tfaratapersoana.h"

#include <formhelpers.h>
#include <reported.h>

#include <deschiderepersonal.h>
#include <employeefile.h>
#include <lookup.h>

#include <dataset.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zv::personnel {

using zv::data::DataSet;

namespace {

// The text lines of the left column, top to bottom.
const char *kLines[] = {"Label6", "CNP", "marca", "functia", "Label5", "Label2", "Label3", "Label4", "Label7",
                        "Label8", "Label12", "Label13", "Label14", "Label15", "Label16", "Label18", "Label19",
                        "Label20", "Label21", "Label11", "Label10", "Label9"};

// A missing column and a null value both give an empty string, so a label can be built without
// testing each column first.
QString str(const DataSet &p, const char *column)
{
    const zv::data::Field *f = p.findField(QLatin1String(column));
    return f && !f->isNull() ? f->asString() : QString();
}

// A missing or null column gives an invalid QDate, which is passed on to `textData` as it is.
QDate date(const DataSet &p, const char *column)
{
    const zv::data::Field *f = p.findField(QLatin1String(column));
    return f && !f->isNull() ? f->value().toDate() : QDate();
}

// Zero stands for a missing column and for null as well as for a stored 0; the callers can't tell
// these apart.
int integer(const DataSet &p, const char *column)
{
    const zv::data::Field *f = p.findField(QLatin1String(column));
    return f && !f->isNull() ? f->asInteger() : 0;
}

} // namespace

// Keeps a reference to the data module, which must outlive the window. The data sources of the
// five lists are looked up here by name, so they must exist before the window is built, while the
// datasets themselves are looked up at each use.
TfArataPersoana::TfArataPersoana(QObject &dataModule, std::function<std::optional<zv::core::Company>()> company,
                                 QWidget *parent)
    : LookDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint), m_dm(dataModule), m_company(std::move(company))
{
    setObjectName(QStringLiteral("fArataPersoana"));
    setWindowTitle(QString());
    resize(828, 599);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout();
    Prima = new QPushButton(QStringLiteral("<"), this);
    Prima->setObjectName(QStringLiteral("Prima"));
    Prima->setToolTip(QStringLiteral("Prima pagina"));
    Ultima = new QPushButton(QStringLiteral(">"), this);
    Ultima->setObjectName(QStringLiteral("Ultima"));
    Ultima->setToolTip(QStringLiteral("Ultima pagina"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    QFont big = Label1->font();
    big.setBold(true);
    big.setPixelSize(19);
    Label1->setFont(big);
    top->addWidget(Prima);
    top->addWidget(Label1, 1);
    top->addWidget(Ultima);
    layout->addLayout(top);

    auto *body = new QHBoxLayout();
    layout->addLayout(body, 1);
    auto *left = new QVBoxLayout();
    body->addLayout(left, 1);
    // The label names double as the keys of `m_texts`. `IncarcaPersoana` writes through
    // `text(name)` without a null test, so a name it uses must be in `kLines` or be `ll1` or
    // `ll2`.
    for (const char *name : kLines) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setWordWrap(true);
        m_texts.insert(QLatin1String(name), l);
        left->addWidget(l);
    }
    left->addStretch();
    j4 = new QPushButton(QStringLiteral("Inchide"), this);
    j4->setObjectName(QStringLiteral("j4"));
    left->addWidget(j4);

    // Titles go with the fields by position, and an empty title leaves the model's own heading.
    // For `DBGrid5` the titles replace the headings of columns 0 and 3 and leave 1 and 2 alone.
    // The loop stops at the shorter of the titles and the model's columns, so a short or empty
    // title list is fine.
    const auto list = [&](const char *source, const QStringList &fields, const QStringList &titles, const char *name) {
        QTableView *v = zv::core::datasetList(&zv::core::dataSource(dataModule, QLatin1String(source)), fields, this);
        v->setObjectName(QLatin1String(name));
        if (auto *m = v->model())
            for (int i = 0; i < titles.size() && i < m->columnCount(); ++i)
                if (!titles[i].isEmpty())
                    m->setHeaderData(i, Qt::Horizontal, titles[i]);
        v->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        return v;
    };
    auto *right = new QVBoxLayout();
    body->addLayout(right, 1);
    DBGrid5 = list("sqPersoaneSporuri", {"denumire", "procent", "suma", "datamodificarii"},
                   {"Denumire spor", {}, {}, "Data modificarii/acordarii"}, "DBGrid5");
    JvDBGrid1 = list("sqManera2", {"nume", "cnp", "esteinintretinere", "tip"}, {}, "JvDBGrid1");
    DBGrid6 = list("sPersoaneConturi", {"denumire", "simbol"}, {"Banca", {}}, "DBGrid6");
    DBGrid3 = list("sqManevra", {"serie", "numar", "dela", "panala", "nrzile", "zilecalendaristice"}, {}, "DBGrid3");
    JvDBGrid2 = list("sqManevra3", {"den_luna", "zileco"}, {"Luna", "zile co"}, "JvDBGrid2");
    right->addWidget(DBGrid5);
    right->addWidget(JvDBGrid1);
    right->addWidget(DBGrid6);
    auto *bottom = new QGridLayout();
    right->addLayout(bottom);
    bottom->addWidget(new QLabel(QStringLiteral("Medicale in ultimele 12 luni"), this), 0, 0);
    bottom->addWidget(new QLabel(QStringLiteral("Odihna in cursul anului"), this), 0, 1);
    bottom->addWidget(DBGrid3, 1, 0);
    bottom->addWidget(JvDBGrid2, 1, 1);
    // The third character picks the grid row: `ll1` goes to row 2 and `ll2` to row 3, both under
    // the sick-leave list in column 0.
    for (const char *name : {"ll1", "ll2"}) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        m_texts.insert(QLatin1String(name), l);
        bottom->addWidget(l, name[2] == '1' ? 2 : 3, 0);
    }
    // The tab order starts at the sick-leave list and so differs from the order on screen, where
    // `DBGrid5` is on top. The calls form a chain, each starting from the widget the one before
    // ended with; keep them in this order.
    setTabOrder(DBGrid3, DBGrid5);
    setTabOrder(DBGrid5, DBGrid6);
    setTabOrder(DBGrid6, JvDBGrid1);
    setTabOrder(JvDBGrid1, JvDBGrid2);
    for (QTableView *v : {DBGrid3, DBGrid5})
        v->installEventFilter(this);
    connect(Prima, &QPushButton::clicked, this, [this] { zv::core::reported([this] { PrimaClick(); }); });
    connect(Ultima, &QPushButton::clicked, this, [this] { zv::core::reported([this] { UltimaClick(); }); });
    connect(j4, &QPushButton::clicked, this, &QDialog::reject);
}

// Searches the data module by name at each call, so no dataset pointer is kept in the window.
DataSet &TfArataPersoana::ds(const char *name) const
{
    return zv::core::dataSet(m_dm, QString::fromLatin1(name));
}

// Gives null for a name that was not registered in the constructor.
QLabel *TfArataPersoana::text(const char *name) const
{
    return m_texts.value(QLatin1String(name));
}

// Loading here and not in the constructor makes a window that is shown again pick up the employee
// then in front.
void TfArataPersoana::showEvent(QShowEvent *event)
{
    LookDialog::showEvent(event);
    zv::core::reported([this] { IncarcaPersoana(); });
}

// Moves the cursor of `tPersonal` itself, not a copy, so after closing the table stands on the
// employee last shown here.
void TfArataPersoana::PrimaClick()
{
    ds("tPersonal").prior();
    IncarcaPersoana();
}

void TfArataPersoana::UltimaClick()
{
    ds("tPersonal").next();
    IncarcaPersoana();
}

// Can be called again at any time for another employee. The order matters: close the lists, write
// the labels, open the lists for the new id. Besides reading, it moves the cursors of
// `tSalarizare`, `tTipAct`, `tLocalitati` and `tJudete` through `locate`.
void TfArataPersoana::IncarcaPersoana()
{
    // Closed before the early return below, so that the lists don't go on showing the rows of the
    // employee before when there is no company or no current employee.
    for (const char *name : {"qManevra", "qManevra2", "qManevra3", "qPersoaneSporuri", "qPersoaneConturi"})
        ds(name).close();
    const DataSet &p = ds("tPersonal");
    // An empty `m_company` function counts as no company; calling it untested would throw
    // `std::bad_function_call`.
    const std::optional<zv::core::Company> company = m_company ? m_company() : std::nullopt;
    if (!company || !p.isActive() || p.isEmpty())
        return;
    const qlonglong id = p.fieldByName(QStringLiteral("id")).asLargeInt();
    const auto set = [this](const char *name, const QString &t) { text(name)->setText(t); };
    Label1->setText(str(p, "nume") + QLatin1Char(' ') + str(p, "initiala") + QLatin1Char(' ') + str(p, "prenume"));
    // The pay row is looked for by employee, month and year together, as one employee may have a
    // row for each month. `payRow` keeps the outcome for the salary line further down, which
    // relies on the cursor staying on the row found here.
    DataSet &salarizare = ds("tSalarizare");
    const bool payRow = salarizare.isActive()
                        && salarizare.locate(QStringLiteral("idpers;luna;anul"), {id, company->luna(), company->anul()});
    set("Label6", QStringLiteral("Sectia: ") + numeSectie(*company, p.fieldByName(QStringLiteral("idsectie")).value()));
    set("CNP", QStringLiteral("CNP: ") + str(p, "cnp"));
    set("marca", QStringLiteral("Marca: ") + str(p, "marca"));
    set("functia", QStringLiteral("Functia: ") + str(p, "functia"));
    set("Label5", QStringLiteral("Data angajarii: ") + textData(date(p, "dataangajarii")));
    set("Label2", QStringLiteral("Data plecarii: ") + textData(date(p, "dataplecarii")));
    set("Label3", QStringLiteral("Tip contract: ") + textTipContract(integer(p, "tip_contract")));
    // Without a settings row `tip` is 0, which is handled as a pay type that has no employee kind.
    // Only 1 and 3 show the line: with 2, `Label4` is set to an empty text, which also wipes what
    // the previous employee left there.
    const DataSet &parametri = ds("tParametrii");
    const int tip = parametri.isActive() && !parametri.isEmpty() ? integer(parametri, "tipsalarizare") : 0;
    set("Label4", tip == 1 || tip == 3 ? QStringLiteral("Tip salariat: ") + textTipCadru(integer(p, "tipcadru")) : QString());
    set("Label7", QStringLiteral("Casa de asigurari: ")
                      + numeCasaAsigurari(*company, p.fieldByName(QStringLiteral("idcasaasigurari")).value()));
    set("Label8", QStringLiteral("Vechime: ") + str(p, "vechime_aa") + QStringLiteral(" ani si ") + str(p, "vechime_ll")
                      + QStringLiteral(" luni."));
    // The kind of document is added only when its row is found; otherwise the line stays at `Act
    // de identitate`, without the word `tip`.
    QString act = QStringLiteral("Act de identitate");
    DataSet &tipAct = ds("tTipAct");
    if (tipAct.isActive() && tipAct.locate(QStringLiteral("id"), p.fieldByName(QStringLiteral("id_tip_act_identitate")).value()))
        act += QStringLiteral("  tip ") + str(tipAct, "tip_act_identitate_denumire");
    set("Label12", act);
    set("Label13", QStringLiteral("Serie: ") + str(p, "seriabi"));
    set("Label14", QStringLiteral("Numar: ") + str(p, "numarulbi"));
    set("Label15", QStringLiteral("Eliberat de: ") + str(p, "elibde"));
    set("Label16", QStringLiteral("la data de: ") + textData(date(p, "elibla")));
    // The optionals keep "not found" apart from "found with an empty name" for `textAdresa`. The
    // county hangs on the locality's `idjudet`, so it is searched for only once the locality is
    // found; a locality whose county is missing leaves just `judet` unset.
    std::optional<QString> localitate, judet;
    DataSet &localitati = ds("tLocalitati");
    if (localitati.isActive() && localitati.locate(QStringLiteral("id"), p.fieldByName(QStringLiteral("idlocalitate")).value())) {
        localitate = str(localitati, "nume");
        DataSet &judete = ds("tJudete");
        if (judete.isActive() && judete.locate(QStringLiteral("id"), localitati.fieldByName(QStringLiteral("idjudet")).value()))
            judet = str(judete, "nume");
    }
    // The values are given by position, so their order must match the members of `AdresaSalariat`.
    // Absent parts arrive as empty strings.
    const AdresaSalariat adresa{str(p, "strada"), str(p, "nr"),    str(p, "bloc"),   str(p, "scara"),
                                str(p, "etaj"),   str(p, "ap"),    str(p, "sector"), str(p, "codpostal")};
    set("Label18", QStringLiteral("Adresa: ") + textAdresa(adresa, localitate, judet));
    set("Label19", QStringLiteral("Carte de munca serie ") + str(p, "serie_carte") + QStringLiteral(" numar ") + str(p, "nr_carte"));
    set("Label20", QStringLiteral("Contract de munca serie ") + str(p, "serie_contract") + QStringLiteral(" numar ")
                       + str(p, "nr_contract"));
    set("Label21", QStringLiteral("ITM  numar ") + str(p, "nr_itm") + QStringLiteral(" data ") + textData(date(p, "data_itm")));
    set("Label11", QStringLiteral("Norma: ") + str(p, "orepezi") + QStringLiteral(" ore din ") + str(p, "orenormale")
                       + QStringLiteral(" ore."));
    // Three cases reach `textSalariuIncadrare`: no pay row for the month leaves the value unset, a
    // pay row with a null `tarifar` gives 0, and otherwise the stored amount is passed.
    std::optional<zv::rtl::Decimal> tarifar;
    if (payRow) {
        const zv::data::Field &f = salarizare.fieldByName(QStringLiteral("tarifar"));
        tarifar = f.isNull() ? zv::rtl::Decimal(0) : f.asDecimal();
    }
    set("Label10", textSalariuIncadrare(tarifar));
    // A missing column or a null counts as no, so `DA` needs an explicit true.
    const zv::data::Field *medie = p.findField(QStringLiteral("tarifarlamedie"));
    set("Label9", medie && !medie->isNull() && medie->asBoolean() ? QStringLiteral(" Salariul negociat la norma medie :DA")
                                                                  : QStringLiteral(" Salariul negociat la norma medie :NU"));
    // The cast gives null when the named dataset is not a `Query`. The queries are passed by
    // position: bonuses, bank accounts, dependants, sick leave, annual leave. Swapping two of them
    // would compile and fill the wrong lists.
    const auto query = [this](const char *name) { return dynamic_cast<zv::data::Query *>(&ds(name)); };
    rules::deschideListeleFisei({query("qPersoaneSporuri"), query("qPersoaneConturi"), query("qManevra2"), query("qManevra"),
                                 query("qManevra3")},
                                *company, id);
    // The day totals are computed by `totalMedicale` from the company and the employee's id, not
    // added up from the rows in the list.
    const TotalMedicale t = totalMedicale(*company, id);
    set("ll1", QStringLiteral("Total zile lucratoare - medical = ") + QString::number(t.lucratoare));
    set("ll2", QStringLiteral("Toal zile calendaristice - medial = ") + QString::number(t.calendaristice));
}

// The close button and Esc both arrive here through `reject`, which makes it the one place to
// close the detail queries. They are closed in a `reported` block of their own, before the base
// class ends the dialog.
void TfArataPersoana::done(int result)
{
    zv::core::reported([this] {
        for (const char *name : {"qManevra", "qManevra2", "qManevra3", "qPersoaneSporuri", "qPersoaneConturi"})
            ds(name).close();
    });
    LookDialog::done(result);
}

bool TfArataPersoana::eventFilter(QObject *watched, QEvent *event)
{
    // Esc is caught for the two lists that have this filter installed, before the view sees the
    // key. Returning true ends the handling there, so the key is not acted on twice.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && (watched == DBGrid3 || watched == DBGrid5)) {
        reject();
        return true;
    }
    return LookDialog::eventFilter(watched, event);
}

} // namespace zv::personnel

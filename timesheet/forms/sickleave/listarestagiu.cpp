/*
 * Holds the small month-picking dialog and the routine that prepares an employee's contribution
 * record. The routine reads the stored base months, shifts them for a continuation certificate,
 * then builds the record, fills the report and hands it to the preview. The picker and the preview
 * come in as callbacks, so the routine itself opens no window.
 */
#include "listarestagiu.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

TfSelectezaluna::TfSelectezaluna(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fSelectezaluna"));
    setWindowTitle(QStringLiteral("Luna start stagiu..."));
    setFixedSize(260, 240);
    auto *layout = new QVBoxLayout(this);
    lb = new QListWidget(this);
    lb->setObjectName(QStringLiteral("lb"));
    layout->addWidget(lb);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lb, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

bool listeazaStagiuCotizare(const zv::core::Company &company, const zv::data::DataSet &certificate,
                            const StagiuServices &services)
{
    using namespace zv::timesheet;
    const qlonglong idpers = certificate[QStringLiteral("idpers")].asLargeInt();
    // An employee without a stored base goes on with twelve zeroed slots instead of stopping.
    SickLeaveSlots months = readSickLeaveSlots(company, idpers).value_or(SickLeaveSlots{});
    if (!certificate[QStringLiteral("initial")].asBoolean()) {
        std::pair<int, int> start;
        if (const auto initial = initialCertificateMonth(company, certificate[QStringLiteral("seriei")].asString(),
                                                         certificate[QStringLiteral("numari")].asString())) {
            start = recordMonthOfInitial(initial->first, initial->second);
        } else {
            QStringList items;
            for (int j = 0; j < 3; ++j) {
                // The offset j is also the position in the list, so the index chosen below gives
                // the same month back through the same call.
                const auto [m, y] = recordMonthChosen(company.luna(), company.anul(), j);
                items << services.monthNames[m] + QLatin1Char(' ') + QString::number(y);
            }
            const std::optional<int> chosen = services.chooseMonth ? services.chooseMonth(items) : std::nullopt;
            // A missing picker, a cancelled one and an index outside 0 to 2 all end here, before
            // the report is built.
            if (!chosen || *chosen < 0 || *chosen > 2)
                return false;
            start = recordMonthChosen(company.luna(), company.anul(), *chosen);
        }
        // The shifted months replace the local copy; nothing is written back to the base row.
        months = recordSlots(months, start.first, start.second);
    }
    const ContributionRecord record = contributionRecord(company, certificate, months);
    RecordEmployee employee = recordEmployee(company, idpers);
    employee.numefirma = services.numefirma;
    TqrStagiuCotizare report;
    report.fill(employee, record, services.monthNames);
    if (services.show)
        services.show(report);
    return true;
}

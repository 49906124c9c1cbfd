/*
 * Runs one form action at a time behind a flag owned by the caller, and gives the declaration
 * forms their employer-code rule and a save that reports its own outcome.
 */
#include "salvaredeclaratie.h"

#include <somaj/somaj.h>

#include <dberror.h>
#include <messageboxes.h>
#include <pgconnection.h>

#include <QWidget>

namespace zv::declarations {

bool oActiuneOData(QWidget *form, bool &running, const std::function<bool()> &action)
{
    if (running)
        return false;
    running = true;
    form->setEnabled(false);
    // The destructor restores the form and the flag on return and on an exception alike, so `form`
    // and `running` must outlive `action`.
    struct Enable {
        QWidget *f;
        bool &running;
        ~Enable()
        {
            f->setEnabled(true);
            running = false;
        }
    } enable{form, running};
    return action();
}

QString cuiFirmei(const zv::core::Company &c)
{
    // Without an identity record the code is an empty string.
    const auto &f = c.identity();
    return f ? f->cui : QString();
}

std::function<void(zv::dbase::DbfFile &file, int record)> reguliCodAngajator(const QString &cui)
{
    // Worked out once and captured by value, so the returned rule does not depend on `cui` staying
    // alive.
    const CodAngajator code = codAngajator(cui);
    return [code](zv::dbase::DbfFile &file, int record) {
        file.setValue(record, file.fieldIndex(QStringLiteral("CF")), qlonglong(code.cf));
        file.setValue(record, file.fieldIndex(QStringLiteral("CNPA")), qlonglong(code.cnpa));
    };
}

bool salveazaSiAnunta(const QString &sabloane, const QString &dosar, const QList<FisierDeclaratie> &fisiere)
{
    try {
        salveazaDeclaratie(sabloane, dosar, fisiere);
    } catch (const zv::db::DbError &e) {
        zv::ui::showError(mesajEroareSalvare() + QLatin1Char('\n') + e.message());
        return false;
    } catch (const std::runtime_error &e) {
        zv::ui::showError(mesajEroareSalvare() + QLatin1Char('\n') + QString::fromUtf8(e.what()));
        return false;
    }
    // Reached only when the save did not throw.
    zv::ui::showMessage(mesajSalvareReusita());
    return true;
}

} // namespace zv::declarations

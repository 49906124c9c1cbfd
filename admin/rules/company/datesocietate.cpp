/*
 * Backs the company form with its two fixed choice lists and with the steps that position and save
 * its datasets. The save works on two of them: `tMonitor`, on the open company's row, and
 * `tParametrii`, on the working month's row. It reads the month typed in the first, posts both in
 * one transaction and then reopens the second on the month now in force. The caller must have
 * placed both on the right rows beforehand, since the save takes the current rows as they are.
 */
#include "datesocietate.h"

#include <define.h>

#include <dataset.h>
#include <pgconnection.h>

namespace zv::admin {

// The array size is part of the type, so a country added here needs the count changed in the
// header too.
const std::array<Country, 31> &countries()
{
    static const std::array<Country, 31> list = {{
        {"Romania - RO", "RO"}, {"Belgia - BE", "BE"}, {"Republica Ceha - CZ", "CZ"}, {"Danemarca - DK", "DK"},
        {"Germania - DE", "DE"}, {"Estonia - EE", "EE"}, {"Grecia - GR", "GR"}, {"Spania - ES", "ES"},
        {"Franta - FR", "FR"}, {"Irlanda - IE", "IE"}, {"Italia - IT", "IT"}, {"Cipru - CY", "CY"},
        {"Letonia - LV", "LV"}, {"Lituania - LT", "LT"}, {"Luxemburg - LU", "LU"}, {"Ungaria - HU", "HU"},
        {"Malta - MT", "MT"}, {"Olanda - NL", "NL"}, {"Austria - AT", "AT"}, {"Polonoa - PL", "PL"},
        {"Portugalia - PT", "PT"}, {"Slovenia - SI", "SI"}, {"Slovacia - SK", "SK"}, {"Finlanda - FI", "FI"},
        {"Suedia - SE", "SE"}, {"Marea Britanie - UK", "UK"}, {"Islanda - IS", "IS"}, {"Liechtenstein - LI", "LI"},
        {"Norvegia - NO", "NO"}, {"Elvetia - CH", "CH"}, {"Bulgaria - BG", "BG"},
    }};
    return list;
}

// The position in the list is not the code: index 5 holds code 6, so a choice has to be stored
// through `code`.
const std::array<SalaryType, 7> &salaryTypes()
{
    static const std::array<SalaryType, 7> list = {{
        {"Standard (unitati private, institutii publice- R.A., S.C., A.F., etc)", 0},
        {"Institutii de invatamant (gradinite, scoli, licee)", 1},
        {"Spitale si institutii din domeniul sanitar", 2},
        {"Institutii de invatamant universitar", 3},
        {"Alte institutii bugetare", 4},
        {"Unitati specifice", 6},
        {"Sfinte unitati", 7},
    }};
    return list;
}

bool locateOpenCompany(zv::data::DataSet &tMonitor, qlonglong id)
{
    if (!tMonitor.isActive())
        tMonitor.open();
    if (tMonitor.locate(QStringLiteral("id"), id))
        return true;
    tMonitor.refresh();
    return tMonitor.locate(QStringLiteral("id"), id);
}

void locateMonthRow(zv::data::DataSet &tParametrii, int luna, int anul)
{
    // Both columns must match; a row already there is only positioned on, with nothing written.
    if (tParametrii.locate(QStringLiteral("luna;anul"), {luna, anul}))
        return;
    tParametrii.append();
    tParametrii[QStringLiteral("luna")].setValue(luna);
    tParametrii[QStringLiteral("anul")].setValue(anul);
    tParametrii.post();
    // Reopening reads the new row back from the database and loses the position, hence the second
    // locate.
    tParametrii.close();
    tParametrii.open();
    tParametrii.locate(QStringLiteral("luna;anul"), {luna, anul});
}

// A bad date is the returned result InvalidDate, while a failed post or commit leaves as an
// exception; `luna` and `anul` change only after the commit.
CompanySave saveCompanyData(zv::data::DataSet &tMonitor, zv::data::DataSet &tParametrii, int &luna, int &anul,
                            const zv::core::Intrebari &intrebari)
{
    const int oldLuna = luna, oldAnul = anul;
    // Read as text so that an empty or non-numeric entry fails the conversion instead of passing
    // as a number.
    const QString lunaText = tMonitor[QStringLiteral("luna")].asString().trimmed();
    const QString anulText = tMonitor[QStringLiteral("anul")].asString().trimmed();
    bool okLuna = false, okAnul = false;
    const int newLuna = lunaText.toInt(&okLuna);
    const int newAnul = anulText.toInt(&okAnul);
    // The ranges are tested before the casts: a year of 67561 would otherwise wrap to 2025 as an
    // unsigned short and pass.
    if (!okLuna || !okAnul || newLuna < 1 || newLuna > 12 || newAnul < 1 || newAnul > 9999
        || !IsValidDate(1, static_cast<unsigned short>(newLuna), static_cast<unsigned short>(newAnul))) {
        intrebari.spune(QStringLiteral("Pentru a continua,\ntrebuie sa introduceti o data corecta!"));
        return CompanySave::InvalidDate;
    }
    if (tMonitor[QStringLiteral("sector")].asString().trimmed().isEmpty())
        tMonitor[QStringLiteral("sector")].setValue(0);
    const bool lunaNoua = newLuna != oldLuna || newAnul != oldAnul;
    // The month's columns the clerk changed (the salary type, ...) are the company's: a new
    // working month chosen in the same save takes them too.
    QList<QPair<QString, QVariant>> schimbate;
    // Gathered before the posts, which end the edit state this test depends on. With no month edit
    // pending the list stays empty, and a missing row for the new month is made by the last
    // locateMonthRow instead.
    if (lunaNoua && (tParametrii.state() == zv::data::DataSetState::Edit ||
                     tParametrii.state() == zv::data::DataSetState::Insert))
        for (int i = 0; i < tParametrii.fieldCount(); ++i) {
            const zv::data::Field &f = tParametrii.field(i);
            const QString nume = f.fieldName();
            // These columns identify the row; copied, they would turn the new month's row back
            // into the old one.
            if (nume == QLatin1String("id") || nume == QLatin1String("luna") || nume == QLatin1String("anul"))
                continue;
            // An inserted row has no earlier values to compare with, so whatever is filled in
            // counts as changed; in an edited row a value cleared to null counts too.
            if (tParametrii.state() == zv::data::DataSetState::Insert ? !f.value().isNull() : f.value() != f.oldValue())
                schimbate.append({nume, f.value()});
        }
    {
        // A row posted and then rolled back with the other's refusal is shown again as typed.
        const zv::data::DataSet::TypedEdit company = tMonitor.typedEdit();
        const zv::data::DataSet::TypedEdit month = tParametrii.typedEdit();
        const bool newMonth = tParametrii.state() == zv::data::DataSetState::Insert;
        bool companyPosted = false, monthPosted = false, reopened = false;
        try {
            zv::db::PgConnection *db = tMonitor.connection();
            zv::db::Transaction tx(*db);
            if (tMonitor.state() != zv::data::DataSetState::Browse) {
                tMonitor.post();
                companyPosted = true;
            }
            if (tParametrii.state() == zv::data::DataSetState::Edit || newMonth) {
                tParametrii.post();
                monthPosted = true;
            }
            if (!schimbate.isEmpty()) {
                // the new working month's row, made when missing, with the same columns
                reopened = true;
                tParametrii.close();
                tParametrii.open();
                // A row appended here is posted inside the open transaction, so it is undone with
                // the rest on failure.
                locateMonthRow(tParametrii, newLuna, newAnul);
                tParametrii.edit();
                // The old month got these values from the post above. Changing the salary type
                // from 0 to 2 while moving from 3/2024 to 4/2024 thus stores 2 in both months.
                for (const auto &[nume, valoare] : schimbate)
                    tParametrii[nume].setValue(valoare);
                tParametrii.post();
            }
            tx.commit();
        } catch (...) {
            // The flag is set only once the post has returned; a post that throws leaves it false,
            // and the row is not retyped.
            if (companyPosted)
                tMonitor.retype(company);
            if (monthPosted && !newMonth && !reopened)
                tParametrii.retype(month);
            throw;
        }
    }
    tParametrii.close();
    tParametrii.open();
    luna = newLuna;
    anul = newAnul;
    locateMonthRow(tParametrii, luna, anul);
    return lunaNoua ? CompanySave::MonthChanged : CompanySave::Saved;
}

} // namespace zv::admin

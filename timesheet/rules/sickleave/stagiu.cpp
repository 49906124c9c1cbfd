/*
 * Builds the data of a certificate's contribution record. `contributionRecord` takes the printed
 * lines from `certificateLines`, then adds the given months and the average that
 * `dailyAverageOver` computes from them. `certificateLines` works on the data set's current values
 * and goes to the database only for a continuation, to find when the initial certificate ended.
 * `recordEmployee` and `initialCertificateMonth` are separate lookups that the record itself does
 * not call.
 */
#include "stagiu.h"

#include "concedii.h"

#include <pgconnection.h>

#include <QDate>

namespace zv::timesheet {

// Codes are compared as two-character text after trimming, so " 01 " matches but "1" does not and
// falls through to the empty result.
CodeText contributionCodeText(const QString &cod, bool cu80)
{
    // Parsed from text so that fractions such as 0.85 stay exact instead of passing through a
    // binary double.
    const Decimal p75 = Decimal::fromString(u"0.75"), p80 = Decimal::fromString(u"0.8"), p85 = Decimal::fromString(u"0.85"),
                  p25 = Decimal::fromString(u"0.25"), p100 = Decimal(1);
    // Picks the printed prefix and the numeric rate together so they cannot disagree: code "03"
    // gives "80% Accident de munca" with 0.8 when `cu80` is set, otherwise "100% Accident de
    // munca" with 1.
    auto pct = [&](const char *with80, const char *with100, const char *suffix) {
        return cu80 ? CodeText{QString::fromLatin1(with80) + QLatin1String(suffix), p80}
                    : CodeText{QString::fromLatin1(with100) + QLatin1String(suffix), p100};
    };
    const QString c = cod.trimmed();
    if (c == QLatin1String("01")) return {QStringLiteral("75% Boala obisnuita"), p75};
    if (c == QLatin1String("02")) return pct("80% ", "100% ", "Accident in timpul deplasarii la/de la locul de munca");
    if (c == QLatin1String("03")) return pct("80% ", "100% ", "Accident de munca");
    if (c == QLatin1String("04")) return pct("80% ", "100% ", "Boala profesionala");
    if (c == QLatin1String("05")) return {QStringLiteral("100% Boala infectocontagioasa din grupa A"), p100};
    if (c == QLatin1String("06")) return {QStringLiteral("100% Urgenta medico-chirurgicala"), p100};
    if (c == QLatin1String("07")) return {QStringLiteral("75% Carantina"), p75};
    if (c == QLatin1String("08")) return {QStringLiteral("85% Sarcina si lauzie"), p85};
    if (c == QLatin1String("09"))
        return {QStringLiteral("85% Ingrijire copil bolnav in varsta de pana la 7 ani sau copil cu handicap pentru afectiuni "
                               "intercurente,pana la implinirea varstei de 18 ani "),
                p85};
    if (c == QLatin1String("10")) return {QStringLiteral("Reducerea cu 1/4 a duratei normale de lucru"), p25};
    if (c == QLatin1String("11")) return {QStringLiteral("Trecerea temporara in alta munca"), p25};
    if (c == QLatin1String("12")) return {QStringLiteral("100% Tuberculoza"), p100};
    if (c == QLatin1String("13")) return {QStringLiteral("75% Boala cardiovasculara"), p75};
    if (c == QLatin1String("14")) return {QStringLiteral("100% Neoplazii,SIDA"), p100};
    if (c == QLatin1String("15")) return {QStringLiteral("75% Risc maternal"), p75};
    return {};
}

std::optional<std::pair<int, int>> initialCertificateMonth(const zv::core::Company &company, const QString &seriei,
                                                            const QString &numari)
{
    // When several rows share the series and number, the one with the lowest id decides.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select luna, anul from %1 where numar = $1 and serie = $2 order by id limit 1")
            .arg(company.table(QStringLiteral("concediimedicale"))),
        {numari.trimmed(), seriei.trimmed()});
    if (r.rowCount() == 0)
        return std::nullopt;
    return std::pair{r.value(0, 0).toInt(), r.value(0, 1).toInt()};
}

ContributionRecord certificateLines(const zv::core::Company &company, const zv::data::DataSet &c)
{
    ContributionRecord r;
    auto i = [&](const char *f) { return c[QLatin1String(f)].asInteger(); };
    QString kind = QStringLiteral("initial");
    // A continuation carries the series and number of its initial certificate in `seriei` and
    // `numari`; the end date of that stored row completes the wording. If no row matches, the text
    // stops after "de la data de".
    if (!c[QStringLiteral("initial")].asBoolean()) {
        const QVariant end = company.db().scalar(
            QStringLiteral("select to_char(panala, 'DD.MM.YYYY') from %1 where trim(serie) = $1 and trim(numar) = $2 order by id limit 1")
                .arg(company.table(QStringLiteral("concediimedicale"))),
            {c[QStringLiteral("seriei")].asString().trimmed(), c[QStringLiteral("numari")].asString().trimmed()});
        kind = QStringLiteral("in continuare de la data de ") + end.toString();
    }
    // The three texts go into one `arg` call, so a percent sign inside a series or number is not
    // taken for a marker.
    r.tip = QStringLiteral("Certificat %1  numar %2 %3").arg(c[QStringLiteral("serie")].asString(), c[QStringLiteral("numar")].asString(), kind);
    const QDate from = c[QStringLiteral("dela")].asDate(), to = c[QStringLiteral("panala")].asDate();
    // Both ends count, hence the added day: 3 to 7 March is 4 + 1 = 5 days. A missing date gives
    // 0.
    const qint64 calendar = from.isValid() && to.isValid() ? from.daysTo(to) + 1 : 0;
    // Ordinary and work-accident days are added together for each payer here; the fields below
    // keep the four counts apart.
    r.zile = QStringLiteral("%1 zile calendaristice din care %2 zile lucratoare suportate de unitate %3 zile lucratoare "
                            "suportate din fondul de CM")
                 .arg(calendar)
                 .arg(i("zilecmu") + i("zilecmru"))
                 .arg(i("zilecma") + i("zilecmr"));
    const CodeText code = contributionCodeText(c[QStringLiteral("cod")].asString(), c[QStringLiteral("cu80")].asBoolean());
    r.cod = code.text;
    r.procent = code.procent;
    r.unitate = i("zilecmu");
    r.bfunas = i("zilecma");
    r.accUnitate = i("zilecmru");
    r.accFond = i("zilecmr");
    r.sumaUnitate = c[QStringLiteral("sumacmu")].asLargeInt();
    r.sumaBfunas = c[QStringLiteral("sumacma")].asLargeInt();
    r.sumaAccUnitate = c[QStringLiteral("sumacmru")].asLargeInt();
    r.sumaAccFond = c[QStringLiteral("sumacmr")].asLargeInt();
    return r;
}

// The year comes from the company's current period, so it is set even when the employee is not
// found and the other fields stay empty. `numefirma` is not filled here.
RecordEmployee recordEmployee(const zv::core::Company &company, qlonglong idpers)
{
    RecordEmployee e;
    e.anul = company.anul();
    // The left join keeps an employee whose section is missing; an inner join would lose the name
    // and hire date as well.
    const zv::db::PgResult r = company.db().exec(
        QStringLiteral("select p.nume, p.prenume, p.marca, to_char(p.dataangajarii, 'DD.MM.YYYY'), s.denumire from %1 p "
                       "left join %2 s on s.id = p.idsectie where p.id = $1")
            .arg(company.table(QStringLiteral("personal")), company.table(QStringLiteral("sectii"))),
        {idpers});
    if (r.rowCount() > 0) {
        e.nume = r.text(0, 0);
        e.prenume = r.text(0, 1);
        e.marca = r.text(0, 2);
        e.dataangajarii = r.text(0, 3);
        e.sectie = r.text(0, 4);
    }
    return e;
}

ContributionRecord contributionRecord(const zv::core::Company &company, const zv::data::DataSet &certificate,
                                      const SickLeaveSlots &months)
{
    ContributionRecord r = certificateLines(company, certificate);
    r.months = months;
    // The average is taken over the same `months` that the record prints, so the two agree even
    // when they differ from the stored slots.
    r.average = dailyAverageOver(company, certificate[QStringLiteral("idpers")].asLargeInt(), months);
    return r;
}

} // namespace zv::timesheet

#pragma once

// The opening of a company's next month: the closing month's results stored in its pay rows and
// the calculation bases rolled forward, the company moved to the new month with its parameters,
// the seniority advanced, the new month's pay rows, bonuses, kept deductions, social-aid rows,
// bank accounts and contract holders' rows made, the declaration work tables emptied and the
// calculation percentages of update.xml applied.
//
// Everything runs in one transaction on the company's connection, committed at the end: a
// failure leaves the company in its closing month as it was. The company's row is locked first,
// so a second opening of the same month (another workstation, a stale screen) is refused.

#include <inchidereluna.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

namespace zv::db {
class PgConnection;
}

namespace zv::monthend {

/// The program options the opening reads.
struct OptiuniDeschidere {
    bool initializarePontaj = false;
    bool tolvina = false;
    /// The list-sorting option: the order in which the pay results are read.
    int sortareListe = 0;
    /// The closing month's sheet computed on a further connection while the opening writes the
    /// rest (false: on the opening's own, as it is when that connection cannot be had).
    bool foaieAlaturi = true;
};

/// Where the opening has got to, for the dialog's label and bar.
enum class Etapa { Pasul1, Pasul2, Pasul3 };

struct ProgresDeschidere {
    std::function<void(Etapa)> etapa;
    std::function<void(int maxim)> maxim;
    std::function<void(int pozitie)> pozitie;
};

/// The opening was refused before it changed anything; what() is the message for the user.
struct DeschidereRefuzata : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct RezultatDeschidere {
    Luna noua;
    /// The new month's working days.
    int zileLucratoare = 21;
    /// Those who left before the new month and are still in a section of an active type, as
    /// "NAME (plecat la dd.mm.yyyy, sectia S)": they got no hours, no seniority; the clerk moves them to a
    /// section of the passive type.
    QStringList plecatiInSectiiActive;
    /// The message of a failed percentages update (empty when it ran or had nothing to run).
    QString eroareProcente;
    /// Whether the closing month's sheet was computed beside the opening, on a further connection.
    bool foaieAlaturi = false;
};

/// The company of `idFirma` (schema `schema`, without the dot) moves from `inchisa` to the next
/// month. `updateXml`: the program's update.xml, whose percentages block runs on the company in a
/// savepoint. Throws DeschidereRefuzata (nothing changed: the company is being opened elsewhere,
/// its month is no longer `inchisa`, employees without hours per day, an unknown second schema)
/// or zv::db::DbError (rolled back).
RezultatDeschidere deschideLuna(zv::db::PgConnection &db, qint64 idFirma, const QString &schema, Luna inchisa,
                                const OptiuniDeschidere &optiuni, const QString &updateXml,
                                const ProgresDeschidere &progres = {});

/// Whether the company of `idFirma` is still in `inchisa`, read without a lock, so that a
/// workstation whose month is stale is refused before anything (its backup) runs. Throws
/// DeschidereRefuzata with the message of deschideLuna otherwise.
void verificaLunaFirmei(zv::db::PgConnection &db, qint64 idFirma, const QString &schema, Luna inchisa);

/// The statements of the `sql/postgresql/params` element of `updateXml` with ":schema" replaced by
/// `schema`, run in a savepoint (or a transaction of their own). Returns "" when they ran or there
/// was nothing to run, else the message for the user.
QString aplicaProcente(zv::db::PgConnection &db, const QString &schema, const QString &updateXml);

/// The message naming those who left and are still in active sections (RezultatDeschidere).
QString mesajPlecatiInSectiiActive(const QStringList &plecati);

/// The message shown when the percentages could not be applied.
QString mesajEroareProcente();

} // namespace zv::monthend

#pragma once

// The outside time-clock software's database (an Access file, table `risultati`) as the
// time-clock variant reaches it: the path from app.ini, the connection string the settings give,
// and a small source interface (open a file, the distinct sites, one badge's rows between two
// dates) that the imports read through.

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class IniFile;

namespace zv::imports {

/// The time-clock database's path: app.ini's Configurari/Risultati, "Prezenta.mdb" by default,
/// unchanged.
QString CaleRisultati(const IniFile &appIni);
/// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<path>;Persist Security Info=False".
QString SirConectarePrezenta(const QString &path);
/// The path named by a connection string of SirConectarePrezenta (empty for another text).
QString CaleDinSirConectare(const QString &connectionString);

/// One row of `risultati`: its columns by name (lower case), as text.
using RandPontaj = QMap<QString, QString>;

class SursaPontaj {
public:
    virtual ~SursaPontaj() = default;
    /// Opens the file; false when it is missing or is no Access database.
    virtual bool deschide(const QString &path) = 0;
    virtual bool deschisa() const = 0;
    virtual void inchide() = 0;
    /// The distinct `sedeappa` values of `risultati`.
    virtual QStringList sedii() = 0;
    /// The rows of `risultati` whose `codicemecca` is `badge` and whose `DATA` lies between
    /// `from` and `to`, both included (filtered here: the engine's SQL lacks the date functions).
    virtual QList<RandPontaj> randuri(const QString &badge, const QDate &from, const QDate &to) = 0;
};

/// The source over mdbtools' library.
std::unique_ptr<SursaPontaj> sursaMdb();

/// The connection of the time-clock variant: the string the settings give and the source it
/// opens. Connect points the string at app.ini's path and opens the source; an open source is
/// kept as it is (the new string counts from the next opening). A failure shows "Conectarea a
/// esuat!" through `showMessage` and leaves the source closed.
struct ConexiunePontaj {
    QString sirConectare;
    std::unique_ptr<SursaPontaj> sursa;
    void ConecteazaPrezenta(const QString &appIniPath, const std::function<void(const QString &)> &showMessage);
};

} // namespace zv::imports

#pragma once

// The program options in their three stores: the installation's `app.ini` (section
// "Configurari"), the working month's `parametri` row and the settings document's
// `aplicatie/descarcActualizarile`. One table names every option's control, store, key or
// column and value rule; loading and saving walk it.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class Tdm;

namespace zv::data {
class DataSet;
}

namespace zv::db {
class PgConnection;
}

namespace zv::admin {

enum class Magazie { AppIni, Parametri };
enum class Control {
    Bifa,  ///< check box: 1 checked, 0 not
    Grup,  ///< radio group: the chosen item's index
    Lista, ///< combo box: the chosen item's index (-1 none)
    DaNu,  ///< "Da"/"Nu" list over a true/false column: 0 is "Da" (true)
};

struct Optiune {
    const char *name;    ///< the control
    const char *caption;
    Magazie store;
    const char *key;     ///< app.ini key or parametri column
    Control control;
    int implicit = 0;    ///< app.ini: shown when the key is absent
    QStringList items = {};
    bool Tdm::*member = nullptr; ///< the data module's copy of a check box of app.ini
};

/// Every option of the form, in the order the form loads them.
const QList<Optiune> &optiuniConfigurari();

/// The state of the form's controls, by control name; plus the download box, the limit text
/// and the chosen accounting schema.
struct ValoriConfigurari {
    QHash<QString, int> valori;
    bool descarcaActualizari = false;
    QString limitaImpozitTichete;
    /// The accounting schema's name; empty: none chosen (the key is left as it was).
    QString schemaContabilitate;
};

/// The `app.ini` value of an on/off option: on only for the exact text "1".
bool optiuneActiva(const QString &text);

/// Reads every option: `parametri` is positioned on the working month's row.
ValoriConfigurari citesteConfigurari(Tdm &dm, const zv::data::DataSet &parametri);
/// The `app.ini` text of the 13th-salary choice: "0", "1", "2" for the first three items and
/// "3" for anything else.
QString textDud13(int index);

/// The names of the accounting schemas ("public.scheme_contabilitate"), in their order; throws
/// the connection's error when the table cannot be read.
QStringList schemeContabilitate(zv::db::PgConnection &db);

/// Saves what the form shows: the `app.ini` keys, the `dm` members, the settings document's
/// attribute, the personnel sort and the options of the `parametri` row in edit (not posted).
/// `limitaresporuri` is false for salary type 1.
void scrieConfigurari(Tdm &dm, zv::data::DataSet &parametri, const ValoriConfigurari &v);

namespace rules {

/// The consolidation folders (`tDirectoare`) read again when they are open.
void redeschideDirectoare(Tdm &dm);

} // namespace rules

} // namespace zv::admin

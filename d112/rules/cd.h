#pragma once

// Writing the declaration's PDF form to a disc. The burner is a program of this platform named in
// the settings (section [D112] of app.ini: InscriptorCd, the absolute path, /usr/bin/xorriso by
// default; DispozitivCd, the writing device, /dev/sr0 by default), started by its path with an
// argument list, never through a shell.

#include <QString>
#include <QStringList>

namespace zv::d112 {

struct ConfigCd {
    QString inscriptor; ///< absolute path of the burner; empty: none configured
    QString dispozitiv;
    /// Section [D112] of app.ini.
    static ConfigCd citeste(const QString &appIni);
};

/// The burner's arguments that write `fisier` (a full path) to the root of the disc in
/// `dispozitiv`, close the disc and eject it.
QStringList argumenteCd(const QString &dispozitiv, const QString &fisier);

/// The PDF twin of the declaration: d112_<CUI>_<yyyy>_<mm>.pdf in `dosar`.
QString fisierPdf(const QString &dosar, const QString &cui, int anul, int luna);

/// Writes the file to disc and waits; the message to show: the PDF or the burner missing, success
/// or failure.
QString scrieCd(const ConfigCd &config, const QString &fisier);

} // namespace zv::d112

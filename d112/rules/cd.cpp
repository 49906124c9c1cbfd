/*
 * Burns the declaration's PDF to a disc through an external program: scrieCd checks the file and
 * then the burner named in the settings, runs the program with an argument list, and turns each
 * outcome into a text for the user.
 */
#include "cd.h"

#include "validare.h"

#include <inifile.h>
#include <selkarnredirect.h>

#include <QDir>
#include <QFileInfo>

namespace zv::d112 {

ConfigCd ConfigCd::citeste(const QString &appIni)
{
    IniFile ini(appIni);
    ConfigCd c;
    c.inscriptor = ini.readString(QStringLiteral("D112"), QStringLiteral("InscriptorCd"), QStringLiteral("/usr/bin/xorriso"))
                       .trimmed();
    c.dispozitiv = ini.readString(QStringLiteral("D112"), QStringLiteral("DispozitivCd"), QStringLiteral("/dev/sr0")).trimmed();
    return c;
}

// The -map option takes two paths, the file here and its place on the disc, so
// /date/d112_1_2012_07.pdf is written as /d112_1_2012_07.pdf. Each argument is its own list entry,
// so blanks in a path need no quoting.
QStringList argumenteCd(const QString &dispozitiv, const QString &fisier)
{
    return {QStringLiteral("-outdev"), dispozitiv,
            QStringLiteral("-blank"),  QStringLiteral("as_needed"),
            QStringLiteral("-map"),    fisier,
            QLatin1Char('/') + QFileInfo(fisier).fileName(),
            QStringLiteral("-close"),  QStringLiteral("on"),
            QStringLiteral("-commit"), QStringLiteral("-eject"),
            QStringLiteral("all")};
}

QString fisierPdf(const QString &dosar, const QString &cui, int anul, int luna)
{
    return QDir(dosar).filePath(numeFisierDeclaratie(cui, anul, luna, "pdf"));
}

QString scrieCd(const ConfigCd &config, const QString &fisier)
{
    if (!QFileInfo(fisier).isFile())
        return QStringLiteral("Fisierul PDF al declaratiei (%1) nu exista: generati-l mai intai cu aplicatia "
                              "autoritatii, apoi inscriptionati CD-ul.")
            .arg(QDir::toNativeSeparators(fisier));
    // The path must be absolute before it is tested, so a bare name is refused and not looked up
    // relative to the current folder.
    if (config.inscriptor.isEmpty() || !QDir::isAbsolutePath(config.inscriptor) ||
        !QFileInfo(config.inscriptor).isExecutable())
        return QStringLiteral("Pentru a putea inscriptiona CD-ul trebuie sa aveti instalat xorriso.");
    // Only exit code 0 counts as success.
    const bool ok = zv::core::TSelkarnRedirect::run(config.inscriptor, argumenteCd(config.dispozitiv, fisier)) == 0;
    return ok ? QStringLiteral("Salvarea efectuata cu succes!") : QStringLiteral("Salvarea nu a putut fi efectuata!");
}

} // namespace zv::d112

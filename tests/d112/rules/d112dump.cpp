// d112dump: the month's single declaration of a company, written as the window saves it, for
// checking outside the program. It connects with libpq's usual environment (PGHOST, PGPORT,
// PGUSER, PGPASSWORD, PGDATABASE), opens the company as the program does (its schema steps and the
// month's percentages) and runs the same generation, with no dialog and no validation.
//
//     d112dump --schema zovirav0001 --luna 3 --anul 2011 --out FILE [--declarant "NUME;PRENUME;FUNCTIE"]
//
// Exits 0 when the file is written, 1 with the run's message when the run stops, 2 on bad
// arguments or a failed connection.
#include <declaratie.h>

#include <company.h>
#include <dberror.h>
#include <pgconnection.h>
#include <pgresult.h>
#include <schemasteps.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

void eroare(const QString &text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }

QString env(const char *nume, const char *implicit = "")
{
    const QByteArray v = qgetenv(nume);
    return v.isEmpty() ? QString::fromLatin1(implicit) : QString::fromLocal8Bit(v);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Declaratia 112 a unei firme, scrisa ca la salvare."));
    p.addHelpOption();
    const QCommandLineOption schema(QStringLiteral("schema"), QStringLiteral("Schema firmei."), QStringLiteral("schema"));
    const QCommandLineOption luna(QStringLiteral("luna"), QStringLiteral("Luna (1-12)."), QStringLiteral("luna"));
    const QCommandLineOption anul(QStringLiteral("anul"), QStringLiteral("Anul."), QStringLiteral("anul"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Fisierul scris."), QStringLiteral("fisier"));
    const QCommandLineOption declarant(QStringLiteral("declarant"),
                                       QStringLiteral("NUME;PRENUME;FUNCTIE, cand firma nu are semnatar."),
                                       QStringLiteral("declarant"));
    p.addOptions({schema, luna, anul, out, declarant});
    p.process(app);
    bool okLuna = false, okAn = false;
    const int l = p.value(luna).toInt(&okLuna), a = p.value(anul).toInt(&okAn);
    if (!p.isSet(schema) || !p.isSet(out) || !okLuna || !okAn || l < 1 || l > 12) {
        eroare(QStringLiteral("Folosire: d112dump --schema zovirav0001 --luna 3 --anul 2011 --out FISIER "
                              "[--declarant \"NUME;PRENUME;FUNCTIE\"]"));
        return 2;
    }
    std::optional<zv::d112::Declarant> semnatar;
    if (p.isSet(declarant)) {
        const QStringList d = p.value(declarant).split(QLatin1Char(';'));
        if (d.size() != 3) {
            eroare(QStringLiteral("--declarant cere NUME;PRENUME;FUNCTIE."));
            return 2;
        }
        semnatar = zv::d112::Declarant{d[0].trimmed(), d[1].trimmed(), d[2].trimmed()};
    }
    zv::db::ConnectionSettings s;
    s.host = env("PGHOST", "127.0.0.1");
    s.port = env("PGPORT", "5432").toInt();
    s.user = env("PGUSER");
    s.password = env("PGPASSWORD");
    s.database = env("PGDATABASE", "norvale");
    zv::db::PgConnection db;
    if (!db.open(s)) {
        eroare(db.lastError());
        return 2;
    }
    try {
        const QString nume = p.value(schema).trimmed();
        const auto f = db.exec(QStringLiteral("select id, coalesce(versiune_major, 0), coalesce(versiune_minor, 0) from "
                                              "public.scheme_zovirav where nume = $1"),
                               {nume});
        if (f.rowCount() != 1) {
            eroare(QStringLiteral("Schema \"%1\" nu este a unei firme din program.").arg(nume));
            return 1;
        }
        const qint64 id = f.text(0, 0).toLongLong();
        zv::core::checkedSchemaName(id, nume);
        // the company opening: the schema brought to the program's version, the month's percentages
        zv::schema::applySteps(db, nume, {f.text(0, 1).toInt(), f.text(0, 2).toInt()});
        zv::schema::applyParams(db, nume);
        zv::d112::CerereRun c;
        c.schema = nume;
        c.idFirma = id;
        c.luna = l;
        c.anul = a;
        c.sablon = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Data/DecUnica.xml"));
        if (!QFileInfo::exists(c.sablon))
            c.sablon = QStringLiteral(D112_SABLON);
        c.declarantImplicit = semnatar;
        const zv::d112::RezultatRun r = zv::d112::genereazaDeclaratia(db, c);
        for (const QString &avertisment : r.avertismente)
            eroare(avertisment);
        r.document.save(p.value(out));
    } catch (const zv::d112::RunOprit &e) {
        eroare(e.mesaj());
        return 1;
    } catch (const zv::db::DbError &e) {
        eroare(e.message());
        return 1;
    } catch (const std::exception &e) {
        eroare(QString::fromUtf8(e.what()));
        return 1;
    }
    return 0;
}

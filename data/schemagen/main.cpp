// schemagen: assembles the shipped update.xml from the script files of data/update and the
// versioned company-schema steps of data/schema, and embeds the same texts in the library
// zv_schemasteps, so that the program's file and the tests run exactly the same SQL.
//
//   schemagen <update.xml> <steps.cpp> <program major> <program minor> <update dir> <step files...>
//   schemagen --current <steps dir> <current dir>
//
// The second form writes data/schema/current: each function, view and trigger of the company
// schema as the last step defines it, one file per name (currenttexts.h); the build's target
// `schema_current` runs it on the checkout, the test data.SchemaCurrent fails while the folder
// is out of date.
//
// A step file is named MMMM.NNNN-label.sql (major, minor, label); the label becomes the step's
// `text` attribute (at most 25 characters, the width of versiune_text). A first line of the form
// "-- mesaj: <text>" becomes the step's optional message.

#include "currenttexts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstdio>

namespace {

struct Step {
    int major = 0;
    int minor = 0;
    QString text;
    QString message;
    QString sql;
    QString file;
};

[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "schemagen: %s\n", qPrintable(message));
    std::exit(1);
}

QString readText(const QString &path, bool mayBeMissing = false)
{
    QFile f(path);
    if (!f.exists() && mayBeMissing)
        return {};
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

Step readStep(const QString &path)
{
    static const QRegularExpression name(QStringLiteral("^(\\d{4})\\.(\\d{4})-([A-Za-z0-9_.-]+)\\.sql$"));
    const QString base = QFileInfo(path).fileName();
    const auto m = name.match(base);
    if (!m.hasMatch())
        fail(QStringLiteral("step file %1 is not named MMMM.NNNN-label.sql").arg(base));
    Step s;
    s.major = m.captured(1).toInt();
    s.minor = m.captured(2).toInt();
    s.text = m.captured(3);
    if (s.text.size() > 25)
        fail(QStringLiteral("label of %1 is longer than 25 characters").arg(base));
    s.file = base;
    s.sql = readText(path);
    static const QRegularExpression mesaj(QStringLiteral("^--\\s*mesaj:\\s*(.*)$"));
    const auto mm = mesaj.match(s.sql.section(QLatin1Char('\n'), 0, 0).trimmed());
    if (mm.hasMatch())
        s.message = mm.captured(1).trimmed();
    if (s.sql.trimmed().isEmpty())
        fail(QStringLiteral("step %1 is empty").arg(base));
    return s;
}

// A C++ string literal of the UTF-8 bytes of `text`, split over lines.
QByteArray literal(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    QByteArray out = "\"";
    int column = 0;
    for (unsigned char c : bytes) {
        if (c == '\\') out += "\\\\";
        else if (c == '"') out += "\\\"";
        else if (c == '\n') { out += "\\n\"\n    \""; column = 0; continue; }
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else if (c == '?') out += "\\?";   // no trigraphs
        else if (c < 0x20 || c >= 0x7f) out += QByteArray("\\") + QByteArray::number(c, 8).rightJustified(3, '0');
        else out += char(c);
        if (++column > 200) { out += "\"\n    \""; column = 0; }
    }
    out += "\"";
    return out;
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == data)
        return; // unchanged: keep the timestamp
    old.close();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
        fail(QStringLiteral("cannot write %1").arg(path));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--current")) {
        const auto current = zv::schema::currentTexts(zv::schema::readSteps(args[2]));
        if (!current.errors.isEmpty())
            fail(current.errors.join(QLatin1Char('\n')));
        QString error;
        if (!zv::schema::writeFolder(current.files(), args[3], &error))
            fail(error);
        std::printf("schemagen: %d objects in %s\n", int(current.files().size()), qPrintable(args[3]));
        return 0;
    }
    if (args.size() < 6)
        fail(QStringLiteral("usage: schemagen <update.xml> <steps.cpp> <major> <minor> <update dir> <steps...>"));
    const QString xmlPath = args[1], cppPath = args[2], updateDir = args[5];
    const int programMajor = args[3].toInt(), programMinor = args[4].toInt();

    QList<Step> steps;
    for (int i = 6; i < args.size(); ++i)
        steps.append(readStep(args[i]));
    std::sort(steps.begin(), steps.end(), [](const Step &a, const Step &b) {
        return a.major != b.major ? a.major < b.major : a.minor < b.minor;
    });
    for (int i = 1; i < steps.size(); ++i)
        if (steps[i].major == steps[i - 1].major && steps[i].minor == steps[i - 1].minor)
            fail(QStringLiteral("steps %1 and %2 have the same version").arg(steps[i - 1].file, steps[i].file));
    if (!steps.isEmpty()) {
        const Step &last = steps.last();
        if (last.major > programMajor || (last.major == programMajor && last.minor > programMinor))
            fail(QStringLiteral("step %1 is newer than the program's version %2.%3: raise the project "
                                "VERSION in CMakeLists.txt to at least %4.%5")
                     .arg(last.file).arg(programMajor).arg(programMinor).arg(last.major).arg(last.minor));
    }

    const QStringList scripts = {QStringLiteral("principal"), QStringLiteral("principal_1"),
                                 QStringLiteral("principal_2")};
    const QString params = readText(updateDir + QStringLiteral("/params.sql"), true);
    const QString scoli = readText(updateDir + QStringLiteral("/scoli.sql"), true);

    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeComment(QStringLiteral(" Generated by the build from data/update and data/schema; do not edit. "));
    w.writeStartElement(QStringLiteral("zovirav"));
    w.writeStartElement(QStringLiteral("sql"));
    w.writeStartElement(QStringLiteral("postgresql"));
    for (const QString &s : scripts) {
        w.writeStartElement(s);
        w.writeCDATA(readText(updateDir + QLatin1Char('/') + s + QStringLiteral(".sql"), true));
        w.writeEndElement();
    }
    w.writeStartElement(QStringLiteral("inscheme"));
    for (const Step &s : steps) {
        w.writeStartElement(QStringLiteral("pas"));
        w.writeAttribute(QStringLiteral("major"), QString::number(s.major));
        w.writeAttribute(QStringLiteral("minor"), QString::number(s.minor));
        w.writeAttribute(QStringLiteral("text"), s.text);
        if (!s.message.isEmpty())
            w.writeAttribute(QStringLiteral("mesaj"), s.message);
        w.writeCDATA(s.sql);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("params"));
    w.writeCDATA(params);
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("scoli"));
    w.writeCDATA(scoli);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    writeFile(xmlPath, xml);

    QByteArray cpp = "// Generated by schemagen from data/schema and data/update; do not edit.\n"
                     "#include \"schemasteps.h\"\n\nnamespace zv::schema::detail {\n\n"
                     "const EmbeddedStep embeddedSteps[] = {\n";
    for (const Step &s : steps)
        cpp += "  {" + QByteArray::number(s.major) + ", " + QByteArray::number(s.minor) + ", " + literal(s.text) +
               ", " + literal(s.message) + ",\n    " + literal(s.sql) + "},\n";
    cpp += "  {0, 0, nullptr, nullptr, nullptr}\n};\n\n";
    cpp += "const char *const embeddedParams =\n    " + literal(params) + ";\n\n";
    cpp += "} // namespace zv::schema::detail\n";
    writeFile(cppPath, cpp);
    return 0;
}

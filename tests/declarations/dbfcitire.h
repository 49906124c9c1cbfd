#pragma once

// A dBase file as python3-dbfread reads it (it shares no code with our dBase layer): the
// field names in their order and each record as "FIELD=value" texts joined by "|"; and
// python3-dbf, which writes the fixtures of other companies' files.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

struct DbfCitit {
    QStringList campuri;
    QStringList inregistrari;
};

inline DbfCitit citesteDbf(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import dbfread, json, sys, datetime\n"
                            "t = dbfread.DBF(sys.argv[1], char_decode_errors='strict')\n"
                            "def s(v):\n"
                            "    if v is None: return ''\n"
                            "    if isinstance(v, datetime.date): return v.strftime('%d.%m.%Y')\n"
                            "    if isinstance(v, float) and v == int(v): return str(int(v))\n"
                            "    return str(v)\n"
                            "print(json.dumps({'campuri': [f.name for f in t.fields],"
                            " 'inregistrari': ['|'.join(k + '=' + s(v) for k, v in r.items()) for r in t]}))"),
             path});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    DbfCitit r;
    for (const QJsonValue &v : o[QStringLiteral("campuri")].toArray())
        r.campuri << v.toString();
    for (const QJsonValue &v : o[QStringLiteral("inregistrari")].toArray())
        r.inregistrari << v.toString();
    return r;
}

/// Writes a dBase file with python3-dbf: `campuri` its layout ("NAME C(10); VAL N(10,0)"), `rows`
/// python tuples, one a line.
inline void scrieDbf(const QString &path, const QString &campuri, const QStringList &rows)
{
    QProcess p;
    QStringList args{QStringLiteral("-c"),
                     QStringLiteral("import dbf, sys, datetime\n"
                            "t = dbf.Table(sys.argv[1], sys.argv[2], dbf_type='db3', codepage='cp1250')\n"
                            "t.open(dbf.READ_WRITE)\n"
                            "for line in sys.argv[3:]:\n"
                            "    t.append(eval(line))\n"
                            "t.close()\n"),
                     path, campuri};
    p.start(QStringLiteral("/usr/bin/python3"), args + rows);
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

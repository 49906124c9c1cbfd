// dbfgen <layout.txt> <file.dbf>: writes the empty dBase template of a declaration file from its
// layout (dBase III, Windows-1250), at build time.

#include "fisieredbf.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: dbfgen <layout.txt> <file.dbf>\n");
        return 2;
    }
    try {
        QFile in(QString::fromLocal8Bit(argv[1]));
        if (!in.open(QIODevice::ReadOnly))
            throw std::runtime_error(in.errorString().toStdString());
        const QList<zv::dbase::DbfField> fields = zv::declarations::citesteMacheta(QString::fromUtf8(in.readAll()));
        zv::dbase::DbfFile::create(QString::fromLocal8Bit(argv[2]), fields).close();
    } catch (const zv::dbase::DbfError &e) {
        std::fprintf(stderr, "dbfgen: %s\n", e.message().toLocal8Bit().constData());
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "dbfgen: %s\n", e.what());
        return 1;
    }
    return 0;
}

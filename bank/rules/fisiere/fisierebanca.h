#pragma once

// The bank files ("Discheta"): the transfer list of one bank written in the bank's layout, chosen
// by its report type: ten text layouts (written with a copy in the folder's `rez` subfolder) and
// six dBase layouts filled from the templates of the program's Data folder. Every layout is a
// row of FormateBanca(): a new layout is one row and its writer.

#include <listatransfer.h>

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QList>
#include <QStringList>

#include <stdexcept>

namespace zv::dbase {
class DbfFile;
}

namespace zv::bank {

/// What the layouts read besides the list.
struct DateExport {
    int tipRaportare = 0;
    QString contBanca; ///< the bank's `cont_banca`
    QString codois;    ///< the bank's "Cod OIS"
    zv::rtl::Decimal procent; ///< the bank's commission, percent
    bool comision = false;    ///< the employer bears the commission
    QString cui;              ///< the company's tax code
    int ziuaLichidarii = 0;   ///< the company's pay day
    int luna = 1, anul = 2009;
    QString numeLuna;         ///< "Ianuarie", ...
    QDate dataAlimentarii;    ///< the crediting date
    QString textPlata;
};

/// A layout that cannot write this list (a column its shape lacks, a date the month does not
/// have, a value that does not fit, a text that would change the file's meaning).
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

enum class FelFisier { Niciunul, Text, Dbf };

/// A bank's layout, the bank's report type (`banci.tip_raportare`).
struct FormatBanca {
    int numar = 0;
    QString denumire;  ///< its name in the banks editor's list
    QString fisier;    ///< the file written in the chosen folder
    QString separator; ///< the separator and quote of a text layout, which no text may hold
    FelFisier fel = FelFisier::Niciunul;
    QString sablon;    ///< a dBase layout's template in the program's Data folder
    /// A text layout's writer: the file's lines (throws ExportError).
    QStringList (*linii)(const ListaTransfer &lista, const DateExport &date) = nullptr;
    /// A dBase layout's writer: the records added to the emptied copy of the template.
    void (*tabel)(zv::dbase::DbfFile &f, const ListaTransfer &lista, const DateExport &date) = nullptr;
};

/// Every layout, in the order of the banks editor's list.
const QList<FormatBanca> &FormateBanca();
/// The layout of a report type; none for 0 and the values no row has.
const FormatBanca *FormatulBancii(int tipRaportare);

/// The kind of file a report type writes (0, 9 and the values outside 1 to 17 write none).
FelFisier FelulFisierului(int tipRaportare);

/// The name of the file written in the chosen folder ("carduri.txt", "fcard.dbf", ...). For type
/// 11 the bank's `cont_banca` + ".dbf" (`brd.dbf` when it is empty); throws ExportError when
/// that text holds anything but letters, digits, "_" and "-", so that no file lands outside the
/// folder.
QString NumeFisier(int tipRaportare, const QString &contBanca);
/// The template in the program's Data folder of a dBase type ("bcr.dbf", ...).
QString NumeSablon(int tipRaportare);

/// The rows whose texts hold a control character, or the separator or quote of the layout, each
/// as "nume (cnp)"; such a row would shift the fields or add a line to the file.
QStringList RanduriNesigure(int tipRaportare, const ListaTransfer &lista, const DateExport &date);

/// The lines of a text layout, in list order (throws ExportError).
QStringList LiniiText(const ListaTransfer &lista, const DateExport &date);
/// The bytes of a text file: every line followed by CR LF, Windows-1250, no byte-order mark.
QByteArray OcteteText(const QStringList &linii);

/// Fills a private copy of the type's template from `sabloane` (which stays as it is) and
/// returns the bytes of the filled table (throws ExportError, zv::dbase::DbfError).
QByteArray TabelDbf(const ListaTransfer &lista, const DateExport &date, const QString &sabloane);

/// The export: the file of the type written into `dosar` (text layouts also into `dosar`/rez),
/// replacing files of the same name. Returns the message to show: empty for a type that writes
/// nothing, the refusal naming the unsafe rows, "Salvarea incheiata cu succes!" (text) or
/// "Salvarea s-a incheiat cu succes!" (dBase), else "Salvarea nu poate fi efectuata!" with the
/// reason on a second line. Text layouts write both files before they report, once.
QString ExportaDischeta(const ListaTransfer &lista, const DateExport &date, const QString &dosar, const QString &sabloane);

/// The messages of the export.
QString mesajSalvareText();
QString mesajSalvareDbf();
QString mesajEroareSalvare();

} // namespace zv::bank

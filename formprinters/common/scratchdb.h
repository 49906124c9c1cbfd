#pragma once

#include "predare.h"

#include <rowsource.h>

#include <stdexcept>

struct sqlite3;

namespace zv::formprinters {

/// A failure of the scratch database, with SQLite's message.
class ScratchError : public std::runtime_error {
public:
    explicit ScratchError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

/// obligform's scratch database `wos.dat`: the table `decl_date` holds the obligations of the
/// declaration being printed, every value as text. The file and the table are made when missing.
class ScratchDb {
public:
    /// Opens (creating) the database file; throws ScratchError.
    explicit ScratchDb(const QString &path);
    ~ScratchDb();
    ScratchDb(const ScratchDb &) = delete;
    ScratchDb &operator=(const ScratchDb &) = delete;

    /// Empties `decl_date` and writes the obligations, in one transaction, values bound.
    void scrie(const QList<Obligatie> &obligatii);
    /// "SELECT * FROM decl_date" into the rows of the report.
    void citeste(zv::report::MemoryRowSource &rows);

private:
    void exec(const char *sql);
    sqlite3 *m_db = nullptr;
};

} // namespace zv::formprinters

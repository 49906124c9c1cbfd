/*
 * Takes the obligations of a declaration through a one-table SQLite file, so that the report can
 * read them back as rows of text. The constructor opens the file and makes the table, `scrie`
 * replaces its whole content, and `citeste` copies whatever the table then holds into the report's
 * rows, so it has to follow `scrie`. SQLite failures noticed on the way are thrown as
 * ScratchError.
 */
#include "scratchdb.h"

#include <sqlite3.h>

namespace zv::formprinters {

namespace {

class Statement {
public:
    Statement(sqlite3 *db, const char *sql)
    {
        // When preparing fails SQLite leaves the statement null, so nothing is lost although a
        // throwing constructor skips the destructor.
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            throw ScratchError(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    sqlite3_stmt *get() const { return m_stmt; }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace

ScratchDb::ScratchDb(const QString &path)
{
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        // SQLite can return a handle even when opening fails; the message is copied out of it
        // before it is closed.
        sqlite3_close(m_db);
        m_db = nullptr;
        throw ScratchError(message);
    }
    exec("CREATE TABLE IF NOT EXISTS decl_date (deno TEXT, datorata TEXT, deductibila TEXT, deplata TEXT, "
         "derecuperat TEXT, codbugetar TEXT, nrevidenta TEXT)");
}

ScratchDb::~ScratchDb() { sqlite3_close(m_db); }

void ScratchDb::exec(const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
        sqlite3_free(error);
        throw ScratchError(message);
    }
}

void ScratchDb::scrie(const QList<Obligatie> &obligatii)
{
    // Delete and inserts stand or fall together: an error at the third obligation brings back the
    // rows of the previous declaration.
    exec("BEGIN");
    try {
        exec("DELETE FROM decl_date");
        Statement insert(m_db, "INSERT INTO decl_date (deno,datorata,deductibila,deplata,derecuperat,codbugetar,nrevidenta) "
                               "VALUES (?,?,?,?,?,?,?)");
        for (const Obligatie &o : obligatii) {
            const QString values[] = {o.deno, o.datorata, o.deductibila, o.deplata, o.derecuperat, o.codbugetar, o.nrevidenta};
            sqlite3_reset(insert.get());
            for (int i = 0; i < 7; ++i) {
                const QByteArray utf8 = values[i].toUtf8();
                // Parameters count from 1, the array from 0. SQLITE_TRANSIENT makes SQLite copy
                // the bytes, which `utf8` frees at the end of the pass.
                sqlite3_bind_text(insert.get(), i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            }
            if (sqlite3_step(insert.get()) != SQLITE_DONE)
                throw ScratchError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        }
        exec("COMMIT");
    } catch (...) {
        // Not through `exec`, whose throw would replace the error being passed on.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void ScratchDb::citeste(zv::report::MemoryRowSource &rows)
{
    Statement select(m_db, "SELECT * FROM decl_date");
    const int n = sqlite3_column_count(select.get());
    std::vector<zv::report::FieldInfo> fields;
    for (int i = 0; i < n; ++i)
        fields.emplace_back(QString::fromUtf8(sqlite3_column_name(select.get(), i)));
    rows.setFields(fields);
    rows.clearRows();
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::vector<QVariant> row;
        for (int i = 0; i < n; ++i)
            row.emplace_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(select.get(), i))));
        rows.addRow(std::move(row));
    }
    // The loop also stops on an error, so the rows count as open only after a complete read.
    if (rc != SQLITE_DONE)
        throw ScratchError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    rows.setOpen(true);
}

} // namespace zv::formprinters

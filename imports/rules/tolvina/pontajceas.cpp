/*
 * Reaches an Access time-clock file through mdbtools. ConexiunePontaj builds a connection string
 * from the settings, takes the path back out of it and opens a source; both queries of the source
 * then walk the whole `risultati` table through forEachRow and filter in memory.
 */
#include "pontajceas.h"

#include <inifile.h>

#include <QFileInfo>

extern "C" {
#include <mdbtools.h>
}

namespace zv::imports {

namespace {
// Prefix and suffix serve both to build the string and to take it apart, so a change here alters
// both directions together.
const QString kPrefix = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=");
const QString kSuffix = QStringLiteral(";Persist Security Info=False");
} // namespace

QString CaleRisultati(const IniFile &appIni)
{
    return appIni.readString(QStringLiteral("Configurari"), QStringLiteral("Risultati"), QStringLiteral("Prezenta.mdb"));
}

QString SirConectarePrezenta(const QString &path)
{
    return kPrefix + path + kSuffix;
}

QString CaleDinSirConectare(const QString &s)
{
    if (!s.startsWith(kPrefix) || !s.endsWith(kSuffix))
        return {};
    return s.mid(kPrefix.size(), s.size() - kPrefix.size() - kSuffix.size());
}

namespace {

// Owns the mdbtools handle; a null `m_mdb` means closed, and then the queries return empty lists.
class MdbSource : public SursaPontaj {
public:
    ~MdbSource() override { inchide(); }
    bool deschide(const QString &path) override
    {
        // The old file is closed before the new path is checked, so a failed opening leaves the
        // source closed, not on the earlier file.
        inchide();
        if (!QFileInfo(path).isFile())
            return false;
        const QByteArray p = QFile::encodeName(path);
        m_mdb = mdb_open(p.constData(), MDB_NOFLAGS);
        // Table lookup by name relies on the catalog read here; a file whose catalog cannot be
        // read is closed again and counts as not opened.
        if (m_mdb && !mdb_read_catalog(m_mdb, MDB_TABLE)) {
            mdb_close(m_mdb);
            m_mdb = nullptr;
        }
        return m_mdb != nullptr;
    }
    bool deschisa() const override { return m_mdb != nullptr; }
    void inchide() override
    {
        if (m_mdb)
            mdb_close(m_mdb);
        m_mdb = nullptr;
    }
    QStringList sedii() override
    {
        QStringList out;
        forEachRow([&out](const RandPontaj &r) {
            const QString s = r.value(QStringLiteral("sedeappa"));
            if (!out.contains(s))
                out << s;
        });
        return out;
    }
    QList<RandPontaj> randuri(const QString &badge, const QDate &from, const QDate &to) override
    {
        QList<RandPontaj> out;
        forEachRow([&](const RandPontaj &r) {
            if (r.value(QStringLiteral("codicemecca")) != badge)
                return;
            // Relies on the date format set in forEachRow: "2024-03-05 08:00:00" is cut to
            // "2024-03-05". Text that is no date drops the row.
            const QDate day = QDate::fromString(r.value(QStringLiteral("data")).left(10), QStringLiteral("yyyy-MM-dd"));
            if (day.isValid() && day >= from && day <= to)
                out << r;
        });
        return out;
    }

private:
    void forEachRow(const std::function<void(const RandPontaj &)> &each)
    {
        if (!m_mdb)
            return;
        mdb_set_date_fmt(m_mdb, "%Y-%m-%d %H:%M:%S");
        MdbTableDef *table = mdb_read_table_by_name(m_mdb, const_cast<char *>("risultati"), MDB_TABLE);
        if (!table)
            return;
        mdb_read_columns(table);
        mdb_rewind_table(table);
        const unsigned n = table->num_cols;
        // mdbtools keeps the addresses of these buffers and lengths and refills them on each
        // fetch, so neither vector may be resized once bound.
        std::vector<std::vector<char>> bound(n, std::vector<char>(MDB_BIND_SIZE));
        std::vector<int> lengths(n);
        QStringList names;
        for (unsigned i = 0; i < n; ++i) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
            names << QString::fromLatin1(col->name).toLower();
            // mdbtools numbers bound columns from 1.
            mdb_bind_column(table, int(i + 1), bound[i].data(), &lengths[i]);
        }
        while (mdb_fetch_row(table)) {
            RandPontaj r;
            for (unsigned i = 0; i < n; ++i)
                r.insert(names[int(i)], QString::fromLatin1(bound[i].data(), lengths[i] > 0 ? lengths[i] : 0));
            each(r);
        }
        mdb_free_tabledef(table);
    }

    MdbHandle *m_mdb = nullptr;
};

} // namespace

std::unique_ptr<SursaPontaj> sursaMdb()
{
    return std::make_unique<MdbSource>();
}

void ConexiunePontaj::ConecteazaPrezenta(const QString &appIniPath, const std::function<void(const QString &)> &showMessage)
{
    sirConectare = SirConectarePrezenta(CaleRisultati(IniFile(appIniPath)));
    if (!sursa)
        sursa = sursaMdb();
    if (sursa->deschisa())
        return;
    // The opening is tried first, so it happens even when `showMessage` is empty; the failure is
    // then silent.
    if (!sursa->deschide(CaleDinSirConectare(sirConectare)) && showMessage)
        showMessage(QStringLiteral("Conectarea a esuat!"));
}

} // namespace zv::imports

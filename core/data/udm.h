#pragma once

// The main data module: the connection, the shared datasets over the company and public tables
// with their data sources and update objects, and the program-wide state every form reads: the
// one open company (its row, schema, period, rights and variants), the options, the settings
// document and the one record of the datasets' design texts.
//
// Forms reach it through the global `dm`: `dm->tPersonal`, `dm->sSectii`, `dm->anul`, ...
// Dataset texts hold the placeholders `:schema.`, `:anul_curent` and `:luna_curenta` until the
// company opening replaces them (see components(), the originale* records and Tag).

#include "company.h"
#include "formhooks.h"
#include "substitution.h"

#include <dataset.h>
#include <pgconnection.h>

#include <QDomDocument>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace zv::core {
class DataModuleEvents;
}

class Tdm : public QObject {
    Q_OBJECT
public:
    /// `folder`: where zovirav.xml and app.ini are (empty: the program's folder). Runs
    /// DataModuleCreate; a failure of it is kept in creationError() for the start-up to show.
    explicit Tdm(const QString &folder = {}, QObject *parent = nullptr);
    /// Saves the settings document (DataModuleDestroy).
    ~Tdm() override;

    /// The creation steps (settings document, client code, options, background). Throws
    /// zv::db::DbError on an option that is not a whole number; the steps after it are skipped.
    void DataModuleCreate();
    /// Writes the settings document to zovirav.xml, atomically. A document that could not be
    /// read at creation (not well-formed) is not written, so the file on disk is kept.
    void DataModuleDestroy();
    const QString &creationError() const { return m_creationError; }

    // --- the connection and the components ----------------------------------------------------
    zv::db::PgConnection db;

#define ZV_TABLE(ds, table, source, sort, tg, mode) zv::data::Table ds; zv::data::DataSource source;
#define ZV_TABLE_NOSOURCE(ds, table, sort, tg, mode) zv::data::Table ds;
#define ZV_QUERY(ds, source, tg, text) zv::data::Query ds; zv::data::DataSource source;
#define ZV_QUERY_NOSOURCE(ds, tg, text) zv::data::Query ds;
#define ZV_READONLY(ds, tg, check, text) zv::data::ReadOnlyQuery ds;
#include "udm_tables.inc"
#include "udm_queries.inc"
#undef ZV_TABLE
#undef ZV_TABLE_NOSOURCE
#undef ZV_QUERY
#undef ZV_QUERY_NOSOURCE
#undef ZV_READONLY

    zv::data::UpdateSql uPersonal, uSalarizare, uqSalarizare, uRetineri, uSporuri, uBazeSporuri, uAjutor,
        uzilelucratoare;

    /// Every table, query, read-only query and update object of the module, in component order:
    /// what the placeholder substitution walks.
    const QList<QObject *> &components() const { return m_components; }
    QList<zv::data::DataSet *> dataSets() const;
    QList<zv::data::UpdateSql *> updateObjects() const;
    /// A component by its name (nullptr when there is none).
    QObject *component(const QString &name) const;

    // --- the open company --------------------------------------------------------------------------
    int anul = 2009;
    int luna = 1;
    /// The open company's schema name followed by a dot (`zovirav0003.`), empty before.
    QString schema;
    QString idFirma;
    /// The company's row of the list of companies, as it was opened (versions after its upgrade).
    /// Its identity (name, fiscal code, address, banks...) is company()->identity().
    zv::core::CompanyRow firma;
    /// Set once a company has been opened for work.
    bool firmaDeschisa = false;
    /// The company for the rules over its tables: this module's connection, schema and working
    /// month; nullopt while no company schema is open (or the connection is not).
    std::optional<zv::core::Company> company();
    /// The open company's schema and period for the placeholder substitution.
    zv::core::Period period() const { return {schema, anul, luna}; }

    QString codClient;
    QString codProdus = QStringLiteral("1");
    /// Index 1 = January; index 0 is unused.
    std::array<QString, 13> numeLuni;
    std::array<QString, 13> numeLuniScurte;
    std::array<int, 13> zileLuna{};
    /// February's length after the year of a company's month (29 when `anul` is divisible by 4).
    void setFebruaryForYear();

    // options of app.ini, section Configurari
    bool detaliiStat = false;
    bool detaliiFluturas = false;
    bool dataPeListe = false;
    std::uint8_t sortareListe = 0;
    std::uint8_t sortareSelectie = 0;
    bool stimulenteAvans = false;
    bool primeAvans = false;
    bool atentionare = false;
    bool fluturasImprimat = false;
    bool netBrutFaraConcedii = false;
    bool initializarePontaj = false;
    bool asiguratUnicLaSomaj = false;
    bool declaratieSomajSumeNule = false;
    bool strech = false;
    bool adaosNegativ = false;
    bool punePlecatiInZero = false;

    bool drepturiActive = false;
    bool dreptAdministrare = false;
    bool dreptSalarizare = false;
    bool dreptPersonal = false;
    bool dreptGuest = false;
    bool sectieNoua = false;
    bool tolvina = false;
    bool gablen = false;
    bool vistrel = false;
    /// The background picture: the settings' `aplicatie/fundal`, then the month's theme picture.
    QString caleFundal;

    /// The design-time texts that the placeholder substitution recorded, of every data module it
    /// covers (`originaleTabele`, `originaleQuery`, `originaleReadOnly`, `originaleUpdateSQL`,
    /// `originaleSalvate`).
    zv::core::SubstitutionRecord substitution;

    // --- the form in front ------------------------------------------------------------------------
    /// Dataset events that do the work of the form in front read this: forms register when
    /// they become active and clear it when they leave (an empty name: no form).
    void setActiveForm(const QString &formName) { m_activeForm = formName; }
    const QString &activeForm() const { return m_activeForm; }
    /// Where the dataset events of the subsystems above the personnel file reach their forms
    /// (`udmevents.h`): each subsystem fills its hooks; `activeForm` starts as activeForm().
    zv::core::FormHooks formHooks;

    // --- settings document (zovirav.xml) ----------------------------------------------------------
    QDomDocument xmlSetari;
    QDomElement radacinaSetari;
    /// The element at `path` ("aplicatie/fundal") under the root; a null element when missing.
    QDomElement settingsElement(const QString &path) const;
    /// The attribute of the element at `path` ("valoare" by default); empty when missing.
    QString setting(const QString &path, const QString &attribute = QStringLiteral("valoare")) const;
    /// Sets the attribute, creating the missing elements of the path (in memory; the file is
    /// written at exit).
    void setSetting(const QString &path, const QString &value,
                    const QString &attribute = QStringLiteral("valoare"));
    /// Where zovirav.xml and app.ini are read and written.
    const QString &folder() const { return m_folder; }
    QString settingsPath() const;
    QString iniPath() const;

    /// The program's own version, from the build.
    static int programVersionMajor();
    static int programVersionMinor();

private:
    void setupComponents();
    void setupUpdateTexts();

    QList<QObject *> m_components;
    std::unique_ptr<zv::core::DataModuleEvents> m_events;
    QString m_folder;
    QString m_creationError;
    QString m_activeForm;
    bool m_settingsReadable = true;
    bool m_saved = false;
};

/// The program's main data module (created at start-up).
extern Tdm *dm;

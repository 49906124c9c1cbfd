/*
 * Builds the program's main data module: it wires and registers the datasets and update objects,
 * keeps the settings document and the options of app.ini, and holds the current schema, month and
 * year. The constructor registers the components first, attaches the event handlers next and loads
 * the settings last; the destructor writes the settings back. Settings are read and changed in
 * memory, in one XML document whose root element is the start of each lookup. company() combines
 * the connection with the schema and period held here, and the event handlers receive it as a
 * function.
 */
#include "udm.h"

#include <boundedfile.h>
#include "componentlist.h"
#include "appini.h"
#include "inifile.h"
#include "payrows.h"
#include "udmevents.h"

#include <dberror.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <xmldepth.h>

// Null until the code that creates the module assigns it: the constructor does not do so itself,
// and code run from the constructor cannot rely on it.
Tdm *dm = nullptr;

namespace {

// Bits of the mode argument in the table registrations, to be combined with |: mode 3 sets both
// updateAll and resyncDetails, mode 0 neither. A further flag would need the value 4.
constexpr int ALL = 1;
constexpr int RESYNC = 2;

/// The script that empties a company before a backup is replayed: user triggers off, every
/// company table emptied, triggers on again, all in one transaction.
const char *const kDeleteAllData =
    "BEGIN TRANSACTION; "
    "ALTER TABLE :schema.nationalitate DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.cetatenii DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.a11 DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.a12 DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.a3a DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.a3b DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.a3c DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.acord DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.ajutor_social DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.coasigurati_sociali DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.banci DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.bazacalcul DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.bazelasporuri DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.bazesporuri DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.cap1 DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.cap2 DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.casesanatate DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.cm1 DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.cm2 DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.coasigurati DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.concediimedicale DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.conturi DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.conturilabanci DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.d100 DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.d102 DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.functii DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.judete DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.localitati DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.note_cont DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.obligatii DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.operatii DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.opeuri DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.opsanatate DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.parametri DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.persoaneretineri DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.persoanesporuri DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.personal DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.rectificari DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.responsabili DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.retineri DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.salarizare DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.personal_decizii DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.sectii DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.sporuri DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.stat_social DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.statii DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.studii DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.tari DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.tichete DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.transev DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.causale DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.justificari DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.centre_cost DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.repartizare_centre DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.note_bugetare DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.ff DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.persoane_note DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.cercetare DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.contracte_cercetare DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.trepte_ierarhice DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.punctelucru DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.criterii DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.perseval DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.evaluari DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.posturi DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.personal_recrutat DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.categorii DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.cumulsialtele DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.prezenta DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.compartimente DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.formatii DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.export DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.tip_act_identitate DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.directoare DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.corespondente DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.arhiva DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.personal_acte_aditionale DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.dda DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.sdda DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.sectii_conventii DISABLE TRIGGER USER; "
    "ALTER TABLE :schema.note DISABLE TRIGGER USER; "
    "DELETE FROM :schema.nationalitate; "
    "DELETE FROM :schema.cetatenii; "
    "DELETE FROM :schema.a11; "
    "DELETE FROM :schema.a12; "
    "DELETE FROM :schema.a3a; "
    "DELETE FROM :schema.a3b; "
    "DELETE FROM :schema.a3c; "
    "DELETE FROM :schema.acord; "
    "DELETE FROM :schema.ajutor_social; "
    "DELETE FROM :schema.coasigurati_sociali; "
    "DELETE FROM :schema.banci; "
    "DELETE FROM :schema.bazacalcul; "
    "DELETE FROM :schema.bazelasporuri; "
    "DELETE FROM :schema.bazesporuri; "
    "DELETE FROM :schema.cap1; "
    "DELETE FROM :schema.cap2; "
    "DELETE FROM :schema.casesanatate; "
    "DELETE FROM :schema.cm1; "
    "DELETE FROM :schema.cm2; "
    "DELETE FROM :schema.coasigurati; "
    "DELETE FROM :schema.concediimedicale; "
    "DELETE FROM :schema.conturi; "
    "DELETE FROM :schema.conturilabanci; "
    "DELETE FROM :schema.d100; "
    "DELETE FROM :schema.d102; "
    "DELETE FROM :schema.functii; "
    "DELETE FROM :schema.judete; "
    "DELETE FROM :schema.localitati; "
    "DELETE FROM :schema.note_cont; "
    "DELETE FROM :schema.obligatii; "
    "DELETE FROM :schema.operatii; "
    "DELETE FROM :schema.opeuri; "
    "DELETE FROM :schema.opsanatate; "
    "DELETE FROM :schema.parametri; "
    "DELETE FROM :schema.persoaneretineri; "
    "DELETE FROM :schema.persoanesporuri; "
    "DELETE FROM :schema.personal; "
    "DELETE FROM :schema.rectificari; "
    "DELETE FROM :schema.responsabili; "
    "DELETE FROM :schema.retineri; "
    "DELETE FROM :schema.salarizare; "
    "DELETE FROM :schema.personal_decizii; "
    "DELETE FROM :schema.sectii; "
    "DELETE FROM :schema.sporuri; "
    "DELETE FROM :schema.stat_social; "
    "DELETE FROM :schema.statii; "
    "DELETE FROM :schema.studii; "
    "DELETE FROM :schema.tari; "
    "DELETE FROM :schema.tichete; "
    "DELETE FROM :schema.transev; "
    "DELETE FROM :schema.causale; "
    "DELETE FROM :schema.justificari; "
    "DELETE FROM :schema.centre_cost; "
    "DELETE FROM :schema.repartizare_centre; "
    "DELETE FROM :schema.note_bugetare; "
    "DELETE FROM :schema.ff; "
    "DELETE FROM :schema.persoane_note; "
    "DELETE FROM :schema.cercetare; "
    "DELETE FROM :schema.contracte_cercetare; "
    "DELETE FROM :schema.trepte_ierarhice; "
    "DELETE FROM :schema.punctelucru; "
    "DELETE FROM :schema.criterii; "
    "DELETE FROM :schema.perseval; "
    "DELETE FROM :schema.evaluari; "
    "DELETE FROM :schema.posturi; "
    "DELETE FROM :schema.personal_recrutat; "
    "DELETE FROM :schema.categorii; "
    "DELETE FROM :schema.cumulsialtele; "
    "DELETE FROM :schema.prezenta; "
    "DELETE FROM :schema.compartimente; "
    "DELETE FROM :schema.formatii; "
    "DELETE FROM :schema.export; "
    "DELETE FROM :schema.tip_act_identitate; "
    "DELETE FROM :schema.directoare; "
    "DELETE FROM :schema.corespondente; "
    "DELETE FROM :schema.arhiva; "
    "DELETE FROM :schema.personal_acte_aditionale; "
    "DELETE FROM :schema.dda; "
    "DELETE FROM :schema.sdda; "
    "DELETE FROM :schema.sectii_conventii; "
    "DELETE FROM :schema.note; "
    "DELETE FROM :schema.asigurata; "
    "DELETE FROM :schema.asiguratb; "
    "DELETE FROM :schema.asiguratc; "
    "DELETE FROM :schema.asiguratd; "
    "ALTER TABLE :schema.nationalitate ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.cetatenii ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.a11 ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.a12 ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.a3a ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.a3b ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.a3c ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.acord ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.ajutor_social ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.coasigurati_sociali ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.banci ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.bazacalcul ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.bazelasporuri ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.bazesporuri ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.cap1 ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.cap2 ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.casesanatate ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.cm1 ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.cm2 ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.coasigurati ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.concediimedicale ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.conturi ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.conturilabanci ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.d100 ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.d102 ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.functii ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.judete ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.localitati ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.note_cont ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.obligatii ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.operatii ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.opeuri ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.opsanatate ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.parametri ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.persoaneretineri ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.persoanesporuri ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.personal ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.rectificari ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.responsabili ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.retineri ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.salarizare ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.personal_decizii ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.sectii ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.sporuri ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.stat_social ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.statii ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.studii ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.tari ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.tichete ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.transev ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.causale ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.justificari ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.centre_cost ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.repartizare_centre ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.note_bugetare ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.ff ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.persoane_note ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.cercetare ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.contracte_cercetare ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.trepte_ierarhice ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.punctelucru ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.criterii ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.perseval ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.evaluari ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.posturi ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.personal_recrutat ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.categorii ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.cumulsialtele ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.prezenta ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.compartimente ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.formatii ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.export ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.tip_act_identitate ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.directoare ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.corespondente ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.arhiva ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.personal_acte_aditionale ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.dda ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.sdda ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.sectii_conventii ENABLE TRIGGER USER; "
    "ALTER TABLE :schema.note ENABLE TRIGGER USER; "
    "COMMIT; ";

} // namespace

// An empty folder means the directory of the executable; both zovirav.xml and app.ini are looked
// up in the folder chosen here, so it has to be settled before DataModuleCreate runs.
Tdm::Tdm(const QString &folder, QObject *parent)
    : QObject(parent), m_folder(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder)
{
    setObjectName(QStringLiteral("dm"));
    setupComponents();
    // The hook reads m_activeForm when it is called, not now, so a form activated later is seen
    // without setting the hook again. It is filled in before formHooks is handed to the event
    // object.
    formHooks.activeForm = [this] { return m_activeForm; };
    // The company is passed as a function because none is selected yet at this point, and because
    // a change of month or company must show in later calls.
    m_events = std::make_unique<zv::core::DataModuleEvents>(*this, formHooks, [this] { return company(); });
    // Attaching comes after setupComponents, so the handlers find datasets that already have their
    // names and connection, and before DataModuleCreate, so they are in place while the settings
    // load.
    m_events->attach();
    try {
        DataModuleCreate();
    } catch (const zv::db::DbError &e) {
        // A database error does not stop the construction: the module exists with its message kept
        // here, and the steps of DataModuleCreate after the failing one have not run. Exceptions
        // of other types still leave the constructor.
        m_creationError = e.message();
    }
}

// The event object was given references to this module and to formHooks, so it is released in the
// body, while the members are still alive. DataModuleDestroy does nothing here if it was already
// called earlier.
Tdm::~Tdm()
{
    DataModuleDestroy();
    m_events.reset();
}

int Tdm::programVersionMajor() { return ZOVIRAV_VERSION_MAJOR; }
int Tdm::programVersionMinor() { return ZOVIRAV_VERSION_MINOR; }

// Registers each component by appending it to m_components: what the two included lists declare
// comes first, in their order, and the update objects come last. No dataset is opened here; the
// texts still carry their placeholders, which the company opening replaces.
void Tdm::setupComponents()
{
    setupUpdateTexts();
    // Shared by the two table macros. A null source means the table has no data source, and
    // sourceName is then ignored.
    auto table = [this](zv::data::Table &t, const char *name, const char *tableName, zv::data::DataSource *source,
                        const char *sourceName, const char *sort, int tag, int mode) {
        t.setObjectName(QLatin1String(name));
        t.setParent(this);
        t.setConnection(&db);
        t.setTableName(QLatin1String(tableName));
        t.setSortedFields(QLatin1String(sort));
        // The tag is what opensAfterSubstitution looks at, together with the component kind, so
        // changing it in the list changes whether the table is opened with the company.
        t.tag = tag;
        // Each flag is tested on its own bit: mode 2 leaves updateAll false (2 & 1 is 0) and sets
        // resyncDetails (2 & 2 is 2).
        t.updateAll = mode & ALL;
        t.resyncDetails = mode & RESYNC;
        if (source) {
            source->setObjectName(QLatin1String(sourceName));
            source->setParent(this);
            source->setDataSet(&t);
        }
        m_components << &t;
    };
    // Serves the ordinary and the read-only queries alike. Unlike the table helper it takes no
    // mode, so a query that needs updateAll or resyncDetails gets them by hand further down.
    auto query = [this](zv::data::Query &q, const char *name, zv::data::DataSource *source, const char *sourceName,
                        int tag, bool check, const char *text) {
        q.setObjectName(QLatin1String(name));
        q.setParent(this);
        q.setConnection(&db);
        // Set before the text, so the choice is already in force when setSql receives it.
        q.paramCheck = check;
        q.setSql(QString::fromUtf8(text));
        q.tag = tag;
        if (source) {
            source->setObjectName(QLatin1String(sourceName));
            source->setParent(this);
            source->setDataSet(&q);
        }
        m_components << &q;
    };
// The # operator turns the identifiers into the object names, so a component's run-time name is
// exactly its name in the code; renaming a member therefore also changes the name that component()
// has to be asked for. Each macro ends in its own semicolon, so the entries of the included lists
// need none.
#define ZV_TABLE(ds, tn, source, sort, tg, mode) table(ds, #ds, tn, &source, #source, sort, tg, mode);
#define ZV_TABLE_NOSOURCE(ds, tn, sort, tg, mode) table(ds, #ds, tn, nullptr, "", sort, tg, mode);
#define ZV_QUERY(ds, source, tg, text) query(ds, #ds, &source, #source, tg, true, text);
#define ZV_QUERY_NOSOURCE(ds, tg, text) query(ds, #ds, nullptr, "", tg, true, text);
// The only variant that lets the list choose paramCheck; ZV_QUERY and ZV_QUERY_NOSOURCE fix it to
// true. Read-only queries get no data source.
#define ZV_READONLY(ds, tg, check, text) query(ds, #ds, nullptr, "", tg, check, text);
#include "udm_tables.inc"
#include "udm_queries.inc"
#undef ZV_TABLE
#undef ZV_TABLE_NOSOURCE
#undef ZV_QUERY
#undef ZV_QUERY_NOSOURCE
#undef ZV_READONLY
    // This text is generated by payRowsQueryText instead of being written in the list. It is set
    // after the lists are included, so it replaces any text given to the query there.
    qSalarizare.setSql(zv::core::payRowsQueryText(0));

    // The script keeps its :schema. placeholders here, and the server would reject them as they
    // stand: it must go through the substitution before it is run.
    deleteAllData.setSql(QString::fromUtf8(kDeleteAllData));

    // From here on each editable dataset is paired with its own update object. The table
    // tSalarizare and the query qSalarizare have separate ones, uSalarizare and uqSalarizare, so a
    // change to the statements of one does not reach the other.
    tRetineri.setUpdateObject(&uRetineri);
    tBazeSporuri.setUpdateObject(&uBazeSporuri);
    tSporuri.setUpdateObject(&uSporuri);
    tPersonal.setUpdateObject(&uPersonal);
    tSalarizare.setUpdateObject(&uSalarizare);
    tAjutor.setUpdateObject(&uAjutor);
    tzilelucratoare.setUpdateObject(&uzilelucratoare);
    qSalarizare.setUpdateObject(&uqSalarizare);
    // Same effect as mode ALL | RESYNC on a table, set directly because the query helper has no
    // mode argument.
    qSalarizare.updateAll = true;
    qSalarizare.resyncDetails = true;
    // Rows read at the company opening and edited now and then, hours later: an edit starts from
    // the row as the server holds it then.
    tParametrii.rereadOnEdit = true;
    tMonitor.rereadOnEdit = true;
    // the certificate's employee is the current row of the employee list
    adeverinta.setMasterSource(&sPersonal, QStringLiteral("id"), QStringLiteral("idpers"));

    // updateObjects() and component() search m_components only, so an update object left out of
    // this list would work for its dataset but stay invisible to both. A new one has to be added
    // here as well as paired above.
    for (zv::data::UpdateSql *u : {&uPersonal, &uSalarizare, &uqSalarizare, &uRetineri, &uSporuri, &uBazeSporuri,
                                   &uAjutor, &uzilelucratoare}) {
        u->setParent(this);
        m_components << u;
    }
}

// Tables and queries together, picked from m_components by type; the update objects registered in
// the same list are left out.
QList<zv::data::DataSet *> Tdm::dataSets() const
{
    return zv::data::componentsOfType<zv::data::DataSet>(m_components);
}

QList<zv::data::UpdateSql *> Tdm::updateObjects() const
{
    return zv::data::componentsOfType<zv::data::UpdateSql>(m_components);
}

// The name is the identifier used in the code, for example tPersonal, since the registration
// macros derive the object names from it.
QObject *Tdm::component(const QString &name) const
{
    return zv::data::componentNamed(m_components, name);
}

QString Tdm::settingsPath() const { return QDir(m_folder).filePath(QStringLiteral("zovirav.xml")); }
QString Tdm::iniPath() const { return QDir(m_folder).filePath(QStringLiteral("app.ini")); }

// Has to be called after each change of anul, as nothing else here adjusts February. The array is
// indexed by month number, so [2] is February: 2012 % 4 is 0 and gives 29, 2009 % 4 is 1 and gives
// 28.
void Tdm::setFebruaryForYear() { zileLuna[2] = anul % 4 == 0 ? 29 : 28; }

// Gives a company only when the schema has the form of a company schema name and the connection is
// open; callers must handle nullopt, the normal state before a company is selected. The object is
// built anew at each call from the current luna and anul, so one kept across a month change still
// has the old period.
std::optional<zv::core::Company> Tdm::company()
{
    // schema is stored with a trailing dot, ready to stand before a table name, while Company and
    // the name check want it without: "abc." becomes "abc". The chop works on a copy, so the
    // member keeps its dot.
    QString name = schema;
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    if (!zv::core::isCompanySchemaName(name) || !db.isOpen())
        return std::nullopt;
    return zv::core::Company(db, name, luna, anul);
}

// Walks down from the root one path part at a time, taking the first child of that name. The
// root's own name is not part of the path: "aplicatie/fundal" is the element fundal inside
// aplicatie inside the root. Empty parts are skipped, so an empty path returns the root. Nothing
// is created; a missing part gives a null element.
QDomElement Tdm::settingsElement(const QString &path) const
{
    QDomElement e = radacinaSetari;
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (e.isNull())
            return {};
        e = e.firstChildElement(part);
    }
    return e;
}

// A missing element and a missing attribute both give a null string, so a caller that must tell
// them apart has to use settingsElement.
QString Tdm::setting(const QString &path, const QString &attribute) const
{
    const QDomElement e = settingsElement(path);
    return e.isNull() ? QString() : e.attribute(attribute);
}

// Creates the missing elements on the way, then sets the attribute. Only the document in memory
// changes: the file is written by DataModuleDestroy, and not at all when the existing file could
// not be read at start. The root must already be set, which DataModuleCreate does.
void Tdm::setSetting(const QString &path, const QString &value, const QString &attribute)
{
    QDomElement e = radacinaSetari;
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QDomElement child = e.firstChildElement(part);
        if (child.isNull()) {
            // Elements are made by the document that will own them. The new one is appended before
            // the walk moves into it, so the next part is attached below it: on an empty root,
            // "a/b" creates a, then b inside a.
            child = xmlSetari.createElement(part);
            e.appendChild(child);
        }
        e = child;
    }
    e.setAttribute(attribute, value);
}


// Puts the module into its starting state in a fixed order: the settings document has to be
// complete and its root taken before the settings and the background picture are looked up.
void Tdm::DataModuleCreate()
{
    // 1, 2: period, records, product code, month tables
    anul = 2009;
    luna = 1;
    // The record holds component pointers with their design texts. Starting from an empty one
    // makes the first company opening record the texts while they still have their placeholders.
    substitution.clear();
    codProdus = QStringLiteral("1");
    schema.clear();
    const char *names[] = {"Ianuarie", "Februarie", "Martie", "Aprilie", "Mai", "Iunie", "Iulie", "August",
                           "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
    const char *shortNames[] = {"Ian", "Febr", "Mar", "Apr", "Mai", "Iun", "Iul", "Aug", "Sept", "Oct", "NoV", "Dec"};
    const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The module's arrays are indexed by month number and the local ones from 0: numeLuni[1] takes
    // names[0], "Ianuarie", and element 0 is never filled. February gets 28 days, which fits the
    // starting year 2009; other years need setFebruaryForYear.
    for (int m = 1; m <= 12; ++m) {
        numeLuni[m] = QLatin1String(names[m - 1]);
        numeLuniScurte[m] = QLatin1String(shortNames[m - 1]);
        zileLuna[m] = days[m - 1];
    }

    // 3, 4: the settings document, with the update-download setting added when missing
    xmlSetari = QDomDocument();
    // Stays true when there is no file at all, so that a first run writes a new one at exit. Only
    // a file that exists but cannot be parsed turns it off.
    m_settingsReadable = true;
    if (QFileInfo::exists(settingsPath())) {
        const zv::rtl::FileRead file = zv::rtl::readBoundedFile(settingsPath(), zv::rtl::kMaxTextFileBytes);
        const QByteArray &bytes = file.bytes;
        // A document nested too deep is refused unparsed, like a broken one.
        if (!zv::rtl::xmlNestingError(bytes, QStringLiteral("zovirav.xml")).isEmpty() || !xmlSetari.setContent(bytes)) {
            m_settingsReadable = false; // keep the file as it is: it is not written at exit
            // A failed parse may leave something behind in the document; a fresh one makes sure
            // the default below is built.
            xmlSetari = QDomDocument();
        }
    }
    // Reached with an empty document both when the file is missing and when it was refused. The
    // XML declaration has to be appended before the root element, as it must come first in the
    // file.
    if (xmlSetari.documentElement().isNull()) {
        xmlSetari.appendChild(xmlSetari.createProcessingInstruction(QStringLiteral("xml"),
                                                                    QStringLiteral("version=\"1.0\"")));
        xmlSetari.appendChild(xmlSetari.createElement(QStringLiteral("setari")));
    }
    // The root is a handle into the tree of this document. If xmlSetari were replaced later,
    // radacinaSetari would still refer to the old tree and changes would miss the saved file, so
    // the two must be set together.
    radacinaSetari = xmlSetari.documentElement();
    // Only the element's presence is tested, so a value chosen earlier, whatever it is, is left
    // alone.
    if (settingsElement(QStringLiteral("aplicatie/descarcActualizarile")).isNull())
        setSetting(QStringLiteral("aplicatie/descarcActualizarile"), QString::number(0));

    // 5: the client code, a per-user setting (read only; nothing is created)
    {
        QSettings user(QStringLiteral("Norvale"), QStringLiteral("Comune"));
        // Without a stored value this is an empty string.
        codClient = user.value(QStringLiteral("CodClient")).toString();
    }

    // 6: the options of app.ini, in this order
    {
        const IniFile ini(iniPath());
        const QString s = QStringLiteral("Configurari");
        // True only when the text read is exactly "1". The default "false" therefore works just
        // like "0": with no DetaliiStat entry the option is off, while Atentionare, with default
        // "1", is on.
        auto one = [&](const char *key, const char *def) {
            return ini.readString(s, QLatin1String(key), QLatin1String(def)) == QLatin1String("1");
        };
        detaliiStat = one("DetaliiStat", "false");
        detaliiFluturas = one("DetaliiFluturas", "false");
        dataPeListe = one("DataPeListe", "false");
        // A value that is no whole number of its range takes its own default (the start-up names
        // it, zv::core::appIniProblems); the other options are read on.
        sortareListe = std::uint8_t(zv::core::appIniInteger(ini, "sortareliste"));
        // The cast keeps the low eight bits, so 256 would turn into 0: the range that
        // appIniInteger allows for this key has to stay within 0 to 255.
        sortareSelectie = std::uint8_t(zv::core::appIniInteger(ini, "sortareselectie"));
        // Here a number other than 0 switches the option on, unlike one(), which accepts only "1".
        stimulenteAvans = zv::core::appIniInteger(ini, "StimulenteAvans") != 0;
        primeAvans = zv::core::appIniInteger(ini, "PrimeAvans") != 0;
        atentionare = one("Atentionare", "1");
        fluturasImprimat = one("FluturasImprimat", "0");
        netBrutFaraConcedii = one("NetBrutFaraConcedii", "1");
        initializarePontaj = one("InitializarePontaj", "1");
        asiguratUnicLaSomaj = one("AsiguratUnicLaSomaj", "0");
        declaratieSomajSumeNule = one("DeclaratieSomajSumeNule", "0");
        strech = one("Strech", "0");
        adaosNegativ = one("AdaosNegativ", "0");
        punePlecatiInZero = one("PunePlecatiInZero", "0");
    }

    // 7: the background picture (a missing element is not created)
    const QDomElement fundal = settingsElement(QStringLiteral("aplicatie/fundal"));
    // The default name applies only when the element is missing. An element without the attribute
    // valoare gives an empty path, not fundal.bmp.
    caleFundal = fundal.isNull() ? QStringLiteral("fundal.bmp") : fundal.attribute(QStringLiteral("valoare"));

    // 8
    sectieNoua = tolvina = gablen = vistrel = false;
}

// Writes the settings at most once, whether called directly or by the destructor. Settings changed
// after the first call are not saved.
void Tdm::DataModuleDestroy()
{
    if (m_saved)
        return;
    // Set before anything is tried, so a save that fails is not attempted again by the destructor.
    m_saved = true;
    // The document in memory is then only the default built at start; writing it would replace the
    // user's file, which may still be repairable by hand.
    if (!m_settingsReadable)
        return;
    // QSaveFile writes to a temporary file and puts it in place of the old one only on commit. If
    // the opening fails or the program stops halfway through the writing, the previous settings
    // remain whole.
    QSaveFile out(settingsPath());
    if (!out.open(QIODevice::WriteOnly))
        return;
    out.write(xmlSetari.toByteArray(2));
    // Without this call the new content would be discarded. After a write error commit gives up as
    // well, and the old file stays.
    out.commit();
}

// The look-ups by name that fail loudly.

#include <lookup.h>

#include <gtest/gtest.h>

#include <functional>

using namespace zv::core;

TEST(Lookup, FindsByKindAndNamesWhatIsMissing)
{
    QObject module;
    module.setObjectName(QStringLiteral("dm"));
    auto *table = new zv::data::Table(&module);
    table->setObjectName(QStringLiteral("tPersonal"));
    auto *source = new zv::data::DataSource(&module);
    source->setObjectName(QStringLiteral("sPersonal"));
    auto *update = new zv::data::UpdateSql(&module);
    update->setObjectName(QStringLiteral("uPersonal"));

    // These look-ups return references, so comparing addresses proves that the very object in the
    // module was found, not one like it.
    EXPECT_EQ(&dataSet(module, QStringLiteral("tPersonal")), table);
    EXPECT_EQ(&dataSetOf<zv::data::Table>(module, QStringLiteral("tPersonal")), table);
    EXPECT_EQ(&dataSource(module, QStringLiteral("sPersonal")), source);
    EXPECT_EQ(&updateObject(module, QStringLiteral("uPersonal")), update);

    // Each call is wrapped in a function so that it runs inside the try block below. A name that
    // exists on an object of another kind is reported just like a missing one, and dataSetOf names
    // the class asked for, so a Table requested as a Query says "zv::data::Query".
    const struct {
        std::function<void()> lookUp;
        const char *message;
    } missing[] = {
        {[&] { dataSet(module, QStringLiteral("tPersonl")); }, "Setul de date \"tPersonl\" nu exista in modulul de date \"dm\""},
        {[&] { dataSet(module, QStringLiteral("sPersonal")); }, "Setul de date \"sPersonal\" nu exista in modulul de date \"dm\""},
        {[&] { dataSource(module, QStringLiteral("tPersonal")); }, "Sursa de date \"tPersonal\" nu exista in modulul de date \"dm\""},
        {[&] { updateObject(module, QString()); }, "Obiectul de actualizare \"\" nu exista in modulul de date \"dm\""},
        {[&] { dataSetOf<zv::data::Query>(module, QStringLiteral("tPersonal")); },
         "zv::data::Query \"tPersonal\" nu exista in modulul de date \"dm\""},
    };
    for (const auto &m : missing) {
        try {
            m.lookUp();
            // Without this line a look-up that returned normally would pass unnoticed.
            ADD_FAILURE() << "no error: " << m.message;
        } catch (const LookupError &e) {
            // message() and what() must carry the same text, since a handler for std::exception
            // sees only what().
            EXPECT_EQ(e.message(), QString::fromUtf8(m.message));
            EXPECT_STREQ(e.what(), m.message);
        }
    }
}

// The same search by name and kind, but a miss gives a null pointer instead of a LookupError, so
// the caller has to test the result before using it.
TEST(Lookup, OptionalLookUpsGiveNullForWhatIsMissing)
{
    QObject module;
    auto *table = new zv::data::Table(&module);
    table->setObjectName(QStringLiteral("tPersonal"));
    auto *source = new zv::data::DataSource(&module);
    source->setObjectName(QStringLiteral("sPersonal"));
    auto *update = new zv::data::UpdateSql(&module);
    update->setObjectName(QStringLiteral("uPersonal"));

    EXPECT_EQ(optionalDataSet(module, QStringLiteral("tPersonal")), table);
    EXPECT_EQ(optionalDataSource(module, QStringLiteral("sPersonal")), source);
    EXPECT_EQ(optionalUpdateObject(module, QStringLiteral("uPersonal")), update);
    EXPECT_EQ(optionalDataSet(module, QStringLiteral("sPersonal")), nullptr);  // of another kind
    EXPECT_EQ(optionalDataSource(module, QStringLiteral("tPersonal")), nullptr);
    EXPECT_EQ(optionalUpdateObject(module, QStringLiteral("uSalarizare")), nullptr);
    // Qt's findChild takes a null name to mean a child of any name, so passing it straight on
    // would return tPersonal here. An empty name has to count as missing.
    EXPECT_EQ(optionalDataSet(module, QString()), nullptr);
}

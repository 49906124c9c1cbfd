// libsecret's headers come first: GLib's names would meet Qt's keyword macros otherwise.
#include <libsecret/secret.h>

#include "secretstore.h"

#include <QByteArray>

#include <cstdlib>

namespace zv::shell {

namespace {

// Store, lookup and clear all pass this schema with the single string attribute `nume`, so a
// secret is found again only under the same name. The null entry ends the attribute list. The
// static object outlives each call that gets its address.
const SecretSchema *schema()
{
    static const SecretSchema s = {"ro.zovirav.Secret",
                                   SECRET_SCHEMA_NONE,
                                   {{"nume", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SecretSchemaAttributeType(0)}},
                                   0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &s;
}

/// A session bus to reach: without one, GLib would try to start a bus through X11, which is not
/// a store either; nothing is asked then.
bool sessionBus()
{
    // A set address counts as a bus without being tried. Otherwise the socket file `bus` under the
    // runtime folder must exist.
    const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime && g_file_test((QByteArray(runtime) + "/bus").constData(), G_FILE_TEST_EXISTS);
}

class LibSecretStore final : public SecretStore {
public:
    explicit LibSecretStore(QString collection) : m_collection(std::move(collection).toUtf8()) {}

    bool available() const override
    {
        if (!sessionBus())
            return false;
        GError *error = nullptr;
        SecretService *service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
        if (error)
            g_error_free(error);
        // The service pointer decides the answer; the error is only freed.
        if (!service)
            return false;
        g_object_unref(service);
        return true;
    }

    std::optional<QString> lookup(const QString &name) const override
    {
        if (!sessionBus())
            return std::nullopt;
        GError *error = nullptr;
        // Keeps the UTF-8 bytes alive while the call uses their pointer.
        const QByteArray n = name.toUtf8();
        gchar *secret = secret_password_lookup_sync(schema(), nullptr, &error, "nume", n.constData(), nullptr);
        if (error)
            g_error_free(error);
        // Null means either no match or a failed call, and the caller sees no difference.
        if (!secret)
            return std::nullopt;
        // Copied before the release, because `secret_password_free` wipes and frees the buffer.
        const QString out = QString::fromUtf8(secret);
        secret_password_free(secret);
        return out;
    }

    bool store(const QString &name, const QString &label, const QString &secret) override
    {
        if (!sessionBus())
            return false;
        GError *error = nullptr;
        const QByteArray n = name.toUtf8(), l = label.toUtf8();
        QByteArray s = secret.toUtf8();
        // An empty collection name selects the default collection. The attribute pairs are
        // variadic, so the final nullptr must stay to end them.
        const gboolean ok = secret_password_store_sync(schema(), m_collection.isEmpty() ? SECRET_COLLECTION_DEFAULT : m_collection.constData(),
                                                       l.constData(), s.constData(), nullptr, &error, "nume", n.constData(), nullptr);
        // Overwrites the UTF-8 copy made here once the call is over; the caller's string is
        // untouched.
        s.fill('\0');
        if (error)
            g_error_free(error);
        return ok;
    }

    bool clear(const QString &name) override
    {
        if (!sessionBus())
            return true;
        GError *error = nullptr;
        const QByteArray n = name.toUtf8();
        secret_password_clear_sync(schema(), nullptr, &error, "nume", n.constData(), nullptr);
        // The call's own result is also false when nothing matched, so success is judged by the
        // absence of an error: clearing an unknown name gives true.
        const bool ok = !error;
        if (error)
            g_error_free(error);
        return ok;
    }

private:
    QByteArray m_collection;
};

} // namespace

std::unique_ptr<SecretStore> desktopSecretStore(const QString &collection)
{
    return std::make_unique<LibSecretStore>(collection);
}

} // namespace zv::shell

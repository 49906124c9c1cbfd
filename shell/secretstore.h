#pragma once

// Secrets of the user (the update service's password) are kept by the desktop's secret store
// (the Secret Service over D-Bus: GNOME Keyring, KWallet), through libsecret, never in a file of
// ours. Where no store runs (no session bus, no service) nothing is kept: the program asks again.

#include <QString>

#include <memory>
#include <optional>

namespace zv::shell {

/// One secret of the program, found by its name among the user's secrets.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    /// True when a secret store answers in this session.
    virtual bool available() const = 0;
    /// The secret named `name`; nullopt when none is kept or no store answers.
    virtual std::optional<QString> lookup(const QString &name) const = 0;
    /// Keeps `secret` under `name` (replacing what was); false when no store took it.
    virtual bool store(const QString &name, const QString &label, const QString &secret) = 0;
    /// Forgets the secret named `name`; true when none is kept afterwards.
    virtual bool clear(const QString &name) = 0;
};

/// The desktop's store through libsecret, in its default collection (the login keyring).
/// `collection` names another (the tests use the in-memory "session" collection).
std::unique_ptr<SecretStore> desktopSecretStore(const QString &collection = {});

} // namespace zv::shell

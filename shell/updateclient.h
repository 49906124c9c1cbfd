#pragma once

#include "secretstore.h"

#include <memory>

// Client of the update service: a dialogue of 260-byte blocks over TCP (port 31038). A block is a
// NUL-terminated text in bytes 0..255 and, where the server announces a length, a 32-bit
// little-endian integer at byte 256. The identification record is 67 bytes.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace zv::shell {

inline constexpr int kBlockSize = 260;
inline constexpr int kIdentificationSize = 67;
inline constexpr quint16 kUpdatePort = 31038;

/// Where the update server is: an installation setting (app.ini, section `Actualizari`).
struct UpdateServer {
    QString host;
    quint16 port = kUpdatePort;
    int timeoutMs = 15000;
};

/// What identifies this installation to the server.
struct UpdateIdentity {
    QString codClient;
    QString codProdus = QStringLiteral("1");
    int versiuneMajor = 0;
    int versiuneMinor = 0;
    QString password;
};

QByteArray makeBlock(const QString &text, qint32 number = 0);
/// Layout: codClient at 0 (20 bytes), codProdus at 20 (4), major at 24 and minor at 30 (6 each, in
/// decimal), password at 36 (31); each NUL-terminated, the rest zero.
QByteArray identificationRecord(const UpdateIdentity &identity);
/// True when `block` begins with `word` (only as many characters as the word has).
bool blockBegins(const QByteArray &block, const char *word);
qint32 blockNumber(const QByteArray &block);

/// `aplicatie/descarcActualizarile`: 0 no check, 1 stable channel, anything else the test channel.
enum class Channel { Stable, Test };
inline Channel channelFor(int setting) { return setting == 1 ? Channel::Stable : Channel::Test; }

enum class CheckOutcome { Disabled, NoPassword, Unreachable, Stopped, TransmissionError, Available };
struct CheckResult {
    CheckOutcome outcome = CheckOutcome::Disabled;
    QString description; ///< HTML text of the new version
};
/// The longest description of a new version taken from the server (1 MiB): a longer announced
/// length stops the check before anything is read.
inline constexpr qint32 kMaxDescriptionSize = 1 << 20;
/// The check of the worker thread: identification, channel, description. `identity` is nullopt
/// when the installation holds no password.
CheckResult checkForUpdate(int setting, const UpdateServer &server, const std::optional<UpdateIdentity> &identity);

enum class DownloadOutcome { Unreachable, NoPassword, Stopped, NoFolder, BadData, DigestRejected, ConnectionDied, Verified };
struct DownloadResult {
    DownloadOutcome outcome = DownloadOutcome::Unreachable;
    QString file; ///< the verified setup program (Verified only)
};
/// Downloads the setup program into `folder` as codProdus + "NorvaleSetup.exe", 1024 bytes at a
/// time, and accepts it only when the server's "md5:" text equals the upper-case digest exactly.
/// A rejected file is removed. `progress(done, total)` runs after each chunk.
DownloadResult downloadUpdate(int setting, const UpdateServer &server, const std::optional<UpdateIdentity> &identity,
                              const QString &folder, const std::function<void(qint64, qint64)> &progress = {});

/// The password of the update service, kept per user by the desktop's secret store
/// (`SecretStore`), never in a file: where no store runs it is asked when needed and held for
/// the session only. Older installations kept it in clear, in app.ini (`Actualizari/parola`) or
/// in `folder`/actualizari.ini: it moves into the store when one runs and leaves both files
/// either way.
class UpdatePasswordStore {
public:
    explicit UpdatePasswordStore(QString folder = defaultFolder(), std::shared_ptr<SecretStore> secrets = {});
    static QString defaultFolder();
    /// The older clear-text file (read only to take its password out of it).
    QString filePath() const;

    /// The kept password, or the one given this session; empty when there is none.
    QString password() const;
    /// Keeps `password` in the secret store (empty: forgets it) and for the session; false when
    /// no store took it (it is then held for the session only).
    bool setPassword(const QString &password);
    /// True when a secret store runs, so a password given is kept for the next sessions.
    bool keepsPasswords() const;
    /// Takes the clear-text password of app.ini and of the older file out of them, into the store
    /// when one runs. Nothing happens when they hold none.
    void takeFromAppIni(const QString &appIni);

private:
    void takeFromOldFile() const;

    QString m_folder;
    std::shared_ptr<SecretStore> m_secrets;
};

} // namespace zv::shell

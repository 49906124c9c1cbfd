#pragma once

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

/// The password of the update service, kept per user and never in the program's folder: in
/// `folder`/actualizari.ini (the user's configuration folder, "Norvale", by default), the file
/// and its folder readable by their owner only.
class UpdatePasswordStore {
public:
    explicit UpdatePasswordStore(QString folder = defaultFolder());
    static QString defaultFolder();
    QString filePath() const;

    QString password() const;
    /// Keeps `password` (empty: removes it); false when the file cannot be written so.
    bool setPassword(const QString &password);
    /// An older installation kept the password in clear in app.ini (`Actualizari/parola`): it
    /// moves here and its line leaves app.ini. Nothing happens when app.ini holds none.
    void takeFromAppIni(const QString &appIni);

private:
    QString m_folder;
};

} // namespace zv::shell

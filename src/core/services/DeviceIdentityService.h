#pragma once

#include <QString>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>

class AppContainer;
class DatabaseHelper;

// The pairing identity the web panel knows this device by.
struct PairingIdentity {
    // Six pairs of upper-case hexadecimal digits joined by ":".
    QString mac;
    // Six decimal digits, 100000 to 999999.
    QString pin;

    [[nodiscard]] QVariantMap toMap() const {
        return {{QStringLiteral("mac"), mac}, {QStringLiteral("pin"), pin}};
    }
};

// Derives the device's pairing identity from the machine's stable identifier once and keeps it in
// the settings, so the pairing survives restarts and never changes under the user's feet. A
// machine without a usable identifier gets a random one, also kept.
class DeviceIdentityService {
public:
    // Returns the platform's stable machine identifier; may throw when it cannot be read.
    using MachineIdReader = std::function<QString()>;

    // On the container's store, reading the real machine identifier.
    explicit DeviceIdentityService(AppContainer& container);
    DeviceIdentityService(DatabaseHelper& store, MachineIdReader reader);

    // Never fails for lack of hardware information or a failing store.
    QCoro::Task<PairingIdentity> getIdentity();

    // The same raw identifier always gives the same pair.
    [[nodiscard]] static PairingIdentity derive(const QString& rawIdentifier);
    // What the platform reports, empty when it has nothing.
    [[nodiscard]] static QString platformMachineId();

private:
    QCoro::Task<QString> rawIdentifier();

    DatabaseHelper& m_store;
    MachineIdReader m_reader;
    // A fallback created during this run, so overlapping first calls agree on one.
    QString m_fallbackUuid;
};

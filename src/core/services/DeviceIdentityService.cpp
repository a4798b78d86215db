/*
 * Produces a pairing identity, an address of six hex pairs and a six-digit pin, that stays the
 * same between runs. `getIdentity` first looks for a stored pair; without one it hashes the text
 * from `rawIdentifier` through `derive` and stores the result. The raw text is the platform's
 * machine id when that is usable, else a random identifier kept in the settings store and in
 * `m_fallbackUuid`. Failed writes are logged and the identity is still returned.
 */
#include "core/services/DeviceIdentityService.h"

#include "core/database/DatabaseHelper.h"
#include "core/app/AppContainer.h"
#include "core/app/StoreAccess.h"
#include "core/database/SettingKeys.h"
#include "core/utils/LogCategories.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QStringList>
#include <QSysInfo>
#include <QUuid>

#include <exception>
#include <optional>
#include <utility>

namespace {

// Keeps identifiers of different platforms apart even when their raw ids happen to collide.
QString platformPrefix() {
#ifdef Q_OS_MACOS
    return QStringLiteral("macos_");
#else
    return QSysInfo::kernelType() + QLatin1Char('_');
#endif
}

// Rejects blank ids and the word "unknown" in any letter case, which would give different machines
// the same identity.
bool usable(const QString& id) {
    const QString t = id.trimmed();
    return !t.isEmpty() && t.compare(QLatin1String("unknown"), Qt::CaseInsensitive) != 0;
}

} // namespace

DeviceIdentityService::DeviceIdentityService(AppContainer& container)
    : DeviceIdentityService(container.get<StoreAccess>().db(),
                            &DeviceIdentityService::platformMachineId) {}

DeviceIdentityService::DeviceIdentityService(DatabaseHelper& store, MachineIdReader reader)
    : m_store(store), m_reader(std::move(reader)) {}

QString DeviceIdentityService::platformMachineId() {
    return QString::fromLatin1(QSysInfo::machineUniqueId());
}

// Depends on nothing but its argument, so equal raw text always gives an equal pair. Any change to
// the hashing or the byte layout gives devices without a stored pair a different identity.
PairingIdentity DeviceIdentityService::derive(const QString& rawIdentifier) {
    const QByteArray digest =
        QCryptographicHash::hash(rawIdentifier.toUtf8(), QCryptographicHash::Sha256);
    const auto byte = [&digest](int i) { return static_cast<quint8>(digest.at(i)); };
    QStringList pairs;
    for (int i = 0; i < 6; ++i) {
        // Two digits with zero padding keep each pair the same width: byte 10 becomes "0A".
        pairs.append(QStringLiteral("%1").arg(byte(i), 2, 16, QLatin1Char('0')).toUpper());
    }
    // Digest bytes 6 to 9 form a big-endian number, separate from the six bytes used above. Each
    // byte is widened to `quint32` first, because shifting a promoted int by 24 could run into its
    // sign bit.
    const quint32 word = (quint32(byte(6)) << 24) | (quint32(byte(7)) << 16) |
                         (quint32(byte(8)) << 8) | quint32(byte(9));
    // The remainder lies in 0 to 899999, so the pin runs from 100000 to 999999 and has six digits
    // without padding. A word of 1234567 leaves 334567 and gives 434567.
    return {pairs.join(QLatin1Char(':')), QString::number(100000 + word % 900000)};
}

QCoro::Task<QString> DeviceIdentityService::rawIdentifier() {
    QString machineId;
    try {
        // A missing reader or one that throws leaves the id empty, which `usable` rejects, so both
        // lead to the stored fallback.
        machineId = m_reader ? m_reader() : QString();
    } catch (const std::exception& e) {
        qCInfo(lcDevice).noquote() << "[DeviceIdentity] Failed to get platform device info: " +
                                          QString::fromUtf8(e.what());
    } catch (...) {
        qCInfo(lcDevice).noquote()
            << "[DeviceIdentity] Failed to get platform device info: unknown error";
    }
    if (usable(machineId)) {
        co_return platformPrefix() + machineId.trimmed();
    }

    auto storedTask = m_store.getSetting(settingkeys::kDeviceFallbackUuid);
    const std::optional<QString> stored = co_await std::move(storedTask);
    if (stored && !stored->trimmed().isEmpty()) {
        co_return *stored;
    }
    // The member is filled before the write is awaited, so a call arriving here during the write,
    // or after it failed, reuses the same value instead of creating a second one.
    if (m_fallbackUuid.isEmpty()) {
        m_fallbackUuid =
            QStringLiteral("uuid_") + QUuid::createUuid().toString(QUuid::Id128).toUpper();
        try {
            auto write = m_store.setSetting(settingkeys::kDeviceFallbackUuid, m_fallbackUuid);
            co_await std::move(write);
        } catch (const std::exception& e) {
            // This run still answers with one identity; the next run derives a new one.
            qCInfo(lcDevice).noquote()
                << "[DeviceIdentity] Could not store the fallback identifier: " +
                       QString::fromUtf8(e.what());
        }
    }
    co_return m_fallbackUuid;
}

QCoro::Task<PairingIdentity> DeviceIdentityService::getIdentity() {
    auto flagTask = m_store.getSetting(settingkeys::kDeviceIdentityVersion);
    const std::optional<QString> flag = co_await std::move(flagTask);
    if (flag.value_or(QString()) == QLatin1String("1")) {
        auto macTask = m_store.getSetting(settingkeys::kDeviceMac);
        const std::optional<QString> mac = co_await std::move(macTask);
        auto pinTask = m_store.getSetting(settingkeys::kDeviceKey);
        const std::optional<QString> pin = co_await std::move(pinTask);
        // The flag alone is not enough: if either half is missing or empty, the pair is derived
        // and written again.
        if (mac && pin && !mac->isEmpty() && !pin->isEmpty()) {
            co_return PairingIdentity{*mac, *pin};
        }
    }

    auto rawTask = rawIdentifier();
    const QString raw = co_await std::move(rawTask);
    const PairingIdentity identity = derive(raw);
    try {
        auto macWrite = m_store.setSetting(settingkeys::kDeviceMac, identity.mac);
        co_await std::move(macWrite);
        auto pinWrite = m_store.setSetting(settingkeys::kDeviceKey, identity.pin);
        co_await std::move(pinWrite);
        // The flag goes last, so a failure between the writes leaves no new flag vouching for half
        // a pair. Once it is set, later calls return the stored pair without reading the machine
        // id.
        auto flagWrite =
            m_store.setSetting(settingkeys::kDeviceIdentityVersion, QStringLiteral("1"));
        co_await std::move(flagWrite);
    } catch (const std::exception& e) {
        // The pair is derived the same way next time, so answering it now loses nothing.
        qCInfo(lcDevice).noquote()
            << "[DeviceIdentity] Could not store the identity: " + QString::fromUtf8(e.what());
    }
    co_return identity;
}

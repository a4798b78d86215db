/*
 * Checks how a device gets the MAC-shaped address and six-digit pin it pairs with: they are
 * derived from a machine id, written to the settings store and answered from there on later runs.
 * The tests run the service over a store fixture, pass in their own reader for the machine id, and
 * look at the stored keys as well as the returned pair. When the reader gives nothing usable, a
 * stored uuid takes its place as the input of the derivation. Log lines are caught by a Qt message
 * handler, which the fixture installs before a test and puts back after it.
 */
#include "core/services/DeviceIdentityService.h"

#include "../database/StoreTestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using storetest::wait;

const QRegularExpression kMacForm(QStringLiteral("^([0-9A-F]{2}:){5}[0-9A-F]{2}$"));
// The first digit may not be 0, so a pin lies between 100000 and 999999 and keeps its six digits
// when read as a number.
const QRegularExpression kPinForm(QStringLiteral("^[1-9][0-9]{5}$"));
const QRegularExpression kFallbackForm(QStringLiteral("^uuid_[0-9A-F]{32}$"));

// Qt takes a plain function pointer as message handler, which cannot capture the fixture, so the
// lines live in a global that has to be emptied between tests.
QStringList g_logLines;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_logLines.append(message);
}

class DeviceIdentityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // m_fixture is built before this runs, so whatever its construction logs goes to the
        // earlier handler and is not in the list.
        g_logLines.clear();
        m_previousHandler = qInstallMessageHandler(captureLog);
    }
    void TearDown() override { qInstallMessageHandler(m_previousHandler); }

    // A missing key and a stored empty text both come back as an empty string.
    QString setting(const char* key) {
        return wait(m_fixture.store().getSetting(QString::fromLatin1(key))).value_or(QString());
    }

    storetest::StoreFixture m_fixture;
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(DeviceIdentityTest, DerivedOnceThenReadFromTheStore) {
    int reads = 0;
    DeviceIdentityService first(m_fixture.store(), [&reads] {
        ++reads;
        return QStringLiteral("0f3c9a7e5b2d4c1f8e6a9b0c1d2e3f40");
    });
    const PairingIdentity identity = wait(first.getIdentity());
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(kMacForm.match(identity.mac).hasMatch()) << identity.mac.toStdString();
    EXPECT_TRUE(kPinForm.match(identity.pin).hasMatch()) << identity.pin.toStdString();
    EXPECT_EQ(setting("device_mac"), identity.mac);
    EXPECT_EQ(setting("device_key"), identity.pin);
    EXPECT_EQ(setting("device_identity_v2"), QStringLiteral("1"));
    EXPECT_TRUE(setting("device_fallback_uuid").isEmpty());

    // A later run answers from the store even when the machine now reports something else.
    DeviceIdentityService later(m_fixture.store(), [&reads] {
        ++reads;
        return QStringLiteral("another-machine");
    });
    const PairingIdentity again = wait(later.getIdentity());
    // The count would be 2 if the second service had asked the machine again.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(again.mac, identity.mac);
    EXPECT_EQ(again.pin, identity.pin);
}

TEST_F(DeviceIdentityTest, DerivationIsDeterministicAndSpreads) {
    const PairingIdentity a = DeviceIdentityService::derive(QStringLiteral("linux_abc"));
    const PairingIdentity b = DeviceIdentityService::derive(QStringLiteral("linux_abc"));
    // One changed last character, abc against abd, has to be enough to change the address.
    const PairingIdentity c = DeviceIdentityService::derive(QStringLiteral("linux_abd"));
    EXPECT_EQ(a.mac, b.mac);
    EXPECT_EQ(a.pin, b.pin);
    EXPECT_NE(a.mac, c.mac);
    for (int i = 0; i < 200; ++i) {
        const PairingIdentity p = DeviceIdentityService::derive(QString::number(i));
        ASSERT_TRUE(kMacForm.match(p.mac).hasMatch()) << p.mac.toStdString();
        ASSERT_TRUE(kPinForm.match(p.pin).hasMatch()) << p.pin.toStdString();
    }
}

TEST_F(DeviceIdentityTest, UnusableMachineIdFallsBackToOneStoredUuid) {
    struct Case {
        const char* label;
        DeviceIdentityService::MachineIdReader reader;
        bool logsFailure;
    };
    const Case cases[] = {
        {"empty", [] { return QString(); }, false},
        {"unknown", [] { return QStringLiteral("unknown"); }, false},
        {"unreadable", []() -> QString { throw std::runtime_error("no platform information"); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Hides the fixture's store with a fresh one, because an identity or uuid stored by the
        // previous case would be found and used again.
        storetest::StoreFixture fixture;
        g_logLines.clear();
        DeviceIdentityService service(fixture.store(), c.reader);
        const PairingIdentity identity = wait(service.getIdentity());
        const QString fallback =
            wait(fixture.store().getSetting(QStringLiteral("device_fallback_uuid")))
                .value_or(QString());
        EXPECT_TRUE(kFallbackForm.match(fallback).hasMatch()) << fallback.toStdString();
        EXPECT_EQ(identity.mac, DeviceIdentityService::derive(fallback).mac);
        // Compared with the flag in both directions: the throwing reader must log this line, and
        // the empty and unknown ids must not.
        EXPECT_EQ(g_logLines.contains(
                      QStringLiteral("[DeviceIdentity] Failed to get platform device info: "
                                     "no platform information")),
                  c.logsFailure);

        // Losing the stored pair re-derives the same one from the kept fallback.
        wait(fixture.store().setSetting(QStringLiteral("device_identity_v2"), QStringLiteral("0")));
        // Since derive() gives the same result for the same text, the kept uuid leads back to the
        // first pair.
        const PairingIdentity again = wait(service.getIdentity());
        EXPECT_EQ(again.mac, identity.mac);
        EXPECT_EQ(again.pin, identity.pin);
    }
}

} // namespace

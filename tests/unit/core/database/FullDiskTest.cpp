/*
 * Runs the store on a tmpfs small enough to fill up and checks what a caller gets once there is no
 * room. One test fills the disk through the store's own writes, the other before the store opens;
 * both expect a StorageError whose message begins with the disk being full. Without root nothing
 * is mounted and both tests skip.
 */
#include "StoreTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <unistd.h>

using storetest::wait;

namespace {

// A small file system of its own, so that the disk really fills (mounting needs root).
struct SmallDisk {
    explicit SmallDisk(const char* size) {
        if (geteuid() != 0) {
            return;
        }
        mounted = QProcess::execute(QStringLiteral("mount"),
                                    {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                     QStringLiteral("-o"), QStringLiteral("size=%1").arg(size),
                                     QStringLiteral("tmpfs"), dir.path()}) == 0;
    }
    ~SmallDisk() {
        // This body runs before dir is destroyed, so the mount is off the path when QTemporaryDir
        // removes it. With -l the detach works even if a file there is still open.
        if (mounted) {
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), dir.path()});
        }
    }
    [[nodiscard]] QString file(const char* name) const { return dir.filePath(name); }
    QTemporaryDir dir;
    bool mounted = false;
};

// Fills what is left of the disk with one file.
void fill(const QString& path) {
    QFile filler(path);
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(64 * 1024, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}

} // namespace

TEST(FullDisk, AFailedWriteGivesTheLogsSpaceBackAndSaysTheDiskIsFull) {
    SmallDisk disk("16m");
    if (!disk.mounted) {
        GTEST_SKIP() << "needs root to mount a small file system";
    }
    auto store = std::make_unique<DatabaseHelper>(disk.file("iptv_data.db"));
    ASSERT_TRUE(wait(store->getPlaylists()).isEmpty());
    const QString big(256 * 1024, QLatin1Char('v'));
    QString error;
    // 256 values of 262,144 characters come to 64 MiB or more, four times the disk, so the loop
    // should end at the first error.
    for (int i = 0; i < 256 && error.isEmpty(); ++i) {
        try {
            wait(store->setSetting(QStringLiteral("k%1").arg(i), big));
        } catch (const StorageError& e) {
            error = e.message();
        }
    }
    ASSERT_FALSE(error.isEmpty()) << "the disk never filled";
    EXPECT_TRUE(error.startsWith("The disk is full (")) << error.toStdString();
    // QFileInfo gives size 0 for a missing file too, so an emptied log and a removed one both
    // pass.
    EXPECT_EQ(QFileInfo(disk.file("iptv_data.db-wal")).size(), 0)
        << "the failed write's pages no longer hold the disk";
    // What was stored before stays readable.
    EXPECT_EQ(wait(store->getSetting(QStringLiteral("k0"))).value_or(QString()).size(), big.size());
}

TEST(FullDisk, AStoreThatCannotStartOnAFullDiskSaysSo) {
    SmallDisk disk("2m");
    if (!disk.mounted) {
        GTEST_SKIP() << "needs root to mount a small file system";
    }
    fill(disk.file("filler"));
    // Built outside the try: the error has to come from the first awaited call.
    DatabaseHelper store(disk.file("iptv_data.db"));
    try {
        (void)wait(store.getPlaylists());
        FAIL() << "a store opened on a full disk";
    } catch (const StorageError& e) {
        EXPECT_TRUE(e.message().startsWith("The disk is full (0 MB free in "))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("needs at least 64 MB")) << e.message().toStdString();
    }
}

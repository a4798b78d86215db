/*
 * Writes files of several sizes and checks that LargeBuffer reads them back unchanged, then that
 * an allocated buffer is writable over its whole size.
 */
#include "core/utils/LargeBuffer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Huge pages are advice the system may ignore; what must hold is that the bytes are the file's.
TEST(LargeBuffer, ReadsTheRestOfAFileWhateverItsSize) {
    QTemporaryDir dir;
    for (const qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(9) << 20}) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i) {
            // The product alone repeats every 256 bytes; mixing in i >> 9 alters the pattern every
            // 512, so a misplaced block can show.
            bytes[i] = char((i * 131) ^ (i >> 9));
        }
        QFile file(dir.filePath(QStringLiteral("guide.xml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();

        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::optional<QByteArray> read = LargeBuffer::readAll(file);
        ASSERT_TRUE(read) << size;
        EXPECT_EQ(*read, bytes) << size;
        file.close();

        if (size > 0) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // Reading starts at the file's current position, so only the second half may come
            // back; for one byte that is offset 0.
            file.seek(size / 2);
            EXPECT_EQ(LargeBuffer::readAll(file).value_or(QByteArray()), bytes.mid(size / 2));
        }
    }
}

TEST(LargeBuffer, AnAllocationHasItsSizeAndKeepsWhatIsWritten) {
    QByteArray buffer = LargeBuffer::allocate(qsizetype(5) << 20);
    ASSERT_EQ(buffer.size(), qsizetype(5) << 20);
    buffer.fill('x');
    EXPECT_EQ(buffer.count('x'), buffer.size());
}

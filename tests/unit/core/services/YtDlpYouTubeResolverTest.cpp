/*
 * Runs the resolver against a small shell script in place of the real program, so the exact
 * arguments, the output parsing and the failure paths can be checked without a network. Each test
 * builds a FakeTool whose body decides what is printed and how the script exits, hands its path to
 * a YtDlpYouTubeResolver, and waits for the returned task with awaitTask(). The script leaves its
 * arguments in a file beside itself, so arguments() and ran() tell afterwards what was started, if
 * anything.
 */
#include "core/services/YtDlpYouTubeResolver.h"

#include "support/AwaitTask.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::awaitTask;
using namespace std::chrono_literals;

// A stand-in for the yt-dlp program: a script that records its arguments (NUL-separated, so an
// argument holding a newline stays one) and then runs `body`.
class FakeTool {
public:
    explicit FakeTool(const QString& body) {
        // The arguments are recorded before `body` runs, so they are on disk even when the body
        // hangs or exits with an error. The owner's execute permission is needed to start the
        // script as a program.
        QFile script(program());
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"" +
                     argsPath().toUtf8() + "\"\n" + body.toUtf8() + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    [[nodiscard]] QString program() const { return m_dir.filePath(QStringLiteral("yt-dlp")); }
    [[nodiscard]] QString path(const QString& name) const { return m_dir.filePath(name); }
    [[nodiscard]] QString argsPath() const { return m_dir.filePath(QStringLiteral("args")); }
    [[nodiscard]] bool ran() const { return QFile::exists(argsPath()); }
    [[nodiscard]] QStringList arguments() const {
        QFile f(argsPath());
        f.open(QIODevice::ReadOnly);
        // Each argument is followed by a NUL, so the split leaves one empty piece after the last
        // of them, which is dropped: "a\0b\0" gives "a", "b", "" and then "a", "b".
        QStringList out = QString::fromUtf8(f.readAll()).split(QChar(0));
        out.removeLast();
        return out;
    }
    void writeFile(const QString& name, const QByteArray& data) const {
        QFile f(m_dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(data);
    }

private:
    // The directory and all in it are deleted with this object, so a FakeTool has to outlive the
    // calls made through its path.
    QTemporaryDir m_dir;
};

TEST(YtDlpYouTubeResolverTest, SearchPassesAHostileTitleAsOneArgumentAndReadsTheIds) {
    // Three lines are printed, but with a limit of 1 only the first id may come back.
    FakeTool tool(QStringLiteral("printf 'abcdefghijk\\nWARNING: noise\\nABCDEFGHIJK\\n'"));
    YtDlpYouTubeResolver resolver(tool.program());
    const QString marker = tool.path(QStringLiteral("pwned"));
    // arg() replaces all three %1 with the marker's path, so a shell that evaluated the query
    // would create that file.
    const QString query = QStringLiteral("Heat\"; touch %1; $(touch %1) `touch %1`\n-x official "
                                         "trailer")
                              .arg(marker);

    const QStringList ids = awaitTask(resolver.searchVideos(query, 1));

    EXPECT_EQ(ids, QStringList{QStringLiteral("abcdefghijk")});
    const QStringList args = tool.arguments();
    EXPECT_EQ(args, YtDlpYouTubeResolver::searchArguments(query, 1));
    EXPECT_EQ(args.last(), QStringLiteral("ytsearch1:") + query);
    // The "--" ends option parsing, so a query that looks like an option is still taken as plain
    // input.
    EXPECT_EQ(args.at(args.size() - 2), QStringLiteral("--"));
    EXPECT_TRUE(args.contains(QStringLiteral("--ignore-config")));
    EXPECT_FALSE(QFile::exists(marker));
}

TEST(YtDlpYouTubeResolverTest, ManifestKeepsOnlyStreamsWithVideoAndAudio) {
    // The script finds video.json through its own path, as both lie in the temporary directory.
    FakeTool tool(QStringLiteral("cat \"$(dirname \"$0\")/video.json\""));
    tool.writeFile(QStringLiteral("video.json"), R"({"id":"abcdefghijk","formats":[
        {"format_id":"sb0","url":"http://sb","vcodec":"none","acodec":"none"},
        {"format_id":"140","url":"http://audio","vcodec":"none","acodec":"mp4a.40.2","tbr":129.5},
        {"format_id":"137","url":"http://video","vcodec":"avc1","acodec":"none","tbr":4000},
        {"format_id":"18","url":"http://muxed360","vcodec":"avc1.42001E","acodec":"mp4a.40.2","tbr":503.2},
        {"format_id":"22","url":"http://muxed720","vcodec":"avc1.64001F","acodec":"mp4a.40.2","tbr":1200},
        {"format_id":"x","url":"http://unknown","vcodec":"avc1"}]})");
    YtDlpYouTubeResolver resolver(tool.program());

    const auto streams = awaitTask(resolver.muxedStreams(QStringLiteral("abcdefghijk")));

    // Only formats 18 and 22 name both codecs. The last entry has no acodec at all, and that
    // counts as not muxed, just like "none".
    ASSERT_EQ(streams.size(), 2);
    EXPECT_EQ(streams[0].url, QStringLiteral("http://muxed360"));
    // tbr is in kilobits per second and bitrate in bits: 503.2 * 1000 = 503200.
    EXPECT_EQ(streams[0].bitrate, 503200);
    EXPECT_EQ(streams[1].url, QStringLiteral("http://muxed720"));
    EXPECT_EQ(tool.arguments().last(),
              QStringLiteral("https://www.youtube.com/watch?v=abcdefghijk"));
}

TEST(YtDlpYouTubeResolverTest, OnlyARealVideoIdReachesTheTool) {
    FakeTool tool(QStringLiteral("echo '{}'"));
    YtDlpYouTubeResolver resolver(tool.program());

    for (const char* text : {"--exec=rm -rf ~", "file:///etc/passwd", "abc", "abcdefghij&k"}) {
        EXPECT_TRUE(awaitTask(resolver.muxedStreams(QString::fromUtf8(text))).isEmpty()) << text;
    }
    // The script writes its argument file first of all, so no file means it was never started.
    EXPECT_FALSE(tool.ran());
}

TEST(YtDlpYouTubeResolverTest, AHangingToolIsStoppedAtItsTimeOut) {
    // exec makes sleep take over the shell's process, so stopping the tool ends the sleep itself
    // and leaves no child behind.
    FakeTool tool(QStringLiteral("exec sleep 30"));
    YtDlpYouTubeResolver resolver(tool.program(), 300ms);
    QElapsedTimer clock;
    clock.start();

    EXPECT_ANY_THROW(awaitTask(resolver.searchVideos(QStringLiteral("Heat"), 1)));
    // The bound lies far above the 300 ms limit, to allow for a slow machine, and far below the 30
    // s sleep.
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(YtDlpYouTubeResolverTest, AFailingOrMissingToolFindsNothing) {
    // A valid id is printed before the exit status of 1, so the status must outweigh the output.
    FakeTool failing(QStringLiteral("echo abcdefghijk; exit 1"));
    YtDlpYouTubeResolver broken(failing.program());
    EXPECT_ANY_THROW(awaitTask(broken.searchVideos(QStringLiteral("Heat"), 1)));

    // A path that cannot be started is an error and throws, unlike the empty path below, which
    // gives an empty result.
    YtDlpYouTubeResolver gone(failing.path(QStringLiteral("no-such-program")));
    EXPECT_ANY_THROW(awaitTask(gone.muxedStreams(QStringLiteral("abcdefghijk"))));

    // Not installed at all: nothing is found and nothing is run.
    YtDlpYouTubeResolver absent{QString()};
    EXPECT_TRUE(awaitTask(absent.searchVideos(QStringLiteral("Heat"), 1)).isEmpty());
    EXPECT_TRUE(awaitTask(absent.muxedStreams(QStringLiteral("abcdefghijk"))).isEmpty());
}

} // namespace

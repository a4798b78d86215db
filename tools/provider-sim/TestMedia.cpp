/*
 * Builds a small Matroska test clip by running the ffmpeg command as a child process. A temporary
 * subtitle file is written next to the target, since ffmpeg takes its subtitles from a file here,
 * while picture and tones come from its built-in lavfi sources. The call blocks until the child
 * ends, then deletes the subtitle file and reports success from the exit status alone.
 */
#include "TestMedia.h"

#include <cstdio>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

bool TestMedia::generate(const std::string& path, int seconds) {
    // Derived from the output path, so "/tmp/a.mkv" uses "/tmp/a.mkv.srt" and an existing file of
    // that name is overwritten, then deleted.
    const std::string subtitles = path + ".srt";
    {
        // The inner scope matters: the stream's destructor flushes and closes the file before
        // ffmpeg opens it.
        std::ofstream srt(subtitles);
        srt << "1\n00:00:00,500 --> 00:00:02,000\nSubtitle line one\n\n"
            << "2\n00:00:02,500 --> 00:00:04,000\nSubtitle line two\n";
    }
    // The lavfi sources have no end of their own, so -t is what stops the encode. The -map numbers
    // follow the order of the -i options: 0 picture, 1 and 2 tones, 3 subtitles; adding or moving
    // an input means renumbering them. With 25 frames a second, "-g 25" gives a key frame at least
    // every second.
    const std::string duration = std::to_string(seconds);
    // An argument list, never a shell: the path is passed as one argument whatever it holds.
    std::vector<std::string> args = {"ffmpeg",
                                     "-nostdin",
                                     "-y",
                                     "-loglevel",
                                     "error",
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     "testsrc2=size=640x360:rate=25",
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     "sine=frequency=440:sample_rate=48000",
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     "sine=frequency=880:sample_rate=48000",
                                     "-i",
                                     subtitles,
                                     "-t",
                                     duration,
                                     "-map",
                                     "0:v",
                                     "-map",
                                     "1:a",
                                     "-map",
                                     "2:a",
                                     "-map",
                                     "3:s",
                                     "-c:v",
                                     "libx264",
                                     "-preset",
                                     "ultrafast",
                                     "-g",
                                     "25",
                                     "-pix_fmt",
                                     "yuv420p",
                                     "-c:a",
                                     "aac",
                                     "-c:s",
                                     "srt",
                                     "-metadata:s:a:0",
                                     "language=eng",
                                     "-metadata:s:a:1",
                                     "language=fre",
                                     "-metadata:s:s:0",
                                     "language=eng",
                                     "-f",
                                     "matroska",
                                     path};
    // These pointers lead into the strings of args, so args must stay alive and unchanged until
    // the spawn call returns.
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    // posix_spawnp finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    const bool spawned = posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) == 0;
    int status = 0;
    // The order of tests counts: pid is meaningful only after a successful spawn, and WEXITSTATUS
    // only after WIFEXITED, so a child killed by a signal yields false.
    const bool ok =
        spawned && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Reached on success and failure alike; a partial output file at path is left in place.
    std::remove(subtitles.c_str());
    return ok;
}

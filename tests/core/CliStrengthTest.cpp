// Drives the real vellinor-cli binary: `strength` reads passwords from standard input.
#include "TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Feeds text on standard input to the strength command of the built vellinor-cli executable,
// putting the command name before the given arguments, and checks what it prints for each input
// line. outputLines splits stdout into lines and drops only the empty piece after a final newline.
// The tests cover JSON output order and keys, empty and unterminated lines, and guess counts too
// large for a double. They also cover invalid UTF-8 on one line, the tab-separated plain form and
// usage errors.
test_support::ProcessResult strength(const QStringList& args, const QByteArray& input) {
    return test_support::run(test_support::buildDir() + "/vellinor-cli",
                             QStringList{"strength"} + args, input);
}

QList<QByteArray> outputLines(const QByteArray& out) {
    QList<QByteArray> lines = out.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

TEST(CliStrength, JsonLinesInInputOrderWithLineEndingsStripped) {
    // There are five inputs: a CRLF line, two ordinary passwords, an empty line and a last line
    // with no newline. Each must give one output line, in the same order.
    const auto r =
        strength({"--json"}, "aaaaaaa\r\npassword\nTr0ub4dour&3\n\nlast-without-newline");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto lines = outputLines(r.out);
    ASSERT_EQ(lines.size(), 5);

    const QJsonObject repeated = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(repeated["rating"].toObject()["warning"].toString(), "Muchos caracteres repetidos");
    // Seven repeats of one character trigger the repetition cap, which keeps the crack time at or
    // below 60 seconds.
    EXPECT_LE(repeated["rating"].toObject()["crack_seconds"].toDouble(), 60.0);

    for (const QByteArray& line : lines) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        for (const char* key : {"score", "guesses", "guesses_log10", "crack_seconds", "warning",
                                "suggestions", "rating"})
            EXPECT_TRUE(o.contains(key)) << key << " missing in " << line.toStdString();
        const QJsonObject rating = o["rating"].toObject();
        for (const char* key : {"val", "color", "msg", "crack_seconds", "warning", "crack_time"})
            EXPECT_TRUE(rating.contains(key)) << key << " missing in " << line.toStdString();
    }
    // The empty line is an empty password: not rated.
    const QJsonObject empty = QJsonDocument::fromJson(lines[3]).object()["rating"].toObject();
    // lines[3] is the fourth input, the empty password, so it is rated with msg "..." and val 0.
    EXPECT_EQ(empty["msg"].toString(), "...");
    EXPECT_EQ(empty["val"].toInt(), 0);
}

TEST(CliStrength, CountsBeyondADoubleAreWrittenAsInfiniteNumbers) {
    QByteArray password;
    const QByteArray pool = "Kq7!vZ2@xP9#mW4$";
    // A fixed linear congruential walk over the pool: no repeats or sequences to find.
    quint32 x = 12345;
    for (int k = 0; k < 400; ++k) {
        // quint32 arithmetic wraps modulo 2^32, and bits 16 to 19 of each step pick one of the 16
        // pool characters. This gives the same 400-character password on every run.
        x = x * 1103515245u + 12345u;
        password.append(pool.at(static_cast<qsizetype>((x >> 16) % 16)));
    }
    const auto r = strength({"--json"}, password + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The guess count is beyond the double range, so it is written as the literal 1e999, which
    // JSON readers take as infinity, rather than as a bare inf that is not valid JSON.
    EXPECT_TRUE(r.out.contains(R"("guesses":1e999)")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(R"("guesses_log10":1e999)")) << r.out.toStdString();
    // Valid JSON that a reader takes as infinite.
    const auto parsed =
        test_support::run(test_support::systemPython(),
                          {"-c", "import json,sys; o=json.loads(sys.stdin.read()); "
                                 "print(o['guesses'], o['guesses_log10'], o['crack_seconds'])"},
                          r.out);
    // Python's json module parses 1e999 as a float infinity, which prints as inf. crack_seconds is
    // infinite as well.
    EXPECT_EQ(parsed.out.trimmed(), "inf inf inf") << parsed.err.toStdString();
}

TEST(CliStrength, InvalidUtf8LineIsReportedAndTheRestStillRated) {
    // The middle line holds bytes that are not valid UTF-8.
    const auto r = strength({"--json"}, QByteArray("first\n\xff\xfe broken\nthird\n"));
    // Exit status 2 reports the bad line, but all three lines still produce output, with the bad
    // one given as an object with an error key.
    EXPECT_EQ(r.exitCode, 2);
    const auto lines = outputLines(r.out);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(QJsonDocument::fromJson(lines[1]).object().contains("error"));
    EXPECT_TRUE(QJsonDocument::fromJson(lines[2]).object().contains("rating"));
}

TEST(CliStrength, PlainOutputHasLabelValueTimeAndWarning) {
    const auto r = strength({}, "aaaaaaa\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto fields = outputLines(r.out).value(0).split('\t');
    ASSERT_EQ(fields.size(), 4);
    // The fields are label, value, time and warning. Seven repeated characters give the capped
    // value 15.
    EXPECT_EQ(fields[1], "15");
}

TEST(CliStrength, UnknownOptionIsAUsageError) {
    const auto r = strength({"--nope"}, {});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
    // Exactly one newline on stderr means a single error line.
    EXPECT_EQ(r.err.count('\n'), 1);
}

} // namespace

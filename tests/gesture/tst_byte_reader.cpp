// SPDX-License-Identifier: GPL-3.0-or-later
// The bounded byte reader: numbers in either byte order, reads at the last
// place that holds them and one past it (a fault in a parser, thrown), and the
// RIFF chunk walk over chunks that are padded, cut short or run past the end.
#include <QtTest>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "gesture/byte_reader.h"

using namespace mimecraft;

namespace {

// Six distinct bytes, so each read's value shows which bytes it took and in what order.
const std::vector<std::uint8_t> Six = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};

// "RIFF", a length, "WAVE", then `chunks`.
std::vector<std::uint8_t> riff(const QByteArray &chunks)
{
    // The length argument keeps the embedded zero bytes, which a plain C string would stop at.
    const QByteArray all = QByteArray("RIFF\0\0\0\0WAVE", 12) + chunks;
    std::vector<std::uint8_t> bytes(all.begin(), all.end());
    // Only the low byte of the length is set. It counts "WAVE" plus the chunks: 4 when there are
    // none.
    bytes[4] = std::uint8_t(chunks.size() + 4);
    return bytes;
}

// A chunk header: its id and a 32-bit declared length.
QByteArray chunk(const char *id, std::uint32_t declared)
{
    // The header alone; callers append the body themselves.
    QByteArray c(id, 4);
    for (int i = 0; i < 4; ++i)
        c += char((declared >> (8 * i)) & 0xFF);
    return c;
}

} // namespace

class TestByteReader : public QObject {
    Q_OBJECT

private slots:
    void reads_data()
    {
        QTest::addColumn<int>("width"); // 16 little endian, 32 little endian, -16 big endian
        QTest::addColumn<qulonglong>("at");
        QTest::addColumn<bool>("within");
        QTest::addColumn<uint>("value");

        // For 16-bit reads, the last offset is 4, which reads 05 06: 0x0605 little-endian and
        // 0x0506 big-endian.
        QTest::newRow("le16 first") << 16 << 0ull << true << 0x0201u;
        QTest::newRow("le16 last place") << 16 << 4ull << true << 0x0605u;
        QTest::newRow("le16 one past") << 16 << 5ull << false << 0u;
        // From offset 2, bytes 03 04 05 06 read as 0x06050403.
        QTest::newRow("le32 last place") << 32 << 2ull << true << 0x06050403u;
        QTest::newRow("le32 one past") << 32 << 3ull << false << 0u;
        QTest::newRow("be16 last place") << -16 << 4ull << true << 0x0506u;
        QTest::newRow("be16 one past") << -16 << 5ull << false << 0u;
        QTest::newRow("le16 at the end") << 16 << 6ull << false << 0u;
        // Here offset plus 4 wraps around to 2, which would pass a naive sum-against-size test.
        QTest::newRow("le32 where the offset wraps")
            << 32 << qulonglong(std::numeric_limits<std::size_t>::max() - 1) << false << 0u;
    }

    // bytesWithin and the reads must agree: every offset the check refuses makes the read throw
    // std::out_of_range.
    void reads()
    {
        QFETCH(int, width);
        QFETCH(qulonglong, at);
        QFETCH(bool, within);
        QFETCH(uint, value);

        const ByteSpan bytes(Six);
        const std::size_t offset = std::size_t(at);
        const std::size_t size = width == 32 ? 4 : 2;
        QCOMPARE(bytesWithin(bytes, offset, size), within);
        auto read = [&] {
            return width == 16   ? unsigned(readLe16(bytes, offset))
                   : width == 32 ? unsigned(readLe32(bytes, offset))
                                 : unsigned(readBe16(bytes, offset));
        };
        if (within)
            QCOMPARE(read(), value);
        else
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, read());
    }

    // A match must fit wholly inside the bytes. An offset past the end fails even with empty text.
    void bytesAreRefusesPastTheEnd()
    {
        const std::vector<std::uint8_t> text = {'W', 'A', 'V', 'E'};
        QVERIFY(bytesAre(text, 0, "WAVE"));
        QVERIFY(bytesAre(text, 2, "VE"));
        QVERIFY(!bytesAre(text, 2, "VEX"));
        QVERIFY(!bytesAre(text, 5, ""));
    }

    // Each entry gives the body offset and declared length, plus the bytes from the body to the
    // end of the data.
    void chunkWalk_data()
    {
        QTest::addColumn<QByteArray>("chunks");
        QTest::addColumn<QStringList>("visited"); // id:body:declared:available

        QTest::newRow("none") << QByteArray() << QStringList();
        // The first chunk's body starts at 20. Its 3 bytes are padded to 4, so the next header is
        // at 24 and its body at 32. The totals are 34 bytes, so available is 14, then 2.
        QTest::newRow("two, the first padded")
            << chunk("fmt ", 3) + QByteArray("abc", 4) + chunk("data", 2) + "xy"
            << QStringList{"fmt :20:3:14", "data:32:2:2"};
        // After the empty "fmt " chunk only 7 bytes remain, one too few for an 8-byte header.
        QTest::newRow("a header one byte short is not a chunk")
            << chunk("fmt ", 0) + "data123" << QStringList{"fmt :20:0:7"};
        // The declared 100 runs past the 10 bytes left, so the walk stops and LIST is never
        // visited.
        QTest::newRow("running past the end is the last")
            << chunk("data", 100) + "xy" + chunk("LIST", 0) << QStringList{"data:20:100:10"};
        // 20 plus 0xFFFFFFFF must not wrap around to an offset inside the data.
        QTest::newRow("the largest length doesn't wrap")
            << chunk("data", 0xFFFFFFFF) + chunk("LIST", 0) << QStringList{"data:20:4294967295:8"};
    }

    void chunkWalk()
    {
        QFETCH(QByteArray, chunks);
        QFETCH(QStringList, visited);

        const std::vector<std::uint8_t> wav = riff(chunks);
        QVERIFY(isRiffWave(wav));
        QStringList seen;
        walkRiffChunks(wav, [&](const RiffChunk &c) {
            seen << QStringLiteral("%1:%2:%3:%4")
                        .arg(QString::fromStdString(std::string(c.id)))
                        .arg(c.body)
                        .arg(c.declared)
                        .arg(c.available);
            // Returning true keeps the walk going.
            return true;
        });
        QCOMPARE(seen, visited);
    }

    void chunkWalkStopsWhenAsked()
    {
        const std::vector<std::uint8_t> wav = riff(chunk("fmt ", 0) + chunk("data", 0));
        int visits = 0;
        // The callback returns false on its first call, and the walk must stop there.
        walkRiffChunks(wav, [&](const RiffChunk &) { return ++visits < 1; });
        QCOMPARE(visits, 1);
    }

    void notRiffWave_data()
    {
        QTest::addColumn<QByteArray>("head");
        // Eleven bytes are one short of "RIFF", a length and "WAVE". "RIFX" and "AVI " fail on the
        // tag and the form type.
        QTest::newRow("eleven bytes") << QByteArray("RIFF\0\0\0\0WAV", 11);
        QTest::newRow("RIFX") << QByteArray("RIFX\0\0\0\0WAVE", 12);
        QTest::newRow("AVI") << QByteArray("RIFF\0\0\0\0AVI ", 12);
    }

    void notRiffWave()
    {
        QFETCH(QByteArray, head);
        const std::vector<std::uint8_t> bytes(head.begin(), head.end());
        QVERIFY(!isRiffWave(bytes));
    }
};

// No application object is needed for these tests.
QTEST_GUILESS_MAIN(TestByteReader)
#include "tst_byte_reader.moc"

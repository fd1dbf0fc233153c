// SPDX-License-Identifier: GPL-3.0-or-later
// The lenient number parse with its rounding, the one-byte field values, the
// Windows-1252 code page and the error numbers with their report text.
#include <QtTest>

#include <cerrno>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "gesture/codepage.h"
#include "gesture/errors.h"
#include "gesture/message.h"
#include "gesture/number.h"
#include "tests/support/error_number.h"

using namespace mimecraft;
using testing::errorNumberOf;

namespace {
constexpr int NoError = 0;

std::string u8(const char *s)
{
    return std::string(s);
}
} // namespace

class NumbersTextTest : public QObject {
    Q_OBJECT

private slots:
    void lenientParseAndRound_data();
    void lenientParseAndRound();
    void roundToInt16Range_data();
    void roundToInt16Range();
    void byteField_data();
    void byteField();

    void cp1252Pairs_data();
    void cp1252Pairs();
    void cp1252Refused_data();
    void cp1252Refused();
    void cp1252EveryByteRoundTrips();
    void cp1252HasExactly256Characters();
    void utf8LengthCountsCharacters();

    void errnoMapping_data();
    void errnoMapping();
    void missingFolderIsPathNotFound();
    void descriptionsAndReport();
};

// One table for the parse and the rounding that follows it: the text, the
// number read, and the whole number it rounds to (or the error it overflows
// with).
void NumbersTextTest::lenientParseAndRound_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("parsed");
    QTest::addColumn<int>("rounded");
    QTest::addColumn<int>("error");

    // Used by the rows whose text goes past the range of a double, where lenientParse must return
    // an exact infinity of the right sign.
    const double inf = std::numeric_limits<double>::infinity();
    // Each row gives the text, the double it must read as, and the whole number roundToInt32
    // gives; when an error number is set, roundToInt32 must fail with it instead and the rounded
    // column is ignored.
    auto row = [](const char *name, const QByteArray &text, double parsed, int rounded,
                  int error = NoError) {
        QTest::newRow(name) << text << parsed << rounded << error;
    };
    // rounding: halves go to the even neighbour
    row("2.5", "2.5", 2.5, 2);
    row("3.5", "3.5", 3.5, 4);
    row("0.5", "0.5", 0.5, 0);
    row("1.5", "1.5", 1.5, 2);
    row("-2.5", "-2.5", -2.5, -2);
    row("-3.5", "-3.5", -3.5, -4);
    // 2.51 lies above the half, so it rounds up to 3 whatever the parity.
    row("2.51", "2.51", 2.51, 3);
    row(".5 no leading digit", ".5", 0.5, 0);
    row("5. trailing point", "5.", 5.0, 5);
    // leading number, then anything
    row("12abc", "12abc", 12, 12);
    // Text with no leading number reads as 0 without any error, which is why empty text, a lone
    // sign and a lone point all give 0.
    row("abc", "abc", 0, 0);
    row("empty", "", 0, 0);
    row("sign only", "-", 0, 0);
    row("plus only", "+", 0, 0);
    row("point only", ".", 0, 0);
    // A second point ends the number: "1.2.3" reads as 1.2, which rounds down to 1.
    row("second point stops", "1.2.3", 1.2, 1);
    // A comma is not a decimal separator here and ends the number.
    row("comma stops", "1,5", 1, 1);
    // Only one sign is taken, so "--1" and "+-1" read nothing at all and give 0.
    row("double sign", "--1", 0, 0);
    row("plus minus", "+-1", 0, 0);
    row("plus", "+7", 7, 7);
    row("-1", "-1", -1, -1);
    row("300", "300", 300, 300);
    row("leading zeros", "00012", 12, 12);
    row("zeros", "0.000", 0, 0);
    // blanks, tabs and line feeds are skipped wherever they stand; a
    // carriage return is not one of them and stops the number
    row("blank inside", "1 2", 12, 12);
    row("blank after sign", " - 3", -3, -3);
    row("tabs and line feeds", "\t4\n", 4, 4);
    row("line feed inside", "1\n2", 12, 12);
    // The CR ends the number before the line feed is reached, so "1\r\n2" reads only 1.
    row("CR LF inside stops at CR", "1\r\n2", 1, 1);
    row("leading CR", "\r5", 0, 0);
    // Blanks are skipped even around the exponent letter: "1 E 2" reads as 1E2, which is 100.
    row("blanks in exponent", "1 E 2", 100, 100);
    // A vertical tab is not among the skipped characters and ends the number after 1.
    row("other white space stops", "1\v2", 1, 1);
    // exponents: E or D, optional sign
    row("1E2", "1E2", 100, 100);
    row("1e2", "1e2", 100, 100);
    // D is taken as an exponent letter in the same way as E, in either case.
    row("1D2", "1D2", 100, 100);
    row("1d+2", "1d+2", 100, 100);
    row("2.5E1", "2.5E1", 25, 25);
    // 1e-1 is 0.1, which rounds to 0 with no error.
    row("1e-1", "1e-1", 0.1, 0);
    // An exponent letter with no digits after it, with or without a sign, adds nothing and the
    // mantissa stands.
    row("1E bare", "1E", 1, 1);
    row("1E+ bare", "1E+", 1, 1);
    row("1E2x", "1E2x", 100, 100);
    // 1e10 parses as an ordinary double; only the rounding fails, because it lies past the 32-bit
    // range.
    row("1e10 overflows", "1e10", 1e10, 0, ErrOverflow);
    row("1e309 infinite", "1e309", inf, 0, ErrOverflow);
    row("-1e309 infinite", "-1e309", -inf, 0, ErrOverflow);
    // A value too small for a double comes back as 0 with no error, unlike the overflow rows.
    row("1e-400 vanishes", "1e-400", 0, 0);
    // An exponent far larger than a 32-bit integer can hold still yields infinity, which the
    // rounding then refuses.
    row("0.001e999999999999", "0.001e999999999999", inf, 0, ErrOverflow);
    // hexadecimal and octal, 16- and 32-bit signed
    row("&H1F", "&H1F", 31, 31);
    row("&h1f", "&h1f", 31, 31);
    row("&o17", "&o17", 15, 15);
    row("&O17", "&O17", 15, 15);
    row("&H7FFF", "&H7FFF", 32767, 32767);
    // Values that fit in 16 bits are read as signed 16-bit: &H8000 is -32768 and &HFFFF is -1.
    row("&H8000", "&H8000", -32768, -32768);
    row("&HFFFF", "&HFFFF", -1, -1);
    // &H10000 does not fit in 16 bits and stays positive; from here on the signed 32-bit reading
    // applies, so &HFFFFFFFF is -1.
    row("&H10000", "&H10000", 65536, 65536);
    row("&H7FFFFFFF", "&H7FFFFFFF", 2147483647, 2147483647);
    row("&HFFFFFFFF", "&HFFFFFFFF", -1, -1);
    // Leading zeros do not widen the reading: the value fits in 16 bits, so &H0000FFFF is still
    // -1.
    row("&H0000FFFF", "&H0000FFFF", -1, -1);
    // Past 32 bits the number is returned as its plain unsigned value, 8589934591, and the
    // rounding then overflows.
    row("&H1FFFFFFFF beyond 32 bits", "&H1FFFFFFFF", 8589934591.0, 0, ErrOverflow);
    row("&O177777", "&O177777", -1, -1);
    // 8 is not an octal digit, so nothing is read and the result is 0.
    row("&O8 not octal", "&O8", 0, 0);
    // Hex digits stop at the first character that is not one: &H1G reads 1.
    row("&H1G", "&H1G", 1, 1);
    row("&H empty", "&H", 0, 0);
    row("& alone", "&", 0, 0);
    // An unknown letter after & reads nothing and gives 0.
    row("&X", "&X1", 0, 0);
    // Blanks are skipped inside the prefixed forms as well: "& H 1 F" reads like &H1F.
    row("& H 1 F with blanks", "& H 1 F", 31, 31);
    // A sign in front of & ends the read, so -&H1 gives 0 rather than -1.
    row("-&H1", "-&H1", 0, 0);
    // the 32-bit edges
    row("2147483647", "2147483647", 2147483647.0, 2147483647);
    row("2147483648", "2147483648", 2147483648.0, 0, ErrOverflow);
    row("-2147483648", "-2147483648", -2147483648.0, std::numeric_limits<int>::min());
    row("-2147483649", "-2147483649", -2147483649.0, 0, ErrOverflow);
    // 2147483647.5 is a half; it goes to the even neighbour 2147483648, one past the largest int,
    // so it overflows.
    row("2147483647.5 rounds up to even", "2147483647.5", 2147483647.5, 0, ErrOverflow);
    // -2147483648.5 goes to the even neighbour -2147483648, the smallest int, which still fits.
    row("-2147483648.5 rounds to even", "-2147483648.5", -2147483648.5,
        std::numeric_limits<int>::min());
    // Only ASCII digits count; a multi-byte digit form reads as nothing.
    row("full-width digits", "\xEF\xBC\x91", 0, 0);
}

void NumbersTextTest::lenientParseAndRound()
{
    QFETCH(QByteArray, text);
    QFETCH(double, parsed);
    QFETCH(int, rounded);
    QFETCH(int, error);

    // The view takes the explicit byte count, so it does not depend on a terminating NUL.
    const double value = lenientParse(std::string_view(text.constData(), text.size()));
    // An infinite result is compared exactly, because inf minus inf is NaN and would fail the
    // tolerance check; a finite result may differ by a relative 1e-15, which means a parsed 0 must
    // come back as exactly 0.
    if (std::isinf(parsed))
        QCOMPARE(value, parsed);
    else
        QVERIFY2(std::fabs(value - parsed) <= std::fabs(parsed) * 1e-15,
                 qPrintable(QString::number(value, 'g', 17)));

    if (error == NoError) {
        QCOMPARE(roundToInt32(value), rounded);
    } else {
        // The call's result is discarded; only the error number it raises is compared.
        QCOMPARE(errorNumberOf([&] { roundToInt32(value); }), error);
    }
}

// The halves-to-even rule also holds within -32768..32767: 32767.5 goes to 32768 and overflows,
// 32766.5 goes down to 32766, and -32768.5 goes to -32768, which fits; a NaN counts as overflow.
void NumbersTextTest::roundToInt16Range_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::addColumn<bool>("overflow");
    QTest::newRow("32767") << 32767.0 << 32767 << false;
    QTest::newRow("32767.5") << 32767.5 << 0 << true;
    QTest::newRow("32766.5") << 32766.5 << 32766 << false;
    QTest::newRow("-32768.5") << -32768.5 << -32768 << false;
    QTest::newRow("-32769") << -32769.0 << 0 << true;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0 << true;
}

void NumbersTextTest::roundToInt16Range()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QFETCH(bool, overflow);
    if (!overflow) {
        // The cast gives QCOMPARE two values of the same type.
        QCOMPARE(int(roundToInt16(value)), rounded);
        return;
    }
    QCOMPARE(errorNumberOf([&] { roundToInt16(value); }), int(ErrOverflow));
}

// The text is parsed leniently and rounded, then must lie in 0..255: 254.5 goes to 254, 255.5 goes
// to 256 and is refused, and -0.5 goes to 0 and is accepted. &HFFFF reads as -1 and is refused.
// For 1e10 and 1e309 the overflow error is raised instead of the range error.
void NumbersTextTest::byteField_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("error");
    QTest::newRow("0") << QByteArray("0") << 0 << NoError;
    QTest::newRow("255") << QByteArray("255") << 255 << NoError;
    QTest::newRow("254.5 to even") << QByteArray("254.5") << 254 << NoError;
    QTest::newRow("255.5 to 256") << QByteArray("255.5") << 0 << int(ErrInvalidArgument);
    QTest::newRow("256") << QByteArray("256") << 0 << int(ErrInvalidArgument);
    QTest::newRow("300") << QByteArray("300") << 0 << int(ErrInvalidArgument);
    QTest::newRow("-1") << QByteArray("-1") << 0 << int(ErrInvalidArgument);
    QTest::newRow("-0.5 to 0") << QByteArray("-0.5") << 0 << NoError;
    QTest::newRow("empty") << QByteArray("") << 0 << NoError;
    QTest::newRow("12abc") << QByteArray("12abc") << 12 << NoError;
    QTest::newRow("&HFF") << QByteArray("&HFF") << 255 << NoError;
    QTest::newRow("&HFFFF is -1") << QByteArray("&HFFFF") << 0 << int(ErrInvalidArgument);
    QTest::newRow("1e10") << QByteArray("1e10") << 0 << int(ErrOverflow);
    QTest::newRow("1e309") << QByteArray("1e309") << 0 << int(ErrOverflow);
}

void NumbersTextTest::byteField()
{
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    QFETCH(int, error);
    const std::string_view sv(text.constData(), text.size());
    if (error == NoError) {
        QCOMPARE(int(byteFieldValue(sv)), value);
        return;
    }
    QCOMPARE(errorNumberOf([&] { byteFieldValue(sv); }), error);
}

// Each pair must convert in both directions. The unassigned bytes 0x81 and 0x9D are not refused;
// they round-trip through two-byte sequences.
void NumbersTextTest::cp1252Pairs_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("cp1252");
    QTest::newRow("ascii") << QByteArray("Hi!") << QByteArray("Hi!");
    QTest::newRow("euro 0x80") << QByteArray("\xE2\x82\xAC") << QByteArray("\x80");
    QTest::newRow("Y diaeresis 0x9F") << QByteArray("\xC5\xB8") << QByteArray("\x9F");
    QTest::newRow("single quote 0x91") << QByteArray("\xE2\x80\x98") << QByteArray("\x91");
    QTest::newRow("trade mark 0x99") << QByteArray("\xE2\x84\xA2") << QByteArray("\x99");
    QTest::newRow("unassigned 0x81") << QByteArray("\xC2\x81") << QByteArray("\x81");
    QTest::newRow("unassigned 0x9D") << QByteArray("\xC2\x9D") << QByteArray("\x9D");
    QTest::newRow("nbsp 0xA0") << QByteArray("\xC2\xA0") << QByteArray("\xA0");
    QTest::newRow("e acute 0xE9") << QByteArray("caf\xC3\xA9") << QByteArray("caf\xE9");
    QTest::newRow("y diaeresis 0xFF") << QByteArray("\xC3\xBF") << QByteArray("\xFF");
    // Passing the length keeps the NUL and the b in the array; without it the array would end
    // after the a.
    QTest::newRow("NUL") << QByteArray("a\0b", 3) << QByteArray("a\0b", 3);
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void NumbersTextTest::cp1252Pairs()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, cp1252);
    // An empty optional means the conversion was refused.
    const auto encoded = utf8ToCp1252(std::string_view(utf8.constData(), utf8.size()));
    QVERIFY(encoded.has_value());
    QCOMPARE(QByteArray::fromStdString(*encoded), cp1252);
    QCOMPARE(QByteArray::fromStdString(
                 cp1252ToUtf8(std::string_view(cp1252.constData(), cp1252.size()))),
             utf8);
}

// Any character outside the 256, or any malformed UTF-8 (cut short, a lone continuation byte,
// overlong forms, a surrogate, past U+10FFFF, a 0xFF byte), makes the whole conversion fail, even
// when earlier characters such as the leading a would fit.
void NumbersTextTest::cp1252Refused_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("U+4E00") << QByteArray("a\xE4\xB8\x80");
    QTest::newRow("U+0100") << QByteArray("\xC4\x80");
    QTest::newRow("U+0080 (0x80 is the euro)") << QByteArray("\xC2\x80");
    QTest::newRow("U+1F600") << QByteArray("\xF0\x9F\x98\x80");
    QTest::newRow("cut sequence") << QByteArray("\xC3");
    QTest::newRow("lone continuation") << QByteArray("\x80");
    QTest::newRow("overlong NUL") << QByteArray("\xC0\x80");
    QTest::newRow("overlong slash") << QByteArray("\xE0\x80\xAF");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80");
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
    QTest::newRow("0xFF byte") << QByteArray("\xFF");
}

void NumbersTextTest::cp1252Refused()
{
    QFETCH(QByteArray, utf8);
    QVERIFY(!utf8ToCp1252(std::string_view(utf8.constData(), utf8.size())).has_value());
}

// Every one of the 256 bytes must map to exactly one character (a length of 256) and convert back
// to itself, so no byte is dropped or merged on the way.
void NumbersTextTest::cp1252EveryByteRoundTrips()
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = cp1252ToUtf8(all);
    QCOMPARE(utf8Length(utf8), std::size_t(256));
    const auto back = utf8ToCp1252(utf8);
    QVERIFY(back.has_value());
    QCOMPARE(*back, all);
}

void NumbersTextTest::cp1252HasExactly256Characters()
{
    int count = 0;
    // Tries every code point up to U+10FFFF, which is 1114112 calls, and exactly 256 of them may
    // pass.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (isCp1252Representable(c))
            ++count;
    }
    QCOMPARE(count, 256);
    // Byte 0x80 stands for the euro sign, so the euro is accepted and U+0080 is not.
    QVERIFY(isCp1252Representable(U'\u20AC'));
    QVERIFY(!isCp1252Representable(U'\u0080'));
}

void NumbersTextTest::utf8LengthCountsCharacters()
{
    // The literal is split because a hex escape takes every hex digit after it, and \xAC followed
    // by b would become a single escape. The text holds four characters: a, a three-byte one, b
    // and a four-byte one.
    QCOMPARE(utf8Length(u8("a\xE2\x82\xAC"
                           "b\xF0\x9F\x98\x80")),
             std::size_t(4));
    // An empty string counts 0 characters.
    QCOMPARE(utf8Length(""), std::size_t(0));
}

// Many errno values share a few error numbers: the three permission errors share one, both
// out-of-space errors give disk full, and the remaining values shown give path/file access.
void NumbersTextTest::errnoMapping_data()
{
    QTest::addColumn<int>("errnoValue");
    QTest::addColumn<int>("number");
    QTest::newRow("ENOENT") << ENOENT << int(ErrFileNotFound);
    QTest::newRow("ENOTDIR") << ENOTDIR << int(ErrPathNotFound);
    QTest::newRow("EACCES") << EACCES << int(ErrPermissionDenied);
    QTest::newRow("EPERM") << EPERM << int(ErrPermissionDenied);
    QTest::newRow("EROFS") << EROFS << int(ErrPermissionDenied);
    QTest::newRow("ENOSPC") << ENOSPC << int(ErrDiskFull);
    QTest::newRow("EDQUOT") << EDQUOT << int(ErrDiskFull);
    QTest::newRow("EISDIR") << EISDIR << int(ErrPathFileAccess);
    QTest::newRow("EIO") << EIO << int(ErrPathFileAccess);
    QTest::newRow("EMFILE") << EMFILE << int(ErrPathFileAccess);
}

void NumbersTextTest::errnoMapping()
{
    QFETCH(int, errnoValue);
    QFETCH(int, number);
    const MimeError e = errorFromErrno(errnoValue);
    QCOMPARE(e.number(), number);
    // the operating system's own words
    QCOMPARE(e.description(), std::generic_category().message(errnoValue));
    // what() carries the same text as description().
    QCOMPARE(std::string(e.what()), e.description());
}

// ENOENT alone does not decide the number. When the named file's folder exists the result is file
// not found, and when the folder is missing it is path not found. A bare name with no folder part
// counts as file not found. A real temporary folder makes the first case hold.
void NumbersTextTest::missingFolderIsPathNotFound()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string base = dir.path().toStdString();
    QCOMPARE(errorFromErrno(ENOENT, base + "/missing.gif").number(), int(ErrFileNotFound));
    QCOMPARE(errorFromErrno(ENOENT, base + "/no-folder/missing.gif").number(),
             int(ErrPathNotFound));
    QCOMPARE(errorFromErrno(ENOENT, "bare-name.gif").number(), int(ErrFileNotFound));
}

void NumbersTextTest::descriptionsAndReport()
{
    // Known numbers have fixed texts; an unknown number such as 12345 falls back to the generic
    // application-defined text.
    QCOMPARE(errorDescription(5), std::string("Invalid procedure call or argument"));
    QCOMPARE(errorDescription(6), std::string("Overflow"));
    QCOMPARE(errorDescription(53), std::string("File not found"));
    QCOMPARE(errorDescription(32755), std::string("Cancel was selected."));
    QCOMPARE(errorDescription(50003), std::string("Invalid picture"));
    QCOMPARE(errorDescription(12345), std::string("Application-defined or object-defined error"));
    QCOMPARE(MimeError(ErrOverflow).description(), std::string("Overflow"));

    // The report is two lines joined by CR LF: the number first, then the description.
    QCOMPARE(
        errorReportText(MimeError(ErrInvalidArgument)),
        std::string("Error number: 5\r\nError description: Invalid procedure call or argument"));

    // The description passed in is used as given; the report shows it with 70, and the message has
    // the fixed title, a single Ok button, no icon and system modality.
    const Message m = errorReportMessage(70, "Permission denied");
    QCOMPARE(m.text, std::string("Error number: 70\r\nError description: Permission denied"));
    QCOMPARE(m.title, std::string("Mimecraft"));
    QCOMPARE(m.buttons, MsgButtons::Ok);
    QCOMPARE(m.icon, MsgIcon::None);
    QVERIFY(m.systemModal);
}

// Runs the slots without creating a QCoreApplication.
QTEST_APPLESS_MAIN(NumbersTextTest)
#include "tst_numbers_text.moc"

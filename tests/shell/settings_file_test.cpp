// The settings file: plain-text values, numbers and booleans, keys kept on write, the typed keys
// with their defaults, and the ten keys written at close.
#include "shell/settings_file.h"

#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <fstream>
#include <sstream>

#include "shell/editor_settings.h"

using orlu::shell::EditorSettings;
using orlu::shell::SettingsFile;

// Lets QtTest carry an optional integer as a table column. It has to stand at global scope and
// ahead of the first addColumn that uses the type.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Reads in binary mode so that line ends arrive exactly as stored. A file that cannot be opened
// gives an empty string.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Most tests work in memory, from Parse to Text; those with a QTemporaryDir cover reading and
// writing on disk.
class SettingsFileTest : public QObject {
  Q_OBJECT

 private slots:
  // Backslashes are plain characters: a reader that knew escapes would turn the "\t" of "\tie"
  // into a tab.
  void WindowsPathReadsBackExactly() {
    const SettingsFile file = SettingsFile::Parse("[Directories]\nMissionDir=c:\\missions\\tie\n");
    QCOMPARE(file.ReadString("Directories", "MissionDir", ""), std::string("c:\\missions\\tie"));
  }

  void ValuesKeepSemicolonsSpacesAndLength() {
    // The path is 323 characters long and must come back whole, not cut to some fixed length.
    const std::string longPath = "/home/pilot/" + std::string(300, 'x') + "/B1M1FM.TIE";
    const SettingsFile file = SettingsFile::Parse("[Files]\nDefault=" + longPath +
                                                  "\n[Options]\nFontName = Courier New ; bold\n"
                                                  "  FontSize=9\n");
    QCOMPARE(file.ReadString("Files", "Default", ""), longPath);
    // Blanks around the equals sign are dropped, while those inside the value stay, and the
    // semicolon does not start a comment.
    QCOMPARE(file.ReadString("Options", "FontName", ""), std::string("Courier New ; bold"));
    QCOMPARE(file.ReadInteger("Options", "FontSize", 0), 9);  // an indented line is a key, not a continuation
  }

  void SectionsAndKeysMatchInAnyLetterCase() {
    const SettingsFile file = SettingsFile::Parse("[options]\nusemap=0\n");
    // The default is true, so false can only come from the line in the file.
    QCOMPARE(file.ReadBool("Options", "UseMap", true), false);
  }

  // An empty optional in the expected column means that the text is not an integer.
  void IntegersParse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<int>>("expected");
    QTest::newRow("decimal") << "10" << std::optional<int>(10);
    QTest::newRow("0x hexadecimal") << "0x0A" << std::optional<int>(10);
    QTest::newRow("0X upper case") << "0X1f" << std::optional<int>(31);
    QTest::newRow("dollar hexadecimal") << "$0A" << std::optional<int>(10);
    QTest::newRow("negative") << "-5" << std::optional<int>(-5);
    // The sign stands before the prefix, so this is minus 0x10, or -16.
    QTest::newRow("negative hexadecimal") << "-$10" << std::optional<int>(-16);
    // Hexadecimal digits fill a 32-bit pattern that is then read as signed, so all bits set give
    // -1.
    QTest::newRow("hexadecimal uses 32 bits") << "$FFFFFFFF" << std::optional<int>(-1);
    // The top bit counts as -2147483648 and the low digit adds 8.
    QTest::newRow("system colour") << "$80000008" << std::optional<int>(INT_MIN + 8);
    QTest::newRow("smallest") << "-2147483648" << std::optional<int>(INT_MIN);
    // One more than INT_MAX. Decimal text gets no wrap to negative, unlike the hexadecimal rows
    // above.
    QTest::newRow("too large") << "2147483648" << std::optional<int>();
    // Nine digits need 33 bits, one more than the pattern has.
    QTest::newRow("hexadecimal too large") << "$100000000" << std::optional<int>();
    QTest::newRow("word") << "true" << std::optional<int>();
    // The whole text must be a number; the leading 10 is not taken on its own.
    QTest::newRow("trailing text") << "10px" << std::optional<int>();
    // A prefix or a sign needs at least one digit after it.
    QTest::newRow("prefix alone") << "0x" << std::optional<int>();
    QTest::newRow("empty") << "" << std::optional<int>();
    QTest::newRow("sign alone") << "-" << std::optional<int>();
  }

  void IntegersParse() {
    QFETCH(QString, text);
    QFETCH(std::optional<int>, expected);
    QCOMPARE(orlu::shell::ParseSettingsInteger(text.toStdString()), expected);
  }

  // Each line is read both ways, because a boolean is an integer underneath: zero is false,
  // another number is true, and text that does not parse gives the default.
  void NumbersAndBooleansFallBackToTheirDefault_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("integer");   // ReadInteger with default 7
    QTest::addColumn<bool>("boolean");  // ReadBool with default true
    QTest::newRow("zero") << QByteArray("Key=0") << 0 << false;
    QTest::newRow("one") << QByteArray("Key=1") << 1 << true;
    QTest::newRow("any other number is true") << QByteArray("Key=-3") << -3 << true;
    QTest::newRow("hexadecimal zero") << QByteArray("Key=$0") << 0 << false;
    // The word does not mean false here; it fails as an integer, so both reads return their
    // defaults, 7 and true.
    QTest::newRow("not a number") << QByteArray("Key=no") << 7 << true;
    QTest::newRow("empty value") << QByteArray("Key=") << 7 << true;
    QTest::newRow("missing key") << QByteArray("Other=0") << 7 << true;
  }

  void NumbersAndBooleansFallBackToTheirDefault() {
    QFETCH(QByteArray, line);
    QFETCH(int, integer);
    QFETCH(bool, boolean);
    const SettingsFile file = SettingsFile::Parse("[S]\n" + line.toStdString() + "\n");
    QCOMPARE(file.ReadInteger("S", "Key", 7), integer);
    QCOMPARE(file.ReadBool("S", "Key", true), boolean);
  }

  void WritingKeepsUnknownSectionsAndKeysInPlace() {
    SettingsFile file =
        SettingsFile::Parse("[Mine]\nColour=blue\n\n[Options]\nFontSize=0x0A\nSecret=42\nUseMap=1\n\n[Zeta]\nA=b\n");
    // The key exists, so its line changes where it stands.
    file.WriteBool("Options", "UseMap", false);
    // A new key goes after the last key of its section and before the blank line that separates
    // the next one.
    file.WriteString("Options", "FontName", "Arial");
    // A section not yet in the file is appended at the end, after a blank line.
    file.WriteString("Files", "Default", "/m/B1M1FM.TIE");
    // The text 0x0A must not become 10: lines that were not written keep their spelling.
    QCOMPARE(file.Text(), std::string("[Mine]\nColour=blue\n\n"
                                      "[Options]\nFontSize=0x0A\nSecret=42\nUseMap=0\nFontName=Arial\n\n"
                                      "[Zeta]\nA=b\n\n"
                                      "[Files]\nDefault=/m/B1M1FM.TIE\n"));
  }

  void KeysSplitAtTheFirstEqualsSignOnly_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    // A reader that also split at colons would find the key "C" here.
    QTest::newRow("a colon is text") << QByteArray("C:\\MISSIONS\\A.TIE=1") << QByteArray("C:\\MISSIONS\\A.TIE")
                                     << QByteArray("1");
    QTest::newRow("a second equals sign is value") << QByteArray("Key=a=b") << QByteArray("Key") << QByteArray("a=b");
    QTest::newRow("colon in the value") << QByteArray("Default=c:\\x.tie") << QByteArray("Default")
                                        << QByteArray("c:\\x.tie");
    QTest::newRow("blanks around both") << QByteArray(" \tKey \t= value \t") << QByteArray("Key")
                                        << QByteArray("value");
    // A file with CRLF line ends leaves a CR on each line, which must not become part of the
    // value.
    QTest::newRow("line ending in CR") << QByteArray("Key=value\r") << QByteArray("Key") << QByteArray("value");
  }

  void KeysSplitAtTheFirstEqualsSignOnly() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    const SettingsFile file = SettingsFile::Parse("[S]\n" + line.toStdString() + "\n");
    // Value returns an optional, so this checks that the key exists as well as what it holds.
    QCOMPARE(file.Value("S", key.toStdString()), std::optional<std::string>(value.toStdString()));
  }

  void EveryLineIsWrittenBackAsRead() {
    // Only the line of the key the program sets changes; everything else comes back byte for byte.
    const std::string longValue(100 * 1024, 'v');  // longer than any line buffer of 64 KiB
    // Mixes CRLF and LF ends, comments, stray text and an unclosed header. The NUL line is built
    // with an explicit length of 8, because a plain literal would stop after "Nul=a".
    const std::string before = std::string("text before any section\n; a comment\n# another\n\n") +
                               "[Options]\r\nUseMap=1\r\nC:\\MISSIONS\\A.TIE=1\n" + "no equals sign here\n" +
                               "[unterminated\n" + "Long=" + longValue + "\n" + std::string("Nul=a\0b\n", 8) +
                               "  Indented = kept as typed  \n" + "[Zeta]\nA=b\n";
    SettingsFile file = SettingsFile::Parse(before);
    QCOMPARE(file.Text(), before);
    // The key stands below "[unterminated" yet is found in Options: a header without its closing
    // bracket starts no section.
    QCOMPARE(file.ReadString("Options", "Long", ""), longValue);
    QCOMPARE(file.ReadString("Options", "Nul", ""), std::string("a\0b", 3));
    QCOMPARE(file.ReadString("Zeta", "A", ""), std::string("b"));  // nothing after the NUL byte is lost
    file.WriteBool("Options", "UseMap", false);
    // The expected text swaps eight characters and nothing more, so the CR behind UseMap=1 must
    // survive the write.
    std::string after = before;
    after.replace(after.find("UseMap=1"), 8, "UseMap=0");
    QCOMPARE(file.Text(), after);
  }

  void AFileWithoutAFinalLineEndKeepsItsLastLine() {
    // The last line has no line end. It is still read, and Text adds the missing one, the one
    // place where the output here differs from the input.
    const SettingsFile file = SettingsFile::Parse("[S]\nA=1\nB=2");
    QCOMPARE(file.ReadInteger("S", "B", 0), 2);
    QCOMPARE(file.Text(), std::string("[S]\nA=1\nB=2\n"));
  }

  void ManySectionsAllRead() {
    // The reader is one pass: a file of many sections reads in time linear in its length.
    constexpr int kSections = 200000;
    std::string text;
    // The sections run from S0 to S199999, each with its own number as the value of K.
    for (int i = 0; i < kSections; ++i) text += "[S" + std::to_string(i) + "]\nK=" + std::to_string(i) + "\n";
    const SettingsFile file = SettingsFile::Parse(text);
    QCOMPARE(file.Sections().size(), size_t{kSections});
    // Looks up the very last section, so a reader that stopped early would return -1 instead of
    // 199999.
    QCOMPARE(file.ReadInteger("S199999", "K", -1), kSections - 1);
    QCOMPARE(file.Text(), text);
  }

  void KeysOfRepeatedSectionsAreFound() {
    // [A] and [a] are the same section for lookups, although they stay separate blocks in the
    // text.
    SettingsFile file = SettingsFile::Parse("[A]\nx=1\n[B]\ny=2\n[a]\nz=3\nx=4\n");
    // The key z occurs only in the second block, so the search must go on past the first.
    QCOMPARE(file.ReadInteger("A", "z", 0), 3);
    QCOMPARE(file.ReadInteger("A", "x", 0), 1);  // the first one
    // Removing takes out x=1 and x=4 alike. If only the first went, the next lookup would find 4
    // and the key would seem to come back.
    file.Remove("A", "X");
    // The emptied [A] header stays where it was.
    QCOMPARE(file.Text(), std::string("[A]\n[B]\ny=2\n[a]\nz=3\n"));
    QVERIFY(!file.Value("A", "x"));
  }

  // On some platforms a folder can be opened like a file and fails only when read. It must give an
  // error and not pass for an empty document.
  void AFolderIsNotASettingsFile() {
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir("ORLU.INI"));
    const std::filesystem::path path = folder.filePath("ORLU.INI").toStdString();
    const auto read = SettingsFile::Read(path);
    QVERIFY(!read.ok());
    // The message has to contain the path, so that the user can tell which file is meant.
    QVERIFY2(read.error().message.find(path.string()) != std::string::npos, read.error().message.c_str());
  }

  void AFileReadsAsWritten() {
    QTemporaryDir folder;
    const QString path = folder.filePath("ORLU.INI");
    static constexpr char kText[] = "[Options]\nA=1\0\n\n[Recent]\nFile1=/m/A.TIE\n";
    // The text contains a NUL, so its length comes from the array, less the terminator; a length
    // found by scanning would end at that NUL.
    const QByteArray text(kText, sizeof kText - 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    // Closing flushes the bytes to disk before the file is read back.
    file.close();
    const auto read = SettingsFile::Read(path.toStdString());
    QVERIFY(read.ok());
    QCOMPARE(QByteArray::fromStdString(read->Text()), text);
  }

  // Neither the file nor its folder exists. That counts as success with no sections, unlike a path
  // that exists but cannot be read.
  void ReadingAMissingFileGivesAnEmptyDocument() {
    QTemporaryDir folder;
    const auto read = SettingsFile::Read(folder.filePath("absent/ORLU.INI").toStdString());
    QVERIFY(read.ok());
    QVERIFY(read->Sections().empty());
  }

  void WriteCreatesTheFolderAndReadsBack() {
    QTemporaryDir folder;
    // Neither config nor orlu exists yet, so Write must create both levels.
    const std::filesystem::path path = folder.filePath("config/orlu/ORLU.INI").toStdString();
    SettingsFile file;
    file.WriteString("Directories", "MissionDir", "c:\\");
    QVERIFY(file.Write(path).ok());
    // The value ends in a backslash, which must not join the line to the next one.
    QCOMPARE(ReadText(path), std::string("[Directories]\nMissionDir=c:\\\n"));
    const auto read = SettingsFile::Read(path);
    QVERIFY(read.ok());
    QCOMPARE(read->ReadString("Directories", "MissionDir", ""), std::string("c:\\"));
    QCOMPARE(QDir(folder.filePath("config/orlu")).entryList(QDir::Files),
             QStringList{"ORLU.INI"});  // no temporary left
  }

  void AFileThatCannotBeWrittenIsAnErrorNamingIt() {
    QTemporaryDir folder;
    // A plain file takes the place where a folder is needed, so the write fails whatever rights
    // the user running the test has.
    QFile blocker(folder.filePath("plain"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const std::filesystem::path path = folder.filePath("plain/orlu/ORLU.INI").toStdString();
    const auto written = SettingsFile().Write(path);
    QVERIFY(!written.ok());
    QVERIFY2(written.error().message.find(path.string()) != std::string::npos, written.error().message.c_str());
  }

  void TypedSettingsWithoutAFileAreTheDefaults() {
    // These fields start away from their defaults, so the comparison passes only if the read
    // resets them even when the file has no keys.
    EditorSettings settings;
    settings.UseMap = false;
    settings.Autoload = true;
    settings.EditorFont.Name = "Arial";
    const SettingsFile empty;
    QCOMPARE(orlu::shell::ReadMissionDir(empty), std::string("c:\\"));
    QCOMPARE(orlu::shell::ReadDefaultMission(empty), std::string());
    orlu::shell::ReadActivationSettings(empty, settings);
    QVERIFY(settings == EditorSettings{});
    const orlu::shell::EditorFontSetting& font = settings.EditorFont;
    // The literal values pin the defaults themselves; the comparison with a fresh EditorSettings
    // would still pass if a default changed.
    QCOMPARE(font.Name, std::string("MS Sans Serif"));
    QCOMPARE(font.Size, 8);
    QVERIFY(font.Bold && !font.Italic && !font.Underline && !font.StrikeOut);
    QCOMPARE(font.Color, 0);
    QVERIFY(settings.UseMap && !settings.Autoload);
  }

  void TypedSettingsReadTheirKeys() {
    // The values use the looser spellings on purpose: 0x0A gives size 10, an underline of 2 counts
    // as true, and the dollar colour wraps to INT_MIN + 8.
    const SettingsFile file = SettingsFile::Parse(
        "[Directories]\nMissionDir=d:\\games\\tie\n"
        "[Options]\nUseMap=0\nAutoload=1\nFontName=Arial\nFontSize=0x0A\nFontBold=0\nFontItalic=1\n"
        "FontUnderline=2\nFontStrikeOut=$1\nFontColor=$80000008\n"
        "[Files]\nDefault=/home/pilot/B1M1FM.TIE\n");
    EditorSettings settings;
    orlu::shell::ReadActivationSettings(file, settings);
    QCOMPARE(orlu::shell::ReadMissionDir(file), std::string("d:\\games\\tie"));
    QCOMPARE(orlu::shell::ReadDefaultMission(file), std::string("/home/pilot/B1M1FM.TIE"));
    QVERIFY(!settings.UseMap && settings.Autoload);
    // The order is name, size, bold, italic, underline, strikeout, colour. Four booleans in a row
    // make a swap easy to miss.
    const orlu::shell::EditorFontSetting expected{"Arial", 10, false, true, true, true, INT_MIN + 8};
    QVERIFY(settings.EditorFont == expected);
  }

  // Sizes from 1 to 200 are taken as they are. One outside that range becomes the default 8 and
  // not the nearest limit, so 5000 does not give 200.
  void AFontSizeNoFontCanHaveReadsAsTheDefault_data() {
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("expected");
    QTest::newRow("zero") << "0" << 8;
    QTest::newRow("negative") << "-12" << 8;
    QTest::newRow("huge") << "5000" << 8;
    QTest::newRow("largest") << "200" << 200;
    QTest::newRow("smallest") << "1" << 1;
  }

  void AFontSizeNoFontCanHaveReadsAsTheDefault() {
    QFETCH(QString, size);
    QFETCH(int, expected);
    EditorSettings settings;
    orlu::shell::ReadActivationSettings(SettingsFile::Parse("[Options]\nFontSize=" + size.toStdString() + "\n"),
                                        settings);
    QCOMPARE(settings.EditorFont.Size, expected);
  }

  void CloseWritesTheTenKeysInOrder() {
    SettingsFile file;
    // Written first, so [Files] heads the text: new sections appear in the order of the writes.
    // This key is separate from the ten that WriteCloseSettings adds.
    orlu::shell::WriteDefaultMission(file, "/m/A.TIE");
    EditorSettings settings;
    // Colours are written in decimal, so 0x0000FF comes out as 255.
    settings.EditorFont.Color = 0x0000FF;
    orlu::shell::WriteCloseSettings(file, settings);
    QCOMPARE(file.Text(), std::string("[Files]\nDefault=/m/A.TIE\n\n"
                                      "[Directories]\nMissionDir=c:\\\n\n"
                                      "[Options]\nUseMap=1\nFontName=MS Sans Serif\nFontSize=8\nFontBold=1\n"
                                      "FontItalic=0\nFontUnderline=0\nFontStrikeOut=0\nFontColor=255\nAutoload=0\n"));
  }
};

// No application object is made, since nothing here needs widgets or an event loop.
QTEST_APPLESS_MAIN(SettingsFileTest)
#include "settings_file_test.moc"
